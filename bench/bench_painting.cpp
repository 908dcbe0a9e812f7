// One frame of mask painting on the board's chalk mask (512 x 208): the duster's rotated
// footprint built and stamped along a frame's travel, then the changed texels written into
// the mask's texture (what the renderer sends on). Target: well under 1 ms a frame. For
// comparison, writing the whole mask into the texture, and a solar-panel stamp.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/render/Texture2D.h"
#include "tasks/EraseTheBlackboard/ChalkWriting.h"
#include "tasks/Shared/Painting/PaintBrush.h"
#include "tasks/Shared/Painting/PaintMask.h"

namespace {
constexpr int kW = 512, kH = 208;
constexpr float kTexelsPerMetre = 160;

PaintMask ChalkBoard() {
    EraseTheBoardLevelValues v;
    v.lines = {"CAPITAL CITIES", "PARIS - FRANCE", "ROME - ITALY", "CAIRO - EGYPT"};
    v.drawing = "globe";
    PaintMask m(kW, kH);
    ChalkWriting::Write(v, m, 11);
    m.texture();
    return m;
}

// The duster sweeping the board in rows, one frame per iteration; the board is re-chalked
// whenever it comes clean so every frame has chalk to wipe.
void BM_DusterFrame(benchmark::State& state) {
    PaintMask m = ChalkBoard();
    const float step = 9;   // texels a frame: a brisk wipe
    float x = 20, y = 180, dir = 1, angle = 1.5707963f;
    for (auto _ : state) {
        float nx = x + dir * step;
        if (nx < 20 || nx > kW - 20) {
            dir = -dir;
            y -= 30;
            if (y < 20) {
                state.PauseTiming();
                m = ChalkBoard();
                y = 180;
                state.ResumeTiming();
            }
            nx = x;
        }
        angle += 0.01f;   // the duster turns a little as it goes
        PaintBrush brush = PaintBrush::Footprint(0.34f * kTexelsPerMetre, 0.12f * kTexelsPerMetre, angle, 2);
        const int stamps = static_cast<int>(std::ceil(step / (0.12f * kTexelsPerMetre * 0.3f)));
        for (int s = 1; s <= stamps; ++s)
            m.Stamp(brush, static_cast<int>(x + (nx - x) * s / stamps), static_cast<int>(y));
        m.Upload();
        benchmark::DoNotOptimize(m.Total());
        x = nx;
    }
}
BENCHMARK(BM_DusterFrame)->Unit(benchmark::kMicrosecond);

// Counting what is left by a scan of the whole mask, which the running total avoids.
void BM_ScanCount(benchmark::State& state) {
    PaintMask m = ChalkBoard();
    for (auto _ : state) {
        double sum = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) sum += m.Get(x, y);
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ScanCount)->Unit(benchmark::kMicrosecond);

// Every texel rewritten into the texture (a full refresh rather than the changed rectangle).
void BM_FullTextureRefresh(benchmark::State& state) {
    PaintMask m = ChalkBoard();
    PaintBrush wide(kW, kH, 0.999f);
    for (auto _ : state) {
        m.Stamp(wide, kW / 2, kH / 2);
        m.Upload();
        benchmark::DoNotOptimize(m.texture()->version());
    }
}
BENCHMARK(BM_FullTextureRefresh)->Unit(benchmark::kMicrosecond);

void BM_SolarPanelStamp(benchmark::State& state) {
    PaintMask m(120, 80, 1);
    m.texture();
    PaintBrush cloth = PaintBrush::Footprint(9, 9, 0, 4);
    int i = 0;
    for (auto _ : state) {
        if (m.Share() < 0.3f) {
            state.PauseTiming();
            m = PaintMask(120, 80, 1);
            m.texture();
            state.ResumeTiming();
        }
        m.Stamp(cloth, (i * 7) % 120, (i / 17 * 7) % 80);
        m.Upload();
        ++i;
    }
}
BENCHMARK(BM_SolarPanelStamp)->Unit(benchmark::kMicrosecond);
}  // namespace
