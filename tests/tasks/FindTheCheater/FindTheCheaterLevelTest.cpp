/*
 * Plays the cheater exam from start to finish inside the fixture: it sets up a day whose first
 * level is the exam, steps frames and checks the meter, camera, sounds, pay and dump. StartExamDay
 * has to come first, because the other helpers reach the level through L(); Tune then fixes the
 * episode timings before BeginExam taps the start. From there a typical test waits for a catchable
 * cheater, aims the view with PointAt and steps so that the level can fill its meter. The drag and
 * bot tests inject pointer events instead of setting angles, so they cover the input path as well.
 */
#include "tasks/TaskFixture.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/anim/Animator.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "tasks/FindTheCheater/CheaterStudent.h"
#include "tasks/FindTheCheater/FindTheCheaterBot.h"
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelTemplate.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelValues.h"
#include "tasks/FindTheCheater/LookAroundCam.h"

namespace {

// Frame time in seconds from which the zoom checks rebuild one frame's change. The frame loops
// below likewise count 60 steps to a second, so the two must agree.
constexpr double kFrame = 1.0 / 60;

class FindTheCheaterTest : public TaskFixture {
protected:
    FindTheCheaterTest() : TaskFixture(11, true) {}

    // One day: the exam (pay minPay..maxPay), then a practice level to move on to.
    void StartExamDay(int cheaters, int minPay = 10, int maxPay = 20) {
        Day d = TaskDay("FindTheCheaterLevel", 1);
        d.subjectDatas[0].minPay = minPay;
        d.subjectDatas[0].maxPay = maxPay;
        // The count and the pay range go into the day before StartGame, so the level already finds
        // them when it is set up. Changing them here later would not test the level's own clamping
        // and pay.
        auto values = std::make_shared<FindTheCheaterLevelValues>();
        values->numOfCheaters = cheaters;
        d.levelsData[0].levelValues = values;
        GameData::SetCharacterType(CharacterType::Male);
        StartGame({d});
        ASSERT_TRUE(L()) << "the day's first level is the exam";
    }
    // Episodes 1 s apart, lasting `duration` s, so the tests know when a student cheats.
    void Tune(float duration = 4) {
        // Equal minimum and maximum leave a random draw one possible value, so pauses and episodes
        // have exact lengths. Needs a running level, and belongs before the start tap so that the
        // first pause is covered too.
        L()->minCheatingDelay = L()->maxCheatingDelay = 1;
        L()->minCheatingDuration = L()->maxCheatingDuration = duration;
    }
    void TapStart() { Click(L()->gameObject()->FindDeep("FindCheatersButton")); }
    // Taps the start control and waits for the standing view to settle.
    void BeginExam() {
        // 0.8 s is shorter than the half second plus the 1 s pause that the chain test allows for,
        // so after Tune no episode has begun when this returns.
        TapStart();
        Wait(0.8);
    }

    // Asks the game for its current level on each call instead of keeping a pointer, so it stays
    // right when the game moves on. The result is not owned and is null when no exam is current,
    // which the bot's loop relies on.
    FindTheCheaterLevel* L() { return gm().currentLevel.As<FindTheCheaterLevel>().get(); }
    LookAroundCam* Look() { return L()->Look(); }
    // Null before the first episode and again as soon as a student is caught. A test that looks at
    // the student after the catch must copy the pointer beforehand.
    CheaterStudent* Cheater() { return L()->currentCheater.get(); }

    // Steps until `done` holds (checked after each frame); false after `seconds`.
    bool WaitForCatchable(double seconds = 10) {
        // Both conditions are needed: a student becomes the current cheater when the episode
        // starts, but isCheating turns true only some time into it.
        return StepUntil([&] { return Cheater() && Cheater()->isCheating; }, seconds);
    }

    // Turns the view straight onto a world point (no drag, no glide).
    void PointAt(glm::vec3 world) {
        LookAroundCam* look = Look();
        Transform& t = look->gameObject()->transform;
        // The direction is rotated into the parent's frame because the look angles are relative to
        // the parent, not to the world.
        glm::vec3 d = glm::inverse(t.parent()->Rotation()) * (world - t.Position());
        // Yaw is measured from +z towards +x, and pitch is negated because positive pitch tilts
        // down. A direction of (1, 0, 1) gives yaw 45 and pitch 0; (0, 1, 1) gives yaw 0 and pitch
        // -45. The hypot keeps the pitch independent of the yaw.
        SetAngles(glm::degrees(std::atan2(d.x, d.z)), -glm::degrees(std::atan2(d.y, std::hypot(d.x, d.z))));
    }
    void PointAt(CheaterStudent* s) {
        ASSERT_TRUE(s);
        // Aims at the middle of the detection collider's bounds rather than at the student's
        // origin, since that collider is what the watch is tested against.
        PointAt(s->detectCollider->GetComponent<Collider>()->bounds().center());
    }
    // Up at the ceiling: nothing to see.
    void LookAway() { SetAngles(0, -30); }
    // Target and current angles are written together and the velocity is cleared. If one were left
    // out, the view would glide from its old direction and the frame counts in the tests would
    // drift.
    void SetAngles(float yaw, float pitch) {
        LookAroundCam* look = Look();
        look->targetHorizontalAngle = look->currentHorizontalAngle = yaw;
        look->targetVerticalAngle = look->currentVerticalAngle = pitch;
        look->rotationVelocity = glm::vec3(0);
    }

    // Watches the cheater frame by frame until caught; returns the watched frames (-1 if not).
    int WatchUntilCaught(double seconds = 4) {
        // Copied before the loop because Cheater() turns null on the very frame of the catch, when
        // Caught() still has to be read.
        CheaterStudent* c = Cheater();
        int watched = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            // Aims again before each step, so a student who leans sideways meanwhile stays in the
            // middle of the view.
            if (c && !c->Caught()) PointAt(c);
            Step();
            // The catch empties the meter, so the catching frame shows a fill of 0 and is counted
            // through Caught() instead. Frames before the meter starts are left out.
            if (L()->CatchFill() > 0 || (c && c->Caught())) ++watched;
            if (c && c->Caught()) return watched;
        }
        return -1;
    }

    float Fov() { return Look()->cam->fieldOfView; }
};

// --- start ---

TEST_F(FindTheCheaterTest, TheClassWritesUntilTheStartThenTheBannerPopsAndTheLookAroundBegins) {
    StartExamDay(3);
    EXPECT_EQ(L()->students.size(), static_cast<size_t>(kFindTheCheaterSeats));
    std::set<std::string> looks;
    // Names go into a set, so two students sharing a look would make it smaller than the class and
    // fail the comparison after the loop.
    for (auto& s : L()->students) {
        StudentModel* m = s->model.get();
        ASSERT_TRUE(m);
        looks.insert(m->gameObject()->name);
        EXPECT_TRUE(m->pen && m->pen->activeSelf()) << "every student writes with a pen";
        float writing = m->animator->GetFloat("WritingIdle");
        EXPECT_TRUE(writing == 1 || writing == 2 || writing == 3) << writing;
    }
    EXPECT_EQ(looks.size(), L()->students.size()) << "no look is used twice";
    Object* seat4 = L()->roomPos->FindDeep("Seat4");
    ASSERT_TRUE(seat4);
    EXPECT_LT(glm::length(L()->students[4]->gameObject()->transform.Position() - seat4->transform.Position()), 1e-4f);

    EXPECT_EQ(L()->Phase(), "intro");
    EXPECT_FALSE(L()->reticle->activeSelf());
    EXPECT_FALSE(L()->standingCam->activeSelf());
    // Longer than the 1.6 s in which the chain test sees a first episode, though here the pauses
    // keep their untuned lengths.
    Wait(3);
    EXPECT_EQ(L()->currentCheater.get(), nullptr) << "nobody cheats before the exam starts";

    TapStart();
    EXPECT_EQ(L()->taskText->text, "Find 3 cheater");
    EXPECT_TRUE(L()->reticle->activeSelf());
    EXPECT_TRUE(L()->standingCam->activeSelf());
    EXPECT_TRUE(L()->taskBanner->activeSelf());
    EXPECT_FALSE(L()->startButton->activeSelf());
    // 1.1 s and then another 0.2 s put one check on each side of the banner's 1.2 s, so a banner
    // that leaves too early fails as surely as one that stays.
    Wait(1.1);
    EXPECT_TRUE(L()->taskBanner->activeSelf());
    Wait(0.2);
    EXPECT_FALSE(L()->taskBanner->activeSelf()) << "the banner is gone 1.2 s after the tap";
    EXPECT_EQ(L()->Phase(), "watching");
}

TEST_F(FindTheCheaterTest, TheStartWorksOnceSoOnlyOneChainOfEpisodesRuns) {
    StartExamDay(3);
    Tune(4);
    TapStart();
    // The handler is called directly as well, in the same frame and a frame later, and StartExam
    // bypasses it altogether. The guard therefore has to hold in the level and not just in a
    // hidden button.
    L()->FindCheatersButton();
    Step();
    L()->FindCheatersButton();
    L()->StartExam();
    // Half a second before the first pause, the 1 s pause set by Tune, and 0.1 s of slack. A
    // second chain would have raised episodes() to 2 by now.
    Wait(0.5 + 1 + 0.1);
    EXPECT_EQ(L()->episodes(), 1);
    int cheating = 0;
    // IsActive() adds 0 or 1, so the sum is the number of students with a running episode.
    for (auto& s : L()->students) cheating += s->cheatingDurationTween.IsActive();
    EXPECT_EQ(cheating, 1) << "one student cheats at a time";
    // Through the uncaught end and the next pause: still one chain.
    Wait(4 + 1 + 0.1);
    // About 6.7 s after the tap: the first episode ran from roughly 1.5 s to 5.5 s, and the next
    // began at about 6.5 s.
    EXPECT_EQ(L()->episodes(), 2);
}

// --- the watch ---

TEST_F(FindTheCheaterTest, TwoSecondsOfWatchingCatchesAndZoomsInThenTheStudentWalksOut) {
    StartExamDay(3);
    Tune(4);
    BeginExam();
    ASSERT_TRUE(WaitForCatchable());
    // Kept for the rest of the test, because Cheater() is null after the catch while the student
    // is still walking out.
    CheaterStudent* c = Cheater();
    EXPECT_EQ(c->detectCollider->layer, LayerMask::NameToLayer("Cheating"));

    PointAt(c);
    Step(2);   // the main camera follows the view a frame later
    ASSERT_GT(L()->CatchFill(), 0);
    EXPECT_TRUE(Look()->Watching());
    EXPECT_TRUE(L()->aimLoopAudioSource->isPlaying());
    // 60 is the resting field of view; watching pulls it towards 40.
    EXPECT_LT(Fov(), 60);
    EXPECT_EQ(L()->cheaterFiller->fillAmount(), L()->CatchFill());
    EXPECT_NE(Look()->reticleMark->color, Colors::White) << "the reticle shows the watch";

    // The 2 stands for the frames already stepped above. At 0.5 a second, 120 frames of 1/60 s
    // fill the meter to 1; the tolerance of 2 covers the frame in which the camera catches up.
    int watched = 2 + WatchUntilCaught();
    EXPECT_NEAR(watched, 120, 2) << "two seconds at 0.5 a second";
    EXPECT_TRUE(c->Caught());
    EXPECT_EQ(L()->correctChoices, 1);
    EXPECT_EQ(L()->CatchFill(), 0);
    EXPECT_EQ(L()->currentCheater.get(), nullptr);
    // The raw pointer is wrapped in a Ref to match the list's element type. A count of 0 means
    // that the draw can no longer pick this student.
    EXPECT_EQ(std::count(L()->students.begin(), L()->students.end(), Ref<CheaterStudent>(c)), 0)
        << "a caught student is out of the draw";
    EXPECT_EQ(audio->Played("Whistle"), 1);
    EXPECT_TRUE(L()->gotcha->activeSelf()) << "the badge lands with the whistle";
    EXPECT_TRUE(c->model->animator->GetBool("StandIdle"));
    EXPECT_EQ(c->model->GetExpression(), Expression::Shocked);
    EXPECT_LT(Fov(), 50) << "zoomed in while watched";

    // 2.4 s and then 0.2 s more enclose the moment at 2.5 s when the student disappears.
    Wait(2.4);
    EXPECT_TRUE(c->gameObject()->activeSelf());
    EXPECT_EQ(c->model->GetExpression(), Expression::Sad);
    Wait(0.2);
    EXPECT_FALSE(c->gameObject()->activeSelf()) << "out of the room 2.5 s after the catch";
    // The absolute value accepts an exit on either side of the room.
    EXPECT_GT(std::fabs(c->gameObject()->transform.Position().x), 14);
    EXPECT_NEAR(Fov(), 60, 0.5f) << "zoomed back out";
}

// The pause after a lost watch holds whether the sound is on or off.
class FindTheCheaterSoundTest : public FindTheCheaterTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FindTheCheaterSoundTest, AGlanceAwayEmptiesTheMeterAndTheNextFifthOfASecondCountsNothing) {
    const bool sfx = GetParam();
    // Set before the level starts, so the whole exam runs under one sound setting.
    Settings::SetIsSfx(sfx);
    StartExamDay(3);
    Tune(5);
    BeginExam();
    ASSERT_TRUE(WaitForCatchable());
    CheaterStudent* c = Cheater();
    PointAt(c);
    Step(1);
    for (int f = 0; f < 113; ++f) {   // to about 1.9 s of watching
        PointAt(c);
        float fov = Fov();
        Step();
        // Each watched frame zooms a frame time x 5 of the way to 40.
        ASSERT_NEAR(Fov(), fov + (40 - fov) * static_cast<float>(kFrame * 5), 1e-3f) << f;
    }
    // 1 + 113 frames at 0.5/60 each make 0.95, just short of a catch, so the glance away has a
    // nearly full meter to empty.
    EXPECT_NEAR(L()->CatchFill(), 0.95f, 0.02f);
    EXPECT_EQ(L()->aimLoopAudioSource->isPlaying(), sfx) << "the aim loop follows the sound switch";

    LookAway();
    Step();   // the main camera turns a frame after the view
    // Read after the step in which the camera still lags, so the next step is the first whose zoom
    // runs outwards.
    float fov = Fov();
    Step();
    EXPECT_NEAR(Fov(), fov + (60 - fov) * static_cast<float>(kFrame * 8), 1e-3f) << "back out at frame time x 8";
    EXPECT_EQ(L()->CatchFill(), 0);
    EXPECT_FALSE(Look()->canDetect);
    EXPECT_FALSE(L()->aimLoopAudioSource->isPlaying());
    EXPECT_FALSE(c->ClockPaused()) << "the cheater's clock runs on";

    // Nine frames are 0.15 s, inside the 0.2 s pause. The 0.1 s wait that follows brings the total
    // to 0.25 s and past its end.
    for (int f = 0; f < 9; ++f) {   // back on the cheater within the pause
        PointAt(c);
        Step();
    }
    EXPECT_EQ(L()->CatchFill(), 0) << "nothing counts while detection is paused";
    Wait(0.1);
    EXPECT_TRUE(Look()->canDetect);
    PointAt(c);
    Step(2);
    EXPECT_GT(L()->CatchFill(), 0);
}

INSTANTIATE_TEST_SUITE_P(SoundOnAndOff, FindTheCheaterSoundTest, ::testing::Bool());

TEST_F(FindTheCheaterTest, WatchingStopsTheCheatersClockSoAnEpisodeLastsItsUnwatchedTime) {
    StartExamDay(1);
    Tune(4);
    // A class of one: the same student cheats again after an uncaught end.
    L()->students.resize(1);
    BeginExam();
    ASSERT_TRUE(StepUntil([&] { return Cheater() != nullptr; }));
    CheaterStudent* c = Cheater();
    // Timed from the draw, not from the moment the student becomes catchable, because the
    // episode's four seconds include that lead-in.
    double started = Time::unscaledTime;
    ASSERT_TRUE(WaitForCatchable());
    for (int f = 0; f < 60; ++f) {   // a second of watching
        PointAt(c);
        Step();
        // The first frames are skipped because the camera needs a moment to reach the student
        // before the clock can stop.
        if (f > 2) {
            EXPECT_TRUE(c->ClockPaused()) << f;
        }
    }
    LookAway();
    ASSERT_TRUE(StepUntil([&] { return !c->isCheating; }, 6));
    double lasted = Time::unscaledTime - started;
    EXPECT_NEAR(lasted, 4 + 1, 0.1) << "four seconds unwatched plus the second watched";
    EXPECT_FALSE(c->Caught());
    EXPECT_EQ(c->detectCollider->layer, 0) << "back on the default layer";
    EXPECT_EQ(c->model->animator->GetInteger("Cheat"), 0);

    ASSERT_TRUE(StepUntil([&] { return L()->episodes() == 2; }, 2));
    EXPECT_EQ(Cheater(), c) << "the same student can be drawn again at once";
}

TEST_F(FindTheCheaterTest, AStudentLeansTowardsTheNeighbourItHas) {
    struct Case {
        bool left, right;
        // -1 is left and 1 is right, matching the sign of the sideways move and the animator's
        // "Cheat" value. A student without neighbours is expected to lean left.
        int lean;   // 0: either
    };
    const Case cases[] = {{true, false, -1}, {false, true, 1}, {false, false, -1}, {true, true, 0}};
    StartExamDay(1);
    // Episodes started by hand, outside the exam's chain; each ends before it is catchable.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.left) + "/" + std::to_string(k.right));
        std::set<int> seen;
        // Repeated because the side is random when both neighbours exist. With even odds, twelve
        // draws on one side would come up about once in 2048 runs; the fixed cases must give the
        // same answer each time.
        for (int i = 0; i < 12; ++i) {
            CheaterStudent* s = L()->students[0].get();
            s->Left = k.left;
            s->Right = k.right;
            glm::vec3 before = s->gameObject()->transform.localPosition;
            s->StartCheating(0.1f);
            int c = s->LeanDirection();
            seen.insert(c);
            if (k.lean) {
                EXPECT_EQ(c, k.lean);
            }
            EXPECT_EQ(s->model->animator->GetInteger("Cheat"), c);
            Wait(0.05);
            if (i == 0) {
                // Out by 0.2 m towards that side 0.5 s later, over 0.5 s; back after the episode.
                s->cheatingDurationTween.Pause();
                // The lean starts after 0.5 s and takes 0.5 s, so it is complete at 1.0 s. Pausing
                // the duration tween holds the 0.1 s episode open that long; otherwise the student
                // would already be on the way back.
                Wait(1.05);
                glm::vec3 moved = s->gameObject()->transform.localPosition - before;
                EXPECT_NEAR(moved.x, 0.2f * c, 1e-3f);
                s->cheatingDurationTween.Play();
            }
            // An episode over before its lean is done still ends on the seat.
            Wait(1.1);
            EXPECT_NEAR(glm::length(s->gameObject()->transform.localPosition - before), 0, 1e-3f);
            EXPECT_FALSE(s->isCheating) << "an episode shorter than 0.3 s never becomes catchable";
        }
        if (!k.lean) {
            EXPECT_EQ(seen.size(), 2u) << "both sides come up";
        }
    }
}

TEST_F(FindTheCheaterTest, TheAdCountdownBlocksTheWatchAndTheDrag) {
    StartExamDay(1);
    Tune(5);
    BeginExam();
    ASSERT_TRUE(WaitForCatchable());
    PointAt(Cheater());
    // 30 frames at 0.5/60 come to about 0.25, so the following checks start from a meter that is
    // clearly not empty.
    Step(30);
    ASSERT_GT(L()->CatchFill(), 0.2f);
    // A static flag shared beyond this level, so the test has to set it back to true before it
    // ends.
    AdsManager::interactable = false;
    Step();
    EXPECT_EQ(L()->CatchFill(), 0) << "a blocked watch counts as looking away";
    Step(10);
    EXPECT_EQ(L()->CatchFill(), 0);
    float yaw = Look()->targetHorizontalAngle;
    Input::InjectPointer(PointerAction::Down, {270, 480});
    Step();
    Input::InjectPointer(PointerAction::Move, {400, 480});
    Step();
    EXPECT_EQ(Look()->targetHorizontalAngle, yaw) << "the view cannot be turned";
    AdsManager::interactable = true;
    Step();
    // The finger is still down from the blocked press. Lifting the block must not turn that press
    // into a drag halfway through.
    Input::InjectPointer(PointerAction::Move, {410, 480});
    Step();
    EXPECT_EQ(Look()->targetHorizontalAngle, yaw) << "a press made during the countdown is not the task's";
    Input::InjectPointer(PointerAction::Up, {410, 480});
    Step();
}

// --- the drag ---

TEST_F(FindTheCheaterTest, DraggingTurnsTheViewWithinItsLimitsAndTheViewGlidesAfter) {
    StartExamDay(1);
    BeginExam();
    LookAroundCam* look = Look();
    EXPECT_TRUE(L()->dragHint->activeSelf()) << "the hint asks for a drag";
    Input::InjectPointer(PointerAction::Down, {270, 480});
    Step();
    EXPECT_FALSE(L()->dragHint->activeSelf());
    // 100 pixels right and 50 down at 0.1 degree each give 10 and 5 degrees. Pointer y grows
    // upwards, so the drag down is a drop from 480 to 430.
    Input::InjectPointer(PointerAction::Move, {370, 430});
    Step();
    EXPECT_NEAR(look->targetHorizontalAngle, 10, 1e-4f) << "0.1 degree a pixel, right turns right";
    EXPECT_NEAR(look->targetVerticalAngle, 5, 1e-4f) << "dragging down tilts the view down";
    // The target jumps at once while the current angle follows over several frames, so after one
    // step it lies strictly between 0 and 10.
    EXPECT_GT(look->currentHorizontalAngle, 0);
    EXPECT_LT(look->currentHorizontalAngle, 10);
    Wait(0.6);
    EXPECT_NEAR(look->currentHorizontalAngle, 10, 0.05f);
    glm::vec3 e = look->gameObject()->transform.LocalEulerAngles();
    EXPECT_NEAR(e.y, 10, 0.06f);
    EXPECT_NEAR(e.x, 5, 0.06f);

    // Far past the limits: held at them.
    Input::InjectPointer(PointerAction::Move, {2000, -2000});
    // Unlimited, the move from (370, 430) would add 163 degrees of yaw and 243 of pitch. The
    // limits are 60 and 30.
    Step();
    EXPECT_EQ(look->targetHorizontalAngle, 60);
    EXPECT_EQ(look->targetVerticalAngle, 30);
    Input::InjectPointer(PointerAction::Up, {2000, -2000});
    Step();
    // Released: a move without a press turns nothing.
    Input::InjectPointer(PointerAction::Move, {0, 0});
    Step();
    EXPECT_EQ(look->targetHorizontalAngle, 60);
    Wait(1);
    EXPECT_NEAR(look->currentHorizontalAngle, 60, 0.01f);
}

// --- the end ---

TEST_F(FindTheCheaterTest, TheLastCatchGradesTheExamAndOffersThePay) {
    StartExamDay(3, 100, 400);
    Tune(5);
    BeginExam();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE("catch " + std::to_string(i));
        ASSERT_TRUE(WaitForCatchable());
        // Two seconds of watching fit into the helper's four, and the 5 s episode cannot run out
        // meanwhile because its clock stands still while watched.
        ASSERT_GT(WatchUntilCaught(), 0);
        if (i < 2) {
            EXPECT_FALSE(L()->finished());
        }
    }
    EXPECT_EQ(L()->Phase(), "caught");
    Wait(1.4);
    EXPECT_FALSE(L()->finished());
    Wait(0.15);
    ASSERT_TRUE(L()->finished()) << "the bell 1.5 s after the last catch";
    EXPECT_FALSE(L()->reticle->activeSelf());
    EXPECT_TRUE(L()->maleTeach->gameObject()->activeSelf());
    // The range of 300 is split over three cheaters, 100 for each catch on top of the minimum.
    EXPECT_EQ(L()->RewardCash, 400) << "100 + 100 x 3";
    EXPECT_EQ(TextOf(L()->rewardText), "$400");
    EXPECT_EQ(TextOf(L()->goodBadText), "Excellent");
    EXPECT_EQ(TextOf(L()->correctChoicesText), "3 cheaters caught.");
    EXPECT_TRUE(L()->shower->activeSelf());
    Wait(0.85);
    EXPECT_EQ(L()->maleTeach->GetExpression(), Expression::Shocked);
    Wait(0.5);
    EXPECT_GE(audio->Played("MaleHurray"), 1);
    EXPECT_TRUE(L()->LevelCompletePanel->activeSelf()) << "the panel 1.2 s after the bell";
    EXPECT_EQ(L()->Phase(), "complete");
    // Read just before the claim, so the difference contains the claim alone.
    int cash = GameData::Cash();
    L()->ClaimButton();
    EXPECT_EQ(GameData::Cash(), cash + 400);
}

struct CountCase {
    int asked, held;
};
class FindTheCheaterCountTest : public FindTheCheaterTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(FindTheCheaterCountTest, ACountOutsideTheClassIsHeldToItSoThePayNeverDividesByZero) {
    const CountCase k = GetParam();
    StartExamDay(k.asked, 10, 20);
    // 0 and -4 are raised to 1, and 50 is lowered to the number of seats.
    EXPECT_EQ(L()->numberOfCheatersToCatch, k.held);
    // The case held at the full class ends here; the pay is followed through only where the count
    // was raised to 1, the value that keeps the divisor from being zero.
    if (k.held != 1) return;
    Tune(5);
    BeginExam();
    ASSERT_TRUE(WaitForCatchable());
    ASSERT_GT(WatchUntilCaught(), 0);
    Wait(1.6);
    ASSERT_TRUE(L()->finished());
    // One cheater carries the whole range: 10 + 10 / 1 x 1 = 20.
    EXPECT_EQ(L()->RewardCash, 20);
    EXPECT_EQ(TextOf(L()->goodBadText), "Excellent");
}

INSTANTIATE_TEST_SUITE_P(Counts, FindTheCheaterCountTest,
                         ::testing::Values(CountCase{0, 1}, CountCase{-4, 1}, CountCase{50, kFindTheCheaterSeats}));

// --- the bot and the dump ---

TEST_F(FindTheCheaterTest, TheBotCatchesEveryCheaterThroughThePointer) {
    StartExamDay(3);
    // The shipped timings: 5 to 9 s pauses, 4 to 5 s episodes.
    bool down = false;
    // The bot is not asked again until this time, while the frames in between are still stepped.
    double busyUntil = 0;
    std::set<std::string> caught;
    // Gives up after 5400 turns of the loop, so a bot that gets stuck fails the checks below
    // instead of hanging. L() is tested first because the level may no longer be current.
    for (int f = 0; f < 60 * 90 && L() && !L()->LevelCompletePanel->activeSelf(); ++f) {
        // The small margin absorbs rounding in the summed frame times, which could otherwise delay
        // the bot by a frame.
        if (Time::unscaledTime + 1e-9 >= busyUntil) {
            BotMove m = FindTheCheaterBot::Play(*L());
            switch (m.kind) {
                case BotMove::Kind::Wait: busyUntil = Time::unscaledTime + m.seconds; break;
                case BotMove::Kind::Tap:
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Input::InjectPointer(PointerAction::Down, m.at);
                    // A step between down and up lets the game see the press on one frame and the
                    // release on a later one.
                    Step();
                    Input::InjectPointer(PointerAction::Up, m.at);
                    busyUntil = Time::unscaledTime + m.seconds;
                    break;
                case BotMove::Kind::Press:
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Input::InjectPointer(PointerAction::Down, m.at);
                    down = true;
                    break;
                case BotMove::Kind::MoveTo: {
                    glm::vec2 from = Input::mousePosition();
                    // A glide of 0.1 s becomes 6 frames, each covering a sixth of the way, and the
                    // last lands exactly on the goal. The minimum of 1 makes a move of zero
                    // seconds still arrive.
                    int frames = std::max(1, static_cast<int>(std::lround(m.seconds * 60)));
                    for (int i = 1; i <= frames; ++i) {
                        Input::InjectPointer(PointerAction::Move, from + (m.at - from) * (float(i) / frames));
                        Step();
                    }
                    break;
                }
                case BotMove::Kind::Release:
                    Input::InjectPointer(PointerAction::Up, Input::mousePosition());
                    down = false;
                    break;
            }
        }
        if (CheaterStudent* c = Cheater(); c && c->isCheating) {
            nlohmann::json d = L()->Describe();
            EXPECT_EQ(d["phase"], "cheating");
            EXPECT_EQ(d["cheater"], c->gameObject()->name);
        }
        Step();
    }
    (void)down;
    ASSERT_TRUE(L());
    EXPECT_TRUE(L()->LevelCompletePanel->activeSelf()) << L()->Describe().dump();
    EXPECT_EQ(L()->correctChoices, 3);
    EXPECT_EQ(TextOf(L()->goodBadText), "Excellent");
}

TEST_F(FindTheCheaterTest, TheDumpShowsThePhaseTheCheaterAndTheMeter) {
    StartExamDay(2);
    Tune(5);
    nlohmann::json d = L()->Describe();
    EXPECT_EQ(d["phase"], "intro");
    EXPECT_EQ(d["type"], "FindTheCheater");
    EXPECT_TRUE(d["startButtonLive"].get<bool>());
    BeginExam();
    ASSERT_TRUE(WaitForCatchable());
    PointAt(Cheater());
    Step(31);
    // Aimed again without a step, so the dump's drag distance is measured from a view that is
    // exactly on the student.
    PointAt(Cheater());
    d = L()->Describe();
    EXPECT_EQ(d["phase"], "cheating");
    EXPECT_EQ(d["cheater"], Cheater()->gameObject()->name);
    EXPECT_TRUE(d["cheaterCatchable"].get<bool>());
    EXPECT_TRUE(d["watched"].get<bool>());
    // 30 counted frames at 0.5/60 make 0.25; the extra step lets the camera catch up first.
    EXPECT_NEAR(d["meter"].get<float>(), 0.25f, 0.02f);
    EXPECT_EQ(d["cheatersToCatch"], 2);
    EXPECT_EQ(d["taskText"], "Find 2 cheater");
    EXPECT_LT(glm::length(glm::vec2(d["dragToCheater"][0].get<float>(), d["dragToCheater"][1].get<float>())), 1.0f)
        << "already on the cheater";
}

}  // namespace
