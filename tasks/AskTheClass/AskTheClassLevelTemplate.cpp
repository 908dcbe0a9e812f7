/*
 * Builds the ask-the-class level as a tree of objects and turns its JSON tuning record into
 * question values. The builder starts from the shared level base, adds seats, cameras, bursts,
 * banner, buttons and hint cards under it, and leaves the level component a reference to the parts
 * it will drive. Screen parts made later are drawn over earlier ones, so the order of creation
 * matters. Taps travel back through listeners to the level or to a hint panel. The parser is
 * separate from the building: it gives back complete values, or null with a text naming what is
 * wrong in the record.
 */
#include "tasks/AskTheClass/AskTheClassLevelTemplate.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/CharacterAnimations.h"
#include "content/GameSounds.h"
#include "content/LevelBase.h"
#include "content/kit/Palette.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "content/Painter.h"
#include "content/Rooms.h"
#include "engine/Object.h"
#include "engine/anim/AnimatorController.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "tasks/AskTheClass/AskTheClassHintPanel.h"
#include "tasks/AskTheClass/AskTheClassLevel.h"
#include "tasks/AskTheClass/AskTheClassLevelValues.h"
#include "tasks/AskTheClass/AskTheClassStudent.h"
#include "tasks/Shared/CloseUpLight.h"
#include "tasks/Shared/RecordErrors.h"
#include "game/DayBar.h"

using json = nlohmann::json;

namespace {

// --- layout -------------------------------------------------------------------------

// The class takes the room's two middle rows: a portrait view from the board's end of the
// room frames them whole, where the front row's sides would fall off the screen.
constexpr int kFirstRoomSeat = 3;
// The asking view: over the teacher, from just inside the front wall; the level tilts it
// and picks its lens at start to fit the seats to the screen.
constexpr glm::vec3 kAskingCamPos{0, 2.7f, 4.75f};
// The close-up: in front of the standing student, well above the head and looking down at
// it, so the sight line clears the seated classmate in front (a back-row shot looks over
// the front row) and the face sits under the speech bubble, above the mark buttons.
constexpr glm::vec3 kCloseUpPos{0, 2.4f, 2.8f};
constexpr float kCloseUpPitch = 17;
constexpr float kCloseUpFov = 50;
constexpr float kAskingFov = 55;
// Hit box around a seated or standing student, generous for a finger.
constexpr glm::vec3 kHitCentre{0, 0.8f, 0};
// Centred at 0.8 and 1.6 tall, the box runs from the seat's origin up to 1.6.
// AskTheClassStudent::TapPoint is derived from the same two values, so resizing the box moves that
// point too.
constexpr glm::vec3 kHitSize{0.9f, 1.6f, 0.8f};
constexpr glm::vec3 kArrowPos{0, 1.75f, 0};
// The back row's arrows ride higher, so from the front of the room they stand clear above
// the front row's arrows instead of stacking on them.
constexpr float kBackRowArrowLift = 0.45f;

const Color kInk = Palette::Ink;
const Color kBannerBlue = Palette::Navy;
const Color kAskOrange = Palette::Orange;
const Color kRightGreen = Palette::Right;
const Color kWrongRed = Palette::Wrong;

// Reference-canvas layout (1080 x 1920), measured from the screen's centre.
constexpr glm::vec2 kBannerSize{1000, 270};
// The banner's start anchor, 60 above the middle of the screen. The end anchor is the banner's
// resting place near the top.
constexpr glm::vec2 kBannerStart{0, 60};
constexpr float kBannerTop = 620;         // from the top, when there is no day bar to clear
constexpr float kBelowDayBar = 16;        // gap under the day bar
constexpr float kQuestionFont = 76;
constexpr float kBubbleGap = 12;          // under the banner
constexpr glm::vec2 kBubbleSize{960, 260};
constexpr float kAnswerFont = 84;
constexpr glm::vec2 kAskCentre{0, -640};
constexpr glm::vec2 kAskSize{780, 220};
// Everything the player taps stays above the bottom edge's banner ad (about 100 units).
constexpr float kBottomClear = 130;
constexpr glm::vec2 kMarkSize{420, 260};
// The bottom edge of the canvas is at -960, so the centre is -960 + 130 + 130 = -700 and the
// button covers -830 to -570. Because half the height is part of the sum, the lower edge stays at
// -830 when kMarkSize changes.
constexpr float kMarkY = -960 + kBottomClear + kMarkSize.y * 0.5f;
// At a width of 420 each button spans 40 to 460 from the middle, which leaves 80 between the two
// and 80 to each side of the screen.
constexpr float kMarkX = 250;

// --- pictures -----------------------------------------------------------------------

// A white speech bubble with its tail at the bottom, pointing down at the student.
std::shared_ptr<Texture2D> BubbleTexture() {
    // The static keeps one shared texture: the first call makes it and later calls return the same
    // pointer. The other picture functions below work the same way, so painting into one of these
    // textures would change it wherever it is shown.
    static auto tex = [] {
        const int w = 470, h = 190;
        // With a unit of 1 the coordinates are plain pixels, and y runs upward, so the tail's tip
        // at y 0 is the bottom of the picture. The body starts at y 30, leaving the lowest 30 of
        // 190 pixels to the tail; BuildSeat's text inset relies on that share.
        return Painter::PaintLater(Texture2D::Create(w, h, Colors::Clear, "SpeechBubble"), 1, [=](Painter& p) {
            Color outline = ColorHex(0x37474F);
            p.RoundRect({0, 30}, {float(w), float(h)}, 46, outline);
            p.Polygon({{200, 36}, {250, 36}, {215, 0}}, outline);
            p.RoundRect({5, 35}, {w - 5.0f, h - 5.0f}, 41, Colors::White);
            // The white tail begins at y 40, inside the white body that begins at 35, so it covers
            // the stretch of outline between them and the two read as one shape. It must be
            // painted after both outlines.
            p.Polygon({{205, 40}, {244, 40}, {217, 8}}, Colors::White);
        });
    }();
    return tex;
}

// The screen border: opaque at the edges, clear in the middle, tinted by the image colour.
std::shared_ptr<Texture2D> BorderTexture() {
    static auto tex = [] {
        const int w = 135, h = 240;
        auto t = Texture2D::Create(w, h, Colors::Clear, "ScreenBorder");
        t->PaintLater([](Texture2D& t) {
            const float band = 16;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // Distance in texture pixels to the nearest edge, 0 on the outermost pixel.
                    // Taking the smallest of the four gives the frame the same thickness on each
                    // side. Stretched over a 1080 x 1920 canvas a pixel covers 8 units, so the
                    // band of 16 becomes 128 units wide.
                    float d = std::min({float(x), float(y), float(w - 1 - x), float(h - 1 - y)});
                    float a = std::clamp(1.0f - d / band, 0.0f, 1.0f);
                    // The curve a * a * (3 - 2a) eases the fade at both ends, so no hard line
                    // shows. At d = 4, a is 0.75 and the alpha about 0.84; at d = 8 both are 0.5;
                    // from d = 16 inward the clamp holds a at 0. The pixels are white so that the
                    // image colour alone decides the tint.
                    t.SetPixel(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
                }
        });
        t->Apply();
        return t;
    }();
    return tex;
}

std::shared_ptr<Texture2D> TickTexture() {
    static auto tex = [] {
        // The unit equals the side of the texture, so the points are fractions of the picture from
        // 0 to 1, and the stroke of 0.14 comes out about 18 pixels thick.
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "Tick"), 128, [=](Painter& p) {
            p.Polyline({{0.18f, 0.52f}, {0.42f, 0.26f}, {0.84f, 0.76f}}, 0.14f, Colors::White);
        });
    }();
    return tex;
}

std::shared_ptr<Texture2D> CrossTexture() {
    static auto tex = [] {
        return Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "Cross"), 128, [=](Painter& p) {
            p.Line({0.22f, 0.22f}, {0.78f, 0.78f}, 0.14f, Colors::White);
            p.Line({0.22f, 0.78f}, {0.78f, 0.22f}, 0.14f, Colors::White);
        });
    }();
    return tex;
}

std::shared_ptr<Texture2D> SmileyTexture() {
    static auto tex = [] {
        return Painter::PaintLater(Texture2D::Create(64, 64, Colors::Clear, "Smiley"), 64, [=](Painter& p) {
            // The darker disc goes first and the lighter one, smaller by 0.04, covers its middle.
            // What remains is a rim of about 2.6 pixels at this size.
            p.Circle({0.5f, 0.5f}, 0.47f, ColorHex(0xE0A800));
            p.Circle({0.5f, 0.5f}, 0.43f, ColorHex(0xFFD54F));
            p.Ellipse({0.35f, 0.62f}, {0.055f, 0.08f}, kInk);
            p.Ellipse({0.65f, 0.62f}, {0.055f, 0.08f}, kInk);
            // The angles from 200 to 340 pass through 270, the lowest point, so the ends of the
            // arc turn upward into a smile.
            p.Arc({0.5f, 0.5f}, {0.26f, 0.24f}, 200, 340, 0.06f, kInk);
        });
    }();
    return tex;
}

std::shared_ptr<Texture2D> QuestionMarkTexture() {
    static auto tex = [] {
        return Painter::PaintLater(Texture2D::Create(64, 64, Colors::Clear, "QuestionMark"), 64, [=](Painter& p) {
            p.Circle({0.5f, 0.5f}, 0.47f, ColorHex(0xB71C1C));
            p.Circle({0.5f, 0.5f}, 0.43f, ColorHex(0xEF5350));
            float height = 0.56f;
            // The glyph is centred by its measured width: starting half a width left of 0.5 puts
            // its middle on the disc's centre. Vertically, 0.22 is half of what the height leaves
            // over, (1 - 0.56) / 2, so a new height needs a new offset.
            float width = Painter::TextWidth("?", height);
            p.Text("?", {0.5f - width * 0.5f, 0.22f}, height, 0.1f, Colors::White);
        });
    }();
    return tex;
}

std::shared_ptr<AnimatorController> StudentController() { return AskTheClassStudentController(); }

// --- building ------------------------------------------------------------------------

using UiKit::Label;
using UiKit::Picture;

// A big coloured mark button with its tick or cross and its word.
Button* MarkButton(Object* parent, const std::string& name, const RectLayout& at, bool right) {
    Color c = right ? kRightGreen : kWrongRed;
    Button* b = Ui::CreateButton(parent, name, at, Colors::White);
    auto* img = b->gameObject()->GetComponent<Image>();
    // The green or red is painted into the tile, while the button's own colour stays white, so
    // that the white rim is not tinted along with the body.
    img->sprite = Sprite(TextureCache::RoundedTile(210, 130, 34, c, ColorHex(0xFFFFFF), 5));
    auto tex = right ? TickTexture() : CrossTexture();
    const char* word = right ? "RIGHT" : "WRONG";
    // The height picks the layout. The level's own marks are 260 high and come here: the icon is
    // min(150, 260 - 100) = 150 and fills 12 to 162 from the top, the word takes the lowest 88,
    // and 10 is left between them.
    if (at.sizeDelta.y >= 220) {   // the mark above the word
        float icon = std::min(150.0f, at.sizeDelta.y - 100);
        Picture(b->gameObject(), "Icon", RectLayout::At({0.5f, 1}, {0, -12}, {icon, icon}, {0.5f, 1}), tex);
        Label(b->gameObject(), "Label", RectLayout::At({0.5f, 0}, {0, 12}, {380, 76}, {0.5f, 0}), word, 60, Colors::White);
    } else {   // side by side on a low button
        // The hint cards' buttons are 170 high and come here: the icon is 120 wide and starts 14
        // from the left, so the word's area begins at 120 + 14 = 134, exactly where the icon ends.
        float icon = at.sizeDelta.y - 50;
        Picture(b->gameObject(), "Icon", RectLayout::At({0, 0.5f}, {14, 0}, {icon, icon}, {0, 0.5f}), tex);
        Label(b->gameObject(), "Label", RectLayout::Stretch(icon + 14, 10, 14, 10), word, 56, Colors::White);
    }
    return b;
}

// Sets up a burst of 12 sprites, 1.3 above the level's root. The smiley and the question mark
// share these numbers and differ only in name and texture, so tuning one tunes the other.
ParticleSystem* Burst(Object& root, const char* name, std::shared_ptr<Texture2D> tex) {
    Object* o = Object::Create(name, &root);
    o->transform.localPosition = {0, 1.3f, 0};
    auto* fx = o->AddComponent<ParticleSystem>();
    // It bursts about a metre from the close-up camera: small sprites read as a handful.
    fx->OneBurst(12);
    fx->duration = 0.2f;
    fx->shape = ParticleShape::Sphere;
    fx->radius = 0.12f;
    fx->startSpeed = {0.35f, 0.75f};
    fx->startLifetime = {0.9f, 1.3f};
    fx->startSize = {0.045f, 0.075f};
    fx->startRotation = {-20, 20};
    fx->drag = 1.2f;
    fx->gravity = -0.03f;   // drifts up
    fx->endSize = 1.3f;
    // White at zero alpha: the sprites fade out over their life instead of popping away at its
    // end.
    fx->endColor = {1, 1, 1, 0};
    // Lets the burst run at normal speed while game time is slowed or stopped.
    fx->useUnscaledTime = true;
    fx->texture = std::move(tex);
    return fx;
}

// Builds one seat and fills in its student's references. The arrow, the close-up camera and the
// bubble start inactive; the student's RaiseHands shows the arrow, GiveAnswer shows the bubble,
// and Sit hides all three again. The bubble hangs under the shared screen parent rather than under
// the seat, and each seat passes the same rectangle, so an answer appears in the same place
// whoever gives it.
void BuildSeat(Object& students, int index, AskTheClassLevel& level, Object* bubbles, const RectLayout& bubbleAt) {
    Object* seat = Object::Create("Student" + std::to_string(index), &students);
    // Where the room's seat stands, for a room without seat anchors.
    seat->transform.localPosition = RoomLayout::SeatPosition(kFirstRoomSeat + index);
    auto* st = seat->AddComponent<AskTheClassStudent>();
    auto* box = seat->AddComponent<BoxCollider>();
    box->center = kHitCentre;
    box->size = kHitSize;

    Object* modelPos = Object::Create("ModelPos", seat);
    st->modelPos = Ref<Object>(modelPos);

    Object* arrow = Object::Create("Arrow", seat);
    // Integer division turns a room seat number into its row. With three columns, for example,
    // index 2 is seat 5 in row 1, the same row as seat 3, while index 3 is seat 6 in row 2 and
    // gets the lift.
    bool backRow = (kFirstRoomSeat + index) / RoomLayout::kColumns > kFirstRoomSeat / RoomLayout::kColumns;
    arrow->transform.localPosition = kArrowPos + glm::vec3(0, backRow ? kBackRowArrowLift : 0, 0);
    arrow->transform.SetLocalEulerAngles({180, 0, 0});   // tip down, at the head
    // One material and one mesh, made with the first seat, serve all the arrows. Altering either
    // at run time would change every arrow at once.
    static MaterialPtr arrowMat = [] {
        auto m = Material::Create("AskArrow", ColorHex(0xFFD600));
        m->unlit = true;
        return m;
    }();
    static MeshPtr arrowMesh = MeshBuilder::Merge({
        MeshBuilder::At(MeshBuilder::Cone(0.14f, 0.22f), {0, 0.11f, 0}),
        MeshBuilder::At(MeshBuilder::Cylinder(0.055f, 0.2f), {0, -0.08f, 0}),
    });
    arrow->AddComponent<MeshRenderer>(arrowMesh, arrowMat);
    arrow->SetActive(false);
    st->arrow = Ref<Object>(arrow);

    Object* cam = Object::Create("AnswerCam", seat);
    cam->transform.localPosition = kCloseUpPos;
    // The camera stands in front of the seat, so the turn of 180 makes it look back at the
    // student.
    cam->transform.SetLocalEulerAngles({kCloseUpPitch, 180, 0});
    cam->AddComponent<VirtualCamera>()->fieldOfView = kCloseUpFov;
    cam->AddComponent<CloseUpLight>();
    cam->SetActive(false);
    st->answerCam = Ref<Object>(cam);

    Image* bubble = Picture(bubbles, "Bubble" + std::to_string(index), bubbleAt, BubbleTexture());
    // The text fills the body, above the tail (the bottom sixth of the picture).
    Text* said = Label(bubble->gameObject(), "AnswerText", RectLayout::Stretch(50, kBubbleSize.y * 0.16f + 16, 50, 16), "",
                       kAnswerFont, kInk);
    bubble->gameObject()->SetActive(false);
    st->speechBubble = Ref<Object>(bubble->gameObject());
    st->answerText = Ref<Text>(said);

    // The two lists grow in step, so students[i] belongs to roomSeats[i]: index 0 is Seat3 and
    // index 5 is Seat8. Adding to one without the other would pair students with the wrong seats.
    level.students.emplace_back(st);
    level.roomSeats.push_back("Seat" + std::to_string(kFirstRoomSeat + index));
}

// The words of one hint card. The panel receives both lines, one for a right answer and one for a
// wrong answer, and the card has a single text for them that starts out empty.
struct HintText {
    const char* title;
    const char* rightLine;
    const char* wrongLine;
};

// Each entry becomes one card, added to level.tutorialUi in this order. The loop in
// BuildAskTheClassLevel follows the size of this array, so a new entry needs no other count
// changed.
const HintText kHints[] = {
    {"IS THE ANSWER RIGHT?", "Yes, that is right! Tap RIGHT to score the question.",
     "No, that is wrong. Tap WRONG so another student can try."},
    {"NOW YOU MARK IT", "A right answer: tap RIGHT. Marking it wrong loses the question!",
     "A wrong answer: tap WRONG. Marking it right loses the question!"},
};

// Builds one hint card with its own pair of mark buttons. They call the panel's MarkButton, not
// the level's OnMarkButton, so a tap on a card goes through the panel first. The index must be a
// valid position in kHints.
void BuildHintPanel(Object* ui, int index, AskTheClassLevel& level) {
    const HintText& h = kHints[index];
    // Low on the screen, so the student saying the answer stays in view above it, and clear
    // of the banner ad along the bottom edge.
    Image* card = Ui::CreateImage(ui, "Hint" + std::to_string(index),
                                  RectLayout::At({0.5f, 0}, {0, kBottomClear - 10}, {1020, 380}, {0.5f, 0}), Colors::White,
                                  Sprite(TextureCache::RoundedTile(255, 95, 22, ColorHex(0xFFF8E7), kBannerBlue, 4)));
    Object* c = card->gameObject();
    auto* panel = c->AddComponent<AskTheClassHintPanel>();
    Label(c, "Title", RectLayout::At({0.5f, 1}, {0, -14}, {940, 56}, {0.5f, 1}), h.title, 50, kBannerBlue);
    Text* line = Label(c, "HintText", RectLayout::At({0.5f, 1}, {0, -70}, {960, 100}, {0.5f, 1}), "", 44, kInk, {.bold = false});
    line->minFontSize = 38;
    Button* right = MarkButton(c, "RightButton", RectLayout::At({0.5f, 0}, {-230, 18}, {380, 170}, {0.5f, 0}), true);
    Button* wrong = MarkButton(c, "WrongButton", RectLayout::At({0.5f, 0}, {230, 18}, {380, 170}, {0.5f, 0}), false);
    panel->level = Ref<AskTheClassLevel>(&level);
    panel->hintText = Ref<Text>(line);
    panel->rightButton = Ref<Button>(right);
    panel->wrongButton = Ref<Button>(wrong);
    panel->rightLine = h.rightLine;
    panel->wrongLine = h.wrongLine;
    // The listeners keep a Ref and look it up on each tap, so a tap that comes after the panel has
    // gone does nothing. The level's buttons use self in the same way.
    Ref<AskTheClassHintPanel> ref(panel);
    right->onClick.AddListener(panel, [ref] {
        if (AskTheClassHintPanel* p = ref.get()) p->MarkButton(true);
    });
    wrong->onClick.AddListener(panel, [ref] {
        if (AskTheClassHintPanel* p = ref.get()) p->MarkButton(false);
    });
    c->SetActive(false);
    level.tutorialUi.emplace_back(c);
}

}  // namespace

// BuildLevelBase has to come first: its taskUi is the parent of the screen parts, and
// level->dayBar is read soon after to place the banner. The remaining screen parts are then added
// from back to front.
void BuildAskTheClassLevel(Object& root) {
    auto* level = root.AddComponent<AskTheClassLevel>();
    level->type = LevelType::AskTheClass;
    LevelBaseParts parts = BuildLevelBase(root, *level);
    Object* ui = parts.taskUi;
    Ref<AskTheClassLevel> self(level);

    // The 3D parts.
    Object* students = Object::Create("Students", &root);
    // Under everything else of the task: a see-through frame, tinted after each mark.
    level->fadeScreenBorder = Ref<Image>(Picture(ui, "ScreenBorder", RectLayout::Stretch(), BorderTexture(),
                                                 Color(level->rightColor.r, level->rightColor.g, level->rightColor.b, 0)));
    // The banner settles just under the day bar, and the bubbles hang under the banner.
    float bannerTop = kBannerTop;
    // The sum works only for a bar pinned to the top edge, hence the test of both anchors;
    // otherwise 620 stays. The bar's lower edge is its position minus the part of its height below
    // the pivot. For a bar at y -40 with pivot 1 and height 120 that is -160, so the banner's top
    // is 160 + 16 = 176 below the screen's top.
    if (DayBar* bar = level->dayBar.get())
        if (auto* rt = bar->gameObject()->GetComponent<RectTransform>(); rt && rt->anchorMin.y == 1 && rt->anchorMax.y == 1)
            bannerTop = -(rt->anchoredPosition.y - rt->pivot.y * rt->sizeDelta.y) + kBelowDayBar;
    // Turns a distance from the screen's top into a rectangle placed by its centre. With a top of
    // 620 the 270-high banner is centred at -755 and ends at 890; the bubble then starts at 902
    // and, 260 high, is centred at -1032.
    auto fromTop = [](float top, glm::vec2 size) {
        return RectLayout::At({0.5f, 1}, {0, -(top + size.y * 0.5f)}, size, {0.5f, 0.5f});
    };
    RectLayout bannerAt = fromTop(bannerTop, kBannerSize);
    RectLayout bubbleAt = fromTop(bannerTop + kBannerSize.y + kBubbleGap, kBubbleSize);

    // One full-screen parent for the bubbles. Made here, it lies over the border but under the
    // banner, the buttons and the hint cards that follow.
    Object* bubbles = Ui::CreateRect(ui, "Bubbles", RectLayout::Stretch())->gameObject();
    for (int i = 0; i < kAskTheClassSeats; ++i) BuildSeat(*students, i, *level, bubbles, bubbleAt);

    Object* askingCam = Object::Create("AskingCam", &root);
    askingCam->transform.localPosition = kAskingCamPos;
    askingCam->transform.SetLocalEulerAngles({20, 180, 0});
    askingCam->AddComponent<VirtualCamera>()->fieldOfView = kAskingFov;
    askingCam->SetActive(false);
    level->askingCamPos = Ref<Object>(askingCam);

    level->smileyParticle = Ref<ParticleSystem>(Burst(root, "SmileyParticle", SmileyTexture()));
    level->questionMarkParticle = Ref<ParticleSystem>(Burst(root, "QuestionMarkParticle", QuestionMarkTexture()));

    // The banner and its two anchors.
    Object* start = Ui::CreateRect(ui, "BannerStart", RectLayout::Centered(kBannerStart, kBannerSize))->gameObject();
    // The end anchor takes the same rectangle the banner is built with, so a banner brought to it
    // stands exactly 12 above the bubbles.
    Object* end = Ui::CreateRect(ui, "BannerEnd", bannerAt)->gameObject();
    Image* banner = Picture(ui, "QuestionBanner", bannerAt,
                            TextureCache::RoundedTile(250, 75, 22, kBannerBlue, ColorHex(0xFFD54F), 4));
    Text* question =
        Label(banner->gameObject(), "QuestionText", RectLayout::Stretch(40, 20, 40, 20), "", kQuestionFont, Colors::White);
    question->minFontSize = 70;
    banner->gameObject()->SetActive(false);
    level->questionBanner = Ref<Object>(banner->gameObject());
    level->questionBannerText = Ref<Text>(question);
    level->questionBannerStartPos = Ref<Object>(start);
    level->questionBannerEndPos = Ref<Object>(end);

    // The ask button, shown from the start; the task hides it.
    Button* ask = Ui::CreateButton(ui, "AskButton", RectLayout::Centered(kAskCentre, kAskSize), Colors::White);
    ask->gameObject()->GetComponent<Image>()->sprite = Sprite(TextureCache::RoundedTile(195, 55, 20, kAskOrange, Colors::White, 3));
    Label(ask->gameObject(), "Label", RectLayout::Stretch(20, 10, 20, 10), "ASK THE CLASS", 80, Colors::White);
    ask->onClick.AddListener(level, [self] {
        if (AskTheClassLevel* l = self.get()) l->OnAskButton();
    });
    level->askTheClassQuestionButton = Ref<Object>(ask->gameObject());

    // The two marks.
    Button* right = MarkButton(ui, "RightButton", RectLayout::Centered({-kMarkX, kMarkY}, kMarkSize), true);
    Button* wrong = MarkButton(ui, "WrongButton", RectLayout::Centered({kMarkX, kMarkY}, kMarkSize), false);
    right->onClick.AddListener(level, [self] {
        if (AskTheClassLevel* l = self.get()) l->OnMarkButton(true);
    });
    wrong->onClick.AddListener(level, [self] {
        if (AskTheClassLevel* l = self.get()) l->OnMarkButton(false);
    });
    // There is no answer to mark yet, so both start hidden, unlike the ask button.
    right->gameObject()->SetActive(false);
    wrong->gameObject()->SetActive(false);
    level->RightButton = Ref<Button>(right);
    level->WrongButton = Ref<Button>(wrong);

    // The cards come last so that they lie over the level's own mark buttons. On a 1920-high
    // canvas a card covers 120 to 500 above the bottom edge, and the marks cover 130 to 390.
    for (int i = 0; i < static_cast<int>(std::size(kHints)); ++i) BuildHintPanel(ui, i, *level);

    level->studentAnimController = StudentController();
    level->idleExpressions = {Expression::Idle, Expression::Happy, Expression::Nerd, Expression::HappyTeeth};
    level->talkingExpressions = {Expression::Mouth, Expression::Idle};
    level->correctAnswerExpressions = {Expression::Happy, Expression::HappyTeeth};
    level->wrongAnswerExpressions = {Expression::Sad, Expression::Shocked};

    level->questionAppearAudioClip = QuestionAppearSound();
    level->correctAnswerAudioClip = RightDingSound();
    level->wrongAnswerAudioClip = WrongBuzzerSound();
    level->kidsClapAudioClip = KidsClapSound();
    level->maleHurrayAudioClip = MaleHurraySound();
    level->femaleHurrayAudioClip = FemaleHurraySound();
    level->levelCompleteAudioClip = LevelCompleteGoodSound();
}

// Hands over the build function without calling it, so no object exists until the template is
// used.
Template AskTheClassLevelTemplate() { return {"AskTheClassLevel", BuildAskTheClassLevel}; }

// --- the tuning record ---------------------------------------------------------------

namespace {
// Names a question for an error text by its zero-based index, with its statement when there is
// one. A statement longer than 40 is cut to 37 plus three dots, which makes 40 again. It is called
// before the entry is known to be an object, so it checks the type itself and falls back to a
// plain "question 2".
std::string Entry(size_t qi, const json& q) {
    std::string s = "question " + std::to_string(qi);
    if (q.is_object() && q.contains("questionStatement") && q["questionStatement"].is_string()) {
        std::string text = q["questionStatement"].get<std::string>();
        if (text.size() > 40) text = text.substr(0, 37) + "...";
        if (!text.empty()) s += " (\"" + text + "\")";
    }
    return s;
}
}  // namespace

// A missing or empty question list ends the parse at once. Later errors are collected instead, so
// one run reports them together. On success `error` is left untouched.
LevelValuesPtr ParseAskTheClassValues(const json& record, std::string& error) {
    std::vector<std::string> errors;
    auto values = std::make_shared<AskTheClassLevelValues>();
    // The order of these tests matters: `contains` must come before the square brackets, because
    // reading a missing key from a const json object is not allowed.
    if (!record.is_object() || !record.contains("questions") || !record["questions"].is_array() ||
        record["questions"].empty()) {
        error = "needs \"questions\": a list of at least one question, e.g. {\"questions\": [{\"questionStatement\": "
                "\"What is 2 + 2?\", \"answers\": [{\"answerStatement\": \"4\", \"isCorrect\": true}]}]}";
        return nullptr;
    }
    // The list has to name each field the parser reads at this level, so a new field must be added
    // here as well. The same holds for the two calls below.
    CheckKnownFields(record, {"questions"}, "the record", errors);
    const json& qs = record["questions"];
    for (size_t qi = 0; qi < qs.size(); ++qi) {
        const json& jq = qs[qi];
        std::string where = Entry(qi, jq);
        if (!jq.is_object()) {
            errors.push_back(where + ": must be an object with \"questionStatement\" and \"answers\"");
            continue;
        }
        CheckKnownFields(jq, {"questionStatement", "answers"}, where, errors);
        Question q;
        // A missing text does not skip the entry: its answers are still checked, so their errors
        // show up in the same run.
        if (!jq.contains("questionStatement") || !jq["questionStatement"].is_string() ||
            jq["questionStatement"].get<std::string>().empty())
            errors.push_back(where + ": needs \"questionStatement\", the text shown on the banner");
        else
            q.questionStatement = jq["questionStatement"].get<std::string>();
        // Without a list there is nothing to go through, and skipping the rest avoids a second
        // complaint about a missing right answer.
        if (!jq.contains("answers") || !jq["answers"].is_array() || jq["answers"].empty()) {
            errors.push_back(where + ": needs \"answers\", a list of 1 to " + std::to_string(kAskTheClassMaxAnswers) +
                             " answers");
            continue;
        }
        const json& as = jq["answers"];
        // Eight answers, for example, give "remove 2". The loop below still checks all eight.
        if (as.size() > static_cast<size_t>(kAskTheClassMaxAnswers))
            errors.push_back(where + ": has " + std::to_string(as.size()) + " answers but the class has " +
                             std::to_string(kAskTheClassSeats) + " students; remove " +
                             std::to_string(as.size() - kAskTheClassMaxAnswers));
        bool saidRight = false;
        // Made anew for each question, so two questions may share an answer text.
        std::set<std::string> seen;
        for (size_t ai = 0; ai < as.size(); ++ai) {
            const json& ja = as[ai];
            std::string aw = where + ", answer " + std::to_string(ai);
            if (!ja.is_object()) {
                errors.push_back(aw + ": must be an object with \"answerStatement\" and \"isCorrect\"");
                continue;
            }
            CheckKnownFields(ja, {"answerStatement", "isCorrect"}, aw, errors);
            Answer a;
            if (!ja.contains("answerStatement") || !ja["answerStatement"].is_string())
                errors.push_back(aw + ": needs \"answerStatement\", the text the student says (\"\" keeps the hand down)");
            else
                a.answerStatement = ja["answerStatement"].get<std::string>();
            // The field is optional: left out, the answer counts as wrong. A value such as "true"
            // in quotes is an error and also leaves it wrong.
            if (ja.contains("isCorrect") && !ja["isCorrect"].is_boolean())
                errors.push_back(aw + ": \"isCorrect\" must be true or false");
            else if (ja.contains("isCorrect"))
                a.isCorrect = ja["isCorrect"].get<bool>();
            // `insert` reports false when the text is already in the set. Empty texts are exempt,
            // since several students may keep their hands down. The comparison is exact, so "12"
            // and "12 " count as different.
            if (!a.answerStatement.empty() && !seen.insert(a.answerStatement).second)
                errors.push_back(aw + ": \"" + a.answerStatement + "\" is given twice; make every answer different");
            // A right answer with an empty text does not count, because that student never raises
            // a hand and so cannot be picked. A question with "" marked right and "13" marked
            // wrong is therefore rejected.
            if (a.isCorrect && !a.answerStatement.empty()) saidRight = true;
            q.answers.push_back(std::move(a));
        }
        if (!saidRight)
            errors.push_back(where + ": no right answer is said aloud, so the question could never be won; mark one "
                                     "answer with text \"isCorrect\": true");
        values->questions.push_back(std::move(q));
    }
    // Broken entries may already be in `values`, so a single error discards the whole result
    // rather than returning part of it.
    if (!errors.empty()) {
        error = JoinErrors(errors);
        return nullptr;
    }
    return values;
}
