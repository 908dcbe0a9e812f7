/*
 * Chooses the next move for two of the tasks, with one function for each. Both cast the level to
 * their own type, read its current state and return a single move, keeping nothing between calls.
 */
#include "app/AutoplayTasks.h"

#include "app/Autoplay.h"
#include "engine/Input.h"
#include "game/AskTheClassLevel.h"
#include "game/SharpenThePencilLevel.h"

namespace {

// Holds each pencil in the sharpener and lets go the moment its nib is perfect.
BotMove SharpenThePencil(Level& level) {
    // The cast gives null for any other kind of level, and the bot then just waits.
    auto* task = dynamic_cast<SharpenThePencilLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    auto hint = task->HintForBot();
    // The hint is weighed against the real button state, so a held pencil isn't pressed again and
    // a free pointer isn't lifted.
    bool down = Input::GetMouseButton(0);
    if (hint.action == SharpenThePencilLevel::BotAction::Hold && !down) return BotMove::PressAt(hint.pencilScreenPoint);
    if (hint.action == SharpenThePencilLevel::BotAction::LetGo && down) return BotMove::Lift();
    // A zero wait ends at once, so the hint is read again on the next frame and the release isn't
    // late.
    return BotMove::WaitFor(0);
}

// Asks, picks a raised hand, and marks the answer by what it knows: right answers right,
// wrong answers wrong.
BotMove AskTheClass(Level& level) {
    auto* task = dynamic_cast<AskTheClassLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    AskTheClassView view = task->View();
    switch (view.phase) {
        case AskTheClassView::Phase::Waiting:
            if (view.askButtonLive) return BotMove::TapAt(view.askButton, 0.4f);
            break;
        case AskTheClassView::Phase::Picking:
            if (view.cameraSettled && !view.raisedHands.empty()) {
                // The question number rotates the choice: question 5 with 3 raised hands takes
                // index 2. The check for an empty list above keeps the modulo from dividing by
                // zero.
                const auto& hand = view.raisedHands[static_cast<size_t>(view.question) % view.raisedHands.size()];
                return BotMove::TapAt(hand.point, 0.4f);
            }
            break;
        case AskTheClassView::Phase::Marking:
            if (view.markLive && view.answerShown)
                return BotMove::TapAt(view.answerIsCorrect ? view.rightButton : view.wrongButton, 0.5f);
            break;
        default:
            break;
    }
    return BotMove::WaitFor(0.1f);
}

}  // namespace

void RegisterTaskBots() {
    Autoplay::RegisterTask(LevelType::AskTheClass, AskTheClass);
    Autoplay::RegisterTask(LevelType::SharpenThePencil, SharpenThePencil);
}
