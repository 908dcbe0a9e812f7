#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/tween/Tween.h"

class FindTheCheaterLevel;
class Object;
class StudentModel;

// One exam seat: the student writing the exam who, now and then, leans over to a
// neighbour's paper. While leaning the detect collider takes the cheating layer, the only
// one the teacher's look ray sees.
class CheaterStudent : public Component {
public:
    Ref<Object> modelPos;                 // where the model is placed
    Ref<StudentModel> model;              // spawned at level start
    Tween cheatingDurationTween;          // the uncaught end of the episode; paused while watched
    Ref<FindTheCheaterLevel> level;
    bool isCheating = false;              // can be caught (from 0.3 s into the episode to its end)
    Ref<Object> detectCollider;           // what the look ray hits
    std::string cheatingLayer = "Cheating";
    bool Left = false;                    // may lean to its left neighbour
    bool Right = false;                   // may lean to its right neighbour

    // Pen out, one of the three writing animations.
    void StartWriting();
    // An episode of `duration` seconds of unwatched time.
    void StartCheating(float duration);
    // Watched: the episode's clock stops.
    void GettingCaught();
    // No longer watched: the clock runs on (a finished or running clock is left alone).
    void ContinueCheeting();
    // The meter is full: the student stands, turns and walks out.
    void GotCaught();

    // The lean of the present or last episode: -1 left, +1 right.
    int LeanDirection() const { return lean_; }
    bool Caught() const { return caught_; }
    // The clock of the present episode is stopped by a watch.
    bool ClockPaused() const;

    static constexpr float kCatchableAfter = 0.3f;   // seconds into an episode
    static constexpr float kLeanDelay = 0.5f;
    static constexpr float kLeanSeconds = 0.5f;
    static constexpr float kLeanDistance = 0.2f;     // metres
    static constexpr float kStandSeconds = 1.0f;     // caught: before turning to the door
    static constexpr float kTurnSeconds = 0.5f;
    static constexpr float kWalkSeconds = 1.0f;
    static constexpr float kWalkOutX = 15.0f;        // world x the walk ends at, either side

    std::string TypeName() const override { return "CheaterStudent"; }

private:
    void SetDetectLayer(const std::string& name);
    // Lean direction for the seat's flags: both a coin toss, one of them that side, neither left.
    int DrawLean() const;

    Tween leanTween_;
    glm::vec3 restPos_{0, 0, 0};   // the seat's place, where every episode returns to
    bool restKnown_ = false;
    int lean_ = -1;
    int episode_ = 0;
    bool caught_ = false;
};
