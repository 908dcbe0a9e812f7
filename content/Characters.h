#pragma once
#include <vector>

#include "engine/Template.h"
#include "game/CharacterType.h"

class Object;
class Teacher;

// The people of the game, built from primitives: a pool of student looks, the two
// teacher avatars and the X-ray skeleton of the stun gun. 1 unit = 1 m; every character
// stands on its root's origin facing +z. Students are 1.30-1.48 m tall, teachers
// 1.72 m (female) and 1.77 m (male).
//
// Joint tree, the same on every character so one clip poses them all (paths from the
// root; the root itself is never animated, so tasks may move and turn it freely):
//
//   Body                    carries the look's overall scale
//   Body/Hips               pelvis; its local position is keyed by sitting, hops and falls
//   Body/Hips/Spine         torso
//   Body/Hips/Spine/Head    head; Head/Faces holds the eight face objects
//   Body/Hips/Spine/ArmL/ForearmL/HandL   (ArmR/ForearmR/HandR likewise; arms hang down)
//   Body/Hips/LegL/ShinL    (LegR/ShinR likewise)
//
// The root carries the character component (StudentModel or Teacher) with its fields
// wired, an Animator (given a breathing idle, or the teacher controller), a CapsuleCollider
// around the whole body (ray casts on the avatar hit its root object) and a BodySkin that
// stands for the whole body. Students also carry a sheet of paper and a pen in the right
// hand (Body/.../HandR/Paper and .../HandR/Pen), both inactive.
namespace CharacterJoints {
inline constexpr const char* Body = "Body";
inline constexpr const char* Hips = "Body/Hips";
inline constexpr const char* Spine = "Body/Hips/Spine";
inline constexpr const char* Head = "Body/Hips/Spine/Head";
inline constexpr const char* Faces = "Body/Hips/Spine/Head/Faces";
inline constexpr const char* ArmL = "Body/Hips/Spine/ArmL";
inline constexpr const char* ForearmL = "Body/Hips/Spine/ArmL/ForearmL";
inline constexpr const char* HandL = "Body/Hips/Spine/ArmL/ForearmL/HandL";
inline constexpr const char* ArmR = "Body/Hips/Spine/ArmR";
inline constexpr const char* ForearmR = "Body/Hips/Spine/ArmR/ForearmR";
inline constexpr const char* HandR = "Body/Hips/Spine/ArmR/ForearmR/HandR";
inline constexpr const char* LegL = "Body/Hips/LegL";
inline constexpr const char* ShinL = "Body/Hips/LegL/ShinL";
inline constexpr const char* LegR = "Body/Hips/LegR";
inline constexpr const char* ShinR = "Body/Hips/LegR/ShinR";
}  // namespace CharacterJoints

// Leg lengths in Body space (before the look's scale), which the clips need to place the
// hips: thigh, then shin with the foot.
struct BodyProportions {
    float legUpper;
    float legLower;
    float HipHeight() const { return legUpper + legLower; }
};
BodyProportions StudentProportions();
BodyProportions TeacherProportions();

// Student seat geometry the rooms and the seated clips agree on: a seated student's
// root stands kSeatForward in front of the chair's centre; the seated pose moves the hips
// back onto the seat, whose top is kSeatHeight above the floor.
inline constexpr float kSeatForward = 0.2f;
inline constexpr float kSeatHeight = 0.30f;

int StudentLookCount();
// Look `index` (wrapped into the pool), named e.g. "Student03_Mia".
Template StudentLook(int index);
std::vector<Template> StudentPool();

// Builds a teacher avatar as a new child of `parent` ("MaleTeacher" or "FemaleTeacher")
// and returns its Teacher component. None builds the female avatar.
Teacher* BuildTeacher(Object& parent, CharacterType type);
Template TeacherAvatar(CharacterType type);

// A student-sized skeleton drawn over everything (an X-ray look), with the same joints,
// an Animator and a BodySkin on its root for the stun flicker.
Template XRaySkeleton();
