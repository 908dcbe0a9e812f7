/*
 * Injects pointer events into a small scene and checks how GestureRecognition turns them into
 * points, lines and a recognised gesture. A pointer over a sprite's box adds points to that
 * sprite's own drawing and vertices to a line. One second after the lift the drawing counts as
 * finished, and one second later it is classified against the templates; the result goes to the
 * log, the debug text and the line colour, green for a checkmark and red for an X or no match. The
 * tests advance the clock themselves with Step and RunFor, so each stage can be checked in turn.
 * Log lines are collected by a sink that lives as long as the test.
 */
#include "game/GestureRecognition.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Screen.h"
#include "engine/Time.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "game/AdsManager.h"

namespace {

constexpr float kFrame = 1.0f / 60;
// This is an index, as Object::layer takes it. GestureRecognition wants a bit mask, so Make shifts
// it: 1 << 8 = 256.
constexpr int kSpriteLayer = 8;
const Color kWhite{1, 1, 1, 1}, kGreen{0, 1, 0, 1}, kRed{1, 0, 0, 1};

// A camera at the origin looking along +z, sprites (boxes on the sprite layer) in front of it,
// and the component drawing on them with the shipped templates.
class GestureRecognitionTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
        Log::ClearLines();   // warn-once guards start afresh
        sink = Log::AddSink([this](LogLevel level, const std::string& line) { logged.push_back({level, line}); });
        Object* cam = Object::Create("Main Camera");
        cam->tag = "MainCamera";
        camera = cam->AddComponent<Camera>();
        debug = Object::Create("Debug")->AddComponent<Text>();
        gestures = Make("Gestures");
        engine.Step(kFrame);
    }
    void TearDown() override {
        // The sink holds this and appends to logged. Members are destroyed in reverse order,
        // logged before engine, so a line written while the engine shuts down would reach a dead
        // vector if the sink were still registered.
        Log::RemoveSink(sink);
        // A static flag outlives the fixture, so it is set back here even when a test stops early
        // at a failed assertion.
        AdsManager::interactable = true;
    }

    // The fields are filled in after AddComponent and before the next Step, which is early enough:
    // one test changes the template folder in that gap and sees it take effect. Callers therefore
    // step once before they draw.
    GestureRecognition* Make(const char* name) {
        auto* g = Object::Create(name)->AddComponent<GestureRecognition>();
        g->linePrefab = Template{"Line", [](Object& root) { root.AddComponent<LineRenderer>(); }};
        g->spriteLayer = 1 << kSpriteLayer;
        g->textDebug = debug;
        g->SelfChecking = true;
        return g;
    }
    Object* Sprite(const char* name, glm::vec3 position, float size = 3) {
        Object* o = Object::Create(name);
        o->layer = kSpriteLayer;
        o->transform.SetPosition(position);
        o->AddComponent<BoxCollider>()->size = {size, size, 0.1f};
        return o;
    }
    glm::vec2 ScreenOf(Object* o) const { return glm::vec2(camera->WorldToScreenPoint(o->transform.Position())); }

    // One finger stroke through `corners` (pixels), a drag event every few pixels, then lift.
    void Stroke(std::vector<glm::vec2> corners, bool lift = true) {
        Input::InjectPointer(PointerAction::Down, corners[0]);
        engine.Step(kFrame);
        for (size_t i = 1; i < corners.size(); ++i)
            for (int s = 1; s <= 8; ++s) {
                // s starts at 1 so that a corner is not sent twice. With the press, a single leg
                // of 40 px gives 1 + 8 = 9 points, 5 px apart; the lift at the last corner adds
                // none. The exact counts in the tests rest on this.
                Input::InjectPointer(PointerAction::Move, glm::mix(corners[i - 1], corners[i], s / 8.0f));
                engine.Step(kFrame);
            }
        if (!lift) return;
        Input::InjectPointer(PointerAction::Up, corners.back());
        engine.Step(kFrame);
    }
    // Pixels count y upwards, so the short leg goes down by 50 and the long one up by 100.
    void Tick(glm::vec2 c) { Stroke({c + glm::vec2(-50, 10), c + glm::vec2(-20, -40), c + glm::vec2(50, 60)}); }
    void Cross(glm::vec2 c) {
        // A stroke takes 1 + 8 + 1 = 10 frames, a sixth of a second, so the second one starts well
        // inside the one-second pause and joins the first.
        Stroke({c + glm::vec2(-50, 50), c + glm::vec2(50, -50)});
        Stroke({c + glm::vec2(50, 50), c + glm::vec2(-50, -50)});
    }

    std::vector<std::string> Lines(std::string_view fragment) const {
        std::vector<std::string> out;
        for (auto& [level, line] : logged)
            if (line.find(fragment) != std::string::npos) out.push_back(line);
        return out;
    }
    std::vector<Color> LineColours(const Object* sprite) const {
        std::vector<Color> out;
        for (LineRenderer* l : gestures->SpriteLines(sprite)) {
            EXPECT_EQ(l->startColor, l->endColor);
            out.push_back(l->startColor);
        }
        return out;
    }
    std::set<int32_t> StrokeIds(const Object* sprite) const {
        std::set<int32_t> ids;
        // SpritePoints is null for a sprite never drawn on and an empty list for a cleared one;
        // both give an empty set here.
        if (auto* points = gestures->SpritePoints(sprite))
            for (const GesturePoint& p : *points) ids.insert(p.StrokeID);
        return ids;
    }

    Engine engine;
    Camera* camera = nullptr;
    Text* debug = nullptr;
    GestureRecognition* gestures = nullptr;
    int sink = 0;
    std::vector<std::pair<LogLevel, std::string>> logged;
};

TEST_F(GestureRecognitionTest, ATickIsClassifiedASecondAfterThePauseThatEndsIt) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    const glm::vec2 at = ScreenOf(sprite);
    Tick(at);
    const size_t points = gestures->SpritePoints(sprite)->size();
    ASSERT_GT(points, 10u);
    EXPECT_EQ(gestures->SpriteLines(sprite).size(), 1u);
    EXPECT_EQ(gestures->SpriteLines(sprite)[0]->positionCount(), static_cast<int>(points));

    // Counted from the lift: at 0.9 s the pause is still running, at 1.1 s it has ended and
    // recognition is pending, at 1.9 s the line is still white, and at 2.1 s it is coloured. The
    // margins of 0.1 s keep frame rounding from deciding the result.
    engine.RunFor(0.9);
    EXPECT_FALSE(gestures->IsRecognizing());
    engine.RunFor(0.2);   // the pause is over: classification waits another second
    EXPECT_TRUE(gestures->IsRecognizing(sprite));
    EXPECT_EQ(gestures->currentSprite, nullptr);
    engine.RunFor(0.8);
    EXPECT_EQ(LineColours(sprite), std::vector<Color>{kWhite});
    EXPECT_TRUE(Lines("Recognized Gesture").empty());
    engine.RunFor(0.2);

    EXPECT_FALSE(gestures->IsRecognizing());
    EXPECT_EQ(LineColours(sprite), std::vector<Color>{kGreen});
    const auto results = Lines("Recognized Gesture on Sheet: Checkmark with Score: ");
    ASSERT_EQ(results.size(), 1u);
    const std::string score = results[0].substr(results[0].rfind(' ') + 1);
    EXPECT_GT(std::stof(score), 0.0f);
    EXPECT_EQ(debug->text, "On Sheet: Checkmark Score: " + score);
}

// The recognizer gets the pointer's own pixels (y up, the templates' frame), not mirrored
// world positions; the line lies under the finger just in front of the sprite, whatever its distance.
TEST_F(GestureRecognitionTest, PointsArePointerPixelsAndTheLineFollowsTheFinger) {
    for (float depth : {4.0f, 10.5f, 25.0f}) {
        // Off the camera's axis, a vertex merely moved 0.5 towards the camera in z would appear
        // beside the finger, the more so the nearer the sprite. It must lie on the pointer's ray,
        // which the projection back to pixels below confirms.
        Object* sprite = Sprite("Sheet", {0.3f, -0.2f, depth});
        const glm::vec2 start = ScreenOf(sprite) + glm::vec2(-30, 20);
        const glm::vec2 end = start + glm::vec2(40, -35);
        Stroke({start, end});

        const auto& points = *gestures->SpritePoints(sprite);
        EXPECT_EQ(points.front().X, start.x);
        EXPECT_EQ(points.front().Y, start.y);
        EXPECT_EQ(points.back().X, end.x);
        EXPECT_EQ(points.back().Y, end.y);
        const LineRenderer* line = gestures->SpriteLines(sprite).back();
        for (int i : {0, line->positionCount() - 1}) {
            const glm::vec3 vertex = line->GetPosition(i);
            EXPECT_NEAR(vertex.z, depth - 0.5f, 1e-4f) << depth;
            const glm::vec2 onScreen(camera->WorldToScreenPoint(vertex));
            const glm::vec2 finger = i == 0 ? start : end;
            EXPECT_NEAR(onScreen.x, finger.x, 0.05f) << depth;
            EXPECT_NEAR(onScreen.y, finger.y, 0.05f) << depth;
        }
        // The near sprite has to go before a farther one is tried, or it would catch the pointer's
        // ray first.
        gestures->ClearAllSprites();
        Object::Destroy(sprite);
        engine.Step(kFrame);
    }
}

TEST_F(GestureRecognitionTest, ASecondStrokeWithinThePauseJoinsTheDrawing) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    Cross(ScreenOf(sprite));
    EXPECT_EQ(StrokeIds(sprite).size(), 2u);
    EXPECT_EQ(gestures->SpriteLines(sprite).size(), 2u);

    engine.RunFor(2.1);

    EXPECT_EQ(LineColours(sprite), (std::vector<Color>{kRed, kRed}));
    EXPECT_EQ(Lines("Recognized Gesture on Sheet: X with Score: ").size(), 1u);
}

TEST_F(GestureRecognitionTest, LeavingTheSpriteWhileHeldAddsNothingAndComingBackContinuesTheStroke) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    const glm::vec2 c = ScreenOf(sprite);
    const glm::vec2 off = c + glm::vec2(0, 200);   // the box is about 250 px wide
    Stroke({c, c + glm::vec2(0, 40)}, false);
    const size_t before = gestures->SpritePoints(sprite)->size();
    Input::InjectPointer(PointerAction::Move, off);
    engine.Step(kFrame);
    // Held off the sprite for longer than the pause: the stroke is still open.
    engine.RunFor(1.5);
    EXPECT_EQ(gestures->SpritePoints(sprite)->size(), before);
    EXPECT_FALSE(gestures->IsRecognizing());
    Input::InjectPointer(PointerAction::Move, c + glm::vec2(30, 0));
    engine.Step(kFrame);
    Input::InjectPointer(PointerAction::Up, c + glm::vec2(30, 0));
    engine.Step(kFrame);

    // The one new point comes from the Move back onto the box; the Up at the same spot adds
    // nothing.
    EXPECT_EQ(gestures->SpritePoints(sprite)->size(), before + 1);
    EXPECT_EQ(StrokeIds(sprite).size(), 1u);
    EXPECT_EQ(gestures->SpriteLines(sprite).size(), 1u);
    engine.RunFor(2.1);
    EXPECT_EQ(Lines("Recognized Gesture on Sheet").size(), 1u);
}

// A finger that lifted and pressed beside the sprite never joins its old line on the way back.
TEST_F(GestureRecognitionTest, APressBesideTheSpriteStartsANewStrokeWhenItComesOn) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    const glm::vec2 c = ScreenOf(sprite);
    Stroke({c, c + glm::vec2(40, 0)});
    // The press lies outside the box, and the moves then come down in steps of (300 - 20) / 8 = 35
    // px. The new line starts at the first of them that hits the box, which is higher than the
    // corner at +20.
    Stroke({c + glm::vec2(0, 300), c + glm::vec2(0, 20), c + glm::vec2(0, -20)});

    EXPECT_EQ(StrokeIds(sprite).size(), 2u);
    const auto lines = gestures->SpriteLines(sprite);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->positionCount(), 9);   // the first stroke only
    const glm::vec2 firstOnSprite(camera->WorldToScreenPoint(lines[1]->GetPosition(0)));
    EXPECT_NEAR(firstOnSprite.x, c.x, 0.05f);
    EXPECT_GT(firstOnSprite.y, c.y + 20);
}

TEST_F(GestureRecognitionTest, SelfCheckingOffIgnoresInputButLetsAPendingRecognitionFinish) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    gestures->SelfChecking = false;
    Tick(ScreenOf(sprite));
    engine.RunFor(2.5);
    // Null, not empty: ignored input creates no entry for the sprite.
    EXPECT_EQ(gestures->SpritePoints(sprite), nullptr);
    EXPECT_TRUE(Lines("Recognized Gesture").empty());

    gestures->SelfChecking = true;
    Tick(ScreenOf(sprite));
    engine.RunFor(1.1);
    ASSERT_TRUE(gestures->IsRecognizing(sprite));
    gestures->SelfChecking = false;
    engine.RunFor(1.0);
    EXPECT_EQ(LineColours(sprite), std::vector<Color>{kGreen});
}

TEST_F(GestureRecognitionTest, TouchesDuringAnAdCountdownAreIgnored) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    const glm::vec2 c = ScreenOf(sprite);
    AdsManager::interactable = false;
    Tick(c);
    engine.RunFor(2.5);
    EXPECT_EQ(gestures->SpritePoints(sprite), nullptr);

    // A stroke under way when the countdown starts stops there; the finger, still down once
    // it ends, draws a new stroke.
    AdsManager::interactable = true;
    Stroke({c, c + glm::vec2(40, 0)}, false);
    AdsManager::interactable = false;
    Stroke({c + glm::vec2(40, 0), c + glm::vec2(40, 40)}, false);
    AdsManager::interactable = true;
    Input::InjectPointer(PointerAction::Move, c + glm::vec2(40, 60));
    engine.Step(kFrame);
    Input::InjectPointer(PointerAction::Up, c + glm::vec2(40, 60));
    engine.Step(kFrame);
    // Nine points come from the stroke before the countdown, one press and eight moves, none from
    // the stroke during it and one from the Move afterwards. That last point gets a stroke and a
    // line of its own, though no lift came between.
    EXPECT_EQ(gestures->SpritePoints(sprite)->size(), 10u);
    EXPECT_EQ(StrokeIds(sprite).size(), 2u);
    EXPECT_EQ(gestures->SpriteLines(sprite).size(), 2u);
}

TEST_F(GestureRecognitionTest, ClearingErasesEveryDrawingAndAPendingRecognitionFindsNothing) {
    // Boxes 3 wide centred at -1.6 and 1.6 span -3.1 to -0.1 and 0.1 to 3.1. The gap of 0.2
    // between them keeps the strokes on one sprite from touching the other.
    Object* left = Sprite("Left", {-1.6f, 0, 10});
    Object* right = Sprite("Right", {1.6f, 0, 10});
    Tick(ScreenOf(left));
    Tick(ScreenOf(right));
    engine.RunFor(1.1);
    ASSERT_TRUE(gestures->IsRecognizing(right));
    std::vector<Ref<Object>> lineObjects;
    for (Object* s : {left, right})
        for (LineRenderer* l : gestures->SpriteLines(s)) lineObjects.emplace_back(l->gameObject());
    ASSERT_EQ(lineObjects.size(), 2u);
    const size_t classified = Lines("Recognized Gesture").size();   // the left one, at most

    gestures->ClearAllSprites();
    engine.RunFor(1.5);

    EXPECT_EQ(Lines("All sprites and line renderers cleared.").size(), 1u);
    for (Object* s : {left, right}) {
        EXPECT_TRUE(gestures->SpritePoints(s)->empty());
        EXPECT_TRUE(gestures->SpriteLines(s).empty());
    }
    for (auto& o : lineObjects) EXPECT_FALSE(o);
    EXPECT_EQ(Lines("Recognized Gesture").size(), classified);
    EXPECT_TRUE(Lines("No points detected").empty());
}

// Each sprite keeps its own strokes; going straight from one sprite to another still gets
// the first one classified.
TEST_F(GestureRecognitionTest, EverySpriteIsClassifiedOnItsOwnStrokes) {
    Object* left = Sprite("Left", {-1.6f, 0, 10});
    Object* right = Sprite("Right", {1.6f, 0, 10});
    Tick(ScreenOf(left));
    Cross(ScreenOf(right));
    EXPECT_EQ(StrokeIds(left).size(), 1u);
    EXPECT_EQ(StrokeIds(right).size(), 2u);

    engine.RunFor(2.2);

    EXPECT_EQ(LineColours(left), std::vector<Color>{kGreen});
    EXPECT_EQ(LineColours(right), (std::vector<Color>{kRed, kRed}));
    EXPECT_EQ(Lines("Recognized Gesture on Left: Checkmark").size(), 1u);
    EXPECT_EQ(Lines("Recognized Gesture on Right: X").size(), 1u);
    // rfind with position 0 tests for a prefix. The text holds the right sprite's result because
    // that sprite was drawn last and so classified last.
    EXPECT_EQ(debug->text.rfind("On Right: X Score: ", 0), 0u);
}

// A second drawing on a sprite is classified together with the first until it is cleared.
TEST_F(GestureRecognitionTest, DrawingsOnASpriteAccumulate) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    Stroke({ScreenOf(sprite) + glm::vec2(-50, 50), ScreenOf(sprite) + glm::vec2(50, -50)});
    // Waiting out both seconds lets the first stroke be classified by itself, so the next one is
    // not just a second stroke within the pause. Its points stay with the sprite and take part
    // again.
    engine.RunFor(2.1);
    Stroke({ScreenOf(sprite) + glm::vec2(50, 50), ScreenOf(sprite) + glm::vec2(-50, -50)});
    engine.RunFor(2.1);

    EXPECT_EQ(StrokeIds(sprite).size(), 2u);
    const auto results = Lines("Recognized Gesture on Sheet");
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].rfind("Recognized Gesture on Sheet: X ", 0), 0u) << "the second time, the whole cross";
    EXPECT_EQ(LineColours(sprite), (std::vector<Color>{kRed, kRed}));
}

TEST_F(GestureRecognitionTest, WithoutTemplatesEveryDrawingIsNoMatchAndRed) {
    // The fixture's own component is switched off, or both would draw on the same sprite. The
    // helpers read through gestures, so that pointer is moved to the bare component before they
    // are used.
    gestures->SelfChecking = false;
    GestureRecognition* bare = Make("Bare");
    bare->templateFolder = "/no/such/gesture/folder";
    gestures = bare;
    engine.Step(kFrame);
    EXPECT_EQ(Lines("Loaded gestures: 0").size(), 1u);

    Object* sprite = Sprite("Sheet", {0, 0, 10});
    Tick(ScreenOf(sprite));
    engine.RunFor(2.1);

    EXPECT_EQ(LineColours(sprite), std::vector<Color>{kRed});
    EXPECT_EQ(debug->text, "On Sheet: No match Score: 0");
}

// Nothing that calls back later outlives what it acts on.
TEST_F(GestureRecognitionTest, NothingIsClassifiedAfterTheComponentOrTheSpriteIsGone) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    Tick(ScreenOf(sprite));
    engine.RunFor(1.1);
    ASSERT_TRUE(gestures->IsRecognizing(sprite));
    Ref<Object> line(gestures->SpriteLines(sprite)[0]->gameObject());
    Object::Destroy(gestures->gameObject());
    engine.RunFor(2);
    EXPECT_TRUE(Lines("Recognized Gesture").empty());
    EXPECT_FALSE(line) << "the component's lines go with it";
    EXPECT_EQ(debug->text, "");

    gestures = Make("Again");
    engine.Step(kFrame);
    Tick(ScreenOf(sprite));
    engine.RunFor(1.1);
    ASSERT_TRUE(gestures->IsRecognizing(sprite));
    Ref<Object> again(gestures->SpriteLines(sprite)[0]->gameObject());
    Object::Destroy(sprite);
    engine.RunFor(2);
    EXPECT_TRUE(Lines("Recognized Gesture").empty());
    EXPECT_TRUE(Lines("No points detected").empty());
    EXPECT_FALSE(again) << "a destroyed sprite takes its lines";
}

TEST_F(GestureRecognitionTest, ARecognitionCutShortByDeactivationRunsWhenActiveAgain) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    Tick(ScreenOf(sprite));
    engine.RunFor(1.1);
    ASSERT_TRUE(gestures->IsRecognizing(sprite));
    // Deactivation falls about 0.1 s into the second wait. The two seconds spent inactive must not
    // produce a result; after reactivation the sprite is still pending and is classified within a
    // further second.
    gestures->gameObject()->SetActive(false);
    engine.RunFor(2);
    EXPECT_TRUE(Lines("Recognized Gesture").empty());

    gestures->gameObject()->SetActive(true);
    engine.Step(kFrame);
    EXPECT_TRUE(gestures->IsRecognizing(sprite));
    engine.RunFor(1.0);
    EXPECT_EQ(Lines("Recognized Gesture on Sheet: Checkmark").size(), 1u);
}

TEST_F(GestureRecognitionTest, BrokenSetUpsDrawNothingButDoNotFail) {
    Object* sprite = Sprite("Sheet", {0, 0, 10});
    // A line template without a line: the drawing is still recognised.
    gestures->linePrefab = Template{"Empty", [](Object&) {}};
    Tick(ScreenOf(sprite));
    engine.RunFor(2.1);
    EXPECT_TRUE(gestures->SpriteLines(sprite).empty());
    EXPECT_EQ(Lines("Recognized Gesture on Sheet: Checkmark").size(), 1u);
    // The missing LineRenderer costs the line and brings a single warning. Points are kept apart
    // from lines, which is why the recognition above still works.
    EXPECT_EQ(Lines("builds no LineRenderer").size(), 1u);

    // No main camera: nothing to cast from.
    gestures->ClearAllSprites();
    Object::Destroy(camera->gameObject());
    engine.Step(kFrame);
    // ScreenOf would follow the pointer to the destroyed camera, so the position is given in plain
    // pixels.
    Input::InjectPointer(PointerAction::Down, {270, 480});
    engine.Step(kFrame);
    Input::InjectPointer(PointerAction::Up, {270, 480});
    engine.RunFor(2.1);
    // The first part of the test left an entry for the sprite, which the clear emptied but did not
    // remove, so the pointer can be followed here.
    EXPECT_TRUE(gestures->SpritePoints(sprite)->empty());
    EXPECT_EQ(Lines("no main camera").size(), 1u);
}

}  // namespace
