/*
 * Builds the class selection screen as an object tree and hands back the ClassSelection component
 * wired to it. The tree has two halves: a 3D diorama, with a camera facing a scaled row of empty
 * spawn points, and a canvas with the title, pay plate, badge and buttons. Helper functions paint
 * the sprites, each once on first use, and the builder stores references to the parts in the
 * component's fields. Buttons call the component's methods through guarded listeners. The finished
 * tree is returned inactive, so the caller has to activate it.
 */
#include "content/ClassSelectionScreen.h"

#include <cmath>
#include <string>

#include "content/GameSounds.h"
#include "content/Painter.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/ClassSelection.h"

namespace {
// Applied to the whole row, so it also shrinks the local offsets of everything placed under the
// row.
constexpr float kRoomScale = 0.3f;
constexpr float kRoomSpacing = 4.0f;   // metres between miniature rooms

const Color kNavy = ColorHex(0x1A237E);
const Color kCrimson = ColorHex(0xC62828);
const Color kGold = ColorHex(0xFFD54F);

// A box by its centre, measured from the canvas's bottom-left corner.
RectLayout Box(float cx, float cy, float w, float h) { return RectLayout::At({0, 0}, {cx, cy}, {w, h}, {0.5f, 0.5f}); }

// White shapes, tinted by the images that show them.
using UiKit::RoundedSprite;

// Slicing keeps the corners the same size on boxes as different as the 160 x 260 arrows and the
// 1000 x 350 plate. The image's colour is left as it was.
void Rounded(Image* img) {
    img->sprite = RoundedSprite();
    img->type = Image::Type::Sliced;
}

// The static is filled on the first call and shared by later ones. Here the scale passed to
// PaintLater is 1 and shapes are given in pixels; the sprites that pass their texture size instead
// use coordinates from 0 to 1. The tails reach x = 64 while the band starts at 40, so the overlap
// leaves no gap.
Sprite RibbonSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(512, 128, Colors::Clear, "MenuRibbon"), 1, [=](Painter& p) {
            // Notched tails on both ends, a band across the middle.
            p.Polygon({{0, 8}, {64, 8}, {64, 112}, {0, 112}, {28, 60}}, ColorHex(0xFFFFFF, 0.75f));
            p.Polygon({{512, 8}, {448, 8}, {448, 112}, {512, 112}, {484, 60}}, ColorHex(0xFFFFFF, 0.75f));
            p.RoundRect({40, 0}, {472, 128}, 14, Colors::White);
            p.Rect({56, 10}, {456, 16}, ColorHex(0xFFE082));
            p.Rect({56, 112}, {456, 118}, ColorHex(0xFFE082));
        });
        return Sprite(tex);
    }();
    return s;
}

// Painted in its own colours, so the image that shows it is tinted plain white. The disc's radius
// of 0.39 stays inside the star's inner 0.42, which leaves a darker toothed rim around it.
Sprite RosetteSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(256, 256, Colors::Clear, "MenuRosette"), 256, [=](Painter& p) {
            p.Polygon(Painter::StarPoints({0.5f, 0.5f}, 0.49f, 0.42f, 16), ColorHex(0xFFB300));
            p.Circle({0.5f, 0.5f}, 0.39f, ColorHex(0xFFD54F));
            p.Ring({0.5f, 0.5f}, 0.35f, 0.015f, ColorHex(0xFFF8E1));
        });
        return Sprite(tex);
    }();
    return s;
}

Sprite StarSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, "MenuSparkle"), 128, [=](Painter& p) {
            p.Polygon({{0.5f, 0.98f}, {0.58f, 0.58f}, {0.98f, 0.5f}, {0.58f, 0.42f}, {0.5f, 0.02f}, {0.42f, 0.42f},
                       {0.02f, 0.5f}, {0.42f, 0.58f}},
                      Colors::White);
            p.Circle({0.5f, 0.5f}, 0.1f, Colors::White);
        });
        return Sprite(tex);
    }();
    return s;
}

// Both directions are made on the first call, whichever is asked for. The left one mirrors the
// right about x = 0.5: 0.36 becomes 0.64 and 0.66 becomes 0.34.
Sprite ChevronSprite(bool right) {
    auto make = [](bool r) {
        auto tex = Painter::PaintLater(Texture2D::Create(128, 128, Colors::Clear, r ? "MenuChevronRight" : "MenuChevronLeft"), 128, [=](Painter& p) {
            float x0 = r ? 0.36f : 0.64f, x1 = r ? 0.66f : 0.34f;
            p.Polyline({{x0, 0.18f}, {x1, 0.5f}, {x0, 0.82f}}, 0.14f, Colors::White);
        });
        return Sprite(tex);
    };
    static Sprite l = make(false), r = make(true);
    return right ? r : l;
}

// The "watch an ad" mark: a small screen with a play button and the letters AD.
Sprite AdIconSprite() {
    static Sprite s = [] {
        auto tex = Painter::PaintLater(Texture2D::Create(160, 128, Colors::Clear, "MenuAdIcon"), 1, [=](Painter& p) {
            p.RoundRect({4, 14}, {156, 124}, 18, Colors::White);
            p.RoundRect({14, 24}, {146, 114}, 12, ColorHex(0x4A148C));
            // The play triangle's tip sits at y = 69, halfway up the inner screen: (24 + 114) / 2.
            p.Polygon({{32, 44}, {32, 94}, {72, 69}}, Colors::White);
            p.Text("AD", {80, 52}, 32, 7, kGold);
            p.Rect({60, 0}, {100, 14}, Colors::White);   // the stand
        });
        return Sprite(tex);
    }();
    return s;
}

// Adds a scale tween that waits to be started. Each call adds another component, so one object can
// hold several, told apart by id. The pointer is returned so the caller can set a delay, loops or
// autoplay afterwards.
TweenAnimation* Animation(Object* o, const char* id, glm::vec3 from, glm::vec3 to, float seconds, Ease ease) {
    auto* a = o->AddComponent<TweenAnimation>();
    a->id = id;
    a->kind = TweenKind::Scale;
    a->useFrom = true;
    a->from = glm::vec4(from, 0);
    a->to = glm::vec4(to, 0);
    a->duration = seconds;
    a->ease = ease;
    a->autoPlay = false;
    return a;
}

void BuildSparkles(Object* ui, Object* sparkles) {
    struct Spot {
        float x, y, size, delay;
    };
    // Positions are canvas units, which works because the parent rect is stretched over the
    // canvas. A full pulse lasts 1.2 s (0.6 s each way) and the delays all differ within that
    // span, so no two stars beat together.
    const Spot spots[] = {{700, 1420, 70, 0.0f},  {1010, 1440, 90, 0.5f}, {1020, 1130, 60, 0.25f},
                          {740, 1170, 55, 0.8f},  {70, 700, 80, 0.35f},   {1010, 720, 70, 0.65f},
                          {160, 430, 55, 0.15f},  {920, 420, 60, 0.9f},   {540, 770, 50, 0.45f},
                          {280, 1400, 60, 0.7f}};
    (void)ui;
    int n = 0;
    for (const Spot& s : spots) {
        Image* star = Ui::CreateImage(sparkles, "Sparkle" + std::to_string(n++), Box(s.x, s.y, s.size, s.size),
                                      ColorHex(0xFFF59D), StarSprite());
        star->raycastTarget = false;
        auto* twinkle = Animation(star->gameObject(), "Twinkle", glm::vec3(0.3f), glm::vec3(1.15f), 0.6f, Ease::InOutSine);
        twinkle->delay = s.delay;
        twinkle->loops = -1;
        twinkle->loopType = LoopType::Yoyo;
        twinkle->autoPlay = true;   // twinkles from the start, unlike the badge's tweens
    }
}

// Fixes the font size by turning best fit off; the title and the pay text switch it back on for
// themselves.
Text* Label(Object* parent, const std::string& name, const RectLayout& layout, const std::string& text, float size,
            Color c, bool bold = true) {
    return UiKit::Label(parent, name, layout, text, size, c, {.bold = bold, .bestFit = false});
}
}  // namespace

// Values of maxOffers below 1 count as 1, so there is at least one spawn point and one matching
// row position. That number is fixed here; the rooms themselves are not created.
ClassSelection* BuildClassSelectionScreen(Object& parent, int maxOffers) {
    if (maxOffers < 1) maxOffers = 1;
    Object* root = Object::Create("ClassSelection", &parent);
    auto* cs = root->AddComponent<ClassSelection>();

    // --- the diorama ---
    Object* cam = Object::Create("ClassCam", root);
    // Far enough back that the room in view sits whole between the title and the pay plate.
    cam->transform.localPosition = {0, 3.9f, -6.6f};
    // From 3.9 m up, a 32 degree tilt meets the floor 3.9 / tan 32 = 6.2 m ahead, at about z =
    // -0.4, close to the row. Change height, distance and tilt together or the room drifts out of
    // the middle.
    cam->transform.SetLocalEulerAngles({32, 0, 0});
    auto* vcam = cam->AddComponent<VirtualCamera>();
    vcam->Priority = 30;
    vcam->fieldOfView = 52;
    cs->cam = Ref<Object>(cam);

    Object* ground = Object::Create("Ground", root);
    // Slightly below zero, so the ground does not coincide with surfaces at the rooms' floor
    // level.
    ground->transform.localPosition = {0, -0.02f, 4};
    ground->AddComponent<MeshRenderer>(MeshBuilder::Plane(80, 40), Material::Create("Ground", ColorHex(0x9CCC65)));

    Object* row = Object::Create("ClassParent", root);
    row->transform.localScale = glm::vec3(kRoomScale);
    cs->classParent = Ref<Object>(row);
    Object* positions = Object::Create("ClassPositions", root);
    for (int i = 0; i < maxOffers; ++i) {
        Object* spawn = Object::Create("Spawn" + std::to_string(i), row);
        // Divided by the row's scale so the spacing comes out in real metres. For i = 2 the local
        // x is 8 / 0.3 = 26.67, which the row shrinks back to 8; position 2 moves the row to -8,
        // and the room lands at x = 0. Both lists must keep the same index order.
        spawn->transform.localPosition = {i * kRoomSpacing / kRoomScale, 0, 0};
        cs->spawnPositions.emplace_back(spawn);
        // Sliding the row here brings room i in front of the camera.
        Object* pos = Object::Create("Position" + std::to_string(i), positions);
        pos->transform.localPosition = {-i * kRoomSpacing, 0, 0};
        cs->classPositions.emplace_back(pos);
    }

    // --- the screen ---
    Canvas* canvas = Ui::CreateCanvas("Canvas", 30, root);
    Object* ui = canvas->gameObject();

    // The top 190 units stay clear for the HUD (cash and settings).
    Ui::CreateImage(ui, "Header", Box(540, 1555, 1080, 330), ColorHex(0x1A237E, 0.9f));
    Label(ui, "Caption", Box(540, 1672, 1000, 80), "CHOOSE YOUR CLASS", 62, kGold);
    Image* topBanner = Ui::CreateImage(ui, "TopBanner", Box(540, 1530, 1060, 230), kCrimson, RibbonSprite());
    topBanner->raycastTarget = false;
    cs->topBannerBG = Ref<Image>(topBanner);
    Text* title = Label(ui, "Title", Box(540, 1530, 880, 170), "Class", 120, Colors::White);
    // Lets the text be fitted to its box, down to size 90.
    title->bestFit = true;
    title->minFontSize = 90;
    cs->titleText = Ref<Text>(title);

    // The badge and sparkles of the best offer.
    Object* sparkles = Ui::CreateRect(ui, "Sparkles", RectLayout::Stretch())->gameObject();
    BuildSparkles(ui, sparkles);
    cs->sparkles = Ref<Object>(sparkles);
    Image* badge = Ui::CreateImage(ui, "BestOffer", Box(890, 1290, 300, 300), Colors::White, RosetteSprite());
    badge->raycastTarget = false;
    badge->gameObject()->transform.SetLocalEulerAngles({0, 0, 12});
    // Child boxes are measured from the badge's own corner, so x = 150 is the middle of its 300
    // units. The labels tilt and scale with it.
    Label(badge->gameObject(), "Line1", Box(150, 178, 250, 86), "BEST", 72, ColorHex(0xB71C1C));
    Label(badge->gameObject(), "Line2", Box(150, 108, 250, 76), "OFFER", 58, ColorHex(0xB71C1C));
    // Zero scale keeps the badge invisible until its Appear tween is played.
    badge->gameObject()->transform.localScale = glm::vec3(0);
    cs->bestOffer = Ref<TweenAnimation>(
        Animation(badge->gameObject(), "Appear", glm::vec3(0), glm::vec3(1), 0.45f, Ease::OutBack));
    Animation(badge->gameObject(), "Disappear", glm::vec3(1), glm::vec3(0), 0.25f, Ease::InBack);

    // Browse arrows beside the room.
    Ref<ClassSelection> ref(cs);
    // One helper serves all four buttons by taking a member function pointer. The listener goes
    // through a Ref and does nothing once the component is gone.
    auto bind = [cs, ref](Button* b, void (ClassSelection::*fn)()) {
        b->onClick.AddListener(cs, [ref, fn] {
            if (ClassSelection* c = ref.get()) (c->*fn)();
        });
    };
    for (bool right : {false, true}) {
        Button* b = Ui::CreateButton(ui, right ? "NextButton" : "PrevButton",
                                     Box(right ? 985 : 95, 1010, 160, 260), ColorHex(0x1A237E, 0.8f));
        Rounded(b->GetComponent<Image>());
        Image* chevron = Ui::CreateImage(b->gameObject(), "Arrow", RectLayout::Centered({0, 0}, {130, 130}),
                                         Colors::White, ChevronSprite(right));
        // Leaves presses to the button's own image beneath.
        chevron->raycastTarget = false;
        bind(b, right ? &ClassSelection::Next : &ClassSelection::Prev);
        (right ? cs->nextButton : cs->prevButton) = Ref<Button>(b);
    }

    // The pay plate: always there; its banners glow for the best offer.
    Image* plate = Ui::CreateImage(ui, "PayPlate", Box(540, 545, 1000, 350), ColorHex(0x1A237E, 0.9f));
    Rounded(plate);
    plate->raycastTarget = false;
    Image* priceBanner = Ui::CreateImage(ui, "PriceBanner", Box(540, 690, 820, 130), kCrimson, RibbonSprite());
    priceBanner->raycastTarget = false;
    cs->priceBannerBG = Ref<Image>(priceBanner);
    Label(ui, "PayCaption", Box(540, 692, 700, 100), "PAY PER LEVEL", 68, Colors::White);
    Image* payBg = Ui::CreateImage(ui, "PayBG", Box(540, 500, 920, 200), ColorHex(0x7B1FA2));
    Rounded(payBg);
    payBg->raycastTarget = false;
    cs->payBG = Ref<Image>(payBg);
    Text* pay = Label(ui, "PayText", Box(540, 500, 900, 190), "$10 - $20", 150, Colors::White);
    pay->bestFit = true;
    pay->minFontSize = 100;
    cs->payBarText = Ref<Text>(pay);
    cs->premiumSalaryColor = kGold;
    cs->simpleSalaryColor = Colors::White;

    // Taking the offer: plainly, or through a rewarded ad.
    Button* confirm = Ui::CreateButton(ui, "ConfirmButton", Box(540, 215, 800, 200), ColorHex(0x43A047),
                                       "TAKE THIS CLASS", 84, Colors::White);
    Rounded(confirm->GetComponent<Image>());
    // The lookup relies on CreateButton having been given a caption; the ad button below has none
    // and builds its own labels.
    confirm->GetComponentInChildren<Text>(true)->bold = true;
    bind(confirm, &ClassSelection::ConfirmButton);
    cs->confirmButton = Ref<Button>(confirm);

    // Occupies exactly the same box as the plain confirm button, so only one of the two should be
    // active at a time. The screen starts with the plain one.
    Button* confirmAd = Ui::CreateButton(ui, "ConfirmAdButton", Box(540, 215, 800, 200), ColorHex(0xEF6C00));
    Rounded(confirmAd->GetComponent<Image>());
    Image* adIcon = Ui::CreateImage(confirmAd->gameObject(), "AdIcon", RectLayout::At({0, 0.5f}, {40, 0}, {175, 140}, {0, 0.5f}),
                                    Colors::White, AdIconSprite());
    adIcon->raycastTarget = false;
    UiKit::AdWaitSpinner(adIcon->gameObject(), RectLayout::At({0, 0.5f}, {75, 0}, {110, 110}, {0, 0.5f}));
    // The icon ends at x = 215 and the text starts at 230. This label's lower edge and the smaller
    // line's upper edge meet at y = -22.
    Label(confirmAd->gameObject(), "Label", RectLayout::At({0, 0.5f}, {230, 28}, {540, 100}, {0, 0.5f}), "WATCH AD", 88,
          Colors::White)
        ->alignment = TextAnchor::MiddleLeft;
    Label(confirmAd->gameObject(), "SubLabel", RectLayout::At({0, 0.5f}, {232, -52}, {540, 60}, {0, 0.5f}),
          "to take this class", 46, ColorHex(0xFFF3E0), false)
        ->alignment = TextAnchor::MiddleLeft;
    bind(confirmAd, &ClassSelection::ConfirmAdButton);
    confirmAd->gameObject()->SetActive(false);
    cs->confirmAdButton = Ref<Button>(confirmAd);

    cs->bestOfferAudioClip = GameSounds::Get().fanfare;

    // Camera, rooms and canvas all hang under the root, so this one switch hides or shows them
    // together.
    root->SetActive(false);
    return cs;
}
