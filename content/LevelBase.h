#pragma once
class Canvas;
class Level;
class Object;

// What a task's template gets back from BuildLevelBase, to add its own parts.
struct LevelBaseParts {
    Canvas* canvas = nullptr;   // the level's screen canvas
    Object* taskUi = nullptr;   // full-screen rect for the task's own UI, drawn under the bell bar and the panel
    Object* world = nullptr;    // the level root, for the task's 3D objects
};

// Builds the parts every level template carries and wires them into `level`: the camera
// anchor (camPos), the teacher shot (teacherCam, inactive), both teacher avatars (inactive),
// the school-bell bar, the day bar with its dots, the level-complete panel (inactive) with
// its texts and the claim and double-pay buttons bound to ClaimButton and
// TripleClaimButton, the double pay's ad items, the celebration shower and the room anchor.
// Call it from a template builder after adding the Level subclass to `root`.
LevelBaseParts BuildLevelBase(Object& root, Level& level);

// Maximum level slots a day may have: the day bar carries this many places and dots.
inline constexpr int kDayBarDots = 8;
