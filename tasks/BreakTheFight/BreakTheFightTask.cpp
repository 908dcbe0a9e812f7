#include "tasks/BreakTheFight/BreakTheFightTask.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"
#include "game/GameManager.h"
#include "tasks/BreakTheFight/BreakTheFightLevel.h"
#include "tasks/BreakTheFight/BreakTheFightLevelTemplate.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"

namespace {

Camera* ViewCamera() {
    if (GameManager* gm = GameManager::Instance.get())
        if (Camera* c = gm->mainCam.get()) return c;
    return Camera::main();
}

// Where a drag starts: the middle of the view, clear of the controls and the banner ad.
glm::vec2 DragStart() { return {Screen::width * 0.5f, Screen::height * 0.5f}; }

bool OnScreen(glm::vec2 p) {
    return p.x >= 8 && p.x <= Screen::width - 8 && p.y >= Screen::height * 0.12f && p.y <= Screen::height - 8;
}

// What the bot remembers of the level it plays.
struct BotMemory {
    Ref<Level> level;
    int sprayTaps = 0;
};
BotMemory& Memory(Level& level) {
    static BotMemory m;
    if (m.level.get() != &level) m = {Ref<Level>(&level), 0};
    return m;
}

// Breaks the fight: on even days by tapping (five taps a second), on odd days with the
// extinguisher (falling back to tapping when no ad comes), spraying each fighter in turn
// through real drags.
BotMove Play(Level& level) {
    auto* fight = dynamic_cast<BreakTheFightLevel*>(&level);
    if (!fight) return BotMove::WaitFor(0.2f);
    BotMemory& mem = Memory(level);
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
            glm::vec3 chest = target->gameObject()->transform.Position() + glm::vec3(0, 1.0f, 0);
            glm::vec2 d = ext->DragToward(chest, ViewCamera());
            if (glm::length(d) < 4) return BotMove::WaitFor(0.1f);   // on target: keep spraying
            glm::vec2 step = glm::length(d) > 150 ? glm::normalize(d) * 150.0f : d;
            glm::vec2 to = Input::mousePosition() + step;
            if (!OnScreen(to)) return BotMove::Lift();   // out of room: a new stroke
            return BotMove::MoveTo(to, 0.12f);
        }
        default:
            break;
    }
    if (down) return BotMove::Lift();
    return BotMove::WaitFor(0.1f);
}

}  // namespace

TaskDefinition BreakTheFightTask() {
    TaskDefinition t;
    t.name = "BreakTheFight";
    t.entries = {{"BreakTheFightLevel", LevelType::BreakTheFight, BreakTheFightLevelTemplate()}};
    t.bot = Play;
    return t;
}
