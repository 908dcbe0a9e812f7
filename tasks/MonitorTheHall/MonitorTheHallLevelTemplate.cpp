/*
 * Builds the hall patrol level in code and reads its tuning record. The level component is made
 * first, then the shared level base, the hallway, the cameras, the students, the dialogs and
 * buttons, the tools and the sounds, and each step stores in the level the references it will need
 * at play time. One table of standing spots ties the two halves together: its order gives the
 * order of the level's students, and the record's task lists are checked against that same order.
 * The parser needs no built level and returns either complete values or null with a message.
 */
#include "tasks/MonitorTheHall/MonitorTheHallLevelTemplate.h"

#include <set>

#include <nlohmann/json.hpp>

#include "content/CharacterAnimations.h"
#include "content/Characters.h"
#include "content/GameSounds.h"
#include "content/LevelBase.h"
#include "content/Painter.h"
#include "content/Rooms.h"
#include "content/kit/Palette.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "game/Teacher.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevel.h"
#include "tasks/MonitorTheHall/MonitorTheHallLevelValues.h"
#include "tasks/Shared/FireExtinguisher.h"
#include "tasks/Shared/HallStudents.h"
#include "tasks/Shared/StunGun.h"
#include "tasks/Shared/ToolModels.h"

using json = nlohmann::json;

namespace {

// --- the hall (hallway-local, see content/Rooms.h) ---
constexpr glm::vec3 kCamStart{0, 1.6f, 4.0f};
constexpr float kTurnPitch = 24;   // the view dips a little onto a student at the side
// The position of an entry in kSpots is the student's index in the level and the index of its task
// list in the record, so reordering the table also reassigns the lists.
struct Spot {
    const char* name;
    HallStudentType type;
    glm::vec3 at;
    float yaw;   // standing pose before the teacher arrives
};
// Normal students chat along the hall (facing down it) and turn to the teacher; the bully
// faces the victim.
const Spot kSpots[] = {
    {"Student0", HallStudentType::Normal, {-1.2f, 0, -4.5f}, 160},
    {"Student1", HallStudentType::Normal, {1.2f, 0, -18.0f}, 200},
    {"Bully", HallStudentType::Bully, {0.5f, 0, -27.0f}, -90},
    {"Victim", HallStudentType::Victim, {-0.75f, 0, -27.3f}, 90},
};
// This stands 1.4 units short of the far wall's inner face, which is at z = -32.
constexpr glm::vec3 kTeacherAt{0, 0, -30.6f};
// The camera is 2.7 units up the hall from the teacher and already past the standing spots of the
// bully (z = -27) and the victim (z = -27.3), so neither stands between it and the teacher.
constexpr glm::vec3 kTeacherCamAt{0, 1.75f, -27.9f};

// --- the screen (reference canvas, 1080 x 1920) ---
constexpr float kBottomClear = 130;   // the banner ad's strip
// With centres at x = -250 and 250, two of these leave a gap of 30 between them and reach 485 to
// each side, inside the 540 of half the canvas.
constexpr glm::vec2 kTwoButton{470, 200};
constexpr float kRowGap = 20;
const Color kLetGo = Palette::Right;
const Color kPrincipal = Palette::Wrong;
const Color kStun = ColorHex(0x1E88E5);
const Color kSpray = ColorHex(0x00897B);

using UiKit::Label;
using UiKit::Picture;

// A task line's card, the size it is drawn at: a tinted strip with its tick or cross.
std::shared_ptr<Texture2D> TaskCard(bool good) {
    static std::shared_ptr<Texture2D> tex[2];
    // A reference to the cache slot, so the assignment below fills the cache. Each kind is painted
    // on first use and then shared by all the rows and by the level's good and bad sprites.
    auto& t = tex[good ? 1 : 0];
    if (t) return t;
    // Keep these equal to the row size in TaskLine, or the card and its mark are stretched.
    const int w = 900, h = 92;
    t = Texture2D::Create(w, h, Colors::Clear, good ? "GoodTask" : "BadTask");
    Painter p(*t, 1);
    Color edge = good ? ColorHex(0x2E7D32) : ColorHex(0xC62828);
    // The full strip goes down first in the edge colour and a paler one inset by 5 covers it,
    // which leaves a 5 pixel border.
    p.RoundRect({0, 0}, {float(w), float(h)}, 26, edge);
    p.RoundRect({5, 5}, {w - 5.0f, h - 5.0f}, 22, good ? ColorHex(0xDDF2DE) : ColorHex(0xFFDADA));
    glm::vec2 c{62, h * 0.5f};
    p.Circle(c, 32, edge);
    if (good) {
        // Offsets are from the circle's centre with y pointing up: a short stroke down to the
        // right, then a long one up.
        p.Polyline({c + glm::vec2(-19, 0), c + glm::vec2(-6, -15), c + glm::vec2(20, 15)}, 9, Colors::White);
    } else {
        p.Line(c + glm::vec2(-15, -15), c + glm::vec2(15, 15), 9, Colors::White);
        p.Line(c + glm::vec2(-15, 15), c + glm::vec2(15, -15), 9, Colors::White);
    }
    t->Apply();
    return t;
}

// The tick or cross used as the burst's particle. It is painted once per kind, in coordinates that
// run from 0 to 1 because the painter's scale is the texture's size, unlike TaskCard, which works
// in pixels.
std::shared_ptr<Texture2D> MarkTexture(bool good) {
    static std::shared_ptr<Texture2D> tex[2];
    auto& t = tex[good ? 1 : 0];
    if (t) return t;
    t = Texture2D::Create(64, 64, Colors::Clear, good ? "HallTick" : "HallCross");
    Painter p(*t, 64);
    p.Circle({0.5f, 0.5f}, 0.47f, good ? ColorHex(0x1B5E20) : ColorHex(0xB71C1C));
    if (good) {
        p.Polyline({{0.26f, 0.52f}, {0.43f, 0.33f}, {0.75f, 0.7f}}, 0.12f, Colors::White);
    } else {
        p.Line({0.3f, 0.3f}, {0.7f, 0.7f}, 0.12f, Colors::White);
        p.Line({0.3f, 0.7f}, {0.7f, 0.3f}, 0.12f, Colors::White);
    }
    t->Apply();
    return t;
}

std::shared_ptr<Texture2D> BoltTexture() {
    // The lambda runs once, on the first call; later calls return the same texture.
    static auto t = [] {
        auto tex = Texture2D::Create(64, 64, Colors::Clear, "BoltIcon");
        Painter p(*tex, 64);
        p.Polygon({{0.58f, 0.96f}, {0.22f, 0.45f}, {0.46f, 0.45f}, {0.38f, 0.04f}, {0.8f, 0.58f}, {0.54f, 0.58f}},
                  ColorHex(0xFFEB3B));
        tex->Apply();
        return tex;
    }();
    return t;
}

// The burst of a right or a wrong choice, over the student's head.
ParticleSystem* Burst(Object& root, const char* name, bool good) {
    Object* o = Object::Create(name, &root);
    auto* fx = o->AddComponent<ParticleSystem>();
    fx->OneBurst(14);
    fx->duration = 0.2f;
    fx->shape = ParticleShape::Sphere;
    fx->radius = 0.15f;
    fx->startSpeed = {0.4f, 0.9f};
    fx->startLifetime = {0.9f, 1.3f};
    fx->startSize = {0.08f, 0.14f};
    fx->drag = 1.2f;
    fx->gravity = -0.03f;
    fx->endSize = 1.3f;
    // White with zero alpha, so the marks fade out while they grow by the end size.
    fx->endColor = {1, 1, 1, 0};
    // Keeps the burst at normal speed when game time is slowed or stopped, in step with the tweens
    // made by Move, which are unscaled too.
    fx->useUnscaledTime = true;
    fx->texture = MarkTexture(good);
    return fx;
}

// A choice button: its colour, word and optional icon; the tools carry both an ad badge
// and a plain icon, shown by the level from the remote flags.
Button* Choice(Object* parent, const char* name, glm::vec2 centre, Color c, const char* word,
               std::shared_ptr<Texture2D> icon = nullptr) {
    // The anchor is the middle of the bottom edge and the pivot is the button's own centre, so a
    // centre of {-250, 240} lies left of the middle and 240 up.
    Button* b = UiKit::BigButton(parent, name, RectLayout::At({0.5f, 0}, centre, kTwoButton, {0.5f, 0.5f}), c, word, 68);
    // This creates the \"AdIcon\" and \"Icon\" children that the level builder later looks up by
    // name on the tool buttons; a button without an icon has neither.
    if (icon) ToolModels::ToolButtonIcons(b, icon);
    return b;
}

// Connects a click to a level method without arguments. The listener holds a Ref and looks it up
// at each click, so a click that comes after the level is gone does nothing.
template <class F>
void Bind(Button* b, MonitorTheHallLevel* level, F fn) {
    Ref<MonitorTheHallLevel> self(level);
    b->onClick.AddListener(level, [self, fn] {
        if (MonitorTheHallLevel* l = self.get()) (l->*fn)();
    });
}

// Adds one tween that waits to be started, since autoPlay is off. Several tweens on an object may
// share an id and so form one move, as \"Escape\" does with its turn and its walk. A relative
// target is an offset from where the object stands, otherwise it is the final value. The tween is
// returned so that the caller can replace the linear ease.
TweenAnimation* Move(Object* o, const char* id, TweenKind kind, glm::vec3 to, float seconds, float delay, bool relative) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->id = id;
    a->kind = kind;
    a->to = glm::vec4(to, 0);
    a->relative = relative;
    a->duration = seconds;
    a->delay = delay;
    a->autoPlay = false;
    a->unscaled = true;
    a->ease = Ease::Linear;
    return a;
}

// Makes one student with its hidden skeleton and its waiting moves, and appends it to the level's
// list. Only the x of camPath is used, to tell which side of the camera's line the student stands
// on.
void BuildStudent(Object& parent, const Spot& spot, MonitorTheHallLevel& level, const glm::vec3& camPath) {
    Object* o = Object::Create(spot.name, &parent);
    o->transform.localPosition = spot.at;
    o->transform.SetLocalEulerAngles({0, spot.yaw, 0});
    auto* st = o->AddComponent<HallStudents>();
    st->type = spot.type;
    Object* modelPos = Object::Create("ModelPos", o);
    st->modelPos = Ref<Object>(modelPos);
    st->level = Ref<Level>(&level);

    Object* skel = Instantiate(XRaySkeleton(), o);
    skel->name = "Skeleton";
    if (auto* sk = skel->GetComponent<SkinnedMeshRenderer>()) {
        // The skeleton is hidden twice, by its renderer and by its inactive object, so showing it
        // takes both switches. The references are kept here for that.
        sk->SetEnabled(false);
        st->skeletonRenderer = Ref<SkinnedMeshRenderer>(sk);
    }
    st->skeletonAnim = Ref<Animator>(skel->GetComponent<Animator>());
    skel->SetActive(false);

    // The moves: facing the teacher, and walking off.
    st->dotanim = Ref<Object>(o);
    // Zero faces up the hall towards the arriving camera, which suits the bully and the victim
    // near the middle.
    float faceYaw = 0;
    // Students at the side turn across the hall instead: Student0 at x = -1.2 gets 90 and looks
    // towards +x, Student1 at x = 1.2 gets -90 and looks towards -x.
    if (spot.type == HallStudentType::Normal) faceYaw = spot.at.x > camPath.x ? -90 : 90;
    Move(o, "FacePlayer", TweenKind::LocalRotate, {0, faceYaw, 0}, 0.4f, 0, false)->ease = Ease::OutQuad;
    switch (spot.type) {
        case HallStudentType::Normal:   // back up the hall, behind the teacher
            Move(o, "Escape", TweenKind::LocalRotate, {0, 0, 0}, 0.3f, 0, false);
            // The walk starts at 0.25 s, just before the 0.3 s turn ends, so the two blend. The
            // sideways part takes the student closer to the wall and out of the middle: Student0
            // goes from x = -1.2 to -1.92, still inside the wall face at -2.
            Move(o, "Escape", TweenKind::LocalMove, {spot.at.x * 0.6f, 0, 7}, 3.0f, 0.25f, true);
            break;
        case HallStudentType::Bully:    // off to the principal's office
            Move(o, "Escape", TweenKind::LocalRotate, {0, 180, 0}, 0.3f, 0, false);
            // From (0.5, -27) this ends at (0, -30.2), just in front of the teacher's place at z =
            // -30.6.
            Move(o, "Escape", TweenKind::LocalMove, {-0.5f, 0, -3.2f}, 2.5f, 0.25f, true);
            break;
        case HallStudentType::Victim:   // runs off down the hall
            Move(o, "Escape", TweenKind::LocalRotate, {0, 200, 0}, 0.2f, 0, false);
            // This ends at z = -31.8, only 0.2 short of the far wall, so a longer run would go
            // through it.
            Move(o, "Escape", TweenKind::LocalMove, {-0.8f, 0, -4.5f}, 1.6f, 0.15f, true);
            break;
    }
    // Appending in call order is what makes kSpots index and student index agree.
    level.students.emplace_back(st);
}

// Invisible walls for the aim rays: a spray or a shot that misses the students lands here.
void BuildHallColliders(Object& hall) {
    Object* c = Object::Create("Colliders", &hall);
    // The inner faces enclose x from -2 to 2, y from 0 to 3.2 and z from -32 to 6 (centre -13,
    // half length 19). The near end has no wall; the camera starts at z = 4 and looks the other
    // way.
    struct Box {
        const char* name;
        glm::vec3 centre, size;
    } boxes[] = {{"Floor", {0, -0.05f, -13}, {4, 0.1f, 38}},
                 {"Ceiling", {0, 3.25f, -13}, {4, 0.1f, 38}},
                 {"WallL", {-2.05f, 1.6f, -13}, {0.1f, 3.2f, 38}},
                 {"WallR", {2.05f, 1.6f, -13}, {0.1f, 3.2f, 38}},
                 {"FarWall", {0, 1.6f, -32.05f}, {4, 3.2f, 0.1f}}};
    for (const Box& b : boxes) {
        Object* o = Object::Create(b.name, c);
        o->transform.localPosition = b.centre;
        o->AddComponent<BoxCollider>()->size = b.size;
    }
}

// Builds row i of the task dialog and appends its text and its card in the same call, so
// tasksTexts[i] and tasksBg[i] belong to the same row. Rows must therefore be made in order from
// 0.
Object* TaskLine(Object* card, int i, MonitorTheHallLevel& level) {
    // Row i begins 100 + i * 102 below the card's top, so row 2 begins at 304. The first 100 leave
    // room for the title.
    const float rowH = 92, top = 100;
    Image* bg = Ui::CreateImage(card, "Task" + std::to_string(i),
                                RectLayout::At({0.5f, 1}, {0, -(top + i * (rowH + 10))}, {900, rowH}, {0.5f, 1}),
                                Colors::White);
    bg->raycastTarget = false;
    bg->sprite = Sprite(TaskCard(true));
    // The left inset of 124 keeps the words clear of the mark, whose circle reaches 62 + 32 = 94.
    Text* t = Label(bg->gameObject(), "Text", RectLayout::Stretch(124, 8, 24, 8), "", 46, Palette::Ink);
    t->alignment = TextAnchor::MiddleLeft;
    level.tasksTexts.emplace_back(t);
    level.tasksBg.emplace_back(bg);
    return bg->gameObject();
}

}  // namespace

// The student types in hall order, copied from kSpots once. The parser uses it to check a record
// without building the level.
const std::vector<HallStudentType>& HallLayout() {
    static const std::vector<HallStudentType> layout = [] {
        std::vector<HallStudentType> v;
        for (const Spot& s : kSpots) v.push_back(s.type);
        return v;
    }();
    return layout;
}

// The level component has to exist before anything else here, because the base, the students and
// the button listeners all take it. The base must come next: it supplies the UI parent, the
// cameras and the teachers that are moved below.
void BuildMonitorTheHallLevel(Object& root) {
    auto* level = root.AddComponent<MonitorTheHallLevel>();
    level->type = LevelType::MonitorTheHall;
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;

    // The hallway instead of a classroom.
    Object* hall = Object::Create("Hall", &root);
    HallwayTemplate().build(*hall);
    BuildHallColliders(*hall);
    // The base's room anchor is given up: the reference is cleared and the object renamed, so a
    // search for \"RoomPos\" no longer finds it.
    level->roomPos = Ref<Object>();
    if (Object* rp = root.Find("RoomPos")) rp->name = "NoRoom";

    // The level's own camera position and the walking camera below get the same position and
    // angle, so the patrol begins from the view that camPos gives.
    level->camPos->transform.localPosition = kCamStart;
    level->camPos->transform.SetLocalEulerAngles({0, 180, 0});
    Object* cam = Object::Create("PlayerCam", &root);
    cam->transform.localPosition = kCamStart;
    cam->transform.SetLocalEulerAngles({0, 180, 0});
    cam->AddComponent<VirtualCamera>()->fieldOfView = 60;
    level->playerCam = Ref<Object>(cam);
    // These anchors carry only a rotation; their position is never set. Looking down the hall is
    // yaw 180, so 90 (towards +x) is a turn to the left and 270 (towards -x) a turn to the right.
    auto anchor = [&](const char* name, float yaw, float pitch) {
        Object* a = Object::Create(name, &root);
        a->transform.SetLocalEulerAngles({pitch, yaw, 0});
        return Ref<Object>(a);
    };
    level->leftRot = anchor("LeftRot", 90, kTurnPitch);
    level->rightRot = anchor("RightRot", 270, kTurnPitch);
    level->straightRot = anchor("StraightRot", 180, 0);

    // The teacher waits by the principal's door, shot from the hall.
    for (Teacher* t : {level->maleTeach.get(), level->femaleTeach.get()})
        if (t) {
            // Yaw 0 faces the teacher up the hall, towards the teacher camera, which looks back at
            // yaw 180 and tilted 8 degrees.
            t->gameObject()->transform.localPosition = kTeacherAt;
            t->gameObject()->transform.SetLocalEulerAngles({0, 0, 0});
        }
    level->teacherCam->transform.localPosition = kTeacherCamAt;
    level->teacherCam->transform.SetLocalEulerAngles({8, 180, 0});
    if (Object* s = level->shower.get()) s->transform.localPosition = kTeacherAt + glm::vec3(0, 3.0f, 0.6f);

    Object* students = Object::Create("Students", &root);
    for (const Spot& s : kSpots) BuildStudent(*students, s, *level, kCamStart);
    // Three of the four spots are judged, the two normal students and the bully. Adding or
    // removing a judged spot means changing kPayDivisor as well.
    level->studentsToDecipline = MonitorTheHallLevel::kPayDivisor;
    level->studentAnimController = MonitorTheHallStudentController();

    // One pair of bursts serves the whole hall, so they hang on the root and not on a student.
    level->correctParticle = Ref<ParticleSystem>(Burst(root, "CorrectParticle", true));
    level->wrongParticle = Ref<ParticleSystem>(Burst(root, "WrongParticle", false));

    // The task-list dialog, above the two buttons.
    const float buttonsY = kBottomClear + kTwoButton.y * 0.5f + 10;
    // With the buttons centred at 130 + 100 + 10 = 240, the panel starts at 240 + 100 + 24 = 364.
    // Its height repeats TaskLine's numbers, 100 above the rows and 102 per row, so a change to
    // the row size or gap must be made in both places.
    Image* dialog = UiKit::RoundedPanel(ui, "TaskDialog", RectLayout::At({0.5f, 0}, {0, buttonsY + kTwoButton.y * 0.5f + 24},
                                                                         {980, 100 + kHallTaskLines * 102.0f + 14}, {0.5f, 0}),
                                        Palette::Paper);
    dialog->raycastTarget = false;
    UiKit::Title(dialog->gameObject(), "Title", RectLayout::At({0.5f, 1}, {0, -14}, {900, 90}, {0.5f, 1}),
                 "TODAY'S TASKS", 58, Palette::Navy);
    for (int i = 0; i < kHallTaskLines; ++i) TaskLine(dialog->gameObject(), i, *level);
    level->studentTaskDialog = Ref<Object>(dialog->gameObject());
    level->goodTaskBg = Sprite(TaskCard(true));
    level->badTaskBg = Sprite(TaskCard(false));

    // The normal and the bully set place LET GO and PRINCIPAL at the same spots, under the same
    // object names and with the same handlers. A search by name has to start from the right
    // parent, and just one set should be visible at a time.
    Object* normal = Ui::CreateRect(ui, "NormalButtons", RectLayout::Stretch())->gameObject();
    Bind(Choice(normal, "LetGoButton", {-250, buttonsY}, kLetGo, "LET GO"), level, &MonitorTheHallLevel::LetGoButton);
    Bind(Choice(normal, "PrincipalButton", {250, buttonsY}, kPrincipal, "PRINCIPAL"), level,
         &MonitorTheHallLevel::SendToPrincipleOffice);
    level->normalStudentButtons = Ref<Object>(normal);

    // The bully: four choices in two rows, the tools on top.
    const float toolsY = buttonsY + kTwoButton.y + kRowGap;
    // The lower row is centred at 240, which puts the tools row at 240 + 200 + 20 = 460.
    Object* bully = Ui::CreateRect(ui, "BullyButtons", RectLayout::Stretch())->gameObject();
    Bind(Choice(bully, "LetGoButton", {-250, buttonsY}, kLetGo, "LET GO"), level, &MonitorTheHallLevel::LetGoButton);
    Bind(Choice(bully, "PrincipalButton", {250, buttonsY}, kPrincipal, "PRINCIPAL"), level,
         &MonitorTheHallLevel::SendToPrincipleOffice);
    Button* stun = Choice(bully, "StunButton", {-250, toolsY}, kStun, "STUN", BoltTexture());
    Button* spray = Choice(bully, "SprayButton", {250, toolsY}, kSpray, "SPRAY", ToolModels::SprayCloudIcon());
    Bind(stun, level, &MonitorTheHallLevel::StunButton);
    Bind(spray, level, &MonitorTheHallLevel::SprayButton);
    // The icons are found by the names that ToolButtonIcons gives them, so this has to follow the
    // creation of the buttons.
    level->stunAdIcon.emplace_back(stun->gameObject()->Find("AdIcon"));
    level->stunIcon.emplace_back(stun->gameObject()->Find("Icon"));
    level->sprayAdIcon.emplace_back(spray->gameObject()->Find("AdIcon"));
    level->sprayIcon.emplace_back(spray->gameObject()->Find("Icon"));
    level->bullyStudentButtons = Ref<Object>(bully);

    // A slim card just above the tools: the bully and the victim stand above it in the frame.
    Image* bd = UiKit::RoundedPanel(ui, "BullyDialog", RectLayout::At({0.5f, 0}, {0, toolsY + kTwoButton.y * 0.5f + 18}, {980, 150}, {0.5f, 0}),
                                    Palette::Paper);
    // The card covers 578 to 728 above the bottom edge: 460 for the tools row, 100 for half a
    // button and a gap of 18.
    bd->raycastTarget = false;
    UiKit::Title(bd->gameObject(), "Title", RectLayout::At({0.5f, 1}, {0, -8}, {900, 64}, {0.5f, 1}), "BULLY CAUGHT!", 52,
                 Palette::Wrong);
    // The top inset of 72 is the title's offset of 8 plus its height of 64, so the line starts
    // right below the title.
    Label(bd->gameObject(), "Line", RectLayout::Stretch(30, 10, 30, 72), "Picking on a classmate. What will you do?", 40,
          Palette::Ink, {.bold = false});
    level->bullyStudentDialog = Ref<Object>(bd->gameObject());

    // It spans 150 to 370 above the bottom edge and so lies over the place of the lower choice
    // buttons; the two must not be up together.
    Button* start = UiKit::BigButton(ui, "StartButton", RectLayout::At({0.5f, 0}, {0, kBottomClear + 20}, {780, 220}, {0.5f, 0}),
                                     Palette::Orange, "START PATROL", 80);
    Bind(start, level, &MonitorTheHallLevel::StartMonitoring);
    level->startButton = Ref<Object>(start->gameObject());

    // The tools, on the walking camera.
    Object* reticle = ToolModels::Reticle(ui);
    ToolModels::FillBar bar = ToolModels::SprayBar(ui, 540);
    // The orb and the sparks hang on the root, not on the camera, so they don't swing along when
    // the view turns.
    Object* effects = Object::Create("ToolEffects", &root);
    auto* gun = cam->AddComponent<StunGun>();
    // The tool sits on the camera from the start but stays switched off until it is chosen; the
    // extinguisher below is treated the same way.
    gun->SetEnabled(false);
    Object* gunModel = ToolModels::StunGunModel(*cam);
    gun->gun = Ref<Object>(gunModel);
    // The muzzle is part of the gun model, which is a child of the camera, so shots start from
    // wherever the view has moved to.
    gun->shootPoint = Ref<Object>(ToolModels::Muzzle(*gunModel));
    gun->shootOrb = Ref<Object>(ToolModels::StunOrb(*effects));
    gun->lightning = Ref<ParticleSystem>(ToolModels::Sparks(*effects));
    gun->reticle = Ref<Object>(reticle);
    gun->shootAudioClip = StunShotSound();
    auto* zap = effects->AddComponent<AudioSource>();
    zap->clip = StunZapLoop();
    zap->loop = true;
    gun->zapLoopAudioSource = Ref<AudioSource>(zap);
    level->stunGun = Ref<StunGun>(gun);

    auto* ext = cam->AddComponent<FireExtinguisher>();
    ext->SetEnabled(false);
    Object* extModel = ToolModels::ExtinguisherModel(*cam);
    ext->fireExtinguisher = Ref<Object>(extModel);
    ext->shootPoint = Ref<Object>(ToolModels::Nozzle(*extModel));
    ext->sprayBallPrefab = ToolModels::SprayBall();
    ext->fillerBar = Ref<Object>(bar.bar);
    ext->filler = Ref<Image>(bar.filler);
    // Both tools share this one reticle, so only one of them may be switched on at a time.
    ext->reticle = Ref<Object>(reticle);
    ext->durationScaleUp = 1.2f;
    ext->durationScaleDown = 1.2f;
    ext->maxBallSize = 0.35f;
    // The parent for sprayed balls is outside the camera, so puffs already in the air keep their
    // place in the hall.
    Object* puffs = Object::Create("SprayPuffs", &root);
    ext->sprayparent = Ref<Object>(puffs);
    auto* hiss = cam->AddComponent<AudioSource>();
    hiss->clip = SprayHissLoop();
    hiss->loop = true;
    ext->sprayLoopAudioSource = Ref<AudioSource>(hiss);
    level->fireExtinguisher = Ref<FireExtinguisher>(ext);

    // Footsteps, hiss and zap each have a looping source of their own, so stopping one leaves the
    // others alone.
    auto* steps = root.AddComponent<AudioSource>();
    steps->clip = FootstepsLoop();
    steps->loop = true;
    level->footStepLoop = Ref<AudioSource>(steps);

    level->clickAudioClip = ButtonClickSound();
    level->happyAudioClip = RightDingSound();
    level->sadAudioClip = WrongBuzzerSound();
    level->maleHurrayAudioClip = MaleHurraySound();
    level->femaleHurrayAudioClip = FemaleHurraySound();
    level->levelCompleteAudioClip = LevelCompleteGoodSound();
}

// Nothing is built here; the template pairs a name with the build function, which makes the tree
// when it is called on a root object.
Template MonitorTheHallLevelTemplate() { return {"MonitorTheHallLevel", BuildMonitorTheHallLevel}; }

// --- the tuning record ---

LevelValuesPtr ParseMonitorTheHallValues(const json& record, std::string& error) {
    // Filled in list order while problems are gathered in errors, so one run can report several
    // mistakes. The values are returned only if there were none.
    auto values = std::make_shared<MonitorTheHallLevelValues>();
    const std::vector<HallStudentType>& layout = HallLayout();
    // A wrong outer shape ends the parse at once, since there would be no lists to check. The
    // order of the tests matters: the const lookup of a missing key is undefined in this JSON
    // library, so contains has to come first.
    if (!record.is_object() || !record.contains("tasksData") || !record["tasksData"].is_array()) {
        error = "needs \"tasksData\": one task list per student, e.g. {\"tasksData\": [{\"tasks\": [{\"taskText\": "
                "\"Homework handed in\", \"isCorrect\": true}]}]}";
        return nullptr;
    }
    // A misspelt top-level field is reported instead of being ignored. Extra fields inside a
    // student or a task are not checked.
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.key() != "tasksData") {
            error = "unknown field \"" + it.key() + "\"; the record has only \"tasksData\"";
            return nullptr;
        }
    const json& lists = record["tasksData"];
    std::vector<std::string> errors;
    // A layout problem is noted but does not stop the parse, so faults in the lists are reported
    // along with it.
    if (std::string bad = MonitorTheHallLevel::CheckLayout(layout, lists.size()); !bad.empty()) errors.push_back(bad);
    for (size_t i = 0; i < lists.size(); ++i) {
        std::string where = "student " + std::to_string(i);
        const json& l = lists[i];
        TaskData data;
        if (!l.is_object() || !l.contains("tasks") || !l["tasks"].is_array()) {
            errors.push_back(where + ": needs \"tasks\", a list of lines");
            // An empty entry keeps the later lists at their students' indices.
            values->tasksData.push_back(data);
            continue;
        }
        const json& tasks = l["tasks"];
        // Too many lines is an error, yet the lines are still checked below. The unsigned
        // subtraction can't wrap, because this branch runs only when the size is above the limit.
        if (tasks.size() > static_cast<size_t>(kHallTaskLines))
            errors.push_back(where + ": has " + std::to_string(tasks.size()) + " tasks but the dialog shows " +
                             std::to_string(kHallTaskLines) + "; remove " + std::to_string(tasks.size() - kHallTaskLines));
        for (size_t k = 0; k < tasks.size(); ++k) {
            const json& t = tasks[k];
            std::string tw = where + ", task " + std::to_string(k);
            HallStudentTask task;
            // Each test protects the next: the text is read only once it is known to be there and
            // to be a string, as get would throw on another type.
            if (!t.is_object() || !t.contains("taskText") || !t["taskText"].is_string() ||
                t["taskText"].get<std::string>().empty()) {
                errors.push_back(tw + ": needs \"taskText\", the line shown in the dialog");
                continue;
            }
            task.taskText = t["taskText"].get<std::string>();
            // The field is optional; without it the task keeps the default of HallStudentTask.
            if (t.contains("isCorrect")) {
                if (!t["isCorrect"].is_boolean()) errors.push_back(tw + ": \"isCorrect\" must be true or false");
                else task.isCorrect = t["isCorrect"].get<bool>();
            }
            data.tasks.push_back(task);
        }
        values->tasksData.push_back(std::move(data));
    }
    // This walks the layout and not the lists, so a normal student whose list is missing
    // altogether is caught too. The bully and the victim may have an empty list.
    for (size_t i = 0; i < layout.size(); ++i)
        if (layout[i] == HallStudentType::Normal && (i >= lists.size() || !lists[i].is_object() ||
                                                     !lists[i].contains("tasks") || lists[i]["tasks"].empty()))
            errors.push_back("student " + std::to_string(i) + " is judged by its list but has no tasks; give it 1 to " +
                             std::to_string(kHallTaskLines));
    if (!errors.empty()) {
        error.clear();
        // At most the first five problems are joined with \"; \"; any further ones show up once
        // these are mended.
        for (size_t i = 0; i < errors.size() && i < 5; ++i) error += (i ? "; " : "") + errors[i];
        return nullptr;
    }
    return values;
}
