#include "app/AutoplayTasks.h"

#include "app/Autoplay.h"
#include "engine/Input.h"
#include "game/SharpenThePencilLevel.h"

namespace {

// Holds each pencil in the sharpener and lets go the moment its nib is perfect.
BotMove SharpenThePencil(Level& level) {
    auto* task = dynamic_cast<SharpenThePencilLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    auto hint = task->HintForBot();
    bool down = Input::GetMouseButton(0);
    if (hint.action == SharpenThePencilLevel::BotAction::Hold && !down) return BotMove::PressAt(hint.pencilScreenPoint);
    if (hint.action == SharpenThePencilLevel::BotAction::LetGo && down) return BotMove::Lift();
    return BotMove::WaitFor(0);
}

}  // namespace

void RegisterTaskBots() {
    Autoplay::RegisterTask(LevelType::SharpenThePencil, SharpenThePencil);
}
