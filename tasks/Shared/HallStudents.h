#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "tasks/Shared/HallStudentTask.h"
#include "tasks/Shared/HallStudentType.h"

class Animator;
class Level;
class Object;
class SkinnedMeshRenderer;
class StudentModel;
class TweenAnimation;

// One student spot of the hall: its role, where its model stands, its task list and the
// X-ray skeleton the stun gun flickers in. The level spawns the model; the tools find the
// student through the collider a ray hits (this component on it or its nearest ancestor).
class HallStudents : public Component {
public:
    HallStudentType type = HallStudentType::Normal;
    Ref<Object> modelPos;
    Ref<StudentModel> model;
    Ref<Level> level;
    std::vector<HallStudentTask> tasks;
    // The student's authored moves: "FacePlayer" (turn to the teacher), "Escape" (walk off).
    Ref<Object> dotanim;
    Ref<SkinnedMeshRenderer> skeletonRenderer;
    Ref<Animator> skeletonAnim;

    // Restarts the authored move with this id ("FacePlayer", "Escape") on dotanim.
    void PlayMove(const std::string& id);

    std::string TypeName() const override { return "HallStudents"; }
};
