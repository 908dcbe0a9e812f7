#include "tasks/BreakTheFight/BreakTheFightTask.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "game/GameManager.h"
#include "tasks/BreakTheFight/BreakTheFightLevel.h"
#include "tasks/BreakTheFight/BreakTheFightLevelTemplate.h"
#include "tasks/TaskBotKit.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"
#include "tasks/Shared/LevelKit.h"

namespace {

// Where a drag starts: the middle of the view, clear of the controls and the banner ad.
glm::vec2 DragStart() { return {Screen::width * 0.5f, Screen::height * 0.5f}; }

// A point of the fighter that the view sees unhidden by the others (chest first, then
// head, belly and the sides), so the spray lands on this fighter and no other.
glm::vec3 AimPoint(const FightingStudent& target, const Camera* cam) {
    const Transform& t = target.gameObject()->transform;
    glm::vec3 base = t.Position();
    glm::vec3 chest = base + glm::vec3(0, 1.0f, 0);
    if (!cam) return chest;
    glm::vec3 eye = cam->transform().Position();
    glm::vec3 side = glm::normalize(glm::cross(glm::vec3(0, 1, 0), chest - eye));
    const glm::vec3 tries[] = {{0, 1.0f, 0}, {0, 1.3f, 0}, {0, 0.7f, 0}, side * 0.15f + glm::vec3(0, 1.0f, 0),
                               side * -0.15f + glm::vec3(0, 1.0f, 0)};
    for (const glm::vec3& o : tries) {
        glm::vec3 p = base + o;
        RaycastHit hit;
        if (Physics::Raycast(Ray(eye, p - eye), hit) && hit.gameObject() &&
            hit.gameObject()->GetComponentInParent<FightingStudent>() == &target)
            return p;
    }
    return chest;
}

// What the bot remembers of the level it plays.
struct BotMemory {
    int sprayTaps = 0;
};

// Breaks the fight: on even days by tapping (five taps a second), on odd days with the
// extinguisher (falling back to tapping when no ad comes), spraying each fighter in turn
// through real drags.
BotMove Play(Level& level) {
    auto* fight = dynamic_cast<BreakTheFightLevel*>(&level);
    if (!fight) return BotMove::WaitFor(0.2f);
    BotMemory& mem = BotMemoryOf<BotMemory>(level);
    FightView v = fight->View();
    bool down = Input::GetMouseButton(0);
    switch (v.phase) {
        case FightView::Phase::Waiting:
            if (v.startLive) return BotMove::TapAt(v.start, 0.5f);
            break;
        case FightView::Phase::Choosing: {
            bool spray = GameManager::PreviewDayNum() % 2 == 1;
            if (down) return BotMove::Lift();
            if (spray && v.sprayLive && mem.sprayTaps < 2) return ++mem.sprayTaps, BotMove::TapAt(v.spray, 1.0f);
            if (v.breakItUpLive) return BotMove::TapAt(v.breakItUp, 0.18f);
            break;
        }
        case FightView::Phase::Spraying: {
            MultiAimFireExtinguisher* ext = fight->fireExtinguisher.get();
            FightingStudent* target = nullptr;
            for (const Ref<FightingStudent>& s : fight->students)
                if (s && !s->isComplete) {
                    target = s.get();
                    break;
                }
            if (!ext || !target) break;
            if (!down) return BotMove::PressAt(DragStart());
            glm::vec2 d = ext->DragToward(AimPoint(*target, ViewCamera()), ViewCamera());
            return AimDragStep(d, 0.12f, BotMove::WaitFor(0.1f));   // on target: keep spraying
        }
        default:
            break;
    }
    if (down) return BotMove::Lift();
    return BotMove::WaitFor(0.1f);
}

// `spray-fighter INDEX [SECONDS]`: with the extinguisher on, drags the reticle onto the
// fighter's chest, holds for the seconds (spraying) and lifts the finger.
std::string CheckSprayFighter(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return "needs a fighter index and, optionally, the seconds to hold";
    char* end = nullptr;
    long i = std::strtol(args[0].c_str(), &end, 10);
    if (!end || *end || i < 0 || i >= kBreakTheFightFighters)
        return "the fighter index must be 0 to " + std::to_string(kBreakTheFightFighters - 1);
    return args.size() == 2 ? CheckHoldSeconds(args[1]) : "";
}

std::vector<BotMove> SprayFighterMoves(const std::vector<std::string>& args, std::string& error) {
    GameManager* gm = GameManager::Instance.get();
    auto* fight = gm ? dynamic_cast<BreakTheFightLevel*>(gm->currentLevel.get()) : nullptr;
    if (!fight) {
        error = "no fight level is running";
        return {};
    }
    MultiAimFireExtinguisher* ext = fight->fireExtinguisher.get();
    if (!ext || !ext->enabled()) {
        error = "the extinguisher is not on; tap spray first";
        return {};
    }
    size_t index = static_cast<size_t>(std::strtol(args[0].c_str(), nullptr, 10));
    FightingStudent* target = index < fight->students.size() ? fight->students[index].get() : nullptr;
    if (!target || !target->gameObject()->activeInHierarchy()) {
        error = "fighter " + args[0] + " is not in the fight";
        return {};
    }
    float hold = HoldSeconds(args, 1);
    glm::vec2 drag = ext->DragToward(AimPoint(*target, ViewCamera()), ViewCamera());
    return DragStrokes(DragStart(), drag, 0.3f, hold);
}

}  // namespace

TaskDefinition BreakTheFightTask() {
    TaskDefinition t;
    t.name = "BreakTheFight";
    t.entries = {{"BreakTheFightLevel", LevelType::BreakTheFight, BreakTheFightLevelTemplate()}};
    t.bot = Play;
    t.commands = {{"spray-fighter", "spray-fighter INDEX [SECONDS]", CheckSprayFighter, SprayFighterMoves}};
    return t;
}
