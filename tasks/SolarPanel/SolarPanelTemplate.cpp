/*
 * Builds the solar panel from code: paints the cell, dirt and brush textures, assembles the meshes
 * under a turning pivot, and wires the result into a SolarPanel component. The surface's material
 * links the two sides: it is drawn on the mesh here and given to the component, which puts its
 * working mask into it at Start. The clips find "Pivot" by name and the component plays the clips
 * by name, so those names must stay in step.
 */
#include "tasks/SolarPanel/SolarPanelTemplate.h"

#include <cmath>
#include <cstdint>

#include "content/Painter.h"
#include "content/kit/TextureCache.h"
#include "engine/Object.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "tasks/SolarPanel/SolarPanel.h"

namespace {
// 120 by 80 texels over a 1.2 by 0.8 m surface makes each texel 1 cm square, so the round brush
// wipes a round spot.
constexpr int kMaskW = 120, kMaskH = 80;
constexpr int kBrushSide = 15;
constexpr float kFlipSeconds = 0.6f;

// Blue cells in a silver grid.
std::shared_ptr<Texture2D> CellsTexture() {
    return TextureCache::Get("SolarCells", [] {
        // At 40 pixels to a unit, 240 by 160 pixels give the 6 by 4 units the loops fill, one unit
        // to a cell.
        return Painter::Paint(Texture2D::Create(240, 160, ColorHex(0xCFD8DC), "SolarCells"), 40, [](Painter& p) {
            for (int row = 0; row < 4; ++row)
                for (int col = 0; col < 6; ++col) {
                    glm::vec2 lo{col + 0.06f, row + 0.06f}, hi{col + 0.94f, row + 0.94f};
                    p.Rect(lo, hi, ColorHex(0x1E3A8A));
                    p.Line({lo.x, (lo.y + hi.y) * 0.5f}, {hi.x, (lo.y + hi.y) * 0.5f}, 0.02f, ColorHex(0x3B5BB5));
                    p.Line({(lo.x + hi.x) * 0.5f, lo.y}, {(lo.x + hi.x) * 0.5f, hi.y}, 0.02f, ColorHex(0x3B5BB5));
                }
        });
    });
}

// Dust all over, thicker in blotches and towards the bottom where rain leaves it.
std::shared_ptr<Texture2D> DirtTexture() {
    auto t = Texture2D::Create(kMaskW, kMaskH, Color{0, 0, 0, 1}, "SolarDirtBase");
    // The fixed seed gives the same dirt each time the texture is made; the order of the rnd()
    // calls is part of that pattern.
    uint32_t seed = 12345;
    auto rnd = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24);
    };
    struct Blotch {
        float x, y, r;
    };
    Blotch blotches[14];
    for (Blotch& b : blotches) b = {rnd() * kMaskW, rnd() * kMaskH, 6 + rnd() * 14};
    for (int y = 0; y < kMaskH; ++y)
        for (int x = 0; x < kMaskW; ++x) {
            // Before blotches and noise this runs from 0.85 in row 0 to about 0.55 in the last
            // row; the noise moves it by at most 0.05.
            float g = 0.55f + 0.3f * (1 - static_cast<float>(y) / kMaskH) + 0.1f * (rnd() - 0.5f);
            for (const Blotch& b : blotches) {
                float d = std::hypot(x - b.x, y - b.y) / b.r;
                if (d < 1) g += 0.25f * (1 - d);
            }
            t->SetPixel(x, y, Color{0, std::clamp(g, 0.0f, 1.0f), 0, 1});
        }
    t->Apply();
    return t;
}

// A round cloth: wipes its middle clean (wider than the stamps' spacing, so a stroke leaves
// no dirty gaps), less towards its edge.
std::shared_ptr<Texture2D> BrushTexture() {
    auto t = Texture2D::Create(kBrushSide, kBrushSide, Color{0, 1, 0, 1}, "SolarDirtBrush");
    const float c = (kBrushSide - 1) * 0.5f;
    for (int y = 0; y < kBrushSide; ++y)
        for (int x = 0; x < kBrushSide; ++x) {
            float d = std::hypot(x - c, y - c) / (c + 0.5f);
            // Keeps nothing up to 0.7 of the 7.5-texel radius, then rises to 1 at the rim: 6
            // texels from the centre gives d = 0.8 and keeps a third.
            float keep = d >= 1 ? 1 : std::clamp((d - 0.7f) / 0.3f, 0.0f, 1.0f);
            t->SetPixel(x, y, Color{0, keep, 0, 1});
        }
    t->Apply();
    return t;
}

Object* Part(Object* parent, const char* name, MeshPtr mesh, MaterialPtr mat, glm::vec3 at, glm::vec3 euler = {}) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
    return o;
}

void BuildSolarPanel(Object& root) {
    const glm::vec2 size = kSolarPanelSize;
    Object* pivot = Object::Create("Pivot", &root);
    // Half the height plus 0.35 puts the centre at 0.75, so the surface's lower edge is level with
    // the top of the 0.35 stand.
    pivot->transform.localPosition = {0, size.y * 0.5f + 0.35f, 0};

    auto cells = Material::Create("SolarPanel", Colors::White);
    cells->SetMainTexture(CellsTexture());
    cells->maskTextureName = SolarPanel::kMaskProperty;
    cells->maskColor = Color{0.45f, 0.36f, 0.22f, 0.95f};
    MeshPtr quad = MeshBuilder::Quad(size.x, size.y);
    // The frame box reaches 0.02 forward, so the surface sits 0.001 in front of it and is not
    // hidden by it.
    Object* surface = Part(pivot, "Surface", quad, cells, {0, 0, -0.021f});
    // Wipe turns the hit's texture coordinates into mask texels, so the collider must use the very
    // mesh that is drawn.
    surface->AddComponent<MeshCollider>()->sharedMesh = quad;

    auto frame = Material::Create("SolarFrame", ColorHex(0xB0BEC5));
    Part(pivot, "Frame", MeshBuilder::Box({size.x + 0.06f, size.y + 0.06f, 0.04f}), frame, {0, 0, 0});
    Object* back = Part(pivot, "Back", MeshBuilder::Quad(size.x, size.y), Material::Create("SolarBack", ColorHex(0x607D8B)),
                        {0, 0, 0.021f}, {0, 180, 0});
    // The back is turned 180 degrees, so its local -z points away from the panel and the box
    // stands out behind.
    Part(back, "Box", MeshBuilder::Box({0.18f, 0.12f, 0.05f}), Material::Create("SolarJunction", ColorHex(0x263238)),
         {0, 0, -0.025f});
    Part(&root, "Stand", MeshBuilder::Cylinder(0.03f, 0.35f, 12), frame, {0, 0.175f, 0.0f});

    auto* anim = root.AddComponent<Animation>();
    auto flip = AnimationClip::Create("SolarPanelFlip", kFlipSeconds);
    flip->KeyRotation("Pivot", 0, {0, 0, 0}).KeyRotation("Pivot", kFlipSeconds * 0.5f, {-20, 90, 0})
        .KeyRotation("Pivot", kFlipSeconds, {0, 180, 0});
    // Starts from the pose the first clip ends in and runs the same path in reverse.
    auto back2 = AnimationClip::Create("SolarPanelFlipBack", kFlipSeconds);
    back2->KeyRotation("Pivot", 0, {0, 180, 0}).KeyRotation("Pivot", kFlipSeconds * 0.5f, {-20, 90, 0})
        .KeyRotation("Pivot", kFlipSeconds, {0, 0, 0});
    anim->AddClip(flip);
    anim->AddClip(back2);

    auto* panel = root.AddComponent<SolarPanel>();
    panel->dirtMaskTextureBase = DirtTexture();
    panel->dirtBrush = BrushTexture();
    panel->material = cells;
    panel->solarAnimation = Ref<Animation>(anim);
}
}  // namespace

Template SolarPanelTemplate() { return {"SolarPanel", BuildSolarPanel}; }
