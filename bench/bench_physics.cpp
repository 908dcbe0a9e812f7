// Ray casts as the aiming tools and touch handlers do them: one or a few a frame against a
// classroom's worth of colliders.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Random.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

namespace {

// `count` colliders in rows in front of the origin, each two levels under a seat and a row,
// like students under their spots; every third shape kind in turn.
void BuildRoom(int count) {
    Object* room = Object::Create("Room");
    for (int i = 0; i < count; ++i) {
        Object* row = Object::Create("Row", room);
        row->transform.localPosition = {0, 0, 4.0f + (i / 20) * 1.5f};
        Object* seat = Object::Create("Seat", row);
        seat->transform.localPosition = {-15.0f + (i % 20) * 1.5f, 0, 0};
        seat->transform.SetLocalEulerAngles({0, 10.0f * (i % 7), 0});
        seat->transform.localScale = {1, 1.2f, 0.9f};
        switch (i % 3) {
            case 0: seat->AddComponent<BoxCollider>()->size = {0.6f, 1.6f, 0.6f}; break;
            case 1: seat->AddComponent<SphereCollider>()->radius = 0.4f; break;
            default: seat->AddComponent<CapsuleCollider>()->radius = 0.3f; break;
        }
    }
}

void BM_Raycast(benchmark::State& state) {
    Engine engine;
    BuildRoom(static_cast<int>(state.range(0)));
    Ray ray({0.1f, 0.2f, 0}, {0.05f, 0, 1});
    RaycastHit hit;
    for (auto _ : state) {
        bool got = Physics::Raycast(ray, hit);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(hit.distance);
    }
}
BENCHMARK(BM_Raycast)->Arg(20)->Arg(200)->Arg(1000);

void BM_RaycastMiss(benchmark::State& state) {
    Engine engine;
    BuildRoom(static_cast<int>(state.range(0)));
    Ray ray({0, 10, 0}, {0, 0, 1});
    for (auto _ : state) benchmark::DoNotOptimize(Physics::Raycast(ray));
}
BENCHMARK(BM_RaycastMiss)->Arg(200);

// A board-sized grid mesh, cast through at random points as the duster or the panel does.
void BM_RaycastMesh(benchmark::State& state) {
    Engine engine;
    int n = static_cast<int>(state.range(0));
    auto mesh = std::make_shared<Mesh>();
    for (int y = 0; y <= n; ++y)
        for (int x = 0; x <= n; ++x) {
            mesh->vertices.push_back({x / float(n) * 4 - 2, y / float(n) * 2 - 1, 0});
            mesh->uv.push_back({x / float(n), y / float(n)});
        }
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t a = y * (n + 1) + x, b = a + n + 1;
            mesh->indices.insert(mesh->indices.end(), {a, b, b + 1, a, b + 1, a + 1});
        }
    Object* board = Object::Create("Board");
    board->transform.localPosition = {0, 1.5f, 6};
    board->AddComponent<MeshCollider>()->sharedMesh = mesh;
    Object* camObj = Object::Create("Main Camera");
    camObj->transform.localPosition = {0, 1.5f, 0};
    Camera* cam = camObj->AddComponent<Camera>();
    RaycastHit hit;
    int i = 0;
    for (auto _ : state) {
        glm::vec2 p(200 + (i * 37) % 140, 400 + (i * 53) % 160);
        ++i;
        bool got = Physics::Raycast(cam->ScreenPointToRay(p), hit);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(hit.textureCoord);
    }
    state.counters["triangles"] = static_cast<double>(mesh->indices.size() / 3);
}
BENCHMARK(BM_RaycastMesh)->Arg(8)->Arg(64);

}  // namespace
