// Time of one answer box's classification in the marking task: the bot's generated ticks and
// crosses at phone box size, through the task's recognizer on the shipped templates. It runs
// once per box, inside a frame: the target is far below a frame (tens of microseconds).
#include <benchmark/benchmark.h>

#include <vector>

#include "game/MarkRecognizer.h"
#include "tasks/MarkTheBox/MarkStroke.h"

namespace {
std::vector<std::vector<GesturePoint>> Drawings() {
    std::vector<std::vector<GesturePoint>> out;
    for (uint32_t seed = 1; seed <= 16; ++seed) {
        auto strokes = MarkStroke::Strokes(seed % 2 == 0, {400, 900}, {115, 115}, seed);
        std::vector<GesturePoint> d;
        for (size_t s = 0; s < strokes.size(); ++s)
            for (glm::vec2 p : strokes[s]) d.push_back({p.x, p.y, static_cast<int32_t>(s)});
        out.push_back(std::move(d));
    }
    return out;
}

void BM_MarkBoxClassification(benchmark::State& state) {
    MarkRecognizer::TrainingSet set;
    set.Load(MarkRecognizer::defaultTemplateFolder);
    const auto drawings = Drawings();
    size_t i = 0;
    for (auto _ : state) {
        GestureResult r = set.Recognize(drawings[i++ % drawings.size()]);
        benchmark::DoNotOptimize(r.distance);
    }
}
BENCHMARK(BM_MarkBoxClassification)->Unit(benchmark::kMicrosecond);
}  // namespace
