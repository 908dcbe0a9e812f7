/*
 * Plays question levels through injected pointer events and stepped frames, then checks score,
 * pay, marks, hands, timing, the tutorial and destruction. A test builds a one-slot day with
 * StartAsk, presses the ask button once and then repeats a pick and a mark for as long as it
 * needs. The wait helpers step frames until the level's view reports the wanted phase, because a
 * tap sent too early is ignored. Tap points come from that view and are matched to students by
 * seat index. Where a tap could not reach the moment under test, the tests call the level
 * directly.
 */
#include "game/GameFixture.h"

#include <cctype>
#include <functional>
#include <map>
#include <set>

#include "tasks/TaskList.h"
#include "tasks/AskTheClass/AskTheClassLevelTemplate.h"
#include "content/Characters.h"
#include "content/Rooms.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/ui/RectTransform.h"
#include "tasks/AskTheClass/AskTheClassLevel.h"
#include "tasks/AskTheClass/AskTheClassStudent.h"
#include "game/SoundManager.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"

namespace {

using Phase = AskTheClassView::Phase;

// Takes the answers by value and moves them into the question, so a braced list at the call costs
// no second copy.
Question Q(const std::string& text, std::vector<Answer> answers) { return {text, std::move(answers)}; }

// Three questions, each with one right answer among three.
std::vector<Question> ThreeQuestions() {
    // The right answer sits at index 0, 1 and 2 in turn, so a level that always favoured one
    // position would fail.
    return {Q("What is 2 + 2?", {{"4", true}, {"5", false}, {"22", false}}),
            Q("Capital of France?", {{"Rome", false}, {"Paris", true}, {"Lyon", false}}),
            Q("Which is a mammal?", {{"Shark", false}, {"Trout", false}, {"Whale", true}})};
}

// Holds the shared steps of the tests: start a level, wait, tap, pick, mark and look up students.
// The helpers with ASSERT macros return void because those macros need it; the ones that return
// bool are meant to be wrapped in ASSERT_TRUE by the caller.
class AskTheClassTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // Must run before StartAsk, which looks the level template up by name in the catalog.
        RegisterTasks();
    }

    // One day, one ask-the-class slot with these questions, paid by a class of minPay..maxPay.
    void StartAsk(std::vector<Question> questions, bool tutorial = false, int minPay = 100, int maxPay = 200,
                  CharacterType teacher = CharacterType::Male) {
        // The questions go in unchecked, without the JSON parser, so a test can also play data
        // that the parser refuses.
        auto values = std::make_shared<AskTheClassLevelValues>();
        values->questions = std::move(questions);
        auto tmpl = LevelCatalog::Find("AskTheClassLevel");
        ASSERT_TRUE(tmpl);
        Day d;
        // The pay range belongs to the day's subject, while the tutorial flag belongs to the level
        // slot below.
        d.subjectDatas.push_back({"Maths", 0, minPay, maxPay, false});
        d.levelsData.push_back({tutorial, *tmpl, values});
        // The real classrooms and student looks: their seats and colliders are what a tap meets.
        GameData::SetCharacterType(teacher);
        StartGame({d}, false);
        // Set after StartGame but before the first Step, since the level is expected to exist once
        // that step has run.
        gm().roomPrefabs = RoomTemplates();
        gm().studentModelPrefabs = StudentPool();
        Step();
        ASSERT_TRUE(ask());
    }

    // Looks the level up afresh at each call and gives a pointer that owns nothing. A pointer kept
    // by a test is good only until the level is destroyed or StartAsk is called again.
    AskTheClassLevel* ask() { return gm().currentLevel.As<AskTheClassLevel>().get(); }
    // Returns a snapshot by value: it does not follow later frames, so ask again after a Step or a
    // tap.
    AskTheClassView View() { return ask()->View(); }

    // A finger tap through the real input path: down in one frame, up in the next.
    void TapAt(glm::vec2 p) {
        Input::InjectPointer(PointerAction::Down, p);
        Step();
        Input::InjectPointer(PointerAction::Up, p);
        Step();
    }
    // Taps the centre of a UI object without asking whether it is live. That makes it the helper
    // for taps that should be ignored, where PressAsk would wait in vain and Mark would fail its
    // assertion.
    void TapUi(Object* o) {
        ASSERT_TRUE(o);
        TapAt(o->GetComponent<RectTransform>()->ScreenCenter());
    }
    // Tests the condition before each frame, so one that already holds costs no frame. The limit
    // counts 60 frames to the second: the default 5 s is at most 300 steps. The condition is run
    // once more for the result, so it must have no side effects.
    bool WaitFor(const std::function<bool()>& done, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
    // Until every student holding an answer has a hand up, each with a tap point, and the
    // camera holds still, so the points are good.
    bool WaitForHands() {
        return WaitFor([&] {
            AskTheClassView v = View();
            size_t holders = 0;
            // An empty statement means the student has nothing to say, either from the start or
            // after a rejection, and so is not expected to raise a hand.
            for (auto& s : ask()->students) holders += s->answer.answerStatement.empty() ? 0 : 1;
            return v.phase == Phase::Picking && v.cameraSettled && Raised() == static_cast<int>(holders) &&
                   v.raisedHands.size() == holders;
        });
    }
    // One press serves the whole level; later questions follow from the marks without another
    // press.
    void PressAsk() {
        ASSERT_TRUE(WaitFor([&] { return View().askButtonLive; }));
        TapAt(View().askButton);
    }
    // Taps the raised hand of the student holding an answer that passes `want`.
    bool PickWhere(const std::function<bool(const Answer&)>& want) {
        // Waiting for all the hands matters: an answer whose holder has not risen yet has no tap
        // point and would look missing.
        if (!WaitForHands()) return false;
        // The loop's range binds to a member of the temporary view, which keeps that whole
        // snapshot alive until the loop ends.
        for (const AskTheClassView::Hand& h : View().raisedHands)
            if (want(ask()->students[h.seat]->answer)) {
                // Returns after the first match, so at most one student is tapped. The result is
                // true once the level accepts marks, not merely when the tap is sent.
                TapAt(h.point);
                return WaitFor([&] { return View().phase == Phase::Marking; });
            }
        // No raised hand passed the condition; nothing was tapped and the level is still in its
        // picking phase.
        return false;
    }
    bool PickCorrect() { return PickWhere([](const Answer& a) { return a.isCorrect; }); }
    bool PickWrong() { return PickWhere([](const Answer& a) { return !a.isCorrect; }); }
    // The points come from the view and not from the button objects, so this also works while a
    // tutorial hint stands in for the two buttons.
    void Mark(bool right) {
        AskTheClassView v = View();
        ASSERT_TRUE(v.markLive);
        TapAt(right ? v.rightButton : v.wrongButton);
    }
    int Raised() {
        int n = 0;
        for (auto& s : ask()->students) n += s->HandRaised ? 1 : 0;
        return n;
    }
    // Finds the first student in seat order with exactly this text, or null. An empty text
    // therefore finds the first student without an answer, and after a rejection there can be
    // several.
    AskTheClassStudent* Holder(const std::string& answer) {
        for (auto& s : ask()->students)
            if (s->answer.answerStatement == answer) return s.get();
        return nullptr;
    }
    // Compares addresses and gives the index in the students list, the same numbering as a hand's
    // seat; -1 if the student is not in the class.
    int SeatOf(const AskTheClassStudent* st) {
        for (size_t i = 0; i < ask()->students.size(); ++i)
            if (ask()->students[i].get() == st) return static_cast<int>(i);
        return -1;
    }
};

// --- a whole level through the real input path ----------------------------------------

struct PlayCase {
    // One letter per question is enough because each of the three outcomes moves on to the next
    // question. Rejecting a wrong answer would not, so it has no letter here.
    const char* plan;   // per question: R accept the right answer, W accept a wrong one, X reject the right one
    int correct;
    const char* pay;
    const char* grade;
    const char* count;
    bool shower;
};

// The division drops the remainder, so a perfect class earns 100 + 3 x 33 = 199 and not 200. Two
// right give 166, one gives 133, and none still gives the minimum of 100.
TEST_F(AskTheClassTest, CorrectAnswersAreCountedAndPaidFromTheClassRange) {
    // minPay 100, maxPay 200, 3 questions: each right answer is worth (100 / 3) = 33.
    const PlayCase cases[] = {
        {"RRR", 3, "$199", "Excellent", "3 questions answered correctly.", true},
        {"RWR", 2, "$166", "Good", "2 questions answered correctly.", false},
        {"XWR", 1, "$133", "Good", "1 questions answered correctly.", false},
        {"WXW", 0, "$100", "Bad", "0 questions answered correctly.", false},
    };
    for (const PlayCase& c : cases) {
        SCOPED_TRACE(c.plan);
        // Several games run inside one test, so stored preferences are wiped to keep one case from
        // affecting the next.
        Prefs::DeleteAll();
        StartAsk(ThreeQuestions());
        AskTheClassLevel* l = ask();
        EXPECT_TRUE(l->askTheClassQuestionButton->activeSelf()) << "the ask button is up from the start";
        PressAsk();
        for (const char* step = c.plan; *step; ++step) {
            // R and X both pick the right answer and differ only in the mark that follows.
            ASSERT_TRUE(*step == 'W' ? PickWrong() : PickCorrect());
            Mark(*step != 'X');
            // The next pick needs the picking phase again; after the last letter the level goes to
            // its finished phase instead.
            ASSERT_TRUE(WaitFor([&] {
                Phase p = View().phase;
                return p == Phase::Picking || p == Phase::Finished;
            }));
        }
        EXPECT_EQ(l->correctChoices, c.correct);
        // The reward texts are read once the panel is really visible, which comes some time after
        // the last mark.
        ASSERT_TRUE(WaitFor([&] { return l->LevelCompletePanel->activeInHierarchy(); }));
        EXPECT_EQ(TextOf(l->rewardText), c.pay);
        EXPECT_EQ(TextOf(l->goodBadText), c.grade);
        EXPECT_EQ(TextOf(l->correctChoicesText), c.count);
        EXPECT_EQ(l->shower->activeSelf(), c.shower);
        EXPECT_FALSE(l->questionBanner->activeSelf());
        EXPECT_FALSE(l->schoolBellBar->activeSelf());
    }
}

// With a single question, one accepted answer ends the level whether it was right or wrong, so
// both endings are reached by the same mark.
TEST_F(AskTheClassTest, TheTeacherCheersOnlyWhenSomethingWasRight) {
    for (bool anyRight : {true, false}) {
        SCOPED_TRACE(anyRight ? "one right" : "none right");
        Prefs::DeleteAll();
        StartAsk({ThreeQuestions()[0]});
        PressAsk();
        ASSERT_TRUE(anyRight ? PickCorrect() : PickWrong());
        Mark(true);
        ASSERT_TRUE(WaitFor([&] { return ask()->finished(); }));
        Teacher* t = ask()->maleTeach.get();
        EXPECT_FALSE(t->gameObject()->activeSelf()) << "the teacher shows 0.3 s after the bell, not with it";
        // The waits add up from the end of the level: 0.35 s is just past the entrance at 0.3 s,
        // 1.30 s lies between shocked at 1.1 s and happy at 1.9 s, and 2.0 s is past the last
        // change. Moving one wait shifts the checks after it.
        Wait(0.35);
        EXPECT_TRUE(t->gameObject()->activeSelf());
        Wait(0.95);   // shocked 1.1 s after the end, happy at 1.9 s
        EXPECT_EQ(t->GetExpression(), anyRight ? Expression::Shocked : Expression::Sad);
        Wait(0.7);
        EXPECT_EQ(t->GetExpression(), anyRight ? Expression::Happy : Expression::Sad);
    }
}

// --- one mark, every outcome ----------------------------------------------------------

struct MarkCase {
    const char* what;
    bool pickCorrect;
    bool mark;
    // True when the player's mark agrees with the answer, so rejecting a wrong answer counts as
    // good judgement although it scores nothing.
    bool rightJudgement;
    int score;
    // Set just for a wrong answer marked wrong: the question stays open for the students who are
    // left.
    bool sameQuestion;
};

TEST_F(AskTheClassTest, EachMarkScoresTintsAndMovesOnAsTheTableSays) {
    const MarkCase cases[] = {
        {"right answer marked right", true, true, true, 1, false},
        {"wrong answer marked wrong", false, false, true, 0, true},
        {"wrong answer marked right", false, true, false, 0, false},
        {"right answer marked wrong", true, false, false, 0, false},
    };
    for (const MarkCase& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::DeleteAll();
        StartAsk(ThreeQuestions());
        AskTheClassLevel* l = ask();
        PressAsk();
        ASSERT_TRUE(c.pickCorrect ? PickCorrect() : PickWrong());
        AskTheClassStudent* picked = l->currentPickedStudent.get();
        ASSERT_TRUE(picked);
        EXPECT_TRUE(picked->speechBubble->activeSelf());
        EXPECT_EQ(TextOf(picked->answerText), picked->answer.answerStatement);
        EXPECT_TRUE(picked->answerCam->activeSelf());
        // Copied now because a rejected student's answer is emptied, and the text is needed later
        // to show that nobody holds it.
        std::string said = picked->answer.answerStatement;

        Mark(c.mark);
        // Two faces are accepted for each mark. They depend on the button pressed, not on whether
        // the judgement was correct, unlike the particles and the border.
        Expression face = picked->model->GetExpression();
        EXPECT_TRUE(c.mark ? face == Expression::Happy || face == Expression::HappyTeeth
                           : face == Expression::Sad || face == Expression::Shocked)
            << "the face follows the mark";
        ParticleSystem* fx = (c.rightJudgement ? l->smileyParticle : l->questionMarkParticle).get();
        ParticleSystem* other = (c.rightJudgement ? l->questionMarkParticle : l->smileyParticle).get();
        EXPECT_TRUE(fx->isPlaying());
        EXPECT_FALSE(other->isPlaying());
        glm::vec3 at = picked->gameObject()->transform.Position();
        // The burst is placed one unit further along z than the student, at the same x.
        EXPECT_NEAR(fx->transform().Position().z, at.z + 1, 1e-4);
        EXPECT_NEAR(fx->transform().Position().x, at.x, 1e-4) << "bursts in the close-up";
        // The checks follow one timeline after the mark: the tint is full at 0.55 s, the border is
        // clear and the question index is settled at 1.05 s, and the mark button is hidden with
        // its scale restored at 1.55 s.
        Wait(0.55);
        Color want = c.rightJudgement ? l->rightColor : l->wrongColor;
        EXPECT_NEAR(l->fadeScreenBorder->color.g, want.g, 0.02);
        EXPECT_NEAR(l->fadeScreenBorder->color.a, want.a, 0.02);
        EXPECT_EQ(l->correctChoices, c.score);

        Wait(0.5);
        EXPECT_NEAR(l->fadeScreenBorder->color.a, 0, 1e-4) << "the border clears after a second";
        EXPECT_EQ(l->currentQuestion, c.sameQuestion ? 0 : 1);
        Wait(0.5);
        EXPECT_FALSE(l->RightButton->gameObject()->activeSelf());
        EXPECT_EQ(l->RightButton->gameObject()->transform.localScale.x, 1.0f) << "ready to pop in again";
        if (c.sameQuestion) {
            // The rejected student stays down for this question; the others try again.
            EXPECT_FALSE(picked->HandRaised);
            EXPECT_TRUE(picked->answer.answerStatement.empty());
            // Three students had answers and one was rejected, which leaves two hands.
            EXPECT_EQ(Raised(), 2);
            EXPECT_EQ(Holder(said), nullptr);
        } else {
            EXPECT_TRUE(l->questionBanner->activeSelf());
            EXPECT_EQ(TextOf(l->questionBannerText), ThreeQuestions()[1].questionStatement);
        }
    }
}

// --- hands ------------------------------------------------------------------------------

TEST_F(AskTheClassTest, HandsRiseOneAfterAnotherAndEmptyAnswersStayDown) {
    StartAsk({Q("Pick one", {{"A", false}, {"B", false}, {"", false}, {"C", true}, {"D", false}}),
              Q("Again", {{"A", true}, {"B", false}})});
    AskTheClassLevel* l = ask();
    PressAsk();
    // Picking opens as the answers are handed out, before all the hands are up, so the frame count
    // below starts early enough to see them rise.
    ASSERT_TRUE(WaitFor([&] { return l->canPickStudent; }));
    // Every answer went to a student of its own.
    std::set<AskTheClassStudent*> holders;
    // A null from Holder would also enter the set, so the size alone is not enough and null is
    // ruled out separately.
    for (const char* a : {"A", "B", "C", "D"}) holders.insert(Holder(a));
    EXPECT_EQ(holders.size(), 4u);
    EXPECT_FALSE(holders.count(nullptr));

    // Answer i rises i x 0.1 s after the answers are handed out; the empty one never does.
    std::map<std::string, int> roseAt;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        for (auto& s : l->students)
            if (s->HandRaised && !roseAt.count(s->answer.answerStatement)) roseAt[s->answer.answerStatement] = frame;
    }
    ASSERT_EQ(roseAt.size(), 4u);
    EXPECT_FALSE(roseAt.count(""));
    // A may already be up when counting starts, so its gap is only bounded. From B on the gaps are
    // exact: 0.1 s is 6 frames, B is answer 1, C is answer 3 and D is answer 4, giving 2 x 6 = 12
    // and 3 x 6 = 18. The empty answer 2 still uses up its turn.
    EXPECT_LE(roseAt["A"], roseAt["B"] - 5);
    EXPECT_EQ(roseAt["C"] - roseAt["B"], 12);
    EXPECT_EQ(roseAt["D"] - roseAt["B"], 18);
    for (auto& s : l->students) EXPECT_EQ(s->arrow->activeSelf(), s->HandRaised);

    // After a rejection the others rise again, staggered by seat; the empty one stays down.
    ASSERT_TRUE(PickWhere([](const Answer& a) { return a.answerStatement == "A"; }));
    Mark(false);
    // The wait ends about when the class is asked again, so the count catches the first hand. The
    // last seat, 5, is due 30 frames later, within the 40 counted.
    Wait(1.0);
    std::map<int, int> seatRoseAt;
    for (int frame = 0; frame < 40; ++frame) {
        Step();
        for (size_t i = 0; i < l->students.size(); ++i)
            if (l->students[i]->HandRaised && !seatRoseAt.count(static_cast<int>(i))) seatRoseAt[static_cast<int>(i)] = frame;
    }
    ASSERT_EQ(seatRoseAt.size(), 3u) << "B, C and D";
    // Seat s rises s x 0.1 s after the others are asked again (seat 0 in the very next frame).
    std::vector<std::pair<int, int>> rose(seatRoseAt.begin(), seatRoseAt.end());
    // The map sorts by seat, so neighbours in this list are neighbours among the raised hands, not
    // always in the room. Seats 1 and 4, for example, must be 3 x 6 = 18 frames apart.
    for (size_t i = 1; i < rose.size(); ++i) {
        if (rose[i - 1].first == 0) EXPECT_LT(rose[i - 1].second, rose[i].second);
        else EXPECT_EQ(rose[i].second - rose[i - 1].second, 6 * (rose[i].first - rose[i - 1].first));
    }
    EXPECT_FALSE(Holder("")->HandRaised);
}

TEST_F(AskTheClassTest, AHandStillToRiseStaysDownOnceSomeoneIsPicked) {
    StartAsk({Q("Pick one", {{"A", true}, {"B", false}, {"C", false}, {"D", false}, {"E", false}})});
    AskTheClassLevel* l = ask();
    PressAsk();
    ASSERT_TRUE(WaitFor([&] { return Raised() >= 1 && View().cameraSettled; }));
    // The test means something only if a hand is still due at this point.
    ASSERT_LT(Raised(), 5);
    // Tapped directly, because PickWhere would first wait for all five hands.
    TapAt(View().raisedHands.front().point);
    ASSERT_EQ(View().phase, Phase::Answering);
    // The fifth hand was due 0.4 s after the answers were handed out, so 0.6 s passes every
    // pending turn.
    Wait(0.6);
    EXPECT_EQ(Raised(), 0) << "no hand goes up while a student answers";
    for (auto& s : l->students) EXPECT_FALSE(s->arrow->activeSelf());
}

TEST_F(AskTheClassTest, AQuestionWithNoRightAnswerLeftMovesOnInsteadOfWaitingForEver) {
    // Authored data the loader would refuse, handed in directly.
    StartAsk({Q("Broken", {{"A", false}, {"B", false}}), Q("Fine", {{"Yes", true}})});
    AskTheClassLevel* l = ask();
    PressAsk();
    // Rejecting A leaves B to be picked although no right answer remains. Only when B is rejected
    // too, and nobody has an answer left, does the level go on to question 1.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(PickWrong());
        Mark(false);
        Wait(1.05);
    }
    EXPECT_EQ(l->currentQuestion, 1);
    EXPECT_TRUE(PickCorrect());
}

// --- what is ignored ------------------------------------------------------------------

TEST_F(AskTheClassTest, TouchesAreIgnoredWhileTheAdCountdownIsUp) {
    StartAsk(ThreeQuestions());
    AskTheClassLevel* l = ask();
    Object* askButton = l->askTheClassQuestionButton.get();

    // The flag is shared by the whole game, so it is switched back before each step that should
    // work. The three blocks try it on the ask button, a raised hand and the mark button.
    AdsManager::interactable = false;
    EXPECT_FALSE(View().askButtonLive);
    TapUi(askButton);
    Wait(0.3);
    EXPECT_TRUE(askButton->activeSelf());
    EXPECT_FALSE(l->questionBanner->activeSelf());
    AdsManager::interactable = true;
    PressAsk();
    ASSERT_TRUE(WaitForHands());

    AdsManager::interactable = false;
    glm::vec2 hand = View().raisedHands.front().point;
    TapAt(hand);
    Wait(0.2);
    EXPECT_EQ(View().phase, Phase::Picking);
    EXPECT_FALSE(l->currentPickedStudent);
    AdsManager::interactable = true;
    ASSERT_TRUE(PickCorrect());

    AdsManager::interactable = false;
    EXPECT_FALSE(View().markLive);
    TapUi(l->RightButton->gameObject());
    EXPECT_EQ(View().phase, Phase::Marking);
    AdsManager::interactable = true;
    Mark(true);
    // The ignored tap neither scored nor used up the mark.
    EXPECT_EQ(l->correctChoices, 1);
}

TEST_F(AskTheClassTest, MarksBeforeTheBubbleAndSecondMarksAreIgnored) {
    StartAsk(ThreeQuestions());
    AskTheClassLevel* l = ask();
    PressAsk();
    ASSERT_TRUE(WaitForHands());
    AskTheClassStudent* holder = Holder(ThreeQuestions()[0].answers[0].answerStatement);
    // Iterates over a snapshot, so the tap inside the loop does not change the list being walked.
    for (const auto& h : View().raisedHands)
        if (l->students[h.seat].get() == holder) TapAt(h.point);
    ASSERT_EQ(l->currentPickedStudent.get(), holder);

    // A second tap on students while one answers picks nobody.
    for (auto& s : l->students)
        if (s.get() != holder) {
            // The others may have no tap point in the view by now, so theirs is projected from the
            // world through the current camera.
            glm::vec3 p = Camera::main()->WorldToScreenPoint(s->TapPoint());
            TapAt({p.x, p.y});
        }
    EXPECT_EQ(l->currentPickedStudent.get(), holder);

    // Called directly, past the buttons, to show that the level itself refuses a mark in this
    // phase.
    l->MarkingAnswer(true);   // the bubble is not out yet
    EXPECT_EQ(View().phase, Phase::Answering);
    ASSERT_TRUE(WaitFor([&] { return View().phase == Phase::Marking; }));
    glm::vec2 right = View().rightButton;
    TapAt(right);
    EXPECT_FALSE(View().markLive);
    TapAt(right);   // still on screen while the mark is shown
    // A second mark with the opposite verdict, again past the buttons; the score must stay at 1.
    l->MarkingAnswer(false);
    EXPECT_EQ(l->correctChoices, 1);
    Wait(1.05);
    // The index is 1 and not 2, so the extra marks did not queue another move to the next
    // question.
    EXPECT_EQ(l->currentQuestion, 1);
}

// --- the tutorial ---------------------------------------------------------------------

TEST_F(AskTheClassTest, TutorialHintsReplaceTheButtonsInOrderThenTheButtonsReturn) {
    StartAsk({Q("Tutorial one", {{"W0", false}, {"C1", true}, {"W2", false}}),
              Q("Tutorial two", {{"Yes", true}, {"No", false}})},
             true);
    AskTheClassLevel* l = ask();
    ASSERT_EQ(l->tutorialUi.size(), 2u);
    PressAsk();

    // First pick: whoever is picked says answer 0, and hint 0 offers the marks.
    ASSERT_TRUE(PickWhere([](const Answer& a) { return a.answerStatement == "C1"; }));
    AskTheClassView v = View();
    EXPECT_EQ(v.answerText, "W0");
    EXPECT_TRUE(v.tutorialHint);
    EXPECT_TRUE(l->tutorialUi[0]->activeSelf());
    EXPECT_FALSE(l->RightButton->gameObject()->activeSelf());
    ASSERT_TRUE(Holder("C1")) << "the right answer is still in the class";
    // One hint is still to come, so the tutorial is not over yet.
    EXPECT_TRUE(gm().IsTutorial(true));
    Text* hint = l->tutorialUi[0]->FindDeep("HintText")->GetComponent<Text>();
    EXPECT_NE(hint->text.find("WRONG"), std::string::npos);
    Mark(false);
    EXPECT_FALSE(l->tutorialUi[0]->activeSelf()) << "the hint hides itself";

    // Second pick: answer 1 and the last hint; the tutorial ends for this slot.
    ASSERT_TRUE(PickWhere([](const Answer&) { return true; }));
    EXPECT_EQ(View().answerText, "C1");
    EXPECT_TRUE(l->tutorialUi[1]->activeSelf());
    // The tutorial ends when the last hint appears, before the player has marked that answer.
    EXPECT_FALSE(gm().IsTutorial(true));
    Mark(true);
    EXPECT_EQ(l->correctChoices, 1);

    // Later picks show the two buttons and the answers handed out.
    ASSERT_TRUE(PickWhere([](const Answer& a) { return a.answerStatement == "No"; }));
    EXPECT_EQ(View().answerText, "No");
    EXPECT_FALSE(View().tutorialHint);
    EXPECT_TRUE(l->RightButton->gameObject()->activeSelf());
    EXPECT_TRUE(l->WrongButton->gameObject()->activeSelf());
    for (auto& h : l->tutorialUi) EXPECT_FALSE(h->activeSelf());
}

TEST_F(AskTheClassTest, HintsShowOnlyWhileTheSlotIsATutorialAndTheTutorialIsUnfinished) {
    struct Case {
        bool slotTutorial;
        // 0 means the tutorial is unfinished, 1 that it is done.
        int storedTutorial;
        bool hints;
    };
    for (Case c : {Case{true, 0, true}, Case{true, 1, false}, Case{false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "slot " << c.slotTutorial << ", stored " << c.storedTutorial);
        Prefs::DeleteAll();
        // Must come after the wipe, which would remove it, and before StartAsk, so the game starts
        // with the value in place.
        Prefs::SetInt("Tutorial", c.storedTutorial);
        StartAsk(ThreeQuestions(), c.slotTutorial);
        PressAsk();
        ASSERT_TRUE(PickCorrect());
        EXPECT_EQ(View().tutorialHint, c.hints);
        EXPECT_EQ(ask()->tutorialUi[0]->activeSelf(), c.hints);
        EXPECT_EQ(ask()->RightButton->gameObject()->activeSelf(), !c.hints);
    }
}

// --- destroyed in the middle ------------------------------------------------------------

struct DestroyCase {
    const char* what;
    double afterPick;   // seconds after the pick; negative: after the mark, by its absolute value
    bool lastQuestion;
};

// GoogleTest finds this overload by the argument's type and prints the case's words instead of its
// raw bytes.
void PrintTo(const DestroyCase& c, std::ostream* os) { *os << c.what; }

// Adds only the parameter to the fixture. TestWithParam would bring in a second test base class
// beside the one the game fixture already has.
class AskTheClassDestroyTest : public AskTheClassTest, public testing::WithParamInterface<DestroyCase> {};

TEST_P(AskTheClassDestroyTest, ADestroyedLevelGetsNoLateCalls) {
    const DestroyCase& c = GetParam();
    Question first = Q("Tutorial", {{"W0", false}, {"C1", true}, {"W2", false}});
    // With one question the mark after the second pick ends the level, which the case between bell
    // and panel needs; the others have a question to go on to.
    StartAsk(c.lastQuestion ? std::vector<Question>{first} : std::vector<Question>{first, ThreeQuestions()[1]}, true);
    AskTheClassLevel* l = ask();
    PressAsk();
    // The first hint has been shown; the second pick would show the last one and end the
    // tutorial, which a late call from a dead level would do too.
    ASSERT_TRUE(PickWhere([](const Answer&) { return true; }));
    Mark(false);
    ASSERT_TRUE(WaitForHands());
    // PickWhere would return only once marks are accepted, too late for the cases that destroy the
    // level while the student gets up or the bubble appears.
    TapAt(View().raisedHands.front().point);
    ASSERT_TRUE(l->currentPickedStudent);
    if (c.afterPick >= 0) {
        Wait(c.afterPick);
    } else {
        ASSERT_TRUE(WaitFor([&] { return View().phase == Phase::Marking; }));
        // Marks without a tap, whose two frames would shift the moment counted from here.
        l->MarkingAnswer(true);
        Wait(-c.afterPick);
    }
    // Read just before the destroy, because in the later cases the last hint has already ended the
    // tutorial.
    bool tutorialBefore = gm().IsTutorial(true);
    Object::Destroy(l->gameObject());
    Step();
    ASSERT_FALSE(gm().currentLevel);

    AudioSource* sfx = SoundManager::instance->sfxAudioSource.get();
    int voices = sfx->oneShotCount();
    for (int frame = 0; frame < 240; ++frame) {
        Step();
        // Sounds already playing may finish, so the count may fall. Lowering the baseline every
        // frame lets a later rise show even after such a fall. The 240 frames cover 4 s.
        EXPECT_LE(sfx->oneShotCount(), voices) << "a sound played after the level was gone";
        voices = sfx->oneShotCount();
    }
    EXPECT_EQ(gm().IsTutorial(true), tutorialBefore) << "a hint was shown by a dead level";
}

INSTANTIATE_TEST_SUITE_P(
    Moments, AskTheClassDestroyTest,
    testing::Values(DestroyCase{"while the student gets up", 0.2, false},
                    DestroyCase{"while the bubble pops in", 0.75, false},
                    DestroyCase{"while the mark is shown", -0.4, false},
                    DestroyCase{"between the bell and the panel", -1.5, true}),
    [](const testing::TestParamInfo<DestroyCase>& info) {
        std::string name;
        // Test names may hold only letters and digits here, so the spaces go: "while the mark is
        // shown" becomes "whilethemarkisshown". The cast is needed because isalnum is undefined
        // for negative char values.
        for (const char* p = info.param.what; *p; ++p)
            if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
        return name;
    });

// --- the view the bot reads ---------------------------------------------------------------

TEST_F(AskTheClassTest, EverySeatCanBeTappedOnScreenFromTheAskingCamera) {
    StartAsk({Q("Six hands", {{"A", true}, {"B", false}, {"C", false}, {"D", false}, {"E", false}, {"F", false}})});
    PressAsk();
    // Six answers fill all six seats, so the loop below covers each place in the room.
    ASSERT_TRUE(WaitFor([&] { return Raised() == 6 && View().cameraSettled; }));
    AskTheClassView v = View();
    ASSERT_EQ(v.raisedHands.size(), 6u);
    for (const auto& h : v.raisedHands) {
        EXPECT_GT(h.point.x, 0);
        EXPECT_LT(h.point.x, Screen::width);
        EXPECT_GT(h.point.y, 0);
        // With a screen 1000 high, for example, a hand must be tapped below 600.
        EXPECT_LT(h.point.y, Screen::height * 0.6f) << "below the banner";
    }
    // Each point picks its own student.
    int seat = v.raisedHands[3].seat;
    // A hand from the middle of the list is used, where a neighbour's collider could take the tap
    // by mistake.
    TapAt(v.raisedHands[3].point);
    EXPECT_EQ(SeatOf(ask()->currentPickedStudent.get()), seat);
}

}  // namespace
