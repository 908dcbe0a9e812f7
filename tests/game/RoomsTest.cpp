/*
 * Instantiates the classroom and hallway templates and checks the geometry and the child names
 * found by path. Classrooms must share one layout of seats, board, teacher, cameras and light, yet
 * differ in floor and wall colours. The hallway must lead past its student spots to the bully and
 * then to the door, in order of falling z.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "content/Rooms.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace {

// Each test gets its own Engine, built before the body runs and destroyed after it.
class RoomsTest : public ::testing::Test {
protected:
    Engine engine;
};

void ExpectFacing(Object* o, glm::vec3 dir, const std::string& what) {
    // A fatal assertion here leaves only this helper; the calling test carries on, so a missing
    // object is reported without a null access.
    ASSERT_NE(o, nullptr) << what << " is missing";
    // For unit vectors a dot product above 0.99 allows a tilt of about 8 degrees.
    EXPECT_GT(glm::dot(o->transform.Forward(), dir), 0.99f) << what;
}

TEST_F(RoomsTest, EveryClassroomHasTheSharedLayout) {
    ASSERT_GE(RoomCount(), 3);
    std::set<std::string> names;
    for (const Template& t : RoomTemplates()) {
        SCOPED_TRACE(t.name);
        names.insert(t.name);
        Object* room = Instantiate(t);
        Object* seats = room->Find("Seats");
        ASSERT_NE(seats, nullptr);
        ASSERT_GE(seats->childCount(), 6u);
        std::vector<glm::vec3> at;
        for (size_t i = 0; i < seats->childCount(); ++i) {
            // Seats are found by number, so the names must run from Seat0 to childCount - 1
            // without a gap, and any other child under Seats breaks the test.
            Object* seat = room->Find("Seats/Seat" + std::to_string(i));
            ASSERT_NE(seat, nullptr) << "Seat" << i;
            ExpectFacing(seat, {0, 0, 1}, "Seat" + std::to_string(i));
            glm::vec3 p = seat->transform.Position();
            EXPECT_NEAR(p.y, 0, 1e-4f);
            // The comparison is exact: a template must place its seats at the very values
            // SeatPosition returns.
            EXPECT_EQ(p, RoomLayout::SeatPosition(static_cast<int>(i)));
            // Only seats already passed are in the list, so each pair is measured once.
            for (glm::vec3 q : at) EXPECT_GT(glm::distance(p, q), 1.2f) << "seats crowd each other";
            at.push_back(p);
            EXPECT_LT(p.z + 0.7f, RoomLayout::kTeacherSpot.z) << "desks stay clear of the teacher";
        }
        ExpectFacing(room->Find("Board"), {0, 0, -1}, "Board");
        EXPECT_NE(room->Find("Board/Surface"), nullptr);
        ExpectFacing(room->Find("TeacherSpot"), {0, 0, -1}, "TeacherSpot");
        ExpectFacing(room->Find("TeacherDesk"), {0, 0, -1}, "TeacherDesk");
        ASSERT_NE(room->Find("TeacherDesk/Top"), nullptr);
        EXPECT_NEAR(room->Find("TeacherDesk/Top")->transform.Position().y, 0.76f, 1e-4f);
        for (const char* cam : {"CamClass", "CamTeacher", "CamBoard", "CamDesk", "CamOverview"})
            EXPECT_NE(room->Find(std::string("Cameras/") + cam), nullptr) << cam;
        // The class camera looks from the board end over the class; the teacher camera at the board.
        EXPECT_LT(room->Find("Cameras/CamClass")->transform.Forward().z, -0.5f);
        EXPECT_GT(room->Find("Cameras/CamTeacher")->transform.Forward().z, 0.9f);
        ASSERT_NE(room->Find("Light"), nullptr);
        EXPECT_NE(room->Find("Light")->GetComponent<Light>(), nullptr);
    }
    // The set drops repeated names, so this fails on a duplicate name as well as on a template
    // count that differs from RoomCount().
    EXPECT_EQ(names.size(), static_cast<size_t>(RoomCount()));
}

// What tells the rooms apart at a glance: the floor's texture and the walls' colours.
std::vector<float> Signature(Object* room) {
    std::vector<float> sig;
    auto* floor = room->Find("Shell/Floor")->GetComponent<MeshRenderer>();
    auto tex = floor->material->mainTexture();
    for (int i = 0; i < 4; ++i) {
        // Four samples run down the texture's diagonal; a 256 px square is read at 3, 67, 131 and
        // 195. Each side must be longer than 12 px for the last sample to stay inside.
        Color c = tex->GetPixel(tex->width() * i / 4 + 3, tex->height() * i / 4 + 3);
        sig.insert(sig.end(), {c.r, c.g, c.b});
    }
    auto* walls = room->Find("Shell/Walls")->GetComponent<MeshRenderer>();
    Color w = walls->mesh->colors.front();
    // The first vertex colour stands for the whole wall mesh, which must therefore carry colours.
    // The signature ends up with 15 numbers: four floor samples and one wall colour.
    sig.insert(sig.end(), {w.r, w.g, w.b});
    return sig;
}

TEST_F(RoomsTest, RoomsLookClearlyDifferent) {
    std::vector<std::vector<float>> sigs;
    for (const Template& t : RoomTemplates()) sigs.push_back(Signature(Instantiate(t)));
    for (size_t i = 0; i < sigs.size(); ++i)
        for (size_t j = i + 1; j < sigs.size(); ++j) {
            float d = 0;
            // Differences add up over all channels, so walls that differ by 0.2 in each of r, g
            // and b reach 0.6 and pass even with equal floors.
            for (size_t k = 0; k < sigs[i].size(); ++k) d += std::abs(sigs[i][k] - sigs[j][k]);
            EXPECT_GT(d, 0.5f) << "rooms " << i << " and " << j << " look alike";
        }
}

TEST_F(RoomsTest, WallsFaceInwardsSoMiniaturesOpenUp) {
    Object* room = Instantiate(RoomTemplate(0));
    auto* walls = room->Find("Shell/Walls")->GetComponent<MeshRenderer>();
    ASSERT_NE(walls, nullptr);
    const Mesh& m = *walls->mesh;
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        glm::vec3 v = m.vertices[i], n = m.normals[i];
        // A wall's surface points back into the room.
        if (std::abs(n.x) > 0.9f) {
            // This relies on the room's origin lying between the walls: at x = -4 a normal of +1
            // gives -4, which points inwards, while -1 would give +4 and fail.
            EXPECT_LT(n.x * v.x, 0) << i;
        }
        if (std::abs(n.z) > 0.9f) {
            EXPECT_LT(n.z * v.z, 0) << i;
        }
    }
    // A double-sided material would draw the walls from behind as well and hide the inside from an
    // outside view.
    EXPECT_FALSE(walls->material->doubleSided);
}

TEST_F(RoomsTest, TheHallwayLeadsToThePrincipal) {
    Object* hall = Instantiate(HallwayTemplate());
    ExpectFacing(hall->Find("CamStart"), {0, 0, -1}, "CamStart");
    Object* spots = hall->Find("Spots");
    ASSERT_NE(spots, nullptr);
    ASSERT_GE(spots->childCount(), 5u);
    // Starts beyond the first spot's z so that the first comparison passes; after the loop it
    // holds the last spot's z, which the bully must lie beyond.
    float lastZ = 100;
    for (size_t i = 0; i < spots->childCount(); ++i) {
        Object* s = hall->Find("Spots/Spot" + std::to_string(i));
        ASSERT_NE(s, nullptr);
        glm::vec3 p = s->transform.Position();
        EXPECT_LT(p.z, lastZ) << "spots run down the hall";
        lastZ = p.z;
        // Each student stands at a side and faces the middle of the corridor.
        EXPECT_GT(std::abs(p.x), 0.8f);
        // Only the sideways part counts: a student at x = 1.2 must look towards negative x,
        // whatever the turn along the hall.
        EXPECT_LT(glm::dot(s->transform.Forward(), glm::vec3(p.x, 0, 0)), 0);
    }
    Object* bully = hall->Find("BullySpot");
    Object* victim = hall->Find("VictimSpot");
    Object* door = hall->Find("PrincipalDoor");
    ASSERT_TRUE(bully && victim && door);
    EXPECT_LT(bully->transform.Position().z, lastZ);
    EXPECT_LT(door->transform.Position().z, bully->transform.Position().z);
    EXPECT_LT(glm::dot(bully->transform.Forward(), victim->transform.Forward()), -0.9f) << "they face each other";
}

}  // namespace
