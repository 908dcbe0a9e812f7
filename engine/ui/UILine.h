#pragma once
#include <cstdint>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/Graphic.h"

// A polyline drawn on a canvas: the strokes of a mark drawn with a finger. Points are in
// the line's own rect space (relative to its pivot), the space ScreenPointToLocalPoint
// gives for that rect; a line stretched over a box with the box's pivot shares the box's
// space. Appending is cheap and bumps version(), so a renderer can rebuild only then.
class UILine : public Graphic {
public:
    float thickness = 10;   // reference units

    UILine() { raycastTarget = false; }

    void AddPoint(glm::vec2 local);
    void SetPoints(const std::vector<glm::vec2>& points);
    void Clear();
    const std::vector<glm::vec2>& points() const { return points_; }
    size_t pointCount() const { return points_.size(); }
    uint64_t version() const { return version_; }

    // One quad per segment with square caps half the thickness long, so the joints of a
    // hand-drawn stroke close up; a single point draws a square dot.
    void PopulateMesh(UiMesh& mesh) const override;

private:
    std::vector<glm::vec2> points_;
    uint64_t version_ = 1;
};
