#include "tasks/SharpenThePencil/SharpenThePencilLevelTemplate.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/GameSounds.h"
#include "content/LevelBase.h"
#include "content/Painter.h"
#include "content/Rooms.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "tasks/SharpenThePencil/SharpenThePencilLevel.h"

namespace {
// --- the desk and the shot ---
// The task's desk stands where the classroom's teacher's desk is (and replaces it), seen
// from the class's side, looking down over it towards the board: the camera glides in from
// class selection without turning round. Everything below is in the desk's space: origin
// under the desk's centre, +z away from the camera, towards the board.
constexpr glm::vec3 kDeskPlace = RoomLayout::kTeacherDesk;
constexpr float kDeskYaw = 0;
constexpr float kDeskTop = 0.76f;
constexpr glm::vec3 kDeskSize{1.6f, 0.05f, 0.75f};
constexpr glm::vec3 kShotTarget{0, 0.78f, 0};
constexpr float kShotPitch = 50;       // degrees, looking down at the desk
constexpr float kShotDistance = 0.8f;  // metres from the target

// The sharpener sits right of centre, its mouth turned left and towards the camera so the
// pencil's way in reads on screen.
constexpr glm::vec3 kSharpenerPos{0.13f, kDeskTop, 0.12f};
constexpr float kSharpenerYaw = -35;
constexpr glm::vec3 kBodySize{0.09f, 0.095f, 0.10f};
constexpr float kFeet = 0.005f;
constexpr float kMouthHeight = 0.052f;   // above the desk
constexpr float kMouthRadius = 0.016f;

// Pencils, chunkier than life so the nib reads on a phone. Local +x is the tip; the pivot is
// where the body meets the nib.
constexpr float kP = 1.2f;
constexpr float kRadius = 0.0105f * kP;   // hexagon corner radius
constexpr float kWoodLength = 0.16f * kP;
constexpr float kFerrule = 0.014f * kP;
constexpr float kEraser = 0.016f * kP;
constexpr float kNibLength = 0.035f * kP;
constexpr float kShavedShare = 0.5f;       // share of the wood gone at length weight 100
constexpr float kTravel = 0.12f;            // from the ready spot to the mouth, metres
constexpr float kInsert = 0.004f;           // how far past the mouth the nib's base goes

const Color kWood = ColorHex(0xEFCB9A);
const Color kGraphite = ColorHex(0x33383D);
const Color kFerruleColor = ColorHex(0xC7CED3);
const Color kEraserColor = ColorHex(0xF06292);
const Color kInk = ColorHex(0x263238);

struct PencilLook {
    uint32_t paint;
    float length;      // initial length weight
    float nib;         // initial nib weight
    glm::vec3 rest;    // pivot on the desk
    float restYaw;
};
// In sharpening order, nearest the camera first.
const PencilLook kPencils[] = {
    {0xFFC107, 10, 100, {0.085f, 0, -0.25f}, -4},
    {0x43A047, 35, 100, {0.075f, 0, -0.195f}, 3},
    {0x1E88E5, 0, 50, {0.090f, 0, -0.14f}, -2},
};

MaterialPtr Mat(Color c) { return Material::Create("", c); }

Object* Part(Object* parent, const std::string& name, MeshPtr mesh, Color color, glm::vec3 pos,
             glm::vec3 euler = {0, 0, 0}) {
    Object* o = Object::Create(name, parent);
    o->transform.localPosition = pos;
    o->transform.SetLocalEulerAngles(euler);
    o->AddComponent<MeshRenderer>(std::move(mesh), Mat(color));
    return o;
}

// Meshes are modelled along +y (the lathe's axis) and laid along +x, tip first.
const glm::mat4 kAlongX = glm::rotate(glm::mat4(1), glm::radians(-90.0f), glm::vec3(0, 0, 1));

// --- meshes ---

MeshPtr PencilBodyMesh(Color paint) {
    const float back = -kWoodLength;
    std::vector<MeshBuilder::Part> parts = {
        // The painted hexagonal body, y from -kWoodLength to 0.
        {MeshBuilder::Lathe({{kRadius, back}, {kRadius, 0}}, 6, Colors::White, 40, true), glm::mat4(1), paint},
        MeshBuilder::At(MeshBuilder::Cylinder(kRadius * 1.02f, kFerrule, 18), {0, back - kFerrule * 0.5f, 0}, {}, {1, 1, 1},
                        kFerruleColor),
        MeshBuilder::At(MeshBuilder::Capsule(kRadius * 0.92f, kEraser * 1.6f, 18, 6),
                        {0, back - kFerrule - kEraser * 0.35f, 0}, {}, {1, 1, 1}, kEraserColor),
    };
    MeshPtr m = MeshBuilder::Merge(parts, "PencilBody");
    MeshBuilder::ApplyTransform(*m, kAlongX);
    // Shaving shortens the wood; the ferrule and eraser ride along with its back end.
    const float keep = 1 - kShavedShare;
    MeshBuilder::AddBlendShape(*m, "Shaved", [=](const glm::vec3& v) {
        if (v.x >= back - 1e-6f) return glm::vec3(v.x * keep, v.y, v.z);
        return glm::vec3(v.x + kWoodLength * kShavedShare, v.y, v.z);
    });
    return m;
}

MeshPtr NibMesh() {
    const float L = kNibLength, base = kRadius * 0.9f, lead = kRadius * 0.43f;
    const float woodEnd = L * 0.69f;
    std::vector<MeshBuilder::Part> parts = {
        {MeshBuilder::Lathe({{base, 0}, {(base + lead) * 0.5f, woodEnd * 0.5f}, {lead, woodEnd}}, 20, Colors::White, 40, true),
         glm::mat4(1), kWood},
        {MeshBuilder::Lathe({{lead, woodEnd}, {lead * 0.5f, (woodEnd + L) * 0.5f}, {0, L}}, 20, Colors::White, 60, true),
         glm::mat4(1), kGraphite},
    };
    MeshPtr m = MeshBuilder::Merge(parts, "PencilNib");
    MeshBuilder::ApplyTransform(*m, kAlongX);
    // Weight 100: a short, stubby cone ending in a worn, rounded nub of lead.
    MeshBuilder::AddBlendShape(*m, "Blunt", [=](const glm::vec3& v) {
        float s = std::clamp(v.x / L, 0.0f, 1.0f);
        float widen = s < 0.6f ? 1 : 1 + (s - 0.6f) * 4.2f;
        return glm::vec3(v.x * 0.32f, v.y * widen, v.z * widen);
    });
    return m;
}

// --- the desk ---

void BuildDesk(Object* desk) {
    Color top = ColorHex(0x8D5A3B), side = ColorHex(0x6D4C41);
    Part(desk, "Top", MeshBuilder::RoundedBox(kDeskSize, 0.012f, 2), top, {0, kDeskTop - kDeskSize.y * 0.5f, 0});
    Part(desk, "Front", MeshBuilder::Box({kDeskSize.x - 0.1f, 0.6f, 0.03f}), side,
         {0, kDeskTop - kDeskSize.y - 0.3f, -kDeskSize.z * 0.5f + 0.04f});   // faces the class
    for (int i = 0; i < 2; ++i) {
        float x = (i == 0 ? -1 : 1) * (kDeskSize.x * 0.5f - 0.08f);
        Part(desk, "Side" + std::to_string(i), MeshBuilder::Box({0.04f, kDeskTop - kDeskSize.y, kDeskSize.z - 0.1f}), side,
             {x, (kDeskTop - kDeskSize.y) * 0.5f, 0});
    }
    // A blotter under the work, and a few things a teacher keeps on the desk.
    Part(desk, "Blotter", MeshBuilder::Box({0.56f, 0.004f, 0.36f}), ColorHex(0x2E7D32), {0.0f, kDeskTop + 0.002f, -0.12f});
    Object* papers = Object::Create("Papers", desk);
    papers->transform.localPosition = {-0.25f, kDeskTop, 0.2f};
    papers->transform.SetLocalEulerAngles({0, 14, 0});
    for (int i = 0; i < 3; ++i)
        Part(papers, "Sheet" + std::to_string(i), MeshBuilder::Box({0.15f, 0.003f, 0.21f}), ColorHex(0xFAFAFA),
             {0.006f * i, 0.0015f + 0.003f * i, -0.004f * i}, {0, -4.0f * i, 0});
    Object* apple = Object::Create("Apple", desk);
    apple->transform.localPosition = {-0.15f, kDeskTop, 0.07f};
    Part(apple, "Fruit", MeshBuilder::Sphere(0.035f, 18, 12), ColorHex(0xD32F2F), {0, 0.033f, 0})->transform.localScale = {
        1, 0.9f, 1};
    Part(apple, "Stem", MeshBuilder::Cylinder(0.003f, 0.02f, 6), ColorHex(0x5D4037), {0, 0.07f, 0}, {0, 0, 10});
    Part(apple, "Leaf", MeshBuilder::Sphere(0.012f, 8, 6), ColorHex(0x7CB342), {0.01f, 0.072f, 0}, {0, 0, -30})
        ->transform.localScale = {1, 0.25f, 0.6f};
}

// --- the sharpener ---

// A curl of shaving: a thick open arc with a painted rim, tinted per particle.
std::shared_ptr<Texture2D> ShavingTexture() {
    static const std::shared_ptr<Texture2D> tex = [] {
        auto t = Texture2D::Create(64, 64, Colors::Clear, "Shaving");
        Painter p(*t, 64);
        p.Arc({0.5f, 0.5f}, {0.3f, 0.26f}, 30, 320, 0.2f, Colors::White);
        p.Arc({0.5f, 0.5f}, {0.4f, 0.36f}, 40, 300, 0.05f, ColorHex(0xB0B0B0));
        t->Apply();
        return t;
    }();
    return tex;
}

Object* BuildSharpener(Object* desk, SharpenThePencilLevel& level, AudioClipPtr loop) {
    Object* s = Object::Create("Sharpener", desk);
    s->transform.localPosition = kSharpenerPos;
    s->transform.SetLocalEulerAngles({0, kSharpenerYaw, 0});

    const glm::vec3 bodyCentre{0, kFeet + kBodySize.y * 0.5f, 0};
    Object* body = Part(s, "Body", MeshBuilder::RoundedBox(kBodySize, 0.014f, 3), ColorHex(0xE53935), bodyCentre);
    // Everything that shakes with the motor hangs under the body.
    auto* buzz = body->AddComponent<TweenAnimation>();
    buzz->id = "Sharp";
    buzz->kind = TweenKind::LocalMove;
    buzz->useFrom = true;
    buzz->from = glm::vec4(bodyCentre, 1);
    buzz->to = glm::vec4(bodyCentre + glm::vec3(0.003f, 0.002f, 0.0015f), 1);
    buzz->duration = 0.035f;
    buzz->ease = Ease::Linear;
    buzz->loops = -1;
    buzz->loopType = LoopType::Yoyo;
    buzz->autoPlay = false;
    level.sharpner = Ref<TweenAnimation>(buzz);

    const glm::vec3 mouth{-kBodySize.x * 0.5f, kMouthHeight - bodyCentre.y, 0};   // on the body's -x face
    Part(body, "Mouth", MeshBuilder::Disc(kMouthRadius, 24), ColorHex(0x121212), mouth + glm::vec3(-0.0008f, 0, 0),
         {0, 90, 0});
    Part(body, "MouthRing", MeshBuilder::Torus(kMouthRadius + 0.002f, 0.0035f, 24, 8), ColorHex(0xCFD8DC), mouth,
         {0, 0, 90});
    Part(body, "Label", MeshBuilder::Box({kBodySize.x * 0.7f, 0.004f, kBodySize.z * 0.55f}), ColorHex(0xFFF8E1),
         {0, kBodySize.y * 0.5f, 0});
    Part(body, "Drawer", MeshBuilder::Box({0.004f, 0.026f, kBodySize.z * 0.7f}), ColorHex(0xB71C1C),
         {-kBodySize.x * 0.5f - 0.001f, -kBodySize.y * 0.5f + 0.018f, 0});
    for (int i = 0; i < 4; ++i) {
        float fx = (i % 2 ? 1 : -1) * (kBodySize.x * 0.5f - 0.012f), fz = (i / 2 ? 1 : -1) * (kBodySize.z * 0.5f - 0.012f);
        Part(s, "Foot" + std::to_string(i), MeshBuilder::Cylinder(0.008f, kFeet, 10), ColorHex(0x212121),
             {fx, kFeet * 0.5f, fz});
    }

    // A three-armed crank on the face towards the class, turning while it sharpens (a
    // third of a turn repeats seamlessly).
    Object* crank = Object::Create("Crank", body);
    crank->transform.localPosition = {kBodySize.x * 0.08f, 0.004f, -kBodySize.z * 0.5f - 0.006f};
    Part(crank, "Hub", MeshBuilder::Cylinder(0.013f, 0.012f, 16), ColorHex(0x424242), {0, 0, 0}, {90, 0, 0});
    for (int i = 0; i < 3; ++i) {
        Object* arm = Object::Create("Arm" + std::to_string(i), crank);
        arm->transform.SetLocalEulerAngles({0, 0, 120.0f * i});
        Part(arm, "Bar", MeshBuilder::Box({0.008f, 0.03f, 0.006f}), ColorHex(0xBDBDBD), {0, 0.018f, -0.002f});
        Part(arm, "Knob", MeshBuilder::Sphere(0.0075f, 12, 8), ColorHex(0x212121), {0, 0.034f, -0.006f});
    }
    auto* turn = crank->AddComponent<TweenAnimation>();
    turn->id = "Sharp";
    turn->kind = TweenKind::LocalRotate;
    turn->useFrom = true;
    turn->from = {0, 0, 0, 1};
    turn->to = {0, 0, -120, 1};
    turn->duration = 0.16f;
    turn->ease = Ease::Linear;
    turn->loops = -1;
    turn->autoPlay = false;

    // Shavings spill out of the mouth and fall to the desk.
    Object* fxObj = Object::Create("Shavings", body);
    fxObj->transform.localPosition = mouth + glm::vec3(-0.006f, -0.004f, 0);
    fxObj->transform.SetLocalEulerAngles({35, -90, 0});   // out of the mouth and down
    auto* fx = fxObj->AddComponent<ParticleSystem>();
    fx->looping = true;
    fx->duration = 1;
    fx->rateOverTime = 120;
    fx->shape = ParticleShape::Cone;
    fx->radius = 0.01f;
    fx->angle = 35;
    fx->startSpeed = {0.12f, 0.35f};
    fx->startLifetime = {0.7f, 1.2f};
    fx->startSize = {0.014f, 0.026f};
    fx->texture = ShavingTexture();
    fx->startRotation = {0, 360};
    fx->angularVelocity = {-400, 400};
    fx->gravity = 0.2f;
    fx->drag = 0.6f;
    fx->randomColorBetween = true;
    fx->startColor = kWood;
    fx->startColorMax = ColorHex(0xF9A825);
    fx->endColor = {1, 1, 1, 0.7f};
    fx->maxParticles = 200;
    level.sharpnerParticles = Ref<ParticleSystem>(fx);

    auto* audio = body->AddComponent<AudioSource>();
    audio->clip = std::move(loop);
    audio->loop = true;
    audio->volume = 0.7f;
    level.sharpnerLoopAudioSource = Ref<AudioSource>(audio);

    // The two anchors on the sharpener's axis: the ready spot in front of the mouth, and
    // the pose with the nib just inside it. A pencil's +x (its tip) follows the axis.
    const glm::vec3 mouthInSharpener = mouth + bodyCentre;
    Object* ready = Object::Create("PickedPencilPos", s);
    ready->transform.localPosition = mouthInSharpener - glm::vec3(kTravel, 0, 0);
    Object* inside = Object::Create("SharpeningPencilPos", s);
    inside->transform.localPosition = mouthInSharpener + glm::vec3(kInsert, 0, 0);
    level.pickedPencilPos = Ref<Object>(ready);
    level.sharpeningPencilPos = Ref<Object>(inside);
    return s;
}

// --- the pencils ---

Pencil BuildPencil(Object* desk, int index, const PencilLook& look) {
    Object* p = Object::Create("Pencil" + std::to_string(index), desk);
    p->transform.localPosition = look.rest + glm::vec3(0, kDeskTop + kRadius * 0.866f, 0);
    // Pitch about the pencil's own axis lays a flat of the hexagon on the desk.
    p->transform.SetLocalEulerAngles({30, look.restYaw, 0});

    Object* body = Object::Create("Body", p);
    auto* bodyMesh = body->AddComponent<SkinnedMeshRenderer>(PencilBodyMesh(ColorHex(look.paint)), Mat(Colors::White));
    bodyMesh->SetBlendShapeWeight(0, look.length);
    Object* nib = Object::Create("Nib", p);
    auto* nibMesh = nib->AddComponent<SkinnedMeshRenderer>(NibMesh(), Mat(Colors::White));
    nibMesh->SetBlendShapeWeight(0, look.nib);

    Pencil pencil;
    pencil.t = Ref<Object>(p);
    pencil.lengthRenderer = Ref<SkinnedMeshRenderer>(bodyMesh);
    pencil.nibRenderer = Ref<SkinnedMeshRenderer>(nibMesh);
    pencil.length = look.length;
    pencil.nib = look.nib;
    pencil.startPos = p->transform.Position();
    pencil.startRot = p->transform.EulerAngles();
    return pencil;
}

// --- the banners ---

// Above the banner ad's strip at the bottom.
Object* HoldHint(Object* ui) { return UiKit::HintPill(ui, "HoldHint", "HOLD TO SHARPEN", "let go to check the tip"); }

// --- the template ---

void BuildSharpenThePencilLevel(Object& root) {
    auto* level = root.AddComponent<SharpenThePencilLevel>();
    level->type = LevelType::SharpenThePencil;
    level->pickSpeed = 2.5f;     // 0.4 s in or out: quick enough to answer the finger
    level->lengthSpeed = 15;     // a long hold visibly shortens the pencil
    LevelBaseParts parts = BuildLevelBase(root, *level);

    Object* desk = Object::Create("TeachersDesk", &root);
    desk->transform.localPosition = kDeskPlace;
    desk->transform.SetLocalEulerAngles({0, kDeskYaw, 0});
    level->roomPartsToHide = {"TeacherDesk"};   // the classroom's own desk, replaced by this one

    // The shot of the desk. A virtual camera on the anchor lets the rig glide here when the
    // level starts without a fade.
    if (Object* cam = level->camPos.get()) {
        glm::quat look = Transform::Euler({kShotPitch, 0, 0});
        cam->transform.SetPosition(desk->transform.TransformPoint(kShotTarget - look * glm::vec3(0, 0, kShotDistance)));
        cam->transform.SetRotation(desk->transform.Rotation() * look);
        cam->AddComponent<VirtualCamera>()->fieldOfView = 60;
    }

    BuildDesk(desk);
    BuildSharpener(desk, *level, PencilSharpenerLoop());
    level->perfectAudioClip = PerfectSound();
    level->notSharpAudioClip = NotSharpSound();

    int i = 0;
    for (const PencilLook& look : kPencils) level->pencils.push_back(BuildPencil(desk, i++, look));

    // Banners: verdicts between the held pencil and the row on the desk, the finale over the
    // sharpener.
    Object* ui = parts.taskUi;
    level->perfect = UiKit::PopBanner(ui, "PerfectBanner", {0, -200}, {900, 190}, "PERFECT!", 140, ColorHex(0x43A047), Colors::White,
                            false);
    level->nearlyThere = UiKit::PopBanner(ui, "NearlyThereBanner", {0, -200}, {980, 190}, "NEARLY THERE!", 120, ColorHex(0xFFB300),
                                kInk, false);
    level->notSharp = UiKit::PopBanner(ui, "NotSharpBanner", {0, -200}, {900, 190}, "NOT SHARP!", 140, ColorHex(0xE53935),
                             Colors::White, false);
    level->readyForClass = UiKit::PopBanner(ui, "ReadyForClassBanner", {0, 150}, {980, 340}, "READY FOR\nCLASS!", 130,
                                  ColorHex(0x3949AB), ColorHex(0xFFEB3B), true);
    level->holdHint = Ref<Object>(HoldHint(ui));
}
}  // namespace

Template SharpenThePencilLevelTemplate() { return {"SharpenThePencilLevel", BuildSharpenThePencilLevel}; }
