/*
 * Runs the shared beginning and end of a classroom task: it sets up room, camera and day bar, and
 * later turns a count of correct choices into pay, a grade word and stars. CompleteGraded expects
 * correctChoices to be final, computes RewardCash and stars_ at once, and leaves the panel to a
 * delayed call that reads them back. The two claim paths share claimed_, so whichever pays first
 * shuts out the other. Scene references are tested before use, so a level lacking one skips that
 * step and carries on.
 */
#include "game/Level.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/anim/Animator.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "flags/FbRemoteValues.h"
#include "game/AdsManager.h"
#include "game/ClassSelection.h"
#include "game/DayBar.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/LevelCompleteShow.h"
#include "game/SoundManager.h"
#include "game/Teacher.h"

// The step is rounded down before it is multiplied: 10 to 20 over 3 items gives a step of 3, so 2
// correct pay 16 and 3 correct pay 19. The zero test keeps an empty task from dividing by zero.
int Level::Pay(int minPay, int maxPay, int itemCount, int correct) {
    int step = itemCount == 0 ? 0 : (maxPay - minPay) / itemCount;
    return minPay + step * correct;
}

// Zero is tested before the full count, so a task with nothing to answer (0 of 0) grades "Bad" and
// not the top word.
std::string Level::Grade(int correct, int fullCount, const std::string& topWord) {
    if (correct == 0) return "Bad";
    if (correct == fullCount) return topWord;
    return "Good";
}

Teacher* Level::ChosenTeacher() const {
    return GameData::GetCharacterType() == CharacterType::Male ? maleTeach.get() : femaleTeach.get();
}

void Level::StartLevel() {
    GameManager* gm = GameManager::Instance.get();

    if (Object* anchor = roomPos.get(); anchor && gm) {
        int room = ClassSelection::SelectedClassIndex();
        int rooms = static_cast<int>(gm->roomPrefabs.size());
        // The index comes from a stored choice, so it is checked against the current room list
        // before it is used.
        if (room < 0 || room >= rooms) {
            Log::WarnOnce("level-room-" + std::to_string(room),
                          "Level: stored room " + std::to_string(room) + " is not one of the " + std::to_string(rooms) +
                              " rooms; loading room 0");
            room = 0;
        }
        // The range is tested again because falling back to room 0 does not help when the list is
        // empty: 0 < 0 fails and no room is built.
        if (room < rooms && gm->roomPrefabs[room])
            Instantiate(gm->roomPrefabs[room], anchor->transform.Position(), anchor->transform.Rotation(), anchor);
    }

    if (instant && gm) {
        Camera* cam = gm->mainCam.get();
        Object* anchor = camPos.get();
        if (cam && anchor) {
            CameraBrain* brain = cam->GetComponent<CameraBrain>();
            // The brain is off while the camera is placed and comes back on afterwards; a camera
            // without one is simply moved.
            if (brain) brain->SetEnabled(false);
            cam->transform().SetPositionAndRotation(anchor->transform.Position(), anchor->transform.Rotation());
            if (brain) brain->SetEnabled(true);
        }
    }

    if (DayBar* bar = dayBar.get()) {
        if (Text* t = bar->dayText.get()) t->text = DayBar::DayLabel(GameManager::PreviewDayNum());
        bar->gameObject()->SetActive(true);
        bar->Init();
    }

    if (Object* items = rewardAdItems.get()) items->SetActive(FbRemoteValues::reward2xRewardedAdEnabled);
}

void Level::ClaimButton() {
    SoundManager::PlayButtonClick();
    // The click sounds on every press, but a second press stops here. The flag is set before any
    // pay, so nothing called below can claim again.
    if (claimed_) return;
    claimed_ = true;
    {
        // Pay and move on in one commit: closing the game during the fade (when the
        // interstitial pops up) must neither replay a paid level nor lose the pay.
        Prefs::Batch batch;
        // The cash is added before StartNextLevel, and both fall inside the batch's scope, which
        // closes before the ad is requested.
        GameData::SetCash(GameData::Cash() + RewardCash);
        if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
    }
    // The ad first: the coins wait for it to close, so they are seen.
    if (FbRemoteValues::levelCompleteInterEnabled) AdsManager::ShowInterstitialAd("lvl_complt", nullptr);
    if (LevelCompleteShow* show = completeShow.get()) show->FlyCoins();
}

void Level::TripleClaimButton() {
    SoundManager::PlayButtonClick();
    if (claimed_) return;
    // The callback may run long after the press, when the level could be gone, so it holds a Ref
    // and looks the level up again.
    Ref<Level> self(this);
    auto payTwice = [self] {
        Level* l = self.get();
        // claimed_ is tested a second time because the normal claim may have paid while the ad was
        // up. The flag is set here and not at the press, so until the callback runs the other
        // button still works.
        if (!l || l->claimed_) return;
        l->claimed_ = true;
        Prefs::Batch batch;
        // Twice the shown pay in total, not on top of it: a RewardCash of 15 adds 30.
        GameData::SetCash(GameData::Cash() + 2 * l->RewardCash);
        if (LevelCompleteShow* show = l->completeShow.get()) show->FlyCoins();
        if (GameManager* gm = GameManager::Instance.get()) gm->StartNextLevel();
    };
    if (FbRemoteValues::reward2xRewardedAdEnabled) AdsManager::ShowRewardedAd("Reward_x2_salary", payTwice);
    else payTwice();
}

void Level::RingBell() {
    if (Image* filler = schoolBellFiller.get()) UiTweens::DOFillAmount(filler, 1, 0.5f);
    if (Image* icon = schoolBellIcon.get()) icon->gameObject()->SetActive(false);
    if (Object* ringing = schoolBellAnimatedIcon.get()) ringing->SetActive(true);
    SoundManager::PlayBell();
}

// Bell, teacher and panel run on separate clocks that all start here. The panel comes kPanelDelay
// after the bell whatever teacherDelay is, so a teacherDelay above 1.2 would bring the teacher in
// after the panel.
void Level::CompleteGraded(const Grading& grading) {
    RingBell();

    if (grading.teacherDelay > 0) After(grading.teacherDelay, [this] { ShowTeacher(); }, true);
    else ShowTeacher();

    const SubjectData* subject = nullptr;
    if (GameManager* gm = GameManager::Instance.get()) subject = &gm->CurrentSubject();
    // Without a GameManager the pay range falls back to 10 to 20.
    int minPay = subject ? subject->minPay : 10, maxPay = subject ? subject->maxPay : 20;
    RewardCash = Pay(minPay, maxPay, grading.itemCount, correctChoices);
    if (Text* t = rewardText.get()) t->text = "$" + std::to_string(RewardCash);

    std::string grade = Grade(correctChoices, grading.fullCount, grading.topWord);
    stars_ = LevelCompleteShow::StarsFor(grade);
    if (Text* t = goodBadText.get()) t->text = grade;
    // The test for zero matters when fullCount is 0: the counts would match and the shower would
    // celebrate a "Bad" grade.
    if (correctChoices != 0 && correctChoices == grading.fullCount)
        if (Object* s = shower.get()) s->SetActive(true);

    if (Text* t = correctChoicesText.get()) t->text = std::to_string(correctChoices) + grading.phrase;

    // The panel opens later, so the call holds a Ref to the level and its own copy of the sound;
    // `grading` is a reference that may not outlive this method.
    Ref<Level> self(this);
    AudioClipPtr sound = grading.completeSound;
    Tween::DelayedCall(
        kPanelDelay,
        [self, sound] {
            if (Level* l = self.get()) l->ShowPanel(sound);
        },
        true, TweenLink(this));
}

// Reads correctChoices when it runs, which is teacherDelay after the bell if one was given. One
// correct choice is enough for the happy reaction, so "Good" and the top word look alike here and
// "Bad" gets the sad one.
void Level::ShowTeacher() {
    if (Object* cam = teacherCam.get()) cam->SetActive(true);
    // The task's banners and prompts sit on screen, not in the room: they go as the view turns.
    if (Object* ui = gameObject()->FindDeep("TaskUi")) ui->SetActive(false);
    if (Teacher* t = ChosenTeacher()) {
        // The teacher is made active first, then given the trigger and the expression.
        t->gameObject()->SetActive(true);
        bool happy = correctChoices > 0;
        if (Animator* a = t->animator.get()) a->SetTrigger(happy ? "Happy" : "Sad");
        t->SetExpression(happy ? Expression::Happy : Expression::Sad);
    }
}

std::vector<Level::RequiredRef> Level::RequiredReferences() const {
    return {{"camPos", bool(camPos)},
            {"teacherCam", bool(teacherCam)},
            {"maleTeach", bool(maleTeach)},
            {"femaleTeach", bool(femaleTeach)},
            {"LevelCompletePanel", bool(LevelCompletePanel)},
            {"schoolBellBar", bool(schoolBellBar)},
            {"schoolBellFiller", bool(schoolBellFiller)},
            {"correctChoicesText", bool(correctChoicesText)},
            {"goodBadText", bool(goodBadText)},
            {"rewardText", bool(rewardText)}};
}

// Goes through the virtual list, so references appended by an override are checked too.
std::vector<std::string> Level::MissingReferences() const {
    std::vector<std::string> missing;
    for (const RequiredRef& r : RequiredReferences())
        if (!r.set) missing.push_back(r.name);
    return missing;
}

std::string Level::Phase() const {
    // Tests the whole parent chain: a panel that is active itself but sits under an inactive
    // parent still counts as "playing".
    if (Object* panel = LevelCompletePanel.get(); panel && panel->activeInHierarchy()) return "complete";
    return "playing";
}

nlohmann::json Level::Describe() const {
    nlohmann::json d;
    d["name"] = levelName;
    d["type"] = std::string(LevelTypeName(type));
    // The name is a string_view, so it is copied into a string for the JSON value.
    d["phase"] = Phase();
    d["correctChoices"] = correctChoices;
    d["claimed"] = claimed_;
    d["rewardCash"] = RewardCash;
    return d;
}

// Runs from the delayed call in CompleteGraded, so stars_ and RewardCash are already set. The
// panel is activated before Play starts the stars and the count on it.
void Level::ShowPanel(AudioClipPtr completeSound) {
    if (completeSound) SoundManager::PlaySfx(completeSound);
    if (Object* bar = schoolBellBar.get()) bar->SetActive(false);
    if (Object* panel = LevelCompletePanel.get()) panel->SetActive(true);
    if (LevelCompleteShow* show = completeShow.get()) show->Play(stars_, RewardCash);
    // Stays false without a GameManager, which hides the end-of-day icon.
    bool endOfDay = false;
    if (GameManager* gm = GameManager::Instance.get()) endOfDay = gm->IsEndOfDay();
    if (Object* icon = endOfDayIcon.get()) icon->SetActive(endOfDay);
    if (DayBar* bar = dayBar.get()) {
        // Set before Init, so that Init runs with the level already marked as completed;
        // StartLevel calls the same Init without setting it.
        bar->levelCompleted = true;
        bar->gameObject()->SetActive(true);
        bar->Init();
    }
}
