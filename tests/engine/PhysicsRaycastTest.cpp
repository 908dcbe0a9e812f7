/*
 * Casts rays at box, sphere, capsule and mesh colliders and compares the hits with distances,
 * normals and texture coordinates worked out by hand. A fixture supplies an engine and small
 * builders; a table of shape cases runs through one parameterised test, and the remaining tests
 * cover filtering, ordering, destroyed colliders, bounds and camera rays. Physics is queried
 * through static functions that see the current engine's scene, so tests that need an empty scene
 * for each case create a local Engine. The query settings and layer names are static too, and are
 * put back to keep the tests independent.
 */
#include "engine/Engine.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const std::string& what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// A 2 x 2 quad in the xy plane facing -z, uv (0,0) at the bottom left to (1,1) at the top right.
MeshPtr Quad() {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}};
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The winding gives the facing: for 0, 1, 2 the edges (0,2,0) and (2,2,0) have the cross
    // product (0,0,-4), and 0, 2, 3 points to -z as well. The two triangles share the diagonal
    // from bottom left to top right.
    m->indices = {0, 1, 2, 0, 2, 3};
    return m;
}

// Sets the static query settings to known values before a test and again after it, so a test may
// change them freely.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Physics::queriesHitTriggers = true;
        Physics::queriesHitBackfaces = false;
    }
    void TearDown() override { SetUp(); }

public:   // the shape table's builders use these
    // Position, angles and scale are local to the parent, or to the world when there is none.
    Object* At(const char* name, glm::vec3 pos, glm::vec3 euler = {0, 0, 0}, glm::vec3 scale = {1, 1, 1},
               Object* parent = nullptr) {
        Object* o = Object::Create(name, parent);
        o->transform.localPosition = pos;
        o->transform.SetLocalEulerAngles(euler);
        o->transform.localScale = scale;
        return o;
    }
    // The default size reaches 1 to each side of the centre, so a box at z = 5 has its near face
    // at z = 4.
    BoxCollider* Box(const char* name, glm::vec3 pos, glm::vec3 size = {2, 2, 2}) {
        auto* b = At(name, pos)->AddComponent<BoxCollider>();
        b->size = size;
        return b;
    }
    // The height includes the round ends: with radius 0.5 and height 3 the end spheres sit 1 from
    // the centre and the tips 1.5. Direction 0 lies along x and 1 along y.
    CapsuleCollider* Capsule(glm::vec3 pos, int direction = 1) {
        auto* c = At("capsule", pos)->AddComponent<CapsuleCollider>();
        c->radius = 0.5f;
        c->height = 3;
        c->direction = direction;
        return c;
    }

    Engine engine;
};

// One row of the shape table. The shapes are made by `build` inside the running test, because the
// objects need the fixture's engine. The normal need not have unit length, and it is ignored for a
// miss.
struct ShapeCase {
    const char* name;
    std::function<void(PhysicsTest&)> build;
    Ray ray;
    float distance;   // negative: a miss
    glm::vec3 normal;
};

// GoogleTest finds this by its signature and prints the case's name in failure messages in place
// of raw bytes.
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class PhysicsShapeTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(PhysicsShapeTest, NearestHitOfOneShape) {
    const ShapeCase& c = GetParam();
    c.build(*this);
    RaycastHit hit;
    bool got = Physics::Raycast(c.ray, hit);
    // A negative distance cannot be a real hit, so it marks the rows that expect none.
    if (c.distance < 0) {
        EXPECT_FALSE(got);
        return;
    }
    ASSERT_TRUE(got);
    EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
    // The expected point follows from the ray and the distance, so the table need not repeat it.
    ExpectNear(hit.point, c.ray.GetPoint(c.distance), 1e-4f, "point");
    ExpectNear(hit.normal, glm::normalize(c.normal), 1e-4f, "normal");
    ASSERT_TRUE(hit.collider);
    EXPECT_EQ(hit.gameObject(), hit.collider->gameObject());
    EXPECT_EQ(hit.transform(), &hit.collider->gameObject()->transform);
}

// The ray passes at y = 1.2 and the end sphere is centred at y = 1. Half the chord is sqrt(0.21),
// about 0.458, which puts the entry at about 4.542.
const float kCap = 5 - std::sqrt(0.25f - 0.04f);   // entry into a 0.5 end sphere 0.2 off its centre
// Centre of the child's +x face in the sheared case: (0.5, 0, 0) turned by 45 degrees is about
// (0.354, 0, -0.354); the parent then doubles x and adds 10 to z.
const glm::vec3 kShearFace(std::sqrt(2.0f) / 2, 0, 10 - std::sqrt(2.0f) / 4);
// Normals scale by the inverse: the turned axis (1, 0, -1) has its x divided by the parent's 2,
// giving (0.5, 0, -1) before normalising.
const glm::vec3 kShearNormal = glm::normalize(glm::vec3(0.5f, 0, -1));

// Distances are world lengths even when the given direction is not a unit vector: (1, 0, 1) from x
// = -4 meets the face at z = 4 after 4 * sqrt(2). For a sphere of radius 1 with the ray 0.6 off
// centre, half the chord is 0.8, so the entry is at 4.2. Under uneven scale a sphere takes the
// largest factor: 0.5 * 3 = 1.5, and 1.2 off centre that leaves 0.9, hence 9.1. The box turned by
// 45 degrees has its edge at 10 - sqrt(2), and 0.5 to the side the surface lies 0.5 further back.
INSTANTIATE_TEST_SUITE_P(
    Shapes, PhysicsShapeTest,
    ::testing::Values(
        ShapeCase{"box", [](PhysicsTest& t) { t.Box("b", {0, 0, 5}); }, Ray({0, 0, 0}, {0, 0, 1}), 4, {0, 0, -1}},
        ShapeCase{"box from the side", [](PhysicsTest& t) { t.Box("b", {0, 0, 5}); }, Ray({-9, 0.5f, 5}, {1, 0, 0}),
                  8, {-1, 0, 0}},
        ShapeCase{"box with centre", [](PhysicsTest& t) { t.Box("b", {0, 0, 5})->center = {0, 0, 1}; },
                  Ray({0, 0, 0}, {0, 0, 1}), 5, {0, 0, -1}},
        ShapeCase{"box slanted ray", [](PhysicsTest& t) { t.Box("b", {0, 0, 5}); },
                  Ray({-4, 0, 0}, {1, 0, 1}), 4 * std::sqrt(2.0f), {0, 0, -1}},
        ShapeCase{"sphere", [](PhysicsTest& t) { t.At("s", {0, 0, 5})->AddComponent<SphereCollider>()->radius = 1; },
                  Ray({0, 0, 0}, {0, 0, 1}), 4, {0, 0, -1}},
        ShapeCase{"sphere off centre",
                  [](PhysicsTest& t) { t.At("s", {0, 0, 5})->AddComponent<SphereCollider>()->radius = 1; },
                  Ray({0, 0.6f, 0}, {0, 0, 1}), 4.2f, {0, 0.6f, -0.8f}},
        ShapeCase{"sphere missed", [](PhysicsTest& t) { t.At("s", {0, 0, 5})->AddComponent<SphereCollider>(); },
                  Ray({0, 0.51f, 0}, {0, 0, 1}), -1, {}},
        ShapeCase{"capsule body", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); }, Ray({0, 0, 0}, {0, 0, 1}), 4.5f,
                  {0, 0, -1}},
        ShapeCase{"capsule end", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); }, Ray({0, 1.2f, 0}, {0, 0, 1}), kCap,
                  {0, 0.2f, -(5 - kCap)}},
        ShapeCase{"capsule along its axis", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); },
                  Ray({0, 10, 5}, {0, -1, 0}), 8.5f, {0, 1, 0}},
        ShapeCase{"capsule along its axis off centre", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); },
                  Ray({0.4f, -10, 5}, {0, 1, 0}), 8.7f, {0.4f, -0.3f, 0}},
        ShapeCase{"capsule above its end", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); },
                  Ray({0, 1.51f, 0}, {0, 0, 1}), -1, {}},
        ShapeCase{"capsule along x", [](PhysicsTest& t) { t.Capsule({0, 0, 5}, 0); }, Ray({1.2f, 0, 0}, {0, 0, 1}),
                  kCap, {0.2f, 0, -(5 - kCap)}},
        ShapeCase{"mesh quad", [](PhysicsTest& t) { t.At("q", {0, 0, 5})->AddComponent<MeshCollider>()->sharedMesh = Quad(); },
                  Ray({0.3f, -0.4f, 0}, {0, 0, 1}), 5, {0, 0, -1}},
        ShapeCase{"mesh quad back face",
                  [](PhysicsTest& t) { t.At("q", {0, 0, 5})->AddComponent<MeshCollider>()->sharedMesh = Quad(); },
                  Ray({0, 0, 9}, {0, 0, -1}), -1, {}},
        // Parallel rays.
        ShapeCase{"parallel above a box face", [](PhysicsTest& t) { t.Box("b", {0, 0, 5}); },
                  Ray({0, 1.01f, 0}, {0, 0, 1}), -1, {}},
        ShapeCase{"in the plane of a quad",
                  [](PhysicsTest& t) { t.At("q", {0, 0, 5})->AddComponent<MeshCollider>()->sharedMesh = Quad(); },
                  Ray({-3, 0, 5}, {1, 0, 0}), -1, {}},
        ShapeCase{"parallel beside a capsule", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); },
                  Ray({0.6f, -10, 5}, {0, 1, 0}), -1, {}},
        // Starting inside a solid shape does not hit it.
        ShapeCase{"inside a box", [](PhysicsTest& t) { t.Box("b", {0, 0, 5}); }, Ray({0, 0, 5}, {0, 0, 1}), -1, {}},
        ShapeCase{"inside a sphere", [](PhysicsTest& t) { t.At("s", {0, 0, 5})->AddComponent<SphereCollider>(); },
                  Ray({0, 0, 5}, {0, 0, 1}), -1, {}},
        ShapeCase{"inside a capsule", [](PhysicsTest& t) { t.Capsule({0, 0, 5}); }, Ray({0, 1.1f, 5}, {1, 0, 0}), -1,
                  {}},
        ShapeCase{"inside a box, another behind",
                  [](PhysicsTest& t) {
                      // The ray starts at the centre of this box, which therefore does not count.
                      // The next one has its near face at z = 19, 14 away.
                      t.Box("around", {0, 0, 5});
                      t.Box("behind", {0, 0, 20});
                  },
                  Ray({0, 0, 5}, {0, 0, 1}), 14, {0, 0, -1}},
        // Transforms: scale, rotation, parents.
        ShapeCase{"box stretched and turned",
                  [](PhysicsTest& t) { t.At("b", {0, 0, 10}, {0, 90, 0}, {4, 1, 1})->AddComponent<BoxCollider>(); },
                  Ray({0.4f, 0, 0}, {0, 0, 1}), 8, {0, 0, -1}},
        ShapeCase{"box stretched and turned, narrow side",
                  [](PhysicsTest& t) { t.At("b", {0, 0, 10}, {0, 90, 0}, {4, 1, 1})->AddComponent<BoxCollider>(); },
                  Ray({0.6f, 0, 0}, {0, 0, 1}), -1, {}},
        ShapeCase{"box turned 45",
                  [](PhysicsTest& t) { t.At("b", {0, 0, 10}, {0, 45, 0})->AddComponent<BoxCollider>()->size = {2, 2, 2}; },
                  Ray({0.5f, 0, 0}, {0, 0, 1}), 10 - std::sqrt(2.0f) + 0.5f, {1, 0, -1}},
        ShapeCase{"box under a scaled parent",
                  [](PhysicsTest& t) {
                      // The parent's scale acts on both position and size: the child's centre
                      // lands at z = 10 and its half depth becomes 1, so the face is at 9.
                      Object* p = t.At("parent", {0, 0, 0}, {0, 0, 0}, {2, 2, 2});
                      t.At("child", {0, 0, 5}, {0, 0, 0}, {1, 1, 1}, p)->AddComponent<BoxCollider>();
                  },
                  Ray({0, 0, 0}, {0, 0, 1}), 9, {0, 0, -1}},
        // A turned box under an unevenly scaled parent is sheared: its face normal is not
        // simply the turned axis.
        ShapeCase{"box sheared by its parent",
                  [](PhysicsTest& t) {
                      // The ray starts 5 out from the face along the true normal and comes
                      // straight back, so a normal taken from the turned axis alone would fail the
                      // comparison.
                      Object* p = t.At("parent", {0, 0, 10}, {0, 0, 0}, {2, 1, 1});
                      t.At("child", {0, 0, 0}, {0, 45, 0}, {1, 1, 1}, p)->AddComponent<BoxCollider>()->size = {1, 1, 1};
                  },
                  Ray(kShearFace + kShearNormal * 5.0f, -kShearNormal), 5, kShearNormal},
        ShapeCase{"sphere stays round under uneven scale",
                  [](PhysicsTest& t) { t.At("s", {0, 0, 10}, {}, {1, 3, 1})->AddComponent<SphereCollider>(); },
                  Ray({1.2f, 0, 0}, {0, 0, 1}), 9.1f, {1.2f, 0, -0.9f}},
        ShapeCase{"capsule turned to lie along z",
                  [](PhysicsTest& t) {
                      // A pitch of 90 degrees lays the y axis along z. Half of height 4 puts the
                      // near tip at z = 8.
                      auto* c = t.At("c", {0, 0, 10}, {90, 0, 0})->AddComponent<CapsuleCollider>();
                      c->height = 4;
                  },
                  Ray({0, 0, 0}, {0, 0, 1}), 8, {0, 0, -1}},
        ShapeCase{"capsule length scales with its axis",
                  [](PhysicsTest& t) {
                      // The y scale doubles the height to 4, so the top is at y = 2, 8 below the
                      // ray's start.
                      auto* c = t.At("c", {0, 0, 5}, {}, {1, 2, 1})->AddComponent<CapsuleCollider>();
                      c->height = 2;
                  },
                  Ray({0, 10, 5}, {0, -1, 0}), 8, {0, 1, 0}},
        ShapeCase{"mirrored quad still faces the front",
                  [](PhysicsTest& t) {
                      // A negative x scale reverses the winding in world space, so the facing test
                      // has to allow for mirroring or this front would be culled as a back.
                      t.At("q", {0, 0, 5}, {}, {-1, 1, 1})->AddComponent<MeshCollider>()->sharedMesh = Quad();
                  },
                  Ray({0.5f, 0, 0}, {0, 0, 1}), 5, {0, 0, -1}},
        ShapeCase{"zero scale is never hit",
                  [](PhysicsTest& t) { t.At("b", {0, 0, 5}, {}, {0, 0, 0})->AddComponent<BoxCollider>(); },
                  Ray({0, 0, 0}, {0, 0, 1}), -1, {}}),
    [](const auto& info) {
        // GoogleTest accepts just letters, digits and underscores in these names. They must also
        // stay distinct after the replacement, so new cases should differ in more than
        // punctuation.
        std::string n = info.param.name;
        for (char& ch : n)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

TEST_F(PhysicsTest, TheNearestOfSeveralCollidersWinsAndRaycastAllSortsThem) {
    // The far box is created before the near one, so creation order cannot pass for distance
    // order.
    Box("far", {0, 0, 10});
    Box("near", {0, 0, 5});
    At("sphere", {0, 0, 20})->AddComponent<SphereCollider>();
    Box("aside", {5, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.gameObject()->name, "near");
    auto all = Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}));
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].gameObject()->name, "near");
    EXPECT_EQ(all[1].gameObject()->name, "far");
    EXPECT_EQ(all[2].gameObject()->name, "sphere");
    // The hits lie at 4, 9 and 19.5, so a limit of 9.5 keeps the first two.
    EXPECT_EQ(Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}), 9.5f).size(), 2u);
}

TEST_F(PhysicsTest, MaxDistanceLimitsTheCast) {
    Box("b", {0, 0, 5});
    Ray r({0, 0, 0}, {0, 0, 1});
    // The box's face is 4 away; the limits sit just to either side of it.
    EXPECT_FALSE(Physics::Raycast(r, 3.9f));
    EXPECT_TRUE(Physics::Raycast(r, 4.1f));
    RaycastHit hit;
    // An arbitrary mark, to show whether a miss writes to the result.
    hit.distance = 123;
    EXPECT_FALSE(Physics::Raycast(r, hit, 3.9f));
    EXPECT_EQ(hit.distance, 123);   // untouched on a miss
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 0})));   // no direction
}

TEST_F(PhysicsTest, LayerMasksChooseWhatTheRaySees) {
    int cheating = LayerMask::AddLayer("PhysicsTestCheating");
    ASSERT_GE(cheating, 0);
    BoxCollider* near = Box("near", {0, 0, 5});
    near->gameObject()->layer = cheating;
    Box("far", {0, 0, 10});
    // This box is the nearest of the three, so it would win under any mask that included its
    // layer. The default raycast mask leaves that layer out.
    Box("ignored", {0, 0, 2})->gameObject()->layer = LayerMask::NameToLayer("Ignore Raycast");
    Ray r({0, 0, 0}, {0, 0, 1});
    struct Case {
        int mask;
        // Null means that nothing may be hit.
        const char* expect;
    } cases[] = {
        {LayerMask::GetMask("Default"), "far"},
        {LayerMask::GetMask("PhysicsTestCheating"), "near"},
        {LayerMask::GetMask("Default", "PhysicsTestCheating"), "near"},
        {Physics::DefaultRaycastLayers, "near"},
        {Physics::AllLayers, "ignored"},
        {LayerMask::GetMask("UI"), nullptr},
        {0, nullptr},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        bool got = Physics::Raycast(r, hit, Physics::Infinity, c.mask);
        if (!c.expect) {
            EXPECT_FALSE(got) << c.mask;
            continue;
        }
        ASSERT_TRUE(got) << c.mask;
        EXPECT_EQ(hit.gameObject()->name, c.expect) << c.mask;
    }
    // The layer is read at cast time, so a student switching layers is seen at once.
    RaycastHit hit;
    // The same Default mask gave "far" in the table above; moved to layer 0, the nearer box wins.
    near->gameObject()->layer = 0;
    ASSERT_TRUE(Physics::Raycast(r, hit, Physics::Infinity, LayerMask::GetMask("Default")));
    EXPECT_EQ(hit.gameObject()->name, "near");
}

TEST_F(PhysicsTest, HiddenCollidersAreIgnored) {
    // Each way of hiding the near box must let the ray through to the far one.
    struct Case {
        const char* name;
        std::function<void(BoxCollider*)> hide;
        bool atOnce;   // false: gone from the frame's end
    } cases[] = {
        {"object inactive", [](BoxCollider* b) { b->gameObject()->SetActive(false); }, true},
        {"parent inactive", [](BoxCollider* b) { b->gameObject()->parent()->SetActive(false); }, true},
        {"collider disabled", [](BoxCollider* b) { b->SetEnabled(false); }, true},
        {"object being destroyed", [](BoxCollider* b) { Object::Destroy(b->gameObject()); }, true},
        {"collider destroyed", [](BoxCollider* b) { Object::Destroy(b); }, false},
    };
    for (const Case& c : cases) {
        Engine local;   // a clean scene per case
        // The near box gets a parent so that the "parent inactive" case has something to switch
        // off.
        Object* parent = Object::Create("parent");
        Object* o = Object::Create("near", parent);
        o->transform.localPosition = {0, 0, 5};
        auto* near = o->AddComponent<BoxCollider>();
        Object* f = Object::Create("far");
        f->transform.localPosition = {0, 0, 10};
        f->AddComponent<BoxCollider>();
        c.hide(near);
        RaycastHit hit;
        // Destroying a whole object hides it at once, while a component destroyed on its own may
        // still be hit until the frame ends, so that case is checked after the step alone.
        if (c.atOnce) {
            ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << c.name;
            EXPECT_EQ(hit.gameObject()->name, "far") << c.name;
        }
        // The step carries out pending destruction; the boxes hidden in other ways must stay
        // hidden through it.
        local.Step(1 / 60.f);
        ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit)) << c.name;
        EXPECT_EQ(hit.gameObject()->name, "far") << c.name;
    }
}

TEST_F(PhysicsTest, ReactivatedCollidersAreHitAgain) {
    auto* b = Box("b", {0, 0, 5});
    b->gameObject()->SetActive(false);
    b->gameObject()->SetActive(true);
    // The collider's own switch is separate from the object's, so both are turned off and on
    // again.
    b->SetEnabled(false);
    b->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1})));
}

TEST_F(PhysicsTest, TriggersFollowTheQuerySetting) {
    Box("trigger", {0, 0, 5})->isTrigger = true;
    Box("solid", {0, 0, 10});
    Ray r({0, 0, 0}, {0, 0, 1});
    // Returns the name of the first thing hit under the given trigger rule, or an empty string on
    // a miss.
    auto first = [&](QueryTriggerInteraction q) {
        RaycastHit hit;
        return Physics::Raycast(r, hit, Physics::Infinity, Physics::AllLayers, q) ? hit.gameObject()->name : "";
    };
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "trigger");
    EXPECT_EQ(first(QueryTriggerInteraction::Ignore), "solid");
    // UseGlobal reads this setting at the time of the cast; Ignore and Collide override it.
    Physics::queriesHitTriggers = false;
    EXPECT_EQ(first(QueryTriggerInteraction::UseGlobal), "solid");
    EXPECT_EQ(first(QueryTriggerInteraction::Collide), "trigger");
}

TEST_F(PhysicsTest, MeshHitsReportTheTextureCoordinateUnderTheRay) {
    struct Case {
        const char* name;
        glm::vec3 position, euler, scale;
        Ray ray;
        // Local corners run from -1 to 1, so uv = (local + 1) / 2: a hit at (-0.5, 0.5) gives
        // (0.25, 0.75). In the turned case world x = 1 is local x = -0.5, so u is 0.25. In the
        // floor case the ray comes down to y = 0 at z = -0.5, which is local y = -0.5, so v is
        // 0.25.
        glm::vec2 uv;
    } cases[] = {
        {"plain", {0, 0, 5}, {}, {1, 1, 1}, Ray({-0.5f, 0.5f, 0}, {0, 0, 1}), {0.25f, 0.75f}},
        {"other triangle", {0, 0, 5}, {}, {1, 1, 1}, Ray({0.8f, -0.6f, 0}, {0, 0, 1}), {0.9f, 0.2f}},
        {"on the diagonal", {0, 0, 5}, {}, {1, 1, 1}, Ray({0, 0, 0}, {0, 0, 1}), {0.5f, 0.5f}},
        {"corner", {0, 0, 5}, {}, {1, 1, 1}, Ray({0.999f, 0.999f, 0}, {0, 0, 1}), {0.9995f, 0.9995f}},
        // Turned to face +z and stretched 2x along its own x: world x = -2 * local x.
        {"turned and stretched", {0, 0, 5}, {0, 180, 0}, {2, 1, 1}, Ray({1, 0.5f, 10}, {0, 0, -1}), {0.25f, 0.75f}},
        {"mirrored", {0, 0, 5}, {}, {-1, 1, 1}, Ray({0.5f, 0, 0}, {0, 0, 1}), {0.25f, 0.5f}},
        // Lying flat, front up (pitch 90 turns -z to +y), seen from above at a slant.
        {"floor", {0, 0, 0}, {90, 0, 0}, {1, 1, 1}, Ray({0.5f, 3, -0.5f - 3}, {0, -1, 1}), {0.75f, 0.25f}},
    };
    for (const Case& c : cases) {
        Engine local;
        Object* o = Object::Create(c.name);
        o->transform.localPosition = c.position;
        o->transform.SetLocalEulerAngles(c.euler);
        o->transform.localScale = c.scale;
        o->AddComponent<MeshCollider>()->sharedMesh = Quad();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.ray, hit)) << c.name;
        EXPECT_NEAR(hit.textureCoord.x, c.uv.x, 1e-4f) << c.name;
        EXPECT_NEAR(hit.textureCoord.y, c.uv.y, 1e-4f) << c.name;
        glm::vec3 bc = hit.barycentricCoordinate;
        // Barycentric weights of a point in a triangle add up to 1.
        EXPECT_NEAR(bc.x + bc.y + bc.z, 1, 1e-5f) << c.name;
        // A point on the diagonal belongs to both triangles, so either index is right.
        EXPECT_TRUE(hit.triangleIndex == 0 || hit.triangleIndex == 1) << c.name;
        // The normal must point against the ray, also for the mirrored and turned quads.
        EXPECT_LT(glm::dot(hit.normal, c.ray.direction), 0) << c.name;
    }
}

TEST_F(PhysicsTest, BackFacesOnlyWhenAskedAndOtherShapesHaveNoTextureCoordinate) {
    At("q", {0, 0, 5})->AddComponent<MeshCollider>()->sharedMesh = Quad();
    Ray fromBehind({0.5f, 0.5f, 9}, {0, 0, -1});
    EXPECT_FALSE(Physics::Raycast(fromBehind));
    Physics::queriesHitBackfaces = true;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(fromBehind, hit));
    EXPECT_NEAR(hit.distance, 4, 1e-5f);
    ExpectNear(hit.normal, {0, 0, 1}, 1e-5f);   // towards the ray
    EXPECT_NEAR(hit.textureCoord.x, 0.75f, 1e-5f);

    // A second engine gives the sphere a scene without the quad.
    Engine local;
    Object* s = Object::Create("s");
    s->transform.localPosition = {0, 0, 5};
    s->AddComponent<SphereCollider>();
    // `hit` still holds the quad's values, so this also shows that a new hit resets the mesh
    // fields: the coordinate to zero and the triangle index to -1.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.textureCoord, glm::vec2(0));
    EXPECT_EQ(hit.triangleIndex, -1);
}

TEST_F(PhysicsTest, MeshesWithoutUvsOrWithBadIndicesAreSafe) {
    auto mesh = Quad();
    mesh->uv.clear();
    // The quad has four vertices, so index 7 is out of range. The triangle using it must be
    // skipped while the two good ones still count.
    mesh->indices.push_back(7);   // a dangling triangle
    mesh->indices.push_back(0);
    mesh->indices.push_back(1);
    At("q", {0, 0, 5})->AddComponent<MeshCollider>()->sharedMesh = mesh;
    // It stands in front of the quad, so it would be the nearest hit if a collider without a mesh
    // could be hit.
    At("empty", {0, 0, 2})->AddComponent<MeshCollider>();   // no mesh yet
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.2f, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.gameObject()->name, "q");
    EXPECT_EQ(hit.textureCoord, glm::vec2(0));
    // An edited mesh is picked up through its version.
    for (auto& v : mesh->vertices) v.z = -2;
    // The collider shares this mesh, but writing to the vertices does not announce the change;
    // MarkChanged does. The quad now lies at 5 - 2 = 3.
    mesh->MarkChanged();
    ASSERT_TRUE(Physics::Raycast(Ray({0.2f, 0.2f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 3, 1e-5f);
}

TEST_F(PhysicsTest, AKeptHitLetsGoOfADestroyedCollider) {
    Box("b", {0, 0, 5});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    // Destruction is completed by the step that follows, after which the kept hit must read as
    // empty instead of pointing at a dead object.
    Object::Destroy(hit.gameObject());
    engine.Step(1 / 60.f);
    EXPECT_FALSE(hit.collider);
    EXPECT_EQ(hit.gameObject(), nullptr);
    EXPECT_EQ(hit.transform(), nullptr);
}

TEST_F(PhysicsTest, BoundsEncloseTurnedAndScaledShapes) {
    // Turned by 90 degrees, the side stretched to 4 lies along z: z runs 2 either way from 3, from
    // 1 to 5, while x and y reach 0.5 from the centre.
    auto* b = At("b", {1, 2, 3}, {0, 90, 0}, {4, 1, 1})->AddComponent<BoxCollider>();
    Bounds bb = b->bounds();
    ExpectNear(bb.min, {0.5f, 1.5f, 1}, 1e-5f);
    ExpectNear(bb.max, {1.5f, 2.5f, 5}, 1e-5f);
    auto* c = At("c", {0, 0, 0})->AddComponent<CapsuleCollider>();
    // An untouched capsule has radius 0.5 and height 2, standing along y.
    ExpectNear(c->bounds().min, {-0.5f, -1, -0.5f}, 1e-5f);
    RaycastHit hit;
    // This asks the one collider directly, with 100 as the longest distance. From z = -10 to the
    // face at z = 1 is 11.
    EXPECT_TRUE(b->Raycast(Ray({1, 2, -10}, {0, 0, 1}), hit, 100));
    EXPECT_NEAR(hit.distance, 11, 1e-5f);
    EXPECT_EQ(hit.collider.get(), b);
}

// What the finger is over on screen is what the touch ray hits, down to the board's texel.
TEST_F(PhysicsTest, TouchRaysThroughTheCameraHitWhatIsUnderTheFinger) {
    // The camera is pitched and turned, so a mistake in either rotation would move the ray off its
    // target.
    Object* camObj = At("Main Camera", {0, 1.6f, -1}, {15, 10, 0});
    Camera* cam = camObj->AddComponent<Camera>();
    Object* board = At("Board", {0.5f, 1.2f, 6}, {0, 0, 0}, {2, 1, 1});
    board->AddComponent<MeshCollider>()->sharedMesh = Quad();
    BoxCollider* desk = Box("Desk", {-1, 0, 4}, {1, 0.8f, 0.6f});
    const glm::vec2 uvs[] = {{0.5f, 0.5f}, {0.1f, 0.9f}, {0.8f, 0.3f}};
    for (glm::vec2 uv : uvs) {
        // Maps the uv range 0 to 1 onto the quad's local range -1 to 1; the board's own transform
        // then adds the stretch and position.
        glm::vec3 world = board->transform.TransformPoint({uv.x * 2 - 1, uv.y * 2 - 1, 0});
        // Projecting to the screen and casting back must return to the same spot. The tolerance
        // below is wider than elsewhere because rounding adds up over the two conversions.
        glm::vec3 screen = cam->WorldToScreenPoint(world);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(screen)), hit));
        EXPECT_EQ(hit.gameObject(), board);
        EXPECT_NEAR(hit.textureCoord.x, uv.x, 1e-3f);
        EXPECT_NEAR(hit.textureCoord.y, uv.y, 1e-3f);
    }
    RaycastHit hit;
    // The desk's centre lies inside the box, so the ray stops at the surface in front of it; the
    // test therefore compares the collider and not the point.
    glm::vec3 deskOnScreen = cam->WorldToScreenPoint(desk->transform().Position());
    ASSERT_TRUE(Physics::Raycast(cam->ScreenPointToRay(glm::vec2(deskOnScreen)), hit));
    EXPECT_EQ(hit.collider.get(), desk);
}

// Walks the layer name table through lookup, adding, renaming and masks. The order matters, since
// the numbers handed out depend on which slots earlier calls have taken.
TEST(LayerMaskTest, NamesAndMasks) {
    // Names are static and other tests add their own; without the reset the first new layer might
    // not be 8.
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    int a = LayerMask::AddLayer("Students");
    EXPECT_EQ(a, 8);
    EXPECT_EQ(LayerMask::AddLayer("Students"), a);   // idempotent
    EXPECT_EQ(LayerMask::AddLayer("Board"), 9);
    EXPECT_TRUE(LayerMask::SetLayerName(12, "Cheating"));
    EXPECT_FALSE(LayerMask::SetLayerName(5, "Mine"));          // built in
    EXPECT_FALSE(LayerMask::SetLayerName(13, "Students"));     // taken
    // Layers are bits of a 32-bit mask, so valid numbers run from 0 to 31.
    EXPECT_FALSE(LayerMask::SetLayerName(32, "Out"));
    EXPECT_EQ(LayerMask::LayerToName(12), "Cheating");
    // Bit 0 and bit 12 together make 1 + 4096 = 4097.
    EXPECT_EQ(LayerMask::GetMask("Default", "Cheating"), 1 | (1 << 12));
    // An unknown name adds no bit, so just Board's bit 9 is left, which is 512.
    EXPECT_EQ(LayerMask::GetMask(std::vector<std::string>{"Board", "Typo"}), 1 << 9);
    LayerMask m = LayerMask::GetMask("Students");
    EXPECT_TRUE(m.Contains(8));
    EXPECT_FALSE(m.Contains(0));
    // 40 is past the mask's last bit and must give false; shifting an int that far is undefined in
    // C++.
    EXPECT_FALSE(m.Contains(40));
    // Drops the names added here, so that tests running later find the built-in ones alone.
    LayerMask::ResetNames();
    EXPECT_EQ(LayerMask::NameToLayer("Students"), -1);
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
}

}  // namespace
