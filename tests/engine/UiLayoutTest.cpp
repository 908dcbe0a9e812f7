/*
 * Checks where UI rectangles end up on screen and how screen points map back into them. Most tests
 * build a few RectTransforms, change the window, a parent or a transform, and compare corners,
 * centres and local points with values worked out by hand. Raycasts are added to confirm that hit
 * testing uses the same geometry. No frame is stepped anywhere, so every result has to follow from
 * the current state when it is read. Screen size and the canvas's expand setting are static and
 * have to be put back after use.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/Template.h"
#include "engine/camera/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Ui.h"

namespace {

// Copies both arguments once, so an expression with a call in it is not evaluated per axis, and
// prints the source text of the first on failure. The do/while makes it a single statement, usable
// in an if without braces.
#define EXPECT_VEC2_NEAR(a, b, tol)           \
    do {                                      \
        glm::vec2 va_ = (a), vb_ = (b);       \
        EXPECT_NEAR(va_.x, vb_.x, tol) << #a; \
        EXPECT_NEAR(va_.y, vb_.y, tol) << #a; \
    } while (0)

class UiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = Ui::CreateCanvas("Canvas"); }
    // The window size is static and outlives the fixture; without this the last window of a table
    // would be the starting size of the next test.
    void TearDown() override {
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
    }
    Object* root() { return canvas->gameObject(); }

    Engine engine;
    Canvas* canvas = nullptr;
};

struct WindowCase {
    const char* name;
    int width, height;
    // Pixels per reference unit: the smaller of width / 1080 and height / 1920, so the whole
    // reference area fits.
    float scale;
    // Where the canvas lies in the window, in pixels. The expanded canvas test fills it in but
    // does not compare it.
    Rect pixelRect;
};

// Takes one layout through windows of different shapes. For 1920 x 1080 the scale is min(1.78,
// 0.5625) = 0.5625, the canvas is 1080 x 0.5625 = 607.5 pixels wide, and the remaining width is
// split into two bars of 656.25.
TEST_F(UiLayoutTest, ReferenceCanvasFitsEveryWindowAndTapsMapToTheSameReferencePoint) {
    const WindowCase cases[] = {
        {"default portrait", 540, 960, 0.5f, {0, 0, 540, 960}},
        {"reference size", 1080, 1920, 1.0f, {0, 0, 1080, 1920}},
        {"landscape pillarbox", 1920, 1080, 0.5625f, {656.25f, 0, 607.5f, 1080}},
        {"square pillarbox", 1000, 1000, 1000 / 1920.f, {218.75f, 0, 562.5f, 1000}},
        {"tall letterbox", 400, 1200, 400 / 1080.f, {0, (1200 - 1920 * 400 / 1080.f) / 2, 400, 1920 * 400 / 1080.f}},
        {"odd size", 541, 977, 541 / 1080.f, {0, (977 - 1920 * 541 / 1080.f) / 2, 541, 1920 * 541 / 1080.f}},
    };
    Image* back = Ui::CreateImage(root(), "Back", RectLayout::Stretch(), Colors::Black);
    // 200 x 100, 20 units in from the top-right corner.
    Image* badge = Ui::CreateImage(root(), "Badge", RectLayout::At({1, 1}, {-20, -20}, {200, 100}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Nothing is stepped or laid out by hand after the resize; scale, rect and corners must
        // pick up the new size when asked.
        Screen::width = c.width;
        Screen::height = c.height;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        Rect pr = canvas->pixelRect();
        EXPECT_NEAR(pr.x, c.pixelRect.x, 1e-3f);
        EXPECT_NEAR(pr.y, c.pixelRect.y, 1e-3f);
        EXPECT_NEAR(pr.width, c.pixelRect.width, 1e-3f);
        EXPECT_NEAR(pr.height, c.pixelRect.height, 1e-3f);

        // Corner 0 is the minimum corner and corner 2 the maximum one, diagonally opposite.
        auto full = back->rectTransform()->GetScreenCorners();
        EXPECT_VEC2_NEAR(full[0], pr.min(), 1e-2f);
        EXPECT_VEC2_NEAR(full[2], pr.max(), 1e-2f);

        auto corners = badge->rectTransform()->GetScreenCorners();
        // The badge's own top-right corner sits at the offset from the canvas corner. On the
        // default screen that is (540 - 10, 960 - 10) = (530, 950), and its lower left corner is
        // (430, 900).
        glm::vec2 tr = pr.max() - glm::vec2(20, 20) * c.scale;
        EXPECT_VEC2_NEAR(corners[2], tr, 1e-2f);
        EXPECT_VEC2_NEAR(corners[0], tr - glm::vec2(200, 100) * c.scale, 1e-2f);

        // The same reference point under the badge's centre in every window.
        glm::vec2 local;
        ASSERT_TRUE(back->rectTransform()->ScreenPointToLocalPoint(badge->rectTransform()->ScreenCenter(), local));
        // Local points are measured from Back's centre. The badge's centre is half the canvas less
        // the margin and half the badge: 540 - 20 - 100 = 420 across and 960 - 20 - 50 = 890 up,
        // whatever the window.
        EXPECT_VEC2_NEAR(local, glm::vec2(540 - 120, 960 - 70), 1e-2f);
        EXPECT_EQ(EventSystem::Raycast(badge->rectTransform()->ScreenCenter()), badge);
        // The badge stays in its corner, so the middle of the canvas belongs to Back.
        EXPECT_EQ(EventSystem::Raycast(pr.center()), back);

        // Letterbox and pillarbox bars belong to no UI.
        if (pr.x > 1) {
            EXPECT_EQ(EventSystem::Raycast({pr.x - 1, pr.center().y}), nullptr);
        }
        if (pr.y > 1) {
            EXPECT_EQ(EventSystem::Raycast({pr.center().x, pr.y - 1}), nullptr);
        }
    }
}

// With expansion on, the scale is still the smaller ratio, but the canvas grows in units instead
// of leaving bars. At 1280 x 720 the scale is 0.375 and the canvas is about 3413 x 1920 units, so
// anchored elements move out to the window's real corners.
TEST_F(UiLayoutTest, AnExpandedCanvasCoversTheWindowAndItsCornersAtTheSameScale) {
    Canvas::expandToWindow = true;
    Image* back = Ui::CreateImage(root(), "Back", RectLayout::Stretch(), Colors::Black);
    Image* badge = Ui::CreateImage(root(), "Badge", RectLayout::At({1, 1}, {-20, -20}, {200, 100}));
    Image* middle = Ui::CreateImage(root(), "Middle", RectLayout::Centered({0, 0}, {100, 100}));
    const WindowCase cases[] = {
        {"default portrait", 540, 960, 0.5f, {0, 0, 540, 960}},
        {"landscape", 1280, 720, 0.375f, {0, 0, 1280, 720}},
        {"tall", 400, 1200, 400 / 1080.f, {0, 0, 400, 1200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen::width = c.width;
        Screen::height = c.height;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        auto full = back->rectTransform()->GetScreenCorners();
        EXPECT_VEC2_NEAR(full[0], glm::vec2(0, 0), 1e-2f);
        EXPECT_VEC2_NEAR(full[2], glm::vec2(c.width, c.height), 1e-2f);
        auto corners = badge->rectTransform()->GetScreenCorners();
        EXPECT_VEC2_NEAR(corners[2], glm::vec2(c.width, c.height) - glm::vec2(20, 20) * c.scale, 1e-2f);
        // Centred elements follow the window's centre, not the centre of a 1080 x 1920 area placed
        // inside it.
        EXPECT_VEC2_NEAR(middle->rectTransform()->ScreenCenter(), glm::vec2(c.width, c.height) * 0.5f, 1e-2f);
        EXPECT_EQ(EventSystem::Raycast({1, 1}), back) << "no letterbox: the window's edge is the canvas";
    }
    // TearDown restores just the screen size, so the flag is reset here. The checks above are all
    // EXPECTs, which do not leave the test early, so this line is reached when one fails.
    Canvas::expandToWindow = false;
}

// Resizes a parent and reads its children straight away: a corner-anchored child keeps its offset,
// and a stretched child keeps its insets.
TEST_F(UiLayoutTest, AnchorsFollowTheParentWhenItIsResized) {
    RectTransform* panel = Ui::CreateRect(root(), "Panel", RectLayout::Centered({0, 0}, {400, 400}));
    RectTransform* corner = Ui::CreateRect(panel->gameObject(), "Corner", RectLayout::At({1, 1}, {-10, -10}, {50, 50}));
    RectTransform* fill = Ui::CreateRect(panel->gameObject(), "Fill", RectLayout::Stretch(10, 20, 30, 40));

    // The insets pair up as first with third and second with fourth: 400 - 10 - 30 = 360 wide and
    // 400 - 20 - 40 = 340 high.
    EXPECT_EQ(fill->GetRect().size(), glm::vec2(360, 340));
    EXPECT_VEC2_NEAR(corner->GetScreenCorners()[2], panel->GetScreenCorners()[2] - glm::vec2(5, 5), 1e-3f);

    panel->sizeDelta = {600, 500};
    // Same insets in the larger panel: 600 - 40 = 560 and 500 - 60 = 440.
    EXPECT_EQ(fill->GetRect().size(), glm::vec2(560, 440));
    EXPECT_VEC2_NEAR(corner->GetScreenCorners()[2], panel->GetScreenCorners()[2] - glm::vec2(5, 5), 1e-3f);
    // The child's stored position is untouched; its place on screen moves because the anchor did.
    EXPECT_EQ(corner->anchoredPosition, glm::vec2(-10, -10));

    corner->SetSize({80, 30});
    EXPECT_EQ(corner->GetRect().size(), glm::vec2(80, 30));
    // For a stretched rect the parent contributes to the size as well, so SetSize has to allow for
    // the anchors to arrive at 100 x 100.
    fill->SetSize({100, 100});
    EXPECT_EQ(fill->GetRect().size(), glm::vec2(100, 100));
}

// Moves elements through their transforms rather than their anchors and checks that both views
// agree afterwards. The three rects use different anchors and parents, so equal world positions
// cannot come from equal offsets.
TEST_F(UiLayoutTest, TransformMovesFoldIntoAnchoredPositionAndWorldPositionsLineUp) {
    RectTransform* left = Ui::CreateRect(root(), "Left", RectLayout::At({0, 0.5f}, {100, 0}, {100, 100}));
    RectTransform* a = Ui::CreateRect(left->gameObject(), "A", RectLayout::Centered({0, 0}, {50, 50}));
    RectTransform* b = Ui::CreateRect(root(), "B", RectLayout::At({1, 1}, {-200, -300}, {80, 80}, {0.5f, 0.5f}));
    // Brings the transforms in line with the layouts before the test starts reading and writing
    // positions through them.
    Canvas::UpdateAllLayouts();

    // A tween of localPosition moves the element and becomes its anchored position.
    glm::vec2 before = a->ScreenCenter();
    // 60 units are 30 pixels at half scale. The screen centre is read first and the
    // anchoredPosition field after it, and both must show the move without a frame in between.
    a->transform().localPosition.x += 60;
    EXPECT_VEC2_NEAR(a->ScreenCenter(), before + glm::vec2(30, 0), 1e-3f);
    EXPECT_EQ(a->anchoredPosition, glm::vec2(60, 0));

    // "Place it at that anchor": world positions of UI objects are in one space.
    a->transform().SetPosition(b->transform().Position());
    EXPECT_VEC2_NEAR(a->ScreenCenter(), b->ScreenCenter(), 1e-3f);
    // Shows that a position set through the transform leaves the anchored position usable: 10 more
    // units still move it 5 pixels.
    a->anchoredPosition.y += 10;
    EXPECT_VEC2_NEAR(a->ScreenCenter(), b->ScreenCenter() + glm::vec2(0, 5), 1e-3f);

    // A template instantiated at a point has its pivot there, whatever its anchors.
    Template badge{"Badge", [](Object& o) {
                       // The (30, 30) offset in the recipe is what the position passed to
                       // Instantiate must override.
                       o.AddComponent<RectTransform>()->Apply(RectLayout::At({0, 0}, {30, 30}, {60, 60}));
                   }};
    Object* placed = Instantiate(badge, b->transform().Position(), glm::quat(1, 0, 0, 0), left->gameObject());
    // Local (0, 0) is the pivot, so this compares the pivot itself with B's centre, whatever pivot
    // the layout uses.
    EXPECT_VEC2_NEAR(placed->GetComponent<RectTransform>()->LocalToScreenPoint({0, 0}), b->ScreenCenter(), 1e-3f);

    // Re-parenting keeps the place on screen.
    glm::vec2 here = a->ScreenCenter();
    // Passing true keeps the world position, so the anchored position has to be recomputed against
    // the new parent.
    a->gameObject()->SetParent(b->gameObject(), true);
    EXPECT_VEC2_NEAR(a->ScreenCenter(), here, 1e-3f);
    // Moving B must now carry A along, 100 units being 50 pixels, which proves that the
    // re-parenting took effect.
    b->anchoredPosition.x -= 100;
    EXPECT_VEC2_NEAR(a->ScreenCenter(), here - glm::vec2(50, 0), 1e-3f);
}

// Exercises the inverse mapping under rotation, scale and nesting, and then the cases with no
// mapping at all, which must return false.
TEST_F(UiLayoutTest, ScreenPointToLocalPointHandlesRotationScaleAndDegenerateRects) {
    Image* img = Ui::CreateImage(root(), "Turned", RectLayout::Centered({100, 0}, {200, 100}));
    RectTransform* rt = img->rectTransform();
    rt->transform().SetLocalEulerAngles({0, 0, 90});
    rt->transform().localScale = {2, 2, 1};

    // Local (50, 0): scaled to (100, 0), turned to (0, 100), placed at (100, 100) from the
    // canvas centre, half size on the default screen.
    glm::vec2 local;
    ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(rt, {320, 530}, local));
    EXPECT_VEC2_NEAR(local, glm::vec2(50, 0), 1e-3f);
    EXPECT_VEC2_NEAR(rt->LocalToScreenPoint({50, 0}), glm::vec2(320, 530), 1e-3f);
    EXPECT_TRUE(rt->Contains({320, 530}));
    // Inside where the unturned rect would be, outside the turned one.
    EXPECT_FALSE(rt->Contains({395, 480}));
    EXPECT_NE(EventSystem::Raycast({320, 530}), nullptr);
    EXPECT_EQ(EventSystem::Raycast({395, 480}), nullptr);

    // A parent's scale and turn compose with the child's.
    rt->transform().localRotation = glm::quat(1, 0, 0, 0);
    rt->transform().localScale = {1, 1, 1};
    root()->transform.localScale = {3, 3, 3};   // the root canvas's own transform plays no part on screen
    RectTransform* group = Ui::CreateRect(root(), "Group", RectLayout::Centered({0, 0}, {10, 10}));
    group->transform().localScale = {0.5f, 0.5f, 1};
    RectTransform* child = Ui::CreateRect(group->gameObject(), "Child", RectLayout::Centered({40, 0}, {20, 20}));
    // The child's centre is 40 x 0.5 = 20 units from the canvas centre. The point is 11.25 pixels,
    // or 22.5 units, away, so it lies 2.5 units past the child's centre, which is 5 in the child's
    // half-scaled space.
    ASSERT_TRUE(child->ScreenPointToLocalPoint({270 + 11.25f, 480}, local));
    EXPECT_VEC2_NEAR(local, glm::vec2(5, 0), 1e-3f);

    // Scaled to nothing (a banner about to grow): no mapping, no hit.
    rt->transform().localScale = {0, 0, 0};
    // A zero scale has no inverse, so the call reports failure instead of giving a point.
    EXPECT_FALSE(rt->ScreenPointToLocalPoint({370, 480}, local));
    EXPECT_FALSE(rt->Contains({370, 480}));

    // Outside any canvas there is no screen.
    Object* loose = Object::Create("Loose");
    auto* looseRt = loose->AddComponent<RectTransform>();
    EXPECT_FALSE(looseRt->ScreenPointToLocalPoint({10, 10}, local));
    // The static form accepts a null rect and answers false; the member form could not be called
    // on one.
    EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(nullptr, {10, 10}, local));
}

// Places a canvas in the world and checks that screen points reach it through the main camera. The
// camera stays at the origin and sees along +z, so the paper is in view at z = 10.
TEST_F(UiLayoutTest, WorldSpaceCanvasMapsThroughTheCamera) {
    Object* camObj = Object::Create("Main Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // The canvas is never handed a camera here, so the mapping depends on this one being the main
    // camera.
    cam->isMain = true;

    Object* paperObj = Object::Create("Paper");
    paperObj->transform.localPosition = {0, 0, 10};
    paperObj->transform.localScale = glm::vec3(0.01f);   // 100 reference units per world unit
    auto* prt = paperObj->AddComponent<RectTransform>();
    prt->sizeDelta = {800, 1000};
    auto* paper = paperObj->AddComponent<Canvas>();
    paper->renderMode = RenderMode::WorldSpace;
    Image* box = Ui::CreateImage(paperObj, "Box", RectLayout::Centered({200, 100}, {200, 200}));

    // The box's centre in world space: (200, 100) units at 0.01 is (2, 1), on the paper's plane at
    // z = 10.
    glm::vec3 screen = cam->WorldToScreenPoint({2, 1, 10});
    glm::vec2 local;
    ASSERT_TRUE(box->rectTransform()->ScreenPointToLocalPoint(glm::vec2(screen), local));
    EXPECT_VEC2_NEAR(local, glm::vec2(0, 0), 1e-2f);
    EXPECT_EQ(EventSystem::Raycast(glm::vec2(screen)), box);

    // Turned away a little, the plane still maps both ways.
    paperObj->transform.SetLocalEulerAngles({0, 30, 0});
    // Goes from local to screen and back through the tilted plane, so an error in either direction
    // shows. The point is off centre on both axes, which a mix-up of axes or signs would not
    // survive.
    glm::vec2 onScreen = box->rectTransform()->LocalToScreenPoint({50, -40});
    ASSERT_TRUE(box->rectTransform()->ScreenPointToLocalPoint(onScreen, local));
    EXPECT_VEC2_NEAR(local, glm::vec2(50, -40), 1e-2f);

    // Behind the camera nothing maps.
    paperObj->transform.localRotation = glm::quat(1, 0, 0, 0);
    paperObj->transform.localPosition = {0, 0, -10};
    // The screen centre looks straight down the camera's axis. The paper's plane lies across that
    // line, but behind the camera, so a crossing there must not count as a hit.
    EXPECT_FALSE(box->rectTransform()->ScreenPointToLocalPoint({270, 480}, local));
    // The fixture's own canvas has no graphics in this test, so nothing else could take the ray.
    EXPECT_EQ(EventSystem::Raycast({270, 480}), nullptr);
}

}  // namespace
