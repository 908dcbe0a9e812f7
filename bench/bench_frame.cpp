// A headless frame of the component runtime: 1,000 active objects, each with a behaviour
// that does a little work in Update (the target is under 50 µs a frame).
#include <benchmark/benchmark.h>

#include "engine/Engine.h"
#include "engine/Object.h"

namespace {

class Spinner : public Component {
public:
    void Update() override {
        angle += 1.5f;
        if (angle > 360) angle -= 360;
        transform().localPosition.x = angle * 0.001f;
    }
    float angle = 0;
};

void BM_FrameWithActiveObjects(benchmark::State& state) {
    Engine engine;
    const int count = static_cast<int>(state.range(0));
    Object* root = Object::Create("Root");
    for (int i = 0; i < count; ++i) Object::Create("Spinner", root)->AddComponent<Spinner>();
    engine.Step(1 / 60.f);   // their Start runs here
    for (auto _ : state) engine.Step(1 / 60.f);
    state.counters["objects"] = count;
}
BENCHMARK(BM_FrameWithActiveObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithHalfInactive(benchmark::State& state) {
    Engine engine;
    Object* root = Object::Create("Root");
    for (int i = 0; i < 1000; ++i) {
        Object* o = Object::Create("Spinner", root);
        o->AddComponent<Spinner>();
        if (i % 2) o->SetActive(false);
    }
    engine.Step(1 / 60.f);
    for (auto _ : state) engine.Step(1 / 60.f);
}
BENCHMARK(BM_FrameWithHalfInactive)->Unit(benchmark::kMicrosecond);

}  // namespace
