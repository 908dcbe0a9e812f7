/*
 * Plays a user against the UI controls: it injects pointer events, steps the engine a frame so
 * that they are handled, and reads back values, anchors and scroll positions. Image and line tests
 * need no input; they fill a UiMesh directly and judge it by area, index count and vertex
 * positions. The fixture makes its canvas in SetUp, once its engine exists, and ScrollTest adds a
 * scroll view on top of that. The rest covers the lifetimes of event listeners and tweens on
 * images, which must end with their targets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UILine.h"
#include "engine/ui/Ui.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiTweens.h"

namespace {

class UiControlsTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = Ui::CreateCanvas("Canvas"); }
    Object* root() { return canvas->gameObject(); }
    void Step() { engine.Step(1 / 60.f); }
    void Down(glm::vec2 p) { Input::InjectPointer(PointerAction::Down, p), Step(); }
    void MoveTo(glm::vec2 p) { Input::InjectPointer(PointerAction::Move, p), Step(); }
    void Up(glm::vec2 p) { Input::InjectPointer(PointerAction::Up, p), Step(); }
    void Tap(glm::vec2 p) { Down(p), Up(p); }
    // A screen point at normalised position t along a slider's knob travel.
    static glm::vec2 Along(Slider* s, float t) {
        // The handle's parent is the track, so t = 0 and t = 1 are the two ends of the knob's
        // travel. t is not clamped: 2.0 gives a point past the end, used to test the slider's own
        // limit.
        RectTransform* track = s->handleRect->gameObject()->parent()->GetComponent<RectTransform>();
        Rect r = track->GetRect();
        return track->LocalToScreenPoint({r.x + r.width * t, r.center().y});
    }

    Engine engine;
    Canvas* canvas = nullptr;
};

struct SwitchCase {
    const char* name;
    bool toggleOnTap;
    float start;
    float tapAt;   // normalised along the track
    float expected;
};

// With toggleOnTap a tap flips the state wherever it lands, so 0.2 on an off switch gives 1.
// Without it the tapped position is rounded to a whole number, so 0.7 gives 1 and 0.3 gives 0.
TEST_F(UiControlsTest, SliderAsASwitch) {
    const SwitchCase cases[] = {
        {"switch: tap the off knob turns it on", true, 0, 0, 1},
        {"switch: tap the on knob turns it off", true, 1, 1, 0},
        {"switch: tap the far side moves it there", true, 0, 1, 1},
        {"switch: tap the near side of an on switch", true, 1, 0, 0},
        {"switch: tap the off side of an off switch still flips", true, 0, 0.2f, 1},
        {"plain whole-number slider: tap the knob keeps it", false, 0, 0, 0},
        {"plain whole-number slider: tap past the middle rounds up", false, 0, 0.7f, 1},
        {"plain whole-number slider: tap short of the middle rounds down", false, 1, 0.3f, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Canvas* cv = Ui::CreateCanvas("Canvas");
        Slider* s = Ui::CreateSwitch(cv->gameObject(), "Music", RectLayout::Centered({0, 0}, {300, 100}), c.start == 1);
        s->toggleOnTap = c.toggleOnTap;
        std::vector<float> changes;
        s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
        fresh.Step(1 / 60.f);
        glm::vec2 p = Along(s, c.tapAt);
        Input::InjectPointer(PointerAction::Down, p);
        fresh.Step(1 / 60.f);
        Input::InjectPointer(PointerAction::Up, p);
        fresh.Step(1 / 60.f);
        EXPECT_EQ(s->value(), c.expected);
        // onValueChanged reports real changes: nothing when the tap leaves the value alone, and
        // exactly one entry when it flips, not one for the press and another for the release.
        if (c.expected == c.start) EXPECT_TRUE(changes.empty());
        else EXPECT_EQ(changes, std::vector<float>{c.expected});
        EXPECT_FLOAT_EQ(s->handleRect->anchorMin.x, c.expected);
        EXPECT_FLOAT_EQ(s->fillRect->anchorMax.x, c.expected);
    }
}

TEST_F(UiControlsTest, SliderValueFollowsTheFingerAndStaysInRange) {
    Slider* s = Ui::CreateSlider(root(), "Volume", RectLayout::Centered({0, 0}, {600, 80}), 0, 10);
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    Step();
    Down(Along(s, 0.3f));
    EXPECT_NEAR(s->value(), 3, 1e-3f);
    MoveTo(Along(s, 0.31f));   // no drag threshold for a plain slider
    EXPECT_NEAR(s->value(), 3.1f, 1e-3f);
    MoveTo(Along(s, 2.0f));
    EXPECT_EQ(s->value(), 10);
    Up(Along(s, 2.0f));
    EXPECT_EQ(changes.size(), 3u);

    // Grabbing the knob does not make it jump.
    Down(Along(s, 1.0f) - glm::vec2(5, 0));
    EXPECT_EQ(s->value(), 10);
    Up(Along(s, 1.0f) - glm::vec2(5, 0));

    s->SetValue(-4);
    EXPECT_EQ(s->value(), 0);
    s->SetValueWithoutNotify(7);
    EXPECT_EQ(changes.back(), 0);
    s->interactable = false;
    Tap(Along(s, 0.5f));
    EXPECT_EQ(s->value(), 7);
}

class ScrollTest : public UiControlsTest {
protected:
    void SetUp() override {
        UiControlsTest::SetUp();
        // 800 wide viewport over 2400 of content: 1600 units to scroll.
        scroll = Ui::CreateScrollView(root(), "Strip", RectLayout::Centered({0, 0}, {800, 400}), 2400);
        Step();
    }
    // The content's left edge relative to the viewport's, in reference units.
    float ContentOffset() {
        // Screen corners are in pixels and one pixel is two reference units here, hence the factor
        // 2. The result runs from 0 at the start to -1600 at the far end.
        return scroll->content->GetScreenCorners()[0].x * 2 - scroll->GetComponent<RectTransform>()->GetScreenCorners()[0].x * 2;
    }
    ScrollRect* scroll = nullptr;
};

TEST_F(ScrollTest, NormalisedPositionMapsToTheContentAndClamps) {
    // The order of the cases matters: NaN has to leave the position alone, so its expected 0.25 is
    // simply what the case before it set.
    const struct {
        float set, expected;
    } cases[] = {{0.5f, 0.5f}, {1, 1}, {0, 0}, {1.7f, 1}, {-0.3f, 0}, {0.25f, 0.25f}, {NAN, 0.25f}};
    for (auto c : cases) {
        scroll->SetHorizontalNormalizedPosition(c.set);
        EXPECT_NEAR(scroll->horizontalNormalizedPosition(), c.expected, 1e-4f) << c.set;
        EXPECT_NEAR(ContentOffset(), -1600 * c.expected, 1e-2f) << c.set;
    }
    scroll->movementType = ScrollRect::MovementType::Unrestricted;
    scroll->SetHorizontalNormalizedPosition(-0.5f);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), -0.5f, 1e-4f);

    // Content that fits does not scroll.
    scroll->content->sizeDelta.x = 500;
    // 500 units of content in an 800 unit viewport leave no distance to scroll, so the position
    // must read 0 whatever was asked for.
    scroll->SetHorizontalNormalizedPosition(1);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 0);
}

TEST_F(ScrollTest, DraggingScrollsClampsAndGlidesAfterRelease) {
    std::vector<glm::vec2> reported;
    scroll->onValueChanged.AddListener([&](glm::vec2 v) { reported.push_back(v); });
    glm::vec2 c = scroll->GetComponent<RectTransform>()->ScreenCenter();
    Down(c);
    MoveTo(c - glm::vec2(10, 0));    // begins the drag
    MoveTo(c - glm::vec2(110, 0));   // 100 px = 200 units
    // The 10 px that began the drag are not scrolled, so 110 px of movement count as 100 px, which
    // is 200 of the 1600 units.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 200 / 1600.f, 1e-3f);
    EXPECT_FALSE(reported.empty());
    MoveTo(c - glm::vec2(2000, 0));  // far past the end
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), 1);
    MoveTo(c - glm::vec2(500, 0));   // back inside: the content follows the finger again
    // The overshoot past the end is not remembered: the offset again follows from the distance to
    // the press, 500 - 10 = 490 px, or 980 units.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 980 / 1600.f, 1e-3f);
    Up(c - glm::vec2(500, 0));
    engine.RunFor(5);

    // A steady swipe to the right, released while moving: it glides on, slows and stops.
    Down(c);
    for (int i = 1; i <= 6; ++i) MoveTo(c + glm::vec2(20.f * i, 0));
    float before = scroll->horizontalNormalizedPosition();
    Up(c + glm::vec2(120, 0));
    engine.RunFor(0.2);
    float gliding = scroll->horizontalNormalizedPosition();
    EXPECT_LT(gliding, before);
    engine.RunFor(5);
    EXPECT_EQ(scroll->velocity, glm::vec2(0));
    EXPECT_GE(scroll->horizontalNormalizedPosition(), 0);
    float still = scroll->horizontalNormalizedPosition();
    engine.RunFor(0.5);
    EXPECT_EQ(scroll->horizontalNormalizedPosition(), still);
}

TEST_F(UiControlsTest, LinePointsShareTheBoxSpaceAndBuildSegments) {
    Image* box = Ui::CreateImage(root(), "Box", RectLayout::At({0.25f, 0.5f}, {0, 0}, {300, 200}, {0.2f, 0.8f}));
    UILine* line = Ui::CreateLine(box->gameObject(), "Stroke", 8, Colors::Green);
    uint64_t v0 = line->version();
    for (glm::vec2 screen : {glm::vec2(100, 450), glm::vec2(130, 470), glm::vec2(130, 470), glm::vec2(160, 430)}) {
        glm::vec2 local;
        ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(box->rectTransform(), screen, local));
        line->AddPoint(local);
        // Points are converted in the box's local space but drawn in the line's, so both
        // rectangles must map a local point to the same place on screen.
        EXPECT_NEAR(glm::distance(line->rectTransform()->LocalToScreenPoint(local), screen), 0, 1e-3f);
    }
    EXPECT_EQ(line->pointCount(), 4u);
    EXPECT_GT(line->version(), v0);

    UiMesh mesh;
    line->PopulateMesh(mesh);
    // Four points make three segments, and the one between the two equal points has no length,
    // which leaves 2 quads of 6 indices each.
    EXPECT_EQ(mesh.indices.size(), 2u * 6u) << "one quad per segment, the repeated point adds none";
    for (auto& v : mesh.vertices) EXPECT_EQ(v.color, Colors::Green);

    line->SetPoints({{5, 5}});
    mesh.Clear();
    line->PopulateMesh(mesh);
    EXPECT_NEAR(mesh.Area(), 64, 1e-3f) << "a single point is a dot";
    line->Clear();
    mesh.Clear();
    line->PopulateMesh(mesh);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_FALSE(line->raycastTarget);
}

TEST_F(UiControlsTest, FilledImageMeshCoversTheFilledShare) {
    Image* img = Ui::CreateFilledImage(root(), "Bell", RectLayout::Centered({0, 0}, {200, 100}), Colors::White);
    img->sprite = Sprite(Texture2D::Create(64, 32));
    const float area = 200 * 100;
    UiMesh mesh;
    auto build = [&] {
        mesh.Clear();
        img->PopulateMesh(mesh);
        return mesh.Area();
    };

    img->SetFillAmount(0.25f);
    EXPECT_NEAR(build(), area * 0.25f, 1e-2f);
    float maxX = -1e9f, maxU = -1;
    for (auto& v : mesh.vertices) maxX = std::max(maxX, v.position.x), maxU = std::max(maxU, v.uv.x);
    // The rect spans x from -100 to 100, so a quarter from the left ends at -50. u ends at 0.25 as
    // well: the sprite is cut off, not squeezed into the smaller shape.
    EXPECT_NEAR(maxX, -50, 1e-3f);
    EXPECT_NEAR(maxU, 0.25f, 1e-5f);

    img->fillOrigin = Image::FillOrigin::Right;
    build();
    for (auto& v : mesh.vertices) EXPECT_GE(v.position.x, 50 - 1e-3f);
    img->fillMethod = Image::FillMethod::Vertical;
    img->fillOrigin = Image::FillOrigin::Top;
    EXPECT_NEAR(build(), area * 0.25f, 1e-2f);
    for (auto& v : mesh.vertices) EXPECT_GE(v.position.y, 25 - 1e-3f);

    // Radial sweeps in eighths land on corners and edge middles: exact shares.
    img->fillMethod = Image::FillMethod::Radial360;
    img->fillOrigin = Image::FillOrigin::Bottom;
    // The centre, the bottom middle and a bottom corner span a triangle of 100 * 50 / 2 = 2500, an
    // eighth of 20000. In a rect twice as wide as high that corner does not lie at 45 degrees, so
    // the sweep must be stretched with the rect for the shares to come out.
    for (int eighths = 1; eighths <= 8; ++eighths) {
        img->SetFillAmount(eighths / 8.f);
        EXPECT_NEAR(build(), area * eighths / 8.f, 1e-1f) << eighths;
    }
    img->SetFillAmount(0.125f);
    build();
    for (auto& v : mesh.vertices) EXPECT_LE(v.position.x, 1e-3f) << "clockwise from the bottom goes left first";
    img->fillClockwise = false;
    build();
    for (auto& v : mesh.vertices) EXPECT_GE(v.position.x, -1e-3f);

    img->SetFillAmount(0);
    EXPECT_EQ(build(), 0);
    // NaN fails both comparisons below, so SetFillAmount has to end up with a real number in the
    // range for it too, not just store what it was given.
    for (float bad : {1.5f, -2.0f, NAN}) {
        img->SetFillAmount(bad);
        EXPECT_GE(img->fillAmount(), 0);
        EXPECT_LE(img->fillAmount(), 1);
    }
}

TEST_F(UiControlsTest, SlicedAndAspectKeptImages) {
    Image* img = Ui::CreateImage(root(), "Panel", RectLayout::Centered({0, 0}, {100, 60}));
    img->sprite = Sprite(Texture2D::Create(40, 40), {}, {10, 10, 10, 10});
    img->type = Image::Type::Sliced;
    UiMesh mesh;
    img->PopulateMesh(mesh);
    EXPECT_EQ(mesh.indices.size(), 9u * 6u);
    EXPECT_NEAR(mesh.Area(), 100 * 60, 1e-2f);
    // Borders wider than the rect shrink instead of folding over.
    img->rectTransform()->sizeDelta = {12, 60};
    // Left and right borders of 10 need 20 units, but the rect is now 12 wide. Without shrinking,
    // the patches would overlap and reach past x = 6.
    mesh.Clear();
    img->PopulateMesh(mesh);
    EXPECT_NEAR(mesh.Area(), 12 * 60, 1e-2f);
    for (auto& v : mesh.vertices) EXPECT_LE(std::abs(v.position.x), 6 + 1e-3f);

    img->type = Image::Type::Simple;
    img->sprite = Sprite(Texture2D::Create(200, 100));
    img->rectTransform()->sizeDelta = {100, 100};
    img->preserveAspect = true;
    Rect r = img->DrawRect();
    // The 200 by 100 sprite is halved to fit a width of 100, giving 100 by 50, and centred, so y
    // starts at -25.
    EXPECT_EQ(r, (Rect{-50, -25, 100, 50}));
    img->SetNativeSize();
    EXPECT_EQ(img->rectTransform()->size(), glm::vec2(200, 100));
}

TEST(UiEventListTest, ListenersMayRemoveOthersOrOutliveTheirOwner) {
    Engine engine;
    UiEvent<int> ev;
    std::vector<int> calls;
    int second = 0;
    // second is captured by reference because its id is known only after the next AddListener. The
    // removal takes effect in the walk already under way, so -1 is never logged.
    ev.AddListener([&](int v) {
        calls.push_back(v);
        ev.RemoveListener(second);
    });
    second = ev.AddListener([&](int) { calls.push_back(-1); });
    ev.Invoke(3);
    EXPECT_EQ(calls, std::vector<int>{3});

    // Tied to a component: dropped once it is destroyed.
    Object* screen = Object::Create("Screen");
    auto* owner = screen->AddComponent<Component>();
    ev.AddListener(owner, [&](int) { calls.push_back(99); });
    Object::Destroy(screen);
    // Destruction waits for the end of a frame, so a step is needed before the owner is gone and
    // its listener is dropped.
    engine.Step(1 / 60.f);
    ev.Invoke(4);
    EXPECT_EQ(calls, (std::vector<int>{3, 4}));
    EXPECT_EQ(ev.listenerCount(), 1u);

    // A listener that deletes the event's owner stops the walk there.
    struct Holder {
        UiEvent<> e;
    };
    auto holder = std::make_unique<Holder>();
    int after = 0;
    // Destroys the event while its Invoke is still running, so Invoke must notice this and leave
    // the event's listener list alone afterwards.
    holder->e.AddListener([&] { holder.reset(); });
    holder->e.AddListener([&] { ++after; });
    holder->e.Invoke();
    EXPECT_EQ(after, 0);
}

TEST_F(UiControlsTest, UiTweensDriveFillColourAndFadeAndDieWithTheirTarget) {
    Image* bar = Ui::CreateFilledImage(root(), "Bar", RectLayout::Centered({0, 0}, {400, 40}), Colors::White);
    UiTweens::DOFillAmount(bar, 1, 0.5f);
    engine.RunFor(0.5);
    Step();
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);

    Image* banner = Ui::CreateImage(root(), "Banner", RectLayout::Centered({0, 0}, {400, 40}), {1, 0, 0, 1});
    UiTweens::DOFade(banner, 0, 0.4f);
    engine.RunFor(0.45);
    // DOFade changes alpha alone and keeps the red; DOColor then has to move the alpha as well,
    // since it starts from this transparent colour.
    EXPECT_EQ(banner->color, (Color{1, 0, 0, 0}));
    UiTweens::DOColor(banner, Colors::Blue, 0.4f);
    engine.RunFor(0.45);
    EXPECT_EQ(banner->color, Colors::Blue);

    Tween t = UiTweens::DOFillAmount(bar, 0, 1);
    engine.RunFor(0.2);
    Object::Destroy(bar->gameObject());
    engine.RunFor(0.2);
    EXPECT_FALSE(t.IsActive());
    engine.RunFor(1);
    // A null target yields an inactive handle instead of a running tween.
    EXPECT_FALSE(UiTweens::DOFade(nullptr, 1, 1).IsActive());
}

}  // namespace
