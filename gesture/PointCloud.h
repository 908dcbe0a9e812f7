#pragma once
#include <array>
#include <span>

#include "gesture/GesturePoint.h"

// A drawing resampled to SampleCount points along its strokes, scaled uniformly so its larger
// side is 1, and centred on its centroid: the common frame in which clouds are compared.
struct PointCloud {
    static constexpr int SampleCount = 32;

    alignas(16) std::array<float, SampleCount> x{};
    alignas(16) std::array<float, SampleCount> y{};

    // Fills `out` from raw points. Points with a non-finite coordinate are ignored. Returns false,
    // leaving `out` untouched, when what remains has no length to resample (no points, taps only).
    static bool Normalize(std::span<const GesturePoint> points, PointCloud& out);
};
