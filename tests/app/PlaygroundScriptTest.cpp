// End to end: `class-act --headless --playground --script` with real human ticks and crosses
// drawn onto the playground's objects through press, move and release, then the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "tests/gesture/GestureFixtures.h"

namespace fs = std::filesystem;

namespace {

// Runs the app inside the test process and returns its exit status. The arguments are taken by
// value because argv needs writable characters that live through the call.
int RunApp(std::vector<std::string> args) {
    // The program name goes in before any pointers are taken, since inserting moves the strings.
    args.insert(args.begin(), "class-act");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return App::Main(static_cast<int>(argv.size()), argv.data());
}

// With exceptions turned off, a missing or malformed file gives a discarded value, which
// is_discarded() reports, rather than a throw from the parser.
nlohmann::json ReadJson(const fs::path& p) {
    std::ifstream in(p);
    return nlohmann::json::parse(in, nullptr, false);
}

// Opposite corners in the screen coordinates that press and move take.
struct Box {
    glm::vec2 min, max;
};

// The drawing scaled into the middle of `box`, keeping its shape, as script lines: one
// frame a point, each stroke pressed and released.
void Draw(std::ofstream& script, const std::vector<GesturePoint>& points, const Box& box) {
    // The limits start far outside any drawing, so the first point replaces both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const GesturePoint& p : points) {
        lo = glm::min(lo, glm::vec2(p.X, p.Y));
        hi = glm::max(hi, glm::vec2(p.X, p.Y));
    }
    // Using 0.6 of the box leaves a margin of a fifth on each side, so the strokes stay on the
    // object.
    glm::vec2 size = hi - lo, room = (box.max - box.min) * 0.6f;
    // The smaller ratio fits both directions and keeps the shape. A box of 200 by 100 gives room
    // of 120 by 60, so a drawing of 40 by 60 gets min(3, 1) = 1. The floor of 1 avoids dividing by
    // zero for a straight line.
    float scale = std::min(room.x / std::max(1.0f, size.x), room.y / std::max(1.0f, size.y));
    glm::vec2 centre = (box.min + box.max) * 0.5f, mid = (lo + hi) * 0.5f;
    // No stroke has begun yet, so the first point presses without a release before it.
    int stroke = -1;
    for (size_t i = 0; i < points.size(); ++i) {
        glm::vec2 at = centre + (glm::vec2(points[i].X, points[i].Y) - mid) * scale;
        if (points[i].StrokeID != stroke) {
            // The frame after the release lets the app see the pointer up before the next stroke
            // presses.
            if (stroke >= 0) script << "release\nframes 1\n";
            stroke = points[i].StrokeID;
            script << "press " << at.x << " " << at.y << "\nframes 1\n";
        } else {
            script << "move " << at.x << " " << at.y << "\nframes 1\n";
        }
    }
    // The loop lifts a stroke only when another begins, so the last one is lifted here.
    script << "release\nframes 1\n";
}

// The data folder lies inside the test's own directory, and the seed is fixed so that the
// measuring run and the drawing run start alike.
std::vector<std::string> RunArgs(const fs::path& dir, const std::string& script) {
    return {"--headless", "--playground", "--script", (dir / script).string(), "--data-dir", (dir / "data").string(),
            "--seed", "1"};
}

Box BoxOf(const nlohmann::json& r) { return {{r["min"][0], r["min"][1]}, {r["max"][0], r["max"][1]}}; }

// Where the objects are on screen, from the scene's own dump (its playground section).
nlohmann::json Where(const fs::path& dir) {
    {
        // The inner scope closes the script file before the app opens it.
        std::ofstream s(dir / "where.txt");
        s << "frames 3\ndump " << (dir / "where.json").string() << "\n";
    }
    // An ASSERT cannot be used in a function that returns a value, so a failed run is recorded and
    // the function goes on.
    EXPECT_EQ(RunApp(RunArgs(dir, "where.txt")), 0);
    return ReadJson(dir / "where.json")["playground"];
}

// Clearing the folder keeps a dump from an earlier run from being read as this run's result.
fs::path FreshDir(const std::string& name) {
    const fs::path dir = fs::path(testing::TempDir()) / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The solar panel through the same path: a wipe across it lowers its dirt, space flips it.
TEST(PlaygroundScriptTest, TheSolarPanelIsWipedAndFlippedByTheScript) {
    const fs::path dir = FreshDir("classact-playground-solar");
    nlohmann::json where = Where(dir);
    ASSERT_TRUE(where.contains("solarPanel")) << where.dump();
    EXPECT_FLOAT_EQ(where["solarPanel"]["dirtShare"].get<float>(), 1);
    Box panel = BoxOf(where["solarPanel"]["screenRect"]);
    {
        std::ofstream s(dir / "wipe.txt");
        const float y = (panel.min.y + panel.max.y) * 0.5f;
        // The wipe begins 5 inside the left edge and ends 5 inside the right one. On a panel 410
        // wide, each of the 40 moves covers 10.
        s << "press " << panel.min.x + 5 << " " << y << "\nframes 1\n";
        for (int i = 1; i <= 40; ++i)
            s << "move " << panel.min.x + 5 + (panel.max.x - panel.min.x - 10) * i / 40.0f << " " << y << "\nframes 1\n";
        s << "release\nframes 1\ndump " << (dir / "wiped.json").string() << "\n";
        // The panel is dumped before the flip and again a second after the key, so the two states
        // can be compared.
        s << "key space\nwait 1\ndump " << (dir / "flipped.json").string() << "\n";
    }
    ASSERT_EQ(RunApp(RunArgs(dir, "wipe.txt")), 0);
    nlohmann::json wiped = ReadJson(dir / "wiped.json")["playground"]["solarPanel"];
    EXPECT_LT(wiped["dirtShare"].get<float>(), 0.95f) << "a band across the panel is wiped";
    // One band must not clean half the panel, so the wipe has to stay local.
    EXPECT_GT(wiped["dirtShare"].get<float>(), 0.5f);
    EXPECT_FALSE(wiped["flipped"].get<bool>());
    nlohmann::json flipped = ReadJson(dir / "flipped.json")["playground"]["solarPanel"];
    EXPECT_TRUE(flipped["flipped"].get<bool>());
    // Flipping turns the panel but leaves its dirt as it was.
    EXPECT_FLOAT_EQ(flipped["dirtShare"].get<float>(), wiped["dirtShare"].get<float>());
}

TEST(PlaygroundScriptTest, HumanTicksAndCrossesOnThePlaygroundsObjectsGetTheirLabels) {
    const fs::path human = fixtures::SharedGestures() / "human-marks";
    if (!fs::is_directory(human)) GTEST_SKIP() << "no human gesture data at " << human;
    // A few of one subject's medium-speed marks, y flipped into the pointer's frame.
    std::vector<fixtures::Drawing> ticks, crosses;
    for (auto& d : fixtures::ReadDrawings(human / "s03" / "medium", true)) {
        // A label beginning with check or Check is a tick, and any other label counts as a cross.
        auto& into = d.label.rfind("check", 0) == 0 || d.label.rfind("Check", 0) == 0 ? ticks : crosses;
        // Keeps the first two of each kind; a drawing is moved from only when it is kept.
        if (into.size() < 2) into.push_back(std::move(d));
    }
    ASSERT_EQ(ticks.size(), 2u);
    ASSERT_EQ(crosses.size(), 2u);

    const fs::path dir = FreshDir("classact-playground");

    nlohmann::json where = Where(dir);
    std::map<std::string, Box> boxes;
    for (const auto& o : where["objects"]) boxes[o["name"]] = BoxOf(o["screenRect"]);
    // The rounds below draw on Paper, Board and Box, so the scene has to report exactly three
    // objects.
    ASSERT_EQ(boxes.size(), 3u) << where.dump();

    // Then the drawings: a tick and a cross on different objects at once (each keeps its own
    // drawing), cleared, then the other two.
    struct Mark {
        // Points into ticks or crosses, which must not change while the rounds are in use.
        const fixtures::Drawing* drawing;
        std::string object, expect;
    };
    // Board takes a cross in the first round and a tick in the second, so a drawing left over from
    // before would spoil its label.
    const std::vector<std::vector<Mark>> rounds = {
        {{&ticks[0], "Paper", "Checkmark"}, {&crosses[0], "Board", "X"}},
        {{&crosses[1], "Box", "X"}, {&ticks[1], "Board", "Checkmark"}},
    };
    {
        std::ofstream s(dir / "draw.txt");
        for (size_t r = 0; r < rounds.size(); ++r) {
            for (const Mark& m : rounds[r]) Draw(s, m.drawing->points, boxes[m.object]);
            // The wait gives the drawings time to be recognised before the dump, and both marks of
            // a round share it.
            s << "wait 2.5\ndump " << (dir / ("round" + std::to_string(r) + ".json")).string() << "\n";
            s << "tap PlaygroundUI/ClearButton\nframes 2\n";
        }
        s << "dump " << (dir / "cleared.json").string() << "\n";
    }
    ASSERT_EQ(RunApp(RunArgs(dir, "draw.txt")), 0);

    for (size_t r = 0; r < rounds.size(); ++r) {
        nlohmann::json dump = ReadJson(dir / ("round" + std::to_string(r) + ".json"));
        ASSERT_FALSE(dump.is_discarded()) << "round " << r;
        std::map<std::string, nlohmann::json> objects;
        for (const auto& o : dump["playground"]["objects"]) objects[o["name"]] = o;
        for (const Mark& m : rounds[r]) {
            const auto& o = objects[m.object];
            EXPECT_EQ(o["label"], m.expect) << m.drawing->file << " on " << m.object;
            EXPECT_GT(o["score"].get<float>(), 0) << m.object;
            EXPECT_EQ(o["lineColour"], m.expect == "Checkmark" ? "green" : "red") << m.object;
            // Searching back from position 0 matches only a prefix, so the score's digits are left
            // open.
            EXPECT_EQ(o["labelText"].get<std::string>().rfind("On " + m.object + ": " + m.expect + " Score: ", 0), 0u)
                << o["labelText"];
        }
    }
    nlohmann::json cleared = ReadJson(dir / "cleared.json");
    // Clearing must remove the strokes as well as the label.
    for (const auto& o : cleared["playground"]["objects"]) {
        EXPECT_EQ(o["label"], "") << o["name"];
        EXPECT_EQ(o["strokes"], 0) << o["name"];
    }
}

}  // namespace
