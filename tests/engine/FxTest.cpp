/*
 * Drives a ParticleSystem through bursts, steady emission, stopping, pausing and motion, and
 * checks the particle count and state after known stretches of time. Most tests set fields on the
 * shared system, call Play or Emit, then move time on with Step or RunFor. The motion test calls
 * Simulate directly, so that the engine loop plays no part in the result. Expected counts come
 * from rate, burst size and lifetime, so the settings made in SetUp matter to the numbers below.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/render/Mesh.h"

namespace {

// The engine is a member and so exists before SetUp creates the host object. The defaults here are
// a one-second lifetime and a speed of 2.
class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        host = Object::Create("Smiley");
        fx = host->AddComponent<ParticleSystem>();
        fx->startLifetime = 1;
        fx->startSpeed = 2;
    }
    Engine engine;
    Object* host = nullptr;
    ParticleSystem* fx = nullptr;
};

TEST_F(FxTest, OneBurstEmitsItsCountThenFinishesWhenTheLastParticleDies) {
    fx->OneBurst(12);
    // OneBurst sets the burst up but does not start it; Play does.
    EXPECT_FALSE(fx->isPlaying());
    fx->Play();
    EXPECT_TRUE(fx->isPlaying());
    engine.Step(1 / 60.f);
    EXPECT_EQ(fx->particleCount(), 12);
    engine.RunFor(0.5);
    EXPECT_EQ(fx->particleCount(), 12) << "no second burst within the cycle";
    // A new lifetime applies to particles emitted from now on; the burst's twelve keep their one
    // second.
    fx->startLifetime = 5;
    fx->Emit(1);   // outlives the cycle
    engine.RunFor(0.5);
    EXPECT_FALSE(fx->isEmitting()) << "the one-second cycle is over";
    EXPECT_TRUE(fx->isPlaying()) << "still playing while particles live";
    EXPECT_EQ(fx->particleCount(), 1) << "the burst's one-second particles are gone";
    fx->Clear();
    // With the cycle over and no particle left, the next step is what ends playing.
    engine.Step(1 / 60.f);
    EXPECT_FALSE(fx->isPlaying());

    fx->Play();   // a finished one-off plays again
    engine.Step(1 / 60.f);
    EXPECT_EQ(fx->particleCount(), 12);
}

TEST_F(FxTest, LifetimeExpiryFollowsEachParticlesOwnLifetime) {
    fx->startLifetime = {0.5f, 1.5f};
    fx->Emit(200);
    // 0.4 s is below the shortest lifetime, so nobody has died. At 1.0 s about half of the 0.5 to
    // 1.5 s range has passed, so roughly 100 remain, with wide margins for chance. At 1.6 s even
    // the longest has ended.
    engine.RunFor(0.4);
    EXPECT_EQ(fx->particleCount(), 200);
    engine.RunFor(0.6);
    int atOne = fx->particleCount();
    EXPECT_GT(atOne, 50);
    EXPECT_LT(atOne, 150);
    engine.RunFor(0.6);
    EXPECT_EQ(fx->particleCount(), 0);
}

TEST_F(FxTest, StopClearsOrLetsParticlesLiveOut) {
    struct Case {
        ParticleStopBehavior behavior;
        int countAfterStop;
    } cases[] = {{ParticleStopBehavior::StopEmittingAndClear, 0}, {ParticleStopBehavior::StopEmitting, 30}};
    for (auto& c : cases) {
        fx->Clear();
        fx->rateOverTime = 60;
        fx->looping = true;
        fx->Play();
        // 60 per second for 0.5 s gives 30, and none is old enough to die yet.
        engine.RunFor(0.5);
        ASSERT_EQ(fx->particleCount(), 30);
        fx->Stop(true, c.behavior);
        EXPECT_FALSE(fx->isPlaying());
        EXPECT_EQ(fx->particleCount(), c.countAfterStop);
        engine.RunFor(0.25);
        EXPECT_LE(fx->particleCount(), c.countAfterStop) << "nothing new after Stop";
        // The oldest particles are now past one second, so those left by StopEmitting have run out
        // too.
        engine.RunFor(1);
        EXPECT_EQ(fx->particleCount(), 0);
    }
}

TEST_F(FxTest, LoopingRepeatsBurstsEachCycleAndRateAccumulates) {
    fx->duration = 0.5f;
    fx->looping = true;
    fx->rateOverTime = 0;
    fx->bursts = {{0, 3}, {0.25f, 2}};
    fx->startLifetime = 10;
    fx->Play();
    // Cycles start at 0, 0.5 and 1.0 s and the second bursts fall at 0.25, 0.75 and 1.25 s, which
    // makes 3 * 5 = 15. The next cycle would start at 1.5 s, and the ten-second lifetime keeps the
    // early ones counted.
    engine.RunFor(1.4);
    EXPECT_EQ(fx->particleCount(), 15) << "three cycles of 3 + 2";
    fx->Clear();
    fx->bursts.clear();
    fx->rateOverTime = 10;
    engine.RunFor(1);
    EXPECT_NEAR(fx->particleCount(), 10, 1);
}

TEST_F(FxTest, PlayWhileEmittingDoesNotRestartAndPauseFreezes) {
    fx->rateOverTime = 0;
    fx->bursts = {{0, 5}};
    fx->duration = 1;
    fx->Play();
    engine.RunFor(0.5);
    // A restart would fire the burst at time zero again and give 10 particles.
    fx->Play();
    engine.RunFor(0.1);
    EXPECT_EQ(fx->particleCount(), 5);
    fx->Pause();
    glm::vec3 p = fx->particles()[0].position;
    engine.RunFor(2);
    EXPECT_EQ(fx->particleCount(), 5);
    EXPECT_EQ(fx->particles()[0].position, p);
    fx->Play();   // resumes
    engine.RunFor(0.1);
    EXPECT_NE(fx->particles()[0].position, p);
}

TEST_F(FxTest, MotionGravitySizeAndColourOverLife) {
    fx->shape = ParticleShape::Cone;
    fx->angle = 0;
    fx->radius = 0;
    fx->startSpeed = 1;
    fx->gravity = 1;
    fx->startSize = 0.2f;
    fx->endSize = 0.5f;
    fx->endColor = {1, 1, 1, 0};
    fx->startLifetime = 2;
    host->transform.localPosition = {1, 2, 3};
    host->transform.SetEulerAngles({0, 90, 0});   // +z of the emitter is world +x
    // With no angle and no radius the cone is a single line, so start point and direction are
    // exact.
    fx->Emit(1);
    ASSERT_EQ(fx->particleCount(), 1);
    EXPECT_NEAR(glm::distance(fx->particles()[0].position, glm::vec3(1, 2, 3)), 0, 1e-5f);
    // Sixty steps make one second: at speed 1 along world +x, x goes from 1 to 2.
    for (int i = 0; i < 60; ++i) fx->Simulate(1 / 60.f);
    const auto& p = fx->particles()[0];
    EXPECT_NEAR(p.position.x, 2, 1e-3f);
    EXPECT_LT(p.position.y, 2 - 4.5f) << "falls about g/2 in a second";
    // Halfway through a two-second life the size factor is midway between 1 and 0.5, so 0.2 * 0.75
    // = 0.15; alpha is midway between 1 and 0.
    EXPECT_NEAR(p.size, 0.2f * 0.75f, 1e-4f);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-4f);

    host->transform.localPosition = {50, 0, 0};   // world-space particles stay behind
    fx->Simulate(1 / 60.f);
    EXPECT_LT(fx->particles()[0].position.x, 3);
}

TEST_F(FxTest, ChildrenPlayAndStopWithTheParentAndCapHolds) {
    auto* child = Object::Create("Sparkle", host)->AddComponent<ParticleSystem>();
    child->OneBurst(4);
    fx->OneBurst(3000);
    fx->maxParticles = 100;
    fx->Play();
    EXPECT_TRUE(child->isPlaying());
    engine.Step(1 / 60.f);
    EXPECT_EQ(fx->particleCount(), 100);
    EXPECT_EQ(child->particleCount(), 4);
    fx->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(child->particleCount(), 0);
    // Passing false leaves the children out.
    fx->Play(false);
    EXPECT_FALSE(child->isPlaying());
}

TEST_F(FxTest, DeactivatingClearsAndPlayOnAwakeRestarts) {
    fx->OneBurst(5);
    fx->playOnAwake = true;
    fx->Play();
    engine.Step(1 / 60.f);
    host->SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isPlaying());
    host->SetActive(true);
    EXPECT_TRUE(fx->isPlaying());
}

TEST_F(FxTest, BillboardsFaceTheCamera) {
    fx->startSize = 0.5f;
    fx->startRotation = 30;
    fx->Emit(3);
    Mesh quads;
    glm::vec3 right(1, 0, 0), up(0, 1, 0);   // a camera looking along +z
    fx->BuildBillboards(right, up, quads);
    // Three quads of four corners make 12 vertices, and two triangles each make 18 indices.
    ASSERT_EQ(quads.vertices.size(), 12u);
    ASSERT_EQ(quads.indices.size(), 18u);
    for (size_t t = 0; t < quads.indices.size(); t += 3) {
        glm::vec3 a = quads.vertices[quads.indices[t]], b = quads.vertices[quads.indices[t + 1]],
                  c = quads.vertices[quads.indices[t + 2]];
        EXPECT_LT(glm::cross(b - a, c - a).z, 0) << "front faces point back at the camera (-z)";
    }
    // Vertices 0 and 3 are opposite corners, so they lie a diagonal apart, about 0.707, whatever
    // the rotation.
    EXPECT_NEAR(glm::distance(quads.vertices[0], quads.vertices[3]), 0.5f * std::sqrt(2.0f), 1e-4f);
}

}  // namespace
