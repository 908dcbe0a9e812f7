/*
 * Packages the pencil-sharpening level for the task list: its schedule name, kind and template,
 * plus a bot that turns the level's hint into press, lift or wait moves.
 */
#include "tasks/SharpenThePencil/SharpenThePencilTask.h"

#include "engine/Input.h"
#include "tasks/SharpenThePencil/SharpenThePencilLevel.h"
#include "tasks/SharpenThePencil/SharpenThePencilLevelTemplate.h"

namespace {
// Holds each pencil in the sharpener and lets go the moment its nib is perfect.
BotMove Play(Level& level) {
    auto* task = dynamic_cast<SharpenThePencilLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    auto hint = task->HintForBot();
    // Acts only when the hint and the button disagree, so a finger already down is not pressed
    // again.
    bool down = Input::GetMouseButton(0);
    if (hint.action == SharpenThePencilLevel::BotAction::Hold && !down) return BotMove::PressAt(hint.pencilScreenPoint);
    if (hint.action == SharpenThePencilLevel::BotAction::LetGo && down) return BotMove::Lift();
    return BotMove::WaitFor(0);
}
}  // namespace

TaskDefinition SharpenThePencilTask() {
    TaskDefinition t;
    t.name = "SharpenThePencil";
    t.entries = {{"SharpenThePencilLevel", LevelType::SharpenThePencil, SharpenThePencilLevelTemplate()}};
    t.bot = Play;
    return t;
}
