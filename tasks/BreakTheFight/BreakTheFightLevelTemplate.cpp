/*
 * Builds the object tree of the fight level and wires it to the level component: two camera views,
 * a ring of fighters with their seats and bars, seated onlookers, the controls, and an
 * extinguisher mounted on the close view. Small helpers draw the icons, set up the particles and
 * walls, and make the UI parts; BuildBreakTheFightLevel calls them and hands the results over as
 * Refs. The fighters must be made before the extinguisher, because it copies their list. Parts for
 * later steps are left inactive, and the level switches them on.
 */
#include "tasks/BreakTheFight/BreakTheFightLevelTemplate.h"

#include <cmath>

#include "content/CharacterAnimations.h"
#include "content/GameSounds.h"
#include "content/LevelBase.h"
#include "content/Painter.h"
#include "content/Rooms.h"
#include "content/kit/Palette.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tasks/BreakTheFight/BreakTheFightLevel.h"
#include "tasks/BreakTheFight/FighterBar.h"
#include "tasks/Shared/FightingStudent.h"
#include "tasks/Shared/MultiAimFireExtinguisher.h"
#include "tasks/Shared/ToolModels.h"

namespace {

// --- the room (room-local, see content/Rooms.h) ---
// The ring stands in the open floor between the front desks (their edge at z 2.22) and
// the board, a little off the teacher's spot.
constexpr glm::vec3 kRingCentre{0, 0, 2.95f};
// Three fighters on this circle stand about 0.83 apart (0.48 times the square root of 3), and the
// one nearest the desks is at z 2.66, clear of the desk edge at 2.22.
constexpr float kRingRadius = 0.48f;
// Each fighter walks off to its own seat's aisle, beside the front desks.
constexpr glm::vec3 kHomes[kBreakTheFightFighters] = {{-1.98f, 0, 2.3f}, {-0.68f, 0, 1.45f}, {0.68f, 0, 1.45f}};
// The class watches from its seats (room seats, rows 1 and 2).
constexpr int kOnlookerSeats[] = {3, 4, 5, 7};
// The views: from the board's corner over the fight, the class behind it; the start
// shows more of the room and the rig closes in when the player steps in. One fighter
// faces the view across the ring, the other two turn their sides to it.
constexpr glm::vec3 kFightCamAt{2.45f, 2.45f, 4.75f};
constexpr glm::vec3 kFightLookAt{0, 0.5f, 2.85f};
constexpr float kFightFov = 62;
// Seen from the ring's centre, the close camera lies at about 36 degrees (2.45 along x, 1.8 along
// z), so 36 + 180 puts a fighter almost directly opposite it. Moving kFightCamAt or the ring means
// working this angle out again.
constexpr float kFarFighterAngle = 217;   // degrees round the ring, away from the view
constexpr glm::vec3 kStartCamAt{3.05f, 2.95f, 4.85f};
constexpr glm::vec3 kStartLookAt{0, 0.55f, 2.3f};
// The start view is wider in two ways: 70 degrees against 62, and about 4.6 units from its look-at
// point against 3.7.
constexpr float kStartFov = 70;

// --- the screen (reference canvas, 1080 x 1920) ---
constexpr float kBottomClear = 130;   // the banner ad's strip
constexpr glm::vec2 kTwoButton{470, 210};
const Color kBreakRed = ColorHex(0xE53935);
const Color kSprayTeal = ColorHex(0x00897B);

using UiKit::Label;
using UiKit::Picture;

// Drawn once on first use and shared afterwards. Ten points, 36 degrees apart, alternate between
// radius 0.47 and 0.2, which gives five tips; the first is at (0.5, 0.97), just inside the
// texture.
std::shared_ptr<Texture2D> StarTexture() {
    static auto t = [] {
        auto tex = Texture2D::Create(64, 64, Colors::Clear, "BrawlStar");
        Painter p(*tex, 64);
        std::vector<glm::vec2> pts;
        for (int i = 0; i < 10; ++i) {
            float a = 3.14159265f * 0.5f + i * 3.14159265f / 5;
            float r = i % 2 ? 0.2f : 0.47f;
            pts.push_back({0.5f + r * std::cos(a), 0.5f + r * std::sin(a)});
        }
        p.Polygon(pts, Colors::White);
        tex->Apply();
        return tex;
    }();
    return t;
}

// Three overlapping circles make one uneven puff. It is white so that the particle system's
// colours decide how it looks, and the circles keep between 0.12 and 0.88 so that no edge is cut
// off.
std::shared_ptr<Texture2D> PuffTexture() {
    static auto t = [] {
        auto tex = Texture2D::Create(64, 64, Colors::Clear, "BrawlDust");
        Painter p(*tex, 64);
        p.Circle({0.38f, 0.45f}, 0.24f, Colors::White);
        p.Circle({0.62f, 0.55f}, 0.26f, Colors::White);
        p.Circle({0.55f, 0.32f}, 0.2f, Colors::White);
        tex->Apply();
        return tex;
    }();
    return t;
}

std::shared_ptr<Texture2D> TickIcon() {
    static auto t = [] {
        auto tex = Texture2D::Create(64, 64, Colors::Clear, "FighterTick");
        Painter p(*tex, 64);
        p.Circle({0.5f, 0.5f}, 0.47f, ColorHex(0x1B5E20));
        p.Circle({0.5f, 0.5f}, 0.4f, Palette::Right);
        p.Polyline({{0.27f, 0.52f}, {0.44f, 0.34f}, {0.75f, 0.7f}}, 0.12f, Colors::White);
        tex->Apply();
        return tex;
    }();
    return t;
}

// The click holds a Ref and a member function pointer, so one helper serves all three buttons and
// a click after the level is gone does nothing.
template <class F>
void Bind(Button* b, BreakTheFightLevel* level, F fn) {
    Ref<BreakTheFightLevel> self(level);
    b->onClick.AddListener(level, [self, fn] {
        if (BreakTheFightLevel* l = self.get()) (l->*fn)();
    });
}

// The two points must differ, as a zero-length direction cannot be normalised. Both are local to
// root, so the view keeps its place in the room if root is moved.
Object* View(Object& root, const char* name, glm::vec3 at, glm::vec3 lookAt, float fov) {
    Object* o = Object::Create(name, &root);
    o->transform.localPosition = at;
    o->transform.localRotation = Transform::LookRotation(glm::normalize(lookAt - at));
    o->AddComponent<VirtualCamera>()->fieldOfView = fov;
    return o;
}

// The brawl's cartoon: stars and dust flying off the ring while the fight lasts.
ParticleSystem* BrawlEffect(Object& root) {
    Object* o = Object::Create("Brawl", &root);
    o->transform.localPosition = kRingCentre + glm::vec3(0, 1.15f, 0);
    auto* stars = o->AddComponent<ParticleSystem>();
    stars->rateOverTime = 7;
    stars->shape = ParticleShape::Sphere;
    stars->radius = 0.42f;
    stars->startSpeed = {0.5f, 1.1f};
    stars->startLifetime = {0.45f, 0.75f};
    stars->startSize = {0.12f, 0.2f};
    stars->startRotation = {0, 360};
    stars->angularVelocity = {-240, 240};
    stars->drag = 1.5f;
    stars->gravity = 0.05f;
    stars->endSize = 0.4f;
    stars->randomColorBetween = true;
    stars->startColor = Palette::Gold;
    stars->startColorMax = ColorHex(0xFFFFFF);
    stars->endColor = {1, 1, 1, 0};
    stars->useUnscaledTime = true;
    stars->texture = StarTexture();

    Object* d = Object::Create("Dust", o);
    // Measured from the stars' object, not from the ring: 1.15 - 0.95 leaves the dust 0.2 above
    // the floor.
    d->transform.localPosition = {0, -0.95f, 0};
    auto* dust = d->AddComponent<ParticleSystem>();
    dust->rateOverTime = 9;
    dust->shape = ParticleShape::Sphere;
    dust->radius = 0.5f;
    dust->startSpeed = {0.15f, 0.4f};
    dust->startLifetime = {0.8f, 1.2f};
    dust->startSize = {0.25f, 0.4f};
    dust->startRotation = {0, 360};
    dust->drag = 1;
    dust->gravity = -0.02f;
    dust->endSize = 1.6f;
    dust->startColor = ColorHex(0xE6DCCB, 0.75f);
    dust->endColor = {1, 1, 1, 0};
    dust->useUnscaledTime = true;
    dust->texture = PuffTexture();
    return stars;
}

// Invisible walls for the spray: a puff that misses the fighters lands on the room.
void RoomColliders(Object& root) {
    Object* c = Object::Create("SprayColliders", &root);
    using namespace RoomLayout;
    // Each box is 0.1 thick and its centre is moved out by 0.05, so the inner face lies exactly on
    // the room's surface: the floor box reaches from -0.1 to 0. Without the offset the walls would
    // stand 0.05 inside the room.
    struct Box {
        const char* name;
        glm::vec3 centre, size;
    } boxes[] = {{"Floor", {0, -0.05f, 0}, {kWidth, 0.1f, kDepth}},
                 {"Ceiling", {0, kHeight + 0.05f, 0}, {kWidth, 0.1f, kDepth}},
                 {"WallL", {-kWidth * 0.5f - 0.05f, kHeight * 0.5f, 0}, {0.1f, kHeight, kDepth}},
                 {"WallR", {kWidth * 0.5f + 0.05f, kHeight * 0.5f, 0}, {0.1f, kHeight, kDepth}},
                 {"BackWall", {0, kHeight * 0.5f, -kDepth * 0.5f - 0.05f}, {kWidth, kHeight, 0.1f}},
                 {"FrontWall", {0, kHeight * 0.5f, kDepth * 0.5f + 0.05f}, {kWidth, kHeight, 0.1f}}};
    for (const Box& b : boxes) {
        Object* o = Object::Create(b.name, c);
        o->transform.localPosition = b.centre;
        o->AddComponent<BoxCollider>()->size = b.size;
    }
}

// A fighter's spray bar, over its head: frame, fill and the tick of a fighter done.
void FighterBarUi(Object* bars, int i, FightingStudent& fighter) {
    // The centred position is only a starting place, since the FighterBar added below ties the bar
    // to its fighter. Insets of 12 and 14 leave a track of 256 by 42, and 3 more on each side a
    // fill of 250 by 36.
    Image* frame = UiKit::RoundedPanel(bars, "Bar" + std::to_string(i), RectLayout::Centered({0, 0}, {280, 70}), Palette::Hint);
    frame->raycastTarget = false;
    Image* track = Ui::CreateImage(frame->gameObject(), "Track", RectLayout::Stretch(12, 14, 12, 14), ColorHex(0xFFFFFF, 0.25f));
    track->raycastTarget = false;
    Image* fill = Ui::CreateFilledImage(track->gameObject(), "Filler", RectLayout::Stretch(3, 3, 3, 3), ColorHex(0x4FC3F7),
                                        Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0);
    fill->raycastTarget = false;
    Image* tick = Picture(frame->gameObject(), "Checkmark", RectLayout::At({1, 0.5f}, {34, 0}, {100, 100}, {0.5f, 0.5f}), TickIcon());
    tick->gameObject()->SetActive(false);
    auto* follow = frame->gameObject()->AddComponent<FighterBar>();
    follow->follow = Ref<Object>(fighter.gameObject());
    fighter.fillbar = Ref<Image>(frame);
    fighter.filler = Ref<Image>(fill);
    fighter.fillbarCheckmark = Ref<Image>(tick);
}

Button* Choice(Object* parent, const char* name, glm::vec2 centre, Color c, const char* word, float size,
               std::shared_ptr<Texture2D> icon = nullptr) {
    Button* b = UiKit::BigButton(parent, name, RectLayout::At({0.5f, 0}, centre, kTwoButton, {0.5f, 0.5f}), c, word, size);
    if (icon) ToolModels::ToolButtonIcons(b, icon);
    return b;
}

}  // namespace

void BuildBreakTheFightLevel(Object& root) {
    auto* level = root.AddComponent<BreakTheFightLevel>();
    level->type = LevelType::BreakTheFight;
    level->incSpeed = kBreakTheFightIncSpeed;
    level->decSpeed = kBreakTheFightDecSpeed;
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;

    // The views. The wide one is where the level starts; the close one carries the
    // extinguisher, whose turn is the view's.
    if (Object* cam = level->camPos.get()) {
        cam->transform.localPosition = kStartCamAt;
        cam->transform.localRotation = Transform::LookRotation(glm::normalize(kStartLookAt - kStartCamAt));
        cam->AddComponent<VirtualCamera>()->fieldOfView = kStartFov;
    }
    Object* fightCam = View(root, "BreakFightCam", kFightCamAt, kFightLookAt, kFightFov);
    fightCam->SetActive(false);
    level->fightCam = Ref<Object>(fightCam);
    RoomColliders(root);

    // The fighters, in a ring, each facing the middle.
    Object* fighters = Object::Create("Fighters", &root);
    // The seats are not children of the fighters: they must stay put as targets while the fighters
    // walk to them.
    Object* homes = Object::Create("FighterSeats", &root);
    Object* bars = Ui::CreateRect(ui, "FighterBars", RectLayout::Stretch())->gameObject();
    for (int i = 0; i < kBreakTheFightFighters; ++i) {
        // The index is shifted by one so that fighter 1 gets the far angle. With three fighters,
        // 0, 1 and 2 stand at 97, 217 and 337 degrees.
        float a = glm::radians(kFarFighterAngle + (i - 1) * 360.0f / kBreakTheFightFighters);
        glm::vec3 at = kRingCentre + glm::vec3(std::cos(a), 0, std::sin(a)) * kRingRadius;
        Object* o = Object::Create("Fighter" + std::to_string(i), fighters);
        o->transform.localPosition = at;
        o->transform.localRotation = Transform::LookRotation(glm::normalize(kRingCentre - at));
        auto* f = o->AddComponent<FightingStudent>();
        // A child of the fighter, so whatever is placed under it turns and walks along when
        // SendFighterHome moves the fighter.
        f->modelPos = Ref<Object>(Object::Create("ModelPos", o));
        Object* home = Object::Create("Seat" + std::to_string(i), homes);
        home->transform.localPosition = kHomes[i];
        f->finalPos = Ref<Object>(home);
        FighterBarUi(bars, i, *f);
        level->students.emplace_back(f);
    }
    bars->SetActive(false);
    level->studentBars = Ref<Object>(bars);
    level->studentAnimController = BreakTheFightStudentController();

    Object* class_ = Object::Create("Onlookers", &root);
    for (int seat : kOnlookerSeats) {
        Object* o = Object::Create("Onlooker" + std::to_string(seat), class_);
        o->transform.localPosition = RoomLayout::SeatPosition(seat);
        level->onlookerSpots.emplace_back(o);
    }
    level->onlookerAnimController = AskTheClassStudentController();
    level->brawlEffect = Ref<ParticleSystem>(BrawlEffect(root));

    // The fight bar, above the two choices.
    const float buttonsY = kBottomClear + kTwoButton.y * 0.5f + 10;
    // buttonsY is 130 + 105 + 10 = 245, so the buttons reach from 140 to 350 and this bar, pivoted
    // at its bottom, from 380 to 530.
    Image* barFrame = UiKit::RoundedPanel(
        ui, "FightBar", RectLayout::At({0.5f, 0}, {0, buttonsY + kTwoButton.y * 0.5f + 30}, {960, 150}, {0.5f, 0}), Palette::Hint);
    barFrame->raycastTarget = false;
    UiKit::Title(barFrame->gameObject(), "Label", RectLayout::At({0.5f, 1}, {0, -8}, {900, 60}, {0.5f, 1}),
                 "TAP FAST TO BREAK IT UP!", 44, Colors::White);
    // The insets leave a track of 900 by 50; the large one of 78 keeps it clear of the title,
    // which takes 8 + 60 = 68.
    Image* track = Ui::CreateImage(barFrame->gameObject(), "Track", RectLayout::Stretch(30, 22, 30, 78), ColorHex(0xFFFFFF, 0.25f));
    track->raycastTarget = false;
    Image* filler = Ui::CreateFilledImage(track->gameObject(), "Filler", RectLayout::Stretch(4, 4, 4, 4), Palette::Orange,
                                          Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0);
    filler->raycastTarget = false;
    barFrame->gameObject()->SetActive(false);
    level->fightBar = Ref<Object>(barFrame->gameObject());
    level->fightBarFiller = Ref<Image>(filler);

    // The level's View finds the two buttons under this object by the names given here. Centres at
    // -250 and 250 with a width of 470 leave a gap of 30 between them.
    Object* choices = Ui::CreateRect(ui, "Buttons", RectLayout::Stretch())->gameObject();
    Bind(Choice(choices, "BreakItUpButton", {-250, buttonsY}, kBreakRed, "BREAK IT UP!", 62), level,
         &BreakTheFightLevel::BreakItUpButton);
    Button* spray = Choice(choices, "SprayButton", {250, buttonsY}, kSprayTeal, "SPRAY", 68, ToolModels::SprayCloudIcon());
    Bind(spray, level, &BreakTheFightLevel::SprayButton);
    level->sprayAdIcon.emplace_back(spray->gameObject()->Find("AdIcon"));
    level->sprayIcon.emplace_back(spray->gameObject()->Find("Icon"));
    choices->SetActive(false);
    level->buttons = Ref<Object>(choices);

    // Takes up the same part of the screen as the choices (150 to 370 from the bottom), which
    // works because it is hidden on the tap and they appear 1.5 s later.
    Button* start = UiKit::BigButton(ui, "StartButton", RectLayout::At({0.5f, 0}, {0, kBottomClear + 20}, {820, 220}, {0.5f, 0}),
                                     Palette::Orange, "BREAK THE FIGHT", 80);
    Bind(start, level, &BreakTheFightLevel::BreakTheFightButton);
    level->startButton = Ref<Object>(start->gameObject());

    level->readyForClass = UiKit::PopBanner(ui, "ReadyForClassBanner", {0, 470}, {980, 340}, "READY FOR\nCLASS!", 130,
                                            ColorHex(0x3949AB), ColorHex(0xFFEB3B), true);
    level->whistleAudioClip = WhistleSound();

    // The extinguisher, on the close view.
    Object* reticle = ToolModels::Reticle(ui);
    auto* ext = fightCam->AddComponent<MultiAimFireExtinguisher>();
    // Two switches hold back the spray: this one, turned on by StartSpray, and the view object
    // itself, which stays inactive until the start tap.
    ext->SetEnabled(false);
    // The model hangs from the view and the nozzle is taken from the model, so the spray's
    // starting point follows every turn of the view.
    Object* model = ToolModels::ExtinguisherModel(*fightCam);
    ext->fireExtinguisher = Ref<Object>(model);
    ext->shootPoint = Ref<Object>(ToolModels::Nozzle(*model));
    ext->sprayBallPrefab = ToolModels::SprayBall();
    ext->reticle = Ref<Object>(reticle);
    ext->durationScaleUp = 1.0f;
    ext->durationScaleDown = 1.0f;
    ext->maxBallSize = 0.3f;
    ext->emptyRate = 0.5f;   // a fighter left for a moment keeps most of its bar
    // The same fighters in the same order as the level's list; RequiredReferences checks that the
    // two counts agree.
    for (const Ref<FightingStudent>& f : level->students) ext->students.push_back(f);
    // The puffs' parent sits under the root, not the view, so foam that has landed is not dragged
    // along when the view turns.
    Object* puffs = Object::Create("SprayPuffs", &root);
    ext->sprayparent = Ref<Object>(puffs);
    auto* hiss = fightCam->AddComponent<AudioSource>();
    hiss->clip = SprayHissLoop();
    hiss->loop = true;
    // ReturnToWork pauses the hiss through this reference; as the clip loops, it would not run out
    // by itself after the fight.
    ext->sprayLoopAudioSource = Ref<AudioSource>(hiss);
    level->fireExtinguisher = Ref<MultiAimFireExtinguisher>(ext);
}

// Pairs the level's name with its builder; none of the objects above exist until the builder is
// run on a root.
Template BreakTheFightLevelTemplate() { return {"BreakTheFightLevel", BuildBreakTheFightLevel}; }
