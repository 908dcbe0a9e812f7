#include "tasks/EraseTheBlackboard/EraseTheBlackboardTask.h"

#include <glm/glm.hpp>

#include "engine/Input.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevel.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevelTemplate.h"

namespace {
constexpr float kSweepSpeed = 700;   // pointer pixels a second: a brisk wipe the duster keeps up with

float GlideTime(glm::vec2 from, glm::vec2 to) { return glm::length(to - from) / kSweepSpeed; }

// Starts the cleaning, sweeps the board in rows with real drags, then scrubs wherever chalk
// is left, thickest first, until the board counts as clean.
BotMove Play(Level& level) {
    auto* task = dynamic_cast<EraseTheBlackboardLevel*>(&level);
    if (!task) return BotMove::WaitFor(0.2f);
    using Phase = EraseTheBlackboardLevel::View::Phase;
    EraseTheBlackboardLevel::View v = task->ViewForBot();
    EraseTheBlackboardLevel::BotProgress& bp = task->botProgress;
    const bool down = Input::GetMouseButton(0);
    const glm::vec2 at = Input::mousePosition();

    switch (v.phase) {
        case Phase::Waiting: return v.startLive ? BotMove::TapAt(v.startButton, 0.3f) : BotMove::WaitFor(0.1f);
        case Phase::Starting: return BotMove::WaitFor(0.1f);
        case Phase::Clean: return down ? BotMove::Lift() : BotMove::WaitFor(0.2f);
        case Phase::Cleaning: break;
    }

    if (bp.stage == 0) {
        std::vector<glm::vec2> path = task->SweepPath();
        if (bp.waypoint >= path.size()) {
            bp.stage = 1;
            return down ? BotMove::Lift() : BotMove::WaitFor(0.05f);
        }
        glm::vec2 to = path[bp.waypoint++];
        if (!down) return BotMove::PressAt(to);
        return BotMove::MoveTo(to, GlideTime(at, to));
    }

    // Scrubbing a spot: press beside it, rub across and back, let the duster settle, lift.
    const float reach = std::max(6.0f, v.footprintPixels.y * 1.5f);
    switch (bp.scrubStep) {
        case 0:
            if (down) return BotMove::Lift();
            if (!v.chalkSpot) return BotMove::WaitFor(0.1f);
            bp.spot = *v.chalkSpot;
            bp.scrubStep = 1;
            return BotMove::PressAt(bp.spot - glm::vec2(reach, 0));
        case 1: bp.scrubStep = 2; return BotMove::MoveTo(bp.spot + glm::vec2(reach, 0), 0.2f);
        case 2: bp.scrubStep = 3; return BotMove::MoveTo(bp.spot - glm::vec2(reach, 0), 0.2f);
        case 3: bp.scrubStep = 4; return BotMove::MoveTo(bp.spot, 0.1f);
        case 4: bp.scrubStep = 5; return BotMove::WaitFor(0.15f);
        default: bp.scrubStep = 0; return BotMove::Lift();
    }
}
}  // namespace

TaskDefinition EraseTheBlackboardTask() {
    TaskDefinition t;
    t.name = "EraseTheBlackboard";
    t.entries = {{"EraseTheBlackboardLevel", LevelType::CleanTheBoard, EraseTheBlackboardLevelTemplate()}};
    t.parseValues = ParseEraseTheBoardValues;
    t.bot = Play;
    return t;
}
