#pragma once
// Drawings and data shared by the gesture tests.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "gesture/GesturePoint.h"
#include "gesture/TemplateReader.h"

namespace fixtures {

inline std::filesystem::path ShippedSet() { return std::filesystem::path(CLASSACT_ASSET_DIR) / "GestureSet" / "10-stylus-MEDIUM"; }
inline std::filesystem::path SharedGestures() { return std::filesystem::path(CLASSACT_SHARED_DIR) / "gestures"; }

// A straight run from (x0, y0) to (x1, y1) in `count` points, appended to `out`.
inline void Run(std::vector<GesturePoint>& out, float x0, float y0, float x1, float y1, int count, int32_t stroke) {
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(count - 1);
        out.push_back({x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, stroke});
    }
}

// Pointer frame, y up: short arm down to the vertex, long arm up to the right.
inline std::vector<GesturePoint> Tick(float scale = 1, float x = 0, float y = 0) {
    std::vector<GesturePoint> p;
    Run(p, x, y + 40 * scale, x + 30 * scale, y, 12, 0);
    Run(p, x + 30 * scale, y, x + 90 * scale, y + 100 * scale, 30, 0);
    return p;
}
inline std::vector<GesturePoint> Line(float x0, float y0, float x1, float y1) {
    std::vector<GesturePoint> p;
    Run(p, x0, y0, x1, y1, 20, 0);
    return p;
}
inline std::vector<GesturePoint> Cross() {
    std::vector<GesturePoint> p;
    Run(p, 0, 100, 100, 0, 25, 0);
    Run(p, 100, 100, 0, 0, 25, 1);
    return p;
}

// Anything a finger or a bug might produce: 1 to 4 strokes of 1 to 60 points, as random walks
// or scattered points, with repeats and occasional reused stroke ids.
inline std::vector<GesturePoint> RandomDrawing(std::mt19937& rng) {
    auto uniform = [&](float lo, float hi) { return lo + (hi - lo) * static_cast<float>(rng() % 1000000) / 1000000.0f; };
    std::vector<GesturePoint> p;
    const int strokes = 1 + static_cast<int>(rng() % 4);
    const bool scattered = rng() % 4 == 0;
    float x = uniform(0, 1080), y = uniform(0, 1920);
    for (int s = 0; s < strokes; ++s) {
        const int32_t id = rng() % 8 == 0 ? 0 : s;
        const int count = 1 + static_cast<int>(rng() % 60);
        const float step = uniform(0.5f, 40);
        for (int i = 0; i < count; ++i) {
            if (scattered) {
                x = uniform(0, 300);
                y = uniform(0, 300);
            } else if (rng() % 10 != 0) {  // otherwise the same point again
                x += uniform(-step, step);
                y += uniform(-step, step);
            }
            p.push_back({x, y, id});
        }
    }
    return p;
}

struct Drawing {
    std::filesystem::path file;
    std::string label;
    std::vector<GesturePoint> points;
};

// Every usable *.xml drawing under `dir`, in path order, optionally with y negated.
inline std::vector<Drawing> ReadDrawings(const std::filesystem::path& dir, bool flipY) {
    std::vector<std::filesystem::path> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
        if (e.path().extension() == ".xml") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    std::vector<Drawing> out;
    for (const auto& f : files) {
        if (auto t = TemplateReader::ReadFile(f)) {
            if (flipY)
                for (GesturePoint& q : t->points) q.Y = -q.Y;
            out.push_back({f, std::move(t->label), std::move(t->points)});
        }
    }
    return out;
}

}  // namespace fixtures
