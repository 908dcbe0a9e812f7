/*
 * Plays the marking level through the pointer: generated strokes are drawn into the boxes of each
 * sheet, and the tests follow the paper from classification through verdict and student reaction
 * to the pay panel. StartMark has to run first, then Start, which returns when the first paper can
 * be marked; MarkPaper then handles one sheet and leaves the level in its reaction. Progress is
 * read from the level's view, from the paper and from counted log lines. The later tests drive the
 * same boxes through the mark command, the bot and recorded human drawings.
 */
#include "tasks/TaskFixture.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Input.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioBackend.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UILine.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"
#include "gesture/TemplateReader.h"
#include "tasks/MarkTheBox/MarkImage.h"
#include "tasks/MarkTheBox/MarkStroke.h"
#include "tasks/MarkTheBox/MarkTheBoxLevel.h"
#include "tasks/MarkTheBox/MarkTheBoxLevelValues.h"
#include "tasks/MarkTheBox/MarkTheBoxStudent.h"
#include "tasks/MarkTheBox/MarkTheBoxTask.h"
#include "tasks/MarkTheBox/TestPaper.h"
#include "tasks/TaskList.h"

namespace {

using Phase = MarkTheBoxView::Phase;

// Sheets whose answers deserve these marks (true: a tick).
std::shared_ptr<MarkTheBoxLevelValues> Sheets(const std::vector<std::vector<bool>>& sheets) {
    auto v = std::make_shared<MarkTheBoxLevelValues>();
    v->subject = "Maths";
    int n = 0;
    for (const auto& s : sheets) {
        TestSheetData d;
        // The label number runs on across sheets, so with one answer per sheet "Answer 1" belongs
        // to the second sheet. The start button test uses that to tell which sheet is on the desk.
        for (bool right : s) d.testSheetAnswers.push_back({{}, {}, "Answer " + std::to_string(n++), right});
        v->testSheetsData.push_back(d);
    }
    return v;
}

class MarkTheBoxTest : public TaskFixture {
protected:
    MarkTheBoxTest() : TaskFixture(5, true) {}

    // The marking level with these sheets (class pay 50 to 120), then a practice level.
    void StartMark(std::shared_ptr<MarkTheBoxLevelValues> values, bool tutorial = false) {
        Day d = TaskDay("MarkTheBoxLevel", 1);
        d.subjectDatas[0].minPay = 50;
        d.subjectDatas[0].maxPay = 120;
        d.levelsData[0].levelValues = values;
        d.levelsData[0].isTutorial = tutorial;
        StartGameAsTeacher({d});
        ASSERT_TRUE(L()) << "the day's first level is the marking task";
    }
    MarkTheBoxLevel* L() { return gm().currentLevel.As<MarkTheBoxLevel>().get(); }
    // Returned by value, so it shows the level at the moment of the call. Loops call it again
    // after each step instead of keeping a copy.
    MarkTheBoxView V() { return L()->View(); }
    TestPaper& Paper() { return *L()->testPaper; }
    // at() throws on a box number the paper does not have, which ends the test with an error
    // rather than reading past the list.
    MarkImage& Box(int i) { return *Paper().markImages.at(i); }

    // Checks before each step too, so a state already reached counts at once.
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        // Replaces the fixture's helper of the same name inside these tests. Ten seconds mean up
        // to 600 steps and one last check after them, so a state reached on the final step still
        // counts.
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (done()) return true;
            Step();
        }
        return done();
    }
    // Finger moves as autoplay plays them: one pointer event a frame.
    void Play(const std::vector<BotMove>& moves) {
        // The time of a MoveTo is ignored: each one takes a single frame, so the number of moves
        // sets how long a stroke lasts.
        for (const BotMove& m : moves) {
            switch (m.kind) {
                case BotMove::Kind::Wait: Wait(m.seconds); break;
                case BotMove::Kind::Tap:
                    // The pointer is brought to the spot before it goes down, so the press does
                    // not start from wherever the last stroke ended.
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Input::InjectPointer(PointerAction::Down, m.at);
                    Step();
                    Input::InjectPointer(PointerAction::Up, m.at);
                    Step();
                    Wait(m.seconds);
                    break;
                case BotMove::Kind::Press:
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Input::InjectPointer(PointerAction::Down, m.at);
                    Step();
                    break;
                case BotMove::Kind::MoveTo:
                    Input::InjectPointer(PointerAction::Move, m.at);
                    Step();
                    break;
                case BotMove::Kind::Release:
                    // A release carries no position of its own to use, so the finger is lifted
                    // where the pointer stands.
                    Input::InjectPointer(PointerAction::Up, Input::mousePosition());
                    Step();
                    break;
            }
        }
    }
    glm::vec2 Centre(int box) { return Box(box).GetComponent<RectTransform>()->ScreenCenter(); }
    glm::vec2 Size(int box) { return Box(box).GetComponent<RectTransform>()->ScreenBounds().size(); }
    // Position and size are read from the screen at the moment of the call, so the paper must have
    // come to rest first; Start and MarkPaper see to that.
    void Draw(int box, bool tick, uint32_t seed = 1) { Play(MarkStroke::Moves(tick, Centre(box), Size(box), seed)); }

    void Start() {
        Click(L()->startButton.get());
        // Waiting for the phase instead of a fixed time keeps the helper right if the paper's way
        // to the desk takes longer.
        ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Marking; })) << L()->Phase();
    }
    // Marks the paper's boxes and waits for the reaction to start.
    void MarkPaper(const std::vector<bool>& marks) {
        ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Marking; })) << L()->Phase();
        // Each box gets its own seed, so the marks on one sheet differ in slant. The list should
        // hold one mark for each answer: the paper is judged after its last box, and with fewer
        // marks the wait below runs out.
        for (size_t i = 0; i < marks.size(); ++i) Draw(static_cast<int>(i), marks[i], static_cast<uint32_t>(i + 7));
        ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Reacting; })) << L()->Phase();
    }
    void WaitForPanel() {
        ASSERT_TRUE(StepUntil([&] { return L()->LevelCompletePanel->activeInHierarchy(); }, 15));
    }
    int LogCount(const std::string& needle) {
        int n = 0;
        // Counts matching lines, not matches, so a line that holds the text twice adds 1.
        for (const std::string& l : Log::Lines()) n += l.find(needle) != std::string::npos;
        return n;
    }
};

// --- the queue -------------------------------------------------------------------------------

TEST_F(MarkTheBoxTest, QueueStepsUpOneGapPerSheetAndTheBellFills) {
    StartMark(Sheets({{true}, {false}, {true}}));
    auto& st = L()->students;
    ASSERT_EQ(st.size(), 3u);
    const glm::vec3 desk = L()->studentCheckingPos->transform.Position();
    const glm::vec3 fwd = L()->gameObject()->transform.Forward();
    for (int i = 0; i < 3; ++i) {
        // Student 0 stands at the desk, and each one after that is a further gap along the level's
        // forward direction, so student 2 is two gaps away.
        EXPECT_LT(glm::length(st[i]->gameObject()->transform.Position() - (desk + fwd * (i * L()->studentPosGap))), 1e-4f);
        EXPECT_TRUE(st[i]->model) << "student " << i << " has a look";
    }
    Start();
    const float fills[] = {1 / 3.0f, 2 / 3.0f};
    for (int s = 0; s < 2; ++s) {
        // A tick on the first sheet and a cross on the second, which is the right mark for both.
        MarkPaper({s == 0});
        ASSERT_TRUE(StepUntil([&] { return L()->currentStudentIndex == s + 1; }));
        // Leaves time for the student's exit, the next one's step to the desk and the bell's fill
        // before they are compared.
        Wait(0.6);
        EXPECT_FALSE(st[s]->gameObject()->activeSelf()) << "student " << s << " walked off";
        EXPECT_LT(glm::length(st[s + 1]->gameObject()->transform.Position() - desk), 1e-3f) << "the next is at the desk";
        EXPECT_NEAR(L()->schoolBellFiller->fillAmount(), fills[s], 1e-3f);
    }
    MarkPaper({true});
    WaitForPanel();
    EXPECT_NEAR(L()->schoolBellFiller->fillAmount(), 1.0f, 1e-3f);
    // One such line per sheet: more would mean that a paper was handed over twice.
    EXPECT_EQ(LogCount("PaperAnim"), 3);
}

// --- pay and grade -------------------------------------------------------------------------

struct PayCase {
    const char* name;
    int right;          // of 4 sheets
    int pay;
    const char* grade;
};
class MarkTheBoxPay : public MarkTheBoxTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(MarkTheBoxPay, PaysByCorrectSheets) {
    const PayCase& c = GetParam();
    StartMark(Sheets({{true, false}, {true, false}, {true, false}, {true, false}}));
    Start();
    // The cross on the second answer is right, so the first c.right sheets are correct. With right
    // = 1, sheet 0 gets tick and cross, and sheets 1 to 3 get two ticks.
    for (int s = 0; s < 4; ++s) MarkPaper({true, s >= c.right});   // a tick on the wrong answer spoils the sheet
    WaitForPanel();
    EXPECT_EQ(L()->correctChoices, c.right);
    // The share per sheet is a whole number: 70 / 4 is cut to 17. Four right sheets pay 50 + 68 =
    // 118, not 120; one pays 67 and none pays the minimum of 50.
    EXPECT_EQ(TextOf(L()->rewardText), "$" + std::to_string(c.pay));
    EXPECT_EQ(TextOf(L()->goodBadText), c.grade);
    EXPECT_EQ(TextOf(L()->correctChoicesText), std::to_string(c.right) + " exams answered correctly.");
    EXPECT_EQ(Prefs::GetInt("Tutorial", 0), 1);
    EXPECT_FALSE(L()->hands->activeSelf());
    Wait(1);
    // No correct sheet: the teacher only slumps; no shocked face and no cheer.
    EXPECT_EQ(audio->Played("MaleHurray") > 0, c.right > 0);
    EXPECT_EQ(L()->ChosenTeacher()->GetExpression() == Expression::Happy, c.right > 0);
}

INSTANTIATE_TEST_SUITE_P(Sheets, MarkTheBoxPay,
                         ::testing::Values(PayCase{"AllFour", 4, 118, "Perfect"}, PayCase{"One", 1, 67, "Good"},
                                           PayCase{"None", 0, 50, "Bad"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- the verdict -----------------------------------------------------------------------------

struct VerdictCase {
    const char* name;
    std::vector<bool> answers;   // what each box deserves
    std::vector<bool> marks;     // what the player draws
    // Index into the level's stamps. In the cases with several boxes it equals the number of ticks
    // drawn; a single box takes 5 for a tick and 0 for a cross.
    int stamp;
    // Follows what was drawn, not whether it was right: the student is happy with more ticks than
    // crosses, and a tie counts as sad.
    bool happy;
    // True when each mark matches its answer. A wrong single tick therefore gives a happy student
    // and a bad paper.
    bool good;
};
class MarkTheBoxVerdict : public MarkTheBoxTest, public ::testing::WithParamInterface<VerdictCase> {};

TEST_P(MarkTheBoxVerdict, StampFaceAndTints) {
    const VerdictCase& c = GetParam();
    // The extra sheet keeps the judged one from being the level's last, so the reaction is not
    // mixed with the ending.
    StartMark(Sheets({c.answers, {true}}));
    Start();
    ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Marking; }));
    for (size_t i = 0; i < c.marks.size(); ++i) Draw(static_cast<int>(i), c.marks[i], static_cast<uint32_t>(i + 3));
    // The tints are read after the paper has been judged, as they show the verdict on each box.
    ASSERT_TRUE(StepUntil([&] { return Paper().evaluated(); }));
    for (size_t i = 0; i < c.marks.size(); ++i) {
        EXPECT_EQ(Box(static_cast<int>(i)).mark, c.marks[i]) << "box " << i;
        // The tint tells whether the mark was right, while the ink colour checked below tells
        // which mark was read. A rightly placed cross is thus a green box with cross-coloured
        // lines.
        const Color want = c.marks[i] == c.answers[i] ? Color(0, 1, 0, 1) : Color(1, 0, 0, 1);
        EXPECT_EQ(Box(static_cast<int>(i)).redFade->color, want) << "box " << i;
        for (auto& line : Box(static_cast<int>(i)).lineRendererList)
            EXPECT_EQ(line->color, c.marks[i] ? MarkImage::kTickColor : MarkImage::kCrossColor);
    }
    EXPECT_EQ(Paper().greenFade->activeSelf(), c.good);
    ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Reacting; }));
    EXPECT_EQ(V().banner, "");   // the paper is on its way back
    EXPECT_EQ(Paper().perfectMarking->activeSelf(), c.good);
    EXPECT_EQ(Paper().badMarking->activeSelf(), !c.good);
    EXPECT_EQ(L()->lastStamp, c.stamp);
    EXPECT_EQ(L()->correctChoices, c.good ? 1 : 0);
    // The animator flags are set a little after the reaction phase begins.
    Wait(0.6);
    Animator* a = L()->students[0]->model->animator.get();
    EXPECT_EQ(a->GetBool("Happy"), c.happy);
    EXPECT_EQ(a->GetBool("Sad"), !c.happy);
}

INSTANTIATE_TEST_SUITE_P(
    Papers, MarkTheBoxVerdict,
    ::testing::Values(VerdictCase{"TwoTicksOneCross", {true, true, false}, {true, true, false}, 2, true, true},
                      VerdictCase{"OneTickTwoCrosses", {true, true, true}, {true, false, false}, 1, false, false},
                      VerdictCase{"TieIsSad", {true, false}, {true, false}, 1, false, true},
                      VerdictCase{"SingleTickTopStamp", {false}, {true}, 5, true, false},
                      VerdictCase{"SingleCrossLowestStamp", {false}, {false}, 0, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MarkTheBoxTest, TooFewStampsClampTheIndex) {
    StartMark(Sheets({{true, true, true}}));
    // Leaves the stamps 0 and 1. Three ticks would ask for index 3, which is held to the last one,
    // 1.
    L()->grades.resize(2);
    Start();
    MarkPaper({true, true, true});
    EXPECT_EQ(L()->lastStamp, 1);
    EXPECT_EQ(L()->StampIndex(true, 7, false), 1);
    L()->grades.clear();
    // With no stamps at all there is no last index to hold to, so the result is -1 and a caller
    // must not index with it.
    EXPECT_EQ(L()->StampIndex(true, 2, false), -1);
}

// --- the boxes ---------------------------------------------------------------------------------

// A classified box takes no more input: no tap, no finger dragged in and out of it, makes it
// classify again, and the paper reports its sheet once.
TEST_F(MarkTheBoxTest, ClassifiedBoxIgnoresLaterInputAndThePaperReportsOnce) {
    StartMark(Sheets({{true}, {true}}));
    Start();
    Draw(0, true);
    ASSERT_TRUE(StepUntil([&] { return Box(0).check; }));
    // Counted before the extra input, so the comparison later shows whether anything was
    // classified again.
    const int classified = LogCount(" score ");
    const size_t strokes = Box(0).lineRendererList.size();
    const glm::vec2 c = Centre(0), s = Size(0);
    Play({BotMove::TapAt(c, 0.1f)});
    // The finger goes down one box height away from the centre, crosses the box, leaves to the
    // right, crosses back to the left and lifts outside. This covers entering and leaving with the
    // finger already down as well as the plain tap above.
    Play({BotMove::PressAt(c + glm::vec2(0, s.y)), BotMove::MoveTo(c), BotMove::MoveTo(c + glm::vec2(s.x, 0)),
          BotMove::MoveTo(c), BotMove::MoveTo(c - glm::vec2(s.x, 0)), BotMove::Lift()});
    Box(0).StartCheckTime();
    // Long enough for the wait that StartCheckTime would begin to run out, so a second
    // classification would show in the log.
    Wait(1.5);
    EXPECT_EQ(LogCount(" score "), classified);
    EXPECT_EQ(Box(0).lineRendererList.size(), strokes);
    Paper().CheckMarks();   // a late call after the verdict
    ASSERT_TRUE(StepUntil([&] { return L()->currentStudentIndex == 1; }));
    EXPECT_EQ(L()->correctChoices, 1);
    MarkPaper({true});
    WaitForPanel();
    EXPECT_EQ(L()->correctChoices, 2);
    // One past the last of two sheets; a sheet reported twice would have pushed the index further.
    EXPECT_EQ(L()->currentStudentIndex, 2);
    EXPECT_EQ(LogCount("PaperAnim"), 2);
}

// Two lines drawn within the wait make one drawing of two strokes: one classification.
TEST_F(MarkTheBoxTest, TwoQuickStrokesAreOneCross) {
    StartMark(Sheets({{false}}));
    Start();
    Draw(0, false);
    // Both strokes are drawn and the box is still waiting, which shows that the first stroke alone
    // did not trigger the classification.
    EXPECT_EQ(Box(0).state(), MarkImage::State::Pending);
    ASSERT_TRUE(StepUntil([&] { return Box(0).check; }));
    EXPECT_FALSE(Box(0).mark);
    EXPECT_EQ(Box(0).lineRendererList.size(), 2u);
    // Neighbouring ids at the two ends of the point list mean that the box kept the strokes apart
    // in one drawing.
    EXPECT_EQ(Box(0).PPoints.front().StrokeID + 1, Box(0).PPoints.back().StrokeID);
    EXPECT_EQ(LogCount(" score "), 1);
    // The squeak sounds once for each stroke, the cross sound once for the finished mark.
    EXPECT_EQ(audio->Played("MarkerSqueak"), 2);
    EXPECT_EQ(audio->Played("CrossMark"), 1);
}

// A sheet with fewer answers than the paper's boxes shows only its own rows and is judged
// once those are marked.
TEST_F(MarkTheBoxTest, PaperShowsAsManyBoxesAsTheSheetHasAnswers) {
    StartMark(Sheets({{true, false}}));
    Start();
    ASSERT_EQ(V().boxes.size(), 2u);
    for (int i = 0; i < kMarkTheBoxMaxBoxes; ++i)
        EXPECT_EQ(Box(i).gameObject()->activeInHierarchy(), i < 2) << "box " << i;
    MarkPaper({true, false});
    EXPECT_EQ(L()->correctChoices, 1);
}

// --- the start button ------------------------------------------------------------------------

TEST_F(MarkTheBoxTest, StartButtonHandsOverOnce) {
    StartMark(Sheets({{true}, {true}}));
    Object* start = L()->startButton.get();
    Click(start);
    Click(start);
    L()->TapToStartButton();   // pressed again, e.g. through a stale binding
    MarkPaper({true});
    L()->TapToStartButton();   // during the reaction
    Wait(1);
    // The two clicks and the direct call have handed over one paper, and the call during the
    // reaction has not brought the next one early.
    EXPECT_EQ(LogCount("PaperAnim"), 1);
    ASSERT_TRUE(StepUntil([&] { return V().phase == Phase::Marking; }));
    EXPECT_EQ(L()->currentStudentIndex, 1);
    // The second sheet's label, so no sheet was skipped by the repeated presses.
    EXPECT_EQ(Paper().testData.testSheetAnswers[0].label, "Answer 1");
    EXPECT_FALSE(start->activeSelf());
}

// --- the hints -------------------------------------------------------------------------------

// More boxes than hint panels: no step shows a panel past the last one; the hints end and
// no later slot runs as a tutorial.
TEST_F(MarkTheBoxTest, TutorialHintsStopAtTheLastPanel) {
    StartMark(Sheets({{true, true, false, false}, {true}}), true);
    const int panels = static_cast<int>(L()->tutorialUI.size());
    ASSERT_EQ(panels, 4);
    Start();
    // Gives the index of the one visible panel, -1 when none is visible and -2 when several are,
    // so overlapping hints cannot pass as a valid step.
    auto shown = [&] {
        int n = -1, count = 0;
        for (int i = 0; i < panels; ++i)
            if (L()->tutorialUI[i]->activeSelf()) n = i, ++count;
        return count > 1 ? -2 : n;
    };
    EXPECT_EQ(shown(), 0);
    for (int box = 0; box < 4; ++box) {
        // Ticks for the first two boxes and crosses for the others, the right marks for this
        // sheet.
        Draw(box, box < 2);
        ASSERT_TRUE(StepUntil([&] { return Box(box).check; }));
        // The next hint appears after a delay; the extra 0.05 s puts the check just behind it.
        Wait(TestPaper::kTutorialStepDelay + 0.05);
        // Boxes 0 to 2 bring up panels 1 to 3. After box 3 the next index would be 4, which is
        // past the end, so none may show.
        EXPECT_EQ(shown(), box + 1 < panels ? box + 1 : -1) << "after box " << box;
    }
    EXPECT_EQ(Prefs::GetInt("Tutorial", 0), 1);
    EXPECT_FALSE(gm().IsTutorial(true));
    MarkPaper({true});   // the sheets that follow bring no hints
    EXPECT_EQ(shown(), -1);
    WaitForPanel();
}

TEST_F(MarkTheBoxTest, OrdinarySlotShowsNoHints) {
    StartMark(Sheets({{true, false}}));
    Start();
    MarkPaper({true, false});
    for (const Ref<Object>& h : L()->tutorialUI) EXPECT_FALSE(h->activeSelf());
    EXPECT_TRUE(V().hints.empty());
}

// --- the mark command and the bot ------------------------------------------------------------

TEST_F(MarkTheBoxTest, MarkCommandDrawsThroughThePointer) {
    TaskCommand cmd = MarkCommand();
    EXPECT_EQ(cmd.name, "mark");
    // The check answers with an empty text when the arguments are fine and with a message
    // otherwise: an unknown mark and a missing mark both have to be refused.
    EXPECT_EQ(cmd.check({"A/Box", "tick"}), "");
    EXPECT_NE(cmd.check({"A/Box", "circle"}), "");
    EXPECT_NE(cmd.check({"A/Box"}), "");
    StartMark(Sheets({{true, false}}));
    std::string error;
    EXPECT_TRUE(cmd.moves({"No/Such/Box", "tick"}, error).empty());
    EXPECT_NE(error.find("no object"), std::string::npos) << error;
    Start();
    error.clear();
    // This path does exist, but the object is not a box, which is a different failure from an
    // unknown path. Both return no moves and fill in the error.
    EXPECT_TRUE(cmd.moves({L()->startButton->Path(), "tick"}, error).empty());
    EXPECT_NE(error, "");
    for (int i = 0; i < 2; ++i) {
        // Cleared so that a message from an earlier call is not reported for this one.
        error.clear();
        auto moves = cmd.moves({Box(i).gameObject()->Path(), i == 0 ? "tick" : "cross"}, error);
        ASSERT_FALSE(moves.empty()) << error;
        Play(moves);
    }
    // Waiting for the second box is enough, since the first was drawn earlier and its wait began
    // sooner.
    ASSERT_TRUE(StepUntil([&] { return Box(1).check; }));
    EXPECT_TRUE(Box(0).mark);
    EXPECT_FALSE(Box(1).mark);
    auto d = L()->Describe();
    ASSERT_EQ(d["boxes"].size(), 2u);
    EXPECT_EQ(d["boxes"][0]["mark"], "tick");
    EXPECT_EQ(d["boxes"][1]["mark"], "cross");
    EXPECT_EQ(d["boxes"][1]["path"], Box(1).gameObject()->Path());
}

// The autoplay bot, through its definition: every sheet right, never a press on a marked box.
TEST_F(MarkTheBoxTest, BotMarksEverySheetRight) {
    StartMark(Sheets({{true, false, true}, {false, false, true}, {true, true, true}}));
    const TaskDefinition* task = FindTask("MarkTheBoxLevel");
    ASSERT_TRUE(task && task->bot);
    int pressesOnMarkedBoxes = 0;
    // The limit counts bot moves, not frames, because Play may step several frames for one move.
    // It ends the loop if the bot never finishes.
    for (int f = 0; f < 60 * 60 && L() && !L()->LevelCompletePanel->activeInHierarchy(); ++f) {
        BotMove m = task->bot(*L());
        // Checked before the move is played, while the view still shows the boxes as the bot saw
        // them. A press counts when it falls within half a box width of a classified box's centre.
        if (m.kind == BotMove::Kind::Press)
            for (const auto& b : V().boxes)
                if (b.state == "classified" && glm::length(m.at - b.centre) < b.size.x * 0.5f) ++pressesOnMarkedBoxes;
        Play({m});
    }
    ASSERT_TRUE(L()->LevelCompletePanel->activeInHierarchy());
    EXPECT_EQ(L()->correctChoices, 3);
    EXPECT_EQ(TextOf(L()->goodBadText), "Perfect");
    EXPECT_EQ(pressesOnMarkedBoxes, 0);
    // The share is again a whole number, 70 / 3 cut to 23, so a perfect result stays 1 below the
    // maximum of 120.
    EXPECT_EQ(L()->Describe()["panel"]["reward"], "$119");   // 50 + (70 / 3) x 3
}

// --- real drawings --------------------------------------------------------------------------

// People's ticks and crosses (y flipped into the pointer frame, scaled into the box) replayed
// through the pointer: the shipped templates read nearly all of them right.
TEST_F(MarkTheBoxTest, HumanDrawingsReplayedIntoABox) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(CLASSACT_SHARED_DIR) / "gestures" / "human-marks";
    if (!fs::is_directory(dir)) GTEST_SKIP() << "no shared human drawings at " << dir;
    StartMark(Sheets({{true}}));
    Start();
    MarkImage& box = Box(0);
    box.testPaper.reset();   // the box classifies on its own: the paper never judges
    const glm::vec2 centre = Centre(0), size = Size(0);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(dir))   // subject/speed/mark.xml
        if (e.path().extension() == ".xml") files.push_back(e.path());
    // Directory order is not specified, so sorting makes the sample below the same on each run and
    // machine.
    std::sort(files.begin(), files.end());
    int tried = 0, right = 0;
    std::string misses;
    for (size_t i = 0; i < files.size(); i += 5) {   // every subject, speed and mark, a sample of each
        auto g = TemplateReader::ReadFile(files[i]);
        if (!g || g->points.empty()) continue;
        const bool tick = files[i].filename().string().rfind("check", 0) == 0;
        // The bounds start inverted, so the first point replaces both corners.
        glm::vec2 lo{1e9f}, hi{-1e9f};
        for (const auto& p : g->points) lo = glm::min(lo, {p.X, -p.Y}), hi = glm::max(hi, {p.X, -p.Y});
        // The longer side is scaled to 80% of the box width. A drawing of 200 by 100 in a box 100
        // wide gets the factor 0.4 and ends up 80 by 40, with its proportions kept.
        const float scale = 0.8f * size.x / std::max(hi.x - lo.x, hi.y - lo.y);
        const glm::vec2 mid = (lo + hi) * 0.5f;
        std::vector<BotMove> moves;
        int stroke = -1;
        for (const auto& p : g->points) {
            glm::vec2 at = centre + (glm::vec2(p.X, -p.Y) - mid) * scale;
            // A new stroke id means that the finger was lifted in between. The first stroke has
            // nothing to lift, which the starting value of -1 marks.
            if (p.StrokeID != stroke) {
                if (stroke >= 0) moves.push_back(BotMove::Lift());
                moves.push_back(BotMove::PressAt(at));
                stroke = p.StrokeID;
            } else {
                moves.push_back(BotMove::MoveTo(at));
            }
        }
        moves.push_back(BotMove::Lift());
        // Wipes the previous drawing and its result. StepUntil checks before it steps, so a
        // leftover check flag would be taken for the new answer.
        box.Clear();
        Play(moves);
        ASSERT_TRUE(StepUntil([&] { return box.check; }, 2)) << files[i];
        ++tried;
        if (box.mark == tick) ++right;
        else misses += " " + fs::relative(files[i], dir).string();
    }
    // Makes sure that the rate below rests on a real sample and not on a handful of readable
    // files.
    ASSERT_GT(tried, 40);
    // A rate of 95% in whole numbers: 57 of 60 gives 5700 on both sides and passes, 56 of 60
    // fails.
    EXPECT_GE(right * 100, tried * 95) << right << " of " << tried << " right; missed:" << misses;
}

}  // namespace
