/*
 * Feeds made-up pen drawings to MarkRecognizer and checks what it loads, logs and answers. Started
 * creates a recognizer on a folder and steps the engine one frame so that it loads its templates;
 * Recognize is called only after that. A log sink collects every line during a test, and Lines
 * picks out those of one level holding a given text. Tick and Cross build the drawings from
 * Polyline.
 */
#include "game/MarkRecognizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

fs::path ShippedSet() { return fs::path(CLASSACT_ASSET_DIR) / "GestureSet" / "10-stylus-MEDIUM"; }

// A polyline through `corners` sampled every few pixels, as drag events would give it.
void Polyline(std::vector<GesturePoint>& out, std::vector<std::pair<float, float>> corners, int32_t stroke) {
    // The first corner is added alone and each leg then starts at s = 1, so a shared corner is not
    // doubled. Three corners give 1 + 2 * 12 = 25 points. `corners` must hold at least one point.
    out.push_back({corners[0].first, corners[0].second, stroke});
    for (size_t i = 1; i < corners.size(); ++i) {
        auto [x0, y0] = corners[i - 1];
        auto [x1, y1] = corners[i];
        const int steps = 12;
        for (int s = 1; s <= steps; ++s) {
            const float t = static_cast<float>(s) / steps;
            out.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, stroke});
        }
    }
}

// Pointer pixels, y up: a short arm down to the vertex, a long arm up to the right.
std::vector<GesturePoint> Tick(float x, float y, float size) {
    std::vector<GesturePoint> p;
    // One stroke. Tick(100, 100, 120) runs from (100, 148) down to (136, 100) and up to (220,
    // 220).
    Polyline(p, {{x, y + 0.4f * size}, {x + 0.3f * size, y}, {x + size, y + size}}, 0);
    return p;
}

std::vector<GesturePoint> Cross(float x, float y, float size) {
    std::vector<GesturePoint> p;
    // The two diagonals carry different stroke numbers, which marks the jump from the end of the
    // first to the start of the second as a pen lift, not a drawn line.
    Polyline(p, {{x, y + size}, {x + size, y}}, 0);
    Polyline(p, {{x + size, y + size}, {x, y}}, 1);
    return p;
}

class MarkRecognizerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The sink captures `this`, so TearDown has to remove it before the fixture and its
        // `logged` list go away.
        sink = Log::AddSink([this](LogLevel level, const std::string& line) { logged.push_back({level, line}); });
    }
    void TearDown() override {
        Log::RemoveSink(sink);
        // With an error_code, a failed clean-up does not throw. `scratch` stays empty in tests
        // that never asked for a folder, and nothing is removed then.
        std::error_code ec;
        if (!scratch.empty()) fs::remove_all(scratch, ec);
    }

    MarkRecognizer* Started(const fs::path& folder) {
        auto* recognizer = Object::Create("Paper")->AddComponent<MarkRecognizer>();
        // Set after AddComponent but before the step, so loading has to wait for the first frame
        // to see the right folder.
        recognizer->templateFolder = folder;
        engine.Step(1.0f / 60);
        return recognizer;
    }
    // An empty fragment is found in any line, so Lines(level, "") returns everything logged at
    // that level.
    std::vector<std::string> Lines(LogLevel level, std::string_view fragment) const {
        std::vector<std::string> out;
        for (auto& [l, line] : logged)
            if (l == level && line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }
    // A folder of this test's own, removed afterwards.
    fs::path Scratch() {
        // The process id and test name keep runs and tests apart. That matters doubly here: a
        // folder is read once per process, so a shared path could hand one test the templates of
        // another. Leftovers from an earlier run are cleared first.
        scratch = fs::temp_directory_path() /
                  ("markrecognizer-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        return scratch;
    }

    Engine engine;
    int sink = 0;
    std::vector<std::pair<LogLevel, std::string>> logged;
    fs::path scratch;
};

TEST_F(MarkRecognizerTest, LoadsEveryShippedTemplateAtStartAndLogsTheCount) {
    size_t files = 0;
    // Adds 1 for each .xml file, as the comparison converts to 0 or 1. The check below stops an
    // empty folder from passing as 0 equals 0.
    for (auto& entry : fs::directory_iterator(ShippedSet())) files += entry.path().extension() == ".xml";
    ASSERT_GT(files, 0u);

    MarkRecognizer* recognizer = Started(ShippedSet());

    EXPECT_EQ(recognizer->trainingSet.Count(), files);
    EXPECT_EQ(Lines(LogLevel::Info, "Loaded gestures: "),
              std::vector<std::string>{"Loaded gestures: " + std::to_string(files)});
    EXPECT_TRUE(Lines(LogLevel::Warning, "").empty());
}

TEST_F(MarkRecognizerTest, MissingFolderWarnsAndEveryDrawingIsNoMatch) {
    const fs::path missing = ShippedSet() / "no-such-folder";
    MarkRecognizer* recognizer = Started(missing);

    const auto warnings = Lines(LogLevel::Warning, missing.string());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(Lines(LogLevel::Info, "Loaded gestures: "), std::vector<std::string>{"Loaded gestures: 0"});
    const GestureResult r = recognizer->Recognize(Tick(100, 100, 120));
    EXPECT_EQ(r.label, "No match");
    EXPECT_EQ(r.score, 0);
}

// Drawings as the pointer gives them (pixels, y up), anywhere on the screen and at any size.
TEST_F(MarkRecognizerTest, TicksInPointerPixelsAreCheckmarksAndCrossesAreNot) {
    struct Case {
        const char* what;
        std::vector<GesturePoint> drawing;
        bool tick;
    } cases[] = {
        {"small tick low left", Tick(40, 60, 60), true},
        {"tick in a box", Tick(300, 900, 140), true},
        {"large tick", Tick(120, 400, 320), true},
        {"small cross", Cross(40, 60, 60), false},
        {"cross in a box", Cross(300, 900, 140), false},
        {"large cross", Cross(120, 400, 320), false},
    };
    MarkRecognizer* recognizer = Started(ShippedSet());
    for (const Case& c : cases) {
        const GestureResult r = recognizer->Recognize(c.drawing);
        EXPECT_EQ(r.label == "Checkmark", c.tick) << c.what << ": " << r.label;
        // A failed match scores 0, so this also keeps a cross from passing merely because nothing
        // was recognized.
        EXPECT_GT(r.score, 0) << c.what;
    }
}

// The game makes a recognizer per paper: the folder is read once, and every later recognizer
// reports the same count and the same warnings from the copy.
TEST_F(MarkRecognizerTest, ReadsAFolderOncePerProcessAndRepeatsItsWarnings) {
    const fs::path folder = Scratch();
    fs::copy_file(ShippedSet() / "checkmark-01.xml", folder / "checkmark-01.xml");
    fs::copy_file(ShippedSet() / "x-01.xml", folder / "x-01.xml");
    // This file must be refused: the count stays at 2, and each recognizer names it in a warning.
    std::ofstream(folder / "broken.xml") << "<Gesture><Stroke><Point X=\"1\" Y=\"2\"/></Stroke></Gesture>";

    MarkRecognizer* first = Started(folder);
    // Removed between the two starts. A second read of the folder would find one good template;
    // the kept copy still gives 2.
    fs::remove(folder / "checkmark-01.xml");
    MarkRecognizer* second = Started(folder);

    EXPECT_EQ(first->trainingSet.Count(), 2u);
    EXPECT_EQ(second->trainingSet.Count(), 2u);
    EXPECT_EQ(Lines(LogLevel::Info, "Loaded gestures: "),
              (std::vector<std::string>{"Loaded gestures: 2", "Loaded gestures: 2"}));
    EXPECT_EQ(Lines(LogLevel::Warning, "broken.xml").size(), 2u);
    // Each has its own working recognizer over the templates.
    EXPECT_EQ(first->Recognize(Tick(0, 0, 100)).label, "Checkmark");
    EXPECT_EQ(second->Recognize(Tick(0, 0, 100)).label, "Checkmark");
    EXPECT_EQ(second->Recognize(Cross(0, 0, 100)).label, "X");
}

TEST_F(MarkRecognizerTest, ASetWithoutCheckmarkTemplatesIsReported) {
    const fs::path folder = Scratch();
    fs::copy_file(ShippedSet() / "x-01.xml", folder / "x-01.xml");

    MarkRecognizer* recognizer = Started(folder);

    EXPECT_EQ(recognizer->trainingSet.Count(), 1u);
    // The quotation marks are part of the searched text, so only a warning that quotes the label
    // counts.
    EXPECT_EQ(Lines(LogLevel::Warning, "\"Checkmark\"").size(), 1u);
    EXPECT_NE(recognizer->Recognize(Tick(0, 0, 100)).label, "Checkmark");
}

}  // namespace
