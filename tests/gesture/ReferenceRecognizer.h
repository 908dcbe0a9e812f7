/*
 * Matches a drawing against stored templates as two sets of 32 points, without regard to stroke
 * order or direction. Templates and drawings both go through Normalize, which resamples the path,
 * scales it to a unit box and centres it, so position and size play no part. Recognize then runs
 * GreedyCloudMatch against every stored cloud. That pairs points through CloudDistance from
 * several starting points, both ways round, and the smallest weighted sum names the winner.
 */
#pragma once
// Header-only so the benchmarks can time it too.
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "gesture/GesturePoint.h"

#if defined(__clang__)
#pragma clang fp contract(off)
#elif defined(__GNUC__)
#pragma GCC push_options
#pragma GCC optimize("fp-contract=off")
#endif

// $P written plainly after the published pseudocode, to judge the shipped recognizer by: no
// bounds, no early exits, no vector code. Same guards for drawings without length, and the same
// number types (normalisation in double, matching in float), so the two agree to the bit.
class ReferenceRecognizer {
public:
    // A normalised drawing. Stroke ids are not kept, so matching cannot tell which stroke a point
    // came from.
    struct Cloud {
        float x[32];
        float y[32];
    };
    // The defaults are the answer when the drawing has no length or no template is stored.
    struct Outcome {
        std::string label = "No match";
        float score = 0;
        float distance = 0;
        int index = -1;
    };

    bool AddTemplate(const std::string& label, const std::vector<GesturePoint>& points);
    Outcome Recognize(const std::vector<GesturePoint>& points) const;

    // Resample to 32, scale, translate; false for a drawing with no length.
    static bool Normalize(std::vector<GesturePoint> points, Cloud& out);
    static float GreedyCloudMatch(const Cloud& a, const Cloud& b);

private:
    // labels[i] belongs to clouds[i]. Both grow together, and only after Normalize has succeeded,
    // so an index counts accepted templates, not calls to AddTemplate.
    std::vector<std::string> labels;
    std::vector<Cloud> clouds;
};

namespace reference_detail {
inline constexpr int n = 32;

struct P {
    double x, y;
    int id;
};

inline double Distance(const P& a, const P& b) {
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Only neighbours with the same id count, so the jump from one stroke to the next adds no length.
inline double PathLength(const std::vector<P>& points) {
    double d = 0;
    for (size_t i = 1; i < points.size(); ++i)
        if (points[i].id == points[i - 1].id) d += Distance(points[i - 1], points[i]);
    return d;
}

inline std::vector<P> Resample(std::vector<P> points) {
    // 32 points have 31 gaps between them: a path 62 long is sampled every 2.
    const double I = PathLength(points) / (n - 1);
    double D = 0;
    std::vector<P> newPoints{points[0]};
    for (size_t i = 1; i < points.size() && newPoints.size() < n; ++i) {
        if (points[i].id == points[i - 1].id) {
            double d = Distance(points[i - 1], points[i]);
            if (D + d >= I) {
                // D stays below I, so d is above 0 here. With I = 2, D = 0.5 and d = 3, t is 0.5,
                // halfway along the segment.
                double t = (I - D) / d;
                P q{points[i - 1].x + t * (points[i].x - points[i - 1].x),
                    points[i - 1].y + t * (points[i].y - points[i - 1].y), points[i].id};
                newPoints.push_back(q);
                // The rest of the segment is measured from q, so one long segment can give several
                // points.
                points.insert(points.begin() + static_cast<long>(i), q);  // q is the next i
                D = 0;
            } else {
                // The remainder is carried over a stroke break, as D is not reset there.
                D += d;
            }
        }
    }
    while (newPoints.size() < n) newPoints.push_back(points.back());
    // Rounding can leave the last step just short of I, hence the padding with the end point.
    return newPoints;
}

// Walks a's points in a circle from start, and each takes the nearest point of b still free.
// Coordinates must be finite, or no distance would beat min and index would stay -1.
inline float CloudDistance(const ReferenceRecognizer::Cloud& a, const ReferenceRecognizer::Cloud& b, int start) {
    bool matched[n] = {};
    float sum = 0;
    int i = start;
    do {
        int index = -1;
        float min = std::numeric_limits<float>::infinity();
        for (int j = 0; j < n; ++j) {
            if (matched[j]) continue;
            float dx = a.x[i] - b.x[j];
            float dy = a.y[i] - b.y[j];
            float d = std::sqrt(dx * dx + dy * dy);
            if (d < min) {
                min = d;
                index = j;
            }
        }
        matched[index] = true;
        // Early pairs weigh most, as they had the widest choice. With start 5, point 5 weighs 1
        // and point 4, the last, 1 - 31/32.
        float weight = 1.0f - static_cast<float>((i - start + n) % n) / static_cast<float>(n);
        sum += weight * min;
        i = (i + 1) % n;
    } while (i != start);
    return sum;
}
}  // namespace reference_detail

inline bool ReferenceRecognizer::Normalize(std::vector<GesturePoint> input, Cloud& out) {
    using namespace reference_detail;
    std::vector<P> points;
    for (const GesturePoint& p : input)
        if (std::isfinite(p.X) && std::isfinite(p.Y)) points.push_back({p.X, p.Y, p.StrokeID});
    // Must come before Resample, which reads points[0] and needs a step above 0. The negated test
    // also refuses NaN.
    if (points.empty() || !(PathLength(points) > 0)) return false;
    std::vector<P> r = Resample(points);

    double minX = +INFINITY, maxX = -INFINITY, minY = +INFINITY, maxY = -INFINITY;
    for (const P& p : r) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    double size = std::max(maxX - minX, maxY - minY);
    // A path with length can still sample to one spot: 31 laps from 0 to 1 and back are 62 long,
    // so every step of 2 lands on 0.
    if (!(size > 0)) return false;
    // One size for both axes keeps the proportions: 100 by 50 becomes 1 by 0.5.
    for (P& p : r) {
        p.x = (p.x - minX) / size;
        p.y = (p.y - minY) / size;
    }
    double cx = 0, cy = 0;
    for (const P& p : r) {
        cx += p.x;
        cy += p.y;
    }
    cx /= n;
    cy /= n;
    for (int i = 0; i < n; ++i) {
        out.x[i] = static_cast<float>(r[i].x - cx);
        out.y[i] = static_cast<float>(r[i].y - cy);
    }
    return true;
}

inline float ReferenceRecognizer::GreedyCloudMatch(const Cloud& a, const Cloud& b) {
    using namespace reference_detail;
    const double e = 0.5;
    // The root of 32 is about 5.66, so the step is 5 and the starts are 0, 5 and so on up to 30.
    const int step = static_cast<int>(std::floor(std::pow(n, 1.0 - e)));
    float min = std::numeric_limits<float>::infinity();
    for (int i = 0; i < n; i += step) {
        // Greedy pairing is not symmetric, so both directions are tried.
        float d1 = CloudDistance(a, b, i);
        float d2 = CloudDistance(b, a, i);
        min = std::min(min, std::min(d1, d2));
    }
    return min;
}

inline bool ReferenceRecognizer::AddTemplate(const std::string& label, const std::vector<GesturePoint>& points) {
    Cloud c;
    if (!Normalize(points, c)) return false;
    labels.push_back(label);
    clouds.push_back(c);
    return true;
}

inline ReferenceRecognizer::Outcome ReferenceRecognizer::Recognize(const std::vector<GesturePoint>& points) const {
    using namespace reference_detail;
    Outcome o;
    Cloud c;
    if (!Normalize(points, c)) return o;
    float best = std::numeric_limits<float>::infinity();
    for (size_t t = 0; t < clouds.size(); ++t) {
        float d = GreedyCloudMatch(c, clouds[t]);
        // On equal distances the template added first wins.
        if (d < best) {
            best = d;
            o.index = static_cast<int>(t);
        }
    }
    if (o.index < 0) return o;
    o.label = labels[o.index];
    o.distance = best;
    // A distance of 0.5 scores 0.75; from 2 upwards the score is 0.
    o.score = std::max(1.0f - best / 2.0f, 0.0f);
    return o;
}

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC pop_options
#endif
