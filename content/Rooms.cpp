/*
 * Builds the classrooms and the school hallway in code: shells, furniture, procedural textures,
 * named anchors and lights. Small helpers turn sizes and colours into mesh parts, parts collect in
 * lists, and AddMesh merges a list into one mesh on one object. A RoomStyle holds the data that
 * makes one classroom differ from another; BuildRoom hands it to the shell, board and desk
 * builders, then merges the furniture list they shared, so parts must be added before that merge.
 * Textures are cached by string key across rooms, and clutter comes from seeded generators, so a
 * style looks the same each time it is built. The templates at the end run these builders on
 * demand.
 */
#include "content/Rooms.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/Characters.h"
#include "content/Painter.h"
#include "engine/Object.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"

namespace {
using MB = MeshBuilder;
using Parts = std::vector<MeshBuilder::Part>;
using glm::vec2;
using glm::vec3;

// A small deterministic generator for the textures and the clutter, so building a room
// never moves the game's random sequence.
struct Lcg {
    // The whole state is this one word. The arithmetic relies on unsigned 32-bit wrap-around, so a
    // wider or signed type would give a different sequence. The + 1 makes seed 0 start from 1.
    uint32_t s;
    explicit Lcg(uint32_t seed) : s(seed * 2654435761u + 1) {}
    // Advances the state, then drops its low 8 bits, which are the weakest bits of a generator of
    // this kind. The 24 bits left fit a float exactly, so dividing by 16777216 (2 to the 24th)
    // gives 0 up to 16777215/16777216 and never 1.
    float Next() {
        s = s * 1664525u + 1013904223u;
        return (s >> 8) / 16777216.0f;
    }
    float Range(float a, float b) { return a + (b - a) * Next(); }
};

Color Shade(Color c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a}; }

// One white material shared by each mesh that AddMesh makes without a material of its own; the
// colours come from the parts. Changing it at run time changes all of those meshes in every room,
// so an object that needs its own look must be given its own material.
MaterialPtr VertexColored() {
    static MaterialPtr m = Material::Create("RoomVertexColor", Colors::White);
    return m;
}
// Ceilings face away from every light; unlit keeps them bright instead of grey.
MaterialPtr Unlit(const std::string& name) {
    auto m = Material::Create(name, Colors::White);
    m->unlit = true;
    return m;
}
MaterialPtr CeilingMaterial() {
    static MaterialPtr m = Unlit("Ceiling");
    return m;
}
// Makes a new material on each call even when the texture is a cached one, so callers that place
// the same picture many times create the material once and pass it around, as the hallway does
// with its cork boards.
MaterialPtr Textured(const std::string& name, std::shared_ptr<Texture2D> tex, bool unlit = false) {
    auto m = Material::Create(name, Colors::White);
    m->SetMainTexture(std::move(tex));
    m->unlit = unlit;
    return m;
}

// Which way a wall-mounted quad faces.
enum class Facing { NegZ, PosZ, PosX, NegX };
// Yaw in degrees that turns a quad whose front looks along -z to look along the given axis. It
// must stay in step with FacingNormal below: one turns the quad, the other says which way to push
// it off the wall, and a mismatch would sink decals into the wall.
float FacingYaw(Facing f) {
    switch (f) {
        case Facing::NegZ: return 0;
        case Facing::PosZ: return 180;
        case Facing::PosX: return -90;
        case Facing::NegX: return 90;
    }
    return 0;
}
// Unit vector pointing away from the wall into the room. Callers multiply it by a few millimetres
// to stack flat layers without two of them sharing a plane, where they would flicker.
vec3 FacingNormal(Facing f) {
    switch (f) {
        case Facing::NegZ: return {0, 0, -1};
        case Facing::PosZ: return {0, 0, 1};
        case Facing::PosX: return {1, 0, 0};
        case Facing::NegX: return {-1, 0, 0};
    }
    return {0, 0, -1};
}

// A coloured quad lying flat on a wall. size.x runs along the wall and size.y upwards, so for PosX
// and NegX the width extends along z, not x.
MB::Part FlatPart(vec2 size, vec3 centre, Facing f, Color c) {
    return MB::At(MB::Quad(size.x, size.y), centre, {0, FacingYaw(f), 0}, {1, 1, 1}, c);
}
MB::Part BoxPart(vec3 size, vec3 centre, Color c, vec3 euler = {}) { return MB::At(MB::Box(size), centre, euler, {1, 1, 1}, c); }
MB::Part RoundPart(vec3 size, float r, vec3 centre, Color c, vec3 euler = {}) {
    // Roundings of a few centimetres are a pixel or two on a phone: one bevel step reads
    // the same as two at a third of the triangles.
    return MB::At(MB::RoundedBox(size, r, r < 0.03f ? 1 : 2), centre, euler, {1, 1, 1}, c);
}
// An upright cylinder given by its centre, not its foot. To stand one of height h on the floor,
// pass h * 0.5 as y, as the chair and desk legs do.
MB::Part CylPart(float r, float h, vec3 centre, Color c, int seg = 12) {
    return MB::At(MB::Cylinder(r, h, seg), centre, {}, {1, 1, 1}, c);
}

Object* Anchor(const std::string& name, Object* parent, vec3 at, float yaw = 0) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.localRotation = Transform::Euler({0, yaw, 0});
    return o;
}
// An empty object that marks a camera pose. Both points are in the parent's space, and they must
// differ, because the direction between them is normalised.
Object* CameraAnchor(const std::string& name, Object* parent, vec3 at, vec3 lookAt) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.localRotation = Transform::LookRotation(glm::normalize(lookAt - at));
    return o;
}
// Merges the parts into one mesh on a new child that stays at the parent's origin, so part
// positions are in the parent's space. Merging by list gives one renderer for a whole set of
// pieces, but the pieces can't be moved or hidden singly afterwards; anything that must move needs
// its own object, like the clock hands.
MeshRenderer* AddMesh(Object* parent, const std::string& name, const Parts& parts, MaterialPtr mat = VertexColored()) {
    Object* o = Object::Create(name, parent);
    return o->AddComponent<MeshRenderer>(MB::Merge(parts, name), std::move(mat));
}
// A flat mesh at `at`, turned to face `f`.
MeshRenderer* FacingMesh(Object* parent, const std::string& name, MeshPtr mesh, vec3 at, Facing f, MaterialPtr mat) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    o->transform.localRotation = Transform::Euler({0, FacingYaw(f), 0});
    return o->AddComponent<MeshRenderer>(std::move(mesh), std::move(mat));
}
// A textured quad on a wall, standing out `lift` along its facing.
MeshRenderer* Decal(Object* parent, const std::string& name, vec2 size, vec3 centre, Facing f, MaterialPtr mat,
                    float lift = 0.012f) {
    // The lift keeps the quad off the wall's own plane. Larger lifts end up in front, so layers on
    // the same wall need lifts in the order they should cover each other.
    return FacingMesh(parent, name, MB::Quad(size.x, size.y), centre + FacingNormal(f) * lift, f, std::move(mat));
}

// ---------------------------------------------------------------- textures

// Textures are drawn once per process and shared by every room built after.
std::shared_ptr<Texture2D> Once(const std::string& key, const std::function<std::shared_ptr<Texture2D>()>& draw) {
    // The key alone identifies a texture: a second caller with the same key gets the first one's
    // picture and its draw function is not run. Keys must therefore hold everything that changes
    // the picture, which is why floors and posters put the style's name in front.
    static std::map<std::string, std::shared_ptr<Texture2D>> cache;
    // A std::map keeps references to its entries valid when others are inserted, so the slot would
    // survive a draw function that calls Once itself. A draw that returns null leaves the slot
    // empty and is tried again on the next call.
    auto& slot = cache[key];
    if (!slot) slot = draw();
    return slot;
}

// Pass repeat for textures whose uv runs past 1, as the floors do; the posters, signs and skies
// are shown once and leave it off.
std::shared_ptr<Texture2D> NewTex(int w, int h, Color fill, const std::string& name, bool repeat = false) {
    auto t = Texture2D::Create(w, h, fill, name);
    t->repeat = repeat;
    return t;
}

// Eight rows of planks with random lengths and shades. The paint function copies its values and
// creates its generator inside, because it may run long after this call and run again; each run
// then starts from the same seed and gives the same picture. The other random painters here follow
// the same rule.
std::shared_ptr<Texture2D> Planks(Color base, uint32_t seed) {
    return Painter::PaintLater(NewTex(256, 256, base, "Planks", true), 256, [=](Painter& p) {
        Lcg r(seed);
        const int rows = 8;
        for (int row = 0; row < rows; ++row) {
            float y0 = row / float(rows), y1 = (row + 1) / float(rows);
            // Each row starts up to half a texture left of the edge, so the joints of neighbouring
            // rows don't line up. With lengths of 0.35 to 0.6 a row takes two to five planks to
            // pass x = 1.
            float x = -r.Range(0, 0.5f);
            while (x < 1) {
                float len = r.Range(0.35f, 0.6f);
                Color c = Shade(base, r.Range(0.86f, 1.08f));
                // Wrap the plank across the edge so the texture tiles.
                for (float off : {0.0f, 1.0f}) p.Rect({x + off, y0}, {x + len + off, y1}, c);
                // Three grain lines for each plank. They keep 0.02 from its ends and 0.01 from its
                // long edges; the slant of at most 0.004 and half the 0.003 thickness fit in that
                // margin, so grain doesn't cross into the next row.
                for (int g = 0; g < 3; ++g) {
                    float gy = r.Range(y0 + 0.01f, y1 - 0.01f);
                    p.Line({x + 0.02f, gy}, {x + len - 0.02f, gy + r.Range(-0.004f, 0.004f)}, 0.003f, Shade(c, 0.9f));
                }
                for (float off : {0.0f, 1.0f}) p.Rect({x + len + off - 0.003f, y0}, {x + len + off + 0.003f, y1}, Shade(base, 0.6f));
                x += len;
            }
            p.Rect({0, y0}, {1, y0 + 0.006f}, Shade(base, 0.6f));
        }
    });
}

// A 2 x 2 board: the fill gives two squares in a, and the two rectangles add b at bottom right and
// top left. One repeat of the texture is therefore two squares wide.
std::shared_ptr<Texture2D> Checker(Color a, Color b) {
    return Painter::PaintLater(NewTex(256, 256, a, "Checker", true), 256, [=](Painter& p) {
        p.Rect({0.5f, 0}, {1, 0.5f}, b);
        p.Rect({0, 0.5f}, {0.5f, 1}, b);
        // The lines at 0 and 1 are half outside the texture. When it repeats, the halves from two
        // neighbours meet and make a joint as wide as the one in the middle.
        for (float v : {0.0f, 0.5f, 1.0f}) {
            p.Rect({v - 0.004f, 0}, {v + 0.004f, 1}, Shade(a, 0.75f));
            p.Rect({0, v - 0.004f}, {1, v + 0.004f}, Shade(a, 0.75f));
        }
    });
}

// Sixteen rounded tiles over a grout-coloured fill. Each tile stops 0.008 short of its cell on
// every side, so the gap between two tiles is 0.016, about 4 of the 256 pixels, and the half gaps
// at the border join up across the repeat.
std::shared_ptr<Texture2D> Tiles(Color base, Color grout, uint32_t seed) {
    return Painter::PaintLater(NewTex(256, 256, grout, "Tiles", true), 256, [=](Painter& p) {
        Lcg r(seed);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                p.RoundRect({x / 4.0f + 0.008f, y / 4.0f + 0.008f}, {(x + 1) / 4.0f - 0.008f, (y + 1) / 4.0f - 0.008f}, 0.01f,
                            Shade(base, r.Range(0.93f, 1.04f)));
    });
}

// Alternates diamonds and dots on a 4 x 4 grid. The largest motif reaches 0.07 from the centre of
// a cell 0.25 wide, so nothing touches the border and the pattern repeats without cut shapes.
std::shared_ptr<Texture2D> Carpet(Color base, Color dots) {
    return Painter::PaintLater(NewTex(256, 256, base, "Carpet", true), 256, [=](Painter& p) {
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) {
                vec2 c((x + 0.5f) / 4, (y + 0.5f) / 4);
                if ((x + y) % 2) p.Polygon({c + vec2(0, 0.07f), c + vec2(0.07f, 0), c - vec2(0, 0.07f), c - vec2(0.07f, 0)}, dots);
                else p.Circle(c, 0.03f, Shade(dots, 1.2f));
            }
    });
}

std::shared_ptr<Texture2D> Linoleum() {
    return Painter::PaintLater(NewTex(256, 256, ColorHex(0xDCD9D0), "Linoleum", true), 256, [=](Painter& p) {
        Lcg r(7);
        for (int i = 0; i < 700; ++i)
            p.Circle({r.Next(), r.Next()}, r.Range(0.002f, 0.006f), r.Next() < 0.5f ? ColorHex(0xA8A59C) : ColorHex(0xF4F2EC));
        // Only the bottom and left edges get a joint line; the neighbouring repeats supply the
        // other two sides. Drawing all four would double its width.
        p.Rect({0, 0}, {1, 0.006f}, ColorHex(0xB9B5AA));
        p.Rect({0, 0}, {0.006f, 1}, ColorHex(0xB9B5AA));
    });
}

// The gradient goes from pale at the bottom to deeper blue at the top, then clouds, then the
// optional trees, so the trees cover what is behind them. The two variants are different pictures
// and need different keys in Once.
std::shared_ptr<Texture2D> Sky(bool trees) {
    return Painter::PaintLater(NewTex(128, 128, ColorHex(0x8FD3FF), trees ? "SkyTrees" : "Sky"), 128, [=](Painter& p) {
        for (int y = 0; y < 128; ++y) {
            float v = y / 127.0f;
            Color c = glm::mix(ColorHex(0xCDEEFF), ColorHex(0x5DB8F5), v);
            // Strips are 1/127 high while a pixel row is 1/128, so neighbouring strips overlap
            // slightly and no seam of the fill colour shows between them.
            p.Rect({0, v}, {1, v + 1.0f / 127}, c);
        }
        for (vec2 c : {vec2(0.25f, 0.75f), vec2(0.72f, 0.6f)}) {
            p.Circle(c, 0.07f, Colors::White);
            p.Circle(c + vec2(0.07f, 0.02f), 0.08f, Colors::White);
            p.Circle(c + vec2(0.15f, 0), 0.06f, Colors::White);
        }
        if (trees) {
            p.Ellipse({0.5f, 0.0f}, {0.8f, 0.22f}, ColorHex(0x7CC36B));
            p.Rect({0.17f, 0.1f}, {0.21f, 0.3f}, ColorHex(0x7A5230));
            p.Circle({0.19f, 0.35f}, 0.12f, ColorHex(0x3E9C4B));
            p.Rect({0.78f, 0.12f}, {0.81f, 0.26f}, ColorHex(0x7A5230));
            p.Circle({0.795f, 0.3f}, 0.09f, ColorHex(0x4CAF50));
        }
    });
}

// The unit is the width, 192 pixels, so x runs 0 to 1 and y runs 0 to 256/192 = 1.333, which is
// where the upper red band ends. The other posters scale the same way: 256 x 160 gives a top edge
// of 0.625, and 256 x 176 gives 0.6875.
std::shared_ptr<Texture2D> PosterAlphabet() {
    return Painter::PaintLater(NewTex(192, 256, ColorHex(0xFFF8E1), "PosterABC"), 192, [=](Painter& p) {
        p.Rect({0, 0}, {1, 0.05f}, ColorHex(0xE53935));
        p.Rect({0, 1.28f}, {1, 1.333f}, ColorHex(0xE53935));
        p.Text("A", {0.08f, 0.78f}, 0.36f, 0.07f, ColorHex(0xE53935));
        p.Text("B", {0.39f, 0.78f}, 0.36f, 0.07f, ColorHex(0x1E88E5));
        p.Text("C", {0.7f, 0.78f}, 0.36f, 0.07f, ColorHex(0x43A047));
        p.Text("DEF", {0.14f, 0.45f}, 0.2f, 0.05f, ColorHex(0xFB8C00));
        p.Text("GHI", {0.14f, 0.17f}, 0.2f, 0.05f, ColorHex(0x8E24AA));
    });
}

std::shared_ptr<Texture2D> PosterWorld() {
    return Painter::PaintLater(NewTex(256, 160, ColorHex(0x4FC3F7), "PosterWorld"), 256, [=](Painter& p) {
        Color land = ColorHex(0x66BB6A);
        p.Ellipse({0.2f, 0.42f}, {0.11f, 0.12f}, land, 20);
        p.Ellipse({0.27f, 0.2f}, {0.05f, 0.1f}, land, -15);
        p.Ellipse({0.5f, 0.45f}, {0.06f, 0.08f}, land);
        p.Ellipse({0.52f, 0.25f}, {0.06f, 0.11f}, land, 10);
        p.Ellipse({0.7f, 0.44f}, {0.15f, 0.1f}, land, -5);
        p.Ellipse({0.82f, 0.17f}, {0.06f, 0.04f}, land);
        p.Rect({0, 0}, {1, 0.02f}, ColorHex(0xFFFFFF));
        p.Rect({0, 0.605f}, {1, 0.625f}, ColorHex(0xFFFFFF));
        p.Rect({0, 0}, {0.02f, 0.625f}, ColorHex(0xFFFFFF));
        p.Rect({0.98f, 0}, {1, 0.625f}, ColorHex(0xFFFFFF));
    });
}

std::shared_ptr<Texture2D> PosterPlanets() {
    return Painter::PaintLater(NewTex(256, 160, ColorHex(0x1A237E), "PosterPlanets"), 256, [=](Painter& p) {
        Lcg r(3);
        for (int i = 0; i < 40; ++i) p.Circle({r.Next(), r.Next() * 0.625f}, 0.004f, Colors::White);
        // The centre lies left of the picture, so only the part of the disc out to x = 0.15 is
        // visible.
        p.Circle({-0.05f, 0.31f}, 0.2f, ColorHex(0xFFB300));
        p.Circle({0.25f, 0.31f}, 0.025f, ColorHex(0xBCAAA4));
        p.Circle({0.34f, 0.31f}, 0.035f, ColorHex(0xFFCC80));
        p.Circle({0.45f, 0.31f}, 0.04f, ColorHex(0x42A5F5));
        p.Circle({0.56f, 0.31f}, 0.03f, ColorHex(0xEF5350));
        p.Circle({0.71f, 0.31f}, 0.07f, ColorHex(0xD7A86E));
        // The flat, tilted ellipse must come before the circle on the same centre: the circle
        // hides its middle and leaves the two ends showing as a ring.
        p.Ellipse({0.88f, 0.31f}, {0.1f, 0.02f}, ColorHex(0xFFE0B2), -15);
        p.Circle({0.88f, 0.31f}, 0.05f, ColorHex(0xF0C27B));
    });
}

std::shared_ptr<Texture2D> PosterPeriodic() {
    return Painter::PaintLater(NewTex(256, 176, ColorHex(0xFAFAFA), "PosterPeriodic"), 256, [=](Painter& p) {
        const Color cols[] = {ColorHex(0xEF9A9A), ColorHex(0xFFCC80), ColorHex(0xFFF59D), ColorHex(0xA5D6A7),
                              ColorHex(0x90CAF9), ColorHex(0xCE93D8)};
        const char* sym[] = {"H", "HE", "LI", "C", "N", "O", "NA", "MG", "AL", "S", "K", "CA"};
        int k = 0;
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 9; ++col) {
                // These two skips cut the gap at the top of the table: row 0 keeps columns 0 and
                // 8, row 1 keeps 0, 1 and 5 to 8, and the last two rows are full.
                if (row == 0 && col > 0 && col < 8) continue;
                if (row == 1 && col > 1 && col < 5) continue;
                vec2 lo(0.03f + col * 0.106f, 0.5f - row * 0.115f);
                p.RoundRect(lo, lo + vec2(0.098f, 0.105f), 0.01f, cols[(row + col) % 6]);
                // Labels go on every other cell in list order, whatever the column means in a real
                // table. The rows take 2, 3, 5 and 2 of them, so the twelve run out in the last
                // row at column 3; the k < 12 test keeps its later cells blank instead of reading
                // past the array.
                if (k < 12 && (row + col) % 2 == 0) p.Text(sym[k++], lo + vec2(0.02f, 0.03f), 0.045f, 0.012f, ColorHex(0x37474F));
            }
        p.Text("ELEMENTS", {0.25f, 0.61f}, 0.05f, 0.014f, ColorHex(0x37474F));
    });
}

std::shared_ptr<Texture2D> PosterRainbow() {
    return Painter::PaintLater(NewTex(256, 176, ColorHex(0xE3F2FD), "PosterRainbow"), 256, [=](Painter& p) {
        const Color bands[] = {ColorHex(0xE53935), ColorHex(0xFB8C00), ColorHex(0xFDD835), ColorHex(0x43A047),
                               ColorHex(0x1E88E5), ColorHex(0x8E24AA)};
        // Radii shrink by 0.045 for each band while the stroke is 0.046 thick, so neighbouring
        // bands overlap by a hair and no background line shows between them.
        for (int i = 0; i < 6; ++i) p.Arc({0.5f, 0.08f}, vec2(0.42f - i * 0.045f), 0, 180, 0.046f, bands[i]);
        for (vec2 c : {vec2(0.12f, 0.1f), vec2(0.88f, 0.1f)}) {
            p.Circle(c, 0.06f, Colors::White);
            p.Circle(c + vec2(0.06f, 0), 0.05f, Colors::White);
            p.Circle(c - vec2(0.06f, 0), 0.05f, Colors::White);
        }
    });
}

std::shared_ptr<Texture2D> PosterHouse() {
    return Painter::PaintLater(NewTex(192, 192, ColorHex(0xFFFFFF), "PosterHouse"), 192, [=](Painter& p) {
        p.Rect({0, 0}, {1, 0.22f}, ColorHex(0x9CCC65));
        p.Circle({0.82f, 0.82f}, 0.1f, ColorHex(0xFFD600));
        for (int i = 0; i < 8; ++i) {
            float a = glm::radians(i * 45.0f);
            vec2 d(std::cos(a), std::sin(a));
            p.Line(vec2(0.82f, 0.82f) + d * 0.13f, vec2(0.82f, 0.82f) + d * 0.18f, 0.02f, ColorHex(0xFFD600));
        }
        p.Rect({0.2f, 0.2f}, {0.6f, 0.5f}, ColorHex(0xEF5350));
        p.Polygon({{0.15f, 0.5f}, {0.65f, 0.5f}, {0.4f, 0.72f}}, ColorHex(0x6D4C41));
        p.Rect({0.35f, 0.2f}, {0.45f, 0.36f}, ColorHex(0x5D4037));
        p.Rect({0.24f, 0.34f}, {0.31f, 0.42f}, ColorHex(0x81D4FA));
        p.Rect({0.49f, 0.34f}, {0.56f, 0.42f}, ColorHex(0x81D4FA));
        p.Rect({0.76f, 0.2f}, {0.8f, 0.4f}, ColorHex(0x795548));
        p.Circle({0.78f, 0.45f}, 0.09f, ColorHex(0x43A047));
    });
}

std::shared_ptr<Texture2D> PosterShapes() {
    return Painter::PaintLater(NewTex(192, 192, ColorHex(0xFFF3E0), "PosterShapes"), 192, [=](Painter& p) {
        p.Polygon({{0.1f, 0.55f}, {0.42f, 0.55f}, {0.26f, 0.88f}}, ColorHex(0xE53935));
        p.Rect({0.58f, 0.57f}, {0.88f, 0.87f}, ColorHex(0x1E88E5));
        p.Circle({0.27f, 0.26f}, 0.16f, ColorHex(0x43A047));
        // A start angle of 90 degrees puts the first of the five tips straight up.
        p.Polygon(Painter::StarPoints({0.73f, 0.26f}, 0.17f, 0.07f, 5, 90), ColorHex(0xFDD835));
    });
}

std::shared_ptr<Texture2D> PosterNumbers() {
    return Painter::PaintLater(NewTex(256, 176, ColorHex(0xFFFDE7), "PosterNumbers"), 256, [=](Painter& p) {
        p.Text("1", {0.1f, 0.3f}, 0.26f, 0.055f, ColorHex(0xE53935));
        p.Text("2", {0.4f, 0.3f}, 0.26f, 0.055f, ColorHex(0x1E88E5));
        p.Text("3", {0.7f, 0.3f}, 0.26f, 0.055f, ColorHex(0x43A047));
        p.Text("1+2=3", {0.2f, 0.07f}, 0.12f, 0.028f, ColorHex(0x6D4C41));
    });
}

std::shared_ptr<Texture2D> PosterRead() {
    return Painter::PaintLater(NewTex(256, 128, ColorHex(0x6A1B9A), "PosterRead"), 256, [=](Painter& p) {
        p.Text("READ!", {0.1f, 0.14f}, 0.24f, 0.05f, ColorHex(0xFFF176));
        p.Polygon({{0.75f, 0.12f}, {0.83f, 0.16f}, {0.91f, 0.12f}, {0.91f, 0.36f}, {0.83f, 0.4f}, {0.75f, 0.36f}}, Colors::White);
        // A thin line in the background colour splits the white shape down the middle and makes it
        // read as an open book.
        p.Line({0.83f, 0.16f}, {0.83f, 0.4f}, 0.01f, ColorHex(0x6A1B9A));
    });
}

std::shared_ptr<Texture2D> ClockFace() {
    static auto t = Painter::PaintLater(NewTex(128, 128, Colors::Clear, "ClockFace"), 128, [](Painter& p) {
        p.Circle({0.5f, 0.5f}, 0.49f, ColorHex(0x37474F));
        p.Circle({0.5f, 0.5f}, 0.44f, Colors::White);
        for (int i = 0; i < 12; ++i) {
            float a = glm::radians(i * 30.0f);
            vec2 d(std::cos(a), std::sin(a));
            // Where i divides by 3 (the 12, 3, 6 and 9 positions) the mark is twice as thick and a
            // little longer.
            p.Line(vec2(0.5f) + d * 0.34f, vec2(0.5f) + d * (i % 3 ? 0.4f : 0.42f), i % 3 ? 0.02f : 0.04f, ColorHex(0x263238));
        }
    });
    return t;
}

// Makes a sign as wide as its text. The height is 64 pixels, one unit, with letters 0.5 high
// starting at 0.25 so they sit in the middle. The width is the text plus 0.2 on each side: text
// 1.1 wide gives 1.5 units, or 96 pixels. The clamp limits the sign to 1 to 8 units, so text that
// needs more runs off the right edge.
std::shared_ptr<Texture2D> SignTexture(const std::string& text, Color bg, Color fg) {
    float w = Painter::TextWidth(text, 0.5f) + 0.4f;
    int px = std::clamp(static_cast<int>(w * 64), 64, 512);
    return Painter::PaintLater(NewTex(px, 64, bg, "Sign" + text), 64, [=](Painter& p) {
        p.Text(text, {0.2f, 0.25f}, 0.5f, 0.09f, fg);
    });
}

std::shared_ptr<Texture2D> Cork() {
    return Painter::PaintLater(NewTex(256, 160, ColorHex(0xC69C6D), "Cork"), 256, [=](Painter& p) {
        Lcg r(11);
        for (int i = 0; i < 300; ++i) p.Circle({r.Next(), r.Next() * 0.625f}, 0.003f, ColorHex(0xA67C52));
        const Color notes[] = {ColorHex(0xFFF59D), Colors::White, ColorHex(0x80DEEA), ColorHex(0xF8BBD0), Colors::White};
        for (int i = 0; i < 5; ++i) {
            // Notes are 0.15 wide at steps of 0.19, so they never overlap and the last ends at
            // 0.96. The random height tops out at 0.3, which puts a note's upper edge at 0.52,
            // inside the 0.625 of the board.
            vec2 lo(0.05f + i * 0.19f, r.Range(0.08f, 0.3f));
            p.Rect(lo, lo + vec2(0.15f, 0.22f), notes[i]);
            for (int l = 0; l < 4; ++l)
                p.Line(lo + vec2(0.02f, 0.17f - l * 0.04f), lo + vec2(0.13f, 0.17f - l * 0.04f), 0.006f, ColorHex(0x90A4AE));
            p.Circle(lo + vec2(0.075f, 0.2f), 0.012f, ColorHex(0xE53935));
        }
    });
}

// ---------------------------------------------------------------- room pieces

enum class FloorKind { Planks, Checker, Tiles, Carpet };
enum class WindowKind { Wide, Porthole, TallCurtains, Arched };

// All the data for one classroom. Styles() fills it by position, and many neighbouring fields are
// colours, so inserting or reordering a field shifts values without a compile error; change the
// struct and the lists there together.
struct RoomStyle {
    // Also the prefix for this room's floor and poster keys in the texture cache, so two styles
    // with the same name would share those textures.
    const char* name;
    Color wall, lowerWall, trim, ceiling;
    // Decides more than the floor: BuildRoom also picks the extra props by it, and the Checker
    // floor puts a globe on the teacher's desk.
    FloorKind floor;
    // floorB is the second square colour for Checker, the grout for Tiles and the motif colour for
    // Carpet. Planks uses floorA alone.
    Color floorA, floorB;
    float floorTile;   // metres one texture covers
    Color board, boardFrame;
    Color deskTop, deskFrame, chairSeat, chairFrame;
    WindowKind windows;
    Color windowFrame, curtain;
    Color teacherDesk;
    Color lightColor, ambient;
    // Painters rather than textures, so listing a poster costs nothing until a room with that
    // style is built. The position in the list decides the place on the wall, and entries past the
    // sixth are ignored.
    std::vector<std::function<std::shared_ptr<Texture2D>()>> posters;
    // Seeds the plank and tile textures and the desk clutter; seed + 1 to seed + 7 go to plants
    // and shelves. Keep the seeds of two styles more than 7 apart, or they will share some of that
    // clutter.
    uint32_t seed;
};

// Drawn-on chalk-dust smudges are left to the board tasks; the board here is clean.
void BuildBoard(Object* room, const RoomStyle& s, Parts& furniture) {
    using namespace RoomLayout;
    // The anchor is turned by 180 so its own +z points into the room. The quad below turns back by
    // the same amount, because a quad shows its front along -z.
    Object* board = Anchor("Board", room, kBoardCentre, 180);
    auto surface = Material::Create("BoardSurface", s.board);
    Object* quad = Object::Create("Surface", board);
    quad->transform.localRotation = Transform::Euler({0, 180, 0});   // the quad faces the room
    quad->AddComponent<MeshRenderer>(MB::Quad(kBoardSize.x, kBoardSize.y), surface);
    vec3 c = kBoardCentre;
    float fw = 0.09f, z = c.z - 0.008f;
    Color f = s.boardFrame;
    // The top and bottom strips are longer than the board by a strip's width at each end and fill
    // the corners; the side strips only span the board's height. The frame sits 0.008 in front of
    // the surface and is in room space, merged later by BuildRoom.
    furniture.push_back(FlatPart({kBoardSize.x + 2 * fw, fw}, {c.x, c.y + kBoardSize.y * 0.5f + fw * 0.5f, z}, Facing::NegZ, f));
    furniture.push_back(FlatPart({kBoardSize.x + 2 * fw, fw}, {c.x, c.y - kBoardSize.y * 0.5f - fw * 0.5f, z}, Facing::NegZ, f));
    furniture.push_back(FlatPart({fw, kBoardSize.y}, {c.x - kBoardSize.x * 0.5f - fw * 0.5f, c.y, z}, Facing::NegZ, f));
    furniture.push_back(FlatPart({fw, kBoardSize.y}, {c.x + kBoardSize.x * 0.5f + fw * 0.5f, c.y, z}, Facing::NegZ, f));
    float trayY = c.y - kBoardSize.y * 0.5f - fw;
    // The depth is written as a literal 5, not taken from kBoardCentre or kDepth: the tray is 0.09
    // deep and centred 0.045 in front, so its back edge lies at z = 5. If the board or the front
    // wall moves, this and the three pieces on the tray must be moved by hand.
    furniture.push_back(BoxPart({kBoardSize.x, 0.035f, 0.09f}, {c.x, trayY, 5 - 0.045f}, Shade(f, 0.9f)));
    furniture.push_back(CylPart(0.011f, 0.08f, {0.6f, trayY + 0.028f, 5 - 0.05f}, Colors::White));
    furniture.push_back(CylPart(0.011f, 0.06f, {0.75f, trayY + 0.028f, 5 - 0.04f}, ColorHex(0xFFF59D)));
    furniture.push_back(RoundPart({0.16f, 0.05f, 0.07f}, 0.015f, {-1.0f, trayY + 0.04f, 5 - 0.05f}, ColorHex(0x5D4037)));
}

// Adds one chair and desk around a seat point, in room space, to a list shared by all seats. The
// generator is shared too: a desk takes a varying number of values, so adding or removing a random
// call changes the clutter on every later desk.
void StudentDesk(Parts& p, const RoomStyle& s, vec3 seat, Lcg& r) {
    using RoomLayout::kDeskHeight;
    float cz = seat.z - kSeatForward;   // chair centre
    float seatTop = kSeatHeight;
    // The seat is 0.04 thick and centred 0.02 below seatTop, so its upper face is exactly at
    // seatTop. The legs below are seatTop - 0.04 tall and centred at half that, which takes them
    // from the floor to its underside. The desk top and its legs are worked out the same way from
    // kDeskHeight.
    p.push_back(RoundPart({0.42f, 0.04f, 0.38f}, 0.015f, {seat.x, seatTop - 0.02f, cz}, s.chairSeat));
    p.push_back(RoundPart({0.42f, 0.24f, 0.035f}, 0.015f, {seat.x, seatTop + 0.24f, cz - 0.19f}, s.chairSeat, {-6, 0, 0}));
    for (float sx : {-0.18f, 0.18f})
        for (float sz : {-0.16f, 0.16f}) p.push_back(CylPart(0.014f, seatTop - 0.04f, {seat.x + sx, (seatTop - 0.04f) * 0.5f, cz + sz}, s.chairFrame, 8));
    for (float sx : {-0.18f, 0.18f}) p.push_back(CylPart(0.012f, 0.26f, {seat.x + sx, seatTop + 0.12f, cz - 0.18f}, s.chairFrame, 8));
    float dz = seat.z + 0.37f;
    p.push_back(RoundPart({0.9f, 0.035f, 0.5f}, 0.012f, {seat.x, kDeskHeight - 0.0175f, dz}, s.deskTop));
    p.push_back(BoxPart({0.82f, 0.02f, 0.25f}, {seat.x, kDeskHeight - 0.12f, dz + 0.1f}, Shade(s.deskFrame, 1.1f)));
    p.push_back(BoxPart({0.82f, 0.12f, 0.015f}, {seat.x, kDeskHeight - 0.08f, dz + 0.24f}, s.deskFrame));
    for (float sx : {-0.42f, 0.42f})
        for (float sz : {-0.22f, 0.22f}) p.push_back(CylPart(0.018f, kDeskHeight - 0.035f, {seat.x + sx, (kDeskHeight - 0.035f) * 0.5f, dz + sz}, s.deskFrame, 8));
    // A book or a sheet, and a pencil, so the desks look used.
    float yaw = r.Range(-15, 15);
    if (r.Next() < 0.5f)
        p.push_back(BoxPart({0.21f, 0.025f, 0.28f}, {seat.x + r.Range(-0.25f, 0.25f), kDeskHeight + 0.0125f, dz + 0.05f},
                            Color(r.Range(0.3f, 1), r.Range(0.3f, 1), r.Range(0.3f, 1), 1), {0, yaw, 0}));
    else
        p.push_back(BoxPart({0.21f, 0.003f, 0.28f}, {seat.x + r.Range(-0.25f, 0.25f), kDeskHeight + 0.002f, dz + 0.05f}, Colors::White,
                            {0, yaw, 0}));
    // The 90-degree roll lays the cylinder on its side. Its radius is 0.006 and its centre 0.007
    // above the top, so it rests a millimetre clear of the surface.
    p.push_back(MB::At(MB::Cylinder(0.006f, 0.16f, 6), {seat.x + r.Range(-0.35f, 0.35f), kDeskHeight + 0.007f, dz + 0.15f},
                       {0, r.Range(0, 180), 90}, {1, 1, 1}, ColorHex(0xFDD835)));
}

void TeacherDeskParts(Object* room, const RoomStyle& s, bool globe) {
    using namespace RoomLayout;
    Object* desk = Anchor("TeacherDesk", room, kTeacherDesk, 180);
    // Marks the desk's upper surface: the top is 0.05 thick and centred at 0.735, which ends at
    // 0.76. Change both together, along with the objects below whose heights are counted from
    // 0.76.
    Anchor("Top", desk, {0, 0.76f, 0});
    Parts p;
    Color c = s.teacherDesk;
    // Desk-local: +z is the desk's front, towards the class.
    p.push_back(RoundPart({1.6f, 0.05f, 0.75f}, 0.015f, {0, 0.735f, 0}, c));
    p.push_back(BoxPart({1.5f, 0.62f, 0.03f}, {0, 0.4f, 0.33f}, Shade(c, 0.85f)));
    for (float x : {-0.72f, 0.72f}) p.push_back(BoxPart({0.05f, 0.71f, 0.68f}, {x, 0.355f, 0}, Shade(c, 0.9f)));
    p.push_back(BoxPart({0.45f, 0.6f, 0.6f}, {-0.45f, 0.4f, -0.02f}, Shade(c, 0.95f)));
    // Handles sit at negative z, on the teacher's side, just proud of the drawer block, whose face
    // is at -0.32.
    for (float y : {0.58f, 0.38f, 0.18f}) p.push_back(BoxPart({0.12f, 0.02f, 0.02f}, {-0.45f, y, -0.33f}, ColorHex(0xB0BEC5)));
    // Apple, books, pencil cup.
    p.push_back(MB::At(MB::Sphere(0.05f, 12, 8), {0.5f, 0.81f, 0.12f}, {}, {1, 0.9f, 1}, ColorHex(0xD32F2F)));
    p.push_back(CylPart(0.005f, 0.03f, {0.5f, 0.865f, 0.12f}, ColorHex(0x5D4037), 6));
    p.push_back(MB::At(MB::Sphere(0.02f, 8, 6), {0.515f, 0.865f, 0.12f}, {}, {1, 0.4f, 0.6f}, ColorHex(0x43A047)));
    const Color books[] = {ColorHex(0x1E88E5), ColorHex(0xFDD835), ColorHex(0xE53935)};
    // The centres rise by exactly one thickness, so the books lie at 0.76, 0.80 and 0.84 and
    // touch. The yaws of -6, 2 and 10 degrees make the pile look casual.
    for (int i = 0; i < 3; ++i)
        p.push_back(BoxPart({0.26f, 0.04f, 0.2f}, {-0.45f, 0.78f + i * 0.04f, 0.0f}, books[i], {0, i * 8.0f - 6, 0}));
    p.push_back(MB::At(MB::Frustum(0.04f, 0.045f, 0.1f, 12), {0.05f, 0.81f, -0.15f}, {}, {1, 1, 1}, ColorHex(0x7E57C2)));
    for (int i = 0; i < 4; ++i)
        p.push_back(MB::At(MB::Cylinder(0.005f, 0.16f, 6), {0.04f + 0.01f * (i % 2), 0.86f, -0.15f + 0.01f * (i - 2)},
                           {i * 6.0f - 9, 0, i * 5.0f - 7}, {1, 1, 1}, i % 2 ? ColorHex(0xE53935) : ColorHex(0x1565C0)));
    p.push_back(BoxPart({0.21f, 0.01f, 0.28f}, {0.3f, 0.765f, -0.05f}, Colors::White, {0, 12, 0}));
    if (globe) {
        p.push_back(CylPart(0.06f, 0.02f, {-0.05f, 0.77f, 0.15f}, ColorHex(0x6D4C41)));
        p.push_back(CylPart(0.01f, 0.12f, {-0.05f, 0.83f, 0.15f}, ColorHex(0x6D4C41), 6));
        p.push_back(MB::At(MB::Sphere(0.11f, 16, 12), {-0.05f, 0.98f, 0.15f}, {0, 0, 20}, {1, 1, 1}, ColorHex(0x29B6F6)));
        // Two green spheres are sunk into the blue one, and only the parts that break its surface
        // show, as patches of land.
        p.push_back(MB::At(MB::Sphere(0.06f, 10, 8), {-0.0f, 1.02f, 0.23f}, {}, {1, 1, 0.55f}, ColorHex(0x66BB6A)));
        p.push_back(MB::At(MB::Sphere(0.05f, 10, 8), {-0.13f, 0.96f, 0.18f}, {}, {0.6f, 1, 1}, ColorHex(0x66BB6A)));
    }
    // The teacher's chair behind the desk.
    p.push_back(RoundPart({0.5f, 0.06f, 0.48f}, 0.02f, {0.3f, 0.48f, -0.62f}, ColorHex(0x37474F)));
    p.push_back(RoundPart({0.5f, 0.5f, 0.06f}, 0.02f, {0.3f, 0.8f, -0.86f}, ColorHex(0x37474F)));
    p.push_back(CylPart(0.03f, 0.45f, {0.3f, 0.24f, -0.62f}, ColorHex(0x90A4AE), 8));
    p.push_back(CylPart(0.24f, 0.03f, {0.3f, 0.03f, -0.62f}, ColorHex(0x90A4AE), 10));
    AddMesh(desk, "DeskMesh", p);
}

// A pot with seven random leafy balls, standing at the floor point `at`. Its own generator keeps
// it apart from the desk clutter, so a plant can be added or dropped without changing anything
// else in the room.
void Plant(Parts& p, vec3 at, float size, Color pot, uint32_t seed) {
    Lcg r(seed);
    p.push_back(MB::At(MB::Frustum(0.13f * size, 0.18f * size, 0.3f * size, 14), at + vec3(0, 0.15f * size, 0), {}, {1, 1, 1}, pot));
    p.push_back(CylPart(0.17f * size, 0.02f, at + vec3(0, 0.29f * size, 0), ColorHex(0x5D4037)));
    for (int i = 0; i < 7; ++i) {
        vec3 off(r.Range(-0.15f, 0.15f) * size, (0.45f + r.Range(0, 0.45f)) * size, r.Range(-0.15f, 0.15f) * size);
        p.push_back(MB::At(MB::Sphere(r.Range(0.12f, 0.18f) * size, 10, 8), at + off, {}, {1, 1.2f, 1},
                           Shade(ColorHex(0x43A047), r.Range(0.8f, 1.15f))));
    }
}

void Bookshelf(Parts& p, vec3 at, float yaw, float width, uint32_t seed, Color wood) {
    Lcg r(seed);
    // Pieces are laid out in the shelf's own space: x along its width, the floor at y = 0, the
    // back panel at negative z. `put` multiplies this matrix from the left, so a piece's own tilt
    // applies first and the shelf's placement second. A yaw of -90 makes the open side face -x,
    // away from the right wall.
    glm::mat4 m = MB::TRS(at, {0, yaw, 0});
    auto put = [&](MB::Part part) {
        part.transform = m * part.transform;
        p.push_back(part);
    };
    float h = 1.5f, d = 0.32f;
    put(BoxPart({width, 0.03f, d}, {0, h, 0}, wood));
    put(BoxPart({width, 0.03f, d}, {0, 0.02f, 0}, wood));
    for (float x : {-width * 0.5f, width * 0.5f}) put(BoxPart({0.03f, h, d}, {x, h * 0.5f, 0}, wood));
    put(BoxPart({width, h, 0.01f}, {0, h * 0.5f, -d * 0.5f}, Shade(wood, 0.8f)));
    // The three levels stand 0.48 apart and the tallest book is 0.34, so books clear the board
    // above. Level 0 uses the bottom board laid earlier, hence the test that skips its own.
    for (int shelf = 0; shelf < 3; ++shelf) {
        float y = 0.04f + shelf * 0.48f;
        if (shelf > 0) put(BoxPart({width, 0.025f, d}, {0, y - 0.02f, 0}, wood));
        float x = -width * 0.5f + 0.05f;
        // Books are added from left to right until less than 0.08 is left. The widest is 0.06, so
        // the last one ends at least 0.02 from the edge, inside the side panel, which takes 0.015.
        // For a width of 1.2, x runs from -0.55 to at most 0.52.
        while (x < width * 0.5f - 0.08f) {
            float bw = r.Range(0.03f, 0.06f), bh = r.Range(0.22f, 0.34f);
            Color c(r.Range(0.2f, 0.95f), r.Range(0.2f, 0.9f), r.Range(0.2f, 0.95f), 1);
            float tilt = r.Next() < 0.1f ? 12.0f : 0.0f;
            put(BoxPart({bw, bh, 0.2f}, {x + bw * 0.5f, y + bh * 0.5f, 0.02f}, c, {0, 0, tilt}));
            x += bw + 0.005f;
        }
    }
}

// The walls with their windows; windows go on the left wall (x = -3.5).
void BuildShell(Object* room, const RoomStyle& s, Parts& furniture) {
    using namespace RoomLayout;
    float hw = kWidth * 0.5f, hd = kDepth * 0.5f, h = kHeight;
    Object* shell = Object::Create("Shell", room);

    // The lambda may capture by reference because Once runs it before returning; the painters it
    // calls copy the colours and seed for their later work.
    auto floorTex = Once(std::string(s.name) + "Floor", [&]() -> std::shared_ptr<Texture2D> {
        switch (s.floor) {
            case FloorKind::Planks: return Planks(s.floorA, s.seed);
            case FloorKind::Checker: return Checker(s.floorA, s.floorB);
            case FloorKind::Tiles: return Tiles(s.floorA, s.floorB, s.seed);
            case FloorKind::Carpet: return Carpet(s.floorA, s.floorB);
        }
        return nullptr;
    });
    auto floor = MB::Plane(kWidth, kDepth);
    // Scales the uv so one copy of the texture covers floorTile metres whatever the room's size: a
    // value of 2 repeats it every 2 metres. This needs a repeating texture, and floorTile must not
    // be zero.
    for (auto& uv : floor->uv) uv *= vec2(kWidth / s.floorTile, kDepth / s.floorTile);
    Object* floorObj = Object::Create("Floor", shell);
    floorObj->AddComponent<MeshRenderer>(floor, Textured(std::string(s.name) + "Floor", floorTex));
    furniture.push_back(BoxPart({kWidth + 0.3f, 0.25f, kDepth + 0.3f}, {0, -0.15f, 0}, Shade(s.lowerWall, 0.7f)));   // below the floor, clear of it

    Parts walls;
    float lowerH = 0.95f;
    struct Wall {
        Facing f;
        vec3 centre;
        float length;
    } list[] = {{Facing::NegZ, {0, 0, hd}, kWidth}, {Facing::PosZ, {0, 0, -hd}, kWidth},
                {Facing::PosX, {-hw, 0, 0}, kDepth}, {Facing::NegX, {hw, 0, 0}, kDepth}};
    // Each wall is two stacked quads that meet at lowerH, plus three strips 0.006 in front of
    // them: one centred on the joint to hide it, a skirting standing on the floor, and one
    // touching the ceiling. The 0.006 keeps the strips from flickering against the wall.
    for (const Wall& w : list) {
        vec3 n = FacingNormal(w.f);
        walls.push_back(FlatPart({w.length, h - lowerH}, w.centre + vec3(0, lowerH + (h - lowerH) * 0.5f, 0), w.f, s.wall));
        walls.push_back(FlatPart({w.length, lowerH}, w.centre + vec3(0, lowerH * 0.5f, 0), w.f, s.lowerWall));
        walls.push_back(FlatPart({w.length, 0.06f}, w.centre + vec3(0, lowerH, 0) + n * 0.006f, w.f, s.trim));
        walls.push_back(FlatPart({w.length, 0.12f}, w.centre + vec3(0, 0.06f, 0) + n * 0.006f, w.f, Shade(s.lowerWall, 0.75f)));
        walls.push_back(FlatPart({w.length, 0.08f}, w.centre + vec3(0, h - 0.04f, 0) + n * 0.006f, w.f, s.trim));
    }
    // Ceiling (facing down) with two rows of light panels.
    AddMesh(shell, "Walls", walls);
    // The 180-degree roll turns the plane to look down into the room. The lamp panels below are
    // turned the same way and hang 0.01 lower, so they show in front of the ceiling.
    AddMesh(shell, "Ceiling", {MB::At(MB::Plane(kWidth, kDepth), {0, h, 0}, {0, 0, 180}, {1, 1, 1}, Shade(s.ceiling, 0.9f))}, CeilingMaterial());
    Parts lamps;
    for (float x : {-1.5f, 1.5f})
        for (float z : {-3.0f, 0.0f, 3.0f}) lamps.push_back(MB::At(MB::Plane(1.2f, 0.3f), {x, h - 0.01f, z}, {0, 0, 180}, {1, 1, 1}, ColorHex(0xFFFDF0)));
    AddMesh(shell, "Lamps", lamps, Unlit("CeilingLamp"));

    // Door on the right wall near the front.
    Parts door;
    vec3 dc(hw, 1.05f, 3.9f);
    // Frame, leaf and pane step 0.006 further from the wall each, so each covers the one before
    // it.
    door.push_back(FlatPart({1.1f, 2.2f}, dc + vec3(-0.006f, 0.02f, 0), Facing::NegX, Shade(s.trim, 0.85f)));
    door.push_back(FlatPart({0.95f, 2.1f}, dc + vec3(-0.012f, 0, 0), Facing::NegX, ColorHex(0xA1683A)));
    door.push_back(FlatPart({0.35f, 0.45f}, dc + vec3(-0.018f, 0.5f, 0), Facing::NegX, ColorHex(0xBBDEFB)));
    door.push_back(BoxPart({0.05f, 0.03f, 0.14f}, dc + vec3(-0.04f, -0.05f, 0.33f), ColorHex(0xCFD8DC)));
    AddMesh(shell, "Door", door);

    // Windows on the left wall.
    auto sky = Textured("Sky", Once("SkyTrees", [] { return Sky(true); }), true);
    Object* windows = Object::Create("Windows", room);
    Parts frames;
    // Draws four strips around a window of the given size. They stand 0.02 off the wall, in front
    // of the glass at 0.01 and the wall trim at 0.006; bars across the glass use 0.025 and
    // curtains 0.04 and more. The lower strip is 1.6 times as tall and reads as a sill.
    auto frameRect = [&](vec3 c, vec2 size, float bar) {
        vec3 n = FacingNormal(Facing::PosX);
        float l = 0.02f;
        frames.push_back(FlatPart({size.x + 2 * bar, bar}, c + vec3(0, size.y * 0.5f + bar * 0.5f, 0) + n * l, Facing::PosX, s.windowFrame));
        frames.push_back(FlatPart({size.x + 2 * bar, bar * 1.6f}, c - vec3(0, size.y * 0.5f + bar * 0.8f, 0) + n * l, Facing::PosX, s.windowFrame));
        frames.push_back(FlatPart({bar, size.y}, c + vec3(0, 0, size.x * 0.5f + bar * 0.5f) + n * l, Facing::PosX, s.windowFrame));
        frames.push_back(FlatPart({bar, size.y}, c - vec3(0, 0, size.x * 0.5f + bar * 0.5f) + n * l, Facing::PosX, s.windowFrame));
    };
    switch (s.windows) {
        case WindowKind::Wide:
            for (float z : {-2.6f, 0.2f, 3.0f}) {
                vec3 c(-hw, 1.85f, z);
                Decal(windows, "Window", {2.0f, 1.3f}, c, Facing::PosX, sky, 0.01f);
                frameRect(c, {2.0f, 1.3f}, 0.07f);
                frames.push_back(FlatPart({0.05f, 1.3f}, c + vec3(0.025f, 0, 0), Facing::PosX, s.windowFrame));
                frames.push_back(FlatPart({2.0f, 0.05f}, c + vec3(0.025f, 0.2f, 0), Facing::PosX, s.windowFrame));
            }
            break;
        case WindowKind::Porthole: {
            auto round = Textured("PortholeSky", Once("Sky", [] { return Sky(false); }), true);
            for (float z : {-3.0f, -1.0f, 1.0f, 3.0f}) {
                // The centre already includes the offset from the wall, because FacingMesh, unlike
                // Decal, adds no lift.
                vec3 c(-hw + 0.012f, 1.9f, z);
                FacingMesh(windows, "Window", MB::Disc(0.5f, 28), c, Facing::PosX, round);
                // The roll points the ring's axis out of the wall, and the 0.35 scale along that
                // axis flattens it against the wall.
                frames.push_back(MB::At(MB::Torus(0.52f, 0.06f, 28, 8), c, {0, 0, 90}, {1, 0.35f, 1}, s.windowFrame));
                frames.push_back(FlatPart({0.04f, 1.0f}, c + vec3(0.01f, 0, 0), Facing::PosX, s.windowFrame));
            }
            break;
        }
        case WindowKind::TallCurtains:
            for (float z : {-2.8f, 0.0f, 2.8f}) {
                vec3 c(-hw, 1.75f, z);
                Decal(windows, "Window", {1.1f, 2.0f}, c, Facing::PosX, sky, 0.01f);
                frameRect(c, {1.1f, 2.0f}, 0.06f);
                frames.push_back(FlatPart({0.04f, 2.0f}, c + vec3(0.025f, 0, 0), Facing::PosX, s.windowFrame));
                // Three strips on each side, 0.12 wide at steps of 0.1, overlap by 0.02. Every
                // second one is nearer and slightly darker, which suggests folds. They start 0.64
                // from the centre, just outside the frame, whose edge is at 0.61, so they don't
                // cover the glass.
                for (float side : {-1.0f, 1.0f})
                    for (int fold = 0; fold < 3; ++fold)
                        frames.push_back(FlatPart({0.12f, 2.4f}, c + vec3(0.04f + 0.01f * (fold % 2), -0.05f, side * (0.7f + fold * 0.1f)),
                                                  Facing::PosX, Shade(s.curtain, 1 - 0.08f * (fold % 2))));
                frames.push_back(FlatPart({1.8f, 0.14f}, c + vec3(0.06f, 1.15f, 0), Facing::PosX, Shade(s.curtain, 0.85f)));
            }
            break;
        case WindowKind::Arched:
            for (float z : {-2.6f, 0.2f, 3.0f}) {
                vec3 c(-hw, 1.65f, z);
                Decal(windows, "Window", {1.2f, 1.3f}, c, Facing::PosX, sky, 0.01f);
                // The arch is a full disc centred on the top edge of the pane. Its radius of 0.6
                // is half the pane's width, so the straight sides run into the curve; if one
                // changes, the other must follow. The upright bar of 1.9 spans the pane's 1.3 and
                // the 0.6 above it.
                FacingMesh(windows, "WindowTop", MB::Disc(0.6f, 28), c + vec3(0.01f, 0.65f, 0), Facing::PosX, sky);
                frameRect(c, {1.2f, 1.3f}, 0.06f);
                frames.push_back(MB::At(MB::Torus(0.63f, 0.035f, 28, 6), c + vec3(0.01f, 0.65f, 0), {0, 0, 90}, {1, 0.4f, 1}, s.windowFrame));
                frames.push_back(FlatPart({0.04f, 1.9f}, c + vec3(0.025f, 0.3f, 0), Facing::PosX, s.windowFrame));
            }
            break;
    }
    AddMesh(windows, "Frames", frames);
}

// Hangs a clock whose face looks along -z, so `at` must be just in front of a wall at the +z end.
// Only the second hand moves; the other two are set once.
void BuildClock(Object* room, vec3 at) {
    Object* clock = Anchor("Clock", room, at);
    auto face = Material::Create("ClockFace", Colors::White);
    face->SetMainTexture(ClockFace());
    face->transparent = true;
    clock->AddComponent<MeshRenderer>(MB::Quad(0.5f, 0.5f), face);
    auto hand = [&](const char* name, float length, float width, float roll, Color c, float lift) {
        Object* o = Object::Create(name, clock);
        // Each hand has its own distance in front of the face, the second hand nearest to the
        // viewer, so crossing hands don't flicker.
        o->transform.localPosition = {0, 0, -lift};
        o->transform.localRotation = Transform::Euler({0, 0, roll});
        auto mesh = MB::Quad(width, length);
        // Moves the quad up by 0.4 of its length within the mesh, so the object turns about a
        // point a tenth from the lower end. A hand of 0.2 then reaches from -0.02 to 0.18 around
        // the pivot.
        MB::ApplyTransform(*mesh, MB::TRS({0, length * 0.4f, 0}));
        auto* r = o->AddComponent<MeshRenderer>(mesh, Material::Create(name, c));
        return r->gameObject();
    };
    hand("HourHand", 0.13f, 0.025f, -60, ColorHex(0x263238), 0.004f);
    hand("MinuteHand", 0.19f, 0.018f, 150, ColorHex(0x263238), 0.006f);
    Object* second = hand("SecondHand", 0.2f, 0.007f, 0, ColorHex(0xE53935), 0.008f);
    // The second hand ticks round once a minute (clockwise seen from the room).
    static std::shared_ptr<AnimationClip> tick = [] {
        auto clip = AnimationClip::Create("SecondHand", 60, true);
        AnimationCurve roll;
        // A key each second at -6 degrees a step, held until the next, makes the hand jump instead
        // of glide. The key at 60 is -360, the same pose as 0, so starting over shows no jump.
        for (int s = 0; s <= 60; ++s) roll.AddKey(static_cast<float>(s), -6.0f * s, Interpolation::Constant);
        clip->SetCurve("", ClipProperty::LocalEulerAngles, 2, roll);
        return clip;
    }();
    auto* anim = second->AddComponent<Animation>();
    anim->clip = tick;
    anim->playAutomatically = true;
}

// Fills an empty root with one classroom. Named objects such as the seat, teacher, board and
// camera anchors can be found by those names, so keep the names when changing the layout. The
// furniture list is filled by the first two builders and becomes a mesh only near the end.
void BuildRoom(Object& room, const RoomStyle& s) {
    using namespace RoomLayout;
    Parts furniture;
    BuildShell(&room, s, furniture);
    BuildBoard(&room, s, furniture);
    TeacherDeskParts(&room, s, s.floor == FloorKind::Checker);
    Anchor("TeacherSpot", &room, kTeacherSpot, 180);

    Object* seats = Object::Create("Seats", &room);
    Lcg r(s.seed);
    Parts desks;
    for (int i = 0; i < kSeatCount; ++i) {
        vec3 at = SeatPosition(i);
        // Seat anchors keep the order of SeatPosition, so the number in the name is the seat
        // index. They are empty; the visible desks are all in one mesh beside them.
        Anchor("Seat" + std::to_string(i), seats, at, 0);
        StudentDesk(desks, s, at, r);
    }
    AddMesh(&room, "Desks", desks);

    // Decorations: posters on the back and right walls, a clock, plants, a bin.
    float hw = kWidth * 0.5f, hd = kDepth * 0.5f;
    Object* decor = Object::Create("Decor", &room);
    int i = 0;
    // Places in the order posters fill them: two on the back wall, two on the right wall, then two
    // on the front wall on either side of the board. The styles list four posters each, so the
    // front places stay empty until a fifth is added.
    struct Spot {
        vec3 c;
        Facing f;
    } spots[] = {{{-1.6f, 1.9f, -hd}, Facing::PosZ}, {{1.6f, 1.9f, -hd}, Facing::PosZ}, {{hw, 1.9f, 0.6f}, Facing::NegX},
                 {{hw, 1.9f, -2.2f}, Facing::NegX}, {{2.6f, 1.75f, hd}, Facing::NegZ}, {{-2.6f, 1.75f, hd}, Facing::NegZ}};
    for (const auto& make : s.posters) {
        // Six is the number of places above; this test keeps a longer poster list from reading
        // past the array, so change both together.
        if (i >= 6) break;
        auto tex = Once(std::string(s.name) + "Poster" + std::to_string(i), make);
        float aspect = static_cast<float>(tex->height()) / tex->width();
        // Size follows the texture's shape, so pictures aren't stretched. A 192 x 256 poster has
        // aspect 1.333 and hangs 0.75 x 1.0 metres; a 256 x 160 one has 0.625 and hangs 1.05 x
        // about 0.66; a square one takes the wide case.
        float w = aspect > 1 ? 0.75f : 1.05f;
        auto mat = Textured(tex->name(), tex);
        Decal(decor, tex->name(), {w, w * aspect}, spots[i].c, spots[i].f, mat);
        ++i;
    }
    BuildClock(decor, {0, 2.78f, hd - 0.012f});
    Parts props;
    Plant(props, {-hw + 0.35f, 0, hd - 0.35f}, 1.3f, Shade(s.lowerWall, 0.8f), s.seed + 1);
    Plant(props, {hw - 0.35f, 0, -hd + 0.35f}, 1.0f, ColorHex(0xE0E0E0), s.seed + 2);
    props.push_back(MB::At(MB::Frustum(0.14f, 0.17f, 0.38f, 14), {-1.0f, 0.19f, 4.3f}, {}, {1, 1, 1}, ColorHex(0x546E7A)));
    switch (s.floor) {
        case FloorKind::Checker:   // the lab: a shelf of flasks
            Bookshelf(props, {hw - 0.2f, 0, -3.6f}, -90, 1.4f, s.seed + 3, ColorHex(0xECEFF1));
            // The flasks are turned from a radius and height profile: wide at the foot, narrow
            // from 0.12 upwards. They start at y = 1.53, just above the shelf's top board, which
            // ends at 1.515, and so depend on the fixed height in Bookshelf.
            for (int k = 0; k < 4; ++k)
                props.push_back(MB::At(MB::Lathe({{0.06f, 0}, {0.06f, 0.02f}, {0.02f, 0.12f}, {0.02f, 0.18f}}, 12),
                                       {hw - 0.2f, 1.53f, -4.1f + k * 0.3f}, {}, {1, 1, 1},
                                       k % 2 ? ColorHex(0x80DEEA) : ColorHex(0xF48FB1)));
            break;
        case FloorKind::Carpet:   // the art room: paint pots and a rug
            props.push_back(MB::At(MB::Cylinder(1.1f, 0.01f, 32), {0, 0.005f, 3.6f}, {}, {1, 1, 0.6f}, ColorHex(0xFFCA28)));
            for (int k = 0; k < 5; ++k)
                props.push_back(CylPart(0.07f, 0.12f, {hw - 0.3f, 0.06f, -1.0f + k * 0.2f},
                                        Color(0.3f + 0.15f * k, 0.9f - 0.15f * k, 0.4f + 0.1f * (k % 3), 1)));
            Plant(props, {hw - 0.35f, 0, 2.6f}, 0.8f, ColorHex(0xFF7043), s.seed + 4);
            break;
        case FloorKind::Tiles:   // the reading room: bookshelves
            Bookshelf(props, {hw - 0.2f, 0, -3.0f}, -90, 1.8f, s.seed + 5, ColorHex(0x8D6E63));
            Bookshelf(props, {hw - 0.2f, 0, -0.8f}, -90, 1.8f, s.seed + 6, ColorHex(0x8D6E63));
            break;
        case FloorKind::Planks:
            Bookshelf(props, {hw - 0.2f, 0, -3.4f}, -90, 1.2f, s.seed + 7, ColorHex(0xA1683A));
            break;
    }
    AddMesh(decor, "Props", props);
    // The shared list becomes a mesh here; parts added to it after this line would not appear.
    AddMesh(&room, "Furniture", furniture);

    Object* cams = Object::Create("Cameras", &room);
    CameraAnchor("CamClass", cams, {0, 2.95f, 4.85f}, {0, 0.3f, 0.0f});
    CameraAnchor("CamTeacher", cams, {0, 1.45f, 1.0f}, {0, 1.25f, 3.6f});
    CameraAnchor("CamBoard", cams, {0, 1.65f, 1.9f}, kBoardCentre);
    CameraAnchor("CamDesk", cams, {-2.0f, 1.7f, 4.6f}, {-2.0f, 0.95f, 2.4f});
    CameraAnchor("CamOverview", cams, {2.9f, 2.9f, -4.7f}, {-0.3f, 0.7f, 1.4f});

    Object* light = Object::Create("Light", &room);
    // From high above the board, slightly from the windows: the students' faces (towards
    // the board) catch it, and a bright ambient keeps the teacher's side readable.
    light->transform.localRotation = Transform::Euler({62, 160, 0});
    auto* l = light->AddComponent<Light>();
    l->color = s.lightColor;
    l->intensity = 0.45f;
    l->ambientColor = s.ambient;
}

// The list of classrooms, built on first use and kept for the life of the process. A style's
// position is its room index, so append new ones at the end to keep existing indices. RoomCount
// and RoomTemplates follow the size by themselves.
const std::vector<RoomStyle>& Styles() {
    static const std::vector<RoomStyle> styles = [] {
        std::vector<RoomStyle> v;
        v.push_back({"SunnyClassroom", ColorHex(0xFFE49A), ColorHex(0xE39A55), ColorHex(0xFFFFFF), ColorHex(0xFFFBF0),
                     FloorKind::Planks, ColorHex(0xC98E5A), ColorHex(0xB07245), 2.0f, ColorHex(0x2F6B3A), ColorHex(0x8D5A2B),
                     ColorHex(0xE8C38F), ColorHex(0x5D6D7E), ColorHex(0xF57C00), ColorHex(0x5D6D7E), WindowKind::Wide,
                     ColorHex(0xFFFFFF), ColorHex(0xFFFFFF), ColorHex(0x9C6B3E), ColorHex(0xFFF1DA), ColorHex(0xCAC0B6),
                     {PosterAlphabet, PosterWorld, PosterNumbers, PosterHouse}, 101});
        v.push_back({"MintScienceLab", ColorHex(0xC3EEDC), ColorHex(0x4FA88F), ColorHex(0xF5F5F5), ColorHex(0xF4FBF8),
                     FloorKind::Checker, ColorHex(0xF2F2EE), ColorHex(0x2F6F73), 1.0f, ColorHex(0x27343A), ColorHex(0xB0BEC5),
                     ColorHex(0xF5F5F5), ColorHex(0x1E88E5), ColorHex(0x1E88E5), ColorHex(0x90A4AE), WindowKind::Porthole,
                     ColorHex(0x90A4AE), ColorHex(0xFFFFFF), ColorHex(0xCFD8DC), ColorHex(0xF0FFFA), ColorHex(0xBAC9C4),
                     {PosterPeriodic, PosterPlanets, PosterShapes, PosterWorld}, 202});
        v.push_back({"SkyArtRoom", ColorHex(0xC2E4FF), ColorHex(0x6A9FD8), ColorHex(0xFFF59D), ColorHex(0xFAFCFF),
                     FloorKind::Carpet, ColorHex(0x7E6BC4), ColorHex(0xB39DDB), 1.5f, ColorHex(0x22313F), ColorHex(0xE57373),
                     ColorHex(0xFFFFFF), ColorHex(0xFFB300), ColorHex(0x43A047), ColorHex(0xFFB300), WindowKind::TallCurtains,
                     ColorHex(0xFFFFFF), ColorHex(0xEF5350), ColorHex(0xF5F5F5), ColorHex(0xF2F6FF), ColorHex(0xBDC2D0),
                     {PosterRainbow, PosterHouse, PosterShapes, PosterAlphabet}, 303});
        v.push_back({"RoseReadingRoom", ColorHex(0xF9D0DA), ColorHex(0xA9586B), ColorHex(0xFFF8F0), ColorHex(0xFFF8FA),
                     FloorKind::Tiles, ColorHex(0xE9D9C4), ColorHex(0xB8A58E), 1.2f, ColorHex(0x335C49), ColorHex(0x5D4037),
                     ColorHex(0xD7A86E), ColorHex(0x6D4C41), ColorHex(0xAD1457), ColorHex(0x6D4C41), WindowKind::Arched,
                     ColorHex(0xFFF8F0), ColorHex(0xFFFFFF), ColorHex(0x6D4C41), ColorHex(0xFFEFE8), ColorHex(0xCABABA),
                     {PosterRead, PosterNumbers, PosterPlanets, PosterRainbow}, 404});
        return v;
    }();
    return styles;
}

// ---------------------------------------------------------------- hallway

void BuildHallway(Object& hall) {
    // The corridor runs along z from 6 to -32, so it is 38 long with its middle at -13. These
    // values are the hallway's own and don't depend on RoomLayout.
    const float hw = 2.0f, zNear = 6.0f, zFar = -32.0f, h = 3.2f;
    float len = zNear - zFar, mid = (zNear + zFar) * 0.5f;
    Object* shell = Object::Create("Shell", &hall);
    auto floor = MB::Plane(2 * hw, len);
    for (auto& uv : floor->uv) uv *= vec2(2 * hw / 1.0f, len / 1.0f);
    Object* floorObj = Object::Create("Floor", shell);
    floorObj->AddComponent<MeshRenderer>(floor, Textured("HallFloor", Once("Linoleum", Linoleum)));

    Color upper = ColorHex(0xFFF3D6), lower = ColorHex(0x4F7CAC), trim = ColorHex(0xFFFFFF);
    Parts walls;
    walls.push_back(BoxPart({2 * hw + 0.3f, 0.25f, len + 0.3f}, {0, -0.15f, mid}, ColorHex(0x5A6470)));
    walls.push_back(MB::At(MB::Plane(0.7f, len), {0, 0.008f, mid}, {}, {1, 1, 1}, ColorHex(0xC9C3B4)));
    struct Wall {
        Facing f;
        vec3 centre;
        float length;
    } list[] = {{Facing::PosX, {-hw, 0, mid}, len}, {Facing::NegX, {hw, 0, mid}, len},
                {Facing::PosZ, {0, 0, zFar}, 2 * hw}, {Facing::NegZ, {0, 0, zNear}, 2 * hw}};
    for (const Wall& w : list) {
        vec3 n = FacingNormal(w.f);
        walls.push_back(FlatPart({w.length, h - 1.2f}, w.centre + vec3(0, 1.2f + (h - 1.2f) * 0.5f, 0), w.f, upper));
        walls.push_back(FlatPart({w.length, 1.2f}, w.centre + vec3(0, 0.6f, 0), w.f, lower));
        walls.push_back(FlatPart({w.length, 0.06f}, w.centre + vec3(0, 1.2f, 0) + n * 0.006f, w.f, trim));
        walls.push_back(FlatPart({w.length, 0.12f}, w.centre + vec3(0, 0.06f, 0) + n * 0.006f, w.f, Shade(lower, 0.7f)));
    }
    AddMesh(shell, "Walls", walls);
    AddMesh(shell, "Ceiling", {MB::At(MB::Plane(2 * hw, len), {0, h, mid}, {0, 0, 180}, {1, 1, 1}, ColorHex(0xE4E4DC))}, CeilingMaterial());
    Parts lamps;
    // Panels from z = 4 every 4 metres. The loop stops before the end wall, which gives nine, the
    // last at -28.
    for (float z = zNear - 2; z > zFar; z -= 4)
        lamps.push_back(MB::At(MB::Plane(0.5f, 1.4f), {0, h - 0.01f, z}, {0, 0, 180}, {1, 1, 1}, ColorHex(0xFFFDF0)));
    AddMesh(shell, "Lamps", lamps, Unlit("HallLamp"));

    // Lockers in banks along both walls, with classroom doors and notice boards between.
    Parts lockers;
    const Color lockerColors[] = {ColorHex(0xE53935), ColorHex(0x1E88E5), ColorHex(0xFDD835), ColorHex(0x43A047)};
    Object* signs = Object::Create("Signs", &hall);
    auto cork = Textured("Cork", Once("Cork", Cork));
    // Both counters run on from one wall to the other. Seven banks to a side put numbers 101 to
    // 107 on the first wall and 108 to 114 on the second, and since seven isn't a multiple of the
    // four colours, facing banks differ in colour.
    int bank = 0, room = 1;
    for (float side : {-1.0f, 1.0f}) {
        float x = side * hw;
        Facing f = side < 0 ? Facing::PosX : Facing::NegX;
        vec3 in = FacingNormal(f);
        // A bank starts every 5 metres: six lockers at 0.46 end 2.52 past z, the door covers 3.01
        // to 4.11, and the next bank begins at 4.78. Adding lockers or widening the door must stay
        // within this step.
        for (float z = zNear - 1.5f; z > zFar + 2.0f; z -= 5.0f, ++bank) {
            Color lc = lockerColors[bank % 4];
            for (int k = 0; k < 6; ++k) {
                float zc = z - k * 0.46f;
                // Set in by 0.22, half the locker's depth, so its back lies on the wall. Details
                // are placed from `front`, 0.002 beyond the door face, so they stay visible.
                vec3 c(x + in.x * 0.22f, 0.95f, zc);
                lockers.push_back(BoxPart({0.44f, 1.9f, 0.44f}, c, lc));
                vec3 front = c + in * 0.222f;
                for (int v = 0; v < 3; ++v)
                    lockers.push_back(BoxPart({0.006f, 0.02f, 0.26f}, front + vec3(0, 0.72f - v * 0.05f, 0), Shade(lc, 0.6f)));
                lockers.push_back(BoxPart({0.02f, 0.1f, 0.03f}, front + vec3(0, 0.05f, 0.15f * -side), ColorHex(0xCFD8DC)));
                lockers.push_back(BoxPart({0.004f, 1.88f, 0.01f}, front + vec3(0, 0, 0.225f), Shade(lc, 0.55f)));
            }
            // A classroom door after each bank, and a notice board above the bench spot.
            float dz = z - 6 * 0.46f - 0.8f;
            if (dz > zFar + 1.5f) {
                vec3 dc(x + in.x * 0.01f, 1.05f, dz);
                lockers.push_back(FlatPart({1.1f, 2.2f}, dc + vec3(0, 0.02f, 0), f, ColorHex(0xF5F5F5)));
                lockers.push_back(FlatPart({0.95f, 2.1f}, dc + in * 0.006f, f, ColorHex(0xA1683A)));
                lockers.push_back(FlatPart({0.35f, 0.5f}, dc + in * 0.012f + vec3(0, 0.45f, 0), f, ColorHex(0xBBDEFB)));
                lockers.push_back(BoxPart({0.03f, 0.03f, 0.14f}, dc + in * 0.03f + vec3(0, -0.05f, 0.32f * side), ColorHex(0xCFD8DC)));
                std::string number = std::to_string(100 + room++);
                // The key contains the number, so each sign gets a texture of its own. The lambda
                // only borrows `number`, which is enough because Once calls it at once and
                // SignTexture's paint function keeps a copy.
                auto num = Textured("RoomSign", Once("Sign" + number, [&] { return SignTexture(number, ColorHex(0x37474F), Colors::White); }));
                Decal(signs, "RoomSign", {0.36f, 0.16f}, dc + vec3(0, 1.3f, 0), f, num, 0.01f);
                Decal(signs, "NoticeBoard", {1.2f, 0.75f}, vec3(x, 1.75f, dz - 1.35f), f, cork, 0.01f);
            }
        }
    }
    AddMesh(&hall, "Lockers", lockers);

    // The principal's office at the far end.
    Parts office;
    vec3 pd(0, 1.1f, zFar);
    office.push_back(FlatPart({1.5f, 2.4f}, pd + vec3(0, 0.05f, 0.006f), Facing::PosZ, ColorHex(0x3E2723)));
    office.push_back(FlatPart({1.3f, 2.25f}, pd + vec3(0, 0, 0.012f), Facing::PosZ, ColorHex(0x8D5A2B)));
    office.push_back(FlatPart({0.9f, 0.6f}, pd + vec3(0, 0.5f, 0.018f), Facing::PosZ, ColorHex(0xE3F2FD)));
    office.push_back(BoxPart({0.14f, 0.03f, 0.05f}, pd + vec3(0.45f, -0.05f, 0.04f), ColorHex(0xFFD54F)));
    Plant(office, {-1.4f, 0, zFar + 0.4f}, 1.2f, ColorHex(0x8D6E63), 21);
    Plant(office, {1.4f, 0, zFar + 0.4f}, 1.2f, ColorHex(0x8D6E63), 22);
    AddMesh(&hall, "Office", office);
    auto sign = Textured("PrincipalSign", Once("SignPrincipal", [] { return SignTexture("PRINCIPAL", ColorHex(0x0D47A1), ColorHex(0xFFD54F)); }));
    // Height comes from the texture's own proportions: signs are 64 pixels tall and their width
    // depends on the text, so this keeps the letters unstretched if the wording changes.
    Decal(signs, "PrincipalSign", {1.4f, 1.4f * 64 / sign->mainTexture()->width()}, pd + vec3(0, 1.45f, 0), Facing::PosZ, sign, 0.02f);
    Anchor("PrincipalDoor", &hall, {0, 0, zFar + 0.05f}, 0);

    // A clock over the start and a water fountain.
    BuildClock(&hall, {0, 2.6f, zNear - 0.012f});
    Parts fountain;
    fountain.push_back(BoxPart({0.5f, 0.08f, 0.35f}, {-hw + 0.2f, 0.9f, -7.4f}, ColorHex(0xCFD8DC)));
    fountain.push_back(BoxPart({0.3f, 0.85f, 0.2f}, {-hw + 0.12f, 0.45f, -7.4f}, ColorHex(0xB0BEC5)));
    AddMesh(&hall, "Fountain", fountain);

    CameraAnchor("CamStart", &hall, {0, 1.6f, 4.0f}, {0, 1.1f, -10.0f});
    Object* spots = Object::Create("Spots", &hall);
    // Six standing places down the corridor, 4.5 apart, alternating between the right and the left
    // side. Each is turned towards the middle: -90 on the right looks along -x, 90 on the left
    // along +x.
    for (int i = 0; i < 6; ++i) {
        float x = i % 2 ? -1.2f : 1.2f;
        Anchor("Spot" + std::to_string(i), spots, {x, 0, -4.5f * i}, x > 0 ? -90.0f : 90.0f);
    }
    // This spot and the next stand on opposite sides of the middle, turned towards each other.
    Anchor("BullySpot", &hall, {0.5f, 0, -27.0f}, -90);
    Anchor("VictimSpot", &hall, {-0.75f, 0, -27.3f}, 90);

    Object* light = Object::Create("Light", &hall);
    light->transform.localRotation = Transform::Euler({58, 200, 0});
    auto* l = light->AddComponent<Light>();
    l->color = ColorHex(0xFFF6E8);
    l->intensity = 0.55f;
    l->ambientColor = ColorHex(0xAAAAA6);
}
}  // namespace

// Seats are numbered across a row first, then row by row from the one nearest the board. With
// three columns seat 7 is column 1, row 2, at x = 0 and z = -1.4. A number out of range is
// clamped, so -1 gives seat 0.
glm::vec3 RoomLayout::SeatPosition(int seat) {
    // If kColumns or kRows grows, add values here: missing entries become 0 without an error,
    // which would put several seats in one place.
    static const float xs[kColumns] = {-1.35f, 0.0f, 1.35f};
    static const float zs[kRows] = {1.6f, 0.1f, -1.4f, -2.9f};
    seat = std::clamp(seat, 0, kSeatCount - 1);
    return {xs[seat % kColumns], 0, zs[seat / kColumns]};
}

int RoomCount() { return static_cast<int>(Styles().size()); }

Template RoomTemplate(int index) {
    int n = RoomCount();
    // Wraps the index in both directions, so callers can count on or back without a check. The
    // extra + n is needed because % keeps the sign in C++: with four rooms, -1 gives -1, then 3,
    // and 5 gives 1.
    index = ((index % n) + n) % n;
    // Captures the wrapped index rather than a style, and looks the style up when the room is
    // built. Nothing is created until the template's function runs on a root object.
    return Template{Styles()[index].name, [index](Object& root) { BuildRoom(root, Styles()[index]); }};
}

// One template for each style, in the same order as the style list, so a position here matches the
// index RoomTemplate takes.
std::vector<Template> RoomTemplates() {
    std::vector<Template> out;
    for (int i = 0; i < RoomCount(); ++i) out.push_back(RoomTemplate(i));
    return out;
}

Template HallwayTemplate() { return Template{"Hallway", [](Object& root) { BuildHallway(root); }}; }
