// A small scene that exercises the renderer (lit and unlit meshes, vertex colours, a
// texture, transparency, a blend shape, a 3D line, particles, and UI with text, bars, a
// radial clock, a button, a slider and a drawn stroke), rendered and saved as a PNG.
//   render-demo OUT.png [--size WxH] [--frames N] [--show]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UILine.h"
#include "engine/ui/Ui.h"
#include "platform/GameWindow.h"

namespace {

// Gives each object its own material, so a caller can change one without touching another
// object's. The renderer is returned for that purpose: the floor, board and glass all adjust their
// material through it after the object exists.
MeshRenderer* Place(const std::string& name, MeshPtr mesh, Color color, glm::vec3 at, glm::vec3 euler = {0, 0, 0}) {
    Object* o = Object::Create(name);
    o->transform.localPosition = at;
    o->transform.SetLocalEulerAngles(euler);
    return o->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(name, color));
}

// Only the odd cells are written; the even ones keep the colour passed to Create. Cells are 8
// pixels wide, so pixel (8, 0) sums to 1 and takes `b`, while (8, 8) sums to 2 and stays `a`. With
// n = 64 the floor gets 8 by 8 cells.
std::shared_ptr<Texture2D> Checker(int n, Color a, Color b) {
    auto t = Texture2D::Create(n, n, a, "Checker");
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (((x / 8) + (y / 8)) % 2) t->SetPixel(x, y, b);
    t->Apply();
    return t;
}

// Keeps no handle to what it creates, so the scene depends on the objects outliving this call.
// main runs it once, after the engine is constructed and before the first step.
void BuildScene() {
    Object* camObj = Object::Create("Main Camera");
    camObj->tag = "MainCamera";
    camObj->transform.localPosition = {0, 3.2f, -7};
    camObj->transform.SetEulerAngles({18, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = ColorHex(0x9fd3f0);
    cam->fieldOfView = 55;

    Object* sun = Object::Create("Sun");
    sun->transform.SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    auto* floor = Place("Floor", MeshBuilder::Plane(12, 12), Colors::White, {0, 0, 2});
    floor->material->SetMainTexture(Checker(64, ColorHex(0xd9c7a3), ColorHex(0xb89f74)));
    // The heights here depend on one another: the top is 0.15 thick around y = 1.0, so its surface
    // is at 1.075. The apple (1.26 - 0.18) and the book (1.12 - 0.04) both start at 1.08, just
    // above it. Move the desk and they must move too.
    Place("Desk", MeshBuilder::RoundedBox({2.4f, 0.15f, 1.2f}, 0.05f), ColorHex(0x8b5a2b), {0, 1.0f, 0.5f});
    // Two x and two z values give the four legs. Each is 1.0 tall around y = 0.5, so it runs from
    // the floor at 0 to 1.0 and ends inside the desk top, leaving no gap.
    for (float x : {-1.0f, 1.0f})
        for (float z : {0.05f, 0.95f})
            Place("Leg", MeshBuilder::Cylinder(0.05f, 1.0f), ColorHex(0x5a3a1c), {x, 0.5f, z});
    Place("Apple", MeshBuilder::Sphere(0.18f), ColorHex(0xd62828), {0.6f, 1.26f, 0.3f});
    Place("Book", MeshBuilder::Box({0.5f, 0.08f, 0.35f}), ColorHex(0x1d4ed8), {-0.5f, 1.12f, 0.4f}, {0, 20, 0});
    Place("Cone", MeshBuilder::Cone(0.3f, 0.8f), ColorHex(0xf59e0b), {-2.6f, 0.4f, 1.5f});
    Place("Torus", MeshBuilder::Torus(0.4f, 0.12f), ColorHex(0x10b981), {2.6f, 0.6f, 1.5f}, {60, 0, 0});

    // A vertex-coloured, unlit board.
    auto board = MeshBuilder::Quad(4, 1.6f);
    auto* boardR = Place("Board", board, Colors::White, {0, 2.6f, 4});
    boardR->material->unlit = true;
    boardR->mesh->colors = {ColorHex(0x14532d), ColorHex(0x166534), ColorHex(0x14532d), ColorHex(0x166534)};
    // Keeps one colour per vertex whatever number of vertices the quad has: extra entries are
    // filled with the dark green.
    boardR->mesh->colors.resize(boardR->mesh->vertices.size(), ColorHex(0x14532d));

    // Glass in front of the apple.
    auto* glass = Place("Glass", MeshBuilder::Box({0.8f, 0.8f, 0.05f}), Color(0.6f, 0.8f, 1, 0.35f), {1.6f, 1.5f, -0.5f});
    // Place sets only a name and a colour, so the flag has to accompany the 0.35 alpha here.
    glass->material->transparent = true;

    // A face that bulges by a blend shape.
    Object* head = Object::Create("Head");
    head->transform.localPosition = {-1.6f, 1.9f, 1.2f};
    auto headMesh = MeshBuilder::Sphere(0.45f);
    // The sphere is newly built, so this is its first blend shape and the one that index 0 selects
    // below.
    MeshBuilder::AddBlendShape(*headMesh, "Stretch", [](const glm::vec3& v) { return glm::vec3(v.x * 0.7f, v.y * 1.5f, v.z); });
    auto* smr = head->AddComponent<SkinnedMeshRenderer>(headMesh, Material::Create("Skin", ColorHex(0xf1c27d)));
    smr->SetBlendShapeWeight(0, 60);

    Object* lineObj = Object::Create("Laser");
    auto* line = lineObj->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0.3f, -1}, {-1, 2.2f, 0}, {1, 0.6f, 0.2f}, {3, 2.0f, -0.8f}});
    line->startColor = Colors::Red;
    line->endColor = Colors::Yellow;
    line->SetWidth(0.06f);

    Object* fxObj = Object::Create("Sparkles");
    // Same x and z as the apple and 0.24 above its centre, so the sparkles surround it.
    fxObj->transform.localPosition = {0.6f, 1.5f, 0.3f};
    auto* fx = fxObj->AddComponent<ParticleSystem>();
    fx->shape = ParticleShape::Sphere;
    fx->radius = 0.3f;
    fx->startSpeed = {0.2f, 0.8f};
    fx->startSize = {0.1f, 0.25f};
    // Far longer than a default run, which covers 3 steps of 1/60 s, or 0.05 s, so the burst is
    // still alive when the picture is saved.
    fx->startLifetime = 3;
    fx->startColor = Colors::Yellow;
    fx->startColorMax = ColorHex(0xff66cc);
    fx->randomColorBetween = true;
    fx->additive = true;
    fx->Emit(40);

    // UI: a top bar with money and day, a progress bar, a radial timer, a wrapped paragraph,
    // a button, a slider, and a stroke.
    Canvas* canvas = Ui::CreateCanvas("Canvas");
    Object* root = canvas->gameObject();
    auto* bar = Ui::CreateImage(root, "TopBar", RectLayout::TopLeft(0, 0, 1080, 160), Color(0, 0, 0, 0.55f));
    // The insets split the 1080-wide bar in two: cash gets 40 to 540 and the day 540 to 1040, so
    // the texts have 500 each and don't overlap.
    Ui::CreateText(bar->gameObject(), "Cash", RectLayout::Stretch(40, 0, 540, 0), "$1,250", 72, Colors::Yellow,
                   TextAnchor::MiddleLeft)->bold = true;
    Ui::CreateText(bar->gameObject(), "Day", RectLayout::Stretch(540, 0, 40, 0), "Day 3", 64, Colors::White,
                   TextAnchor::MiddleRight);
    Ui::CreateImage(root, "BarBack", RectLayout::TopLeft(90, 200, 900, 50), ColorHex(0x334155));
    // Uses the same rectangle as its back, so the two must be moved together. At 0.65 the fill
    // covers 585 of the 900 units.
    Ui::CreateFilledImage(root, "BarFill", RectLayout::TopLeft(90, 200, 900, 50), ColorHex(0x22c55e),
                          Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0.65f);
    Ui::CreateImage(root, "ClockBack", RectLayout::TopLeft(880, 290, 150, 150), Color(1, 1, 1, 0.4f));
    // A fill of 0.3 is a sector of 108 degrees, starting at the top.
    Ui::CreateFilledImage(root, "Clock", RectLayout::TopLeft(880, 290, 150, 150), ColorHex(0xef4444),
                          Image::FillMethod::Radial360, Image::FillOrigin::Top, 0.3f);
    // Ends at x = 60 + 780 = 840, short of the clock that begins at 880; wrapping keeps the long
    // question within that width.
    auto* para = Ui::CreateText(root, "Question", RectLayout::TopLeft(60, 300, 780, 300),
                                "Which planet is known as the red planet? Raise your hand when you know the answer!",
                                54, ColorHex(0x0f172a), TextAnchor::UpperLeft);
    para->wrap = true;
    Ui::CreateButton(root, "Claim", RectLayout::At({0.5f, 0}, {0, 260}, {600, 160}), ColorHex(0xf97316), "CLAIM x2", 80,
                     Colors::White);
    Slider* s = Ui::CreateSlider(root, "Volume", RectLayout::At({0.5f, 0}, {0, 110}, {700, 60}));
    s->SetValue(0.4f);
    UILine* stroke = Ui::CreateLine(root, "Tick", 18, ColorHex(0x16a34a));
    // Traces 21 points along two straight arms. Points 0 to 6 run down from (-400, -300); point 7
    // has t = 0.35 and is the corner at (-320, -380); the rest climb to (-120, -120). Both
    // formulas give the same corner, so the stroke has no jump.
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        glm::vec2 p = t < 0.35f ? glm::vec2(-400 + t / 0.35f * 80, -300 - t / 0.35f * 80)
                                : glm::vec2(-320 + (t - 0.35f) / 0.65f * 200, -380 + (t - 0.35f) / 0.65f * 260);
        stroke->AddPoint(p);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: render-demo OUT.png [--size WxH] [--frames N] [--show]\n");
        return 2;
    }
    std::string out = argv[1];
    WindowOptions wo;
    wo.hidden = true;
    int frames = 3;
    for (int i = 2; i < argc; ++i) {
        // A size that parses only in part changes only that part: "800" sets the width and leaves
        // the height at its default.
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) std::sscanf(argv[++i], "%dx%d", &wo.width, &wo.height);
        else if (!std::strcmp(argv[i], "--frames") && i + 1 < argc) frames = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--show")) wo.hidden = false;
    }
    // Set after the options are read, so the demo stays mute with --show as well.
    wo.mute = true;
    std::string error;
    auto window = GameWindow::Open(wo, error);
    if (!window) {
        std::fprintf(stderr, "render-demo: %s\n", error.c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed first, while the window variable still exists.
    Engine engine;
    BuildScene();
    // The frame count is tested first, so no events are pumped after the last frame. If PumpEvents
    // returns false the loop ends early, but the screenshot is still attempted. The fixed step
    // makes scene time depend on the number of frames, not on how fast they are drawn.
    for (int i = 0; i < frames && window->PumpEvents(); ++i) {
        engine.Step(1 / 60.f);
        window->Render();
    }
    if (!window->SaveScreenshot(out, error)) {
        std::fprintf(stderr, "render-demo: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", window->RendererDescription().c_str());
    return 0;
}
