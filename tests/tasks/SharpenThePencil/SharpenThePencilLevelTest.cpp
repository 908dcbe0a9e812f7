/*
 * Plays the pencil sharpening task inside a running game, through injected pointer events and
 * stepped frames, and checks its state machine from the first press to the request for the next
 * level. A pencil is picked up, goes into the sharpener while the pointer is held, comes out on
 * release and is judged by its nib weight; a perfect one is put back and the next rises. Some
 * tests set blend shape weights or speeds by hand to make a random or slow result certain. Others
 * cover sound, ads, UI presses, the camera and a level destroyed midway.
 */
#include "tasks/TaskFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tasks/TaskList.h"
#include "tasks/SharpenThePencil/SharpenThePencilLevelTemplate.h"
#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/RectTransform.h"
#include "tasks/SharpenThePencil/SharpenThePencilLevel.h"
#include "game/SoundManager.h"

namespace {

using State = SharpenPencilLevelState;

// Holds the pointer helpers and short ways to the live level. The helpers keep `down` in step with
// the injected events, so a test should press and release through them rather than through Input.
class SharpenThePencilTest : public TaskFixture {
protected:
    SharpenThePencilTest() : TaskFixture(7, true) {}
    void SetUp() override {
        TaskFixture::SetUp();
        RegisterTasks();
        // Several tests call TearDown and SetUp again on the same fixture object, where the member
        // initialiser does not run a second time.
        down = false;
    }

    // One day: this level, then a practice level to move on to.
    static Day SharpenDay() { return TaskDay("SharpenThePencilLevel"); }
    // The ad network is started after the game, and `fake` is set just when ads are asked for.
    void StartSharpen(bool withAds = false) {
        GameData::SetCharacterType(CharacterType::Male);
        StartGame({SharpenDay()}, !withAds);
        if (withAds) fake = StartAds();
        ASSERT_TRUE(L()) << "the day's first level is the sharpening task";
    }

    // Looks the level up on each call and gives null once it is gone or another level is current,
    // so tests should not keep the pointer across frames that may end the level.
    SharpenThePencilLevel* L() { return gm().currentLevel.As<SharpenThePencilLevel>().get(); }
    Pencil& P(int i) { return L()->pencils.at(i); }
    // The fixed point serves when there is no level, so that a test can still let go after the
    // level was destroyed.
    glm::vec2 Aim() { return L() ? L()->HintForBot().pencilScreenPoint : glm::vec2(270, 300); }

    // The event is only queued into Input here; the level reacts when a later Step runs.
    void Press(glm::vec2 at) {
        Input::InjectPointer(PointerAction::Down, at);
        down = true;
    }
    void Press() { Press(Aim()); }
    void LetGo(glm::vec2 at) {
        Input::InjectPointer(PointerAction::Up, at);
        down = false;
    }
    void LetGo() { LetGo(Aim()); }
    // Steps until `done` holds (checked after each frame); false after `seconds`.
    bool StepUntil(const std::function<bool()>& done, double seconds = 5) { return TaskFixture::StepUntil(done, seconds); }
    bool StepUntilState(State s, double seconds = 5) {
        // The null check lets a level that vanishes during the wait end as a timeout instead of a
        // crash.
        return StepUntil([&] { return L() && L()->levelState == s; }, seconds);
    }
    // From the ready spot (or the first Idle), into the sharpener, holding.
    void HoldIntoSharpener() {
        // Pressing again while already held would inject a second Down, so a pointer that is down
        // is left as it is.
        if (!down) Press();
        ASSERT_TRUE(StepUntilState(State::PencilSharpening)) << StateName();
    }
    std::string StateName() { return L() ? std::string(SharpenPencilLevelStateName(L()->levelState)) : "(no level)"; }

    // An unset banner counts as not opened.
    static bool Opened(const Ref<TweenAnimation>& banner) { return banner && banner->gameObject()->activeSelf(); }
    static float Distance(glm::vec3 a, glm::vec3 b) { return glm::length(a - b); }
    glm::vec3 ReadySpot() { return L()->pickedPencilPos->transform.Position(); }

    // Plays the level the way the autoplay bot does: only the hint and the pointer.
    // Calls `each` after every frame; stops at Complete.
    void PlayLikeTheBot(const std::function<void()>& each = {}) {
        // The frame cap is two minutes at 60 frames a second, so a level that gets stuck fails
        // below instead of hanging the run.
        for (int f = 0; f < 60 * 120 && L() && L()->levelState != State::Complete; ++f) {
            // The hint is read before the step, so the pointer answers the state that the previous
            // frame left behind.
            SharpenThePencilLevel::BotHint h = L()->HintForBot();
            if (h.action == SharpenThePencilLevel::BotAction::Hold && !down) Press(h.pencilScreenPoint);
            if (h.action == SharpenThePencilLevel::BotAction::LetGo && down) LetGo();
            Step();
            if (each) each();
        }
        // Released so that the next Press in the test starts from a raised pointer.
        if (down) LetGo();
        // The loop also ends at the cap or when the level is gone; these two checks tell those
        // ends from a completed one.
        ASSERT_TRUE(L());
        ASSERT_EQ(L()->levelState, State::Complete);
    }

    FakeAdNetwork* fake = nullptr;
    bool down = false;
};

// --- the cycle of one pencil ---

TEST_F(SharpenThePencilTest, NothingMovesUntilTheFirstPressThenOneHoldCarriesThePencilIntoTheSharpener) {
    StartSharpen();
    Object* roomDesk = L()->roomPos->FindDeep("TeacherDesk");
    ASSERT_TRUE(roomDesk) << "the classroom has a teacher's desk";
    EXPECT_FALSE(roomDesk->activeSelf()) << "the task's own desk stands in its place";
    Wait(1);
    EXPECT_EQ(L()->levelState, State::Idle);
    EXPECT_LT(Distance(P(0).t->transform.Position(), P(0).startPos), 1e-5f);
    EXPECT_TRUE(L()->holdHint->activeSelf()) << "the prompt asks for the first press";

    Press();
    Step();
    EXPECT_EQ(L()->levelState, State::PencilPicking);
    EXPECT_TRUE(Log::Contains("PickingPencil"));
    EXPECT_FALSE(L()->holdHint->activeSelf());
    // The clock is read after the frame that started the move, so the expected time is 0.4 + 0.017
    // = 0.417 s.
    double picked = Time::time;
    ASSERT_TRUE(StepUntil([&] { return L()->levelState != State::PencilPicking; }, 1));
    EXPECT_NEAR(Time::time - picked, SharpenThePencilLevel::MoveDuration + 1 / 60.0, 0.02)
        << "the pick-up move takes 0.4 s from the next frame";
    EXPECT_LT(Distance(P(0).t->transform.Position(), ReadySpot()), 1e-4f);

    // Still held: straight on into the sharpener, 1 / pickSpeed seconds of travel.
    ASSERT_TRUE(StepUntilState(State::PencilSharpening, 1 / L()->pickSpeed + 0.1));
    EXPECT_LT(Distance(P(0).t->transform.Position(), L()->sharpeningPencilPos->transform.Position()), 1e-4f);
    EXPECT_TRUE(L()->sharpnerParticles->isEmitting()) << "shavings fall";
    EXPECT_TRUE(L()->sharpnerLoopAudioSource->isPlaying());
    // The animation reports playing one frame later than the particles and the sound, and it stops
    // one frame later too, hence the extra steps here and after the release.
    Step();
    EXPECT_TRUE(L()->sharpner->IsPlaying()) << "the sharpener's Sharp animation runs";

    // Read once grinding has begun, so the check measures the gain over the next second and not
    // the weight the pencil started with. It needs a lengthSpeed that does not reach the cap of
    // 100 within that second.
    float before = P(0).lengthRenderer->GetBlendShapeWeight(0);
    Wait(1);
    EXPECT_NEAR(P(0).lengthRenderer->GetBlendShapeWeight(0), before + L()->lengthSpeed * 1, 0.5f)
        << "lengthSpeed weight units a second, from where the pencil was left";

    LetGo();
    Step();
    EXPECT_EQ(L()->levelState, State::PencilRemoving);
    EXPECT_FALSE(L()->sharpnerParticles->isEmitting());
    EXPECT_FALSE(L()->sharpnerLoopAudioSource->isPlaying());
    Step();
    EXPECT_FALSE(L()->sharpner->IsPlaying());
}

// The verdict follows the nib weight the pencil comes out with, here an authored weight on a
// pencil pulled out before it reached the sharpener (so nothing is shaved).
TEST_F(SharpenThePencilTest, AVerdictFollowsTheNibWeightExactly) {
    // Banners belong to the exact weights 0, 50 and 100. A weight between them, such as 30, gives
    // no banner and no sound, and the pencil stays out for another press.
    struct Case {
        float nib;
        const char* banner;   // null: none
        const char* clip;
        bool putBack;
    };
    const Case cases[] = {
        {0, "PerfectBanner", "Perfect", true},
        {50, "NearlyThereBanner", "NotSharp", false},
        {100, "NotSharpBanner", "NotSharp", false},
        {30, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("nib " + std::to_string(c.nib));
        // Each case needs a new game, since the banners and the count of played clips carry over
        // within one.
        TearDown();
        SetUp();
        StartSharpen();
        P(0).nibRenderer->SetBlendShapeWeight(0, c.nib);
        float length = P(0).lengthRenderer->GetBlendShapeWeight(0);

        Press();
        ASSERT_TRUE(StepUntilState(State::PencilGoingToSharpen));
        // Short enough to let go before the sharpener is reached; a single sharpening frame would
        // draw a new nib weight over the authored one.
        Wait(0.1);
        LetGo();
        ASSERT_TRUE(StepUntil([&] { return L()->levelState != State::PencilRemoving; }));
        EXPECT_EQ(L()->levelState, State::PencilRemoved);
        EXPECT_LT(Distance(P(0).t->transform.Position(), ReadySpot()), 1e-4f) << "lands on the ready spot";
        EXPECT_EQ(P(0).lengthRenderer->GetBlendShapeWeight(0), length) << "nothing shaved";

        // All three banners are checked so that a second one opening by mistake is caught. The
        // test for null comes first because a case without a banner has no name to compare.
        for (auto b : {L()->perfect, L()->nearlyThere, L()->notSharp})
            EXPECT_EQ(Opened(b), c.banner && b->gameObject()->name == c.banner) << b->gameObject()->name;
        // Two banners share the NotSharp clip, so the sum of both clips shows that one sound at
        // most was played.
        EXPECT_EQ(audio->Played(L()->perfectAudioClip->name()) + audio->Played(L()->notSharpAudioClip->name()), c.clip ? 1 : 0);
        if (c.clip) {
            EXPECT_EQ(audio->Played(c.clip), 1);
        }

        Step(4);   // put down, placed, idle, and the next pick
        if (c.putBack) {
            EXPECT_EQ(L()->currentPencilIndex, 1);
            EXPECT_EQ(L()->levelState, State::PencilPicking) << "the next pencil rises without a press";
            // Longer than the 0.4 s move, so both the put-back and the next pick-up have ended.
            Wait(0.5);
            EXPECT_LT(Distance(P(0).t->transform.Position(), P(0).startPos), 1e-4f) << "put back in its place";
            EXPECT_EQ(L()->levelState, State::PencilPicked);
            EXPECT_TRUE(L()->holdHint->activeSelf()) << "the next pencil waits for a press";
        } else {
            EXPECT_EQ(L()->levelState, State::PencilRemoved) << "waits for another press";
            EXPECT_TRUE(L()->holdHint->activeSelf());
            Press();
            Step();
            EXPECT_EQ(L()->levelState, State::PencilGoingToSharpen);
            EXPECT_LT(Distance(P(0).t->transform.Position(), ReadySpot()), 0.02f) << "in again from the ready spot";
        }
    }
}

TEST_F(SharpenThePencilTest, APressOnTheWayOutSendsThePencilBackInAndShavingGoesOnUpTo100) {
    StartSharpen();
    HoldIntoSharpener();
    Wait(0.5);
    float shaved = P(0).lengthRenderer->GetBlendShapeWeight(0);
    LetGo();
    // Lets the pencil come part of the way out. The distance check below makes sure it has not
    // arrived yet, or the press would test the ordinary way in.
    Wait(0.15);
    ASSERT_EQ(L()->levelState, State::PencilRemoving);
    glm::vec3 midway = P(0).t->transform.Position();
    EXPECT_GT(Distance(midway, ReadySpot()), 0.005f);

    Press();
    Step();
    EXPECT_EQ(L()->levelState, State::PencilGoingToSharpen);
    Step();
    // Had it turned round where it was, it would still be near the midway point; a tenth of the
    // travel allows for the frames already spent moving.
    EXPECT_LT(Distance(P(0).t->transform.Position(), ReadySpot()),
              glm::length(L()->sharpeningPencilPos->transform.Position() - ReadySpot()) * 0.1f)
        << "it restarts its travel from the ready spot";

    // At 1000 units a second one frame adds about 17, so shaving on the entering frame would show
    // in the equality below, and the 0.3 s wait would add 300 without the cap at 100.
    L()->lengthSpeed = 1000;
    HoldIntoSharpener();
    EXPECT_EQ(P(0).lengthRenderer->GetBlendShapeWeight(0), shaved) << "shaving goes on from where it stopped";
    Wait(0.3);
    EXPECT_EQ(P(0).lengthRenderer->GetBlendShapeWeight(0), 100) << "never past fully shaved";
}

// Each sharpening frame draws the nib afresh: sharp 1/2, nearly 1/4, blunt 1/4, whatever
// the length of the hold.
TEST_F(SharpenThePencilTest, TheNibOddsAreAHalfAQuarterAndAQuarter) {
    StartSharpen();
    std::map<float, int> seen;
    const int n = 8000;
    // Calls the sharpening step directly, one draw a call, so thousands of draws need no frames.
    for (int i = 0; i < n; ++i) {
        L()->SharpenPencil();
        seen[P(0).nibRenderer->GetBlendShapeWeight(0)]++;
    }
    // Checked before the lookups, because operator[] would add a missing weight and hide that it
    // never came up.
    ASSERT_EQ(seen.size(), 3u);
    // For 8000 draws the expected counts are 4000, 2000 and 2000, each within 240. That is over
    // five standard deviations, so chance alone hardly fails it.
    EXPECT_NEAR(seen[0], n / 2, n * 0.03);
    EXPECT_NEAR(seen[50], n / 4, n * 0.03);
    EXPECT_NEAR(seen[100], n / 4, n * 0.03);
}

// --- the whole level, as the bot plays it ---

TEST_F(SharpenThePencilTest, TheBotSharpensEveryPencilPerfectlyAndTheLevelMovesOn) {
    struct Case {
        bool flag;
        int shows;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.flag ? "interstitial flag on" : "interstitial flag off");
        TearDown();
        SetUp();
        // Set after SetUp and before the game starts, so this run plays with the case's own flag.
        FbRemoteValues::sharpenPencilInterEnabled = c.flag;
        StartSharpen(true);
        // Drops the calls made during start-up, so that the count below covers the level alone.
        fake->ClearCalls();
        const int n = static_cast<int>(L()->pencils.size());
        ASSERT_GE(n, 3);

        // The bell bar after the k-th put-back reads k / n once its 0.5 s fill is done.
        int placed = 0;
        // Below zero means that no bar check is pending.
        double checkAt = -1;
        bool pickedWithoutPress = true;
        PlayLikeTheBot([&] {
            SharpenThePencilLevel::BotHint h = L()->HintForBot();
            EXPECT_TRUE(h.pencilOnScreen || h.state == State::Complete) << "pencil " << h.pencilIndex;
            if (h.state != State::Complete) {
                EXPECT_LT(h.pencilScreenPoint.y, Screen::height * 0.75f) << "below the bars at the top";
            }
            // The index moves on when a pencil is put back. The bar is read 0.55 s later, past its
            // 0.5 s fill: with 4 pencils, the first put-back should read 0.25.
            if (L()->currentPencilIndex != placed) {
                placed = L()->currentPencilIndex;
                checkAt = Time::time + 0.55;
            }
            if (checkAt > 0 && Time::time >= checkAt) {
                EXPECT_NEAR(L()->schoolBellFiller->fillAmount(), static_cast<float>(placed) / n, 1e-4f);
                checkAt = -1;
            }
            // The bot let go to finish the previous pencil, so a later pencil seen rising with the
            // pointer down would mean it took a press.
            if (placed > 0 && h.state == State::PencilPicking && down) pickedWithoutPress = false;
        });
        EXPECT_TRUE(pickedWithoutPress) << "later pencils rise by themselves";
        // One perfect sound per pencil and no other verdict: the bot's hint says to let go while
        // the current draw is sharp.
        EXPECT_EQ(audio->Played(L()->perfectAudioClip->name()), n) << "the bot lets go on a sharp draw";
        EXPECT_EQ(audio->Played(L()->notSharpAudioClip->name()), 0);
        EXPECT_TRUE(Opened(L()->readyForClass));
        EXPECT_EQ(fake->Count("show", AdFormat::Interstitial), c.shows);
        if (c.shows) {
            EXPECT_EQ(fake->ShowingPlacement(), "Sharpen_pencil");
        }

        // Counted from Complete, the waits reach 0.9 s, 1.05 s and 1.7 s: just before the bell,
        // just after it, and after the request for the next level.
        Wait(0.9);
        EXPECT_FALSE(L()->schoolBellAnimatedIcon->activeSelf()) << "the bell waits 1 s";
        EXPECT_EQ(audio->Played(SoundManager::instance->bellAudioClip->name()), 0);
        Wait(0.15);
        EXPECT_TRUE(L()->schoolBellAnimatedIcon->activeSelf());
        EXPECT_FALSE(L()->schoolBellIcon->gameObject()->activeSelf());
        EXPECT_EQ(audio->Played(SoundManager::instance->bellAudioClip->name()), 1);
        Wait(0.65);
        EXPECT_EQ(GameManager::LevelNum(), 1) << "the level asked for the next one";
        EXPECT_TRUE(gm().currentLevel.As<PracticeLevel>());
        EXPECT_EQ(GameData::Cash(), 0) << "ungraded: no pay";
    }
}

// --- sound ---

TEST_F(SharpenThePencilTest, TheLoopStartsOnlyWithSoundEffectsOnAndNeverOutlivesTheLevel) {
    for (bool sfx : {true, false}) {
        SCOPED_TRACE(sfx ? "sfx on" : "sfx off");
        TearDown();
        SetUp();
        // Set before the level starts, so the loop meets the setting when grinding begins.
        Settings::SetIsSfx(sfx);
        StartSharpen();
        HoldIntoSharpener();
        Step();
        EXPECT_EQ(L()->sharpnerLoopAudioSource->isPlaying(), sfx);
        // Asks the audio backend as well as the source, since the sound itself must stop with the
        // level and the source is gone by then.
        EXPECT_EQ(audio->Sounding("PencilSharpenerLoop"), sfx);

        // The level goes while the sharpener grinds (the A key skips a level).
        Input::InjectKey(Key::A, true);
        Step();
        Input::InjectKey(Key::A, false);
        Wait(0.7);
        EXPECT_EQ(GameManager::LevelNum(), 1);
        EXPECT_FALSE(L());
        EXPECT_FALSE(audio->Sounding("PencilSharpenerLoop"));
    }
}

// --- input ---

TEST_F(SharpenThePencilTest, TheAdCountdownPullsThePencilOutAndFreezesEverythingElse) {
    StartSharpen();
    // Stands in for the countdown: with this off, the level takes no touches.
    AdsManager::interactable = false;
    Press();
    Wait(0.5);
    EXPECT_EQ(L()->levelState, State::Idle) << "touches are ignored";
    EXPECT_FALSE(L()->holdHint->activeSelf());
    AdsManager::interactable = true;
    HoldIntoSharpener();
    Wait(0.2);

    AdsManager::interactable = false;   // still held
    Step();
    EXPECT_EQ(L()->levelState, State::PencilRemoving) << "pulled out";
    EXPECT_FALSE(L()->sharpnerLoopAudioSource->isPlaying());
    // The draws made while grinding are random, so the weight is fixed at blunt on the way out;
    // the verdict on arrival is then certain.
    P(0).nibRenderer->SetBlendShapeWeight(0, 100);
    ASSERT_TRUE(StepUntilState(State::PencilRemoved, 1)) << "its travel out finishes";
    EXPECT_TRUE(Opened(L()->notSharp));
    Wait(0.5);
    EXPECT_EQ(L()->levelState, State::PencilRemoved) << "the hold does not send it back in";

    // The pointer was never raised, so the hold counts again on the next frame without a new
    // press.
    AdsManager::interactable = true;
    Step();
    EXPECT_EQ(L()->levelState, State::PencilGoingToSharpen);
}

TEST_F(SharpenThePencilTest, APressMeantForTheUiLeavesThePencilsAlone) {
    StartSharpen();
    auto* settings = Find("HUD/SettingsButton")->GetComponent<RectTransform>();
    ASSERT_TRUE(settings);
    // The press lands on a control, and the level must leave it to the UI even though the pointer
    // is down as in any hold.
    Press(settings->ScreenCenter());
    Wait(0.3);
    EXPECT_EQ(L()->levelState, State::Idle) << "a press on the settings button";
    LetGo(settings->ScreenCenter());
    Step();
    ASSERT_TRUE(Settings::instance->canvas->enabled()) << "the tap opened the panel";
    Press(glm::vec2(30, 30));   // on the panel's dim backdrop
    Wait(0.3);
    EXPECT_EQ(L()->levelState, State::Idle) << "a press on the open settings panel";
    LetGo(glm::vec2(30, 30));
    Step();
    Settings::ClosePanel();
    // Shows that the ignored presses left nothing behind: with the panel closed, a normal press
    // starts the pick-up.
    Press();
    Step();
    EXPECT_EQ(L()->levelState, State::PencilPicking);
}

// --- lifetime ---

TEST_F(SharpenThePencilTest, ADestroyedLevelGetsNoLateCalls) {
    StartSharpen();
    // Mid pick-up move.
    Press();
    Step(3);
    ASSERT_EQ(L()->levelState, State::PencilPicking);
    Object* levelObject = L()->gameObject();
    // Destroyed while the 0.4 s move is running; the second waited below outlasts it, so a
    // callback left over from the move would have run by then.
    Object::Destroy(levelObject);
    Step();
    EXPECT_FALSE(L());
    LetGo();
    Wait(1);

    // At the finish, with the bell still to come.
    TearDown();
    SetUp();
    StartSharpen();
    PlayLikeTheBot();
    Object::Destroy(L()->gameObject());
    // Long enough for both the bell, due 1 s after completion, and the request for the next level
    // that follows it.
    Wait(2);
    EXPECT_EQ(audio->Played(SoundManager::instance->bellAudioClip->name()), 0) << "no bell from a gone level";
    EXPECT_EQ(GameManager::LevelNum(), 0) << "and no request for the next level";
}

// --- the camera ---

TEST_F(SharpenThePencilTest, ASharpenFirstDayGlidesTheCameraToTheDesk) {
    // Saved progress is written before the game starts so that it opens on the second day of the
    // list, the one with the sharpening level.
    Prefs::SetInt("DayNum", 1);
    Prefs::SetInt("LevelNum", -1);
    GameData::SetCharacterType(CharacterType::Male);
    StartGame({MakeDay(1), [] {
                   Day d = SharpenDay();
                   d.subjectDatas.push_back({"Art", 0, 10, 20, false});
                   return d;
               }()});
    Camera* cam = gm().mainCam.get();
    // Where the camera stands before the class is confirmed; the midway check compares against it.
    glm::vec3 before = cam->transform().Position();
    Click(gm().classSelection->gameObject()->FindDeep("ConfirmButton"));
    ASSERT_TRUE(L());
    EXPECT_FALSE(L()->instant);
    glm::vec3 shot = L()->camPos->transform.Position();
    // Half a second in, the camera must be nearer the shot than at the start and not yet there,
    // which rules out both a jump and a glide that never began.
    Step(30);
    glm::vec3 mid = cam->transform().Position();
    EXPECT_GT(Distance(mid, shot), 0.01f) << "no jump: the camera is still on its way";
    EXPECT_LT(Distance(mid, shot), Distance(before, shot));
    Wait(2.2);
    EXPECT_LT(Distance(cam->transform().Position(), shot), 1e-3f);
}

}  // namespace
