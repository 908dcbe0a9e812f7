/*
 * Builds the students, teachers and X-ray skeleton out of merged primitive meshes hung on a tree
 * of joint objects. A Look (colours, clothes, hair, flags) and a Dims (measurements) go into
 * BuildBody, which makes the rig, fills one list of parts per joint through the Add functions, and
 * merges each list into one renderer in full and coarse detail. The renderers gather in a PartSink
 * and go to the BodySkin at the very end, so whatever it must show or hide has to be added before
 * AddRootParts. The Animator poses the same joint names in the same nesting on each figure, so
 * renaming or moving a joint affects the clips too. Materials, the exam sheet, the look list and
 * the face quads are function statics, made on first use and shared by later characters.
 */
#include "content/Characters.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "content/BodySkin.h"
#include "content/CharacterAnimations.h"
#include "content/Faces.h"
#include "content/Painter.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/StudentModel.h"
#include "game/Teacher.h"

namespace {
using MB = MeshBuilder;
using Parts = std::vector<MeshBuilder::Part>;
using glm::vec3;

// Each value has its own case in AddHair. That switch has no default, so a value added here
// without a case there gives a bald head, with only the cap if the look has one.
enum class Hair { Short, SidePart, Spiky, Buzz, Mohawk, Bob, Long, Ponytail, Pigtails, Puffs, Afro, Curly, Bun };
// Besides the details in AddTorso, the value decides sleeve length (LongSleeves), the belt (Shirt
// only, in AddPelvis) and which colour the body takes (Overalls swap top and accent). A new value
// without any of these gets a plain torso and short sleeves.
enum class Top { TShirt, Hoodie, Polo, Striped, Sweater, Overalls, Dress, Shirt, Blouse };
// AddPelvis draws a plain block for anything but Skirt, while AddLeg needs a case for each value:
// without one the leg would consist of the shoe and perhaps a sock.
enum class Bottom { Trousers, Shorts, Skirt };

// One character's appearance.
struct Look {
    // Prefix of the mesh names, and the last part of the student's template name.
    const char* name;
    Color skin;
    Hair hair;
    Color hairColor;
    Top top;
    Color topColor;
    Color topAccent;   // stripes, collars, the shirt under overalls, the tie, the emblem
    Bottom bottom;
    Color bottomColor;
    Color shoes;
    // Set on the Body joint, so it reaches the meshes and joints below it but not the root. The
    // collider sits on the root and is multiplied by hand in AddRootParts.
    float scale = 1;   // overall size
    // Multiplies the width and depth of torso and pelvis only; head, limbs and heights stay. The
    // arms move out with the torso: at 1.18 the kid torso is 0.354 wide and the shoulders sit at x
    // = 0.232 instead of 0.205.
    float girth = 1;   // body width
    bool glasses = false;
    Color glassesColor = ColorHex(0x263238);
    // Drawn over whichever hairstyle is chosen; the hair below it is still built.
    bool cap = false;
    Color capColor = ColorHex(0x1E88E5);
    bool lashes = false;
    Color ties = ColorHex(0xFF4081);   // hair ties and bows
    bool socks = false;
    bool earrings = false;
};

// Full body measurements in Body space (metres before the look's scale).
struct Dims {
    // KidDims and AdultDims fill these by position, and nearly all are floats, so a field inserted
    // or moved here shifts the later values without a compile error. Change both functions
    // together with this list.
    float legUpper, legLower, hipX, thighR, shinR;
    float pelvisW, pelvisH, pelvisD;
    float spineY, torsoH, torsoW, torsoD;
    float neck, headW, headH, headD;
    float shoulderY, armUpper, armLower, armR, handR;
    float shoeL, shoeH, shoeW;
    bool adult;
    // From the sole to the top of the head box; hair and cap rise above it. Kids come to 0.30 +
    // 0.36 + 0.06 + 0.38 + 0.05 + 0.33 = 1.48, adults to 1.77, before the look's scale.
    float Height() const { return legUpper + legLower + spineY + torsoH + neck + headH; }
};

// g is the look's girth and touches only the pelvis and torso widths and depths. Leg lengths come
// from StudentProportions, so code that asks for those agrees with the body built here.
Dims KidDims(float g) {
    BodyProportions p = StudentProportions();
    return {p.legUpper, p.legLower, 0.085f, 0.065f, 0.055f,
            0.27f * g,  0.16f,      0.18f * g,
            0.06f,      0.38f,      0.30f * g, 0.19f * g,
            0.05f,      0.34f,      0.33f,     0.30f,
            0.32f,      0.20f,      0.19f,     0.05f,  0.048f,
            0.19f,      0.08f,      0.10f,     false};
}

Dims AdultDims(float g, bool female) {
    BodyProportions p = TeacherProportions();
    return {p.legUpper, p.legLower, 0.10f, 0.075f, 0.062f,
            (female ? 0.34f : 0.33f) * g, 0.18f, 0.21f * g,
            0.06f, 0.48f, (female ? 0.33f : 0.38f) * g, 0.22f * g,
            0.07f, 0.26f, 0.29f, 0.25f,
            0.44f, 0.29f, 0.27f, 0.055f, 0.05f,
            0.26f, 0.08f, 0.10f, true};
}

// Scales the colour and keeps alpha. Factors above 1 lighten, as for shirt collars, and the result
// is not clamped here.
Color Shade(Color c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// One material for all ordinary body parts. It stays white because the colours travel with the
// mesh parts, which is what lets a shirt, its buttons and the neck be merged into one renderer.
// Tinting it would tint every character at once.
MaterialPtr BodyMaterial() {
    static MaterialPtr m = [] {
        auto mat = Material::Create("CharacterBody", Colors::White);
        return mat;
    }();
    return m;
}

// Body parts are built twice: in full, and coarser for when the part is small on screen
// (students at the back of a classroom), which the renderer draws instead.
bool gCoarse = false;
constexpr float kCoarseBelowPixels = 48;

// A limb segment hanging from its joint: a capsule from y = top down to y = bottom.
MB::Part Limb(float r, float top, float bottom, Color c) {
    // The extra 2 * r makes room for the round ends, whose centres then lie on top and bottom. Two
    // segments meeting at a joint therefore overlap in a ball and show no gap when the joint
    // bends. A kid's bare forearm of 0.19 with radius 0.041 gets a capsule 0.272 long.
    float len = top - bottom;
    return MB::At(gCoarse ? MB::Capsule(r, len + 2 * r, 7, 2) : MB::Capsule(r, len + 2 * r, 10, 3),
                  {0, (top + bottom) * 0.5f, 0}, {}, {1, 1, 1}, c);
}
// Tessellation follows size: a character fills a small share of a phone screen, so small
// parts need few triangles (six seated students are most of a classroom frame).
MB::Part Ball(float r, vec3 at, Color c, vec3 scale = {1, 1, 1}) {
    // The tier follows the radius before `scale` is applied. A kid's hand of radius 0.048 falls in
    // the middle tier: 10 by 7 in full, 7 by 5 when coarse. A nose of about 0.021 gets 7 by 5 and
    // 5 by 4.
    MeshPtr m = gCoarse ? (r >= 0.08f ? MB::Sphere(r, 10, 7) : r >= 0.035f ? MB::Sphere(r, 7, 5) : MB::Sphere(r, 5, 4))
                        : (r >= 0.08f ? MB::Sphere(r, 14, 10) : r >= 0.035f ? MB::Sphere(r, 10, 7) : MB::Sphere(r, 7, 5));
    return MB::At(std::move(m), at, {}, scale, c);
}
// A `round` of zero gives a plain box. Otherwise the edges get one bevel step, or two from a
// rounding of 0.05 up in the full build, so the head (0.07) and torso (0.05) look smoother than
// hair blocks at 0.04.
MB::Part Block(vec3 size, vec3 at, Color c, vec3 euler = {}, float round = 0) {
    MeshPtr m = round > 0 ? MB::RoundedBox(size, round, round >= 0.05f && !gCoarse ? 2 : 1) : MB::Box(size);
    return MB::At(m, at, euler, {1, 1, 1}, c);
}

// Plain pointers into the object tree, meant for use while building; the rig owns nothing. MakeRig
// leaves `faces` null, and BuildBody fills it once the head box is known.
struct Rig {
    Object *body, *hips, *spine, *head, *faces;
    Object *armL, *foreL, *handL, *armR, *foreR, *handR;
    Object *legL, *shinL, *legR, *shinR;
};

// The object's name is part of the tree the animation clips pose, so it has to match on students,
// teachers and the skeleton.
Object* Joint(const char* name, Object* parent, vec3 at) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = at;
    return o;
}

// Each joint is placed relative to its parent, in unscaled metres, with -x as the left side and +z
// as the front. The hips stand at the sum of both leg lengths, which puts the soles at the root's
// y = 0 when the legs are straight.
Rig MakeRig(Object& root, const Dims& d, float scale) {
    Rig r{};
    r.body = Joint("Body", &root, {0, 0, 0});
    r.body->transform.localScale = vec3(scale);
    r.hips = Joint("Hips", r.body, {0, d.legUpper + d.legLower, 0});
    r.spine = Joint("Spine", r.hips, {0, d.spineY, 0});
    r.head = Joint("Head", r.spine, {0, d.torsoH, 0});
    // Half the torso plus the arm's radius and 5 mm, so a hanging arm lies beside the torso and
    // not inside it: 0.15 + 0.05 + 0.005 = 0.205 for a kid of girth 1.
    float sx = d.torsoW * 0.5f + d.armR + 0.005f;
    r.armL = Joint("ArmL", r.spine, {-sx, d.shoulderY, 0});
    r.foreL = Joint("ForearmL", r.armL, {0, -d.armUpper, 0});
    r.handL = Joint("HandL", r.foreL, {0, -d.armLower, 0});
    r.armR = Joint("ArmR", r.spine, {sx, d.shoulderY, 0});
    r.foreR = Joint("ForearmR", r.armR, {0, -d.armUpper, 0});
    r.handR = Joint("HandR", r.foreR, {0, -d.armLower, 0});
    r.legL = Joint("LegL", r.hips, {-d.hipX, 0, 0});
    r.shinL = Joint("ShinL", r.legL, {0, -d.legUpper, 0});
    r.legR = Joint("LegR", r.hips, {d.hipX, 0, 0});
    r.shinR = Joint("ShinR", r.legR, {0, -d.legUpper, 0});
    return r;
}

// Collects the part renderers, so the BodySkin can show and hide them together.
struct PartSink {
    std::vector<Ref<MeshRenderer>> renderers;
    // Merges the parts into one mesh on the joint, so they move rigidly with it. An empty list
    // adds no component and returns null, which the overload below relies on.
    MeshRenderer* Add(Object* on, const Parts& parts, const std::string& name, MaterialPtr material = BodyMaterial()) {
        if (parts.empty()) return nullptr;
        auto* r = on->AddComponent<MeshRenderer>(MB::Merge(parts, name), std::move(material));
        renderers.emplace_back(r);
        return r;
    }
    // The same with the coarse copy for small on-screen sizes.
    MeshRenderer* Add(Object* on, const Parts& parts, const Parts& coarse, const std::string& name) {
        // Goes through the simple overload, so the renderer is recorded in the sink just once. The
        // coarse mesh is a second mesh on that same renderer, not another renderer to show and
        // hide.
        MeshRenderer* r = Add(on, parts, name);
        if (r && !coarse.empty()) {
            r->lowDetailMesh = MB::Merge(coarse, name + "_Coarse");
            r->lowDetailBelowPixels = kCoarseBelowPixels;
        }
        return r;
    }
};

// The head box in Head space, and where the face sits on it.
struct HeadBox {
    float w, h, d;
    float bottom, top, centre;
    float front, back;
    float faceCentre, faceW, faceH;
    float eyeY, eyeX;
};

// Head space starts at the Head joint, at the base of the neck, so the box begins at d.neck and
// not at zero. For a kid it runs from 0.05 to 0.38 with its centre at 0.215; the face centre lies
// slightly lower at about 0.195, and the eye line at about 0.213. Hair, glasses, nose and the face
// quad are all placed from these values.
HeadBox MakeHeadBox(const Dims& d) {
    HeadBox hb{};
    hb.w = d.headW, hb.h = d.headH, hb.d = d.headD;
    hb.bottom = d.neck;
    hb.top = d.neck + d.headH;
    hb.centre = d.neck + d.headH * 0.5f;
    hb.front = d.headD * 0.5f;
    hb.back = -d.headD * 0.5f;
    hb.faceW = d.headW * 0.9f;
    hb.faceH = d.headH * 0.88f;
    hb.faceCentre = hb.centre - d.headH * 0.06f;
    hb.eyeY = hb.faceCentre + 0.06f * hb.faceH;
    hb.eyeX = 0.19f * hb.faceW;
    return hb;
}

// The small lambdas build the shared pieces and each style combines them, adding its own shapes.
// Most sizes follow the head box, but the spots for spikes, curls and puffs are fixed in metres.
// Limb, Ball and Block react to gCoarse; cones, capsules and the cap call MeshBuilder directly and
// are equally detailed in both builds.
void AddHair(Parts& p, const Look& look, const HeadBox& hb) {
    Color c = look.hairColor;
    float w = hb.w, h = hb.h, d = hb.d, top = hb.top, front = hb.front, back = hb.back;
    // A slab wrapped around the top of the head. Its upper face is always 0.025 above the skull
    // whatever the thickness: with 0.09 on a kid it spans 0.315 to 0.405, where the head ends at
    // 0.38. The extra width in `grow` keeps its sides outside the skin.
    auto cap = [&](float thick = 0.09f, float grow = 0.03f) {
        p.push_back(Block({w + grow, thick, d + grow}, {0, top - thick * 0.5f + 0.025f, -0.005f}, c, {}, 0.04f));
    };
    // Hangs from the top of the head down the back, partly sunk into the skull; `length` is
    // measured from the top, so h * 0.65 leaves the lower third of the back of the head bare.
    auto backPiece = [&](float length, float thick = 0.06f) {
        p.push_back(Block({w + 0.03f, length, thick}, {0, top - length * 0.5f, back + 0.015f}, c, {}, 0.025f));
    };
    // One strip over each side of the head, moved a little towards the back so that the face stays
    // clear.
    auto sides = [&](float length, float depth) {
        for (float s : {-1.0f, 1.0f})
            p.push_back(Block({0.035f, length, depth}, {s * (w * 0.5f + 0.01f), top - length * 0.5f - 0.01f, -d * 0.12f},
                              c, {}, 0.015f));
    };
    // A thin bar across the forehead just under the top; `roll` tilts it in degrees about the
    // forward axis to give a sideways sweep.
    auto fringe = [&](float width, float xOffset, float roll) {
        p.push_back(Block({width, 0.045f, 0.04f}, {xOffset, top - 0.04f, front + 0.006f}, c, {0, 0, roll}, 0.02f));
    };
    // The base for several styles, which then add a fringe, spikes, a tail or puffs on top.
    auto shortHair = [&] {
        cap();
        backPiece(h * 0.65f);
        sides(h * 0.32f, d * 0.55f);
    };
    switch (look.hair) {
        case Hair::Short:
            shortHair();
            fringe(w * 0.55f, 0.03f, 8);
            break;
        case Hair::SidePart:
            shortHair();
            p.push_back(Block({w * 0.7f, 0.07f, d * 0.62f}, {0.035f, top + 0.02f, d * 0.1f}, c, {0, 0, -7}, 0.035f));
            fringe(w * 0.5f, -0.05f, -10);
            break;
        case Hair::Spiky: {
            shortHair();
            // Positions on the crown as (x, z). The same numbers give the lean: a spike at x =
            // 0.11 rolls by -28.6 degrees and one at z = -0.08 pitches by -20.8, so each tips away
            // from the middle and the outer ones tip most.
            const glm::vec2 spots[] = {{-0.09f, -0.07f}, {0, -0.08f}, {0.09f, -0.07f}, {-0.11f, 0.04f},
                                       {0, 0.06f},       {0.11f, 0.04f}, {-0.05f, -0.01f}, {0.05f, -0.01f}};
            for (auto s : spots)
                p.push_back(MB::At(MB::Cone(0.038f, 0.11f, 10), {s.x, top + 0.06f, s.y}, {s.y * 260, 0, -s.x * 260},
                                   {1, 1, 1}, c));
            fringe(w * 0.6f, 0, 0);
            break;
        }
        case Hair::Buzz:
            p.push_back(Block({w + 0.014f, 0.06f, d + 0.014f}, {0, top - 0.012f, -0.003f}, c, {}, 0.03f));
            p.push_back(Block({w + 0.014f, h * 0.55f, 0.03f}, {0, top - h * 0.28f, back + 0.008f}, c, {}, 0.012f));
            break;
        case Hair::Mohawk:
            // A thin darker layer stands for the shaved sides, with the crest block and a row of
            // cones above it. The cones fan out front to back, from -20 degrees at z = -0.1 to 20
            // at z = 0.1.
            p.push_back(Block({w + 0.012f, 0.05f, d + 0.012f}, {0, top - 0.01f, -0.003f}, Shade(c, 0.6f), {}, 0.025f));
            p.push_back(Block({0.055f, 0.1f, d * 0.92f}, {0, top + 0.045f, -0.01f}, c, {}, 0.02f));
            for (float z : {-0.1f, -0.03f, 0.04f, 0.1f})
                p.push_back(MB::At(MB::Cone(0.03f, 0.09f, 8), {0, top + 0.12f, z}, {z * 200, 0, 0}, {1, 1, 1}, c));
            break;
        case Hair::Bob:
            cap();
            backPiece(h * 0.85f, 0.07f);
            sides(h * 0.75f, d * 0.8f);
            fringe(w * 0.92f, 0, 0);
            break;
        case Hair::Long:
            cap();
            // Longer than the head itself: 0.49 on a kid, from 0.02 above the skull down to 0.09
            // below the Head joint, so it falls over the upper back. It belongs to the head and
            // swings with it when the head turns or nods.
            p.push_back(Block({w + 0.05f, h + 0.16f, 0.07f}, {0, top - (h + 0.16f) * 0.5f + 0.02f, back - 0.005f}, c, {},
                              0.03f));
            sides(h * 0.98f, d * 0.72f);
            fringe(w * 0.6f, -0.04f, -6);
            break;
        case Hair::Ponytail:
            shortHair();
            fringe(w * 0.7f, 0, 0);
            p.push_back(MB::At(MB::Capsule(0.05f, 0.3f, 12, 4), {0, top - 0.16f, back - 0.06f}, {18, 0, 0}, {1, 1, 1}, c));
            p.push_back(Ball(0.035f, {0, top - 0.04f, back - 0.035f}, look.ties));
            break;
        case Hair::Pigtails:
            shortHair();
            fringe(w * 0.8f, 0, 0);
            for (float s : {-1.0f, 1.0f}) {
                p.push_back(MB::At(MB::Capsule(0.048f, 0.22f, 12, 4), {s * (w * 0.5f + 0.06f), hb.centre - 0.02f, -0.04f},
                                   {0, 0, s * 22}, {1, 1, 1}, c));
                p.push_back(Ball(0.032f, {s * (w * 0.5f + 0.035f), hb.centre + 0.075f, -0.04f}, look.ties));
            }
            break;
        case Hair::Puffs:
            shortHair();
            for (float s : {-1.0f, 1.0f}) p.push_back(Ball(0.09f, {s * 0.12f, top, -0.03f}, c));
            p.push_back(Block({w * 0.8f, 0.03f, 0.05f}, {0, top - 0.015f, front - 0.01f}, look.ties, {}, 0.012f));
            break;
        case Hair::Afro:
            p.push_back(Ball(0.16f, {0, top - 0.01f, -0.03f}, c));
            for (float s : {-1.0f, 1.0f}) p.push_back(Ball(0.115f, {s * 0.135f, top - 0.08f, -0.04f}, c));
            p.push_back(Ball(0.16f, {0, top - 0.12f, -0.09f}, c));
            break;
        case Hair::Curly: {
            cap(0.08f);
            backPiece(h * 0.6f);
            // Nine balls on a 3 by 3 grid. The comparison yields 0 or 1, so the four with x + z >
            // 0 keep the full hair colour and the other five are drawn at 0.9 of it, which makes
            // the curls tell apart.
            for (float x : {-0.11f, 0.0f, 0.11f})
                for (float z : {-0.09f, 0.0f, 0.09f})
                    p.push_back(Ball(0.055f, {x, top + 0.01f, z}, Shade(c, 0.9f + 0.1f * ((x + z) > 0))));
            for (float x : {-0.1f, 0.0f, 0.1f}) p.push_back(Ball(0.04f, {x, top - 0.035f, front - 0.005f}, c));
            break;
        }
        case Hair::Bun:
            cap();
            backPiece(h * 0.7f);
            sides(h * 0.35f, d * 0.6f);
            fringe(w * 0.6f, 0.04f, 10);
            p.push_back(Ball(0.075f, {0, top + 0.03f, -0.06f}, c));
            p.push_back(MB::At(MB::Torus(0.055f, 0.012f, 16, 6), {0, top - 0.0f, -0.06f}, {}, {1, 1, 1}, look.ties));
            break;
    }
    // Sits outside the switch so that any style can wear a cap.
    if (look.cap) {
        float r = w * 0.5f + 0.025f;
        // A profile turned around the vertical axis: it starts at the rim, 0.06 below the top of
        // the head, and closes 0.08 above it, where the button goes. The z scale of d / w turns
        // the round shape into the head's oval.
        p.push_back(MB::At(MB::Lathe({{r, 0}, {r * 0.95f, 0.05f}, {r * 0.75f, 0.1f}, {r * 0.4f, 0.13f}, {0, 0.14f}}, 20),
                           {0, top - 0.06f, -0.005f}, {}, {1, 1, d / w}, look.capColor));
        p.push_back(Block({w * 0.7f, 0.018f, 0.15f}, {0, top - 0.055f, front + 0.06f}, Shade(look.capColor, 0.85f),
                          {-6, 0, 0}, 0.008f));
        p.push_back(Ball(0.02f, {0, top + 0.08f, -0.005f}, Shade(look.capColor, 0.85f)));
    }
}

// Adds skull, ears, nose, earrings and glasses, then the hair, all to one list, so the entire head
// is a single renderer. The eyes and mouth are not modelled here; the expression quads placed by
// BuildBody supply the face.
void AddHead(Parts& p, const Look& look, const HeadBox& hb) {
    p.push_back(Block({hb.w, hb.h, hb.d}, {0, hb.centre, 0}, look.skin, {}, 0.07f));
    for (float s : {-1.0f, 1.0f})
        p.push_back(Ball(0.045f, {s * hb.w * 0.5f, hb.centre - 0.01f, -0.01f}, look.skin, {0.5f, 1, 0.8f}));
    p.push_back(Ball(hb.w * 0.062f, {0, hb.eyeY - hb.h * 0.105f, hb.front + 0.004f}, Shade(look.skin, 0.9f)));
    if (look.earrings)
        for (float s : {-1.0f, 1.0f}) p.push_back(Ball(0.014f, {s * (hb.w * 0.5f + 0.005f), hb.centre - 0.055f, 0}, ColorHex(0xFFD54F)));
    if (look.glasses) {
        // The frame is worked out from the eye positions so its pieces touch. On a kid the rings
        // have radius 0.036 around x = +-0.058; the outer bars fill the 0.08 from ring to the side
        // of the head, and the bridge spans the 0.05 between the rings. Changing eyeX or the ring
        // size moves them all.
        float ring = hb.faceH * 0.125f;
        // In front of the face quad, which lies only 0.004 off the head; a smaller offset would
        // let the quad cut into the frame.
        float z = hb.front + 0.018f;
        for (float s : {-1.0f, 1.0f}) {
            p.push_back(MB::At(MB::Torus(ring, 0.006f, 20, 6), {s * hb.eyeX, hb.eyeY, z}, {90, 0, 0}, {1, 1, 1},
                               look.glassesColor));
            p.push_back(Block({0.006f, 0.008f, hb.d * 0.55f}, {s * (hb.w * 0.5f + 0.004f), hb.eyeY + 0.01f, z - hb.d * 0.28f},
                              look.glassesColor));
            p.push_back(Block({hb.w * 0.5f - hb.eyeX - ring + 0.004f, 0.008f, 0.008f},
                              {s * (hb.w * 0.5f + hb.eyeX + ring) * 0.5f, hb.eyeY + 0.01f, z}, look.glassesColor));
        }
        p.push_back(Block({hb.eyeX * 2 - ring * 2 + 0.006f, 0.008f, 0.008f}, {0, hb.eyeY + 0.006f, z}, look.glassesColor));
    }
    AddHair(p, look, hb);
}

// Torso, neck and the top's details, in Spine space.
void AddTorso(Parts& p, const Look& look, const Dims& d) {
    float tw = d.torsoW, th = d.torsoH, td = d.torsoD;
    Color c = look.topColor, a = look.topAccent;
    float neckR = d.headW * 0.16f;
    // Long enough to sink into both neighbours. On a kid it spans 0.345 to 0.445 while the torso
    // ends at 0.36 and the head begins at 0.43, so 0.015 is hidden at each end and nodding opens
    // no gap.
    p.push_back(MB::At(MB::Cylinder(neckR, d.neck + 0.05f, 14), {0, th + d.neck * 0.5f - 0.01f, 0}, {}, {1, 1, 1}, look.skin));
    // For overalls the accent is the shirt and the top colour is the bib and straps laid over it.
    // AddArm makes the same swap for the sleeves; the two must agree.
    Color body = look.top == Top::Overalls ? a : c;
    p.push_back(Block({tw, th, td}, {0, th * 0.5f - 0.02f, 0}, body, {}, 0.05f));
    // Details are set a few millimetres in front of this plane, since faces lying exactly on it
    // would flicker against the torso.
    float frontZ = td * 0.5f;
    switch (look.top) {
        case Top::TShirt:
            p.push_back(MB::At(MB::Disc(0.045f, 20), {0, th * 0.6f, frontZ + 0.003f}, {0, 180, 0}, {1, 1, 1}, a));
            break;
        case Top::Hoodie:
            p.push_back(Block({tw * 0.75f, 0.1f, 0.09f}, {0, th - 0.03f, -frontZ - 0.02f}, Shade(c, 0.85f), {}, 0.04f));
            p.push_back(Block({tw * 0.6f, 0.09f, 0.012f}, {0, 0.07f, frontZ + 0.004f}, Shade(c, 0.88f), {}, 0.004f));
            for (float s : {-1.0f, 1.0f}) p.push_back(Block({0.01f, 0.09f, 0.008f}, {s * 0.035f, th - 0.08f, frontZ + 0.006f}, a));
            break;
        case Top::Polo:
            for (float s : {-1.0f, 1.0f})
                p.push_back(Block({0.08f, 0.03f, 0.05f}, {s * 0.045f, th - 0.01f, frontZ - 0.015f}, a, {0, 0, s * -18}, 0.01f));
            for (float y : {th - 0.06f, th - 0.1f}) p.push_back(Ball(0.01f, {0, y, frontZ + 0.004f}, a));
            break;
        // The stripe heights are fixed and fit the kid torso, which runs from -0.02 to 0.36. Each
        // band is slightly larger than the torso all round, so it shows on the back and sides too.
        case Top::Striped:
            for (float y : {0.04f, 0.12f, 0.2f, 0.28f})
                p.push_back(Block({tw + 0.006f, 0.035f, td + 0.006f}, {0, y, 0}, a, {}, 0.05f));
            break;
        case Top::Sweater:
            p.push_back(Block({tw + 0.008f, 0.04f, td + 0.008f}, {0, 0.0f, 0}, Shade(c, 0.82f), {}, 0.05f));
            for (float s : {-1.0f, 1.0f})
                p.push_back(Block({0.07f, 0.028f, 0.05f}, {s * 0.04f, th - 0.01f, frontZ - 0.012f}, a, {0, 0, s * -20}, 0.008f));
            break;
        case Top::Overalls:
            p.push_back(Block({tw * 0.62f, th * 0.45f, 0.014f}, {0, th * 0.22f, frontZ + 0.004f}, c, {}, 0.006f));
            for (float s : {-1.0f, 1.0f}) {
                p.push_back(Block({0.035f, th * 0.55f, 0.012f}, {s * tw * 0.24f, th * 0.7f, frontZ + 0.004f}, c));
                p.push_back(Block({0.035f, th * 0.8f, 0.012f}, {s * tw * 0.24f, th * 0.55f, -frontZ - 0.004f}, c));
                p.push_back(Ball(0.014f, {s * tw * 0.24f, th * 0.45f, frontZ + 0.012f}, ColorHex(0xFFD54F)));
            }
            break;
        // Only the collar is added here. The skirt part of the dress comes from Bottom::Skirt, so
        // a look with this top needs that bottom in the same colour.
        case Top::Dress:
            for (float s : {-1.0f, 1.0f}) p.push_back(Ball(0.045f, {s * 0.045f, th - 0.015f, frontZ - 0.01f}, a, {1, 0.45f, 0.7f}));
            break;
        case Top::Shirt:
            for (float s : {-1.0f, 1.0f})
                p.push_back(Block({0.075f, 0.035f, 0.05f}, {s * 0.045f, th - 0.012f, frontZ - 0.014f}, Shade(c, 1.05f),
                                  {0, 0, s * -22}, 0.008f));
            p.push_back(Block({0.045f, 0.035f, 0.02f}, {0, th - 0.035f, frontZ + 0.008f}, a, {}, 0.008f));
            p.push_back(MB::At(MB::Frustum(0.02f, 0.03f, th * 0.55f, 4), {0, th - 0.05f - th * 0.275f, frontZ + 0.008f},
                               {0, 45, 0}, {1, 1, 0.35f}, a));
            p.push_back(Block({0.07f, 0.07f, 0.006f}, {-tw * 0.25f, th * 0.66f, frontZ + 0.003f}, Shade(c, 0.92f)));
            break;
        case Top::Blouse:
            for (int i = 0; i < 9; ++i) {
                // Runs from -1 to 1 over nine beads and bends them along a parabola: the end beads
                // hang 0.045 below the top of the torso and the middle one 0.08, which reads as a
                // necklace.
                float t = (i - 4) / 4.0f;
                p.push_back(Ball(0.011f, {t * 0.07f, th - 0.045f - 0.035f * (1 - t * t), frontZ + 0.004f}, a));
            }
            for (float s : {-1.0f, 1.0f})
                p.push_back(Ball(0.05f, {s * 0.045f, th - 0.01f, frontZ - 0.012f}, Shade(c, 0.95f), {1, 0.4f, 0.7f}));
            for (float y : {th * 0.45f, th * 0.3f, th * 0.15f}) p.push_back(Ball(0.009f, {0, y, frontZ + 0.003f}, Shade(c, 0.8f)));
            break;
    }
}

bool LongSleeves(Top t) { return t == Top::Hoodie || t == Top::Sweater || t == Top::Shirt || t == Top::Blouse; }

// Used for both arms, as nothing in it depends on the side; the joints place it. Sleeve and skin
// are capsules around the same axis, and the thicker sleeve hides the arm up to where it ends, so
// a sleeve must keep the larger radius.
void AddArm(Parts& upper, Parts& fore, Parts& hand, const Look& look, const Dims& d) {
    Color sleeve = look.top == Top::Overalls ? look.topAccent : look.topColor;
    upper.push_back(Ball(d.armR + 0.008f, {0, 0, 0}, sleeve));
    if (LongSleeves(look.top)) {
        upper.push_back(Limb(d.armR + 0.006f, 0, -d.armUpper, sleeve));
        // Blouse sleeves stop at 60 percent of the forearm, the others at 92 percent, just short
        // of the wrist. The skin limb on the next line runs the full length and shows beyond that.
        fore.push_back(Limb(d.armR, 0, -d.armLower * (look.top == Top::Blouse ? 0.6f : 0.92f), sleeve));
        fore.push_back(Limb(d.armR * 0.85f, 0, -d.armLower, look.skin));
        if (look.top == Top::Shirt)
            fore.push_back(Limb(d.armR + 0.004f, -d.armLower * 0.8f, -d.armLower * 0.92f, Shade(sleeve, 1.04f)));
    } else {
        upper.push_back(Limb(d.armR + 0.01f, 0.0f, -d.armUpper * 0.5f, sleeve));
        upper.push_back(Limb(d.armR * 0.85f, 0, -d.armUpper, look.skin));
        fore.push_back(Limb(d.armR * 0.82f, 0, -d.armLower, look.skin));
    }
    // The centre lies 0.7 of a radius below the wrist, so the hand overlaps the end of the
    // forearm.
    hand.push_back(Ball(d.handR, {0, -d.handR * 0.7f, 0}, look.skin, {0.9f, 1.1f, 1}));
}

void AddPelvis(Parts& p, const Look& look, const Dims& d) {
    Color c = look.bottomColor;
    if (look.bottom == Bottom::Skirt) {
        // The skirt hangs on the hips and does not follow the thighs. For a kid of girth 1 the hem
        // radius is 0.135 * 1.45 = 0.196 and the cloth runs from 0.06 above the hip joint to 0.14
        // below it; for adults it reaches 0.30 below. The z scale flattens it to the pelvis's
        // oval.
        float r = std::max(d.pelvisW, d.pelvisD) * 0.5f;
        float h = d.adult ? 0.36f : 0.2f;
        float flare = d.adult ? 1.32f : 1.45f;
        p.push_back(Block({d.pelvisW, d.pelvisH * 0.7f, d.pelvisD}, {0, 0.04f, 0}, c, {}, 0.04f));
        p.push_back(MB::At(MB::Frustum(r * flare, r * 0.98f, h, 20), {0, 0.06f - h * 0.5f, 0}, {}, {1, 1, d.pelvisD / d.pelvisW}, c));
    } else {
        p.push_back(Block({d.pelvisW, d.pelvisH, d.pelvisD}, {0, 0.02f, 0}, c, {}, 0.05f));
    }
    // The belt and buckle come with the shirt whatever the bottom is, placed on the upper edge of
    // the pelvis block.
    if (look.top == Top::Shirt) {
        p.push_back(Block({d.pelvisW + 0.01f, 0.03f, d.pelvisD + 0.01f}, {0, d.pelvisH * 0.5f, 0}, ColorHex(0x2B1D16), {}, 0.02f));
        p.push_back(Block({0.04f, 0.03f, 0.01f}, {0, d.pelvisH * 0.5f, d.pelvisD * 0.5f + 0.006f}, ColorHex(0xD4AF37)));
    }
}

void AddLeg(Parts& thigh, Parts& shin, const Look& look, const Dims& d) {
    Color pants = look.bottomColor;
    Color bare = look.bottom == Bottom::Skirt && d.adult ? Shade(look.skin, 0.9f) : look.skin;   // tights
    // The length of leg above the shoe: 0.36 - 0.08 = 0.28 on a kid. The capsule's round end
    // reaches below this and disappears in the shoe.
    float shinLen = d.legLower - d.shoeH;
    switch (look.bottom) {
        case Bottom::Trousers:
            thigh.push_back(Limb(d.thighR, 0.02f, -d.legUpper, pants));
            shin.push_back(Limb(d.shinR + 0.004f, 0, -shinLen + 0.02f, pants));
            break;
        case Bottom::Shorts:
            thigh.push_back(Limb(d.thighR + 0.01f, 0.02f, -d.legUpper * 0.55f, pants));
            thigh.push_back(Limb(d.thighR * 0.82f, 0, -d.legUpper, bare));
            shin.push_back(Limb(d.shinR * 0.85f, 0, -shinLen, bare));
            break;
        case Bottom::Skirt:
            thigh.push_back(Limb(d.thighR * 0.8f, 0, -d.legUpper, bare));
            shin.push_back(Limb(d.shinR * 0.82f, 0, -shinLen, bare));
            break;
    }
    // Drawn from 45 percent of the way down the shin. Its radius lies between the bare shin's and
    // the trouser leg's, so it covers skin but would vanish inside trousers.
    if (look.socks) shin.push_back(Limb(d.shinR * 0.9f, -shinLen * 0.45f, -shinLen, ColorHex(0xFAFAFA)));
    float footY = -d.legLower;
    // The sole's underside is exactly at -legLower, which is the ground for a straight leg, and
    // the shoe body starts 0.01 above that. Both are shifted forward by 0.22 of the shoe's length,
    // so the toe sticks out further than the heel.
    shin.push_back(Block({d.shoeW, d.shoeH, d.shoeL}, {0, footY + d.shoeH * 0.5f + 0.01f, d.shoeL * 0.22f}, look.shoes, {}, 0.035f));
    shin.push_back(Block({d.shoeW + 0.006f, 0.02f, d.shoeL + 0.006f}, {0, footY + 0.01f, d.shoeL * 0.22f},
                         d.adult ? Shade(look.shoes, 0.6f) : ColorHex(0xF5F5F5), {}, 0.008f));
}

std::shared_ptr<Texture2D> PaperTexture() {
    static std::shared_ptr<Texture2D> t = [] {
        auto tex = Texture2D::Create(128, 176, Colors::White, "ExamSheet");
        // With 128 pixels to a unit the sheet is 1 wide and 1.375 high, and the coordinates below
        // are in those units.
        Painter p(*tex, 128);
        p.Rect({0.08f, 1.2f}, {0.92f, 1.3f}, ColorHex(0xE53935));
        for (int i = 0; i < 5; ++i) {
            float y = 1.05f - i * 0.2f;
            p.Rect({0.1f, y - 0.05f}, {0.2f, y + 0.05f}, ColorHex(0x90A4AE));
            p.Line({0.28f, y}, {0.88f - 0.1f * (i % 2), y}, 0.025f, ColorHex(0x455A64));
        }
        tex->Apply();
        return tex;
    }();
    return t;
}

// Puts the exam sheet and the pen in the right hand, both inactive, and gives the model references
// for switching them on. Neither renderer goes into the sink, so they are not among the parts that
// BodySkin gets.
void AddProps(Rig& r, StudentModel& model, const Dims& d) {
    static MaterialPtr paperMat = [] {
        auto m = Material::Create("ExamSheet", Colors::White);
        m->SetMainTexture(PaperTexture());
        return m;
    }();
    Object* paper = Object::Create("Paper", r.handR);
    // Half the sheet's height of 0.27 is the 0.135, so its near edge sits 1.2 hand radii below the
    // wrist and the rest extends past the hand.
    paper->transform.localPosition = {0.0f, -d.handR * 1.2f - 0.135f, 0.02f};
    paper->transform.localRotation = Transform::Euler({0, 0, 180});   // upright and readable when held out
    paper->AddComponent<MeshRenderer>(MB::Box({0.2f, 0.27f, 0.004f}), paperMat);
    paper->SetActive(false);
    model.paperInHand = Ref<Object>(paper);

    Object* pen = Object::Create("Pen", r.handR);
    // Held in the fist with the tip down on the desk and the end towards the shoulder when
    // the forearm lies on the desk.
    pen->transform.localPosition = {0.0f, -d.handR * 0.9f, 0.01f};
    pen->transform.localRotation = Transform::Euler({63, 0, 0});
    Parts penParts = {
        MB::At(MB::Cylinder(0.009f, 0.12f, 10), {0, 0.02f, 0}, {}, {1, 1, 1}, ColorHex(0x1565C0)),
        MB::At(MB::Cone(0.009f, 0.025f, 10), {0, -0.052f, 0}, {180, 0, 0}, {1, 1, 1}, ColorHex(0xECEFF1)),
        MB::At(MB::Cylinder(0.01f, 0.02f, 10), {0, 0.075f, 0}, {}, {1, 1, 1}, ColorHex(0x0D47A1)),
    };
    pen->AddComponent<MeshRenderer>(MB::Merge(penParts, "Pen"), BodyMaterial());
    pen->SetActive(false);
    model.pen = Ref<Object>(pen);
}

// Builds the look's body on `root`; returns the rig and fills the faces.
Rig BuildBody(Object& root, const Look& look, const Dims& d, std::vector<Ref<Object>>& faces, PartSink& sink) {
    // The scale goes to the rig alone. Meshes and head box stay in unscaled metres and inherit it
    // through the Body joint; scaling them here as well would apply it twice.
    Rig r = MakeRig(root, d, look.scale);
    HeadBox hb = MakeHeadBox(d);
    struct BodyParts {
        Parts head, torso, pelvis, upperL, foreL, handL, upperR, foreR, handR, thighL, shinL, thighR, shinR;
    };
    // Runs the whole set of Add functions under one detail setting. gCoarse is a global that Limb,
    // Ball and Block read, and it is put back to false before returning so that props or a
    // skeleton built later come out in full detail.
    auto make = [&](bool coarse) {
        gCoarse = coarse;
        BodyParts b;
        AddHead(b.head, look, hb);
        AddTorso(b.torso, look, d);
        AddPelvis(b.pelvis, look, d);
        AddArm(b.upperL, b.foreL, b.handL, look, d);
        AddArm(b.upperR, b.foreR, b.handR, look, d);
        AddLeg(b.thighL, b.shinL, look, d);
        AddLeg(b.thighR, b.shinR, look, d);
        gCoarse = false;
        return b;
    };
    // Both passes must yield the same shapes in the same places, since the renderer swaps one mesh
    // for the other. The Add functions therefore take no decision from gCoarse except on
    // tessellation.
    BodyParts full = make(false), coarse = make(true);
    std::string n = look.name;
    sink.Add(r.head, full.head, coarse.head, n + "_Head");
    sink.Add(r.spine, full.torso, coarse.torso, n + "_Torso");
    sink.Add(r.hips, full.pelvis, coarse.pelvis, n + "_Pelvis");
    sink.Add(r.armL, full.upperL, coarse.upperL, n + "_ArmL");
    sink.Add(r.foreL, full.foreL, coarse.foreL, n + "_ForearmL");
    sink.Add(r.handL, full.handL, coarse.handL, n + "_HandL");
    sink.Add(r.armR, full.upperR, coarse.upperR, n + "_ArmR");
    sink.Add(r.foreR, full.foreR, coarse.foreR, n + "_ForearmR");
    sink.Add(r.handR, full.handR, coarse.handR, n + "_HandR");
    sink.Add(r.legL, full.thighL, coarse.thighL, n + "_LegL");
    sink.Add(r.shinL, full.shinL, coarse.shinL, n + "_ShinL");
    sink.Add(r.legR, full.thighR, coarse.thighR, n + "_LegR");
    sink.Add(r.shinR, full.shinR, coarse.shinR, n + "_ShinR");

    // Lies 4 mm in front of the head so the quad and the skin do not flicker against each other.
    // On a kid this is about (0, 0.195, 0.154) in Head space.
    r.faces = Joint("Faces", r.head, {0, hb.faceCentre, hb.front + 0.004f});
    static std::map<std::pair<int, int>, MeshPtr> quads;   // one quad per head size
    auto& quad = quads[{static_cast<int>(hb.faceW * 1000), static_cast<int>(hb.faceH * 1000)}];
    // The turn changes the mesh itself, so it belongs inside this branch: done on each build it
    // would flip the shared quad back and forth. The key is in whole millimetres, and as girth
    // does not alter the head, students share one entry and teachers another.
    if (!quad) {
        quad = MB::Quad(hb.faceW, hb.faceH);
        MB::ApplyTransform(*quad, MB::TRS({}, {0, 180, 0}));   // facing +z, the way the character looks
    }
    FaceStyle style{look.lashes, d.adult};
    // The list is indexed by Expression, so it must start empty and be filled in enum order. All
    // the faces are created here without choosing one; the callers pick one with SetExpression
    // afterwards.
    faces.clear();
    for (int i = 0; i < kExpressionCount; ++i) {
        auto e = static_cast<Expression>(i);
        Object* face = Object::Create(ExpressionName(e), r.faces);
        // Face renderers join the sink like the body parts, so hiding the body takes the face with
        // it.
        sink.renderers.emplace_back(face->AddComponent<MeshRenderer>(quad, FaceMaterial(e, style)));
        faces.emplace_back(face);
    }
    return r;
}

// Call this last. The sink's list is copied into the BodySkin, so a renderer added afterwards
// would not be in it.
void AddRootParts(Object& root, const Dims& d, float scale, float radius, PartSink& sink) {
    auto* col = root.AddComponent<CapsuleCollider>();
    // The root is not scaled, hence the multiplication here. A kid look of scale 0.96 gets (1.48 +
    // 0.03) * 0.96 = 1.45 in height, with the centre at half of that so the capsule stands on the
    // ground. Direction 1 is the y axis.
    float h = (d.Height() + 0.03f) * scale;
    col->height = h;
    col->radius = radius * scale;
    col->center = {0, h * 0.5f, 0};
    col->direction = 1;
    auto* skin = root.AddComponent<BodySkin>();
    skin->parts = sink.renderers;
}

// The pool: every look differs in colours, and most in hair, height and build as well.
const std::vector<Look>& Looks() {
    // Built on the first call and kept for good, so references and indices into it stay valid. The
    // position is the student's index and part of the template name: append new looks at the end,
    // as inserting one renumbers those after it. The initialisers must follow the field order of
    // Look, and fields left out take the defaults there.
    static const std::vector<Look> looks = [] {
        std::vector<Look> v;
        auto add = [&](Look l) { v.push_back(l); };
        add({.name = "Sam", .skin = ColorHex(0xF6D2B0), .hair = Hair::Short, .hairColor = ColorHex(0x6D4326),
             .top = Top::TShirt, .topColor = ColorHex(0xE53935), .topAccent = ColorHex(0xFFEB3B),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x3F6FB5), .shoes = ColorHex(0xFAFAFA), .scale = 0.96f});
        add({.name = "Mia", .skin = ColorHex(0xD9A577), .hair = Hair::Pigtails, .hairColor = ColorHex(0x1E1A18),
             .top = Top::TShirt, .topColor = ColorHex(0x8E44AD), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Skirt, .bottomColor = ColorHex(0xF48FB1), .shoes = ColorHex(0xC2185B), .scale = 0.92f,
             .girth = 0.95f, .lashes = true, .ties = ColorHex(0xFFEB3B), .socks = true});
        add({.name = "Leo", .skin = ColorHex(0x8D5A3B), .hair = Hair::Afro, .hairColor = ColorHex(0x231815),
             .top = Top::Hoodie, .topColor = ColorHex(0x43A047), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x616161), .shoes = ColorHex(0xFF7043), .scale = 0.99f,
             .girth = 1.05f});
        add({.name = "Zoe", .skin = ColorHex(0xFBE3D0), .hair = Hair::Ponytail, .hairColor = ColorHex(0xD2602A),
             .top = Top::Polo, .topColor = ColorHex(0x81D4FA), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Skirt, .bottomColor = ColorHex(0x283593), .shoes = ColorHex(0x212121), .scale = 0.94f,
             .glasses = true, .glassesColor = ColorHex(0xC62828), .lashes = true, .ties = ColorHex(0x00BFA5), .socks = true});
        add({.name = "Max", .skin = ColorHex(0xE3B48C), .hair = Hair::Short, .hairColor = ColorHex(0x4A2E1B),
             .top = Top::TShirt, .topColor = ColorHex(0xFB8C00), .topAccent = ColorHex(0x1565C0),
             .bottom = Bottom::Shorts, .bottomColor = ColorHex(0xC8B68A), .shoes = ColorHex(0x1E88E5), .scale = 0.95f,
             .cap = true, .capColor = ColorHex(0x1E88E5), .socks = true});
        add({.name = "Ava", .skin = ColorHex(0x5E3A26), .hair = Hair::Bun, .hairColor = ColorHex(0x140F0D),
             .top = Top::Sweater, .topColor = ColorHex(0x00897B), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x4A235A), .shoes = ColorHex(0x3E2723), .scale = 0.98f,
             .lashes = true, .ties = ColorHex(0xFFC107), .earrings = true});
        add({.name = "Ben", .skin = ColorHex(0xF3CBA5), .hair = Hair::Spiky, .hairColor = ColorHex(0xF2C94C),
             .top = Top::Striped, .topColor = ColorHex(0xFFFFFF), .topAccent = ColorHex(0x1A237E),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x263238), .shoes = ColorHex(0xD32F2F), .scale = 0.89f,
             .glasses = true});
        add({.name = "Lily", .skin = ColorHex(0xF8D9C0), .hair = Hair::Long, .hairColor = ColorHex(0xE6C46A),
             .top = Top::Hoodie, .topColor = ColorHex(0xF06292), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x90CAF9), .shoes = ColorHex(0xFFFFFF), .scale = 0.97f,
             .girth = 0.95f, .lashes = true});
        add({.name = "Omar", .skin = ColorHex(0xC68A5C), .hair = Hair::Buzz, .hairColor = ColorHex(0x1B1410),
             .top = Top::Polo, .topColor = ColorHex(0xFDD835), .topAccent = ColorHex(0x37474F),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x1A237E), .shoes = ColorHex(0x424242), .scale = 1.0f,
             .girth = 1.18f});
        add({.name = "Nia", .skin = ColorHex(0x7B4B31), .hair = Hair::Puffs, .hairColor = ColorHex(0x2A1B14),
             .top = Top::Overalls, .topColor = ColorHex(0xD84315), .topAccent = ColorHex(0xFFF8E1),
             .bottom = Bottom::Shorts, .bottomColor = ColorHex(0xD84315), .shoes = ColorHex(0x6D4C41), .scale = 0.93f,
             .lashes = true, .ties = ColorHex(0x4FC3F7), .socks = true});
        add({.name = "Kai", .skin = ColorHex(0xE8BE96), .hair = Hair::Mohawk, .hairColor = ColorHex(0x5D2E8C),
             .top = Top::TShirt, .topColor = ColorHex(0x263238), .topAccent = ColorHex(0xFF5252),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0xB71C1C), .shoes = ColorHex(0x000000), .scale = 1.0f,
             .girth = 0.95f});
        add({.name = "Emma", .skin = ColorHex(0xFCE4D6), .hair = Hair::Bob, .hairColor = ColorHex(0x8E3B1F),
             .top = Top::Dress, .topColor = ColorHex(0x66BB6A), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Skirt, .bottomColor = ColorHex(0x66BB6A), .shoes = ColorHex(0x8D6E63), .scale = 0.9f,
             .glasses = true, .glassesColor = ColorHex(0x6A1B9A), .lashes = true, .socks = true});
        add({.name = "Noah", .skin = ColorHex(0x4B2E1F), .hair = Hair::Curly, .hairColor = ColorHex(0x120C0A),
             .top = Top::Shirt, .topColor = ColorHex(0xFFFFFF), .topAccent = ColorHex(0xC62828),
             .bottom = Bottom::Shorts, .bottomColor = ColorHex(0x757575), .shoes = ColorHex(0x212121), .scale = 0.99f,
             .socks = true});
        add({.name = "Yuki", .skin = ColorHex(0xF7DCC4), .hair = Hair::Bob, .hairColor = ColorHex(0x111111),
             .top = Top::Sweater, .topColor = ColorHex(0x1565C0), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Skirt, .bottomColor = ColorHex(0x9E9E9E), .shoes = ColorHex(0x4E342E), .scale = 0.88f,
             .lashes = true, .socks = true});
        add({.name = "Raj", .skin = ColorHex(0xB27850), .hair = Hair::SidePart, .hairColor = ColorHex(0x17110E),
             .top = Top::Hoodie, .topColor = ColorHex(0x7E57C2), .topAccent = ColorHex(0xFFEB3B),
             .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x37474F), .shoes = ColorHex(0x43A047), .scale = 0.97f,
             .girth = 0.9f, .glasses = true});
        add({.name = "Ella", .skin = ColorHex(0xDDA57A), .hair = Hair::Long, .hairColor = ColorHex(0x4E2A16),
             .top = Top::Striped, .topColor = ColorHex(0xFFB74D), .topAccent = ColorHex(0xFFFFFF),
             .bottom = Bottom::Skirt, .bottomColor = ColorHex(0x42669E), .shoes = ColorHex(0xE53935), .scale = 0.95f,
             .cap = true, .capColor = ColorHex(0xE53935), .lashes = true});
        return v;
    }();
    return looks;
}

// Anything other than Male gets the female look, which matches the test that BuildTeacherOn uses
// for the measurements.
Look TeacherLook(CharacterType type) {
    if (type == CharacterType::Male)
        return {.name = "MaleTeacher", .skin = ColorHex(0xEDC09A), .hair = Hair::SidePart, .hairColor = ColorHex(0x4A2E1B),
                .top = Top::Shirt, .topColor = ColorHex(0xA7D3F5), .topAccent = ColorHex(0xC62828),
                .bottom = Bottom::Trousers, .bottomColor = ColorHex(0x3B3F4A), .shoes = ColorHex(0x5A3A22), .scale = 1.0f,
                .girth = 1.0f, .glasses = true, .glassesColor = ColorHex(0x212121)};
    return {.name = "FemaleTeacher", .skin = ColorHex(0xE0AC7E), .hair = Hair::Bun, .hairColor = ColorHex(0x7A3418),
            .top = Top::Blouse, .topColor = ColorHex(0xFFF3F6), .topAccent = ColorHex(0xFFFFFF),
            .bottom = Bottom::Skirt, .bottomColor = ColorHex(0x283C93), .shoes = ColorHex(0x7B1F2F), .scale = 0.97f,
            .girth = 1.0f, .lashes = true, .ties = ColorHex(0x283C93), .earrings = true};
}

// The StudentModel comes first because BuildBody writes the faces straight into its list, and the
// props need both the rig and the model. The expression is set at the end, once there are faces to
// choose from.
void BuildStudentOn(Object& root, const Look& look) {
    Dims d = KidDims(look.girth);
    PartSink sink;
    auto* model = root.AddComponent<StudentModel>();
    Rig r = BuildBody(root, look, d, model->expressions(), sink);
    AddProps(r, *model, d);
    auto* anim = root.AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(IdleController());
    model->animator = Ref<Animator>(anim);
    // The radius takes in the torso and both hanging arms with 0.02 to spare: 0.15 + 0.10 + 0.02 =
    // 0.27 at girth 1, before scale.
    AddRootParts(root, d, look.scale, d.torsoW * 0.5f + 2 * d.armR + 0.02f, sink);
    model->SetExpression(Expression::Happy);
}

// Follows the same order as BuildStudentOn but without props, and returns the component so that
// the caller can wire it up.
Teacher* BuildTeacherOn(Object& root, CharacterType type) {
    Look look = TeacherLook(type);
    Dims d = AdultDims(look.girth, type != CharacterType::Male);
    PartSink sink;
    auto* teacher = root.AddComponent<Teacher>();
    BuildBody(root, look, d, teacher->expressions(), sink);
    auto* anim = root.AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(TeacherController());
    teacher->animator = Ref<Animator>(anim);
    AddRootParts(root, d, look.scale, d.torsoW * 0.5f + 2 * d.armR + 0.03f, sink);
    teacher->SetExpression(Expression::Happy);
    return teacher;
}

// Pads to two digits, so index 3 gives "Student03_Zoe". The index is used unchecked and must
// already be in range; StudentLook wraps it first.
std::string LookName(int index) {
    return std::string("Student") + (index < 10 ? "0" : "") + std::to_string(index) + "_" + Looks()[index].name;
}

// Uses the kid measurements at girth 1 and scale 1, and the same rig as a student, so the student
// controllers can pose it. It gets no collider and no StudentModel, and its parts have no coarse
// copies.
void BuildSkeletonOn(Object& root) {
    Dims d = KidDims(1);
    static MaterialPtr bone = [] {
        auto m = Material::Create("XRayBone", ColorHex(0xDDF6FF));
        m->unlit = true;
        m->overlay = true;
        return m;
    }();
    Color c = Colors::White, dark = ColorHex(0x10314F);
    Rig r = MakeRig(root, d, 1);
    HeadBox hb = MakeHeadBox(d);
    PartSink sink;
    Parts head = {
        Ball(0.15f, {0, hb.centre + 0.03f, 0}, c, {1, 1.02f, 1.05f}),
        Block({0.19f, 0.07f, 0.15f}, {0, hb.centre - 0.1f, 0.035f}, c, {}, 0.03f),
        Ball(0.038f, {-0.06f, hb.centre + 0.0f, 0.125f}, dark),
        Ball(0.038f, {0.06f, hb.centre + 0.0f, 0.125f}, dark),
        Block({0.12f, 0.012f, 0.01f}, {0, hb.centre - 0.095f, 0.115f}, dark),
        MB::At(MB::Cylinder(0.025f, d.neck + 0.06f, 8), {0, d.neck * 0.5f, -0.02f}, {}, {1, 1, 1}, c),
    };
    Parts spine;
    for (int i = 0; i < 7; ++i)
        spine.push_back(Block({0.05f, 0.035f, 0.045f}, {0, i * d.torsoH / 7.0f, -0.04f}, c, {}, 0.01f));
    // Four rings stacked at 0.42, 0.55, 0.68 and 0.81 of the torso height, each 0.008 smaller in
    // radius than the one below, and flattened front to back.
    for (int i = 0; i < 4; ++i)
        spine.push_back(MB::At(MB::Torus(0.11f - i * 0.008f, 0.011f, 20, 6), {0, d.torsoH * (0.42f + i * 0.13f), 0},
                               {8, 0, 0}, {1, 1, 0.72f}, c));
    spine.push_back(Block({0.03f, d.torsoH * 0.42f, 0.02f}, {0, d.torsoH * 0.62f, 0.075f}, c, {}, 0.008f));
    spine.push_back(MB::At(MB::Capsule(0.014f, d.torsoW + 0.06f, 8, 3), {0, d.torsoH - 0.02f, 0.02f}, {0, 0, 90}, {1, 1, 1}, c));
    Parts pelvis = {MB::At(MB::Torus(0.085f, 0.026f, 18, 6), {0, 0.01f, 0}, {}, {1, 1.3f, 0.7f}, c),
                    Block({0.05f, 0.08f, 0.04f}, {0, 0.04f, -0.04f}, c, {}, 0.01f)};
    auto arm = [&](Parts& up, Parts& fo, Parts& ha) {
        up.push_back(Ball(0.03f, {}, c));
        up.push_back(Limb(0.017f, 0, -d.armUpper, c));
        fo.push_back(Ball(0.026f, {}, c));
        for (float s : {-1.0f, 1.0f}) {
            auto l = Limb(0.011f, 0, -d.armLower, c);
            // The shift is multiplied on the left so that it acts after Limb's own placement, in
            // the joint's space. The two thin bones then run side by side, 0.014 to either side of
            // the forearm's axis; the fingers below are spread in the same way.
            l.transform = MB::TRS({s * 0.014f, 0, 0}) * l.transform;
            fo.push_back(l);
        }
        ha.push_back(Ball(0.025f, {0, -0.015f, 0}, c));
        for (float x : {-0.018f, 0.0f, 0.018f}) {
            auto f = Limb(0.007f, -0.02f, -0.07f, c);
            f.transform = MB::TRS({x, 0, 0}) * f.transform;
            ha.push_back(f);
        }
    };
    auto leg = [&](Parts& th, Parts& sh) {
        th.push_back(Ball(0.032f, {}, c));
        th.push_back(Limb(0.021f, 0, -d.legUpper, c));
        sh.push_back(Ball(0.032f, {}, c));
        sh.push_back(Limb(0.018f, 0, -(d.legLower - 0.04f), c));
        sh.push_back(Block({0.07f, 0.03f, 0.15f}, {0, -d.legLower + 0.02f, 0.04f}, c, {}, 0.012f));
    };
    Parts upL, foL, haL, upR, foR, haR, thL, shL, thR, shR;
    arm(upL, foL, haL);
    arm(upR, foR, haR);
    leg(thL, shL);
    leg(thR, shR);
    sink.Add(r.head, head, "Skull", bone);
    sink.Add(r.spine, spine, "Ribs", bone);
    sink.Add(r.hips, pelvis, "Pelvis", bone);
    sink.Add(r.armL, upL, "BoneArmL", bone);
    sink.Add(r.foreL, foL, "BoneForearmL", bone);
    sink.Add(r.handL, haL, "BoneHandL", bone);
    sink.Add(r.armR, upR, "BoneArmR", bone);
    sink.Add(r.foreR, foR, "BoneForearmR", bone);
    sink.Add(r.handR, haR, "BoneHandR", bone);
    sink.Add(r.legL, thL, "BoneLegL", bone);
    sink.Add(r.shinL, shL, "BoneShinL", bone);
    sink.Add(r.legR, thR, "BoneLegR", bone);
    sink.Add(r.shinR, shR, "BoneShinR", bone);
    Joint("Faces", r.head, {0, hb.faceCentre, hb.front});   // same tree as a student
    auto* anim = root.AddComponent<Animator>();
    anim->SetRuntimeAnimatorController(IdleController());
    auto* skin = root.AddComponent<BodySkin>();
    skin->parts = sink.renderers;
}
}  // namespace

// Upper and lower leg. Their sum is the hip height of a standing figure, 0.66 for students and
// 0.87 for teachers, before the look's scale.
BodyProportions StudentProportions() { return {0.30f, 0.36f}; }
BodyProportions TeacherProportions() { return {0.42f, 0.45f}; }

int StudentLookCount() { return static_cast<int>(Looks().size()); }

Template StudentLook(int index) {
    int n = StudentLookCount();
    // Wraps any index into the list, negative ones too, since % keeps the sign in C++. With 16
    // looks, 18 becomes 2, and -1 becomes -1 + 16 = 15.
    index = ((index % n) + n) % n;
    // Captures just the wrapped number and looks the entry up when the template is built, which
    // works because the list lives as long as the program.
    return Template{LookName(index), [index](Object& root) { BuildStudentOn(root, Looks()[index]); }};
}

std::vector<Template> StudentPool() {
    std::vector<Template> out;
    for (int i = 0; i < StudentLookCount(); ++i) out.push_back(StudentLook(i));
    return out;
}

// Builds at once under `parent` and returns the Teacher. TeacherAvatar wraps the same builder for
// use on a root supplied later and drops the returned pointer. The scope object lives until the
// return, so it spans the creation of the root and all its components.
Teacher* BuildTeacher(Object& parent, CharacterType type) {
    BuildScope scope;
    Object* root = Object::Create(type == CharacterType::Male ? "MaleTeacher" : "FemaleTeacher", &parent);
    return BuildTeacherOn(*root, type);
}

Template TeacherAvatar(CharacterType type) {
    return Template{type == CharacterType::Male ? "MaleTeacher" : "FemaleTeacher",
                    [type](Object& root) { BuildTeacherOn(root, type); }};
}

Template XRaySkeleton() { return Template{"XRaySkeleton", [](Object& root) { BuildSkeletonOn(root); }}; }
