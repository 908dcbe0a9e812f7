// One frame of the tween stage with many live tweens (target: 2,000 under 100 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/tween/Tweens.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A mix like a busy level: local moves, scales and turns of props, a few world moves
// under a parent, bare float tweens (UI fills) and pending delayed calls. All loop for ever
// so the count holds while the benchmark runs.
void BM_TweenFrameMixed(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    Object* room = Object::Create("room");
    room->transform.localPosition = {1, 0, 2};
    std::vector<float> fills(n);
    for (int i = 0; i < n; ++i) {
        Object* o = Object::Create("prop", room);
        Transform& t = o->transform;
        float d = 0.5f + 0.001f * i;
        switch (i % 10) {
        case 0: case 1: case 2: case 3: Tweens::LocalMove(t, {1, 2, 3}, d).SetLoops(-1, LoopType::Yoyo); break;
        case 4: case 5: Tweens::Scale(t, 1.5f, d).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBack); break;
        case 6: case 7: Tweens::LocalRotate(t, {0, 170, 0}, d).SetLoops(-1, LoopType::Yoyo); break;
        case 8: Tweens::Move(t, {4, 0, 4}, d).SetLoops(-1, LoopType::Yoyo); break;
        case 9:
            if (i % 20 == 9) {
                float* f = &fills[i];
                Tween::To([f] { return *f; }, [f](float v) { *f = v; }, 1.0f, d).SetLoops(-1).SetUpdate(true);
            } else {
                Tweens::DelayedCall(1e6f, [] {}, true, o);
            }
            break;
        }
    }
    engine.Step(kFrame);   // let them all start
    for (auto _ : state) {
        engine.Step(kFrame);
        benchmark::DoNotOptimize(room);
    }
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["live"] = Tweens::ActiveCount();
}
BENCHMARK(BM_TweenFrameMixed)->Arg(2000)->Unit(benchmark::kMicrosecond);

// The manager's own cost: float tweens with trivial setters.
void BM_TweenFrameFloats(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n);
    for (int i = 0; i < n; ++i) {
        float* v = &values[i];
        Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.001f * i).SetLoops(-1, LoopType::Yoyo);
    }
    engine.Step(kFrame);
    for (auto _ : state) {
        engine.Step(kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameFloats)->Arg(2000)->Unit(benchmark::kMicrosecond);

// Churn: every frame 2,000 one-frame tweens finish and 2,000 new ones are made.
void BM_TweenFrameChurn(benchmark::State& state) {
    Engine engine;
    const int n = static_cast<int>(state.range(0));
    std::vector<float> values(n);
    auto spawn = [&] {
        for (int i = 0; i < n; ++i) {
            float* v = &values[i];
            Tween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.0f);
        }
    };
    spawn();
    for (auto _ : state) {
        spawn();
        engine.Step(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_TweenFrameChurn)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
