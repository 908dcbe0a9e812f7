#pragma once
#include <glm/vec2.hpp>

// The one rule for "is this touch for the task", shared by every task that reads the
// pointer each frame. A press belongs to the task when it does not begin over a UI
// control, under a modal dialog or with the settings panel open; the task sees it only
// while input is live (no ad countdown). A press that ends while input is frozen ends for
// the task when input resumes, so a drag never outlives the finger.
class TaskPointer {
public:
    // Reads this frame's pointer; call once a frame before the queries below.
    void Update();
    // Forgets the press in progress (a task that resets between rounds).
    void Reset();

    bool Down() const { return down_; }     // a press for the task began this frame, input live
    bool Held() const { return held_; }     // a press for the task is on and input is live
    bool Up() const { return up_; }         // that press was released with input live (fire here)
    bool Ended() const { return ended_; }   // that press is over (released now, or during a freeze)
    glm::vec2 Position() const;             // pointer pixels, origin bottom left

    // Whether input reaches the tasks now (no ad countdown).
    static bool InputLive();

private:
    static bool PressIsOurs();   // not over UI, no modal, settings closed

    bool claimed_ = false;        // the physical press in progress is the task's
    bool pendingEnd_ = false;     // it ended while input was frozen
    bool endedLive_ = false;
    bool down_ = false, held_ = false, up_ = false, ended_ = false;
};
