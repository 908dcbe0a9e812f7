#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Color.h"
#include "engine/render/Texture2D.h"

// Antialiased drawing on a Texture2D for the procedural art (faces, posters, floors,
// signs). Coordinates are in units of `unit` pixels from the bottom-left corner, y up, so
// a face drawn on a square texture can use 0..1 whatever the resolution. Every shape is
// alpha-blended over what is there, so drawing on a clear texture keeps clean edges.
class Painter {
public:
    Painter(Texture2D& texture, float unit) : tex_(texture), unit_(unit) {}

    void Circle(glm::vec2 centre, float radius, Color c);
    void Ellipse(glm::vec2 centre, glm::vec2 radii, Color c, float rotationDegrees = 0);
    void Ring(glm::vec2 centre, float radius, float thickness, Color c);
    void Line(glm::vec2 a, glm::vec2 b, float thickness, Color c);
    void Polyline(const std::vector<glm::vec2>& points, float thickness, Color c);
    // An elliptic arc from angle a0 to a1 (degrees, 0 = +x, counter-clockwise).
    void Arc(glm::vec2 centre, glm::vec2 radii, float a0, float a1, float thickness, Color c);
    // Filled, any simple polygon (even-odd), 4 x 4 samples a pixel.
    void Polygon(const std::vector<glm::vec2>& points, Color c);
    void Rect(glm::vec2 min, glm::vec2 max, Color c);
    void RoundRect(glm::vec2 min, glm::vec2 max, float radius, Color c);
    // Capital letters, digits and a few signs as strokes; `height` is the cap height.
    // Returns the width drawn. Unknown characters leave a gap.
    float Text(std::string_view text, glm::vec2 origin, float height, float thickness, Color c);
    static float TextWidth(std::string_view text, float height);

    // Points of an elliptic arc, for filled shapes built from curves.
    static std::vector<glm::vec2> ArcPoints(glm::vec2 centre, glm::vec2 radii, float a0, float a1, int steps = 24);
    // Points of a star or burst: `tips` points at `outer`, the dips between at `inner`,
    // the first tip at `startDegrees` (0 = +x, counter-clockwise).
    static std::vector<glm::vec2> StarPoints(glm::vec2 centre, float outer, float inner, int tips, float startDegrees = 0);

    // Paints `texture` with `draw` (in units of `unit` pixels), uploads it and hands it back,
    // so procedural art is one expression.
    static std::shared_ptr<Texture2D> Paint(std::shared_ptr<Texture2D> texture, float unit,
                                            const std::function<void(Painter&)>& draw);

    // The same, painted when the pixels are first needed and again whenever they were let
    // go (see Texture2D::PaintLater): `draw` runs later, so it must capture by value.
    static std::shared_ptr<Texture2D> PaintLater(std::shared_ptr<Texture2D> texture, float unit,
                                                 std::function<void(Painter&)> draw);

    Texture2D& texture() { return tex_; }

private:
    // Paints every pixel of the box (units) by the coverage a signed distance (pixels) gives.
    void Shape(glm::vec2 min, glm::vec2 max, const std::function<float(glm::vec2 px)>& distance, Color c);
    glm::vec2 ToPx(glm::vec2 p) const { return p * unit_; }
    // The points in pixels, with their bounding box in units.
    std::vector<glm::vec2> ToPx(const std::vector<glm::vec2>& points, glm::vec2& lo, glm::vec2& hi) const;

    Texture2D& tex_;
    float unit_;
};
