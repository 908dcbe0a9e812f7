/*
 * Answers each call with a single move, so one drag stroke takes three calls: press at its start,
 * glide to its end, lift. Play keeps the end in stroke_ between calls, which is static and so
 * shared by all callers. With no button held it forgets the stroke and decides anew from the
 * level's View.
 */
#include "tasks/FindTheCheater/FindTheCheaterBot.h"

#include <glm/glm.hpp>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"

FindTheCheaterBot::Stroke FindTheCheaterBot::stroke_;

BotMove FindTheCheaterBot::Play(Level& level) {
    auto* task = dynamic_cast<FindTheCheaterLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);

    // A stroke in progress: glide to its end, then lift.
    if (Input::GetMouseButton(0)) {
        if (stroke_.pressed && !stroke_.moved) {
            stroke_.moved = true;
            return BotMove::MoveTo(stroke_.end, kStrokeSeconds);
        }
        stroke_ = Stroke();
        return BotMove::Lift();
    }
    stroke_ = Stroke();

    FindTheCheaterView view = task->View();
    switch (view.phase) {
        case FindTheCheaterView::Phase::Intro:
            if (view.startButtonLive) return BotMove::TapAt(view.startButton, 0.4f);
            break;
        case FindTheCheaterView::Phase::Cheating: {
            glm::vec2 drag = view.dragToCheater;
            float length = glm::length(drag);
            if (length <= kOnTarget) break;   // on the cheater: hold the gaze
            // Shortens the stroke but keeps its direction: a drag of (600, 0) becomes (300, 0),
            // and a later stroke covers the rest.
            if (length > kMaxStroke) drag *= kMaxStroke / length;
            glm::vec2 centre{Screen::width * 0.5f, Screen::height * 0.5f};
            glm::vec2 start = centre - drag * 0.5f;
            stroke_.pressed = true;
            stroke_.end = start + drag;
            return BotMove::PressAt(start);
        }
        default:
            break;
    }
    return BotMove::WaitFor(0.1f);
}
