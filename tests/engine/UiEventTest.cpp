/*
 * Drives the UI event system from outside: pointer actions are injected into Input, the engine
 * steps a frame, and the tests look at what the handlers heard. Recorder components write into a
 * log shared by the fixture, so a test can compare the exact order of enter, down, drag, up, click
 * and exit. Buttons report through their onClick listeners, which mostly bump counters. Hit
 * testing is checked first through EventSystem::Raycast, and bubbling, clicks, drags, destruction
 * inside handlers, scrolling and modal canvases follow. Injecting does nothing by itself here:
 * each check on events comes after the Step that delivers them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace {

// Writes every pointer event it gets as "name:event".
class Recorder : public Component,
                 public IPointerEnterHandler,
                 public IPointerExitHandler,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
public:
    // Points at a log owned by the fixture; null means the events are not written down.
    std::vector<std::string>* log = nullptr;
    // Optional hook that lets a test act in the middle of event delivery, such as destroying the
    // object on "down".
    std::function<void(const char*)> onEvent;
    // Writes the log entry before calling the hook, so an event whose hook destroys the object
    // still shows up in the log.
    void Note(const char* what) {
        if (log) log->push_back(gameObject()->name + ":" + what);
        if (onEvent) onEvent(what);
    }
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData&) override { Note("click"); }
    void OnBeginDrag(PointerEventData&) override { Note("beginDrag"); }
    void OnDrag(PointerEventData&) override { Note("drag"); }
    void OnEndDrag(PointerEventData&) override { Note("endDrag"); }
};

// Fixture with one running engine, one screen canvas and the shared log. The engine is a member,
// so it exists by the time SetUp creates the canvas. Positions given to the pointer helpers are
// screen pixels, while layouts are in reference units; on the default 540 x 960 screen one unit is
// half a pixel, so the screen centre is (270, 480).
class UiEventTest : public ::testing::Test {
protected:
    void SetUp() override { canvas = Ui::CreateCanvas("Canvas"); }

    Object* root() { return canvas->gameObject(); }
    // Handlers on the same object all hear its events, so a recorder can sit beside a Button
    // without replacing it.
    Recorder* Record(Object* o) {
        auto* r = o->AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Each helper queues one action and then steps one frame, so a press and its release fall in
    // different frames. A test that wants both in one frame has to call InjectPointer itself.
    void Down(glm::vec2 p) { Input::InjectPointer(PointerAction::Down, p), engine.Step(1 / 60.f); }
    void MoveTo(glm::vec2 p) { Input::InjectPointer(PointerAction::Move, p), engine.Step(1 / 60.f); }
    void Up(glm::vec2 p) { Input::InjectPointer(PointerAction::Up, p), engine.Step(1 / 60.f); }
    void Tap(glm::vec2 p) { Down(p), Up(p); }
    // Works for a component whose own object has a RectTransform; the result is in pixels and can
    // be passed straight to Down, MoveTo and Up.
    static glm::vec2 At(Component* c) { return c->GetComponent<RectTransform>()->ScreenCenter(); }

    Engine engine;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

// The full-screen "Back" image and a centred "Front" image overlap; each case changes the
// scene and names what a tap in the centre hits.
struct HitCase {
    const char* name;
    // Runs after Back and Front are built and before the frame is stepped, so its changes are in
    // place when the ray is cast.
    std::function<void(Canvas* canvas, Image* back, Image* front)> arrange;
    const char* expected;   // object name, or "" for nothing
};

// Runs a table of scenes through one raycast at the screen centre. Front is created after Back and
// covers the centre, so an arrangement that leaves it alone expects "Front".
TEST_F(UiEventTest, HitTestPicksTheTopmostLiveRaycastTarget) {
    const HitCase cases[] = {
        {"later sibling is on top", [](Canvas*, Image*, Image*) {}, "Front"},
        {"child above its parent",
         [](Canvas*, Image*, Image* front) { Ui::CreateImage(front->gameObject(), "Child", RectLayout::Stretch()); },
         "Child"},
        {"inactive object is skipped", [](Canvas*, Image*, Image* front) { front->gameObject()->SetActive(false); },
         "Back"},
        {"disabled graphic is skipped", [](Canvas*, Image*, Image* front) { front->SetEnabled(false); }, "Back"},
        {"not a raycast target", [](Canvas*, Image*, Image* front) { front->raycastTarget = false; }, "Back"},
        {"transparent still hits", [](Canvas*, Image*, Image* front) { front->color.a = 0; }, "Front"},
        {"labels do not catch taps",
         [](Canvas*, Image*, Image* front) { Ui::CreateText(front->gameObject(), "Label", RectLayout::Stretch(), "Hi"); },
         "Front"},
        {"disabled canvas draws and hits nothing", [](Canvas* c, Image*, Image*) { c->SetEnabled(false); }, ""},
        {"higher sorting order wins",
         [](Canvas* c, Image*, Image*) {
             // Order 5 beats the first canvas even after that one is raised to 1, so the case
             // compares two explicit orders.
             Canvas* over = Ui::CreateCanvas("Over", 5);
             Ui::CreateImage(over->gameObject(), "Overlay", RectLayout::Stretch());
             c->sortingOrder = 1;
         },
         "Overlay"},
        {"lower sorting order loses even when created later",
         [](Canvas* c, Image*, Image*) {
             // 3 against 2: creation order would favour the new canvas, so this shows that sorting
             // order is compared first.
             c->sortingOrder = 3;
             Canvas* under = Ui::CreateCanvas("Under", 2);
             Ui::CreateImage(under->gameObject(), "Underlay", RectLayout::Stretch());
         },
         "Front"},
        {"equal sorting order: created later is on top",
         [](Canvas*, Image*, Image*) {
             // This is a tie as long as CreateCanvas gives order 0 when none is passed, as for the
             // first canvas.
             Canvas* same = Ui::CreateCanvas("Same", 0);
             Ui::CreateImage(same->gameObject(), "Later", RectLayout::Stretch());
         },
         "Later"},
        {"nested canvas with its own order rises above a later sibling",
         [](Canvas* c, Image* back, Image*) {
             // Back comes before Front among the siblings, so a plain child of Back would lie
             // under Front. The nested canvas's order of 10 is what lifts the popup above it.
             Canvas* nested = Ui::CreateCanvas("Nested", 10, back->gameObject());
             Ui::CreateImage(nested->gameObject(), "Popup", RectLayout::Centered({0, 0}, {50, 50}));
             (void)c;
         },
         "Popup"},
        {"disabled nested canvas hides its subtree",
         [](Canvas*, Image*, Image* front) {
             // The popup stretches over Front and would win if its canvas were enabled. Front
             // itself is outside the nested canvas, so it stays hittable.
             Canvas* nested = Ui::CreateCanvas("Nested", 10, front->gameObject());
             Ui::CreateImage(nested->gameObject(), "Popup", RectLayout::Stretch());
             nested->SetEnabled(false);
         },
         "Front"},
        {"mask clips its children",
         [](Canvas*, Image*, Image* front) {
             // Front is 300 wide and moves 300 to the right, so it spans 150 to 450 units from the
             // centre. Spill sits 300 to the left of Front's centre, which is the tapped point
             // again, but outside the mask's rect, so the tap goes to Back.
             front->gameObject()->AddComponent<Mask>();
             front->rectTransform()->anchoredPosition = {300, 0};   // centre now outside it
             Ui::CreateImage(front->gameObject(), "Spill", RectLayout::Centered({-300, 0}, {100, 100}));
         },
         "Back"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets its own engine and canvas, so a changed sorting order or a disabled
        // canvas is not carried into the next case's scene.
        Engine fresh;
        Canvas* cv = Ui::CreateCanvas("Canvas");
        Image* back = Ui::CreateImage(cv->gameObject(), "Back", RectLayout::Stretch());
        Image* front = Ui::CreateImage(cv->gameObject(), "Front", RectLayout::Centered({0, 0}, {300, 300}));
        c.arrange(cv, back, front);
        fresh.Step(1 / 60.f);
        Graphic* hit = EventSystem::Raycast({270, 480});
        // No hit is turned into an empty name, which is how the table writes "nothing"; the null
        // pointer is never dereferenced.
        EXPECT_EQ(hit ? hit->gameObject()->name : std::string(), c.expected);
    }
}

TEST_F(UiEventTest, EventsBubbleToTheNearestHandlerAbove) {
    Button* button = Ui::CreateButton(root(), "Claim", RectLayout::Centered({0, 0}, {400, 200}), Colors::White, "Claim");
    Image* icon = Ui::CreateImage(button->gameObject(), "Icon", RectLayout::Centered({0, 0}, {50, 50}));
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    // The icon is the topmost graphic here but has no click handler of its own, so the event
    // climbs to the button that holds it.
    Tap(At(icon));
    EXPECT_EQ(clicks, 1);
    // Labels made by CreateText do not catch taps, as the hit table shows; a tap at the label's
    // centre must count for the button all the same.
    Tap(At(button->GetComponentInChildren<Text>()));
    EXPECT_EQ(clicks, 2);
}

struct ClickCase {
    const char* name;
    std::vector<std::pair<PointerAction, const char*>> steps;   // a step per frame, at a named spot
    // Expected clicks on A. B must stay at zero in every case, even when the press or the release
    // lands on it.
    int clicks;
};

TEST_F(UiEventTest, ClickNeedsDownAndUpOnTheSameButton) {
    const ClickCase cases[] = {
        {"tap", {{PointerAction::Down, "A"}, {PointerAction::Up, "A"}}, 1},
        {"released on another button", {{PointerAction::Down, "A"}, {PointerAction::Up, "B"}}, 0},
        {"pressed elsewhere, released on it", {{PointerAction::Down, "B"}, {PointerAction::Up, "A"}}, 0},
        {"released off the UI", {{PointerAction::Down, "A"}, {PointerAction::Up, "Off"}}, 0},
        {"slid off and back before release",
         {{PointerAction::Down, "A"}, {PointerAction::Move, "B"}, {PointerAction::Move, "A"}, {PointerAction::Up, "A"}},
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine fresh;
        Canvas* cv = Ui::CreateCanvas("Canvas");
        // In pixels A spans x 120 to 220 and B spans 320 to 420, both y 430 to 530, so the two
        // never overlap.
        Button* a = Ui::CreateButton(cv->gameObject(), "A", RectLayout::Centered({-200, 0}, {200, 200}));
        Button* b = Ui::CreateButton(cv->gameObject(), "B", RectLayout::Centered({200, 0}, {200, 200}));
        int clicksA = 0, clicksB = 0;
        a->onClick.AddListener([&] { ++clicksA; });
        b->onClick.AddListener([&] { ++clicksB; });
        // Any name other than "A" or "B" means a point at y 900, far above both buttons. The
        // canvas has no background image, so no UI lies there.
        auto spot = [&](const char* name) {
            std::string n = name;
            return n == "A" ? At(a) : n == "B" ? At(b) : glm::vec2(270, 900);
        };
        // A frame per step makes the event system see each position in turn; the slide to B and
        // back is a real exit and return.
        for (auto& [action, where] : c.steps) {
            Input::InjectPointer(action, spot(where));
            fresh.Step(1 / 60.f);
        }
        EXPECT_EQ(clicksA, c.clicks);
        EXPECT_EQ(clicksB, 0);
    }

    // Down and up inside one frame still clicks.
    Button* quick = Ui::CreateButton(root(), "Quick", RectLayout::Centered({0, 0}, {200, 200}));
    int clicks = 0;
    quick->onClick.AddListener([&] { ++clicks; });
    // Both actions wait in the queue for the single Step below, so the press must not be lost when
    // the release follows before any frame has run.
    Input::InjectPointer(PointerAction::Down, At(quick));
    Input::InjectPointer(PointerAction::Up, At(quick));
    engine.Step(1 / 60.f);
    EXPECT_EQ(clicks, 1);
}

// Follows one press through a drag that leaves the box. The pressed object keeps the drag until
// release, while enter and exit go by where the pointer is.
TEST_F(UiEventTest, DraggingOutOfABoxExitsItWhileDragEventsKeepComing) {
    Image* box = Ui::CreateImage(root(), "Box", RectLayout::Centered({0, 0}, {400, 400}));
    Record(box->gameObject());
    glm::vec2 c = At(box);   // 100 pixels from each edge on the default screen
    // The pointer enters and presses in the same frame, which logs enter before down.
    Down(c);
    MoveTo(c + glm::vec2(2, 0));    // under the drag threshold
    // The first move past the threshold gives beginDrag and drag together in one frame.
    MoveTo(c + glm::vec2(40, 0));
    MoveTo(c + glm::vec2(150, 0));  // out of the box
    MoveTo(c + glm::vec2(160, 0));
    Up(c + glm::vec2(160, 0));
    // The 2 pixel move leaves no entry. The 150 pixel move logs exit ahead of its drag, and the
    // 160 one logs just a drag. On release, up comes before endDrag and there is no click.
    EXPECT_EQ(log, (Log{"Box:enter", "Box:down", "Box:beginDrag", "Box:drag", "Box:exit", "Box:drag", "Box:drag",
                        "Box:up", "Box:endDrag"}));

    // A tap with no movement: no drag at all, and the exit comes after the click.
    log.clear();
    // The pointer never leaves the box, yet exit follows: hover ends with the release. That is why
    // a second tap logs enter again.
    Tap(c);
    EXPECT_EQ(log, (Log{"Box:enter", "Box:down", "Box:up", "Box:click", "Box:exit"}));
}

// Covers the tint through press, slide off and disabling, with a recorder behind the button to
// catch any tap that gets past it.
TEST_F(UiEventTest, PressedButtonIsTintedAndNonInteractableOneStillTakesThePress) {
    Image* behind = Ui::CreateImage(root(), "Behind", RectLayout::Stretch());
    Record(behind->gameObject());
    Button* b = Ui::CreateButton(root(), "B", RectLayout::Centered({0, 0}, {200, 200}));
    Image* img = b->GetComponent<Image>();
    int clicks = 0;
    b->onClick.AddListener([&] { ++clicks; });
    engine.Step(1 / 60.f);

    Down(At(b));
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(img->tint, b->colors.pressedColor);
    // (10, 10) is over Behind and outside the button. Sliding off clears the pressed state and the
    // tint even though the pointer is still down.
    MoveTo({10, 10});
    EXPECT_FALSE(b->IsPressed());
    EXPECT_EQ(img->tint, b->colors.normalColor);
    Up({10, 10});

    b->interactable = false;
    // A frame runs between the change of interactable and the check of the tint.
    engine.Step(1 / 60.f);
    // Drops what Behind logged while the pointer was at (10, 10), so the check below sees the next
    // tap alone.
    log.clear();
    EXPECT_EQ(img->tint, b->colors.disabledColor);
    Tap(At(b));
    // Also covers the earlier press that was released off the button.
    EXPECT_EQ(clicks, 0);
    // The message is evaluated when the check fails, and then the log has an entry, so front()
    // does not run on an empty vector.
    EXPECT_TRUE(log.empty()) << "the tap fell through to " << log.front();
}

// Destroys objects from inside their own handlers, first on click and then on down. Destruction
// waits for the end of the frame, but event delivery to the object stops at once.
TEST_F(UiEventTest, HandlerThatDestroysItsOwnObjectEndsItsEvents) {
    Button* b = Ui::CreateButton(root(), "Close", RectLayout::Centered({0, 0}, {200, 200}));
    Recorder* rec = Record(b->gameObject());
    // Reads as false once the object is gone, so the test can ask after it without touching a dead
    // pointer.
    Ref<Object> alive(b->gameObject());
    int later = 0;
    b->onClick.AddListener([&] { Object::Destroy(alive.get()); });
    b->onClick.AddListener([&] { ++later; });   // the object lives to the end of the frame
    Tap(At(b));
    EXPECT_FALSE(alive);
    EXPECT_EQ(later, 1);
    // The recorder beside the button hears nothing once the object is dying: no click, no exit.
    EXPECT_EQ(log, (Log{"Close:enter", "Close:down", "Close:up"}));
    (void)rec;

    // Destroyed in its down handler: no up, no click, no crash; the next tap goes beneath.
    log.clear();
    Image* under = Ui::CreateImage(root(), "Under", RectLayout::Stretch());
    Record(under->gameObject());
    Image* top = Ui::CreateImage(root(), "Top", RectLayout::Centered({0, 0}, {200, 200}));
    // The hook holds a plain pointer, which is fine because it is used on "down", while the object
    // still exists. Note has logged the event by then, so "Top:down" is in the expected log.
    Record(top->gameObject())->onEvent = [top](const char* what) {
        if (std::string(what) == "down") Object::Destroy(top->gameObject());
    };
    Down({270, 480});
    // The press belonged to Top and ended with it. Under gets hover events from the rest of the
    // gesture but no down, up or click, because it was never pressed.
    MoveTo({300, 480});
    Up({300, 480});
    EXPECT_EQ(log, (Log{"Top:enter", "Top:down", "Under:enter", "Under:exit"}));
    log.clear();
    Tap({270, 480});
    EXPECT_EQ(log, (Log{"Under:enter", "Under:down", "Under:up", "Under:click", "Under:exit"}));
}

// A press inside a scroll view starts as the button's and passes to the ScrollRect once it becomes
// a drag.
TEST_F(UiEventTest, ScrollDragTakesThePressFromAButtonInside) {
    ScrollRect* scroll = Ui::CreateScrollView(root(), "Strip", RectLayout::Centered({0, 0}, {800, 400}), 2400);
    Button* item = Ui::CreateButton(scroll->content->gameObject(), "Item",
                                    RectLayout::At({0, 0.5f}, {400, 0}, {300, 300}, {0.5f, 0.5f}));
    // Without inertia the content stays where the drag left it, so the final position can be
    // computed exactly.
    scroll->inertia = false;
    int clicks = 0;
    item->onClick.AddListener([&] { ++clicks; });
    glm::vec2 c = At(item);
    // A still tap first shows that the item is clickable inside the scroll view, so the missing
    // click later is due to the drag.
    Tap(c);
    EXPECT_EQ(clicks, 1);

    Down(c);
    // 30 pixels is past the threshold: this move starts the drag, and the scroll distance is
    // counted from here.
    MoveTo(c - glm::vec2(30, 0));
    MoveTo(c - glm::vec2(100, 0));
    EXPECT_FALSE(item->IsPressed());
    Up(c - glm::vec2(100, 0));
    EXPECT_EQ(clicks, 1);
    // The drag counts from where it began (30 px in): 70 pixels are 140 reference units of
    // a 1600-unit overhang.
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 140 / 1600.f, 1e-3f);
}

// Game code that reads Input directly asks whether the UI took the tap.
class TapProbe : public Component {
public:
    // Update sets sawPress and never clears it, so a test has to reset the flags between taps.
    bool sawPress = false, overUi = false, pressOverUi = false;
    void Update() override {
        // Asked in the frame of the press, when game code would decide whether to react to the
        // tap.
        if (Input::GetMouseButtonDown()) {
            sawPress = true;
            overUi = EventSystem::IsPointerOverUI();
        }
        // Refreshed every frame while the button is held and in the release frame, so it ends up
        // with the answer given at release.
        if (Input::GetMouseButton() || Input::GetMouseButtonUp()) pressOverUi = EventSystem::PressBeganOverUI();
    }
};

TEST_F(UiEventTest, GameCodeCanTellTapsOnTheUiFromTapsOnTheScene) {
    Button* b = Ui::CreateButton(root(), "Hide", RectLayout::Centered({0, 0}, {200, 200}));
    // Hiding the button in its own click removes it from under the pointer while the probe may
    // still be asking about that tap.
    b->onClick.AddListener([b] { b->gameObject()->SetActive(false); });
    auto* probe = Object::Create("Probe")->AddComponent<TapProbe>();
    engine.Step(1 / 60.f);

    // Press, release and the hiding all happen in one frame, so the answer has to rest on what the
    // press hit, not on what is under the pointer afterwards.
    Input::InjectPointer(PointerAction::Down, At(b));
    Input::InjectPointer(PointerAction::Up, At(b));
    engine.Step(1 / 60.f);
    EXPECT_TRUE(probe->sawPress);
    EXPECT_TRUE(probe->overUi) << "the button hid itself, but the tap was still the UI's";
    EXPECT_TRUE(probe->pressOverUi);

    probe->sawPress = probe->overUi = probe->pressOverUi = false;
    // The canvas holds no other graphic, so the same spot now belongs to the scene.
    Down({270, 480});   // the button is gone: the scene's
    EXPECT_TRUE(probe->sawPress);
    EXPECT_FALSE(probe->overUi);
    EXPECT_FALSE(probe->pressOverUi);
    Up({270, 480});
    EXPECT_FALSE(EventSystem::IsPointerOverUI());
}

// Three ways to withhold taps: a global block, a block set in the middle of a press, and a modal
// canvas. Under sits below the screen centre and Ok above it, so a tap can be aimed at either.
TEST_F(UiEventTest, BlockingAndModalCanvasesKeepTapsFromTheRest) {
    Button* under = Ui::CreateButton(root(), "Under", RectLayout::Centered({0, -300}, {300, 200}));
    Recorder* rec = Record(under->gameObject());
    int underClicks = 0, okClicks = 0;
    under->onClick.AddListener([&] { ++underClicks; });

    EventSystem::SetInputBlocked(true);
    Tap(At(under));
    EXPECT_EQ(underClicks, 0);
    // While input is blocked the pointer counts as over the UI even after the release, so game
    // code that asks will leave the tap alone too.
    EXPECT_TRUE(EventSystem::IsPointerOverUI());
    EventSystem::SetInputBlocked(false);

    // Blocking mid-press lets the press go without a click.
    Down(At(under));
    // Setting the block steps no frame; the Up below is the first frame that runs under it.
    EventSystem::SetInputBlocked(true);
    Up(At(under));
    EventSystem::SetInputBlocked(false);
    EXPECT_EQ(underClicks, 0);
    // The log was not cleared after the first, fully blocked tap, so this also shows that the tap
    // reached no handler. The interrupted press still gets up and exit, which lets a handler drop
    // its pressed state.
    EXPECT_EQ(log, (Log{"Under:enter", "Under:down", "Under:up", "Under:exit"}));
    (void)rec;

    // A modal dialog that covers only part of the screen still owns every tap.
    Canvas* dialog = Ui::CreateCanvas("Dialog", -5);
    // The dialog sorts at -5, below the main canvas, so it is the modal rule and not drawing order
    // that holds back the taps on Under.
    Button* ok = Ui::CreateButton(dialog->gameObject(), "Ok", RectLayout::Centered({0, 300}, {300, 200}));
    ok->onClick.AddListener([&] { ++okClicks; });
    EventSystem::PushModal(dialog);
    Tap(At(under));
    Tap(At(ok));
    EXPECT_EQ(underClicks, 0);
    EXPECT_EQ(okClicks, 1);
    // The dialog is still pushed as modal here; being disabled is enough to lift its hold.
    dialog->SetEnabled(false);   // a hidden modal blocks nothing
    Tap(At(under));
    EXPECT_EQ(underClicks, 1);
    // Shown again before the pop, so the last tap proves that PopModal itself frees the other
    // canvas, and not the dialog being hidden.
    dialog->SetEnabled(true);
    EventSystem::PopModal(dialog);
    Tap(At(under));
    EXPECT_EQ(underClicks, 2);
}

}  // namespace
