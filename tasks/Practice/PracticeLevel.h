#pragma once
#include <vector>

#include "engine/Ref.h"
#include "game/Level.h"

class Object;

// A tiny stand-in task: tap the targets on screen. Graded, it pays by targets hit and ends
// on the level-complete panel (the "Done" button ends it early, the rest counting as
// missed); ungraded, it rings the bell once all are hit and moves on by itself.
class PracticeLevel : public Level {
public:
    bool graded = true;
    std::vector<Ref<Object>> targets;   // each hides once hit
    Ref<Object> doneButton;             // graded only: finish now
    Ref<Object> hint;                   // the instruction, hidden once the task is over

    void StartLevel() override;
    // Bound to target i's button.
    void TargetButton(int index);
    // Bound to the done button.
    void DoneButton();

    bool finished() const { return finished_; }
    int hits() const { return hits_; }

    static constexpr float kUngradedMoveOnDelay = 1.0f;   // seconds from the bell to the next level

    std::string TypeName() const override { return "PracticeLevel"; }

private:
    void Finish();
    std::vector<bool> hit_;
    int hits_ = 0;
    bool finished_ = false;
};
