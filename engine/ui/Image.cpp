/*
 * Builds an image's mesh as one quad, a nine-part grid with fixed borders, or a partial fill.
 * PopulateMesh settles the painted rect, the texture area and the colour once, then hands them to
 * the builder for the current type. Positions and texture coordinates are always cut in the same
 * proportions in a fill, so a partial image reveals the picture without squeezing it. Without a
 * sprite the texture area is the whole unit square.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace {
void AddRectQuad(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) {
    // Empty pieces add no vertices, which lets the sliced grid pass in zero-width columns and rows
    // freely.
    if (r.width <= 0 || r.height <= 0) return;
    uint32_t bl = mesh.Add(r.min(), uv.min(), c);
    uint32_t tl = mesh.Add({r.x, r.y + r.height}, {uv.x, uv.y + uv.height}, c);
    uint32_t tr = mesh.Add(r.max(), uv.max(), c);
    uint32_t br = mesh.Add({r.x + r.width, r.y}, {uv.x + uv.width, uv.y}, c);
    mesh.AddQuad(bl, tl, tr, br);
}

// The point where a ray from the centre of the square [-1, 1]^2 at `deg` meets its edge.
glm::vec2 SquareEdge(float deg) {
    float a = glm::radians(deg);
    glm::vec2 d(std::cos(a), std::sin(a));
    return d / std::max(std::abs(d.x), std::abs(d.y));
}

// fmod keeps the sign of its input, so negative angles need a full turn added: -45 becomes 315.
float Wrap360(float d) {
    d = std::fmod(d, 360.0f);
    return d < 0 ? d + 360.0f : d;
}
}  // namespace

void Image::SetFillAmount(float value) {
    // NaN is caught first because clamp's comparisons would all be false and let it through.
    fillAmount_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
}

Rect Image::DrawRect() const {
    auto* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->GetRect();
    if (!preserveAspect || !sprite || type == Type::Sliced) return r;
    Rect px = sprite.PixelRect();
    if (px.width <= 0 || px.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    float aspect = px.width / px.height;
    // The spare space is shared out by the pivot, which keeps the pivot at the same relative point
    // of the smaller rect. A square sprite in a 200x100 rect with a centred pivot becomes 100x100,
    // moved in by 50.
    if (r.width / r.height > aspect) {
        float w = r.height * aspect;
        r.x += (r.width - w) * rt->pivot.x;
        r.width = w;
    } else {
        float h = r.width / aspect;
        r.y += (r.height - h) * rt->pivot.y;
        r.height = h;
    }
    return r;
}

void Image::SetNativeSize() {
    auto* rt = rectTransform();
    if (!rt || !sprite) return;
    // A zero or negative multiplier counts as 1, which avoids dividing by zero. At 2, a sprite 200
    // pixels wide gives a rect 100 units wide.
    float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    rt->SetSize(sprite.PixelRect().size() / k);
}

void Image::PopulateMesh(UiMesh& mesh) const {
    Rect r = DrawRect();
    Rect uv = sprite ? sprite.UvRect() : Rect{0, 0, 1, 1};
    Color c = DrawColor();
    switch (type) {
        case Type::Simple: AddRectQuad(mesh, r, uv, c); break;
        case Type::Sliced: PopulateSliced(mesh, r, uv, c); break;
        case Type::Filled: PopulateFilled(mesh, r, uv, c); break;
    }
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    if (!sprite || sprite.border == glm::vec4(0)) {
        AddRectQuad(mesh, r, uv, c);
        return;
    }
    float k = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    glm::vec4 b = sprite.border / k;   // left, bottom, right, top in reference units
    // Borders wider than the rect shrink in proportion rather than overlap.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
        // With borders of 30 and 30 in a rect 40 wide, each shrinks to 20 and the middle column
        // vanishes.
        float s = r.width / (b.x + b.z);
        b.x *= s;
        b.z *= s;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
        float s = r.height / (b.y + b.w);
        b.y *= s;
        b.w *= s;
    }
    float tw = static_cast<float>(sprite.texture->width()), th = static_cast<float>(sprite.texture->height());
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    // Texture cuts use the border in sprite pixels, not the scaled `b`, so a shrunken corner still
    // shows its whole piece of the picture.
    float us[4] = {uv.x, uv.x + sprite.border.x / tw, uv.x + uv.width - sprite.border.z / tw, uv.x + uv.width};
    float vs[4] = {uv.y, uv.y + sprite.border.y / th, uv.y + uv.height - sprite.border.w / th, uv.y + uv.height};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            AddRectQuad(mesh, {xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                        {us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]}, c);
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
    float f = fillAmount_;
    if (f <= 0) return;
    // Full fills leave here, so the radial code below only sees sweeps between 0 and 360 degrees,
    // whose start and end points differ.
    if (f >= 1) {
        AddRectQuad(mesh, r, uv, c);
        return;
    }
    if (fillMethod == FillMethod::Horizontal) {
        // Origins other than Right fill from the left, including the default Bottom.
        bool fromRight = fillOrigin == FillOrigin::Right;
        float w = r.width * f, uw = uv.width * f;
        AddRectQuad(mesh, {fromRight ? r.x + r.width - w : r.x, r.y, w, r.height},
                    {fromRight ? uv.x + uv.width - uw : uv.x, uv.y, uw, uv.height}, c);
        return;
    }
    if (fillMethod == FillMethod::Vertical) {
        bool fromTop = fillOrigin == FillOrigin::Top;
        float h = r.height * f, uh = uv.height * f;
        AddRectQuad(mesh, {r.x, fromTop ? r.y + r.height - h : r.y, r.width, h},
                    {uv.x, fromTop ? uv.y + uv.height - uh : uv.y, uv.width, uh}, c);
        return;
    }
    // Radial: a fan from the centre, worked out on the square [-1, 1]^2 so the corners sit
    // at eighths of the sweep whatever the rect's shape, then stretched over the rect.
    float start = 0;
    switch (fillOrigin) {
        case FillOrigin::Bottom: start = 270; break;
        case FillOrigin::Right: start = 0; break;
        case FillOrigin::Top: start = 90; break;
        case FillOrigin::Left: start = 180; break;
    }
    float dir = fillClockwise ? -1.0f : 1.0f;
    float sweep = f * 360.0f;
    std::vector<std::pair<float, glm::vec2>> pts{{0.0f, SquareEdge(start)}};
    for (float corner : {45.0f, 135.0f, 225.0f, 315.0f}) {
        // Degrees travelled from the start in the sweep's direction. A quarter clockwise from Top
        // starts at 90 and sweeps 90: corner 45 lies 45 along and is kept, while 135 lies 315
        // along and is dropped. The ring is then top middle, top-right corner, right middle.
        float travelled = Wrap360(dir > 0 ? corner - start : start - corner);
        if (travelled > 0 && travelled < sweep) pts.push_back({travelled, SquareEdge(corner)});
    }
    pts.push_back({sweep, SquareEdge(start + dir * sweep)});
    // Corners were visited by angle, not by distance travelled; out of order, the fan's triangles
    // would overlap.
    std::sort(pts.begin(), pts.end(), [](auto& a, auto& b) { return a.first < b.first; });

    auto place = [&](glm::vec2 n) {
        glm::vec2 p = r.center() + n * r.size() * 0.5f;
        glm::vec2 t = uv.center() + n * uv.size() * 0.5f;
        return mesh.Add(p, t, c);
    };
    uint32_t centre = place({0, 0});
    std::vector<uint32_t> ring;
    for (auto& p : pts) ring.push_back(place(p.second));
    for (size_t i = 0; i + 1 < ring.size(); ++i) {
        // Counter-clockwise triangles whichever way the sweep runs.
        if (dir > 0) mesh.AddTriangle(centre, ring[i], ring[i + 1]);
        else mesh.AddTriangle(centre, ring[i + 1], ring[i]);
    }
}
