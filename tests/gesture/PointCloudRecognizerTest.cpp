/*
 * Tests PointCloudRecognizer against fixed expectations and against ReferenceRecognizer. Pair
 * loads both with the same templates in the same order, and its Check() runs a drawing through
 * both and demands the same label, index, score and distance. SmallSet supplies a Pair with a
 * line, a tick and a cross for odd, damaged and rescaled drawings. The other tests build their own
 * sets to look at refusal, ties and larger or crowded collections.
 */
#include "gesture/PointCloudRecognizer.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>

#include "GestureFixtures.h"
#include "ReferenceRecognizer.h"

using fixtures::Cross;
using fixtures::Line;
using fixtures::Tick;

namespace {
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr float Inf = std::numeric_limits<float>::infinity();

// Both recognizers with the same templates, so every answer can be checked against the plain one.
struct Pair {
    PointCloudRecognizer fast;
    ReferenceRecognizer plain;

    // Both must also agree on refusing a template: if only one took it, later indices would name
    // different templates. A failed ASSERT leaves this helper only, not the test that called it.
    void Add(const std::string& label, const std::vector<GesturePoint>& points) {
        const bool a = fast.AddTemplate(label, points);
        const bool b = plain.AddTemplate(label, points);
        ASSERT_EQ(a, b) << label;
    }
    // Recognizes with both and insists they agree to the bit.
    GestureResult Check(const std::vector<GesturePoint>& points, const std::string& what) {
        const GestureResult r = fast.Recognize(points);
        const ReferenceRecognizer::Outcome o = plain.Recognize(points);
        EXPECT_EQ(std::string(r.label), o.label) << what;
        EXPECT_EQ(r.templateIndex, o.index) << what;
        EXPECT_EQ(r.score, o.score) << what;
        // Distance is compared only when a template was found; for a drawing without a match, the
        // label, index and score carry the whole answer.
        if (o.index >= 0) {
            EXPECT_EQ(r.distance, o.distance) << what;
        }
        return r;
    }
};

class SmallSet : public ::testing::Test {
protected:
    void SetUp() override {
        set.Add("line", Line(0, 0, 100, 0));
        set.Add("Checkmark", Tick());
        set.Add("X", Cross());
    }
    Pair set;
};

// Works on its own copy of the points. Scaling comes before the shift: x = 30 with k = 2 and dx =
// 5 becomes 65.
std::vector<GesturePoint> Scaled(std::vector<GesturePoint> p, float k, float dx = 0, float dy = 0) {
    for (GesturePoint& q : p) q = {q.X * k + dx, q.Y * k + dy, q.StrokeID};
    return p;
}
// Id 0 becomes `first` and every other id becomes `second`, so this suits drawings of at most two
// strokes; a third would merge into the second.
std::vector<GesturePoint> Renumbered(std::vector<GesturePoint> p, int32_t first, int32_t second) {
    for (GesturePoint& q : p) q.StrokeID = q.StrokeID == 0 ? first : second;
    return p;
}
}  // namespace

// Degenerate and extreme drawings: a sound label, a finite score in [0, 1], never NaN, and the
// plain algorithm's answer. An empty expectation means any label will do.
TEST_F(SmallSet, ExtremeDrawingsGetASoundAnswer) {
    std::vector<GesturePoint> tickWithBadPoints = Tick();
    // Tick() has 12 points in its short arm and 30 in its long one, so the bad points land inside
    // each arm and, with the last, at the very end.
    tickWithBadPoints.insert(tickWithBadPoints.begin() + 5, {NaN, 10, 0});
    tickWithBadPoints.insert(tickWithBadPoints.begin() + 20, {50, Inf, 0});
    tickWithBadPoints.push_back({-Inf, NaN, 0});
    std::vector<GesturePoint> doubled;
    for (const GesturePoint& p : Tick()) doubled.insert(doubled.end(), {p, p});
    std::vector<GesturePoint> retrace;
    // X alternates between 0 and 10, so 62 points pass over one segment 61 times and the drawing
    // has no height.
    for (int i = 0; i < 62; ++i) retrace.push_back({i % 2 ? 10.0f : 0.0f, 0, 0});

    struct Case {
        const char* name;
        std::vector<GesturePoint> points;
        std::string label;
    };
    // Length counts only within a stroke, so the three separate taps have none although they lie
    // far apart. The line over the whole float range is 2 * FLT_MAX wide, which is infinite when
    // computed in float, and the tiny tick is only about 1e-28 across.
    const std::vector<Case> cases = {
        {"no points", {}, "No match"},
        {"one point", {{5, 5, 0}}, "No match"},
        {"all points equal", std::vector<GesturePoint>(10, GesturePoint{7, 7, 3}), "No match"},
        {"taps in separate strokes", {{0, 0, 0}, {50, 80, 1}, {90, 10, 2}}, "No match"},
        {"only non-finite points", {{NaN, 0, 0}, {Inf, 1, 0}, {2, -Inf, 0}}, "No match"},
        {"horizontal line", Line(10, 20, 300, 20), "line"},
        {"line at huge coordinates", Line(1e37f, 2e37f, 3e37f, 2e37f), "line"},
        {"line across the whole float range", {{-FLT_MAX, 0, 0}, {-FLT_MAX / 2, 0, 0}, {0, 0, 0}, {FLT_MAX, 0, 0}}, "line"},
        {"tiny tick", Scaled(Tick(), 1e-30f), "Checkmark"},
        {"tick far from the origin", Scaled(Tick(), 1, 1e6f, -1e6f), "Checkmark"},
        {"tick with non-finite points", tickWithBadPoints, "Checkmark"},
        {"tick with every point twice", doubled, "Checkmark"},
        {"vertical line", Line(0, 0, 0, 100), ""},
        {"stroke retracing one segment", retrace, ""},
        {"two points", {{0, 0, 0}, {3, 4, 0}}, ""},
        {"stroke ids far apart and negative", Renumbered(Cross(), -5, 100000), "X"},
    };
    for (const Case& c : cases) {
        // Runs for every case, so a drawing with an empty expected label is still compared with
        // the plain recognizer.
        const GestureResult r = set.Check(c.points, c.name);
        if (!c.label.empty()) {
            EXPECT_EQ(r.label, c.label) << c.name;
        }
        EXPECT_TRUE(std::isfinite(r.score) && r.score >= 0 && r.score <= 1) << c.name << ": " << r.score;
        if (r.label == PointCloudRecognizer::NoMatch) {
            EXPECT_EQ(r.score, 0) << c.name;
            EXPECT_EQ(r.templateIndex, -1) << c.name;
        } else {
            EXPECT_TRUE(std::isfinite(r.distance)) << c.name;
        }
    }
}

TEST_F(SmallSet, UnusablePointsAreIgnoredAsIfAbsent) {
    std::vector<GesturePoint> noisy = Tick();
    noisy.insert(noisy.begin() + 3, {NaN, NaN, 0});
    noisy.insert(noisy.begin() + 17, {Inf, 4, 0});
    const GestureResult clean = set.fast.Recognize(Tick());
    const GestureResult r = set.fast.Recognize(noisy);
    // Exact equality: ignored points must leave no trace, not even in the rounding of the
    // distance.
    EXPECT_EQ(r.distance, clean.distance);
    EXPECT_EQ(r.templateIndex, clean.templateIndex);
}

TEST_F(SmallSet, SameShapeAnywhereAtAnySizeMatchesTheSameTemplate) {
    // Tick() is 90 by 100 units, so its height runs from 1 unit at k = 0.01 to a million at k =
    // 1e4, each time shifted as well.
    for (float k : {0.01f, 1.0f, 37.5f, 1e4f}) {
        EXPECT_EQ(set.fast.Recognize(Scaled(Tick(), k, 500, 900)).label, "Checkmark") << k;
        EXPECT_EQ(set.fast.Recognize(Scaled(Cross(), k, -200, 40)).label, "X") << k;
    }
}

TEST(PointCloudRecognizer, ATemplateMatchesItselfExactly) {
    PointCloudRecognizer r;
    ASSERT_TRUE(r.AddTemplate("X", Cross()));
    const GestureResult m = r.Recognize(Cross());
    // Cross() returns the same points on both calls, so the distance must be exactly 0 and the
    // score exactly 1, with no allowance for rounding.
    EXPECT_EQ(m.distance, 0);
    EXPECT_EQ(m.score, 1);
}

TEST(PointCloudRecognizer, WithoutTemplatesEverythingIsNoMatch) {
    PointCloudRecognizer r;
    for (const std::vector<GesturePoint>& d : {Tick(), Cross(), std::vector<GesturePoint>{}}) {
        const GestureResult m = r.Recognize(d);
        EXPECT_EQ(m.label, "No match");
        EXPECT_EQ(m.score, 0);
        EXPECT_EQ(m.templateIndex, -1);
    }
    ASSERT_TRUE(r.AddTemplate("X", Cross()));
    // After Clear() the recognizer must answer as it did before the first template was added.
    r.Clear();
    EXPECT_EQ(r.Recognize(Cross()).label, "No match");
}

TEST(PointCloudRecognizer, TemplatesWithoutLengthAreRefused) {
    PointCloudRecognizer r;
    EXPECT_FALSE(r.AddTemplate("empty", std::vector<GesturePoint>{}));
    EXPECT_FALSE(r.AddTemplate("dot", std::vector<GesturePoint>(4, GesturePoint{1, 1, 0})));
    // The two points lie 9 apart on each axis but in different strokes, so neither stroke has any
    // length.
    EXPECT_FALSE(r.AddTemplate("taps", std::vector<GesturePoint>{{0, 0, 0}, {9, 9, 1}}));
    // A refused template must not take up a slot, or the indices of later ones would shift.
    EXPECT_EQ(r.TemplateCount(), 0u);
}

// Copies of one drawing are at distance 0 from it: the earliest copy must win wherever the
// copies sit in the set and however the search orders its work.
TEST(PointCloudRecognizer, EqualDistancesGoToTheEarlierTemplate) {
    struct Case {
        std::vector<std::string> labels;  // "tick" entries are copies of the candidate
        std::string winner;
    };
    const std::vector<Case> cases = {
        {{"tick:a", "tick:b"}, "tick:a"},
        {{"tick:b", "tick:a"}, "tick:b"},
        {{"cross", "line", "tick:c", "cross", "tick:a", "tick:b"}, "tick:c"},
        {{"line", "tick:z", "cross", "tick:y", "tick:x", "line", "tick:w"}, "tick:z"},
    };
    for (const Case& c : cases) {
        Pair p;
        // The copies share their points but not their labels, so the label returned shows which
        // copy won. In the third case "tick:c" at index 2 must beat "tick:a" and "tick:b" after
        // it, which rules out a choice by name.
        for (const std::string& l : c.labels) {
            if (l.starts_with("tick"))
                p.Add(l, Tick());
            else if (l == "cross")
                p.Add(l, Cross());
            else
                p.Add(l, Line(0, 0, 100, 30));
        }
        EXPECT_EQ(p.Check(Tick(), c.winner).label, c.winner);
    }
}

// Pruning must never change the answer: random drawings against the shipped set, against random
// templates, and against a crowd of near-identical templates where the distances nearly tie.
TEST(PointCloudRecognizer, AgreesWithThePlainAlgorithmOnRandomDrawings) {
    // The standard fixes what mt19937 yields for a seed, so the drawing number in a failure
    // message leads back to the same drawing.
    std::mt19937 rng(12345);
    Pair shipped;
    for (const GestureTemplate& t : TemplateReader::ReadFolder(fixtures::ShippedSet(), nullptr)) shipped.Add(t.label, t.points);
    ASSERT_GT(shipped.fast.TemplateCount(), 0u);

    // Filled by counting accepted templates, since a random drawing can be refused, for instance
    // one with a single point. The next attempt then uses the same number again, so the labels run
    // from r0 to r39 without gaps.
    Pair random;
    while (random.fast.TemplateCount() < 40) random.Add("r" + std::to_string(random.fast.TemplateCount()), fixtures::RandomDrawing(rng));

    Pair crowd;
    // The remainder runs from 0 to 2000, which gives offsets from -1 to 1 in steps of 0.001. With
    // an amount of 1.5, each coordinate moves by at most 1.5 on a tick 180 by 200 units in size.
    auto jittered = [&](float amount) {
        std::vector<GesturePoint> p = Tick(2);
        for (GesturePoint& q : p) {
            q.X += amount * (static_cast<float>(rng() % 2001) / 1000.0f - 1);
            q.Y += amount * (static_cast<float>(rng() % 2001) / 1000.0f - 1);
        }
        return p;
    };
    for (int i = 0; i < 30; ++i) crowd.Add("c" + std::to_string(i), jittered(1.5f));

    for (int i = 0; i < 150; ++i) {
        const std::vector<GesturePoint> d = fixtures::RandomDrawing(rng);
        shipped.Check(d, "shipped, drawing " + std::to_string(i));
        random.Check(d, "random, drawing " + std::to_string(i));
        // The crowd gets a fresh jittered tick instead of d, so the candidate lies close to all
        // thirty templates at once, where pruning a little too early would change the winner.
        crowd.Check(jittered(1.5f), "crowd, drawing " + std::to_string(i));
    }
}
