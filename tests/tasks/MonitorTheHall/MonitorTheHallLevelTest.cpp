/*
 * Plays the hall patrol in a stepped game, partly by calling the level's buttons and partly by
 * injecting pointer events. The fixture starts a hall from two task lists, then walks it to the
 * first dialog or on to the bully, where the stun gun and the extinguisher come into play.
 * Students are met by index: 0 and 1 are judged by their lists, 2 is the bully and 3 the victim.
 * Progress is read from the phase in View() and from correctChoices, which rises with each right
 * decision. The ad flags and the sound setting are shared static state, so the fixture sets them
 * before each test.
 */
#include "tasks/TaskFixture.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/camera/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/Random.h"
#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/StudentModel.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevel.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevelTemplate.h"
#include "tasks/Shared/FireExtinguisher.h"
#include "tasks/Shared/HallStudents.h"
#include "tasks/Shared/StunGun.h"
#include "tasks/TaskList.h"

namespace {

std::vector<HallStudentTask> Tasks(std::initializer_list<bool> marks) {
    std::vector<HallStudentTask> out;
    int i = 0;
    for (bool m : marks) out.push_back({"Line " + std::to_string(i++), m});
    return out;
}

class MonitorTheHallTest : public TaskFixture {
protected:
    MonitorTheHallTest() : TaskFixture(11) {}
    // With both ad flags off, StunButton and SprayButton open their tool at once. A test that
    // wants the ads turns the flags on again after this and before StartHall.
    void SetUp() override {
        TaskFixture::SetUp();
        FbRemoteValues::stunRewardAdEnabled = false;
        FbRemoteValues::sprayRewardAdEnabled = false;
        Settings::SetIsSfx(true);
    }
    void TearDown() override {
        FbRemoteValues::stunRewardAdEnabled = true;
        FbRemoteValues::sprayRewardAdEnabled = true;
        TaskFixture::TearDown();
    }

    // A hall of the shipped layout with these two task lists; pay 10 to 40.
    void StartHall(std::vector<HallStudentTask> first = Tasks({true, true, true}),
                   std::vector<HallStudentTask> second = Tasks({true, false}), bool withAds = false) {
        auto values = std::make_shared<MonitorTheHallLevelValues>();
        values->tasksData = {{std::move(first)}, {std::move(second)}};
        Day d = TaskDay("MonitorTheHallLevel", 1, "PracticeLevel");
        d.subjectDatas[0].maxPay = 40;
        d.levelsData[0].levelValues = values;
        GameData::SetCharacterType(CharacterType::Female);
        StartGame({d}, !withAds);
        if (withAds) fake = StartAds();
        ASSERT_TRUE(L());
    }
    // Looked up on each call, so it follows a change of level. UntilPhase and the bot loop test
    // the result for null before using it.
    MonitorTheHallLevel* L() { return gm().currentLevel.As<MonitorTheHallLevel>().get(); }
    HallView V() { return L()->View(); }
    // Gives false when the phase is not reached within the limit, so callers wrap it in an assert.
    bool UntilPhase(HallView::Phase p, double seconds = 10) {
        return StepUntil([&] { return L() && V().phase == p; }, seconds);
    }
    // Starts the patrol and walks to the first dialog.
    void ToFirstStudent() {
        L()->StartMonitoring();
        ASSERT_TRUE(UntilPhase(HallView::Phase::Judging));
    }
    // Makes fixed choices, whatever the lists say: let the first go, send the second to the
    // principal. With the default lists both are right and correctChoices is 2 on arrival; with
    // two good lists it is 1. Tests therefore compare with a count taken after this call.
    void ToBully() {
        ToFirstStudent();
        L()->LetGoButton();
        ASSERT_TRUE(UntilPhase(HallView::Phase::Judging));
        L()->SendToPrincipleOffice();
        ASSERT_TRUE(UntilPhase(HallView::Phase::Bully));
    }
    Object* Bully() { return L()->students[2]->gameObject(); }
    // A hit record on a student's model collider, for driving a tool's step directly.
    RaycastHit HitOn(int student) {
        // Just the collider and the point are filled in; the other fields keep their defaults. The
        // point lies one unit above the model's origin.
        RaycastHit hit;
        StudentModel* m = L()->students[student]->model.get();
        hit.collider = Ref<Collider>(m->gameObject()->GetComponentInChildren<Collider>());
        hit.point = m->gameObject()->transform.Position() + glm::vec3(0, 1, 0);
        return hit;
    }
    // These inject the raw event and do not advance the game. A Step between a press and its
    // release lets each be seen in its own frame.
    void Press(glm::vec2 at) { Input::InjectPointer(PointerAction::Down, at); }
    void Move(glm::vec2 at) { Input::InjectPointer(PointerAction::Move, at); }
    void Release(glm::vec2 at) { Input::InjectPointer(PointerAction::Up, at); }
    // Drags start here because a press at this spot must reach the tool and not a UI control.
    glm::vec2 Middle() { return {270, 430}; }

    // Stays null unless StartHall is called with withAds.
    FakeAdNetwork* fake = nullptr;
};

// --- judging by the list ---

TEST_F(MonitorTheHallTest, EachChoiceIsJudgedByTheStudentsList) {
    // Both choices against an all-good list and a list with one bad line, which covers the four
    // outcomes.
    struct Case {
        std::vector<HallStudentTask> list;
        bool letGo;
        bool right;
    } cases[] = {
        {Tasks({true, true}), true, true},
        {Tasks({true, true}), false, false},
        {Tasks({true, false}), true, false},
        {Tasks({true, false}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.letGo ? "let go" : "principal") + (c.right ? ", right" : ", wrong"));
        // Each case gets a new game by closing the fixture and opening it again. The calls still
        // pair up: the first TearDown ends the framework's own SetUp, and the framework's TearDown
        // ends the last SetUp here.
        TearDown();
        SetUp();
        StartHall(c.list);
        ToFirstStudent();
        if (c.letGo) L()->LetGoButton();
        else L()->SendToPrincipleOffice();
        EXPECT_EQ(L()->correctChoices, c.right ? 1 : 0);
        EXPECT_FALSE(L()->studentTaskDialog->activeSelf());
        // A second tap on the closed dialog judges nothing more.
        L()->LetGoButton();
        L()->SendToPrincipleOffice();
        EXPECT_EQ(L()->correctChoices, c.right ? 1 : 0);
    }
}

TEST_F(MonitorTheHallTest, TheDialogShowsOnlyTheCurrentStudentsLines) {
    // The longer list comes first on purpose: only going from four lines to one can show rows left
    // over from the previous student.
    StartHall(Tasks({true, true, true, true}), Tasks({false}));
    ToFirstStudent();
    EXPECT_EQ(V().lines.size(), 4u);
    L()->LetGoButton();
    ASSERT_TRUE(UntilPhase(HallView::Phase::Judging));
    HallView v = V();
    ASSERT_EQ(v.lines.size(), 1u) << "the three unused lines are hidden, not left from the first student";
    EXPECT_EQ(v.lines[0], "Line 0");
    EXPECT_FALSE(v.linesGood[0]);
    EXPECT_FALSE(L()->tasksBg[1]->gameObject()->activeSelf());
}

TEST_F(MonitorTheHallTest, ThePatrolIsPaidOnTheJudgedStudentsAndTopsOutAtPerfect) {
    StartHall();
    ToFirstStudent();
    EXPECT_EQ(V().type, HallStudentType::Normal);
    L()->LetGoButton();
    // The bell counts judged students (it fills 1 s after a let-go, over 0.5 s).
    Wait(1.6);
    // One judged out of three, the two listed students and the bully. The 1.6 s wait covers the 1
    // s delay and the 0.5 s fill with 0.1 s to spare.
    EXPECT_NEAR(L()->schoolBellFiller->fillAmount(), 1.0f / 3, 1e-3f);
    ASSERT_TRUE(UntilPhase(HallView::Phase::Judging));
    L()->SendToPrincipleOffice();
    ASSERT_TRUE(UntilPhase(HallView::Phase::Bully));
    EXPECT_EQ(L()->currentStudentIndex, 2);
    EXPECT_TRUE(L()->bullyStudentButtons->activeSelf());
    // The bully has no task list; sending him to the principal is what counts as right, and it
    // makes the third correct choice.
    L()->SendToPrincipleOffice();
    ASSERT_TRUE(StepUntil([&] { return L()->LevelCompletePanel->activeSelf(); }));
    EXPECT_EQ(L()->correctChoices, 3);
    EXPECT_EQ(TextOf(L()->goodBadText), "Perfect") << "the victim is not judged, so all three right is perfect";
    EXPECT_EQ(L()->RewardCash, 40) << "10 + 3 x (30 / 3): the top of the range, never above it";
    EXPECT_EQ(TextOf(L()->correctChoicesText), "3 students deciplined correctly.");
    EXPECT_TRUE(L()->shower->activeSelf());
    EXPECT_NEAR(L()->schoolBellFiller->fillAmount(), 1.0f, 1e-3f);
}

TEST_F(MonitorTheHallTest, LettingTheBullyGoIsWrongAndTheVictimRunsOff) {
    StartHall();
    ToBully();
    Object* victim = L()->students[3]->gameObject();
    glm::vec3 at = victim->transform.Position();
    // No choice has been made yet, so the movement comes from meeting the bully and not from the
    // button below.
    Wait(1.5);
    EXPECT_GT(glm::length(victim->transform.Position() - at), 1.0f) << "confronting the bully sets the victim running";
    int before = L()->correctChoices;
    L()->LetGoButton();
    EXPECT_EQ(L()->correctChoices, before);
    ASSERT_TRUE(StepUntil([&] { return L()->LevelCompletePanel->activeSelf(); }));
}

// --- walking ---

TEST_F(MonitorTheHallTest, AWalkWithNoSpeedStillArrivesAndFootstepsRespectTheSoundSetting) {
    StartHall();
    Settings::SetIsSfx(false);
    L()->speed = 0;
    L()->StartMonitoring();
    // Three frames put the walk under way but well short of arrival, so silence here is not just
    // the silence after a walk.
    Step(3);
    EXPECT_FALSE(L()->footStepLoop->isPlaying()) << "no loop with sound effects off";
    ASSERT_TRUE(UntilPhase(HallView::Phase::Judging, 5)) << "the walk ends: speed is mended to the default";
    EXPECT_GT(L()->speed, 0);
    EXPECT_TRUE(Log::Contains("would never arrive"));

    // Turned on while standing at the dialog, so the sound is expected from the next walk.
    Settings::SetIsSfx(true);
    L()->LetGoButton();
    ASSERT_TRUE(StepUntil([&] { return L()->footStepLoop->isPlaying(); }, 4)) << "the next walk sounds";
    ASSERT_TRUE(UntilPhase(HallView::Phase::Judging));
    EXPECT_FALSE(L()->footStepLoop->isPlaying()) << "and stops on arrival";
}

// --- the tools ---

TEST_F(MonitorTheHallTest, TheStunShocksOnceAndCompletes375SecondsAfterTheHit) {
    StartHall();
    ToBully();
    L()->StunButton();
    ASSERT_EQ(V().phase, HallView::Phase::Stun);
    StunGun* gun = L()->stunGun.get();
    ASSERT_TRUE(gun->gun->activeSelf());
    HallStudents* bully = L()->students[2].get();
    SkinnedMeshRenderer* body = bully->model->gameObject()->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(body);

    // A shot at the victim is no stun of the bully.
    L()->students[3]->gameObject()->SetActive(true);
    // The target is the student's object while IsTarget is asked about the model's object, so the
    // check has to accept the model as part of the student.
    gun->target = Ref<Object>(Bully());
    EXPECT_FALSE(gun->IsTarget(L()->students[3]->model->gameObject()));
    EXPECT_TRUE(gun->IsTarget(bully->model->gameObject()));

    // Aim through real drags, then lift to fire.
    glm::vec2 d = gun->DragToward(Bully()->transform.Position() + glm::vec3(0, 1, 0), Camera::main());
    Press(Middle());
    Step();
    // DragToward gives an offset, not a screen position, so it is added to the point of the press.
    // The release uses the same place to keep the aim steady.
    Move(Middle() + d);
    Step();
    Release(Middle() + d);
    Step();
    ASSERT_EQ(gun->shotsFired(), 1);
    ASSERT_TRUE(gun->stunned) << "the shot hit the bully";
    // Taken after the step that fired, so it can be up to a frame late; the 0.05 s tolerance below
    // is three frames at 60 a second.
    double hit = Time::time;
    int correct = L()->correctChoices;
    // A second shot during the shock starts no second shock.
    Press(Middle());
    Step();
    Release(Middle());
    Step();
    Wait(1.0);
    // One second into the shock nothing has been counted, so neither the hit nor the second shot
    // completes it early.
    EXPECT_EQ(L()->correctChoices, correct);
    ASSERT_TRUE(StepUntil([&] { return L()->correctChoices > correct; }, 4));
    EXPECT_NEAR(Time::time - hit, StunGun::kShockSeconds, 0.05);
    // Checked in the very frame the choice is counted: the body is visible again, the skeleton is
    // hidden and the gun is off.
    EXPECT_TRUE(body->enabled()) << "ends as it began";
    EXPECT_FALSE(bully->skeletonRenderer->enabled());
    EXPECT_FALSE(gun->enabled());
    ASSERT_TRUE(StepUntil([&] { return L()->LevelCompletePanel->activeSelf(); }));
    // Compared again once the panel is up, so a stun that counted twice would show as correct + 2.
    EXPECT_EQ(L()->correctChoices, correct + 1);
}

TEST_F(MonitorTheHallTest, SprayFillsInOneSecondOnTheBullyOnlyAndDrainsOnlyWithoutAFinger) {
    StartHall();
    ToBully();
    L()->SprayButton();
    ASSERT_EQ(V().phase, HallView::Phase::Spray);
    FireExtinguisher* ext = L()->fireExtinguisher.get();
    EXPECT_TRUE(ext->fillerBar->activeSelf());

    // The fleeing victim and the judged students do not count.
    ext->ShootAction(HitOn(3));
    ext->ShootAction(HitOn(0));
    EXPECT_EQ(ext->Fill(), 0);
    // Half a second of spraying frames on the bully.
    for (int i = 0; i < 30; ++i) ext->ShootAction(HitOn(2));
    // Each call adds one frame's share: 30 calls at 60 frames a second make 0.5. No Step runs
    // between them, so draining cannot mix in.
    EXPECT_NEAR(ext->Fill(), 0.5f, 0.02f);
    int correct = L()->correctChoices;
    // A finger on a UI control is still a finger: nothing drains.
    glm::vec2 ui = Find("HUD/SettingsButton")->GetComponent<RectTransform>()->ScreenCenter();
    Press(ui);
    // Long enough to tell: at the drain rate measured below, 30 frames would take away 0.5 and
    // empty the bar.
    Step(30);
    EXPECT_NEAR(ext->Fill(), 0.5f, 0.02f);
    Release(ui);
    Step();
    if (Settings* s = Settings::instance.get()) s->ClosePanel();
    // With no finger at all it drains at emptyRate.
    float f = ext->Fill();
    Step(15);
    // Fifteen frames are a quarter of a second and take away 0.25, a rate of one full bar per
    // second.
    EXPECT_NEAR(ext->Fill(), f - 0.25f, 0.03f);
    // Real holding on the bully: one second of frames fills the bar and completes.
    glm::vec2 d = ext->DragToward(Bully()->transform.Position() + glm::vec3(0, 1, 0), Camera::main());
    Press(Middle());
    Step();
    Move(Middle() + d);
    // The bar starts from about 0.23 here, so about 0.77 s of spraying remains. The 1.3 s limit
    // leaves room for the drag to reach the bully.
    ASSERT_TRUE(StepUntil([&] { return L()->correctChoices > correct; }, 1.3));
    EXPECT_FALSE(ext->enabled()) << "switched off on the first completion";
    Release(Middle() + d);
    Step();
    EXPECT_GT(ext->ballsMade(), 10);
}

TEST_F(MonitorTheHallTest, ToolsIgnoreUiPressesAndEndADragReleasedDuringTheCountdown) {
    StartHall();
    ToBully();
    L()->StunButton();
    StunGun* gun = L()->stunGun.get();
    // A press and release on a UI control (the settings button) fires nothing.
    Object* settings = Find("HUD/SettingsButton");
    ASSERT_TRUE(settings);
    {
        glm::vec2 at = settings->GetComponent<RectTransform>()->ScreenCenter();
        Press(at);
        Step();
        Release(at);
        Step();
        EXPECT_EQ(gun->shotsFired(), 0);
        // A click on this button can open the settings panel, which must not be in the way of the
        // drag that follows.
        if (Settings* s = Settings::instance.get()) s->ClosePanel();
        Step();
    }
    // A drag released during the ad countdown: no shot, and the drag is over when input resumes.
    Press(Middle());
    Step();
    ASSERT_TRUE(gun->isDragging);
    // Stands in for the ad countdown: the release arrives while the game takes no input.
    AdsManager::interactable = false;
    Release(Middle());
    Step(3);
    AdsManager::interactable = true;
    // A move with no button held would swing the view if the drag had outlived the countdown.
    Move(Middle() + glm::vec2(80, 0));
    Step(2);
    EXPECT_FALSE(gun->isDragging) << "the view no longer follows a pointer with no button";
    EXPECT_EQ(gun->shotsFired(), 0);
}

TEST_F(MonitorTheHallTest, WithTheFlagsOnTheToolsWaitForTheRewardedAd) {
    FbRemoteValues::stunRewardAdEnabled = true;
    FbRemoteValues::sprayRewardAdEnabled = true;
    // Both lists are good, so ToBully's second choice is a wrong one; the last check uses the
    // count before the button, not a fixed total.
    StartHall(Tasks({true}), Tasks({true}), false);
    for (auto& o : L()->sprayAdIcon) EXPECT_TRUE(o->activeSelf());
    for (auto& o : L()->sprayIcon) EXPECT_FALSE(o->activeSelf());
    ToBully();
    L()->SprayButton();   // no ad network ready: nothing happens, the choice stays open
    L()->StunButton();
    Step();
    EXPECT_EQ(V().phase, HallView::Phase::Bully);
    EXPECT_FALSE(L()->fireExtinguisher->enabled());
    int before = L()->correctChoices;
    L()->SendToPrincipleOffice();   // the principal is always free
    EXPECT_EQ(L()->correctChoices, before + 1);
}

TEST_F(MonitorTheHallTest, TheBotPatrolsTheHallRightThroughTheRealInput) {
    // The reverse of the default lists: the first student must go to the principal and the second
    // be let go, so the bot has to read them to score 3.
    StartHall(Tasks({true, false}), Tasks({true, true}));
    const TaskDefinition* task = FindTask("MonitorTheHallLevel");
    ASSERT_TRUE(task && task->bot);
    bool down = false;
    // A cap of 3600 moves, so a bot that gets stuck ends in the failed assert below instead of an
    // endless loop.
    for (int f = 0; f < 60 * 60 && L() && !L()->LevelCompletePanel->activeSelf(); ++f) {
        BotMove m = task->bot(*L());
        switch (m.kind) {
            case BotMove::Kind::Tap:
                Press(m.at);
                Step();
                Release(m.at);
                break;
            case BotMove::Kind::Press: Press(m.at), down = true; break;
            case BotMove::Kind::MoveTo: Move(m.at); break;
            // Lifts wherever the pointer already is, so a drag ends at its last MoveTo and not at
            // m.at.
            case BotMove::Kind::Release: Release(Input::mousePosition()), down = false; break;
            default: break;
        }
        // Turns the move's seconds into frames, 0.5 into 30. The minimum of one keeps the game
        // advancing when a move is shorter than a frame: 0.01 s would otherwise round down to 0.
        Step(std::max(1, static_cast<int>(m.seconds * 60)));
    }
    ASSERT_TRUE(L() && L()->LevelCompletePanel->activeSelf());
    EXPECT_EQ(L()->correctChoices, 3);
    (void)down;
}

TEST_F(MonitorTheHallTest, TheAimCommandChecksItsWordsAndDragsOntoTheObject) {
    std::vector<TaskCommand> all = AllTaskCommands();
    // The iterator points into all, so that vector has to live as long as it is used.
    auto it = std::find_if(all.begin(), all.end(), [](const TaskCommand& c) { return c.name == "aim"; });
    ASSERT_NE(it, all.end());
    // An empty string means the words are accepted. An object name is required, and a second word
    // has to be a number.
    EXPECT_NE(it->check({}), "");
    EXPECT_NE(it->check({"Bully", "x"}), "");
    EXPECT_EQ(it->check({"Bully", "1.5"}), "");
    StartHall();
    std::string error;
    // No tool is out during the opening of the patrol, so the command gives no moves and explains
    // why in error.
    EXPECT_TRUE(it->moves({"Bully"}, error).empty());
    EXPECT_NE(error.find("no tool"), std::string::npos);
    ToBully();
    L()->SprayButton();
    // Cleared so that the message of the refused call cannot show up in the next assert.
    error.clear();
    std::vector<BotMove> moves = it->moves({"Bully", "1.2"}, error);
    ASSERT_FALSE(moves.empty()) << error;
    // The moves form one whole drag: press first, release last, so the command leaves no finger
    // down.
    EXPECT_EQ(moves.front().kind, BotMove::Kind::Press);
    EXPECT_EQ(moves.back().kind, BotMove::Kind::Release);
}

}  // namespace
