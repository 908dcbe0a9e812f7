// The shipped template set, judged on real people's drawings where they are available.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <random>
#include <set>

#include "GestureFixtures.h"
#include "ReferenceRecognizer.h"
#include "gesture/PointCloudRecognizer.h"

namespace fs = std::filesystem;
using fixtures::Drawing;

namespace {
// Turns each warning from the loader into a test failure, so every test that calls this also
// insists that the shipped folder loads without complaint.
PointCloudRecognizer Shipped() {
    PointCloudRecognizer r;
    TemplateReader::LoadFolder(fixtures::ShippedSet(), r, [](const std::string& w) { ADD_FAILURE() << w; });
    return r;
}

// The recorded drawings live outside the repository, so the tests that need them skip with the
// message from NoShared() instead of failing when the folder is absent.
bool HaveShared() { return fs::is_directory(fixtures::SharedGestures()); }
std::string NoShared() {
    return "needs the recorded gestures in " + fixtures::SharedGestures().lexically_normal().string() +
           " (the shared data beside the repository), not found";
}

// Human marks are screen data with y down; the game's pointer frame has y up.
std::vector<Drawing> HumanMarks(const std::string& prefix) {
    // Filters by the start of the file name; an empty prefix matches every name. The list being
    // looped over is a temporary that lives until the loop ends, so its drawings can be moved out
    // instead of copied.
    std::vector<Drawing> out;
    for (Drawing& d : fixtures::ReadDrawings(fixtures::SharedGestures() / "human-marks", true))
        if (d.file.filename().string().starts_with(prefix)) out.push_back(std::move(d));
    return out;
}
// Selects by the label stored in each drawing, where HumanMarks goes by file name.
std::vector<Drawing> MmgCrosses() {
    std::vector<Drawing> out;
    for (Drawing& d : fixtures::ReadDrawings(fixtures::SharedGestures() / "mmg-stylus-medium", true))
        if (d.label == "X") out.push_back(std::move(d));
    return out;
}

// Share of `drawings` whose tick-or-not verdict is `tick`, with the misses listed on failure.
double Share(PointCloudRecognizer& r, const std::vector<Drawing>& drawings, bool tick, std::string& misses) {
    // With `tick` false, every label other than "Checkmark" is a hit, "No match" included.
    int hits = 0;
    for (const Drawing& d : drawings) {
        const GestureResult m = r.Recognize(d.points);
        if ((m.label == "Checkmark") == tick)
            ++hits;
        else
            misses += "\n  " + d.file.string() + " -> " + std::string(m.label);
    }
    // An empty list gives 0 rather than a division by zero, so it fails a minimum share instead of
    // passing it.
    return drawings.empty() ? 0 : static_cast<double>(hits) / static_cast<double>(drawings.size());
}
}  // namespace

TEST(GestureSet, ShippedSetLoadsCleanlyWithTicksAndCrossesInOneAndTwoStrokes) {
    std::map<std::string, std::set<size_t>> strokeCounts;
    for (const GestureTemplate& t : TemplateReader::ReadFolder(fixtures::ShippedSet(), [](const std::string& w) { ADD_FAILURE() << w; })) {
        // Distinct ids give the number of strokes, whatever the number of points: ids 0, 0, 1
        // count as two.
        std::set<int32_t> ids;
        for (const GesturePoint& p : t.points) ids.insert(p.StrokeID);
        strokeCounts[t.label].insert(ids.size());
    }
    // Comes before the lookups below, because operator[] on a map adds a key that is missing.
    ASSERT_EQ(strokeCounts.size(), 2u);
    EXPECT_EQ(strokeCounts["Checkmark"], (std::set<size_t>{1, 2}));
    EXPECT_EQ(strokeCounts["X"], (std::set<size_t>{1, 2}));
}

TEST(GestureSet, DrawnTicksAndCrossesInThePointerFrame) {
    PointCloudRecognizer r = Shipped();
    EXPECT_EQ(r.Recognize(fixtures::Tick()).label, "Checkmark");
    EXPECT_EQ(r.Recognize(fixtures::Cross()).label, "X");
}

TEST(GestureSet, HumanTicksAreTicks) {
    if (!HaveShared()) GTEST_SKIP() << NoShared();
    PointCloudRecognizer r = Shipped();
    const auto ticks = HumanMarks("check");
    // The exact count stops a partly copied folder from giving a share that looks valid.
    ASSERT_EQ(ticks.size(), 150u);
    std::string misses;
    const double share = Share(r, ticks, true, misses);
    std::printf("human ticks classified \"Checkmark\": %.2f%% of %zu\n", 100 * share, ticks.size());
    // 98% of 150 is 147, so at most three ticks may be missed.
    EXPECT_GE(share, 0.98) << misses;
}

TEST(GestureSet, HumanCrossesAreNotTicks) {
    if (!HaveShared()) GTEST_SKIP() << NoShared();
    PointCloudRecognizer r = Shipped();
    const auto single = HumanMarks("x");
    const auto twoStroke = MmgCrosses();
    ASSERT_EQ(single.size(), 150u);
    ASSERT_EQ(twoStroke.size(), 100u);
    std::string misses;
    // Both calls append to the same list, so a failure of either share prints the misses of both
    // groups.
    const double a = Share(r, single, false, misses);
    const double b = Share(r, twoStroke, false, misses);
    std::printf("human crosses not \"Checkmark\": single-stroke %.2f%% of %zu, two-stroke %.2f%% of %zu\n", 100 * a, single.size(),
                100 * b, twoStroke.size());
    EXPECT_GE(a, 0.98) << misses;
    EXPECT_GE(b, 0.98) << misses;
}

TEST(GestureSet, AgreesWithThePlainAlgorithmOnHumanDrawings) {
    if (!HaveShared()) GTEST_SKIP() << NoShared();
    PointCloudRecognizer fast = Shipped();
    ReferenceRecognizer plain;
    // The comparison of indices below needs both recognizers to hold the templates in the same
    // order, which rests on ReadFolder and LoadFolder walking the folder alike.
    for (const GestureTemplate& t : TemplateReader::ReadFolder(fixtures::ShippedSet(), nullptr)) plain.AddTemplate(t.label, t.points);
    std::vector<Drawing> all = HumanMarks("");
    for (Drawing& d : MmgCrosses()) all.push_back(std::move(d));
    // 150 ticks and 150 single-stroke crosses from the human marks, plus 100 two-stroke crosses.
    ASSERT_EQ(all.size(), 400u);
    for (const Drawing& d : all) {
        const GestureResult r = fast.Recognize(d.points);
        const auto o = plain.Recognize(d.points);
        ASSERT_EQ(r.templateIndex, o.index) << d.file;
        // Compared for exact equality: a tolerance would hide a search that works out the distance
        // differently.
        ASSERT_EQ(r.distance, o.distance) << d.file;
    }

    // One subject's 160 drawings as templates, another's as candidates: 16 classes close together.
    const auto mmg = fixtures::SharedGestures() / "mmg-stylus-medium";
    PointCloudRecognizer fastMmg;
    ReferenceRecognizer plainMmg;
    // Y is left as recorded on both sides, since templates and candidates come from the same data
    // and their axes already agree.
    for (const Drawing& d : fixtures::ReadDrawings(mmg / "10-stylus-MEDIUM", false)) {
        fastMmg.AddTemplate(d.label, d.points);
        plainMmg.AddTemplate(d.label, d.points);
    }
    const auto candidates = fixtures::ReadDrawings(mmg / "11-stylus-MEDIUM", false);
    ASSERT_EQ(candidates.size(), 160u);
    // Takes every fourth candidate in path order, indices 0, 4, up to 156, which makes 40 of the
    // 160.
    for (size_t i = 0; i < candidates.size(); i += 4) {
        const GestureResult r = fastMmg.Recognize(candidates[i].points);
        const auto o = plainMmg.Recognize(candidates[i].points);
        ASSERT_EQ(r.templateIndex, o.index) << candidates[i].file;
        ASSERT_EQ(r.distance, o.distance) << candidates[i].file;
    }
}

// The published figure for $P: above 99% user-dependent with 5 or more training drawings per
// class. Per subject, 5 random drawings of each class are the templates and the other 5 the
// candidates, ten draws per subject.
TEST(GestureSet, ReproducesThePublishedUserDependentAccuracyOnMixedMultistrokeGestures) {
    if (!HaveShared()) GTEST_SKIP() << NoShared();
    const auto root = fixtures::SharedGestures() / "mmg-stylus-medium";
    std::vector<fs::path> subjects;
    for (const auto& e : fs::directory_iterator(root))
        if (e.is_directory()) subjects.push_back(e.path());
    // The directory iterator promises no order, and one generator serves all subjects in turn, so
    // without the sort the draws would depend on the file system.
    std::sort(subjects.begin(), subjects.end());
    ASSERT_EQ(subjects.size(), 10u);

    std::mt19937 rng(2012);
    int right = 0, total = 0;
    for (const fs::path& s : subjects) {
        std::map<std::string, std::vector<Drawing>> byClass;
        for (Drawing& d : fixtures::ReadDrawings(s, false)) byClass[d.label].push_back(std::move(d));
        ASSERT_EQ(byClass.size(), 16u) << s;
        for (int trial = 0; trial < 10; ++trial) {
            PointCloudRecognizer r;
            // Points into byClass, which must stay unchanged while the trials run.
            std::vector<const Drawing*> candidates;
            for (auto& [label, drawings] : byClass) {
                std::vector<const Drawing*> shuffled;
                for (const Drawing& d : drawings) shuffled.push_back(&d);
                // Shuffles pointers, so the drawings themselves stay in place for the next trial.
                std::shuffle(shuffled.begin(), shuffled.end(), rng);
                for (size_t i = 0; i < shuffled.size(); ++i) {
                    if (i < 5)
                        r.AddTemplate(label, shuffled[i]->points);
                    else
                        candidates.push_back(shuffled[i]);
                }
            }
            for (const Drawing* c : candidates) {
                right += r.Recognize(c->points).label == c->label;
                ++total;
            }
        }
    }
    // With ten drawings in each of 16 classes, a trial has 80 candidates, and 10 trials for 10
    // subjects give 8000.
    const double accuracy = static_cast<double>(right) / total;
    std::printf("MMG user-dependent, 5 templates per class: %.2f%% of %d\n", 100 * accuracy, total);
    // At 8000 candidates the limit is 7880 right answers, so 120 may be wrong.
    EXPECT_GE(accuracy, 0.985);
}
