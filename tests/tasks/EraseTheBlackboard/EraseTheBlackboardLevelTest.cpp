/*
 * Plays the blackboard level with real pointer events and checks the chalk left, the duster's
 * motion, the finish and the shipped board records. StartBoard puts a parsed record into the day
 * before the game starts, and StartCleaning also clicks the start control and waits until input is
 * on. From there a test drags in screen pixels worked out from board positions, or edits the chalk
 * mask directly when it needs an exact share. The level finishes when the share falls below 0.01
 * on a frame of dragging, then moves the game on after a delay.
 */
#include "tasks/TaskFixture.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenAnimation.h"
#include "tasks/EraseTheBlackboard/ChalkWriting.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevel.h"
#include "tasks/EraseTheBlackboard/EraseTheBlackboardLevelTemplate.h"
#include "tasks/EraseTheBlackboard/EraseTheBoardLevelValues.h"
#include "tasks/Shared/Painting/PaintableMesh.h"
#include "tasks/TaskList.h"

namespace {

namespace fs = std::filesystem;
constexpr float kFrame = 1.0f / 60;

fs::path LevelsDir() { return fs::path(CLASSACT_ASSET_DIR) / "data" / "levels"; }

std::vector<fs::path> BoardRecords() {
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(LevelsDir()))
        if (e.path().filename().string().rfind("board_", 0) == 0) files.push_back(e.path());
    // The file system lists files in no fixed order, so sorting makes the records run in the same
    // order everywhere.
    std::sort(files.begin(), files.end());
    return files;
}

LevelValuesPtr ReadRecord(const fs::path& file, std::string& error) {
    std::ifstream in(file);
    // A refused record comes back as null with the reason in error. Text that isn't valid JSON
    // doesn't get that far, because the parser throws.
    return ParseEraseTheBoardValues(nlohmann::json::parse(in), error);
}

class EraseTheBlackboardTest : public TaskFixture {
protected:

    // One day: the board with `record`, then a practice level to move on to.
    void StartBoard(const std::string& record = "board_maths_1.json") {
        Day d = TaskDay("EraseTheBlackboardLevel");
        std::string error;
        d.levelsData[0].levelValues = ReadRecord(LevelsDir() / record, error);
        ASSERT_TRUE(d.levelsData[0].levelValues) << error;
        GameData::SetCharacterType(CharacterType::Male);
        StartGame({d});
        ASSERT_TRUE(L());
        Step(2);
    }
    void StartCleaning(const std::string& record = "board_maths_1.json") {
        StartBoard(record);
        Click(L()->startButton.get());
        Wait(EraseTheBlackboardLevel::kStartDelay + 0.05);
        ASSERT_TRUE(L()->canClean);
    }

    EraseTheBlackboardLevel* L() { return gm().currentLevel.As<EraseTheBlackboardLevel>().get(); }
    PaintableMesh& Board() { return *L()->paintableMesh; }
    Camera* Cam() { return gm().mainCam.get(); }
    glm::vec3 DusterAt() { return L()->duster->transform.Position(); }

    // Screen pixels of a point given in board uv (0..1 from the bottom left).
    glm::vec2 OnBoard(float u, float v) {
        // Goes from board uv to mask texels, then to the world, then to the screen. On a mask 512
        // texels wide, u = 0.5 is texel 256. Drags given this way still hit the same chalk if the
        // camera or screen size changes.
        const PaintMask& m = Board().mask();
        glm::vec3 s = Cam()->WorldToScreenPoint(Board().TexelToWorld({u * m.width(), v * m.height()}));
        return {s.x, s.y};
    }
    glm::vec3 BoardWorld(glm::vec2 screen) {
        RaycastHit hit;
        EXPECT_TRUE(Physics::Raycast(Cam()->ScreenPointToRay(screen), hit, Physics::Infinity, L()->targetLayerMask));
        return hit.point;
    }
    void Press(glm::vec2 at) { Input::InjectPointer(PointerAction::Down, at); }
    void MoveTo(glm::vec2 at) { Input::InjectPointer(PointerAction::Move, at); }
    void Release() { Input::InjectPointer(PointerAction::Up, Input::mousePosition()); }
    // Drags from one point to another over `frames` frames, finger kept down at the end.
    void DragAcross(glm::vec2 from, glm::vec2 to, int frames) {
        Press(from);
        Step();
        // The press has a frame of its own, then the pointer moves in equal steps. The last step
        // has f equal to frames, so it lands exactly on the end point.
        for (int f = 1; f <= frames; ++f) {
            MoveTo(from + (to - from) * (static_cast<float>(f) / frames));
            Step();
        }
    }

    // Replaces the board's chalk with `texels` full texels in a block at the top left, far
    // from where the tests drag.
    void ChalkBlock(int texels) {
        // Fills rows of 40 from y = 180 downwards: 1000 texels take 25 rows, x from 20 to 59 and y
        // from 180 down to 156. The mask is filled before SetMask hands it over, so this amount
        // becomes the full share of 1. Later edits with SetBlockTexel change what is left but not
        // that total.
        PaintMask m(Board().mask().width(), Board().mask().height());
        for (int i = 0; i < texels; ++i) m.Set(20 + i % 40, 180 - i / 40, 1);
        Board().SetMask(std::move(m));
    }
    // Uses the same index formula as ChalkBlock, and the two must stay in step or a test would
    // edit texels outside its block.
    void SetBlockTexel(int i, float amount) { Board().mask().Set(20 + i % 40, 180 - i / 40, amount); }

    // Plays the level with the task's own bot, acting through the real pointer, until the
    // board is clean or `seconds` pass.
    bool PlayWithTheBot(double seconds) {
        const TaskDefinition* task = FindTask("EraseTheBlackboardLevel");
        if (!task || !task->bot) return false;
        double busyUntil = 0;
        bool gliding = false;
        glm::vec2 glideFrom{0, 0}, glideTo{0, 0};
        double glideStart = 0, glideEnd = 0;
        for (int f = 0; f < static_cast<int>(seconds * 60); ++f) {
            if (!L()) return false;
            if (L()->finished()) return true;
            double now = Time::unscaledTime;
            // A glide spreads one bot move over several frames, and the bot isn't asked again
            // until it ends. With 0.5 s to go and 0.25 s passed, t is 0.5 and the pointer is
            // halfway. A glide with no length counts as done, which avoids dividing by zero.
            if (gliding) {
                double t = glideEnd <= glideStart ? 1.0 : std::min(1.0, (now - glideStart) / (glideEnd - glideStart));
                MoveTo(glideFrom + (glideTo - glideFrom) * static_cast<float>(t));
                if (t >= 1.0) gliding = false;
            } else if (now + 1e-6 >= busyUntil) {
                BotMove m = task->bot(*L());
                switch (m.kind) {
                    case BotMove::Kind::Wait: busyUntil = now + m.seconds; break;
                    case BotMove::Kind::Tap:
                        MoveTo(m.at);
                        Press(m.at);
                        Step();
                        Release();
                        busyUntil = now + m.seconds;
                        break;
                    case BotMove::Kind::Press: MoveTo(m.at), Press(m.at); break;
                    case BotMove::Kind::MoveTo:
                        // A move without time jumps at once. Otherwise the glide starts from where
                        // the pointer is now and makes its first step on the next frame.
                        if (m.seconds <= 0) MoveTo(m.at);
                        else gliding = true, glideFrom = Input::mousePosition(), glideTo = m.at, glideStart = now,
                             glideEnd = now + m.seconds;
                        break;
                    case BotMove::Kind::Release: Release(); break;
                }
            }
            Step();
        }
        return L() && L()->finished();
    }
};

// --- the start ---

TEST_F(EraseTheBlackboardTest, TheBoardShowsTheRecordsChalkAndTakesNoDusterBeforeTheStartControl) {
    StartBoard();
    EXPECT_FLOAT_EQ(L()->RemainingShare(), 1);
    EXPECT_GT(Board().mask().StartTotal(), 1000) << "the record's lines are written in chalk";
    EXPECT_EQ(L()->counter->text, "CHALK LEFT 100%");
    EXPECT_EQ(L()->Phase(), "waiting");
    EXPECT_FALSE(L()->cleanItTag->activeSelf());

    glm::vec3 rest = DusterAt();
    DragAcross(OnBoard(0.2f, 0.5f), OnBoard(0.8f, 0.5f), 20);
    Release();
    Step();
    EXPECT_FLOAT_EQ(L()->RemainingShare(), 1);
    EXPECT_EQ(DusterAt(), rest);

    Click(L()->startButton.get());
    EXPECT_FALSE(L()->startButton->activeSelf());
    // The two waits test both sides of the 0.5 s delay: input is still off at 0.4 s and on at 0.55
    // s.
    Wait(0.4);
    EXPECT_FALSE(L()->canClean) << "input comes 0.5 s after the start control";
    Wait(0.15);
    EXPECT_TRUE(L()->canClean);
    EXPECT_TRUE(L()->cleanItTag->activeSelf()) << "CLEAN IT!";
    EXPECT_EQ(L()->Phase(), "cleaning");
}

TEST_F(EraseTheBlackboardTest, EveryChalkTexelOfEveryRecordLiesWhereTheDustersCentreCanGo) {
    std::vector<fs::path> files = BoardRecords();
    ASSERT_GE(files.size(), 5u);
    for (const fs::path& file : files) {
        std::string error;
        auto values = std::dynamic_pointer_cast<EraseTheBoardLevelValues>(ReadRecord(file, error));
        ASSERT_TRUE(values) << file << ": " << error;
        // Each record is written into a bare mask, with no level running. With an inset of 12,
        // columns 0 to 11 and 500 to 511 and rows 0 to 11 and 196 to 207 must stay empty. Chalk
        // there would lie beyond the reach of the duster's centre.
        PaintMask m(512, 208);
        const int inset = 12;
        ChalkWriting::Write(*values, m, inset);
        EXPECT_GT(m.StartTotal(), 500) << file;
        for (int y = 0; y < m.height(); ++y)
            for (int x = 0; x < m.width(); ++x)
                if (x < inset || y < inset || x >= m.width() - inset || y >= m.height() - inset) {
                    ASSERT_EQ(m.Get(x, y), 0) << file << " has chalk at " << x << "," << y;
                }
    }
}

TEST_F(EraseTheBlackboardTest, ABadRecordIsRefusedWithWhatToMend) {
    struct Case {
        const char* json;
        const char* says;
    };
    // Each row breaks one rule, and only a part of the message is compared, so the rest of its
    // wording is free to change. The long line, for example, has 33 characters where 22 are
    // allowed, and the third row has five lines where four fit.
    const Case cases[] = {
        {R"({})", "needs \"lines\""},
        {R"({"lines": []})", "needs \"lines\""},
        {R"({"lines": ["A", "B", "C", "D", "E"]})", "the board holds 4"},
        {R"({"lines": ["TIME: 9"]})", "cannot write ':'"},
        {R"({"lines": [""]})", "non-empty"},
        {R"({"lines": ["THIS LINE IS FAR TOO LONG TO READ"]})", "at most 22"},
        {R"({"lines": ["OK"], "drawing": "dragon"})", "\"drawing\" is \"dragon\""},
        {R"({"lines": ["OK"], "colour": "red"})", "unknown field \"colour\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseEraseTheBoardValues(nlohmann::json::parse(c.json), error)) << c.json;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.json << " -> " << error;
    }
    std::string error;
    // The accepted record mixes digits, signs and small letters and leaves out the drawing, which
    // shows that the drawing is optional.
    auto ok = std::dynamic_pointer_cast<EraseTheBoardLevelValues>(
        ParseEraseTheBoardValues(nlohmann::json::parse(R"({"lines": ["2 + 2 = 4", "good luck!"]})"), error));
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(ok->lines[1], "GOOD LUCK!") << "the chalk hand writes capitals";
    EXPECT_EQ(ok->drawing, "");
}

// --- the duster ---

TEST_F(EraseTheBlackboardTest, TheDusterGlidesAThirdOfTheWayEachFrameLiesFlatAndTurnsTheWayItMoves) {
    StartCleaning();
    glm::vec2 target = OnBoard(0.3f, 0.5f);
    glm::vec3 p = BoardWorld(target);
    glm::vec3 d0 = DusterAt();
    Press(target);
    Step();
    EXPECT_TRUE(L()->isDragging);
    // At 60 frames a second the factor is 20 / 60, so the first frame covers a third of the gap.
    // The second covers a third of what is left, 2/9 of the whole, which brings the duster 5/9 of
    // the way.
    glm::vec3 expect = d0 + (p - d0) * (20.0f / 60.0f);
    EXPECT_LT(glm::length(DusterAt() - expect), 1e-3f) << "clamp01(frame time x 20) of the way";
    glm::vec3 d1 = DusterAt();
    Step();
    EXPECT_LT(glm::length(DusterAt() - (d1 + (p - d1) / 3.0f)), 1e-3f);

    // Rub to the right for a while: it lies on the board, facing the way it goes.
    for (int f = 0; f < 60; ++f) {
        MoveTo(target + glm::vec2(3.0f * f, 0));
        Step();
    }
    const Transform& t = L()->duster->transform;
    EXPECT_GT(glm::dot(t.Up(), glm::vec3(0, 0, -1)), 0.99f) << "flat on the board, its back towards the room";
    EXPECT_GT(glm::dot(t.Forward(), glm::vec3(1, 0, 0)), 0.95f) << "turned the way it moves";
    EXPECT_NEAR(DusterAt().z, p.z, 1e-3f);
}

TEST_F(EraseTheBlackboardTest, APressOffTheBoardStartsNothingAndADragThatLeavesTheBoardGoesOn) {
    StartCleaning();
    glm::vec2 off{Screen::width * 0.5f, Screen::height * 0.15f};   // the floor, below the board
    glm::vec3 rest = DusterAt();
    // The press lands off the board, so sliding onto the board with the finger down must not start
    // a drag. Where the press began decides it.
    Press(off);
    Step();
    MoveTo(OnBoard(0.5f, 0.5f));
    Step(10);
    EXPECT_FALSE(L()->isDragging);
    EXPECT_EQ(DusterAt(), rest);
    EXPECT_FALSE(L()->erasingDone);
    Release();
    Step();

    Press(OnBoard(0.5f, 0.5f));
    // A third of the gap closes each frame, so after 20 frames only about 0.0003 of it is left.
    // The exact comparison below still needs the duster to stop completely while the pointer is
    // off the board.
    Step(20);
    glm::vec3 there = DusterAt();
    MoveTo(off);
    Step(10);
    EXPECT_TRUE(L()->isDragging) << "the drag goes on off the board";
    EXPECT_EQ(DusterAt(), there) << "the duster waits where it was";
    EXPECT_TRUE(L()->erasingDone);
    MoveTo(OnBoard(0.6f, 0.4f));
    Step(5);
    EXPECT_NE(DusterAt(), there) << "and follows again once the finger is back on the board";
}

TEST_F(EraseTheBlackboardTest, ChalkDisappearsWhereTheDusterPassesAndTheLabelFollowsTheNumber) {
    StartCleaning();
    float before = L()->RemainingShare();
    DragAcross(OnBoard(0.05f, 0.8f), OnBoard(0.95f, 0.8f), 60);
    // The duster trails the pointer, and ten more frames close all but about 2 % of the gap, so
    // the end of the line is wiped too.
    Step(10);
    float after = L()->RemainingShare();
    EXPECT_LT(after, before - 0.05f) << "the top line is wiped";
    EXPECT_GT(after, 0.2f);
    EXPECT_EQ(L()->counter->text, "CHALK LEFT " + std::to_string(static_cast<int>(std::lround(after * 100))) + "%");
}

// --- the end ---

// The share is read as a number: whatever the label says (a locale, a prefix), the board
// finishes when the chalk is gone, and never before.
TEST_F(EraseTheBlackboardTest, TheBoardIsCleanBelowOnePercentNotAtItAndOnlyAfterADragFrame) {
    StartCleaning();
    ChalkBlock(1000);
    // The share is now 0, yet the level must not finish, because it looks at the share only after
    // a frame of dragging. The order matters: ten texels are put back before the first press, or
    // that press would end the level.
    for (int i = 0; i < 1000; ++i) SetBlockTexel(i, 0);
    Step(5);
    EXPECT_FALSE(L()->finished()) << "no drag frame yet, whatever is left";
    for (int i = 0; i < 10; ++i) SetBlockTexel(i, 1);   // exactly 0.01 left

    // Far from the chalk block, so the duster wipes none of the ten texels and the share stays
    // exactly 10 / 1000.
    Press(OnBoard(0.8f, 0.3f));
    Step(3);
    EXPECT_TRUE(L()->erasingDone);
    EXPECT_FLOAT_EQ(L()->RemainingShare(), 0.01f);
    EXPECT_FALSE(L()->finished()) << "0.01 is not below 0.01";
    L()->counter->text = "0,5";   // a label in another number format changes nothing
    // Nine full texels and one of 0.99 make 9.99 of 1000. The finger is still down, so the next
    // frame counts as dragging.
    SetBlockTexel(9, 0.99f);      // 0.00999
    Step();
    EXPECT_TRUE(L()->finished());
}

TEST_F(EraseTheBlackboardTest, CleanOpensTheBannerRingsTheBellStopsTheRubbingAndMovesOnAfterOneAndAHalfSeconds) {
    Settings::SetIsSfx(true);
    StartCleaning();
    ChalkBlock(100);
    Press(OnBoard(0.8f, 0.3f));
    Step(3);
    ASSERT_TRUE(L()->dusterLoopAudioSource->isPlaying()) << "the rubbing plays while dragging";
    // Clearing the mask directly, instead of rubbing, makes the finish fall on the very next
    // frame, and the delay can be timed from there.
    for (int i = 0; i < 100; ++i) SetBlockTexel(i, 0);
    Step();   // the finger stays down
    ASSERT_TRUE(L()->finished());
    EXPECT_FALSE(L()->canClean);
    EXPECT_TRUE(L()->readyForClass->gameObject()->activeSelf());
    EXPECT_TRUE(L()->schoolBellAnimatedIcon->activeSelf());
    EXPECT_FALSE(L()->schoolBellIcon->gameObject()->activeSelf());
    EXPECT_FALSE(L()->dusterLoopAudioSource->isPlaying()) << "the rubbing stops with the chalk";
    EXPECT_EQ(L()->Phase(), "clean");
    EXPECT_EQ(L()->counter->text, "BOARD CLEAN!");
    glm::vec3 at = DusterAt();
    MoveTo(OnBoard(0.2f, 0.6f));
    Step(10);
    EXPECT_EQ(DusterAt(), at) << "input is off";

    // Stops 0.1 s before the delay ends. With a delay of 1.5 s this waits about 1.217 s, and the
    // 11 frames already run add 0.183 s, making 1.4 s. The game must still be on level 0 there and
    // on level 1 at 1.55 s.
    Wait(EraseTheBlackboardLevel::kFinishDelay - 0.1 - 11.0 / 60);   // the 11 frames above count too
    EXPECT_EQ(GameManager::LevelNum(), 0);
    Wait(0.1 + 0.05);   // the delay's end: the advance is stored at once, shown after the fade
    EXPECT_EQ(GameManager::LevelNum(), 1) << "the game moved on";
    EXPECT_EQ(GameData::Cash(), 0) << "no pay for a board";
}

TEST_F(EraseTheBlackboardTest, TheRubbingLoopWaitsForSoundEffects) {
    Settings::SetIsSfx(false);
    StartCleaning();
    Press(OnBoard(0.5f, 0.5f));
    Step(10);
    EXPECT_TRUE(L()->erasingDone);
    EXPECT_FALSE(L()->dusterLoopAudioSource->isPlaying());
    Release();
    // The first drag ends before sound effects are switched on, so the loop heard next belongs to
    // a new press.
    Step();
    Settings::SetIsSfx(true);
    Press(OnBoard(0.5f, 0.5f));
    Step(2);
    EXPECT_TRUE(L()->dusterLoopAudioSource->isPlaying());
    Release();
    Step();
    EXPECT_FALSE(L()->dusterLoopAudioSource->isPlaying()) << "paused on release";
}

TEST_F(EraseTheBlackboardTest, ALiftDuringTheAdCountdownEndsTheDragWhenInputResumes) {
    StartCleaning();
    Press(OnBoard(0.4f, 0.5f));
    Step(10);
    ASSERT_TRUE(L()->isDragging);
    float share = L()->RemainingShare();
    glm::vec3 at = DusterAt();

    AdsManager::interactable = false;
    MoveTo(OnBoard(0.7f, 0.5f));
    Step(10);
    EXPECT_EQ(DusterAt(), at) << "the countdown freezes the duster";
    EXPECT_FLOAT_EQ(L()->RemainingShare(), share);
    // The finger lifts while the level ignores input. Once input is back, the level has to notice
    // that the finger is no longer down, or the duster would follow a pointer nobody is pressing.
    Release();
    Step(5);
    AdsManager::interactable = true;
    Step();
    EXPECT_FALSE(L()->isDragging) << "the lift during the countdown ends the drag";
    MoveTo(OnBoard(0.2f, 0.5f));
    Step(10);
    EXPECT_EQ(DusterAt(), at);
}

TEST_F(EraseTheBlackboardTest, TheDescriptionShowsTheShareAndWhereTheBoardIsOnScreen) {
    StartBoard();
    nlohmann::json d = L()->Describe();
    EXPECT_EQ(d["type"], "CleanTheBoard");
    EXPECT_EQ(d["phase"], "waiting");
    EXPECT_FLOAT_EQ(d["remainingShare"].get<float>(), 1);
    EXPECT_TRUE(d["boardOnScreen"].get<bool>()) << "the whole board is in the shot, so all the chalk is reachable";
    auto min = d["boardRect"]["min"], max = d["boardRect"]["max"];
    EXPECT_LT(min[0].get<float>(), max[0].get<float>());
    EXPECT_GT(max[0].get<float>() - min[0].get<float>(), Screen::width * 0.8f) << "the board fills the screen's width";
    EXPECT_TRUE(d["startButtonLive"].get<bool>());
}

// The task's own bot, through real drags only, wipes every shipped board clean.
TEST_F(EraseTheBlackboardTest, TheBotWipesEveryRecordCleanThroughRealDrags) {
    for (const fs::path& file : BoardRecords()) {
        SCOPED_TRACE(file.filename().string());
        // Each record is played in a fresh game, so the chalk and level number left by the one
        // before can't affect it.
        TearDown();
        SetUp();
        StartBoard(file.filename().string());
        // Returns as soon as the board is clean, before the finish delay has run, so the level is
        // normally still there. The -1 in the message stands for a level that is already gone.
        EXPECT_TRUE(PlayWithTheBot(40)) << "share left " << (L() ? L()->RemainingShare() : -1);
    }
}

}  // namespace
