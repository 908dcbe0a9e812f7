#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/Template.h"

// The classrooms and the school hallway, built from primitives and procedural textures.
// 1 unit = 1 m, floor at y = 0.
//
// Classroom layout (room-local; every room shares it, only the look differs):
//   - the room spans x -3.5..3.5, z -5..5, 3.2 m high; the blackboard is on the front
//     wall (z = +5) and the students face it (+z);
//   - "Board": anchor on the board's surface centre (0, 1.65, 4.96), 3.2 x 1.3 m, its
//     forward (-z) pointing into the room; "Board/Surface" is the board's quad;
//   - "TeacherSpot": (0, 0, 3.6) facing -z (towards the class);
//   - "TeacherDesk": (-2.0, 0, 3.55) facing -z; "TeacherDesk/Top" is the desk top
//     centre, 0.76 m high;
//   - "Seats/Seat0".."Seats/Seat11": 4 rows x 3 columns, each anchor where a seated
//     student's root stands, facing +z; the chair is kSeatForward behind it and the desk
//     in front. Seat i is row i / 3 (0 = front, z = 1.6, 0.1, -1.4, -2.9) and column
//     i % 3 (x = -1.35, 0, 1.35: the students' left to right, so screen right to left
//     seen from the board);
//   - camera anchors (position and rotation to copy; field of view 60 in portrait):
//     "Cameras/CamClass" from the front over the teacher onto the class,
//     "Cameras/CamTeacher" from the front row onto the teacher and the board,
//     "Cameras/CamBoard" square onto the board, "Cameras/CamDesk" from behind the
//     teacher's desk over it towards the class (the marking view), "Cameras/CamOverview"
//     from a back corner;
//   - "Light": the room's directional light (bright ambient); turn it off where a scene
//     brings its own.
// Walls, ceiling and wall decorations are single-sided and face inwards, so seen from
// outside (the class selection's miniatures, scaled down by the caller) a room opens up
// like a doll's house: view it from behind and above the back wall, looking towards +z.
namespace RoomLayout {
inline constexpr int kRows = 4;
inline constexpr int kColumns = 3;
inline constexpr int kSeatCount = kRows * kColumns;
inline constexpr float kWidth = 7.0f;
inline constexpr float kDepth = 10.0f;
inline constexpr float kHeight = 3.2f;
inline constexpr glm::vec3 kBoardCentre{0, 1.65f, 4.96f};
inline constexpr glm::vec2 kBoardSize{3.2f, 1.3f};
inline constexpr glm::vec3 kTeacherSpot{0, 0, 3.6f};
inline constexpr glm::vec3 kTeacherDesk{-2.0f, 0, 3.55f};
inline constexpr float kDeskHeight = 0.54f;   // student desk top
glm::vec3 SeatPosition(int seat);
}  // namespace RoomLayout

int RoomCount();
// 0 "SunnyClassroom" (yellow, wooden floor, wide windows), 1 "MintScienceLab" (mint,
// checker tiles, porthole windows, periodic table), 2 "SkyArtRoom" (blue, carpet, tall
// curtained windows, drawings), 3 "RoseReadingRoom" (pink, tiles, arched windows,
// bookshelves). The index wraps.
Template RoomTemplate(int index);
std::vector<Template> RoomTemplates();

// The hallway of the monitor-the-hall task (corridor-local):
//   - a corridor along z, x -2..2, from z = +6 (behind the start) to z = -32 (the far
//     end, with the principal's office door), 3.2 m high, lockers along both walls and
//     classroom doors between them;
//   - "CamStart": (0, 1.6, 4) looking down the hall (-z);
//   - "Spots/Spot0".."Spots/Spot5": student places at z = 0, -4.5, ... -22.5,
//     alternating x = +1.2 (facing -x) and -1.2 (facing +x), beside the lockers;
//   - "BullySpot" (0.5, 0, -27) facing -x and "VictimSpot" (-0.75, 0, -27.3) facing +x;
//   - "PrincipalDoor": the office door's centre at the floor, (0, 0, -31.95), facing +z;
//   - "Light": its directional light.
Template HallwayTemplate();
