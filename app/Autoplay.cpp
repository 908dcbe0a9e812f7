/*
 * Plays the game by turning what is on screen into one pointer move at a time. BeforeFrame lets
 * the move in progress go on, and only when none is left does it check the day limit and ask
 * Decide for the next. Decide goes through the screens from the topmost down, and the first that
 * applies settles the move; the running task's own bot comes last. Where nothing can be tapped yet
 * it returns a short wait, after which the screen is looked at afresh.
 */
#include "app/Autoplay.h"

#include "engine/ui/ScreenLocator.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/AdsManager.h"
#include "game/CharacterSelection.h"
#include "game/ClassSelection.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/NewGamePanel.h"
#include "game/Teacher.h"
#include "game/Transition.h"
#include "services/Services.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "tasks/TaskBotKit.h"
#include "tasks/TaskList.h"

namespace {
constexpr float kLookTime = 0.2f;   // a player glances before the next tap

// A null object counts as not active, so callers can pass the result of a failed search.
bool Active(const Object* o) { return o && o->activeInHierarchy(); }

template <class T>
bool Active(const Ref<T>& r) {
    return r && r->gameObject()->activeInHierarchy();
}

}  // namespace

Autoplay::Autoplay(std::optional<int> days, bool doublePay) : days_(days), doublePay_(doublePay) {}

bool Autoplay::BeforeFrame() {
    if (finished_) return false;
    // True means a queued move still needs this frame, so the day check and Decide run only
    // between moves.
    if (player_.Step()) return true;

    // The starting day is noted at the first check that finds a GameManager. If 4 days are stored
    // then and two are asked for, the run can end once the stored number reaches 6.
    if (days_ && GameManager::Instance) {
        if (startDay_ < 0) startDay_ = GameManager::PreviewDayNum();
        GameManager* gm = GameManager::Instance.get();
        NewGamePanel* panel = gm->newGamePanel.get();
        bool panelOpen = panel && Active(panel->fadePanel.get());
        // The day is over once the next one is on screen: its class choice, or its first
        // level. Between the day end and the unlock panel (a fade, an ad) it is not yet.
        Level* level = gm->currentLevel.get();
        bool nextDayUp = (gm->classSelection && Active(gm->classSelection->gameObject())) ||
                         (level && !level->claimed());
        if (GameManager::PreviewDayNum() - startDay_ >= *days_ && !panelOpen && nextDayUp) {
            finished_ = true;
            Log::Info("Autoplay: " + std::to_string(*days_) + " day(s) played");
            return false;
        }
    }
    // The new move starts in this same frame. The second Step's result doesn't matter: a zero wait
    // is over at once, yet the run goes on.
    player_.Add(Decide());
    player_.Step();
    return true;
}

// Returns a move without making it. The double-pay count does advance in here, so a call through
// Suggest counts as a try too.
BotMove Autoplay::Decide() {
    // A full-screen ad or a dialog owns the screen: close it once it can be closed (a
    // rewarded ad only after its reward), otherwise answer its button.
    if (Canvas* modal = EventSystem::activeModal()) {
        if (auto* ads = Services::SimulatedAds()) {
            auto overlay = ads->CurrentOverlay();
            if (overlay.active && (!overlay.canClose || (overlay.format == AdFormat::Rewarded && !overlay.rewardEarned)))
                return BotMove::WaitFor(0.25f);
        }
        // An object named "Close" comes first; a dialog without a live one gets its first live
        // button tapped instead.
        Object* close = modal->gameObject()->FindDeep("Close");
        Object* button = Active(close) ? close : FirstLiveButton(modal->gameObject());
        if (auto at = button ? ScreenPointOf(button) : std::nullopt) return BotMove::TapAt(*at, 0.5f);
        return BotMove::WaitFor(0.25f);
    }
    if (Transition* t = Transition::instance.get(); t && t->canvas && t->canvas->enabled())
        return BotMove::WaitFor(0.1f);
    if (!AdsManager::interactable) return BotMove::WaitFor(0.25f);
    GameManager* gm = GameManager::Instance.get();
    if (!gm) return BotMove::WaitFor(0.25f);

    // The confirm button is looked for before a teacher is picked, otherwise the bot would go on
    // choosing and never confirm.
    if (Active(gm->characterSelection.get())) {
        auto* cs = gm->characterSelection->GetComponentInChildren<CharacterSelection>();
        if (!cs) return BotMove::WaitFor(0.25f);
        if (Active(cs->confirmButton.get())) {
            Object* button = FirstLiveButton(cs->confirmButton.get());
            if (!button) return BotMove::WaitFor(0.25f);   // confirmed: the hand-over is coming
            if (auto at = ScreenPointOf(button)) return BotMove::TapAt(*at, 1.0f);
        }
        // The frame number decides: odd frames pick the female teacher, even ones the male.
        Teacher* pick = Time::frameCount % 2 ? cs->femaleTeach.get() : cs->maleTeach.get();
        if (pick)
            if (auto at = ScreenPointOf(pick->gameObject())) return BotMove::TapAt(*at, 0.8f);
        return BotMove::WaitFor(0.25f);
    }
    if (ClassSelection* cls = gm->classSelection.get(); cls && cls->gameObject()->activeInHierarchy()) {
        // The plain confirm button wins; the ad one is used only when the plain one isn't active.
        Button* confirm = Active(cls->confirmButton) ? cls->confirmButton.get() : nullptr;
        if (!confirm && Active(cls->confirmAdButton)) confirm = cls->confirmAdButton.get();
        if (confirm)
            if (auto at = ScreenPointOf(confirm->gameObject())) return BotMove::TapAt(*at, 0.6f);
        return BotMove::WaitFor(0.25f);
    }
    // The order matters: while the unlock panel is up the bot waits, even if the continue button
    // is already active.
    if (NewGamePanel* panel = gm->newGamePanel.get(); panel && Active(panel->fadePanel.get())) {
        if (Active(panel->newGameButtonPanel.get()))
            if (Object* b = FirstLiveButton(panel->newGameButtonPanel.get()))
                if (auto at = ScreenPointOf(b)) return BotMove::TapAt(*at, 0.5f);
        if (Active(panel->newGameUnlockPanel.get())) return BotMove::WaitFor(0.25f);   // the strip plays
        if (Active(panel->tapToContinueButton.get()))
            if (Object* b = FirstLiveButton(panel->tapToContinueButton.get()))
                if (auto at = ScreenPointOf(b)) return BotMove::TapAt(*at, 0.6f);
        return BotMove::WaitFor(0.25f);
    }
    Level* level = gm->currentLevel.get();
    if (!level) return BotMove::WaitFor(0.25f);
    if (Active(level->LevelCompletePanel.get())) {
        // Double pay goes through a rewarded ad; when none can play, single pay.
        if (level != doubleTriedOn_) doubleTries_ = 0, doubleTriedOn_ = level;
        // Three tries for each level: the count goes up only when the double-pay button is live,
        // and starts again when the level pointer changes. After that the lookup is skipped and
        // the plain claim is taken.
        Object* claim = doublePay_ && !level->claimed() && doubleTries_ < 3
                            ? level->LevelCompletePanel->FindDeep("DoublePayButton")
                            : nullptr;
        if (Active(claim)) ++doubleTries_;
        if (!Active(claim)) claim = level->LevelCompletePanel->FindDeep("ClaimButton");
        // Last resort for a panel with neither named button active.
        if (!Active(claim)) claim = FirstLiveButton(level->LevelCompletePanel.get());
        if (claim)
            if (auto at = ScreenPointOf(claim)) return BotMove::TapAt(*at, 0.8f);
        return BotMove::WaitFor(0.25f);
    }
    // The level's name is the key to its task, and so to the bot that plays it.
    const TaskDefinition* task = FindTask(level->levelName);
    if (!task || !task->bot) {
        Log::WarnOnce("autoplay-task", "Autoplay: no bot for the level \"" + level->levelName + "\"; waiting");
        return BotMove::WaitFor(kLookTime);
    }
    return task->bot(*level);
}
