// Renders the game's authored art (student looks, teachers, faces, poses, rooms, the
// hallway) into PNG screenshots, for looking at what the players will see.
//   look-viewer OUTDIR [--size WxH] [--shot NAME]... [--cam X Y Z PITCH YAW] [--fov F] [--list]
//   look-viewer OUTDIR --wav        writes every game sound as a WAV file instead
// With no --shot every shot is taken. Run under a virtual display with
//   xvfb-run -a -s "-screen 0 1080x1920x24" build/tools/look-viewer/look-viewer /tmp/looks
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/CharacterAnimations.h"
#include "content/GameSounds.h"
#include "content/Characters.h"
#include "content/Rooms.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/render/Light.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "platform/GameWindow.h"

namespace {
using glm::vec3;

// Camera for one shot, given as a point to stand at and a point to look at. The two must differ,
// because PlaceCamera normalises the vector between them.
struct View {
    vec3 position;
    vec3 target;
    float fov = 60;
    Color background = ColorHex(0xB8D8F0);
};

// One delayed action on the scene, in seconds from the start of the shot.
struct Cue {
    // The cue runs in the first frame whose time reaches this value: at 60 frames a second, 0.5
    // runs at frame 30. A time beyond the shot's length is not reached, so that cue would not run.
    float at;
    std::function<void()> run;
};

// A picture to take. The name is both what --shot matches and the PNG's file name, so two shots
// with one name would overwrite each other. Building is put off until the shot is taken, with an
// Engine in place.
struct Shot {
    std::string name;
    std::string about;
    std::function<View(std::vector<Cue>& cues)> build;   // builds the scene, returns the camera
    float seconds = 1.0f;                                 // how long to run before the picture
};

// Yaw is in degrees. In the grid shots the camera stands on the positive Z side, where yaw 0 shows
// the front of a character and 180 the back.
Object* Spawn(const Template& t, vec3 at, float yaw = 0, Object* parent = nullptr) {
    return Instantiate(t, at, Transform::Euler({0, yaw, 0}), parent);
}
// The callers use the result directly, so the looks passed here must carry an Animator.
Animator* AnimOf(Object* o) { return o->GetComponent<Animator>(); }
StudentModel* StudentOf(Object* o) { return o->GetComponent<StudentModel>(); }

// Light for the scenes built without a room or hallway. The miniature shots use it too, with yaw
// 20, as their camera stands on the negative Z side and they switch the rooms' own lights off.
void SunLight(float yaw = 150) {
    Object* sun = Object::Create("Sun");
    sun->transform.SetEulerAngles({45, yaw, 0});
    auto* l = sun->AddComponent<Light>();
    l->ambientColor = ColorHex(0x8C8C96);
    l->intensity = 0.8f;
}

// Takes the camera from a named object in the scene, looking along its forward direction. The pose
// is read at the call, so the root must already stand where it will be in the picture. If the path
// is not found, a fixed view of the origin from (0, 2, -5) is used.
View FromAnchor(Object* root, const char* path, float fov = 60) {
    Object* a = root->Find(path);
    if (!a) return {{0, 2, -5}, {0, 1, 0}, fov};
    return {a->transform.Position(), a->transform.Position() + a->transform.Forward(), fov};
}

// Seats a class in a room with the ask-the-class controller; `setup` poses each.
std::vector<Object*> SeatClass(Object* room, int count, const std::function<void(int, Animator&, StudentModel&)>& setup,
                               std::shared_ptr<AnimatorController> ctrl) {
    std::vector<Object*> out;
    for (int i = 0; i < count; ++i) {
        // The room must have seats named Seat0 up to count - 1, since the seat is used without a
        // test. The student takes the seat's pose and becomes its child.
        Object* seat = room->Find("Seats/Seat" + std::to_string(i));
        Object* s = Instantiate(StudentLook(i), seat->transform.Position(), seat->transform.Rotation(), seat);
        auto* anim = AnimOf(s);
        // The controller comes before setup, because setup sets parameters by the names this
        // controller uses.
        anim->SetRuntimeAnimatorController(ctrl);
        setup(i, *anim, *StudentOf(s));
        out.push_back(s);
    }
    // The list is in seat order, so callers can pick a student by seat number, as in kids[6].
    return out;
}

// Lists the shots in the order they are taken. The scenes themselves are built later, but the
// controllers and looks of the pose grids are made right here, before main has a window or an
// Engine. The build functions outlive this call, so they must hold what they use by value.
std::vector<Shot> Shots() {
    std::vector<Shot> shots;
    shots.push_back({"lineup", "all student looks, each showing one of the faces", [](std::vector<Cue>&) {
                         SunLight();
                         int n = StudentLookCount();
                         for (int i = 0; i < n; ++i) {
                             // Four to a row, each further row higher and farther back so that the
                             // front row does not hide it. Look 5 is row 1, column 1 and stands at
                             // x 0.31, y 0.62, z -1.2.
                             int row = i / 4, col = i % 4;
                             Object* s = Spawn(StudentLook(i), {(1.5f - col) * 0.62f, row * 0.62f, -row * 1.2f}, 0);
                             // The remainder starts the faces over when there are more looks than
                             // faces.
                             StudentOf(s)->SetExpression(static_cast<Expression>(i % kExpressionCount));
                         }
                         return View{{0, 2.6f, 6.2f}, {0, 1.55f, -1.8f}, 50};
                     }});
    shots.push_back({"faces", "the eight faces on one kid (Happy, Idle, Mouth, Nerd / Shocked, TeethFace, HappyTeeth, Sad)",
                     [](std::vector<Cue>&) {
                         SunLight();
                         for (int i = 0; i < kExpressionCount; ++i) {
                             // Two to a row, with each further row lower and nearer to the camera.
                             // Face 5 is row 2, column 1 and stands at x -0.225, y -0.84, z 0.6.
                             int row = i / 2, col = i % 2;
                             Object* s = Spawn(StudentLook(1), {(0.5f - col) * 0.45f, -row * 0.42f, row * 0.3f}, 0);
                             StudentOf(s)->SetExpression(static_cast<Expression>(i));
                             // The rows are stacked closely, so the legs are switched off to leave
                             // the faces in view. Both paths must exist in the look, as the result
                             // of Find is used directly.
                             for (const char* leg : {"Body/Hips/LegL", "Body/Hips/LegR"}) s->Find(leg)->SetActive(false);
                         }
                         return View{{0, 0.6f, 3.2f}, {0, 0.62f, 0}, 40};
                     }});
    shots.push_back({"faces-teacher", "the eight faces on the female and male teachers", [](std::vector<Cue>&) {
                         SunLight();
                         for (int i = 0; i < kExpressionCount; ++i) {
                             // The column also chooses the teacher: even faces go to the female
                             // one and odd faces to the male one, so each face is seen on one of
                             // them.
                             int row = i / 2, col = i % 2;
                             Object* t = Spawn(TeacherAvatar(i % 2 ? CharacterType::Male : CharacterType::Female),
                                               {(0.5f - col) * 0.4f, -row * 0.36f, row * 0.3f}, 0);
                             t->GetComponent<Teacher>()->SetExpression(static_cast<Expression>(i));
                             for (const char* leg : {"Body/Hips/LegL", "Body/Hips/LegR"}) t->Find(leg)->SetActive(false);
                         }
                         return View{{0, 1.05f, 3.0f}, {0, 1.05f, 0}, 40};
                     }});
    shots.push_back({"teachers", "the two teachers with two students for scale", [](std::vector<Cue>&) {
                         SunLight();
                         Spawn(TeacherAvatar(CharacterType::Male), {-0.5f, 0, 0});
                         Spawn(TeacherAvatar(CharacterType::Female), {0.5f, 0, 0});
                         Spawn(StudentLook(0), {-1.25f, 0, 0.2f});
                         Spawn(StudentLook(5), {1.2f, 0, 0.2f});
                         return View{{0, 1.2f, 4.3f}, {0, 0.95f, 0}, 50};
                     }});
    shots.push_back({"teachers-back", "the teachers from behind and the side", [](std::vector<Cue>&) {
                         SunLight();
                         // 140 and 220 are both 40 degrees off a straight back view, one to each
                         // side, so the pair shows back and side as mirror images.
                         Spawn(TeacherAvatar(CharacterType::Male), {-0.5f, 0, 0}, 140);
                         Spawn(TeacherAvatar(CharacterType::Female), {0.5f, 0, 0}, 220);
                         return View{{0, 1.3f, 3.6f}, {0, 0.95f, 0}, 50};
                     }});
    shots.push_back({"backs", "student looks from behind", [](std::vector<Cue>&) {
                         SunLight();
                         int n = StudentLookCount();
                         // Same grid and camera as the lineup shot, so a look is at the same place
                         // in both pictures.
                         for (int i = 0; i < n; ++i) {
                             int row = i / 4, col = i % 4;
                             Spawn(StudentLook(i), {(1.5f - col) * 0.62f, row * 0.62f, -row * 1.2f}, 180);
                         }
                         return View{{0, 2.6f, 6.2f}, {0, 1.55f, -1.8f}, 50};
                     }});
    // Three shots for each room: room0, room0-teacher, room0-overview and so on. The build
    // functions copy r, because they run long after this loop has ended.
    for (int r = 0; r < RoomCount(); ++r) {
        shots.push_back({"room" + std::to_string(r), "a full class asked a question, from CamClass",
                         [r](std::vector<Cue>& cues) {
                             Object* room = Instantiate(RoomTemplate(r));
                             auto kids = SeatClass(room, RoomLayout::kSeatCount,
                                                   [](int i, Animator& a, StudentModel& m) {
                                                       // Seats 0, 3, 6 and so on look happy, the others
                                                       // idle. The seated poses cycle through 1, 2 and 3 by
                                                       // seat, so neighbours do not sit alike: seat 0 gets
                                                       // 1, seat 2 gets 3, seat 3 gets 1 again.
                                                       m.SetExpression(i % 3 ? Expression::Idle : Expression::Happy);
                                                       if (i % 4 == 1) a.SetInteger("RaiseHand", 1 + (i % 2));
                                                       else a.SetFloat("SitIdle", static_cast<float>(1 + i % 3));
                                                   },
                                                   AskTheClassStudentController());
                             Object* spot = room->Find("TeacherSpot");
                             // Even rooms get the female teacher and odd rooms the male one, here
                             // and in the teacher shot, so both pictures of a room show the same
                             // person.
                             Object* t = Instantiate(TeacherAvatar(r % 2 ? CharacterType::Male : CharacterType::Female),
                                                     spot->transform.Position(), spot->transform.Rotation(), room);
                             (void)t;
                             (void)cues;
                             return FromAnchor(room, "Cameras/CamClass");
                         },
                         2.0f});
        shots.push_back({"room" + std::to_string(r) + "-teacher", "the teacher cheering, from CamTeacher",
                         [r](std::vector<Cue>& cues) {
                             Object* room = Instantiate(RoomTemplate(r));
                             Object* spot = room->Find("TeacherSpot");
                             Object* t = Instantiate(TeacherAvatar(r % 2 ? CharacterType::Male : CharacterType::Female),
                                                     spot->transform.Position(), spot->transform.Rotation(), room);
                             // The cue runs after this function has returned, so it holds a Ref
                             // and tests it before use instead of keeping a bare pointer.
                             Ref<Teacher> teacher(t->GetComponent<Teacher>());
                             // The cheer starts at 0.5 s and the picture is taken at 0.95 s, so it
                             // catches the animation about 0.45 s in. Changing either time changes
                             // the pose seen.
                             cues.push_back({0.5f, [teacher] {
                                                 if (teacher) teacher->animator->SetTrigger("Happy");
                                                 if (teacher) teacher->SetExpression(Expression::HappyTeeth);
                                             }});
                             return FromAnchor(room, "Cameras/CamTeacher");
                         },
                         0.95f});
        shots.push_back({"room" + std::to_string(r) + "-overview", "the empty room from the back corner",
                         [r](std::vector<Cue>&) {
                             Object* room = Instantiate(RoomTemplate(r));
                             return FromAnchor(room, "Cameras/CamOverview");
                         }});
    }
    shots.push_back({"room0-desk", "the marking view over the teacher's desk, a student handing a sheet",
                     [](std::vector<Cue>& cues) {
                         Object* room = Instantiate(RoomTemplate(0));
                         // The student with the sheet stands 0.9 from the desk along negative Z;
                         // the loop below queues two more behind at 1.8 and 2.7, using looks 4 and
                         // 5.
                         Object* s = Spawn(StudentLook(3), RoomLayout::kTeacherDesk + vec3(0, 0, -0.9f), 0, room);
                         auto* m = StudentOf(s);
                         m->animator->SetRuntimeAnimatorController(MarkTheBoxStudentController());
                         // The sheet is a separate object in the student's hand, and the Give
                         // animation does not show it by itself here, so it is switched on.
                         m->paperInHand->SetActive(true);
                         for (int i = 1; i < 3; ++i) {
                             Object* q = Spawn(StudentLook(3 + i), RoomLayout::kTeacherDesk + vec3(0, 0, -0.9f - i * 0.9f), 0, room);
                             StudentOf(q)->animator->SetRuntimeAnimatorController(MarkTheBoxStudentController());
                         }
                         Ref<Animator> a(m->animator.get());
                         // Give starts at 0.2 s of a 0.75 s shot, which puts the picture about
                         // 0.55 s into the handover.
                         cues.push_back({0.2f, [a] {
                                             if (a) a->SetTrigger("Give");
                                         }});
                         return FromAnchor(room, "Cameras/CamDesk");
                     },
                     0.75f});
    shots.push_back({"poses-ask", "ask-the-class states: Sit, SitIdle2, SitIdle3 / RaiseHand1, RaiseHand2, StandIdle / Happy, Sad",
                     [](std::vector<Cue>& cues) {
                         Object* room = Instantiate(RoomTemplate(0));
                         auto kids = SeatClass(room, 8,
                                               [](int i, Animator& a, StudentModel& m) {
                                                   m.SetExpression(Expression::Idle);
                                                   // Seats 0 to 4 each hold one seated pose. Seats 5, 6
                                                   // and 7 all stand; the last two are then sent into
                                                   // Happy and Sad by the cues below.
                                                   switch (i) {
                                                       case 0: a.SetFloat("SitIdle", 1); break;
                                                       case 1: a.SetFloat("SitIdle", 2); break;
                                                       case 2: a.SetFloat("SitIdle", 3); break;
                                                       case 3: a.SetInteger("RaiseHand", 1); break;
                                                       case 4: a.SetInteger("RaiseHand", 2); break;
                                                       default: a.SetBool("StandIdle", true); break;
                                                   }
                                               },
                                               AskTheClassStudentController());
                         // The two reactions start at different times to be caught at different
                         // depths: at 1.5 s Happy has run for about 0.4 s and Sad for about 0.9 s.
                         Ref<Animator> happy(AnimOf(kids[6])), sad(AnimOf(kids[7]));
                         cues.push_back({1.1f, [happy] { happy->SetTrigger("Happy"); }});
                         cues.push_back({0.6f, [sad] { sad->SetTrigger("Sad"); }});
                         return FromAnchor(room, "Cameras/CamClass");
                     },
                     1.5f});
    shots.push_back({"poses-ask-side", "the seated poses from the side", [](std::vector<Cue>&) {
                         Object* room = Instantiate(RoomTemplate(0));
                         SeatClass(room, 6,
                                   [](int i, Animator& a, StudentModel&) {
                                       if (i < 3) a.SetFloat("SitIdle", static_cast<float>(1 + i));
                                       else a.SetInteger("RaiseHand", i - 2);
                                   },
                                   AskTheClassStudentController());
                         // Position and target share the same Z, so the camera looks across the
                         // room along X and sees the students in profile.
                         return View{{3.3f, 1.2f, 0.9f}, {0, 0.6f, 0.9f}, 55};
                     }});
    shots.push_back({"poses-cheat", "find-the-cheater: Writing1-3 / CheatLeft, CheatRight, StandIdle / caught (Sad)",
                     [](std::vector<Cue>& cues) {
                         Object* room = Instantiate(RoomTemplate(1));
                         auto kids = SeatClass(room, 8,
                                               [](int i, Animator& a, StudentModel& m) {
                                                   // The pen is switched on for all eight, including
                                                   // those who do not write.
                                                   m.pen->SetActive(true);
                                                   // Seats 3 and 4 are the two cheaters, one for each
                                                   // direction: Cheat is -1 for left and 1 for right.
                                                   m.SetExpression(i == 3 || i == 4 ? Expression::TeethFace : Expression::Idle);
                                                   if (i < 3) a.SetFloat("WritingIdle", static_cast<float>(1 + i));
                                                   else if (i == 3) a.SetInteger("Cheat", -1);
                                                   else if (i == 4) a.SetInteger("Cheat", 1);
                                                   else if (i == 5) a.SetBool("StandIdle", true);
                                                   else a.SetFloat("WritingIdle", 1);
                                               },
                                               FindTheCheaterStudentController());
                         // Both are caught in the same way but 0.6 s apart, so the picture at 1.4
                         // s shows one reaction at two stages, about 0.6 s and 1.2 s in. The
                         // trigger and the StandIdle flag are set in the same cue, so both are in
                         // place for the same step.
                         Ref<Animator> c6(AnimOf(kids[6])), c7(AnimOf(kids[7]));
                         cues.push_back({0.8f, [c6] {
                                             c6->SetTrigger("Sad");
                                             c6->SetBool("StandIdle", true);
                                         }});
                         cues.push_back({0.2f, [c7] {
                                             c7->SetTrigger("Sad");
                                             c7->SetBool("StandIdle", true);
                                         }});
                         return FromAnchor(room, "Cameras/CamClass");
                     },
                     1.4f});
    using Setup = std::function<void(Animator&, StudentModel*)>;
    // One character of a pose grid. Without a controller it keeps the one from its template; setup
    // and cue may be left out, and are then skipped.
    struct PoseItem {
        Template look;
        std::shared_ptr<AnimatorController> ctrl;
        Setup setup;
        // Read only when there is a cue. Left at -1 with a cue set, it would fire in the very
        // first frame, since time 0 is already past it.
        float cueAt = -1;
        std::function<void(Animator&)> cue;
    };
    // Up to four characters in a 2 x 2 grid (the back row raised), one pose each.
    auto poseGrid = [](std::string name, std::string about, std::vector<PoseItem> items, float seconds) {
        // The items are copied into the build function, because the argument is gone by the time
        // the shot is built.
        return Shot{std::move(name), std::move(about),
                    [items](std::vector<Cue>& cues) {
                        SunLight();
                        for (size_t i = 0; i < items.size(); ++i) {
                            // Item 3 is row 1, column 1 and stands at x -0.5, y 0.95, z -1. A
                            // fifth item would start a third row, which the fixed camera below is
                            // not set up for.
                            int row = static_cast<int>(i) / 2, col = static_cast<int>(i) % 2;
                            Object* o = Spawn(items[i].look, {(0.5f - col) * 1.0f, row * 0.95f, -row * 1.0f}, 0);
                            Animator* a = AnimOf(o);
                            if (items[i].ctrl) a->SetRuntimeAnimatorController(items[i].ctrl);
                            // The model is whatever StudentOf finds, which may be null for a look
                            // that is not a student, so a setup used with teachers must not rely
                            // on it.
                            if (items[i].setup) items[i].setup(*a, StudentOf(o));
                            if (items[i].cue) {
                                Ref<Animator> ref(a);
                                // Copied into a local so that the queued lambda owns it and does
                                // not refer back to the item list.
                                auto cue = items[i].cue;
                                cues.push_back({items[i].cueAt, [ref, cue] {
                                                    if (ref) cue(*ref);
                                                }});
                            }
                        }
                        return View{{0, 1.75f, 3.6f}, {0, 1.2f, -0.5f}, 45};
                    },
                    seconds};
    };
    // One controller object serves the characters of both hall grids below.
    auto hall = MonitorTheHallStudentController();
    // Makes a setup that only changes the face. It uses the model directly, so it is meant for
    // student looks; flag below tests the model first.
    auto face = [](Expression e) { return [e](Animator&, StudentModel* m) { m->SetExpression(e); }; };
    // The name is kept as a bare pointer and read when the cue runs, so pass string literals here
    // and to flag.
    auto trig = [](const char* t) { return [t](Animator& a) { a.SetTrigger(t); }; };
    auto flag = [](const char* b, Expression e) {
        return [b, e](Animator& a, StudentModel* m) {
            a.SetBool(b, true);
            if (m) m->SetExpression(e);
        };
    };
    // The poses appear in the order of the title. The first three hold from the start, while Happy
    // is triggered at 0.6 s, about 0.4 s before the picture.
    shots.push_back(poseGrid("poses-hall-a", "hall: StandIdle, Bully / Victim, Happy",
                             {{StudentLook(4), hall, face(Expression::Idle)},
                              {StudentLook(5), hall, flag("Bully", Expression::TeethFace)},
                              {StudentLook(6), hall, flag("Victim", Expression::Shocked)},
                              {StudentLook(7), hall, face(Expression::HappyTeeth), 0.6f, trig("Happy")}},
                             1.0f));
    // Sad, Spray and Stun start at 0.2 s and have about 1.4 s to play before the picture at 1.6 s.
    shots.push_back(poseGrid("poses-hall-b", "hall: Sad, Spray / Stun, Fall",
                             {{StudentLook(8), hall, face(Expression::Sad), 0.2f, trig("Sad")},
                              {StudentLook(9), hall, face(Expression::TeethFace), 0.2f, trig("Spray")},
                              {StudentLook(10), hall, face(Expression::Shocked), 0.2f, trig("Stun")},
                              {StudentLook(11), hall, face(Expression::Shocked), 0.1f,
                               [](Animator& a) {
                                   // The fall needs both: the Stun trigger to start the reaction
                                   // and the Fall flag set along with it, which is what sets this
                                   // student apart from the Stun one beside it.
                                   a.SetTrigger("Stun");
                                   a.SetBool("Fall", true);
                               }}},
                             1.6f));
    auto fight = BreakTheFightStudentController();
    // The null cue of the last item counts as no cue, so its time of 0 has no effect and it
    // behaves like the three above it.
    shots.push_back(poseGrid("poses-fight", "fight: Fight, Spray / SadIdle, SadWalk",
                             {{StudentLook(8), fight, face(Expression::TeethFace)},
                              {StudentLook(9), fight, flag("Spray", Expression::TeethFace)},
                              {StudentLook(10), fight, flag("SadIdle", Expression::Sad)},
                              {StudentLook(11), fight, flag("SadWalk", Expression::Sad), 0.0f, nullptr}},
                             1.25f));
    // With this controller Happy and Sad are flags that are set from the start, whereas the hall
    // controller is given them as triggers. Only Give is triggered by a cue here.
    auto box = MarkTheBoxStudentController();
    shots.push_back(poseGrid("poses-box", "mark the box: StandIdle, Give / Happy, Sad",
                             {{StudentLook(12), box, face(Expression::Nerd)},
                              {StudentLook(13), box,
                               [](Animator&, StudentModel* m) {
                                   // Setup runs while the scene is built, so the sheet is in the
                                   // hand well before Give starts at 0.5 s.
                                   m->paperInHand->SetActive(true);
                                   m->SetExpression(Expression::Idle);
                               },
                               0.5f, trig("Give")},
                              {StudentLook(14), box, flag("Happy", Expression::HappyTeeth)},
                              {StudentLook(15), box, flag("Sad", Expression::Sad)}},
                             1.0f));
    // The null controllers leave the teachers with the one from their template. Walking is held by
    // a flag from the start; Happy and Sad are triggered at 0.6 s and 0.2 s, for a picture at 1.1
    // s.
    shots.push_back(poseGrid("poses-teacher", "teacher: Walk, WalkBack / Happy, Sad",
                             {{TeacherAvatar(CharacterType::Male), nullptr, [](Animator& a, StudentModel*) { a.SetBool("Forward", true); }},
                              {TeacherAvatar(CharacterType::Female), nullptr, [](Animator& a, StudentModel*) { a.SetBool("Backward", true); }},
                              {TeacherAvatar(CharacterType::Female), nullptr, nullptr, 0.6f, trig("Happy")},
                              {TeacherAvatar(CharacterType::Male), nullptr, nullptr, 0.2f, trig("Sad")}},
                             1.1f));
    shots.push_back({"hall", "the hallway from CamStart with students on the spots and the bully pair",
                     [](std::vector<Cue>&) {
                         Object* hall = Instantiate(HallwayTemplate());
                         auto ctrl = MonitorTheHallStudentController();
                         for (int i = 0; i < 6; ++i) {
                             // Spot0 to Spot5 must exist in the hallway; each student takes over
                             // the spot's pose and becomes its child.
                             Object* spot = hall->Find("Spots/Spot" + std::to_string(i));
                             Object* s = Instantiate(StudentLook(i), spot->transform.Position(), spot->transform.Rotation(), spot);
                             AnimOf(s)->SetRuntimeAnimatorController(ctrl);
                         }
                         // Bully and victim each have their own spot and play matching halves of
                         // one scene, so both flags are set during the build to start them in the
                         // same frame.
                         Object* b = hall->Find("BullySpot");
                         Object* bully = Instantiate(StudentLook(10), b->transform.Position(), b->transform.Rotation(), b);
                         AnimOf(bully)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(bully)->SetBool("Bully", true);
                         StudentOf(bully)->SetExpression(Expression::TeethFace);
                         Object* v = hall->Find("VictimSpot");
                         Object* victim = Instantiate(StudentLook(11), v->transform.Position(), v->transform.Rotation(), v);
                         AnimOf(victim)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(victim)->SetBool("Victim", true);
                         StudentOf(victim)->SetExpression(Expression::Shocked);
                         // CamStart is found directly under the hallway, unlike the room cameras,
                         // which sit under Cameras.
                         return FromAnchor(hall, "CamStart");
                     },
                     1.0f});
    shots.push_back({"hall-end", "the bully pair and the principal's door, as the walk ends", [](std::vector<Cue>&) {
                         Object* hall = Instantiate(HallwayTemplate());
                         auto ctrl = MonitorTheHallStudentController();
                         // Same pair, looks and flags as in the hall shot, so the two pictures
                         // show the same scene from both ends of the walk. Keep them in step when
                         // changing either.
                         Object* b = hall->Find("BullySpot");
                         Object* bully = Instantiate(StudentLook(10), b->transform.Position(), b->transform.Rotation(), b);
                         AnimOf(bully)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(bully)->SetBool("Bully", true);
                         StudentOf(bully)->SetExpression(Expression::TeethFace);
                         Object* v = hall->Find("VictimSpot");
                         Object* victim = Instantiate(StudentLook(11), v->transform.Position(), v->transform.Rotation(), v);
                         AnimOf(victim)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(victim)->SetBool("Victim", true);
                         StudentOf(victim)->SetExpression(Expression::Shocked);
                         // This view is written out in numbers, not taken from an anchor: it looks
                         // along negative Z from -24 towards -30, so moving the end of the hallway
                         // means moving it too.
                         return View{{0, 1.6f, -24.0f}, {0, 1.2f, -30.0f}, 60};
                     }});
    shots.push_back({"miniatures", "every room small in a row, seen from behind and above (class selection)",
                     [](std::vector<Cue>&) {
                         SunLight(20);
                         for (int r = 0; r < RoomCount(); ++r) {
                             // The offset of 1.5 centres a row of four: rooms 0 to 3 stand at x
                             // -1.65, -0.55, 0.55 and 1.65. With another number of rooms the row
                             // would sit off centre.
                             Object* room = Instantiate(RoomTemplate(r), {(r - 1.5f) * 1.1f, 0, 0}, glm::quat(1, 0, 0, 0));
                             room->transform.localScale = vec3(0.12f);
                             // The rooms may bring their own light. It is switched off so that the
                             // one sun lights the whole row and the lights do not add up.
                             if (Object* l = room->Find("Light")) l->SetActive(false);
                         }
                         return View{{0, 2.6f, -2.8f}, {0, 0, 0.2f}, 40, ColorHex(0x6FB7E8)};
                     }});
    shots.push_back({"miniature-one", "one room as class selection might frame it", [](std::vector<Cue>&) {
                         SunLight(20);
                         Object* room = Instantiate(RoomTemplate(2));
                         room->transform.localScale = vec3(0.12f);
                         // Same scale, sun and background as in the row above, with the room's own
                         // light off, so that the two pictures are lit alike.
                         if (Object* l = room->Find("Light")) l->SetActive(false);
                         return View{{0, 1.15f, -1.25f}, {0, 0.0f, 0.15f}, 50, ColorHex(0x6FB7E8)};
                     }});
    shots.push_back({"skeleton", "the X-ray skeleton over a stunned student", [](std::vector<Cue>&) {
                         SunLight();
                         auto ctrl = MonitorTheHallStudentController();
                         Object* s = Spawn(StudentLook(2), {-0.4f, 0, 0});
                         AnimOf(s)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(s)->SetTrigger("Stun");
                         // The skeleton stands exactly where the student does and gets the same
                         // controller and trigger in the same frame, so both should move together.
                         // If one were started later the bones would drift out of the body.
                         Object* k = Spawn(XRaySkeleton(), {-0.4f, 0, 0});
                         AnimOf(k)->SetRuntimeAnimatorController(ctrl);
                         AnimOf(k)->SetTrigger("Stun");
                         // A second skeleton stands apart with no trigger, to show the bones
                         // uncovered and not stunned.
                         Object* k2 = Spawn(XRaySkeleton(), {0.5f, 0, 0});
                         AnimOf(k2)->SetRuntimeAnimatorController(ctrl);
                         return View{{0, 1.0f, 2.8f}, {0, 0.75f, 0}, 50};
                     },
                     0.5f});
    return shots;
}

// 16-bit mono PCM.
bool WriteWav(const std::string& path, const AudioClip& clip) {
    std::ofstream f(path, std::ios::binary);
    // Numbers are written as they lie in memory, which matches the format on little-endian
    // machines, where WAV and the host agree on byte order.
    auto u32 = [&](uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    uint32_t bytes = static_cast<uint32_t>(clip.samples().size() * 2);
    f.write("RIFF", 4);
    u32(36 + bytes);
    f.write("WAVEfmt ", 8);
    // In order: size of this chunk, PCM, one channel, sample rate, bytes per second, bytes per
    // sample frame, bits per sample. The factor of 2 is the two bytes of a sample, so going to
    // stereo or another depth means changing these together.
    u32(16), u16(1), u16(1), u32(clip.frequency()), u32(clip.frequency() * 2), u16(2), u16(16);
    f.write("data", 4);
    u32(bytes);
    // Clamping first keeps loud samples from wrapping round to the opposite sign. 0.5 becomes
    // 16383, and -1 becomes -32767.
    for (float v : clip.samples()) u16(static_cast<uint16_t>(static_cast<int16_t>(std::clamp(v, -1.0f, 1.0f) * 32767)));
    // A file that could not be opened also ends up here as false, since the writes to it fail.
    return static_cast<bool>(f);
}

// The command line can replace the pose and the field of view independently; what it leaves out
// comes from the shot. The background is always the shot's.
void PlaceCamera(const View& v, std::optional<std::vector<float>> override, std::optional<float> fov) {
    Object* camObj = Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = v.background;
    cam->fieldOfView = fov.value_or(v.fov);
    cam->nearClipPlane = 0.05f;
    if (override) {
        auto& o = *override;
        // The five numbers are X, Y, Z, pitch and yaw in the order of --cam; roll stays 0.
        camObj->transform.localPosition = {o[0], o[1], o[2]};
        camObj->transform.SetEulerAngles({o[3], o[4], 0});
    } else {
        camObj->transform.localPosition = v.position;
        camObj->transform.localRotation = Transform::LookRotation(glm::normalize(v.target - v.position));
    }
}
}  // namespace

// Reads the arguments, then builds, runs and photographs the chosen shots one after another in a
// single window. Returns 2 for wrong arguments or when no shot matched, 1 when a sound, the window
// or a picture failed, otherwise 0.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: look-viewer OUTDIR [--size WxH] [--shot NAME]... [--cam X Y Z PITCH YAW] [--fov F] [--list]\n");
        return 2;
    }
    std::string outDir = argv[1];
    WindowOptions wo;
    // No window is shown and no sound is played, but a graphics display is still needed to render.
    wo.hidden = true;
    wo.mute = true;
    std::vector<std::string> wanted;
    std::optional<std::vector<float>> cam;
    std::optional<float> fov;
    auto shots = Shots();
    // Goes first over all arguments for --wav and --list, so these work beside any other option
    // and before a window is opened. It starts at 1, so --list also works without an output
    // folder.
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--wav")) {
            std::filesystem::create_directories(outDir);
            for (const auto& [name, clip] : AllGameSounds()) {
                std::string path = outDir + "/" + name + ".wav";
                if (!WriteWav(path, *clip)) return 1;
                std::printf("%s  %.2f s\n", path.c_str(), clip->length());
            }
            return 0;
        }
        if (!std::strcmp(argv[i], "--list")) {
            for (auto& s : shots) std::printf("%-18s %s\n", s.name.c_str(), s.about.c_str());
            return 0;
        }
    }
    // Starts at 2, after the output folder. An option whose values are missing matches no branch
    // and is reported as unknown; --cam needs five numbers after it.
    for (int i = 2; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &wo.width, &wo.height);
        else if (!std::strcmp(argv[i], "--shot") && i + 1 < argc) wanted.push_back(argv[++i]);
        else if (!std::strcmp(argv[i], "--fov") && i + 1 < argc) fov = static_cast<float>(std::atof(argv[++i]));
        else if (!std::strcmp(argv[i], "--cam") && i + 5 < argc) {
            std::vector<float> v;
            for (int k = 0; k < 5; ++k) v.push_back(static_cast<float>(std::atof(argv[++i])));
            cam = v;
        } else {
            std::fprintf(stderr, "look-viewer: unknown argument %s\n", argv[i]);
            return 2;
        }
    }
    std::filesystem::create_directories(outDir);
    std::string error;
    auto window = GameWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "look-viewer: %s\n", error.c_str());
        return 1;
    }
    int taken = 0;
    for (const Shot& shot : shots) {
        // With no --shot given, nothing is filtered out.
        if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), shot.name) == wanted.end()) continue;
        // Each shot gets its own Engine, so objects and animation of one scene do not carry over
        // to the next; only the window is shared. The cues are declared later and so are destroyed
        // before it, along with the Refs they hold.
        Engine engine;
        std::vector<Cue> cues;
        View view;
        {
            // The scope covers the whole build and closes before the camera is added and the first
            // frame runs.
            BuildScope scope;
            view = shot.build(cues);
        }
        PlaceCamera(view, cam, fov);
        const float dt = 1 / 60.f;
        // Adding 0.5 rounds to the nearest frame, so that 0.95 s gives 57 even if the division
        // comes out slightly below. The loop includes both ends and so makes 58 steps.
        int frames = static_cast<int>(shot.seconds / dt + 0.5f);
        std::vector<bool> fired(cues.size(), false);
        // If the window asks to close, the run stops early, but the picture is still taken of the
        // scene as it stands.
        for (int f = 0; f <= frames && window->PumpEvents(); ++f) {
            float t = f * dt;
            // Cues run before the step, so what they set takes effect in the same frame. The fired
            // flags make each run once, though its time stays in the past for the rest of the
            // shot.
            for (size_t c = 0; c < cues.size(); ++c)
                if (!fired[c] && t >= cues[c].at) {
                    fired[c] = true;
                    cues[c].run();
                }
            engine.Step(dt);
        }
        // The loop above only advances the scene; this draws its final state, which is what the
        // screenshot saves.
        window->Render();
        std::string path = outDir + "/" + shot.name + ".png";
        if (!window->SaveScreenshot(path, error)) {
            std::fprintf(stderr, "look-viewer: %s\n", error.c_str());
            return 1;
        }
        std::printf("%s  %s\n", path.c_str(), shot.about.c_str());
        ++taken;
    }
    // Reached when none of the names given with --shot exists. One matching name is enough to
    // pass.
    if (taken == 0) {
        std::fprintf(stderr, "look-viewer: no such shot; --list shows them\n");
        return 2;
    }
    return 0;
}
