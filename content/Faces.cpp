/*
 * Paints cartoon faces in code onto transparent textures and hands them out as shared textures and
 * materials. DrawFace composes an expression from Face's parts in painter's order, so a shape
 * drawn later covers the earlier ones; coordinates are fractions of the texture, with y growing
 * upward. FaceMaterial asks FaceTexture for its picture, and both keep a cache keyed by StyleKey,
 * so a pair of expression and style has one texture and one material. The painting itself is
 * handed to PaintLater as a callback and waits until the texture is needed.
 */
#include "content/Faces.h"

#include <array>
#include <map>
#include <string>

#include "content/Painter.h"

namespace {
constexpr int kFaceSize = 256;

const Color kOutline = ColorHex(0x2B1D16);
const Color kEyeWhite = ColorHex(0xFFFFFF);
const Color kPupil = ColorHex(0x2B1D16);
const Color kBrow = ColorHex(0x3B2A20);
const Color kMouth = ColorHex(0x7A1F2B);
const Color kTongue = ColorHex(0xFF7B8A);
const Color kTeeth = ColorHex(0xFFFDF5);
// The alpha of 0.35 lets the head's own colour show through the blush.
const Color kCheek = ColorHex(0xFF7F7F, 0.35f);
const Color kTear = ColorHex(0x5EC8FF);

// Borrows the painter by reference, so a Face must not outlive it; DrawFace makes one on the stack
// for a single picture.
struct Face {
    Painter& p;
    FaceStyle style;
    float eyeScale() const { return style.adult ? 0.82f : 1.0f; }
    float brow() const { return style.adult ? 0.03f : 0.038f; }
    static constexpr float kEyeY = 0.56f;
    // Symmetric about 0.5; Lashes are turned outward by testing x < 0.5, so moving an eye across
    // the middle would flip its lashes.
    static constexpr float kEyeX[2] = {0.31f, 0.69f};

    // Outlined white eyes with pupils; `look` shifts the pupils, `size` scales the whites.
    void OpenEyes(float size = 1, float pupil = 0.055f, glm::vec2 look = {0, -0.01f}) {
        // One factor scales the white, the gaze offset and the glint together: an adult eye at
        // size 1 gets a half width of 0.085 * 0.82, about 0.07.
        float s = size * eyeScale();
        glm::vec2 r(0.085f * s, 0.10f * s);
        for (float x : kEyeX) {
            glm::vec2 c(x, kEyeY);
            // The outline is a larger ellipse laid down first; the white then covers all but a rim
            // of 0.016.
            p.Ellipse(c, r + glm::vec2(0.016f), kOutline);
            p.Ellipse(c, r, kEyeWhite);
            glm::vec2 pc = c + look * s;
            // The pupil follows the adult scale but not `size`, so a widened eye keeps a small
            // pupil: Shocked has a white 0.104 in half width around a pupil of 0.03.
            p.Circle(pc, pupil * eyeScale(), kPupil);
            p.Circle(pc + glm::vec2(0.018f, 0.022f) * s, 0.018f * s, kEyeWhite);
            if (style.lashes) Lashes(c, r, x < 0.5f ? -1.0f : 1.0f);
        }
    }
    // Plants three lashes 18 degrees apart on the upper outer edge: at 150, 132 and 114 degrees on
    // the left eye, and mirrored at 30, 48 and 66 on the right.
    void Lashes(glm::vec2 c, glm::vec2 r, float side) {
        for (int i = 0; i < 3; ++i) {
            float a = glm::radians(side < 0 ? 150.0f - i * 18 : 30.0f + i * 18);
            // The base sits 0.01 outside the white, within the 0.016 outline, so a lash grows out
            // of the rim with no gap.
            glm::vec2 base = c + glm::vec2(std::cos(a) * (r.x + 0.01f), std::sin(a) * (r.y + 0.01f));
            glm::vec2 dir = glm::normalize(glm::vec2(std::cos(a), std::sin(a)) + glm::vec2(side * 0.6f, 0.3f));
            p.Line(base, base + dir * 0.045f, 0.018f, kOutline);
        }
    }
    // Closed, smiling eyes: upturned arcs.
    void JoyEyes() {
        // From 20 to 160 degrees is the top of the ellipse; the centre is lowered by 0.03 so that
        // the arch stays near the height of open eyes.
        for (float x : kEyeX) p.Arc({x, kEyeY - 0.03f}, glm::vec2(0.075f, 0.07f) * eyeScale(), 20, 160, 0.04f, kOutline);
    }
    // Brows at height y; inner/outer lift the ends (positive = up).
    void Brows(float y, float inner = 0, float outer = 0, float arch = 0.012f) {
        for (int side = 0; side < 2; ++side) {
            auto X = [&](float x) { return side == 0 ? x : 1 - x; };   // the right brow mirrors the left
            glm::vec2 outerPt(X(0.20f), y + outer), innerPt(X(0.41f), y + inner);
            glm::vec2 mid = (outerPt + innerPt) * 0.5f + glm::vec2(0, arch);
            // A three-point stroke bent at its middle. Sad passes y 0.72, inner 0.055 and outer
            // -0.01, so the ends lie at 0.775 and 0.71 and the brow slopes up towards the nose.
            p.Polyline({outerPt, mid, innerPt}, brow(), kBrow);
        }
    }
    void Cheeks() {
        p.Ellipse({0.17f, 0.38f}, {0.065f, 0.045f}, kCheek);
        p.Ellipse({0.83f, 0.38f}, {0.065f, 0.045f}, kCheek);
    }
    void Smile(float width = 0.13f, float depth = 0.10f, float y = 0.37f) {
        // Angles 205 to 335 trace the bottom of the ellipse, so `y` is the ellipse's centre and
        // the lowest point is y - depth: 0.27 by default.
        p.Arc({0.5f, y}, {width, depth}, 205, 335, 0.038f, kOutline);
    }
    // The outline of an open mouth: a chord at the top and a lower half ellipse.
    static std::vector<glm::vec2> GrinShape(float top, glm::vec2 r) {
        // Runs from the left end of the chord through the bottom to the right end, so front() and
        // back() are the mouth's corners; HappyTeeth relies on that.
        return Painter::ArcPoints({0.5f, top}, r, 180, 360, 40);
    }
    void Tooth(glm::vec2 min, glm::vec2 max) {
        p.RoundRect(min - glm::vec2(0.012f), max + glm::vec2(0.012f), 0.015f, kOutline);
        p.RoundRect(min, max, 0.01f, kTeeth);
    }
    void Tear() {
        glm::vec2 c(0.22f, 0.34f);
        std::vector<glm::vec2> drop = Painter::ArcPoints(c, {0.062f, 0.062f}, -40, 220, 24);
        drop.push_back(c + glm::vec2(0, 0.135f));
        p.Polygon(drop, kOutline);
        for (auto& q : drop) q = c + (q - c) * 0.72f;
        p.Polygon(drop, kTear);
        p.Circle(c + glm::vec2(-0.016f, 0.014f), 0.014f, kEyeWhite);
    }
};

// There is no default case: a value outside the listed expressions paints nothing and leaves the
// texture clear.
void DrawFace(Painter& p, Expression e, FaceStyle style) {
    Face f{p, style};
    switch (e) {
        case Expression::Happy:
            f.Cheeks();
            f.OpenEyes();
            f.Brows(0.76f, 0.01f, 0.0f, 0.02f);
            f.Smile();
            break;
        case Expression::Idle:
            f.OpenEyes();
            f.Brows(0.74f);
            p.Line({0.43f, 0.30f}, {0.57f, 0.30f}, 0.035f, kOutline);
            break;
        case Expression::Mouth: {
            f.OpenEyes(1, 0.055f, {0, 0});
            f.Brows(0.76f, 0.01f);
            glm::vec2 c(0.5f, 0.29f), r(0.065f, 0.075f);
            p.Ellipse(c, r + glm::vec2(0.016f), kOutline);
            p.Ellipse(c, r, kMouth);
            p.Ellipse(c + glm::vec2(0, -0.04f), {0.04f, 0.022f}, kTongue);
            break;
        }
        case Expression::Nerd: {
            f.OpenEyes(0.9f, 0.05f, {0, 0});
            f.Brows(0.79f, 0.01f, 0.0f, 0.02f);
            // The glasses go on after the eyes and keep one size for kids and adults. The rings
            // reach x 0.435 and 0.565, which the bridge below spans.
            for (float x : Face::kEyeX) p.Ring({x, Face::kEyeY}, 0.125f, 0.035f, kOutline);
            p.Arc({0.5f, 0.585f}, {0.065f, 0.03f}, 20, 160, 0.03f, kOutline);
            p.Line({0.185f, 0.58f}, {0.02f, 0.62f}, 0.03f, kOutline);
            p.Line({0.815f, 0.58f}, {0.98f, 0.62f}, 0.03f, kOutline);
            // Buck teeth hanging from a wide grin.
            f.Tooth({0.447f, 0.205f}, {0.495f, 0.275f});
            f.Tooth({0.505f, 0.205f}, {0.553f, 0.275f});
            // Drawn after the teeth, so the lip line hides their top edges and they seem to hang
            // from it.
            f.Smile(0.15f, 0.08f, 0.345f);
            break;
        }
        case Expression::Shocked: {
            f.OpenEyes(1.22f, 0.03f, {0, 0});
            f.Brows(0.86f, 0.0f, -0.01f, 0.035f);
            glm::vec2 c(0.5f, 0.25f), r(0.08f, 0.10f);
            p.Ellipse(c, r + glm::vec2(0.018f), kOutline);
            p.Ellipse(c, r, kMouth);
            p.Ellipse(c + glm::vec2(0, -0.055f), {0.05f, 0.03f}, kTongue);
            break;
        }
        case Expression::TeethFace: {
            f.OpenEyes(1.05f, 0.05f, {0, 0});
            f.Brows(0.75f, 0.035f, -0.01f, 0.0f);
            glm::vec2 lo(0.31f, 0.20f), hi(0.69f, 0.35f);
            p.RoundRect(lo - glm::vec2(0.018f), hi + glm::vec2(0.018f), 0.065f, kOutline);
            p.RoundRect(lo, hi, 0.05f, kTeeth);
            p.Line({0.31f, 0.275f}, {0.69f, 0.275f}, 0.016f, kOutline);
            // Five uprights and the line across the middle divide the mouth into two rows of six
            // teeth.
            for (float x : {0.375f, 0.44f, 0.5f, 0.56f, 0.625f}) p.Line({x, 0.205f}, {x, 0.345f}, 0.012f, kOutline);
            break;
        }
        case Expression::HappyTeeth: {
            f.Cheeks();
            f.JoyEyes();
            f.Brows(0.77f, 0.015f, 0.0f, 0.02f);
            glm::vec2 r(0.17f, 0.15f);
            auto mouth = f.GrinShape(0.35f, r);
            auto outline = f.GrinShape(0.35f, r + glm::vec2(0.018f));
            // Lifting only the two corners makes the dark shape show above the ends of the chord
            // too, not just around the curve.
            outline.front().y += 0.012f;
            outline.back().y += 0.012f;
            p.Polygon(outline, kOutline);
            p.Polygon(mouth, kMouth);
            p.Ellipse({0.5f, 0.225f}, {0.075f, 0.035f}, kTongue);
            // Upper teeth: a band under the chord, kept inside the curve.
            std::vector<glm::vec2> teeth = {{0.34f, 0.35f}, {0.66f, 0.35f}, {0.655f, 0.305f}, {0.345f, 0.305f}};
            // At y 0.305 the mouth is about 0.162 wide on each side of the centre, so the lower
            // corners, 0.155 out, stay inside it.
            p.Polygon(teeth, kTeeth);
            p.Line({0.33f, 0.35f}, {0.67f, 0.35f}, 0.02f, kOutline);
            break;
        }
        case Expression::Sad:
            f.OpenEyes(0.95f, 0.05f, {0, -0.035f});
            f.Brows(0.72f, 0.055f, -0.01f, 0.0f);
            p.Arc({0.5f, 0.22f}, {0.10f, 0.075f}, 25, 155, 0.038f, kOutline);
            f.Tear();
            break;
    }
}
}  // namespace

// The names follow the enum's order. A new expression needs its name here as well: a missing entry
// would be a null pointer, whereas an index out of range gives "Unknown".
const char* ExpressionName(Expression e) {
    static const std::array<const char*, kExpressionCount> names = {"Happy",   "Idle",      "Mouth",      "Nerd",
                                                                     "Shocked", "TeethFace", "HappyTeeth", "Sad"};
    int i = static_cast<int>(e);
    return i >= 0 && i < kExpressionCount ? names[i] : "Unknown";
}

namespace {
// Four keys per expression, one for each mix of the two flags: index 2 with lashes and adult gives
// 2 * 4 + 2 + 1 = 11. A third flag would need a factor of 8, or keys would collide.
int StyleKey(Expression e, FaceStyle s) { return static_cast<int>(e) * 4 + (s.lashes ? 2 : 0) + (s.adult ? 1 : 0); }
}  // namespace

std::shared_ptr<Texture2D> FaceTexture(Expression e, FaceStyle style) {
    static std::map<int, std::shared_ptr<Texture2D>> cache;
    // operator[] adds an empty pointer for a new key, and the reference lets the code below fill
    // that slot in place.
    auto& slot = cache[StyleKey(e, style)];
    if (!slot) {
        std::string name = std::string("Face") + ExpressionName(e) + (style.adult ? "Adult" : "") +
                           (style.lashes ? "Lashes" : "");
        // Most expressions of most styles are never shown: each is painted when first drawn.
        slot = Painter::PaintLater(Texture2D::Create(kFaceSize, kFaceSize, Colors::Clear, name), kFaceSize,
                                   [e, style](Painter& p) { DrawFace(p, e, style); });
    }
    return slot;
}

// The result is shared, so changing its colour or texture changes each face that uses the same
// expression and style.
MaterialPtr FaceMaterial(Expression e, FaceStyle style) {
    static std::map<int, MaterialPtr> cache;
    auto& slot = cache[StyleKey(e, style)];
    if (!slot) {
        auto tex = FaceTexture(e, style);
        slot = Material::Create(tex->name(), Colors::White);
        slot->transparent = true;
        slot->SetMainTexture(tex);
    }
    return slot;
}
