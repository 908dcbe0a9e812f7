#pragma once
#include <glm/vec2.hpp>

// The one rule for "is this touch for the task", shared by every task that reads the
// pointer each frame. A press is the task's when it begins while no ad countdown runs, not
// over a UI control, under no modal dialog and with the settings panel closed. A reader
// sees only the presses it saw begin; one that ends while input is frozen (an ad countdown)
// ends when input resumes, so a drag never outlives the finger.
class TaskPointer {
public:
    // Reads this frame's pointer; call once a frame before the queries below.
    void Update();
    // Forgets the press in progress (a task that resets between rounds).
    void Reset();

    bool Down() const { return down_; }       // a press for the task began this frame
    bool Held() const { return held_; }       // a press for the task is on
    bool Up() const { return up_; }           // that press ended this frame with input live
    bool Ended() const { return ended_; }     // that press ended this frame, live or not
    glm::vec2 Position() const;               // pointer pixels, origin bottom left

    // Whether a press beginning now would be for the task.
    static bool TouchIsForTask();
    // Whether input reaches the task at all now (no ad countdown).
    static bool InputLive();

private:
    bool down_ = false, held_ = false, up_ = false, ended_ = false;
};
