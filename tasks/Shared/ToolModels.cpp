/*
 * Builds the look of the tools in code from primitive meshes, painted textures and UI widgets.
 * Builders that take a parent hang their object under it; the models, orb, reticle and bar are
 * switched off before they are returned, so the caller has to activate them. Animations wait to be
 * restarted by id, and the anchors are found by the child names the model builders give. The
 * painted textures and the spray puff's mesh and material are made once and shared.
 */
#include "tasks/Shared/ToolModels.h"

#include <cmath>

#include "content/Painter.h"
#include "content/kit/Palette.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace {
using MB = MeshBuilder;

MaterialPtr Lit(const char* name, Color c) {
    auto m = Material::Create(name, c);
    return m;
}
MaterialPtr Glow(const char* name, Color c) {
    auto m = Material::Create(name, c);
    m->unlit = true;
    return m;
}

// Adds a move that waits for a restart by `id`. It is relative and Yoyo, so an even `loops` brings
// the object back to where it began; an odd count would leave it displaced by `by`.
TweenAnimation* Kick(Object* o, const char* id, glm::vec3 by, float seconds, int loops) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->id = id;
    a->kind = TweenKind::LocalMove;
    a->relative = true;
    a->to = glm::vec4(by, 0);
    a->duration = seconds;
    a->loops = loops;
    a->loopType = LoopType::Yoyo;
    a->autoPlay = false;
    // Runs on unscaled time, so slowing or stopping game time doesn't hold up the kick.
    a->unscaled = true;
    return a;
}

std::shared_ptr<Texture2D> ReticleTexture() {
    // Painted on the first call; later calls return the same texture, so a change to it shows
    // wherever it is used.
    static auto tex = [] {
        const int n = 128;
        auto t = Texture2D::Create(n, n, Colors::Clear, "Reticle");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Measures from the texel's centre: x 63 gives -0.5 and x 64 gives 0.5, which
                // keeps the mark symmetrical.
                float dx = x - n * 0.5f + 0.5f, dy = y - n * 0.5f + 0.5f;
                float r = std::sqrt(dx * dx + dy * dy);
                // The red ring spans radii 39 to 49 and its outline 36 to 52, leaving a white rim
                // 3 texels wide on both sides.
                bool ring = std::abs(r - 44) < 5;
                bool outline = std::abs(r - 44) < 8;
                // The bars start at radius 14, leaving a gap around the centre dot, and run
                // through the ring to 60.
                bool cross = (std::abs(dx) < 3.5f || std::abs(dy) < 3.5f) && r > 14 && r < 60;
                bool crossEdge = (std::abs(dx) < 6 || std::abs(dy) < 6) && r > 11 && r < 63;
                bool dot = r < 5;
                // Red is tested first, so white appears only where the larger outline shapes stick
                // out past the red ones.
                if (ring || cross || dot) t->SetPixel(x, y, {1, 0.25f, 0.2f, 1});
                else if (outline || crossEdge || r < 8) t->SetPixel(x, y, {1, 1, 1, 0.9f});
            }
        t->Apply();
        return t;
    }();
    return tex;
}
}  // namespace

namespace ToolModels {

Object* StunGunModel(Object& view) {
    Object* g = Object::Create("StunGunModel", &view);
    g->transform.localPosition = {0.2f, -0.2f, 0.55f};
    g->transform.SetLocalEulerAngles({-4, -6, 0});
    Object* body = Object::Create("Body", g);
    // The parts carry their own colours and merge into one mesh, so a single white material serves
    // them all.
    body->AddComponent<MeshRenderer>(
        MB::Merge({
            MB::At(MB::RoundedBox({0.07f, 0.08f, 0.24f}, 0.02f), {0, 0, 0}, {}, {1, 1, 1}, ColorHex(0xFFD600)),
            MB::At(MB::RoundedBox({0.055f, 0.13f, 0.07f}, 0.015f), {0, -0.08f, -0.07f}, {-12, 0, 0}, {1, 1, 1},
                   ColorHex(0x263238)),
            MB::At(MB::Cylinder(0.022f, 0.06f), {0, 0.005f, 0.14f}, {90, 0, 0}, {1, 1, 1}, ColorHex(0x37474F)),
            MB::At(MB::Box({0.074f, 0.02f, 0.16f}), {0, 0.03f, -0.01f}, {}, {1, 1, 1}, ColorHex(0x212121)),
        }),
        Lit("StunGun", Colors::White));
    Object* coil = Object::Create("Coil", g);
    coil->transform.localPosition = {0, 0.005f, 0.175f};
    coil->AddComponent<MeshRenderer>(MB::Sphere(0.018f, 12, 8), Glow("StunCoil", ColorHex(0x80DEEA)));
    // An empty anchor that Muzzle() finds by this name. It sits just ahead of the coil, whose
    // front is at 0.175 + 0.018 = 0.193.
    Object* muzzle = Object::Create("Muzzle", g);
    muzzle->transform.localPosition = {0, 0.005f, 0.2f};
    // 0.07 s up and back, then 0.07 s home: 0.14 s per shot.
    Kick(g, "Shoot", {0, 0.015f, -0.05f}, 0.07f, 2);
    g->SetActive(false);
    return g;
}

Object* Muzzle(Object& gunModel) { return gunModel.Find("Muzzle"); }

Object* StunOrb(Object& parent) {
    Object* o = Object::Create("StunOrb", &parent);
    o->AddComponent<MeshRenderer>(MB::Sphere(0.06f, 14, 10), Glow("StunOrb", ColorHex(0x84FFFF)));
    Object* halo = Object::Create("Halo", o);
    // The halo is wider than the core and see-through, so the core shows inside it; as a child it
    // moves and hides with the orb.
    auto m = Glow("StunOrbHalo", ColorHex(0x18FFFF, 0.35f));
    m->transparent = true;
    halo->AddComponent<MeshRenderer>(MB::Sphere(0.11f, 14, 10), m);
    o->SetActive(false);
    return o;
}

ParticleSystem* Sparks(Object& parent) {
    Object* o = Object::Create("Lightning", &parent);
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->duration = 0.5f;
    // Looping keeps the sparks coming past `duration` until Stop is called. At 40 a second, living
    // 0.15 to 0.35 s, roughly 6 to 14 are alive at a time.
    fx->looping = true;
    fx->rateOverTime = 40;
    fx->shape = ParticleShape::Sphere;
    fx->radius = 0.35f;
    fx->startSpeed = {0.5f, 1.6f};
    fx->startLifetime = {0.15f, 0.35f};
    fx->startSize = {0.05f, 0.12f};
    fx->startColor = ColorHex(0x84FFFF);
    fx->startColorMax = ColorHex(0xFFFF8D);
    fx->randomColorBetween = true;
    fx->endSize = 0.3f;
    fx->additive = true;
    return fx;
}

Object* ExtinguisherModel(Object& view) {
    Object* e = Object::Create("ExtinguisherModel", &view);
    e->transform.localPosition = {0.2f, -0.3f, 0.65f};
    e->transform.SetLocalEulerAngles({15, -12, 0});
    // Shrinks the children as well, so their sizes and offsets below are before scaling: the
    // nozzle's 0.27 height becomes 0.189.
    e->transform.localScale = glm::vec3(0.7f);
    Object* body = Object::Create("Body", e);
    body->AddComponent<MeshRenderer>(
        MB::Merge({
            MB::At(MB::Capsule(0.06f, 0.34f), {0, 0, 0}, {}, {1, 1, 1}, ColorHex(0xD32F2F)),
            MB::At(MB::Cylinder(0.061f, 0.05f), {0, 0.03f, 0}, {}, {1, 1, 1}, ColorHex(0xFFFFFF)),
            MB::At(MB::Cylinder(0.02f, 0.06f), {0, 0.19f, 0}, {}, {1, 1, 1}, ColorHex(0x424242)),
            MB::At(MB::Box({0.03f, 0.02f, 0.12f}), {0, 0.225f, -0.04f}, {}, {1, 1, 1}, ColorHex(0x212121)),
            MB::At(MB::Frustum(0.018f, 0.03f, 0.1f), {0, 0.24f, 0.04f}, {70, 0, 0}, {1, 1, 1}, ColorHex(0x212121)),
        }),
        Lit("Extinguisher", Colors::White));
    Object* nozzle = Object::Create("Nozzle", e);
    nozzle->transform.localPosition = {0, 0.27f, 0.1f};
    auto* spray = e->AddComponent<TweenAnimation>();
    spray->id = "Spray";
    spray->kind = TweenKind::LocalRotate;
    spray->useFrom = true;
    // The two ends lie evenly about the model's resting angles {15, -12, 0}; if those change,
    // these must change with them or the shake will jump to another pose.
    spray->from = {13, -13, -2, 0};
    spray->to = {17, -11, 2, 0};
    spray->duration = 0.05f;
    // -1 repeats without end, so whoever starts the shake has to stop it.
    spray->loops = -1;
    spray->loopType = LoopType::Yoyo;
    spray->autoPlay = false;
    spray->unscaled = true;
    Kick(e, "Shoot", {0, -0.004f, -0.008f}, 0.03f, 2);
    e->SetActive(false);
    return e;
}

Object* Nozzle(Object& extinguisherModel) { return extinguisherModel.Find("Nozzle"); }

Template SprayBall() {
    return Template{"SprayBall", [](Object& root) {
                        // Made with the first puff and shared by all later ones, so changing the
                        // material through one puff changes them all.
                        static MaterialPtr m = [] {
                            auto mat = Material::Create("SprayPuff", ColorHex(0xF5FBFF, 0.55f));
                            mat->unlit = true;
                            mat->transparent = true;
                            return mat;
                        }();
                        // Radius 0.5 makes the ball one unit across, so a puff's scale is its
                        // diameter.
                        static MeshPtr mesh = MB::Sphere(0.5f, 10, 7);
                        root.AddComponent<MeshRenderer>(mesh, m);
                    }};
}

Object* Reticle(Object* ui) {
    Image* r = UiKit::Picture(ui, "Reticle", RectLayout::Centered({0, 120}, {150, 150}), ReticleTexture());
    r->gameObject()->SetActive(false);
    return r->gameObject();
}

FillBar SprayBar(Object* ui, float yFromTop) {
    FillBar out;
    // Anchored to the top edge with y pointing up, hence the minus: a `yFromTop` of 40 places the
    // bar 40 units down.
    Image* frame = UiKit::RoundedPanel(ui, "SprayBar", RectLayout::At({0.5f, 1}, {0, -yFromTop}, {760, 110}), Palette::Hint);
    // The bar only displays, so its images let presses through to whatever lies beneath.
    frame->raycastTarget = false;
    Object* f = frame->gameObject();
    UiKit::Title(f, "Label", RectLayout::At({0, 0.5f}, {24, 0}, {200, 70}, {0, 0.5f}), "SPRAY", 46, Colors::White);
    Image* track = Ui::CreateImage(f, "Track", RectLayout::Stretch(230, 28, 28, 28), ColorHex(0xFFFFFF, 0.25f));
    track->raycastTarget = false;
    // Starts empty with a fill of 0 and grows from the left; the inset of 4 leaves the track
    // visible as a border.
    out.filler = Ui::CreateFilledImage(track->gameObject(), "Filler", RectLayout::Stretch(4, 4, 4, 4),
                                       ColorHex(0x4FC3F7), Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0);
    out.filler->raycastTarget = false;
    out.bar = f;
    f->SetActive(false);
    return out;
}

std::shared_ptr<Texture2D> SprayCloudIcon() {
    static auto t = [] {
        auto tex = Texture2D::Create(64, 64, Colors::Clear, "SprayIcon");
        Painter p(*tex, 64);
        // Four overlapping circles, in fractions of the texture's size, merge into one cloud; none
        // reaches the edge, so the outline isn't cut off.
        p.Circle({0.35f, 0.45f}, 0.2f, Colors::White);
        p.Circle({0.6f, 0.55f}, 0.24f, Colors::White);
        p.Circle({0.7f, 0.35f}, 0.17f, Colors::White);
        p.Circle({0.2f, 0.3f}, 0.12f, Colors::White);
        tex->Apply();
        return tex;
    }();
    return t;
}

void ToolButtonIcons(Button* button, std::shared_ptr<Texture2D> icon) {
    Object* b = button->gameObject();
    // The label is optional. Its left inset of 120 matches the icon's right edge, 24 + 96.
    if (auto* label = b->Find("Label"))
        if (auto* rt = label->GetComponent<RectTransform>()) rt->Apply(RectLayout::Stretch(120, 10, 16, 10));
    UiKit::Picture(b, "Icon", RectLayout::At({0, 0.5f}, {24, 0}, {96, 96}, {0, 0.5f}), std::move(icon));
    // Spans 18 to 122 across, enough to cover the icon's 24 to 120.
    Image* ad = UiKit::RoundedPanel(b, "AdIcon", RectLayout::At({0, 0.5f}, {18, 0}, {104, 84}, {0, 0.5f}), ColorHex(0x6A1B9A));
    // Lets a press on the badge reach the button.
    ad->raycastTarget = false;
    UiKit::Label(ad->gameObject(), "Label", RectLayout::Stretch(4, 4, 4, 4), "AD", 50, Colors::White);
}

}  // namespace ToolModels
