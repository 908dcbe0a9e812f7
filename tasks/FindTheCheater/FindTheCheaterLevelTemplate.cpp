#include "tasks/FindTheCheater/FindTheCheaterLevelTemplate.h"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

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
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tasks/FindTheCheater/CheaterStudent.h"
#include "tasks/FindTheCheater/FindTheCheaterLevel.h"
#include "tasks/FindTheCheater/FindTheCheaterLevelValues.h"
#include "tasks/FindTheCheater/LookAroundCam.h"

using json = nlohmann::json;

namespace {

// --- layout ---------------------------------------------------------------------------

constexpr const char* kCheatingLayer = "Cheating";
// The teacher's eyes at the front of the room, looking down the class; the look-around
// turns from here. The intro shot is a little higher and wider, over the same spot.
constexpr glm::vec3 kStandingPos{0, 2.1f, 4.45f};
constexpr glm::vec3 kStandingEuler{17, 180, 0};
constexpr glm::vec3 kIntroPos{0, 2.3f, 4.4f};
constexpr glm::vec3 kIntroEuler{20, 180, 0};
constexpr float kIntroFov = 62;
// Around a seated student's body and head (the seated pose sits kSeatForward back).
constexpr glm::vec3 kDetectCentre{0, 0.75f, -0.08f};
constexpr glm::vec3 kDetectSize{0.62f, 1.1f, 0.6f};

// Reference canvas (1080 x 1920), from the centre.
constexpr float kReticleSize = 150;
constexpr float kMeterSize = 250;
// The banner above the reticle and the badge under it, both clear of the meter and of the
// day bar at the top.
constexpr glm::vec2 kBannerCentre{0, 245};
constexpr glm::vec2 kBannerSize{900, 200};
constexpr glm::vec2 kBadgeCentre{0, -270};
constexpr glm::vec2 kBadgeSize{760, 210};
// Above the banner ad's strip along the bottom edge.
constexpr glm::vec2 kStartCentre{0, -640};
constexpr glm::vec2 kStartSize{780, 220};

// --- pictures ---------------------------------------------------------------------------

// The gaze mark: a ring with four ticks and a dot, white with a dark rim so it reads on
// any wall.
std::shared_ptr<Texture2D> ReticleTexture() {
    static auto tex = [] {
        auto t = Texture2D::Create(160, 160, Colors::Clear, "Reticle");
        Painter p(*t, 160);
        const Color rim = ColorHex(0x000000, 0.55f);
        const glm::vec2 c{0.5f, 0.5f};
        p.Ring(c, 0.33f, 0.075f, rim);
        p.Ring(c, 0.33f, 0.04f, Colors::White);
        for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)}) {
            p.Line(c + d * 0.2f, c + d * 0.47f, 0.07f, rim);
            p.Line(c + d * 0.21f, c + d * 0.46f, 0.035f, Colors::White);
        }
        p.Circle(c, 0.05f, rim);
        p.Circle(c, 0.03f, Colors::White);
        t->Apply();
        return t;
    }();
    return tex;
}

// A thick ring: the catch meter sweeps round it.
std::shared_ptr<Texture2D> MeterTexture() {
    static auto tex = [] {
        auto t = Texture2D::Create(200, 200, Colors::Clear, "CatchMeter");
        Painter p(*t, 200);
        p.Ring({0.5f, 0.5f}, 0.42f, 0.12f, Colors::White);
        t->Apply();
        return t;
    }();
    return tex;
}

// --- building ---------------------------------------------------------------------------

void BuildSeat(Object& parent, int index, FindTheCheaterLevel& level) {
    Object* seat = Object::Create("Student" + std::to_string(index), &parent);
    // Where the room's seat stands, for a room without seat anchors.
    seat->transform.localPosition = RoomLayout::SeatPosition(index);
    auto* st = seat->AddComponent<CheaterStudent>();
    Object* modelPos = Object::Create("ModelPos", seat);
    st->modelPos = Ref<Object>(modelPos);

    Object* detect = Object::Create("Detect", seat);
    auto* box = detect->AddComponent<BoxCollider>();
    box->center = kDetectCentre;
    box->size = kDetectSize;
    st->detectCollider = Ref<Object>(detect);
    st->cheatingLayer = kCheatingLayer;

    // Seen from the seat, column 0 is the left end of a row: its neighbour is on its right.
    const int column = index % RoomLayout::kColumns;
    st->Right = column < RoomLayout::kColumns - 1;
    st->Left = column > 0;

    level.students.emplace_back(st);
    level.roomSeats.push_back("Seat" + std::to_string(index));
}

}  // namespace

void BuildFindTheCheaterLevel(Object& root) {
    auto* level = root.AddComponent<FindTheCheaterLevel>();
    level->type = LevelType::FindTheCheater;
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;

    // The intro shot over the teacher's spot; a virtual camera on it lets the rig glide
    // here when the level starts without a fade.
    if (Object* cam = level->camPos.get()) {
        cam->transform.localPosition = kIntroPos;
        cam->transform.SetLocalEulerAngles(kIntroEuler);
        cam->AddComponent<VirtualCamera>()->fieldOfView = kIntroFov;
    }

    Object* students = Object::Create("Students", &root);
    for (int i = 0; i < kFindTheCheaterSeats; ++i) BuildSeat(*students, i, *level);

    // The standing view: the look-around turns the camera inside its fixed pivot.
    Object* pivot = Object::Create("StandingView", &root);
    pivot->transform.localPosition = kStandingPos;
    pivot->transform.SetLocalEulerAngles(kStandingEuler);
    Object* standing = Object::Create("StandingCam", pivot);
    auto* vcam = standing->AddComponent<VirtualCamera>();
    vcam->fieldOfView = 60;
    auto* look = standing->AddComponent<LookAroundCam>();
    look->cam = Ref<VirtualCamera>(vcam);
    look->level = Ref<FindTheCheaterLevel>(level);
    look->detectionLayer = 1 << LayerMask::AddLayer(kCheatingLayer);
    standing->SetActive(false);
    level->standingCam = Ref<Object>(standing);

    // The reticle in the middle of the screen, the catch meter round it.
    Object* r = Ui::CreateRect(ui, "Reticle", RectLayout::Centered({0, 0}, {kMeterSize, kMeterSize}))->gameObject();
    Image* track = UiKit::Picture(r, "MeterTrack", RectLayout::Stretch(), MeterTexture(), ColorHex(0x000000, 0.3f));
    (void)track;
    Image* meter = Ui::CreateFilledImage(r, "CatchMeter", RectLayout::Stretch(), Palette::Wrong,
                                         Image::FillMethod::Radial360, Image::FillOrigin::Top, 0);
    meter->sprite = Sprite(MeterTexture());
    meter->raycastTarget = false;
    Image* mark = UiKit::Picture(r, "Mark", RectLayout::Centered({0, 0}, {kReticleSize, kReticleSize}), ReticleTexture());
    look->reticleMark = Ref<Image>(mark);
    r->SetActive(false);
    level->reticle = Ref<Object>(r);
    level->cheaterFiller = Ref<Image>(meter);
    look->reticle = Ref<Object>(r);

    // The start control.
    Button* start = UiKit::BigButton(ui, "FindCheatersButton", RectLayout::Centered(kStartCentre, kStartSize),
                                     Palette::Orange, "FIND CHEATERS", 80);
    Ref<FindTheCheaterLevel> self(level);
    start->onClick.AddListener(level, [self] {
        if (FindTheCheaterLevel* l = self.get()) l->FindCheatersButton();
    });
    level->startButton = Ref<Object>(start->gameObject());

    // The task banner; its text is set when the exam starts.
    Ref<TweenAnimation> banner =
        UiKit::PopBanner(ui, "TaskBanner", kBannerCentre, kBannerSize, "Find 1 cheater", 110, Palette::Navy, Colors::White, true);
    if (TweenAnimation* b = banner.get()) {
        level->taskBanner = Ref<Object>(b->gameObject());
        if (Object* label = b->gameObject()->FindDeep("Label")) level->taskText = Ref<Text>(label->GetComponent<Text>());
    }

    // The catch badge: pops, holds and shrinks away by itself.
    Ref<TweenAnimation> badge =
        UiKit::PopBanner(ui, "Gotcha", kBadgeCentre, kBadgeSize, "GOTCHA!", 150, Palette::Wrong, Colors::White, false);
    if (TweenAnimation* b = badge.get()) {
        b->id = "scaleup";
        level->gotcha = Ref<Object>(b->gameObject());
    }

    // Until the first drag: how to look around.
    level->dragHint = Ref<Object>(UiKit::HintPill(ui, "DragHint", "DRAG TO LOOK", "Keep the cheater in the circle"));

    Object* loop = Object::Create("AimLoop", &root);
    auto* aim = loop->AddComponent<AudioSource>();
    aim->clip = AimLoop();
    aim->loop = true;
    level->aimLoopAudioSource = Ref<AudioSource>(aim);

    level->studentAnimController = FindTheCheaterStudentController();
    level->idleExpressions = {Expression::Idle, Expression::Nerd};
    level->cheatingExpressions = {Expression::TeethFace, Expression::HappyTeeth, Expression::Mouth};
    level->whistleAudioClip = WhistleSound();
    level->buzzerAudioClip = WrongBuzzerSound();
    level->maleHurrayAudioClip = MaleHurraySound();
    level->femaleHurrayAudioClip = FemaleHurraySound();
    level->levelCompleteAudioClip = LevelCompletePerfectSound();
}

Template FindTheCheaterLevelTemplate() { return {"FindTheCheaterLevel", BuildFindTheCheaterLevel}; }

// --- the tuning record -------------------------------------------------------------------

LevelValuesPtr ParseFindTheCheaterValues(const json& record, std::string& error) {
    const std::string range = "a whole number from 1 to " + std::to_string(kFindTheCheaterSeats);
    if (!record.is_object() || !record.contains("numOfCheaters")) {
        error = "needs \"numOfCheaters\", " + range + ", e.g. {\"numOfCheaters\": 2}";
        return nullptr;
    }
    for (auto it = record.begin(); it != record.end(); ++it)
        if (it.key() != "numOfCheaters") {
            error = "unknown field \"" + it.key() + "\"; the only field is \"numOfCheaters\"";
            return nullptr;
        }
    const json& n = record["numOfCheaters"];
    if (!n.is_number_integer()) {
        error = "\"numOfCheaters\" must be " + range;
        return nullptr;
    }
    const long long count = n.get<long long>();
    if (count < 1 || count > kFindTheCheaterSeats) {
        error = "\"numOfCheaters\" is " + std::to_string(count) + " but must be " + range +
                (count < 1 ? " (the exam needs a cheater to catch)"
                           : " (the class has " + std::to_string(kFindTheCheaterSeats) + " students)");
        return nullptr;
    }
    auto values = std::make_shared<FindTheCheaterLevelValues>();
    values->numOfCheaters = static_cast<int>(count);
    return values;
}
