#include "gesture/PointCloudRecognizer.h"

#include <algorithm>
#include <cmath>
#include <limits>

// CLASSACT_GESTURE_NO_SIMD builds the portable loops on x86 too, so that they can be tested.
#if defined(__SSE2__) && !defined(CLASSACT_GESTURE_NO_SIMD)
#define GESTURE_SSE2 1
#include <emmintrin.h>
#endif

// Every distance here is computed with the same float operations as the plain algorithm, so a
// match that is not skipped gives the plain algorithm's value to the bit. Skipping rests on lower
// bounds: a point is never matched closer than its nearest neighbour in the other cloud.

namespace {
constexpr int N = PointCloud::SampleCount;
constexpr int Step = PointCloudRecognizer::StartStep;
static_assert(Step * Step <= N && (Step + 1) * (Step + 1) > N, "floor(sqrt(N))");
constexpr int StartCount = PointCloudRecognizer::StartCount;
constexpr float Inf = std::numeric_limits<float>::infinity();
// A float sum of N non-negative terms lies within N * 2^-24 (< 2e-6) of the exact sum of its
// terms. Bounds summed in another order or precision than the matching itself are shrunk by this
// factor, so that a skipped match could never have won.
constexpr double Margin = 1.0 - 1e-5;

// Weight of the k-th match after the start point: early matches count more. Exact in float.
constexpr float Weight(int k) { return 1.0f - static_cast<float>(k) / static_cast<float>(N); }

struct alignas(16) Matrix {
    float at[N][N];
};

// A lower bound that reaches `value` loses (or only one above it, when a tie would still win).
struct Limit {
    double value;
    bool tieWins;
    bool Excludes(double bound) const { return bound > value || (!tieWins && bound == value); }
};

// GestureTemplate `index` competes with its own best start so far and with the best template so far;
// on equal distance the earlier template wins.
Limit LimitFor(float own, float bestDistance, int bestIndex, int index) {
    if (own <= bestDistance) return {own, false};
    return {bestDistance, index < bestIndex};
}

// Squared distances from every point of `a` to every point of `b`: the smallest per point of
// `a` into rowMin and per point of `b` into colMin.
void NearestSquared(const PointCloud& a, const PointCloud& b, float* rowMin, float* colMin) {
#if GESTURE_SSE2
    __m128 col[N / 4];
    for (auto& c : col) c = _mm_set1_ps(Inf);
    for (int i = 0; i < N; ++i) {
        const __m128 ax = _mm_set1_ps(a.x[i]);
        const __m128 ay = _mm_set1_ps(a.y[i]);
        __m128 row = _mm_set1_ps(Inf);
        for (int q = 0; q < N / 4; ++q) {
            const __m128 dx = _mm_sub_ps(ax, _mm_load_ps(&b.x[4 * q]));
            const __m128 dy = _mm_sub_ps(ay, _mm_load_ps(&b.y[4 * q]));
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            row = _mm_min_ps(row, d2);
            col[q] = _mm_min_ps(col[q], d2);
        }
        row = _mm_min_ps(row, _mm_shuffle_ps(row, row, _MM_SHUFFLE(1, 0, 3, 2)));
        row = _mm_min_ps(row, _mm_shuffle_ps(row, row, _MM_SHUFFLE(2, 3, 0, 1)));
        rowMin[i] = _mm_cvtss_f32(row);
    }
    for (int q = 0; q < N / 4; ++q) _mm_storeu_ps(colMin + 4 * q, col[q]);
#else
    for (int j = 0; j < N; ++j) colMin[j] = Inf;
    for (int i = 0; i < N; ++i) {
        float row = Inf;
        for (int j = 0; j < N; ++j) {
            const float dx = a.x[i] - b.x[j];
            const float dy = a.y[i] - b.y[j];
            const float d2 = dx * dx + dy * dy;
            row = std::min(row, d2);
            colMin[j] = std::min(colMin[j], d2);
        }
        rowMin[i] = row;
    }
#endif
}

// Distances from every point of `a` (rows) to every point of `b` (columns).
void Distances(const PointCloud& a, const PointCloud& b, Matrix& m) {
#if GESTURE_SSE2
    for (int i = 0; i < N; ++i) {
        const __m128 ax = _mm_set1_ps(a.x[i]);
        const __m128 ay = _mm_set1_ps(a.y[i]);
        for (int q = 0; q < N / 4; ++q) {
            const __m128 dx = _mm_sub_ps(ax, _mm_load_ps(&b.x[4 * q]));
            const __m128 dy = _mm_sub_ps(ay, _mm_load_ps(&b.y[4 * q]));
            const __m128 d2 = _mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy));
            _mm_store_ps(&m.at[i][4 * q], _mm_sqrt_ps(d2));
        }
    }
#else
    for (int i = 0; i < N; ++i) {
        for (int j = 0; j < N; ++j) {
            const float dx = a.x[i] - b.x[j];
            const float dy = a.y[i] - b.y[j];
            m.at[i][j] = std::sqrt(dx * dx + dy * dy);
        }
    }
#endif
}

// The smallest entry of `row` not yet taken (taken entries hold +inf in `taken`), and the first
// column holding it.
inline float MinUntaken(const float* row, const float* taken, int& column) {
#if GESTURE_SSE2
    __m128 v[N / 4];
    for (int q = 0; q < N / 4; ++q) v[q] = _mm_add_ps(_mm_load_ps(row + 4 * q), _mm_load_ps(taken + 4 * q));
    __m128 m = v[0];
    for (int q = 1; q < N / 4; ++q) m = _mm_min_ps(m, v[q]);
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_ps(m, _mm_shuffle_ps(m, m, _MM_SHUFFLE(2, 3, 0, 1)));
    unsigned mask = 0;
    for (int q = 0; q < N / 4; ++q) mask |= static_cast<unsigned>(_mm_movemask_ps(_mm_cmpeq_ps(v[q], m))) << (4 * q);
    column = __builtin_ctz(mask);
    return _mm_cvtss_f32(m);
#else
    float best = Inf;
    column = 0;
    for (int j = 0; j < N; ++j) {
        const float d = row[j] + taken[j];
        if (d < best) {
            best = d;
            column = j;
        }
    }
    return best;
#endif
}

// Greedy matching from `start`: each row in turn takes its nearest column not yet taken, weighted
// by how early it comes. Gives up with +inf as soon as the sum, plus the least the rows still to
// come can add, is excluded by `limit`.
float GreedyMatch(const Matrix& m, int start, const float* nearest, Limit limit) {
    double rest[N + 1];
    rest[N] = 0;
    for (int k = N - 1; k >= 0; --k) rest[k] = rest[k + 1] + static_cast<double>(Weight(k)) * nearest[(start + k) % N];
    alignas(16) float taken[N] = {};
    float sum = 0;
    int row = start;
    for (int k = 0; k < N; ++k) {
        int column = 0;
        const float d = MinUntaken(m.at[row], taken, column);
        taken[column] = Inf;
        sum += Weight(k) * d;
        if (limit.Excludes(Margin * (static_cast<double>(sum) + rest[k + 1]))) return Inf;
        row = row + 1 == N ? 0 : row + 1;
    }
    return sum;
}

// The weights of the greedy sum for each start point s, by point: w((i - s) mod N).
struct StartWeights {
    float at[StartCount][N];
};
constexpr StartWeights MakeStartWeights() {
    StartWeights t{};
    for (int s = 0; s < StartCount; ++s)
        for (int i = 0; i < N; ++i) t.at[s][i] = Weight((i - s * Step + N) % N);
    return t;
}
alignas(16) constexpr StartWeights RotatedWeights = MakeStartWeights();

// Lower bounds of the greedy sum for every start point, from nearest-neighbour distances:
// the sum over k of w(k) * nearest[(s + k) % N]. Summed in float in any order, so shrunk by
// the margin like every bound kept outside the matching itself.
void StartBounds(const float* nearest, float* bounds) {
    for (int s = 0; s < StartCount; ++s) {
#if GESTURE_SSE2
        __m128 sum = _mm_setzero_ps();
        for (int q = 0; q < N / 4; ++q) sum = _mm_add_ps(sum, _mm_mul_ps(_mm_load_ps(&RotatedWeights.at[s][4 * q]), _mm_load_ps(nearest + 4 * q)));
        sum = _mm_add_ps(sum, _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(1, 0, 3, 2)));
        sum = _mm_add_ps(sum, _mm_shuffle_ps(sum, sum, _MM_SHUFFLE(2, 3, 0, 1)));
        bounds[s] = static_cast<float>(Margin) * _mm_cvtss_f32(sum);
#else
        float sum = 0;
        for (int i = 0; i < N; ++i) sum += RotatedWeights.at[s][i] * nearest[i];
        bounds[s] = static_cast<float>(Margin) * sum;
#endif
    }
}

// In place: square roots of N squared distances.
void SquareRoots(float* v) {
#if GESTURE_SSE2
    for (int q = 0; q < N / 4; ++q) _mm_store_ps(v + 4 * q, _mm_sqrt_ps(_mm_load_ps(v + 4 * q)));
#else
    for (int i = 0; i < N; ++i) v[i] = std::sqrt(v[i]);
#endif
}
}  // namespace

bool PointCloudRecognizer::AddTemplate(std::string label, std::span<const GesturePoint> points) {
    PointCloud cloud;
    if (!PointCloud::Normalize(points, cloud)) return false;
    labels.push_back(std::move(label));
    clouds.push_back(cloud);
    nearest.resize(clouds.size());
    order.resize(clouds.size());
    return true;
}

void PointCloudRecognizer::Clear() {
    labels.clear();
    clouds.clear();
    nearest.clear();
    order.clear();
}

GestureResult PointCloudRecognizer::Recognize(std::span<const GesturePoint> points) {
    PointCloud candidate;
    if (clouds.empty() || !PointCloud::Normalize(points, candidate)) return GestureResult{};
    return Classify(candidate);
}

GestureResult PointCloudRecognizer::Classify(const PointCloud& candidate) {
    if (clouds.empty()) return GestureResult{};

    // A cheap bound per template orders the search, so that a close template is found first
    // and most of the rest are ruled out without matching.
    for (size_t t = 0; t < clouds.size(); ++t) {
        Nearest& n = nearest[t];
        NearestSquared(candidate, clouds[t], n.candidate.data(), n.templ.data());
        SquareRoots(n.candidate.data());
        SquareRoots(n.templ.data());
        StartBounds(n.candidate.data(), n.forward.data());
        StartBounds(n.templ.data(), n.backward.data());
        float lower = n.forward[0];
        for (int s = 0; s < StartCount; ++s) lower = std::min({lower, n.forward[s], n.backward[s]});
        order[t] = {lower, static_cast<int>(t)};
    }
    std::sort(order.begin(), order.end(), [](const Bound& a, const Bound& b) {
        return a.lower < b.lower || (a.lower == b.lower && a.index < b.index);
    });

    float bestDistance = Inf;
    int bestIndex = -1;
    Matrix toTemplate;  // candidate points (rows) to template points
    Matrix toCandidate;  // template points (rows) to candidate points
    for (const Bound& b : order) {
        if (LimitFor(Inf, bestDistance, bestIndex, b.index).Excludes(b.lower)) continue;
        const PointCloud& cloud = clouds[b.index];
        const Nearest& n = nearest[b.index];

        struct Run {
            float lower;
            int start;
            bool fromCandidate;
        };
        Run runs[2 * StartCount];
        for (int s = 0; s < StartCount; ++s) {
            runs[2 * s] = {n.forward[s], s * Step, true};
            runs[2 * s + 1] = {n.backward[s], s * Step, false};
        }
        std::sort(std::begin(runs), std::end(runs), [](const Run& a, const Run& b) { return a.lower < b.lower; });

        bool haveToTemplate = false;
        bool haveToCandidate = false;
        float own = Inf;
        for (const Run& r : runs) {
            const Limit limit = LimitFor(own, bestDistance, bestIndex, b.index);
            if (limit.Excludes(r.lower)) break;  // runs are sorted: none after this can do better
            float d;
            if (r.fromCandidate) {
                if (!haveToTemplate) Distances(candidate, cloud, toTemplate);
                haveToTemplate = true;
                d = GreedyMatch(toTemplate, r.start, n.candidate.data(), limit);
            } else {
                if (!haveToCandidate) Distances(cloud, candidate, toCandidate);
                haveToCandidate = true;
                d = GreedyMatch(toCandidate, r.start, n.templ.data(), limit);
            }
            own = std::min(own, d);
        }
        if (own < bestDistance || (own == bestDistance && b.index < bestIndex)) {
            bestDistance = own;
            bestIndex = b.index;
        }
    }

    GestureResult result;
    if (bestIndex < 0) return result;
    result.label = labels[bestIndex];
    result.distance = bestDistance;
    result.score = std::max(1.0f - bestDistance / 2.0f, 0.0f);
    result.templateIndex = bestIndex;
    return result;
}
