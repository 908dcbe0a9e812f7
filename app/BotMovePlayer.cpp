/*
 * Turns queued moves into pointer events, spread over as many frames as each needs. Step works on
 * the front move, with phase_ telling how far it has got, and returns true when that move takes up
 * the frame. A finished move is dropped and the next begins within the same call; false means the
 * queue is empty.
 */
#include "app/BotMovePlayer.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"

// Injects nothing, so a pointer that is down stays down.
void BotMovePlayer::Clear() {
    moves_.clear();
    phase_ = 0;
}

bool BotMovePlayer::Step() {
    const double now = Time::unscaledTime;
    while (!moves_.empty()) {
        const BotMove& m = moves_.front();
        switch (m.kind) {
            case BotMove::Kind::Wait:
                if (phase_ == 0) {
                    until_ = now + m.seconds;
                    phase_ = 1;
                }
                if (now + kTimeEpsilon < until_) return true;
                break;
            case BotMove::Kind::Tap:
                // The pause after a tap counts from the press, so taps keep their rhythm.
                if (phase_ == 0) {
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Input::InjectPointer(PointerAction::Down, m.at);
                    until_ = now + m.seconds;
                    phase_ = 1;
                    ++taps_;
                    return true;
                }
                // The release comes one Step after the press, so the two never share a frame.
                if (phase_ == 1) {
                    Input::InjectPointer(PointerAction::Up, m.at);
                    phase_ = 2;
                    return true;
                }
                if (now + kTimeEpsilon < until_) return true;
                break;
            case BotMove::Kind::Press:
            case BotMove::Kind::Release:
                if (phase_ == 0) {
                    if (m.kind == BotMove::Kind::Press) {
                        Input::InjectPointer(PointerAction::Move, m.at);
                        Input::InjectPointer(PointerAction::Down, m.at);
                    } else {
                        // Lifts wherever the pointer is now; the move's own point isn't used.
                        Input::InjectPointer(PointerAction::Up, Input::mousePosition());
                    }
                    phase_ = 1;
                    return true;
                }
                break;
            case BotMove::Kind::MoveTo: {
                if (phase_ == 0) {
                    glideFrom_ = Input::mousePosition();
                    glideStart_ = now;
                    phase_ = 1;
                }
                if (phase_ == 1) {
                    // The share of the way covered: 0.2 s into a 0.5 s glide gives 0.4. A duration
                    // of zero or less jumps straight to the target and avoids the division.
                    double t = m.seconds <= 0 ? 1.0 : std::min(1.0, (now - glideStart_) / m.seconds);
                    Input::InjectPointer(PointerAction::Move, glideFrom_ + (m.at - glideFrom_) * static_cast<float>(t));
                    // The move is dropped only on the next Step, so the target position gets a
                    // frame of its own before anything follows.
                    if (t >= 1.0) phase_ = 2;
                    return true;
                }
                break;
            }
        }
        moves_.pop_front();
        // Each move relies on starting at phase 0, where it sets its own timer or start point.
        phase_ = 0;
    }
    return false;
}
