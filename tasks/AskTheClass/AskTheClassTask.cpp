/*
 * Builds the ask-the-class task's definition, including an autoplay bot that keeps no state: each
 * call reads a fresh view of the level and returns one tap or a short wait.
 */
#include "tasks/AskTheClass/AskTheClassTask.h"

#include "tasks/AskTheClass/AskTheClassLevel.h"
#include "tasks/AskTheClass/AskTheClassLevelTemplate.h"

namespace {
// Asks, picks a raised hand, and marks the answer by what it knows: right answers right,
// wrong answers wrong.
BotMove Play(Level& level) {
    auto* task = dynamic_cast<AskTheClassLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    AskTheClassView view = task->View();
    switch (view.phase) {
        case AskTheClassView::Phase::Waiting:
            if (view.askButtonLive) return BotMove::TapAt(view.askButton, 0.4f);
            break;
        case AskTheClassView::Phase::Picking:
            if (view.cameraSettled && !view.raisedHands.empty()) {
                // The question number picks the hand, so different students can get a turn and the
                // index stays in range: question 4 with 3 hands up takes hand 1.
                const auto& hand = view.raisedHands[static_cast<size_t>(view.question) % view.raisedHands.size()];
                return BotMove::TapAt(hand.point, 0.4f);
            }
            break;
        case AskTheClassView::Phase::Marking:
            // A live button alone is not enough: the answer must be on show before it is marked.
            if (view.markLive && view.answerShown)
                return BotMove::TapAt(view.answerIsCorrect ? view.rightButton : view.wrongButton, 0.5f);
            break;
        default:
            break;
    }
    return BotMove::WaitFor(0.1f);
}
}  // namespace

TaskDefinition AskTheClassTask() {
    TaskDefinition t;
    t.name = "AskTheClass";
    t.entries = {{"AskTheClassLevel", LevelType::AskTheClass, AskTheClassLevelTemplate()}};
    t.parseValues = ParseAskTheClassValues;
    t.bot = Play;
    return t;
}
