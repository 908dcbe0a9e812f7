/*
 * Draws the task pictures from vector shapes and keeps one shared texture per kind. Coordinates
 * run from 0 to 1 across the tile with y pointing up, and the painter is given the pixel size as
 * its scale, so the same drawing fits any size. Painting goes back to front: the coloured tile
 * first, then the motif chosen by a switch on the kind, with later shapes covering earlier ones.
 * Shared sprites are made on first request and held in a static array for later calls.
 */
#include "content/TaskIcons.h"

#include <array>
#include <cmath>
#include <string>

#include "content/Painter.h"

namespace {
const Color kWhite = Colors::White;
const Color kInk = ColorHex(0x263238);
const Color kShade = ColorHex(0x000000, 0.18f);

// The shade starts at y 0.03 and the tile at 0.05, so a dark strip 0.02 high shows along the
// bottom edge, about 5 pixels at size 256.
void Tile(Painter& p, Color c) {
    p.RoundRect({0.03f, 0.03f}, {0.97f, 0.97f}, 0.16f, ColorHex(0x000000, 0.25f));
    p.RoundRect({0.03f, 0.05f}, {0.97f, 0.97f}, 0.16f, c);
    // A lighter top half, so the tile reads as a button-like card.
    p.RoundRect({0.06f, 0.52f}, {0.94f, 0.94f}, 0.13f, ColorHex(0xFFFFFF, 0.10f));
}

void QuestionMark(Painter& p) {
    // Hook: an arc over the top, then down into the stem.
    const float t = 0.11f;
    p.Arc({0.5f + 0.01f, 0.64f - 0.012f}, {0.17f, 0.15f}, -60, 200, t, kShade);
    p.Arc({0.5f, 0.64f}, {0.17f, 0.15f}, -60, 200, t, kWhite);
    // The stem must start where the hook's arc starts, at -60 degrees: x is 0.5 + 0.17 * 0.5 =
    // 0.585 and y is 0.64 - 0.15 * 0.866 = 0.51. Changing the arc's centre, radii or start angle
    // means changing this too.
    glm::vec2 end = glm::vec2(0.5f, 0.64f) + glm::vec2(0.17f * std::cos(-60 * 3.14159f / 180), 0.15f * std::sin(-60 * 3.14159f / 180));
    p.Line(end, {0.5f, 0.42f}, t, kWhite);
    p.Line({0.5f, 0.42f}, {0.5f, 0.36f}, t, kWhite);
    p.Circle({0.5f, 0.21f}, 0.07f, kWhite);
}

void TickOnPaper(Painter& p) {
    // A sheet, slightly turned, with lines of writing and a big green tick.
    std::vector<glm::vec2> sheet{{0.24f, 0.16f}, {0.74f, 0.13f}, {0.78f, 0.84f}, {0.28f, 0.87f}};
    std::vector<glm::vec2> shadow;
    for (auto v : sheet) shadow.push_back(v + glm::vec2(0.02f, -0.02f));
    p.Polygon(shadow, kShade);
    p.Polygon(sheet, kWhite);
    // Rows step down from 0.74 to 0.34. Odd rows stop at x 0.58 instead of 0.66, which gives a
    // ragged margin, and the right end is 0.01 lower than the left, in line with the sheet's tilt.
    for (int i = 0; i < 5; ++i) {
        float y = 0.74f - i * 0.1f;
        p.Line({0.34f, y + 0.004f * i}, {0.66f - (i % 2) * 0.08f, y - 0.01f + 0.004f * i}, 0.025f, ColorHex(0x90A4AE));
    }
    p.Polyline({{0.33f, 0.44f}, {0.46f, 0.28f}, {0.76f, 0.66f}}, 0.085f, ColorHex(0x1B5E20));
    p.Polyline({{0.33f, 0.46f}, {0.46f, 0.30f}, {0.76f, 0.68f}}, 0.06f, ColorHex(0x43A047));
}

void Hallway(Painter& p) {
    // One-point perspective: floor, ceiling and walls meeting at a far doorway, lockers on the sides.
    glm::vec2 nearMin{0.12f, 0.12f}, nearMax{0.88f, 0.88f};
    glm::vec2 farMin{0.40f, 0.38f}, farMax{0.60f, 0.64f};
    p.Polygon({{nearMin.x, nearMin.y}, {nearMax.x, nearMin.y}, {farMax.x, farMin.y}, {farMin.x, farMin.y}},
              ColorHex(0xBCAAA4));   // floor
    p.Polygon({{nearMin.x, nearMax.y}, {farMin.x, farMax.y}, {farMax.x, farMax.y}, {nearMax.x, nearMax.y}},
              ColorHex(0xECEFF1));   // ceiling
    p.Polygon({{nearMin.x, nearMin.y}, {farMin.x, farMin.y}, {farMin.x, farMax.y}, {nearMin.x, nearMax.y}},
              ColorHex(0xFFE0B2));   // left wall
    p.Polygon({{nearMax.x, nearMin.y}, {nearMax.x, nearMax.y}, {farMax.x, farMax.y}, {farMax.x, farMin.y}},
              ColorHex(0xFFCC80));   // right wall
    p.Rect(farMin, farMax, ColorHex(0x5D4037));   // far doorway
    p.Rect({0.47f, farMin.y}, {0.53f, 0.55f}, ColorHex(0xFFF59D));   // light through it
    // Lockers: three doors on each wall, shrinking with distance.
    for (int side = 0; side < 2; ++side) {
        for (int i = 0; i < 3; ++i) {
            // Doors cover 0.08 to 0.16, 0.18 to 0.26 and 0.28 to 0.36 of the way. For the first on
            // the left, xa is 0.12 + 0.28 * 0.08 = 0.142 and xb is 0.165.
            float a = 0.08f + i * 0.1f, b = a + 0.08f;   // fraction of the way to the far wall
            auto lerp = [](float x0, float x1, float t) { return x0 + (x1 - x0) * t; };
            float xa = side == 0 ? lerp(nearMin.x, farMin.x, a) : lerp(nearMax.x, farMax.x, a);
            float xb = side == 0 ? lerp(nearMin.x, farMin.x, b) : lerp(nearMax.x, farMax.x, b);
            float ya0 = lerp(nearMin.y, farMin.y, a) + 0.03f, ya1 = lerp(nearMax.y, farMax.y, a) - 0.1f;
            float yb0 = lerp(nearMin.y, farMin.y, b) + 0.03f, yb1 = lerp(nearMax.y, farMax.y, b) - 0.1f;
            p.Polygon({{xa, ya0}, {xb, yb0}, {xb, yb1}, {xa, ya1}}, ColorHex(0x1E88E5));
        }
    }
    p.Line({nearMin.x, nearMin.y}, {farMin.x, farMin.y}, 0.012f, kInk);
    p.Line({nearMax.x, nearMin.y}, {farMax.x, farMin.y}, 0.012f, kInk);
    p.Line({nearMin.x, nearMax.y}, {farMin.x, farMax.y}, 0.012f, kInk);
    p.Line({nearMax.x, nearMax.y}, {farMax.x, farMax.y}, 0.012f, kInk);
}

// Both eyes use the same offsets instead of mirrored ones, so the pupils look the same way. The
// ink ellipse is 0.02 larger than the white one, which leaves an outline.
void Eyes(Painter& p) {
    for (float x : {0.31f, 0.69f}) {
        p.Ellipse({x, 0.5f}, {0.17f, 0.12f}, kInk);
        p.Ellipse({x, 0.5f}, {0.15f, 0.10f}, kWhite);
        p.Circle({x + 0.05f, 0.49f}, 0.07f, ColorHex(0x4E342E));   // looking sideways
        p.Circle({x + 0.05f, 0.49f}, 0.035f, kInk);
        p.Circle({x + 0.075f, 0.515f}, 0.015f, kWhite);
        // Suspicious brows.
        p.Line({x - 0.15f, 0.68f}, {x + 0.14f, 0.64f}, 0.045f, kInk);
    }
}

void Pencil(Painter& p) {
    // A yellow pencil lying diagonally, tip at the bottom left, with a pile of shavings.
    glm::vec2 dir = glm::normalize(glm::vec2(1, 1));
    // Everything is placed by its distance from the tip along the pencil's axis, and n is the
    // sideways direction. w is half the width, so the body is 0.17 wide.
    glm::vec2 n{-dir.y, dir.x};
    glm::vec2 tip{0.18f, 0.18f};
    float w = 0.085f;
    glm::vec2 coneEnd = tip + dir * 0.17f;
    glm::vec2 bodyEnd = tip + dir * 0.64f;
    glm::vec2 ferruleEnd = bodyEnd + dir * 0.07f;
    glm::vec2 rubberEnd = ferruleEnd + dir * 0.08f;
    auto quad = [&](glm::vec2 a, glm::vec2 b, Color c) { p.Polygon({a - n * w, b - n * w, b + n * w, a + n * w}, c); };
    quad(coneEnd, bodyEnd, ColorHex(0xFBC02D));
    p.Polygon({coneEnd - n * w * 0.33f, bodyEnd - n * w * 0.33f, bodyEnd + n * w * 0.33f, coneEnd + n * w * 0.33f},
              ColorHex(0xFFEB3B));
    quad(bodyEnd, ferruleEnd, ColorHex(0xB0BEC5));
    quad(ferruleEnd, rubberEnd, ColorHex(0xF48FB1));
    p.Polygon({tip, coneEnd - n * w, coneEnd + n * w}, ColorHex(0xFFE0B2));   // bare wood
    // At 0.06 of the cone's 0.17 length the wood has 0.06 / 0.17 = 0.35 of its full width, so the
    // factor 0.36 makes the lead meet the wood's edges. Changing either length changes that
    // factor.
    glm::vec2 leadEnd = tip + dir * 0.06f;
    p.Polygon({tip, leadEnd - n * w * 0.36f, leadEnd + n * w * 0.36f}, kInk);   // the lead
    for (int i = 0; i < 4; ++i)
        p.Arc({0.55f + 0.08f * i, 0.17f + 0.02f * (i % 2)}, {0.045f, 0.03f}, 0, 180, 0.018f, ColorHex(0xFFCC80));
}

void DusterOnBoard(Painter& p) {
    p.RoundRect({0.10f, 0.24f}, {0.90f, 0.86f}, 0.03f, ColorHex(0x8D6E63));   // frame
    p.Rect({0.14f, 0.28f}, {0.86f, 0.82f}, ColorHex(0x2E5E4E));               // board
    // Chalk writing, wiped clean where the duster has been.
    p.Line({0.2f, 0.72f}, {0.5f, 0.72f}, 0.02f, ColorHex(0xFFFFFF, 0.8f));
    p.Line({0.2f, 0.62f}, {0.42f, 0.62f}, 0.02f, ColorHex(0xFFFFFF, 0.8f));
    p.Text("2+2", {0.58f, 0.6f}, 0.12f, 0.02f, ColorHex(0xFFFFFF, 0.85f));
    // This paler patch lies below the writing, which goes no lower than about 0.6, so it covers no
    // strokes; the duster painted afterwards hides its right end.
    p.RoundRect({0.2f, 0.34f}, {0.78f, 0.52f}, 0.06f, ColorHex(0x3F7A66));   // the wiped streak
    p.Rect({0.10f, 0.18f}, {0.90f, 0.24f}, ColorHex(0x6D4C41));               // chalk ledge
    // The duster: felt below, a wooden back above.
    p.RoundRect({0.52f, 0.36f}, {0.84f, 0.46f}, 0.02f, ColorHex(0x9E9E9E));
    p.RoundRect({0.54f, 0.45f}, {0.82f, 0.55f}, 0.03f, ColorHex(0xA1887F));
    p.Line({0.58f, 0.5f}, {0.78f, 0.5f}, 0.012f, ColorHex(0x6D4C41));
}

// c is the palm's centre and dirX, 1 or -1, the way the knuckles face. Multiplying the x offsets
// by it mirrors the hand.
void Fist(Painter& p, glm::vec2 c, float dirX) {
    Color skin = ColorHex(0xFFCC80), line = ColorHex(0xBF7A3A);
    p.RoundRect(c + glm::vec2(-0.13f, -0.12f), c + glm::vec2(0.13f, 0.12f), 0.06f, skin);
    for (int i = 0; i < 4; ++i) {
        float y = c.y - 0.09f + i * 0.06f;
        p.Circle({c.x + dirX * 0.13f, y}, 0.035f, skin);
        if (i > 0) p.Line({c.x + dirX * 0.06f, y - 0.03f}, {c.x + dirX * 0.16f, y - 0.03f}, 0.012f, line);
    }
    // Shifted, not multiplied, so the smaller x stays first: the offsets are -0.02 to 0.1 facing
    // right and -0.1 to 0.02 facing left, an exact mirror.
    p.RoundRect({c.x - 0.02f - (dirX < 0 ? 0.08f : 0.0f), c.y - 0.13f},
                {c.x + 0.1f - (dirX < 0 ? 0.08f : 0.0f), c.y - 0.06f}, 0.03f, ColorHex(0xFFB74D));   // thumb
    // A cuff, so the fist reads as coming from a sleeve.
    p.Rect({c.x - dirX * 0.19f - 0.05f, c.y - 0.1f}, {c.x - dirX * 0.19f + 0.05f, c.y + 0.1f},
           dirX > 0 ? ColorHex(0x1E88E5) : ColorHex(0x43A047));
}

void Fists(Painter& p) {
    // A burst where the fists meet.
    p.Polygon(Painter::StarPoints({0.5f, 0.68f}, 0.2f, 0.1f, 8), ColorHex(0xFFEB3B));
    // The knuckles reach 0.3 + 0.13 + 0.035 = 0.465 here and 0.535 on the other side, so the fists
    // stop just short of touching.
    Fist(p, {0.3f, 0.42f}, 1);
    Fist(p, {0.7f, 0.42f}, -1);
    p.Line({0.5f, 0.2f}, {0.5f, 0.27f}, 0.025f, kWhite);
    p.Line({0.42f, 0.22f}, {0.45f, 0.28f}, 0.02f, kWhite);
    p.Line({0.58f, 0.22f}, {0.55f, 0.28f}, 0.02f, kWhite);
}
}  // namespace

Color TaskIcons::TileColor(LevelType type) {
    switch (type) {
        case LevelType::AskTheClass: return ColorHex(0x1E88E5);
        case LevelType::MarkTheBox: return ColorHex(0x00897B);
        case LevelType::MonitorTheHall: return ColorHex(0x7E57C2);
        case LevelType::FindTheCheater: return ColorHex(0xF57C00);
        case LevelType::SharpenThePencil: return ColorHex(0x26A69A);
        case LevelType::CleanTheBoard: return ColorHex(0x6D4C41);
        case LevelType::BreakTheFight: return ColorHex(0xE53935);
    }
    return Colors::Gray;
}

// The callback captures the kind by value, so it does not depend on this call's arguments still
// being there when it runs. A kind without a case here gets a bare tile.
std::shared_ptr<Texture2D> TaskIcons::Make(LevelType type, int size) {
    return Painter::PaintLater(Texture2D::Create(size, size, Colors::Clear, "TaskIcon" + std::string(LevelTypeName(type))), static_cast<float>(size), [=](Painter& p) {
        Tile(p, TileColor(type));
        switch (type) {
            case LevelType::AskTheClass: QuestionMark(p); break;
            case LevelType::MarkTheBox: TickOnPaper(p); break;
            case LevelType::MonitorTheHall: Hallway(p); break;
            case LevelType::FindTheCheater: Eyes(p); break;
            case LevelType::SharpenThePencil: Pencil(p); break;
            case LevelType::CleanTheBoard: DusterOnBoard(p); break;
            case LevelType::BreakTheFight: Fists(p); break;
        }
    });
}

// The slot is filled on the first request for a kind and reused afterwards. A value past the end
// gives an empty sprite instead of reading outside the array.
Sprite TaskIcons::Get(LevelType type) {
    static std::array<std::shared_ptr<Texture2D>, kLevelTypeCount> made;
    auto i = static_cast<size_t>(type);
    if (i >= made.size()) return {};
    if (!made[i]) made[i] = Make(type);
    return Sprite(made[i]);
}
