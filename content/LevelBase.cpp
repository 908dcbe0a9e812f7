/*
 * Builds the parts every level shares: a camera marker, a teacher camera, two teachers and a
 * particle shower in the world, and the bell bar, day bar and completion card on a canvas.
 * BuildLevelBase is the entry point; its helpers each build one piece and, apart from the teacher
 * helper, store Refs to it in the Level, which is how the level reaches them later. Pieces for
 * later moments are built up front and left inactive, so showing one means activating it, not
 * creating it. The order of the calls on the canvas matters, because later children draw over
 * earlier ones.
 */
#include "content/LevelBase.h"

#include "content/Characters.h"
#include "content/Rooms.h"
#include "engine/Object.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"
#include "game/DayBar.h"
#include "content/kit/HudIcons.h"
#include "content/kit/TextureCache.h"
#include "content/kit/UiKit.h"
#include "content/Painter.h"
#include "game/Level.h"
#include "game/LevelCompleteShow.h"
#include "content/kit/Palette.h"
#include "game/Teacher.h"


namespace {
// Where the shared 3D parts stand, in the room's layout: the class camera at the back of
// the room looking at the board, the teacher at the teacher's spot facing the class.
constexpr glm::vec3 kCamPos{0, 1.7f, -4.2f};
constexpr glm::vec3 kCamEuler{8, 0, 0};
// Taken from the room's layout, so moving the teacher's spot there also moves the teacher camera
// and the shower, which are both placed relative to it.
constexpr glm::vec3 kTeacherPos = RoomLayout::kTeacherSpot;
// Looks down a little more than level, so the teacher stands in the top half of the view,
// above the level-complete card.
constexpr glm::vec3 kTeacherCamPos = kTeacherPos + glm::vec3(0, 1.75f, -3.0f);
// At 17 degrees down from 3 units away, the middle of the view drops 3 x tan 17, about 0.92, by
// the time it reaches the teacher. From a height of 1.75 that lands about 0.83 above the teacher's
// position, leaving the upper body in the top half. Changing the distance or height above calls
// for a new angle.
constexpr glm::vec3 kTeacherCamEuler{17, 0, 0};

const Color kInk = ColorHex(0x263238);
const Color kPanelCard = ColorHex(0xFFF8E7);

// Returns null when no teacher could be built, so callers must accept an empty result. The half
// turn makes the teacher face back towards the class and both cameras.
Teacher* MakeTeacher(Object& root, CharacterType type) {
    Teacher* t = BuildTeacher(root, type);
    if (!t) return nullptr;
    Object* o = t->gameObject();
    o->transform.localPosition = kTeacherPos;
    o->transform.SetLocalEulerAngles({0, 180, 0});
    o->SetActive(false);
    return t;
}

// The HUD's top row: cash on the left, settings on the right (the HUD canvas), and the
// bell's progress between them, all one height so they read as one bar.
Sprite DotSprite() {
    // One white disc serves both the grey places and the yellow dots, since each Image tints it
    // with its own colour. The radius 0.47 leaves 0.03 of the width clear on each side, about 2 of
    // 64 pixels, so the edge is not cut off.
    static Sprite s(TextureCache::Get("DayDot", [] {
        return Painter::PaintLater(Texture2D::Create(64, 64, Colors::Clear, "DayDot"), 64,
                              [](Painter& p) { p.Circle({0.5f, 0.5f}, 0.47f, Colors::White); });
    }));
    return s;
}

void BuildBellBar(Object* ui, Level& level) {
    RectTransform* bar = Ui::CreateRect(ui, "SchoolBellBar", RectLayout::At({0.5f, 1}, {60, -30}, {440, 120}, {0.5f, 1}));
    Object* b = bar->gameObject();
    // The right inset of 110 keeps the track clear of the bell at that end, except for 10 units
    // tucked under the 120 wide icon so that no gap shows. The insets of 28 leave a track 64 high
    // in the 120 high bar.
    Image* track = UiKit::RoundedPanel(b, "Track", RectLayout::Stretch(0, 28, 110, 28), ColorHex(0x263238, 0.8f));
    track->raycastTarget = false;
    // Starts empty at 0 and grows from the left, towards the bell.
    Image* filler = Ui::CreateFilledImage(track->gameObject(), "Filler", RectLayout::Stretch(10, 10, 10, 10),
                                          ColorHex(0x7CB342), Image::FillMethod::Horizontal, Image::FillOrigin::Left, 0);
    filler->raycastTarget = false;
    Image* icon = Ui::CreateImage(b, "BellIcon", RectLayout::At({1, 0.5f}, {0, 0}, {120, 120}, {1, 0.5f}),
                                  ColorHex(0xFFC107), UiKit::RoundedSprite());
    icon->type = Image::Type::Sliced;
    icon->raycastTarget = false;
    UiKit::Picture(icon->gameObject(), "Label", RectLayout::Stretch(14, 14, 14, 14), HudIcons::Bell(), kInk);
    // Created after the plain icon and 12 units larger, so it covers that icon completely while
    // active and nothing has to hide the plain one.
    Image* ringing = Ui::CreateImage(b, "BellRinging", RectLayout::At({1, 0.5f}, {0, 0}, {132, 132}, {1, 0.5f}),
                                     ColorHex(0xFF6F00), UiKit::RoundedSprite());
    ringing->type = Image::Type::Sliced;
    ringing->raycastTarget = false;
    UiKit::Picture(ringing->gameObject(), "Label", RectLayout::Stretch(12, 12, 12, 12), HudIcons::Bell(), Colors::White);
    // Swings from -18 to 18 degrees in 0.12 s and back again, 0.24 s for a full swing, repeating
    // without end. The motion stops only when something outside this function stops it or
    // deactivates the object.
    auto* swing = ringing->gameObject()->AddComponent<TweenAnimation>();
    swing->id = "Ring";
    swing->kind = TweenKind::LocalRotate;
    swing->useFrom = true;
    swing->from = {0, 0, -18, 0};
    swing->to = {0, 0, 18, 0};
    swing->duration = 0.12f;
    swing->loops = -1;
    swing->loopType = LoopType::Yoyo;
    ringing->gameObject()->SetActive(false);

    level.schoolBellBar = Ref<Object>(b);
    level.schoolBellFiller = Ref<Image>(filler);
    level.schoolBellIcon = Ref<Image>(icon);
    level.schoolBellAnimatedIcon = Ref<Object>(ringing->gameObject());
}

// A small pill under the top row: the day on the left, a dot per level on the right.
void BuildDayBar(Object* ui, Level& level) {
    Image* bg = UiKit::RoundedPanel(ui, "DayBar", RectLayout::At({0.5f, 1}, {0, -170}, {560, 84}, {0.5f, 1}),
                                    ColorHex(0x263238, 0.6f));
    bg->raycastTarget = false;
    Object* o = bg->gameObject();
    auto* bar = o->AddComponent<DayBar>();
    Text* label = Ui::CreateText(o, "DayText", RectLayout::At({0, 0.5f}, {24, 0}, {200, 70}, {0, 0.5f}), "DAY01", 50,
                                 Colors::White);
    label->bold = true;
    RectTransform* row = Ui::CreateRect(o, "Dots", RectLayout::At({1, 0.5f}, {-24, 0}, {300, 60}, {1, 0.5f}));
    // The places are all created at the row's centre and get their spacing from the DayBar below.
    // dotsBg and dots are filled in the same pass, so one index means the same place in both
    // lists.
    for (int i = 0; i < kDayBarDots; ++i) {
        Image* place = Ui::CreateImage(row->gameObject(), "Place" + std::to_string(i),
                                       RectLayout::Centered({0, 0}, {40, 40}), ColorHex(0x546E7A), DotSprite());
        Image* dot = Ui::CreateImage(place->gameObject(), "Dot", RectLayout::Centered({0, 0}, {30, 30}),
                                     ColorHex(0xFFD54F), DotSprite());
        place->raycastTarget = dot->raycastTarget = false;
        dot->transform().localScale = glm::vec3(0);   // hidden until shown as finished
        // The tween starts at scale 0, matching the scale set above, so there is no jump when it
        // plays. OutBack overshoots full size by about a tenth before settling: a 30 unit dot
        // peaks near 33, still inside its 40 unit place.
        auto* appear = dot->gameObject()->AddComponent<TweenAnimation>();
        appear->id = "Appear";
        appear->kind = TweenKind::Scale;
        appear->useFrom = true;
        appear->from = {0, 0, 0, 1};
        appear->to = {1, 1, 1, 1};
        appear->duration = 0.45f;
        appear->ease = Ease::OutBack;
        // Without this the dots could pop in by themselves, showing levels as finished before they
        // are.
        appear->autoPlay = false;
        bar->dotsBg.emplace_back(place->gameObject());
        bar->dots.emplace_back(appear);
    }
    // A pitch of 52 leaves 12 units between 40 unit places. Six of them side by side would span 5
    // x 52 + 40 = 300, exactly the row's width, so more dots need a smaller pitch or a wider row.
    bar->placeSpacing = 52;
    bar->dayText = Ref<Text>(label);
    o->SetActive(false);
    level.dayBar = Ref<DayBar>(bar);
}

// Best fit lets long text shrink to half the given size before it no longer fits: a size of 120
// may go down to 60.
Text* Label(Object* parent, const char* name, RectLayout at, const char* text, float size, Color color, bool bold) {
    Text* t = Ui::CreateText(parent, name, at, text, size, color);
    t->bold = bold;
    t->bestFit = true;
    t->minFontSize = size * 0.5f;
    return t;
}

// The card sits low, so the teacher's reaction stays in view above it (the teacher camera
// frames the teacher in the top half).
void BuildCompletePanel(Object* ui, Level& level) {
    // The dim is also the root of the panel, so one SetActive on it shows or hides the card and
    // everything on it.
    Image* dim = Ui::CreateImage(ui, "LevelCompletePanel", RectLayout::Stretch(), ColorHex(0x000000, 0.25f));
    Object* panel = dim->gameObject();
    auto* show = panel->AddComponent<LevelCompleteShow>();
    Image* card = UiKit::RoundedPanel(panel, "Card", RectLayout::At({0.5f, 0}, {0, 170}, {960, 980}, {0.5f, 0}),
                                      kPanelCard);
    Object* c = card->gameObject();
    Label(c, "Title", RectLayout::At({0.5f, 1}, {0, -24}, {880, 100}), "CLASS DISMISSED!", 76, kInk, true);
    Image* endOfDay = UiKit::RoundedPanel(c, "EndOfDayIcon", RectLayout::At({0.5f, 1}, {0, 50}, {560, 84}),
                                          ColorHex(0xF4511E));
    Label(endOfDay->gameObject(), "Label", RectLayout::Stretch(), "END OF THE DAY", 56, Colors::White, true);
    endOfDay->gameObject()->SetActive(false);

    RectTransform* starRow = Ui::CreateRect(c, "Stars", RectLayout::At({0.5f, 1}, {0, -130}, {560, 150}));
    // The middle star is larger and higher than its neighbours. Centres are 175 apart, so a 150
    // star beside a 120 one leaves 175 - 75 - 60 = 40 units between them.
    for (int i = 0; i < 3; ++i) {
        float size = i == 1 ? 150.0f : 120.0f;
        RectLayout at = RectLayout::At({0.5f, 0.5f}, {(i - 1) * 175.0f, i == 1 ? 10.0f : -8.0f}, {size, size});
        Image* slot = UiKit::Picture(starRow->gameObject(), "Star" + std::to_string(i), at, HudIcons::Star(),
                                     ColorHex(0xD7CCC8));
        // The gold star lies exactly over its grey slot as an inactive child. The show receives
        // the slot, so it has to reach the gold one through it.
        UiKit::Picture(slot->gameObject(), "Lit", RectLayout::Stretch(), HudIcons::Star(), Palette::Gold)
            ->gameObject()
            ->SetActive(false);
        show->stars.emplace_back(slot->gameObject());
    }

    Text* grade = Label(c, "GoodBadText", RectLayout::At({0.5f, 1}, {0, -285}, {880, 130}), "Good", 120,
                        ColorHex(0x2E7D32), true);
    Text* count = Label(c, "CorrectChoicesText", RectLayout::At({0.5f, 1}, {0, -410}, {880, 80}), "", 50, kInk, false);
    Text* reward = Label(c, "RewardText", RectLayout::At({0.5f, 1}, {0, -480}, {880, 150}), "$10", 140,
                         ColorHex(0x1B5E20), true);
    // Fills the same rectangle as the reward text in the same size and colour, so swapping one for
    // the other does not shift the figure. Being its child, it also disappears if the reward's
    // whole object is deactivated.
    Text* rewardCount = Label(reward->gameObject(), "Counting", RectLayout::Stretch(), "$0", 140, ColorHex(0x1B5E20), true);
    rewardCount->gameObject()->SetActive(false);

    Button* claim = UiKit::BigButton(c, "ClaimButton", RectLayout::At({0.5f, 0}, {0, 205}, {780, 160}),
                                     ColorHex(0x43A047), "CLAIM", 80);
    Button* twice = UiKit::BigButton(c, "DoublePayButton", RectLayout::At({0.5f, 0}, {0, 30}, {780, 160}),
                                     ColorHex(0xFB8C00), "2X PAY", 80);
    Image* ad = UiKit::RoundedPanel(twice->gameObject(), "AdItems",
                                    RectLayout::At({0, 0.5f}, {24, 0}, {130, 100}, {0, 0.5f}), ColorHex(0x6A1B9A));
    // Lets a tap on the badge reach the button beneath it.
    ad->raycastTarget = false;
    Text* adLabel = Label(ad->gameObject(), "Label", RectLayout::Stretch(), "AD", 56, Colors::White, true);
    UiKit::AdWaitSpinner(adLabel->gameObject(), RectLayout::Centered({0, 0}, {84, 84}));

    // The handlers capture a Ref and test it on each click, so a click does nothing once the level
    // is gone. A captured plain reference would dangle in that case.
    Ref<Level> self(&level);
    claim->onClick.AddListener(&level, [self] {
        if (Level* l = self.get()) l->ClaimButton();
    });
    twice->onClick.AddListener(&level, [self] {
        if (Level* l = self.get()) l->TripleClaimButton();
    });

    // Coins fly above the fade that starts with the claim.
    Canvas* coins = Ui::CreateCanvas("CoinCanvas", 1001, level.gameObject());
    // This layer hangs under the level's own object, not the panel, so hiding the panel does not
    // hide the coins. The coins are made once, inactive, and their number must stay tied to
    // kCoins.
    RectTransform* layer = Ui::CreateRect(coins->gameObject(), "Coins", RectLayout::Stretch());
    for (int i = 0; i < LevelCompleteShow::kCoins; ++i)
        UiKit::Picture(layer->gameObject(), "Coin" + std::to_string(i), RectLayout::Centered({0, 0}, {90, 90}),
                       HudIcons::Coin())
            ->gameObject()
            ->SetActive(false);

    // The show and the level both hold this same reward text, so a change made by either is seen
    // by the other.
    show->payLabel = Ref<Text>(reward);
    show->payCount = Ref<Text>(rewardCount);
    show->coinLayer = Ref<RectTransform>(layer);
    level.completeShow = Ref<LevelCompleteShow>(show);

    panel->SetActive(false);
    level.LevelCompletePanel = Ref<Object>(panel);
    level.endOfDayIcon = Ref<Object>(endOfDay->gameObject());
    level.goodBadText = Ref<Text>(grade);
    level.correctChoicesText = Ref<Text>(count);
    level.rewardText = Ref<Text>(reward);
    level.rewardAdItems = Ref<Object>(ad->gameObject());
}

void BuildShower(Object& root, Level& level) {
    Object* o = Object::Create("Shower", &root);
    // Hangs 3.2 above the teacher and 0.5 towards the teacher camera, so pieces fall in front of
    // the teacher.
    o->transform.localPosition = kTeacherPos + glm::vec3(0, 3.2f, -0.5f);
    o->transform.SetLocalEulerAngles({90, 0, 0});   // emits downwards
    auto* fx = o->AddComponent<ParticleSystem>();
    // Works together with the SetActive(false) below: the burst waits for the object to be
    // activated instead of running as the level loads.
    fx->playOnAwake = true;
    fx->duration = 2.5f;
    fx->looping = false;
    // 90 a second for 2.5 s gives about 225 pieces. The last can live another 2.5 s, so the object
    // should stay active for about 5 s to let them all fade out.
    fx->rateOverTime = 90;
    fx->shape = ParticleShape::Box;
    // Because the emitter is tipped by 90 degrees, the box is 4 wide and 1 deep in the room, with
    // the 0.2 as its height.
    fx->boxSize = {4, 1, 0.2f};
    fx->startSpeed = {0.5f, 1.5f};
    fx->startLifetime = {1.5f, 2.5f};
    fx->startSize = {0.06f, 0.12f};
    fx->gravity = 0.15f;
    fx->angularVelocity = {-180, 180};
    fx->randomColorBetween = true;
    fx->startColor = ColorHex(0xFFD54F);
    fx->startColorMax = ColorHex(0xE91E63);
    o->SetActive(false);
    level.shower = Ref<Object>(o);
}
}  // namespace

LevelBaseParts BuildLevelBase(Object& root, Level& level) {
    LevelBaseParts parts;
    parts.world = &root;

    // Only a marker holding a position and an angle; unlike TeacherCam it carries no camera
    // component.
    Object* camPos = Object::Create("CamPos", &root);
    camPos->transform.localPosition = kCamPos;
    camPos->transform.SetLocalEulerAngles(kCamEuler);
    level.camPos = Ref<Object>(camPos);

    Object* teacherCam = Object::Create("TeacherCam", &root);
    teacherCam->transform.localPosition = kTeacherCamPos;
    teacherCam->transform.SetLocalEulerAngles(kTeacherCamEuler);
    teacherCam->AddComponent<VirtualCamera>()->fieldOfView = 50;
    teacherCam->SetActive(false);
    level.teacherCam = Ref<Object>(teacherCam);

    // Both teachers are built on the same spot and left inactive, so only one should be activated
    // at a time. Either Ref is empty if its teacher could not be built.
    level.maleTeach = Ref<Teacher>(MakeTeacher(root, CharacterType::Male));
    level.femaleTeach = Ref<Teacher>(MakeTeacher(root, CharacterType::Female));

    Object* roomPos = Object::Create("RoomPos", &root);
    level.roomPos = Ref<Object>(roomPos);
    BuildShower(root, level);

    Canvas* canvas = Ui::CreateCanvas("LevelCanvas", 10, &root);
    parts.canvas = canvas;
    Object* ui = canvas->gameObject();
    // Created first so that task UI added under it stays below the bell bar, the day bar and the
    // completion panel.
    parts.taskUi = Ui::CreateRect(ui, "TaskUi", RectLayout::Stretch())->gameObject();
    BuildBellBar(ui, level);
    BuildCompletePanel(ui, level);
    BuildDayBar(ui, level);   // above the panel's dim: the finished level's dot pops in there
    return parts;
}
