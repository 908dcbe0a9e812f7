/*
 * Builds classrooms from coloured planes and boxes, in three colour schemes. The public call puts
 * nothing in the scene itself: it returns templates whose callbacks add the parts under whatever
 * root they are later given.
 */
#include "content/StandInArt.h"

#include <string>

#include "engine/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {
MaterialPtr Mat(Color c) { return Material::Create("", c); }

Object* Part(Object* parent, const std::string& name, MeshPtr mesh, Color color, glm::vec3 pos,
             glm::vec3 euler = {0, 0, 0}) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = pos;
    o->transform.SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), Mat(color));
    return o;
}

void BuildRoom(Object& root, Color wall, Color floor) {
    Part(&root, "Floor", MeshBuilder::Plane(12, 14), floor, {0, 0, 2});
    Part(&root, "BackWall", MeshBuilder::Box({12, 4, 0.2f}), wall, {0, 2, 7.5f});
    // Scaling the colour also takes the opaque alpha down to 0.9, so 0.1 is added back: the side
    // walls come out darker, not see-through.
    Part(&root, "LeftWall", MeshBuilder::Box({0.2f, 4, 14}), wall * 0.9f + Color(0, 0, 0, 0.1f), {-6, 2, 2});
    Part(&root, "RightWall", MeshBuilder::Box({0.2f, 4, 14}), wall * 0.9f + Color(0, 0, 0, 0.1f), {6, 2, 2});
    // The back wall's face is at z 7.4 and the board's back at 7.375, so the two surfaces do not
    // coincide.
    Part(&root, "Blackboard", MeshBuilder::Box({4.5f, 1.6f, 0.05f}), ColorHex(0x2E4A3A), {0, 2.1f, 7.35f});
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            Part(&root, "Desk" + std::to_string(row * 3 + col), MeshBuilder::Box({1.1f, 0.08f, 0.7f}), ColorHex(0xA1887F),
                 {-2.5f + 2.5f * col, 0.75f, 0.5f + 1.8f * row});
}
}  // namespace

std::vector<Template> StandInArt::RoomTemplates() {
    struct Look {
        uint32_t wall, floor;
    };
    const Look looks[] = {{0xFFF3E0, 0x8D6E63}, {0xE3F2FD, 0x90A4AE}, {0xF1F8E9, 0xA1887F}};
    std::vector<Template> rooms;
    for (size_t i = 0; i < std::size(looks); ++i) {
        // Copied into the callback, which outlives the local table.
        Look l = looks[i];
        rooms.push_back({"Room" + std::to_string(i),
                         [l](Object& root) { BuildRoom(root, ColorHex(l.wall), ColorHex(l.floor)); }});
    }
    return rooms;
}
