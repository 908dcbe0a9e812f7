/*
 * Checks a camera's conversions between world, screen and viewport points, its rays and matrices,
 * and the choice of the main camera. Most tests set a pose or a screen size, convert a point, and
 * compare the result with a second route to the same answer: the inverse conversion, the matrix
 * product or plain trigonometry. The camera reads its transform, field of view and the static
 * Screen size on each call, so no engine step is needed between a change and a check.
 */
#include "engine/Engine.h"
#include "engine/Screen.h"
#include "engine/camera/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps, const char* what = "") {
    EXPECT_NEAR(a.x, b.x, eps) << what;
    EXPECT_NEAR(a.y, b.y, eps) << what;
    EXPECT_NEAR(a.z, b.z, eps) << what;
}

// Distance from a point to the line of a ray.
float OffRay(const Ray& r, const glm::vec3& p) {
    // Takes away the part of v that runs along the ray and measures the rest, which needs a
    // direction of unit length. With origin 0, direction {0, 0, 1} and p {3, 4, 10} the rest is
    // {3, 4, 0}, a distance of 5.
    glm::vec3 v = p - r.origin;
    return glm::length(v - r.direction * glm::dot(v, r.direction));
}

struct Pose {
    const char* name;
    glm::vec3 position;
    glm::vec3 euler;
};

// Goes from no transform to all three angles at once, so the first pose that fails hints at which
// part of the conversion is wrong.
const Pose kPoses[] = {
    {"identity", {0, 0, 0}, {0, 0, 0}},
    {"moved", {3, 1.5f, -7}, {0, 0, 0}},
    {"yaw 90", {0, 1, 0}, {0, 90, 0}},
    {"pitch down 30", {0, 2, -4}, {30, 0, 0}},
    {"pitch, yaw and roll", {-2, 5, 1}, {20, 135, 40}},
};

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Screen is static and outlives the fixture. It is set here and again in TearDown, so a
        // test that changes the size does not affect the next one.
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
        Object* o = Object::Create("Main Camera");
        o->tag = "MainCamera";
        cam = o->AddComponent<Camera>();
    }
    void TearDown() override {
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
    }
    void Place(const Pose& p) {
        cam->transform().localPosition = p.position;
        cam->transform().SetEulerAngles(p.euler);
    }
    Engine engine;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, RayThroughTheScreenCentreIsTheForward) {
    for (const Pose& p : kPoses) {
        Place(p);
        Ray r = cam->ScreenPointToRay(glm::vec2(Screen::width / 2.0f, Screen::height / 2.0f));
        glm::vec3 fwd = cam->transform().Forward();
        ExpectNear(r.direction, fwd, 1e-5f, p.name);
        // Starts on the near plane.
        ExpectNear(r.origin, p.position + fwd * cam->nearClipPlane, 1e-4f, p.name);
        ExpectNear(cam->ViewportPointToRay(glm::vec2(0.5f)).direction, fwd, 1e-5f, p.name);
    }
}

TEST_F(CameraTest, WorldToScreenPointRoundTripsThroughRaysAndScreenToWorld) {
    const glm::vec3 localPoints[] = {{0, 0, 5}, {1, -2, 10}, {-0.5f, 0.7f, 2}, {3, 4, 40}};
    for (const Pose& p : kPoses) {
        Place(p);
        // These are in camera space, so lp.z is the depth to expect whatever the pose.
        for (glm::vec3 lp : localPoints) {
            glm::vec3 world = cam->transform().TransformPoint(lp);
            glm::vec3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.z, lp.z, 1e-3f) << p.name;   // distance along forward
            EXPECT_LT(OffRay(cam->ScreenPointToRay(s), world), 1e-3f) << p.name;
            ExpectNear(cam->ScreenToWorldPoint(s), world, 1e-3f, p.name);
        }
    }
}

TEST_F(CameraTest, ScreenPointsAgreeWithTheMatricesTheRendererUses) {
    const glm::vec3 localPoints[] = {{0.3f, -0.2f, 3}, {-4, 6, 25}, {1, 1, 1}};
    for (const Pose& p : kPoses) {
        Place(p);
        glm::mat4 vp = cam->ProjectionMatrix() * cam->ViewMatrix();
        for (glm::vec3 lp : localPoints) {
            glm::vec3 world = cam->transform().TransformPoint(lp);
            // The perspective divide turns clip space into -1..1, which is then mapped to pixels:
            // an ndc.x of 0 becomes 0.5 * 540 = 270. View space keeps +z as forward, so its z
            // equals lp.z with no change of sign. The point {1, 1, 1} lies above the visible area,
            // yet its depth is still in range.
            glm::vec4 clip = vp * glm::vec4(world, 1);
            glm::vec2 ndc = glm::vec2(clip) / clip.w;
            glm::vec3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.x, (ndc.x + 1) * 0.5f * Screen::width, 1e-2f) << p.name;
            EXPECT_NEAR(s.y, (ndc.y + 1) * 0.5f * Screen::height, 1e-2f) << p.name;
            EXPECT_NEAR((cam->ViewMatrix() * glm::vec4(world, 1)).z, lp.z, 1e-3f) << p.name;
            // Inside the frustum depth lands in OpenGL's -1..1.
            float depth = clip.z / clip.w;
            EXPECT_GT(depth, -1.0f);
            EXPECT_LT(depth, 1.0f);
        }
    }
}

TEST_F(CameraTest, CornerRaysSpanTheFieldOfViewAtTheScreenAspect) {
    // Half the vertical field at distance 1: tan(30 degrees) is about 0.577, and times the aspect
    // of 0.5625 gives about 0.325 sideways. Screen y grows upwards, so {0, 0} is the bottom left
    // corner.
    float th = std::tan(glm::radians(cam->fieldOfView) / 2);
    float aspect = 540.0f / 960.0f;
    EXPECT_FLOAT_EQ(cam->aspect(), aspect);
    struct Corner {
        glm::vec2 screen;
        glm::vec3 dir;
    };
    const Corner corners[] = {
        {{0, 0}, {-th * aspect, -th, 1}},
        {{540, 0}, {th * aspect, -th, 1}},
        {{0, 960}, {-th * aspect, th, 1}},
        {{540, 960}, {th * aspect, th, 1}},
        {{270, 960}, {0, th, 1}},   // top centre: half the vertical field above the forward
    };
    for (const Corner& c : corners)
        ExpectNear(cam->ScreenPointToRay(c.screen).direction, glm::normalize(c.dir), 1e-5f);
    float vertical = glm::degrees(std::acos(glm::dot(cam->ScreenPointToRay(glm::vec2(270, 0)).direction,
                                                     cam->ScreenPointToRay(glm::vec2(270, 960)).direction)));
    EXPECT_NEAR(vertical, 60.0f, 1e-3f);
}

TEST_F(CameraTest, FieldOfViewAndScreenSizeChangeTheProjection) {
    glm::vec3 edge(0, std::tan(glm::radians(30.0f)) * 10, 10);   // on the top edge at 60 degrees
    EXPECT_NEAR(cam->WorldToViewportPoint(edge).y, 1.0f, 1e-5f);
    cam->fieldOfView = 90;
    // At 90 degrees the half height at distance 10 is 10, and the point sits at 5.77, so y is 0.5
    // + 0.5 * 0.577 = 0.789. At 40 degrees it comes to about 1.29, past the top edge.
    EXPECT_NEAR(cam->WorldToViewportPoint(edge).y, 0.5f + 0.5f * std::tan(glm::radians(30.0f)), 1e-5f);
    cam->fieldOfView = 40;   // narrower: the same point leaves the screen
    EXPECT_GT(cam->WorldToViewportPoint(edge).y, 1.0f);

    Screen::width = 1920;
    Screen::height = 1080;
    EXPECT_FLOAT_EQ(cam->aspect(), 1920.0f / 1080.0f);
    glm::vec3 s = cam->WorldToScreenPoint({0, 0, 3});
    EXPECT_NEAR(s.x, 960, 1e-3f);
    EXPECT_NEAR(s.y, 540, 1e-3f);
}

TEST_F(CameraTest, PointsBehindTheCameraHaveNegativeDepth) {
    EXPECT_LT(cam->WorldToScreenPoint({0, 0, -5}).z, 0);
    // A point in the camera's own plane has depth 0, where a plain perspective divide would give
    // infinity or NaN. Only finite values are asked for, not particular ones.
    glm::vec3 onPlane = cam->WorldToScreenPoint({1, 0, 0});
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(CameraTest, ViewportAndScreenConversionsAreInverse) {
    glm::vec3 s(135, 720, 4);
    glm::vec3 v = cam->ScreenToViewportPoint(s);
    ExpectNear(v, {0.25f, 0.75f, 4}, 1e-6f);
    ExpectNear(cam->ViewportToScreenPoint(v), s, 1e-4f);
}

TEST_F(CameraTest, MainIsTheTaggedOrFlaggedLiveCamera) {
    EXPECT_EQ(Camera::main(), cam);
    Object* other = Object::Create("Other");
    Camera* second = other->AddComponent<Camera>();
    EXPECT_EQ(Camera::main(), cam);   // untagged, unflagged
    // A tag counts only while its camera is enabled, and an untagged camera is not used as a
    // stopgap, so the answer is null until `isMain` is set on the other one.
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), nullptr);
    second->isMain = true;
    EXPECT_EQ(Camera::main(), second);
    other->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    cam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), cam);
    EXPECT_EQ(Camera::allCameras().size(), 1u);
    // Camera::main() drops the camera as soon as it is marked for destruction, although the object
    // itself goes only at the end of the frame.
    Object::Destroy(cam->gameObject());
    EXPECT_EQ(Camera::main(), nullptr);   // going at the frame's end already
    engine.Step(1 / 60.f);
    EXPECT_EQ(Camera::main(), nullptr);
}

}  // namespace
