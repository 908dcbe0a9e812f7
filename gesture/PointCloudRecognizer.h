#pragma once
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/GesturePoint.h"
#include "gesture/PointCloud.h"
#include "gesture/GestureResult.h"
#include "gesture/GestureTemplate.h"

// The $P point-cloud recognizer (Vatavu, Anthony and Wobbrock, 2012): a drawing takes the label of
// the template at the smallest greedy cloud-matching distance, both clouds resampled to 32 points,
// start points stepped by floor(32^0.5) = 5, both matching directions, the earlier template winning
// ties. Templates are normalised once when added; Recognize allocates nothing and skips every
// template and start point that provably cannot win, so its answer is the plain algorithm's.
// Not thread-safe: each user keeps its own recognizer (Recognize uses the object's scratch space).
class PointCloudRecognizer {
public:
    static constexpr std::string_view NoMatch = "No match";
    // Matching starts at every StartStep-th point: floor(32^(1 - 0.5)), the published trade-off.
    static constexpr int StartStep = 5;
    static constexpr int StartCount = (PointCloud::SampleCount + StartStep - 1) / StartStep;

    // Adds a template after those already held; false (nothing added) when its points have no
    // length to resample, so it could never be matched.
    bool AddTemplate(std::string label, std::span<const GesturePoint> points);
    bool AddTemplate(const GestureTemplate& t) { return AddTemplate(t.label, t.points); }
    void Clear();

    size_t TemplateCount() const { return labels.size(); }
    const std::string& TemplateLabel(size_t index) const { return labels[index]; }

    // Classifies a drawing (pointer pixels, any stroke ids). With no templates, or a drawing with no
    // length (no points, a tap, only non-finite coordinates), the result is "No match" with score 0.
    GestureResult Recognize(std::span<const GesturePoint> points);

private:
    GestureResult Classify(const PointCloud& candidate);

    static constexpr int N = PointCloud::SampleCount;

    // Per template, for one candidate: each point's distance to the nearest point of the other
    // cloud, and from those, lower bounds of the matching from each start point, both ways.
    struct Nearest {
        alignas(16) std::array<float, N> candidate;  // candidate point i to its nearest template point
        alignas(16) std::array<float, N> templ;      // template point j to its nearest candidate point
        std::array<float, StartCount> forward;      // candidate to template
        std::array<float, StartCount> backward;     // template to candidate
    };
    struct Bound {
        float lower;
        int index;
    };

    std::vector<std::string> labels;
    std::vector<PointCloud> clouds;
    // Scratch for Recognize, one entry per template, so that a call (even on a copy) never allocates.
    std::vector<Nearest> nearest;
    std::vector<Bound> order;
};
