#include "gesture/PointCloud.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr int N = PointCloud::SampleCount;

bool Usable(const GesturePoint& p) { return std::isfinite(p.X) && std::isfinite(p.Y); }

// Double precision throughout: float input may span up to 2^128 pixels, whose squares a float cannot hold.
double Distance(double ax, double ay, double bx, double by) {
    double dx = bx - ax;
    double dy = by - ay;
    return std::sqrt(dx * dx + dy * dy);
}
}  // namespace

bool PointCloud::Normalize(std::span<const GesturePoint> points, PointCloud& out) {
    // Path length within strokes; the jump from one stroke to the next is not drawn.
    double length = 0;
    const GesturePoint* first = nullptr;
    const GesturePoint* last = nullptr;
    for (const GesturePoint& p : points) {
        if (!Usable(p)) continue;
        if (!first) first = &p;
        if (last && last->StrokeID == p.StrokeID) length += Distance(last->X, last->Y, p.X, p.Y);
        last = &p;
    }
    if (!first || !(length > 0) || !std::isfinite(length)) return false;

    // Resample at equal steps along the path. The point just placed becomes the start of the
    // rest of the segment, exactly as if it had been inserted into the input.
    std::array<double, N> rx{};
    std::array<double, N> ry{};
    const double interval = length / (N - 1);
    double walked = 0;
    int count = 1;
    rx[0] = first->X;
    ry[0] = first->Y;
    double px = first->X;
    double py = first->Y;
    int32_t stroke = first->StrokeID;
    for (const GesturePoint* it = first + 1; it <= last && count < N; ++it) {
        if (!Usable(*it)) continue;
        const double cx = it->X;
        const double cy = it->Y;
        if (it->StrokeID == stroke) {
            while (count < N) {
                const double d = Distance(px, py, cx, cy);
                if (walked + d < interval) {
                    walked += d;
                    break;
                }
                const double t = (interval - walked) / d;
                const double qx = px + t * (cx - px);
                const double qy = py + t * (cy - py);
                rx[count] = qx;
                ry[count] = qy;
                ++count;
                px = qx;
                py = qy;
                walked = 0;
            }
        }
        px = cx;
        py = cy;
        stroke = it->StrokeID;
    }
    // Rounding can leave the walk a hair short of the last point.
    for (; count < N; ++count) {
        rx[count] = last->X;
        ry[count] = last->Y;
    }

    double minX = rx[0], maxX = rx[0], minY = ry[0], maxY = ry[0];
    for (int i = 1; i < N; ++i) {
        minX = std::min(minX, rx[i]);
        maxX = std::max(maxX, rx[i]);
        minY = std::min(minY, ry[i]);
        maxY = std::max(maxY, ry[i]);
    }
    const double size = std::max(maxX - minX, maxY - minY);
    // A path that only retraces itself can land every sample on one spot.
    if (!(size > 0)) return false;

    double sumX = 0;
    double sumY = 0;
    for (int i = 0; i < N; ++i) {
        rx[i] = (rx[i] - minX) / size;
        ry[i] = (ry[i] - minY) / size;
        sumX += rx[i];
        sumY += ry[i];
    }
    const double centreX = sumX / N;
    const double centreY = sumY / N;
    for (int i = 0; i < N; ++i) {
        out.x[i] = static_cast<float>(rx[i] - centreX);
        out.y[i] = static_cast<float>(ry[i] - centreY);
    }
    return true;
}
