/*
 * Checks a per-type singleton that is created on first request, outlives scene loads, adopts an
 * instance already placed and has later duplicates remove themselves.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/GenericSingletonClass.h"
#include "engine/Scene.h"

namespace {

class Hub : public GenericSingletonClass<Hub> {
public:
    int value = 0;
};

class GenericSingletonTest : public ::testing::Test {
protected:
    // The instance reference is static and outlives a test, so it is cleared before the next one.
    void SetUp() override { Hub::instance.reset(); }
    Engine engine;
};

TEST_F(GenericSingletonTest, InstanceCreatesAnObjectNamedAfterTheTypeOnceAndSurvivesLoads) {
    Hub* a = Hub::Instance();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->gameObject()->name, "Hub");
    EXPECT_EQ(Hub::Instance(), a);
    EXPECT_EQ(a->gameObject()->scene(), SceneManager::PersistentScene());

    SceneManager::Register("A", [](Scene&) {});
    engine.LoadSceneNow(0);
    engine.Step(1 / 60.f);
    EXPECT_EQ(Hub::Instance(), a);
}

TEST_F(GenericSingletonTest, FindsOneAlreadyInTheSceneAndALaterDuplicateDestroysItself) {
    Hub::instance.reset();
    Object* placed = Object::Create("PlacedHub");
    Hub* first = placed->AddComponent<Hub>();
    first->value = 7;
    EXPECT_EQ(Hub::Instance(), first);

    Object* dup = Object::Create("Duplicate");
    dup->AddComponent<Hub>();
    // The Ref turns false once its object is destroyed, which the raw pointer could not show.
    Ref<Object> dupRef(dup);
    engine.Step(1 / 60.f);
    EXPECT_FALSE(dupRef);
    EXPECT_EQ(Hub::Instance()->value, 7);
}

}  // namespace
