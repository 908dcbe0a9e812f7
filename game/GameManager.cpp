/*
 * Drives the game scene from progress kept in Prefs: Start picks the first screen, and each
 * finished level moves the stored position and then swaps the screen to match. StoreAdvance does
 * the moving, ApplyNextScreenRule opens either class selection or a level, and StartCurrentLevel
 * builds that level from the schedule. The advance must come before the screen rule, since the
 * rule knows only the stored numbers. Level number -1 marks a day whose class is not chosen yet.
 * Delayed steps hold a Ref to the manager and test it before use, because the scene may be gone by
 * then.
 */
#include "game/GameManager.h"

#include <cassert>

#include <string>

#include "adlayer/AdController.h"
#include "adlayer/FBAnalytics.h"
#include "adlayer/InappReviewManager.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Template.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/ClassSelection.h"
#include "game/DayBar.h"
#include "game/GameData.h"
#include "game/Level.h"
#include "game/NewGamePanel.h"
#include "game/Settings.h"
#include "game/Transition.h"

namespace {
constexpr int kLastDayEvent = 18;   // days after the eighteenth send no day event
}  // namespace

// --- stored progress ---

int GameManager::DayNum() { return Prefs::GetInt("DayNum", 0); }
void GameManager::SetDayNum(int value) {
    Prefs::SetInt("DayNum", value);
    SetLevelNum(-1);   // a new day always begins with its class still to be chosen
}
// The default of 0 puts a fresh install straight into the first level of day 0. The -1 that leads
// to class selection is written by SetDayNum.
int GameManager::LevelNum() { return Prefs::GetInt("LevelNum", 0); }
void GameManager::SetLevelNum(int value) { Prefs::SetInt("LevelNum", value); }
int GameManager::PreviewDayNum() { return Prefs::GetInt("PreviewDayNum", 0); }
void GameManager::SetPreviewDayNum(int value) { Prefs::SetInt("PreviewDayNum", value); }
int GameManager::CurrentSubjectIndex() { return Prefs::GetInt("CurrentSubject", 0); }
void GameManager::SetCurrentSubjectIndex(int value) { Prefs::SetInt("CurrentSubject", value); }

int GameManager::LevelCount(int day) const {
    if (day < 0 || day >= static_cast<int>(days.size())) return 0;
    return static_cast<int>(days[day].levelsData.size());
}

const SubjectData& GameManager::CurrentSubject() const {
    // Static, so the returned reference stays valid after the call.
    static const SubjectData standIn{"Class", 0, 10, 20, false};
    int d = DayNum(), s = CurrentSubjectIndex();
    if (d >= 0 && d < static_cast<int>(days.size())) {
        const auto& subjects = days[d].subjectDatas;
        if (s >= 0 && s < static_cast<int>(subjects.size())) return subjects[s];
        if (!subjects.empty()) {
            Log::WarnOnce("gm-subject-" + std::to_string(d) + "-" + std::to_string(s),
                          "GameManager: stored class " + std::to_string(s) + " is not offered on day " +
                              std::to_string(d) + "; paying by its first class");
            return subjects[0];
        }
    }
    Log::WarnOnce("gm-no-subject-" + std::to_string(d),
                  "GameManager: day " + std::to_string(d) + " offers no class; paying 10 to 20");
    return standIn;
}

bool GameManager::IsTutorial(bool set) {
    int d = DayNum(), l = LevelNum();
    if (d < 0 || d >= static_cast<int>(days.size()) || l < 0 || l >= LevelCount(d)) return false;
    LevelData& slot = days[d].levelsData[l];
    if (!set) {
        // This changes the schedule in memory, not the store, so the hints can show again after a
        // restart while "Tutorial" is still 0.
        slot.isTutorial = false;
        return false;
    }
    return slot.isTutorial && Prefs::GetInt("Tutorial", 0) == 0;
}

// More than a query: a call made on the last slot can send the day event, and a repeated call
// sends it again, so ask once per finished level.
bool GameManager::IsEndOfDay() {
    bool end = LevelNum() + 1 == LevelCount(DayNum());
    // Counted from the preview number, which goes on growing when the schedule wraps to day 0. A
    // stored 17 sends "Day_18_Completed"; a stored 18 sends nothing.
    int n = PreviewDayNum() + 1;
    if (end && n <= kLastDayEvent) FBAnalytics::CustomEvent("Day_" + std::to_string(n) + "_Completed");
    return end;
}

LevelType GameManager::NextLevelType() const {
    int d = DayNum(), next = LevelNum() + 1;
    int count = LevelCount(d);
    if (count == 0) return LevelType::AskTheClass;
    // On the last slot next equals count, so the answer is slot 0 of this same day, not of the
    // following one.
    if (next < 0 || next >= count) {
        Log::WarnOnce("gm-next-type", "GameManager: no level after slot " + std::to_string(next - 1) + " of day " +
                                          std::to_string(d) + "; naming the day's first");
        next = 0;
    }
    return days[d].levelsData[next].level.type;
}

// --- lifecycle ---

void GameManager::Awake() { Instance = Ref<GameManager>(this); }

void GameManager::Start() {
    FBAnalytics::CustomEvent("Gameplay_Start");

    // The remote values are sampled once per scene start.
    if (FbRemoteValues::interAdDelay > 0) {
        if (AdsManager* ads = AdsManager::instance.get()) {
            // The delay is handed over even when dispableAds is set; only the timer routine is
            // held back.
            ads->adBreakTimerCheck = static_cast<float>(FbRemoteValues::interAdDelay);
            if (!ads->dispableAds) StartRoutine(ads->AdBreak());
        } else {
            Log::Warning("GameManager: no ad facade in the scene; the timed ad break is off");
        }
    }
    if (FbRemoteValues::bannerAdEnabled) AdsManager::ShowBannerAd("Banner");

    if (days.empty()) {
        Log::Error("GameManager: the schedule has no days; nothing to play");
        return;
    }
    // Must run before a screen is chosen, so that the screen rule meets a day that exists in the
    // schedule.
    NormaliseStoredProgress();

    if (GameData::GetCharacterType() == CharacterType::None) {
        // No level is started on this path; CharacterSelected picks up from here.
        if (Object* cs = characterSelection.get()) cs->SetActive(true);
        return;
    }
    ApplyNextScreenRule();
}

void GameManager::Update() {
    // Development key: next level, as a claim would, without pay.
    if (Input::GetKeyDown(Key::A)) StartNextLevel();
}

void GameManager::OnDestroy() {
    // A countdown cut short must not leave every task ignoring touches.
    if (adLoadingRunning_) AdsManager::interactable = true;
    adLoadingRunning_ = false;
}

void GameManager::NormaliseStoredProgress() {
    int dayCount = static_cast<int>(days.size());
    int d = DayNum();
    if (d < 0 || d >= dayCount) {
        Log::Warning("GameManager: stored day " + std::to_string(d) + " is outside the schedule of " +
                     std::to_string(dayCount) + " days; going on from day 0");
        SetDayNum(0);
        // The level needs no check now: SetDayNum has just stored -1, which is a valid value.
        return;
    }
    int l = LevelNum();
    // -1 passes because it means the class is still to be chosen. With 3 levels, -1 to 2 are kept
    // and 3 goes back to 0.
    if (l < -1 || l >= LevelCount(d)) {
        Log::Warning("GameManager: stored level " + std::to_string(l) + " is outside day " + std::to_string(d) +
                     " of " + std::to_string(LevelCount(d)) + " levels; going on from its first level");
        SetLevelNum(0);
    }
}

// --- starting levels ---

void GameManager::StartCurrentLevel(bool instant) {
    NormaliseStoredProgress();
    // Normalising can itself leave -1, which must not be used as an index into levelsData.
    if (LevelNum() < 0) SetLevelNum(0);
    int d = DayNum(), l = LevelNum();
    if (LevelCount(d) == 0) {
        Log::Error("GameManager: day " + std::to_string(d) + " has no levels; nothing to start");
        return;
    }
    const LevelData& slot = days[d].levelsData[l];
    Object* obj = Instantiate(slot.level.build);
    Level* level = obj ? obj->GetComponent<Level>() : nullptr;
    if (!level) {
        Log::Error("GameManager: the template of day " + std::to_string(d) + ", level " + std::to_string(l) +
                   " has no Level component");
        if (obj) Object::Destroy(obj);
        // Emptied so that nothing takes an earlier level for the running one after this failure.
        currentLevel.reset();
        return;
    }
    if (auto missing = level->MissingReferences(); !missing.empty()) {
        std::string names;
        for (const std::string& m : missing) names += (names.empty() ? "" : ", ") + m;
        Log::Error("GameManager: the level \"" + slot.level.build.name + "\" is missing its " + names);
        // The negated string literal is always false, so a build with asserts stops here and shows
        // the text. With NDEBUG defined the check vanishes and the level starts after the logged
        // error.
        assert(!"a level template left a required reference unset");
    }
    currentLevel = Ref<Level>(level);
    // The schedule's entry decides the kind, so the catalog, the bot and the stored keys agree.
    level->type = slot.level.type;
    // The slot's data goes in before SetActive and StartLevel, so code run by either call finds it
    // in place.
    level->levelName = slot.level.build.name;
    level->LevelValues = slot.levelValues;
    level->instant = instant;
    obj->SetActive(true);
    level->StartLevel();
}

void GameManager::ApplyNextScreenRule(bool instant) {
    int d = DayNum();
    // Class selection needs both a day that offers classes and a level of -1. A day resumed at
    // level 0 or later goes straight to its level, as does a day without classes.
    if (d >= 0 && d < static_cast<int>(days.size()) && !days[d].subjectDatas.empty() && LevelNum() < 0) {
        if (ClassSelection* cs = classSelection.get()) {
            cs->gameObject()->SetActive(true);
            cs->SetUp();
            return;
        }
        Log::Warning("GameManager: no class selection in the scene; starting the day with its first class");
        SetCurrentSubjectIndex(0);
    }
    if (LevelNum() < 0) SetLevelNum(0);
    StartCurrentLevel(instant);
}

void GameManager::DestroyCurrentLevel() {
    if (Level* l = currentLevel.get()) Object::Destroy(l->gameObject());
    // Emptying the reference makes a second call do nothing.
    currentLevel.reset();
}

// On slot 2 of a 3-level day the level becomes 3, so the day is over and SetDayNum moves the day
// on and puts the level at -1. At the end of day 9 in a 10-day schedule the day becomes 10 and
// then wraps to 0, while the preview number still rises by one.
bool GameManager::StoreAdvance(bool wrapAlways) {
    bool dayOver;
    {
        // One commit: a crash or a power cut leaves the old place or the new, never a mix.
        Prefs::Batch batch;
        SetLevelNum(LevelNum() + 1);
        // Reads back the value written just above, so Prefs must return writes made inside the
        // open batch.
        dayOver = LevelNum() >= LevelCount(DayNum());
        if (dayOver) {
            SetDayNum(DayNum() + 1);
            SetPreviewDayNum(PreviewDayNum() + 1);
        }
        if ((dayOver || wrapAlways) && DayNum() >= static_cast<int>(days.size())) SetDayNum(0);
    }
    // A day end is a save point: a damaged log later loses at most the day in play.
    if (dayOver) Prefs::Checkpoint();
    return dayOver;
}

void GameManager::StartNextLevel() {
    // The move is stored now, together with whatever the caller stores in its batch (a
    // claim's pay); the screen follows it behind the fade.
    bool dayOver = StoreAdvance(false);
    // The callbacks carry dayOver with them because the stored numbers already describe the new
    // place and can no longer tell that a day has ended.
    Ref<GameManager> self(this);
    Transition::FadeIn(
        [self, dayOver] {
            Tween::DelayedCall(
                0.6f,
                [self, dayOver] {
                    GameManager* gm = self.get();
                    if (!gm) return;
                    if (dayOver) {
                        gm->OnDayOver();
                    } else {
                        gm->DestroyCurrentLevel();
                        gm->ApplyNextScreenRule();
                    }
                    Transition::FadeOut(nullptr, 0.5f);
                },
                false, TweenLink(self.get()));
        },
        0.5f);
}

void GameManager::OnDayOver() {
    // StoreAdvance has already moved the day, so this is the day about to begin: a remote value of
    // 2 asks for a rating once day index 1 is finished.
    if (DayNum() == FbRemoteValues::rateUsLevel) {
        Log::Info("Kelto_RateUsCalled");
        if (AdController* ac = AdController::instance.get())
            if (auto* review = ac->iapInstance.get()) review->showRateMenu();
    }

    // The finished level stays on screen behind the unlock panel.
    if (Level* l = currentLevel.get()) {
        if (Object* p = l->LevelCompletePanel.get()) p->SetActive(false);
        if (DayBar* bar = l->dayBar.get()) bar->gameObject()->SetActive(false);
    }
    if (NewGamePanel* panel = newGamePanel.get()) {
        panel->UnlockNewLevel();
    } else {
        Log::Warning("GameManager: no unlock panel in the scene; starting the new day");
        LevelUnlocked();
    }
}

// Swaps levels at once, with no fade. The result of StoreAdvance is ignored, so a day end here
// skips OnDayOver and with it the rating prompt and the unlock panel.
void GameManager::StartNextLevelWithoutTransition() {
    DestroyCurrentLevel();
    StoreAdvance(true);
    ApplyNextScreenRule(false);
}

// Continues the start that Start left waiting for a character, changing the screen only after the
// fade and a further half second.
void GameManager::CharacterSelected() {
    Ref<GameManager> self(this);
    Transition::FadeIn(
        [self] {
            Tween::DelayedCall(
                0.5f,
                [self] {
                    GameManager* gm = self.get();
                    if (!gm) return;
                    if (Object* cs = gm->characterSelection.get()) cs->SetActive(false);
                    // A fresh install stands at level 0; a day still to begin takes its usual path.
                    if (LevelNum() < 0) gm->ApplyNextScreenRule();
                    else gm->StartCurrentLevel();
                    Transition::FadeOut(nullptr, 0.4f);
                },
                false, TweenLink(self.get()));
        },
        0.4f);
}

// Only the screen changes here; the new day was stored by StoreAdvance before the unlock panel
// opened.
void GameManager::LevelUnlocked() {
    Ref<GameManager> self(this);
    Transition::FadeIn(
        [self] {
            GameManager* gm = self.get();
            if (!gm) return;
            gm->DestroyCurrentLevel();
            gm->ApplyNextScreenRule();
            Transition::FadeOut(nullptr, 0.5f);
        },
        0.4f);
}

void GameManager::ShowNewLevelPanel() {
    if (NewGamePanel* panel = newGamePanel.get()) panel->UnlockNewLevel();
}

void GameManager::SettingsButton() { Settings::OpenPanel(); }

// --- ad-loading countdown ---

void GameManager::ShowAdLoading(std::function<void()> OnLoadingComplete) {
    if (Canvas* c = adLoadingCanvas.get()) c->SetEnabled(true);
    StartRoutine(AdLoadingRoutine(std::move(OnLoadingComplete)));
}

Routine GameManager::AdLoadingRoutine(std::function<void()> onComplete) {
    Ref<GameManager> self(this);
    self->adLoadingRunning_ = true;
    for (int i = 3; i >= 1; --i) {
        // Set again on every count, so touches switched on elsewhere in the meantime go off again
        // at the next number.
        AdsManager::interactable = false;
        if (Text* t = self->adLoadingCounter.get()) t->text = std::to_string(i);
        co_await WaitForSeconds{1};
    }
    if (!self) co_return;
    // Runs after three one-second counts, with touches still off and IsShowingAdLoading still
    // true. An empty callback is allowed.
    if (onComplete) onComplete();
    // Fetched again because the callback may have destroyed the manager.
    if (GameManager* gm = self.get()) {
        if (Canvas* c = gm->adLoadingCanvas.get()) c->SetEnabled(false);
        gm->adLoadingRunning_ = false;
    }
    // Outside the check above, so touches come back even when the manager is gone.
    AdsManager::interactable = true;
}
