// Time of one classification: the shipped recognizer against its plain reference, on the shipped
// template set (target < 50 us) and on one subject's 160 mixed multistroke templates (< 300 us).
// Candidates cycle through human drawings (../shared/gestures) when present, else drawn ones.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "gesture/PointCloudRecognizer.h"
#include "gesture/TemplateReader.h"
#include "tests/gesture/GestureFixtures.h"
#include "tests/gesture/ReferenceRecognizer.h"

namespace fs = std::filesystem;

namespace {
// Both recognizers are given the same templates and candidates, so their timings can be compared
// directly.
struct Set {
    PointCloudRecognizer fast;
    ReferenceRecognizer plain;
    std::vector<std::vector<GesturePoint>> candidates;
};

// Built once, on first use, and shared by the fast and plain benchmarks. The call is evaluated
// before the timing loop starts, so reading files and adding templates is not measured.
const Set& Shipped() {
    static const Set s = [] {
        Set s;
        for (const GestureTemplate& t : TemplateReader::ReadFolder(fixtures::ShippedSet(), nullptr)) {
            s.fast.AddTemplate(t);
            s.plain.AddTemplate(t.label, t.points);
        }
        const fs::path human = fixtures::SharedGestures() / "human-marks";
        if (fs::is_directory(human))
            for (auto& d : fixtures::ReadDrawings(human, true)) s.candidates.push_back(std::move(d.points));
        // Covers both a missing folder and one without drawings, so this set always has
        // candidates.
        if (s.candidates.empty()) s.candidates = {fixtures::Tick(), fixtures::Cross(), fixtures::Tick(3, 50, 80)};
        return s;
    }();
    return s;
}

const Set& Mmg() {
    static const Set s = [] {
        Set s;
        const fs::path root = fixtures::SharedGestures() / "mmg-stylus-medium";
        // Without the data the set stays empty, and the benchmarks using it are skipped with an
        // error.
        if (!fs::is_directory(root)) return s;
        // Templates come from one folder and candidates from another, so no drawing is matched
        // against itself.
        for (const auto& d : fixtures::ReadDrawings(root / "10-stylus-MEDIUM", false)) {
            s.fast.AddTemplate(d.label, d.points);
            s.plain.AddTemplate(d.label, d.points);
        }
        for (auto& d : fixtures::ReadDrawings(root / "11-stylus-MEDIUM", false)) s.candidates.push_back(std::move(d.points));
        return s;
    }();
    return s;
}

void Fast(benchmark::State& state, const Set& set) {
    // The loop below indexes the candidates straight away, so an empty set must leave here.
    if (set.candidates.empty()) {
        state.SkipWithError("no gesture data");
        return;
    }
    // The shared set is const; the copy is made once, outside the timed loop.
    PointCloudRecognizer r = set.fast;  // its own scratch space
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(r.Recognize(set.candidates[i]));
        // Wraps around by comparison: three candidates are taken as 0, 1, 2, 0 and so on, without
        // a division inside the timed loop.
        i = i + 1 == set.candidates.size() ? 0 : i + 1;
    }
    state.counters["templates"] = static_cast<double>(r.TemplateCount());
}

// Walks the candidates in the same order as Fast, but calls the shared recognizer directly instead
// of a copy.
void Plain(benchmark::State& state, const Set& set) {
    if (set.candidates.empty()) {
        state.SkipWithError("no gesture data");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(set.plain.Recognize(set.candidates[i]));
        i = i + 1 == set.candidates.size() ? 0 : i + 1;
    }
}

// Each data set is measured with both recognizers; the pairs below differ only in which set they
// pass.
void BM_ShippedSet(benchmark::State& s) { Fast(s, Shipped()); }
void BM_ShippedSetPlain(benchmark::State& s) { Plain(s, Shipped()); }
void BM_Mmg160(benchmark::State& s) { Fast(s, Mmg()); }
void BM_Mmg160Plain(benchmark::State& s) { Plain(s, Mmg()); }
}  // namespace

BENCHMARK(BM_ShippedSet)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShippedSetPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mmg160)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Mmg160Plain)->Unit(benchmark::kMicrosecond);
