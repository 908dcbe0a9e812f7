#include "tasks/MonitorTheHall/MonitorTheHallTask.h"

#include <algorithm>
#include <cstdlib>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "game/GameManager.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevel.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevelTemplate.h"
#include "tasks/Shared/AimTool.h"
#include "tasks/Shared/FireExtinguisher.h"
#include "tasks/Shared/HallStudents.h"
#include "tasks/Shared/StunGun.h"
#include "tasks/TaskBotKit.h"
#include "tasks/Shared/LevelKit.h"

namespace {

// Where a drag starts: the middle of the view, clear of the controls and the banner ad.
glm::vec2 DragStart() { return {Screen::width * 0.5f, Screen::height * 0.45f}; }

// The point of an object the tools aim at: a student's chest, or the object itself.
glm::vec3 AimPoint(Object* o) {
    glm::vec3 p = o->transform.Position();
    if (o->GetComponent<HallStudents>()) p.y += 1.0f;
    return p;
}

AimTool* LiveTool(MonitorTheHallLevel& level) {
    if (StunGun* g = level.stunGun.get(); g && g->enabled()) return g;
    if (FireExtinguisher* e = level.fireExtinguisher.get(); e && e->enabled()) return e;
    return nullptr;
}

// What the bot remembers of the level it plays.
struct BotMemory {
    int toolTaps = 0;
};

// Reads each list and judges it; at the bully, on some days it uses a tool through real
// drags (falling back to the principal when no ad comes), otherwise the principal.
BotMove Play(Level& level) {
    auto* hall = dynamic_cast<MonitorTheHallLevel*>(&level);
    if (!hall) return BotMove::WaitFor(0.2f);
    BotMemory& mem = BotMemoryOf<BotMemory>(level);
    HallView v = hall->View();
    bool down = Input::GetMouseButton(0);
    switch (v.phase) {
        case HallView::Phase::Waiting:
            if (v.startLive) return BotMove::TapAt(v.start, 0.5f);
            break;
        case HallView::Phase::Judging: {
            bool allGood = std::all_of(v.linesGood.begin(), v.linesGood.end(), [](bool g) { return g; });
            if (allGood && v.letGoLive) return BotMove::TapAt(v.letGo, 0.6f);
            if (!allGood && v.principalLive) return BotMove::TapAt(v.principal, 0.6f);
            break;
        }
        case HallView::Phase::Bully: {
            int plan = GameManager::PreviewDayNum() % 3;   // 0 principal, 1 stun, 2 spray
            if (plan == 1 && v.stunLive && mem.toolTaps < 2) return ++mem.toolTaps, BotMove::TapAt(v.stun, 1.0f);
            if (plan == 2 && v.sprayLive && mem.toolTaps < 2) return ++mem.toolTaps, BotMove::TapAt(v.spray, 1.0f);
            if (v.principalLive) return BotMove::TapAt(v.principal, 0.6f);
            break;
        }
        case HallView::Phase::Stun:
        case HallView::Phase::Spray: {
            AimTool* tool = LiveTool(*hall);
            HallStudents* st = hall->currentStudent();
            if (!tool || !st) break;
            auto* gun = dynamic_cast<StunGun*>(tool);
            if (gun && gun->stunned) {
                if (down) return BotMove::Lift();
                return BotMove::WaitFor(0.2f);
            }
            if (!down) return BotMove::PressAt(DragStart());
            glm::vec2 d = tool->DragToward(AimPoint(st->gameObject()), ViewCamera());
            // On target the gun fires on the lift; the spray keeps going.
            return AimDragStep(d, 0.15f, gun ? BotMove::Lift() : BotMove::WaitFor(0.1f));
        }
        default:
            break;
    }
    if (down && v.phase != HallView::Phase::Stun && v.phase != HallView::Phase::Spray) return BotMove::Lift();
    return BotMove::WaitFor(0.1f);
}

// `aim PATH [SECONDS]`: drags the live tool's reticle onto the object, then holds for the
// seconds (spraying) and lifts the finger (the stun gun fires).
std::string CheckAim(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return "needs an object path and, optionally, the seconds to hold";
    return args.size() == 2 ? CheckHoldSeconds(args[1]) : "";
}

std::vector<BotMove> AimMoves(const std::vector<std::string>& args, std::string& error) {
    GameManager* gm = GameManager::Instance.get();
    auto* hall = gm ? dynamic_cast<MonitorTheHallLevel*>(gm->currentLevel.get()) : nullptr;
    if (!hall) {
        error = "no hall level is running";
        return {};
    }
    AimTool* tool = LiveTool(*hall);
    if (!tool) {
        error = "no tool is switched on; pick stun or spray first";
        return {};
    }
    Object* target = SceneManager::FindObject(args[0]);
    if (!target) target = hall->gameObject()->Find(args[0]);
    if (!target) target = hall->gameObject()->FindDeep(args[0]);
    if (!target) {
        error = "no object \"" + args[0] + "\"";
        return {};
    }
    float hold = HoldSeconds(args, 1);
    glm::vec2 drag = tool->DragToward(AimPoint(target), ViewCamera());
    return DragStrokes(DragStart(), drag, 0.4f, hold);
}

}  // namespace

TaskDefinition MonitorTheHallTask() {
    TaskDefinition t;
    t.name = "MonitorTheHall";
    t.entries = {{"MonitorTheHallLevel", LevelType::MonitorTheHall, MonitorTheHallLevelTemplate()}};
    t.parseValues = ParseMonitorTheHallValues;
    t.bot = Play;
    t.commands = {{"aim", "aim PATH [SECONDS]", CheckAim, AimMoves}};
    return t;
}
