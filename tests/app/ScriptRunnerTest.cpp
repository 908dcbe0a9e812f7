/*
 * Plays short scripts against the fixture's small screen and checks the exit status, the message
 * and the effect on the game. A script is first checked whole at load, where one bad line refuses
 * it, and is then played line by line as frames pass. Tests of the command table add a sample task
 * command beside the built-in ones. Others cover frame counts, stored values, the network, the
 * pause hook and the watch-only mode.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptFixture.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/ui/ScreenLocator.h"
#include "services/net/NetworkReachability.h"
#include "tasks/TaskList.h"

namespace {

// A game command as a task brings one: `mark BOXPATH tick|cross` taps the box.
TaskCommand MarkCommand() {
    TaskCommand c;
    c.name = "mark";
    c.usage = "mark BOXPATH tick|cross";
    // Runs at load, before anything is played, so it judges the words alone and not the scene. An
    // empty string means the arguments are fine; otherwise the runner puts the file and line
    // before the text and the usage after it.
    c.check = [](const std::vector<std::string>& args) -> std::string {
        if (args.size() != 2) return "mark takes a box and a mark";
        if (args[1] != "tick" && args[1] != "cross") return "'" + args[1] + "' is neither tick nor cross";
        return "";
    };
    // Runs when play reaches the line, so a box that appears during the script can still be found.
    c.moves = [](const std::vector<std::string>& args, std::string& error) -> std::vector<BotMove> {
        Object* box = SceneManager::FindObject(args[0]);
        // Stays empty both when there is no such object and when it cannot be located on screen;
        // the two cases share one error.
        auto at = box ? LocateOnScreen(box) : std::nullopt;
        if (!at) {
            error = "no box at '" + args[0] + "'";
            return {};
        }
        // The glide is short enough to count as a click: marking Canvas/A in RunLines raises its
        // count to 1.
        return {BotMove::PressAt(*at), BotMove::MoveTo(*at + glm::vec2(20, 20), 0.1f), BotMove::Lift()};
    };
    return c;
}

struct LineCase {
    const char* script;
    int status;
    const char* message;   // a part of the message; "" when none is expected
};

// Shows a failing case as its script text.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.script; }

// ScriptFixture is already a GoogleTest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class ScriptLines : public ScriptFixture, public ::testing::WithParamInterface<LineCase> {};

TEST_P(ScriptLines, EndWithTheirStatusAndMessage) {
    // The command must be known before loading, or the mark lines would be refused as unknown.
    ASSERT_TRUE(runner.AddCommand(MarkCommand()));
    const LineCase& c = GetParam();
    EXPECT_EQ(Run(c.script), c.status) << message;
    // An empty text is found in any message, so the cases that expect none compare for equality
    // instead.
    if (*c.message) EXPECT_NE(message.find(c.message), std::string::npos) << message;
    else EXPECT_EQ(message, "");
}

// Refused by the load check: nothing runs, exit 2, the line and the reason named.
INSTANTIATE_TEST_SUITE_P(BadLines, ScriptLines, ::testing::Values(
    LineCase{"fly Canvas/A", 2, "t.txt:1: unknown command 'fly'"},
    LineCase{"# comment\n\n  bogus 1 # trailing", 2, "t.txt:3: unknown command 'bogus'"},
    LineCase{"tap Canvas/A\nmark Canvas/A squiggle", 2, "t.txt:2: 'squiggle' is neither tick nor cross; usage: mark BOXPATH tick|cross"},
    LineCase{"mark Canvas/A", 2, "t.txt:1: mark takes a box and a mark"},
    LineCase{"tap", 2, "wrong number of arguments (0); usage: tap PATH [COUNT INTERVAL]"},
    LineCase{"tap Canvas/A 3", 2, "COUNT goes with an INTERVAL"},
    LineCase{"tap Canvas/A 0 0.1", 2, "'0' is not a count of taps"},
    LineCase{"tap Canvas/A 3 -1", 2, "'-1' is not a number of seconds"},
    LineCase{"wait nan", 2, "'nan' is not a number of seconds"},
    LineCase{"wait inf", 2, "'inf' is not a number of seconds"},
    LineCase{"frames 1.5", 2, "'1.5' is not a whole number"},
    LineCase{"press 10", 2, "usage: press X Y"},
    LineCase{"drag 0 0 1 x 1", 2, "'x' is not a number"},
    LineCase{"key hyper", 2, "unknown key 'hyper'"},
    LineCase{"expect-active Canvas/A yes", 2, "'yes' is neither true nor false"},
    LineCase{"expect-pref-at-least Cash lots", 2, "'lots' is not a whole number"},
    LineCase{"network 5g", 2, "unknown network '5g'; usage: network none|lan|wifi|carrier"},
    LineCase{"pause\nwait 1\npause", 2, "t.txt:3: the app is already in the background"},
    LineCase{"resume", 2, "t.txt:1: resume without a pause before it"},
    LineCase{"quit now", 2, "usage: quit"},
    // A bad line late in the script stops it before the early lines play.
    LineCase{"tap Canvas/A\nexpect-text Canvas/Count A:0 B:0\nnope", 2, "t.txt:3: unknown command 'nope'"}));

// Played: 0 at the end, 1 with the failing line and what was found.
INSTANTIATE_TEST_SUITE_P(RunLines, ScriptLines, ::testing::Values(
    LineCase{"tap Canvas/A\nexpect-text Canvas/Count A:1 B:0", 0, ""},
    LineCase{"tap Canvas/A\ntap Canvas/B\nexpect-text Canvas/Count A:1 B:1", 0, ""},
    LineCase{"tap Canvas/A 5 0.1\nexpect-text Canvas/Count A:5 B:0", 0, ""},
    LineCase{"tap Canvas/B 3 0\ntap Canvas/A\nexpect-text Canvas/Count A:1 B:3", 0, ""},
    LineCase{"mark Canvas/A tick\nexpect-text Canvas/Count A:1 B:0", 0, ""},
    LineCase{"press 0 0\nrelease\nexpect-text Canvas/Count   A:0   B:0", 0, ""},
    LineCase{"expect-text Canvas/A Tap A", 0, ""},
    LineCase{"expect-text Canvas/Count A:9 B:0", 1, "t.txt:1: expected 'Canvas/Count' to show \"A:9 B:0\", it shows \"A:0 B:0\""},
    LineCase{"expect-text Canvas/Bar 5", 1, "'Canvas/Bar' shows no text"},
    LineCase{"expect-text Canvas/Hidden x", 1, "'Canvas/Hidden' is not active"},
    LineCase{"wait 0.1\ntap Canvas/Nowhere", 1, "t.txt:2: no object at 'Canvas/Nowhere'"},
    LineCase{"tap Canvas/Hidden", 1, "'Canvas/Hidden' is not active"},
    LineCase{"mark Canvas/Nowhere cross", 1, "t.txt:1: no box at 'Canvas/Nowhere'"},
    LineCase{"wait-for Canvas/Hidden 0.2", 1, "'Canvas/Hidden' did not become active in time"},
    LineCase{"wait-for Canvas/A 0\nexpect-active Canvas/Hidden false", 0, ""},
    LineCase{"expect-active Canvas/Hidden true", 1, "expected 'Canvas/Hidden' active, it is inactive"},
    LineCase{"expect-pref Cash unset\nset-pref Cash 25\nexpect-pref Cash 25\nexpect-pref-at-least Cash 20", 0, ""},
    LineCase{"set-pref CurrentSubject Maths and more\nexpect-pref CurrentSubject Maths and more", 0, ""},
    LineCase{"set-pref Cash 5\nset-pref Cash unset\nexpect-pref Cash unset", 0, ""},
    LineCase{"expect-pref-at-least Cash 1", 1, "expected stored 'Cash' >= 1, found (unset)"},
    LineCase{"expect-log no such line", 1, "no log line contains 'no such line'"},
    LineCase{"pause", 1, "the app cannot go to the background here"},
    LineCase{"quit\nexpect-text Canvas/Count never", 0, ""}));

// The frames each line lets run: a tap is two (press, release), a key two, a drag one per
// glide frame plus its press, the held end and the lift.
TEST_F(ScriptFixture, EachInputLineRunsWholeFramesBeforeTheNext) {
    // Frames last 1/60 second, so waiting 0.5 takes 30. Three taps 0.5 apart press at frames 0, 30
    // and 60, and the last press and release bring the total to 62.
    struct Case {
        const char* script;
        long long frames;
    };
    for (const Case& c : {Case{"tap Canvas/A", 2}, Case{"key a", 2}, Case{"frames 5", 5}, Case{"wait 0.5", 30},
                          Case{"tap Canvas/A 3 0.5", 62}, Case{"press 1 1\nmove 2 2\nrelease", 3},
                          Case{"drag 10 10 100 200 0.5", 34}}) {
        // The cases share one engine whose counter keeps growing, so only the difference is
        // compared.
        long long before = Time::frameCount;
        EXPECT_EQ(Run(c.script), 0) << c.script << ": " << message;
        EXPECT_EQ(Time::frameCount - before, c.frames) << c.script;
    }
}

TEST_F(ScriptFixture, ADragEndsLiftedAtItsEnd) {
    ASSERT_EQ(Run("drag 10 10 100 200 0.25"), 0) << message;
    EXPECT_EQ(Input::mousePosition(), glm::vec2(100, 200));
    EXPECT_FALSE(Input::GetMouseButton());
    // No frame runs after the one with the lift, so the button-up state of that frame can still be
    // seen.
    EXPECT_TRUE(Input::GetMouseButtonUp());
}

// Every command a script can use has its row in the README's table.
TEST_F(ScriptFixture, TheReadmeListsEveryCommand) {
    // The README is looked for in the folder above the assets, and the test is skipped when it is
    // not there.
    std::ifstream in(std::string(CLASSACT_ASSET_DIR) + "/../README.md");
    if (!in) GTEST_SKIP() << "no README beside the assets";
    std::stringstream text;
    text << in.rdbuf();
    std::string readme = text.str();
    // When this is the last section, the second search finds nothing and the substring runs to the
    // end of the text.
    size_t from = readme.find("## Automation scripts"), to = readme.find("\n## ", from + 1);
    ASSERT_NE(from, std::string::npos);
    std::string section = readme.substr(from, to - from);
    for (const std::string& usage : runner.Usages()) {
        // The command's name is the first word of its usage line.
        std::string name = usage.substr(0, usage.find(' '));
        // The backtick before the name means that a mention in plain prose does not count.
        EXPECT_NE(section.find("`" + name), std::string::npos) << name;
    }
}

TEST_F(ScriptFixture, SetPrefKeepsTheKindOfWhatIsStored) {
    // The stored value looks like a number but is a string, so 12 must be written as a string too.
    // Cash has no stored value yet and becomes an integer.
    Prefs::SetString("CurrentSubject", "7");
    ASSERT_EQ(Run("set-pref Cash 40\nset-pref CurrentSubject 12"), 0) << message;
    EXPECT_EQ(Prefs::GetInt("Cash", -1), 40);
    EXPECT_EQ(Prefs::GetString("CurrentSubject"), "12");
}

TEST_F(ScriptFixture, NetworkChangesWhatTheGameSeesMidRun) {
    ASSERT_EQ(Run("network none"), 0) << message;
    EXPECT_EQ(Services::Reachability().Current(), NetworkReachability::NotReachable);
    ScriptRunner second;
    std::string error;
    // Two changes in one script: the later one, wifi, must be what the game sees at the end.
    ASSERT_TRUE(second.LoadText("network carrier\nnetwork wifi", "t.txt", error)) << error;
    while (second.BeforeFrame()) engine->Step(1 / 60.f);
    EXPECT_EQ(Services::Reachability().Current(), NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST_F(ScriptFixture, PauseAndResumeGoThroughTheAppsBackgroundPath) {
    std::vector<bool> calls;
    // The first hook is left empty. The second receives true for going to the background and false
    // for coming back; without it, a pause line fails when played.
    runner.SetHooks({nullptr, [&](bool paused) { calls.push_back(paused); }});
    // A script may end while paused, so the last pause needs no resume.
    ASSERT_EQ(Run("pause\nwait 0.2\nresume\npause"), 0) << message;
    EXPECT_EQ(calls, (std::vector<bool>{true, false, true}));
}

// A refused command must leave the table as it was, which the built-in tap's unchanged usage
// shows. The same task command added twice is refused the second time.
TEST_F(ScriptFixture, ATaskCannotTakeABuiltInName) {
    TaskCommand tap = MarkCommand();
    tap.name = "tap";
    EXPECT_FALSE(runner.AddCommand(tap));
    EXPECT_TRUE(runner.AddCommand(MarkCommand()));
    EXPECT_FALSE(runner.AddCommand(MarkCommand()));
    EXPECT_EQ(runner.FindCommand("tap")->usage, "tap PATH [COUNT INTERVAL]");
}

// Every task's commands join the table: none takes a name already in use.
TEST_F(ScriptFixture, EveryTaskCommandJoinsTheTable) {
    // The commands go into one runner together, so a clash between two tasks fails here just like
    // a clash with a built-in name.
    for (const TaskCommand& c : AllTaskCommands()) {
        EXPECT_TRUE(runner.AddCommand(c)) << c.name;
        EXPECT_FALSE(c.usage.empty()) << c.name;
    }
}

TEST_F(ScriptFixture, AMissingFileIsABadScript) {
    std::string error;
    // A file that cannot be opened leaves the runner with the bad script status and gives the
    // reason in the error.
    EXPECT_FALSE(runner.Load("/nonexistent/script.txt", error));
    EXPECT_EQ(runner.Status(), ScriptRunner::kBadScript);
    EXPECT_NE(error.find("cannot open"), std::string::npos);
}

}  // namespace

// Checks loading alone, so no engine is needed and nothing is played.
TEST(ScriptWatchOnly, BesideTheBotOnlyWatchingLinesLoad) {
    const std::pair<const char*, bool> cases[] = {
        {"wait 1\nscreenshot /tmp/x.png\ndump /tmp/x.json\nexpect-log Day\nquit\n", true},
        {"wait 1\ntap HUD/SettingsButton\n", false},
        {"press 10 10\n", false},
        {"set-pref Cash 5\n", false},
    };
    for (auto [text, loads] : cases) {
        ScriptRunner runner;
        // Set before loading, because the load check is what refuses the lines that act on the
        // game.
        runner.SetWatchOnly(true);
        std::string error;
        EXPECT_EQ(runner.LoadText(text, "watch.txt", error), loads) << text << error;
        if (!loads) {
            EXPECT_NE(error.find("may only watch"), std::string::npos) << error;
        }
    }
}
