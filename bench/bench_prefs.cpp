// Latency of the key-value store. The target is a write under 1 ms at the 99th percentile
// on a file store; the counters p50_us / p99_us / p999_us / max_us give the distribution
// of single calls. Set CLASSACT_BENCH_DIR to measure on a particular disk (default: the
// system temp folder).
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Keys the game actually writes, so key lengths and page use look like a real store.
constexpr std::array<const char*, 12> kKeys = {
    "Cash", "DayNum", "LevelNum", "PreviewDayNum", "CurrentSubject", "Tutorial",
    "SelectedClassIndex", "Music", "Sfx", "GameSession", "GameUnlockedMarkTheBox", "ADS_KEY",
};

fs::path BenchDir() {
    const char* env = std::getenv("CLASSACT_BENCH_DIR");
    fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
    return base / ("classact-bench-prefs-" + std::to_string(getpid()));
}

// A file store for the length of one benchmark, removed afterwards.
class FileStore {
public:
    FileStore() : dir_(BenchDir()) {
        Log::SetEcho(false);
        fs::remove_all(dir_);
        auto r = Prefs::Open(dir_ / "prefs.db");
        ok = r.ok;
        error = r.error;
        for (const char* k : kKeys) Prefs::SetInt(k, 1);
    }
    ~FileStore() {
        Prefs::Close();
        fs::remove_all(dir_);
    }
    bool ok = false;
    std::string error;

private:
    fs::path dir_;
};

void ReportPercentiles(benchmark::State& state, std::vector<double>& us) {
    if (us.empty()) return;
    std::sort(us.begin(), us.end());
    auto at = [&](double q) { return us[std::min(us.size() - 1, static_cast<size_t>(q * us.size()))]; };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["p999_us"] = at(0.999);
    state.counters["max_us"] = us.back();
}

// Times each call of `op(i)` on its own, for the distribution.
template <class Op>
void Timed(benchmark::State& state, Op op) {
    std::vector<double> us;
    us.reserve(1 << 16);
    int i = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        op(i++);
        auto t1 = std::chrono::steady_clock::now();
        us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    ReportPercentiles(state, us);
}

void BM_PrefsSetIntFile(benchmark::State& state) {
    FileStore store;
    if (!store.ok) return state.SkipWithError(store.error.c_str());
    Timed(state, [](int i) { Prefs::SetInt(kKeys[i % kKeys.size()], i); });
}
BENCHMARK(BM_PrefsSetIntFile)->MinTime(2.0);

void BM_PrefsSetStringFile(benchmark::State& state) {
    FileStore store;
    if (!store.ok) return state.SkipWithError(store.error.c_str());
    std::array<std::string, 4> values = {"0.25", "1.5", "Female", std::string(200, 'x')};
    Timed(state, [&](int i) { Prefs::SetString("tROASLevel", values[i % values.size()]); });
}
BENCHMARK(BM_PrefsSetStringFile)->MinTime(1.0);

void BM_PrefsGetIntFile(benchmark::State& state) {
    FileStore store;
    if (!store.ok) return state.SkipWithError(store.error.c_str());
    int sum = 0;
    Timed(state, [&](int i) { sum += Prefs::GetInt(kKeys[i % kKeys.size()], 0); });
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PrefsGetIntFile)->MinTime(1.0);

void BM_PrefsGetStringFile(benchmark::State& state) {
    FileStore store;
    if (!store.ok) return state.SkipWithError(store.error.c_str());
    Prefs::SetString("tROASLevel", "0.25");
    size_t total = 0;
    Timed(state, [&](int) { total += Prefs::GetString("tROASLevel").size(); });
    benchmark::DoNotOptimize(total);
}
BENCHMARK(BM_PrefsGetStringFile)->MinTime(1.0);

// The same calls without the file, to separate SQLite's own cost from the disk's.
void BM_PrefsSetIntMemory(benchmark::State& state) {
    Log::SetEcho(false);
    Prefs::OpenInMemory();
    Timed(state, [](int i) { Prefs::SetInt(kKeys[i % kKeys.size()], i); });
    Prefs::Close();
}
BENCHMARK(BM_PrefsSetIntMemory)->MinTime(1.0);

}  // namespace
