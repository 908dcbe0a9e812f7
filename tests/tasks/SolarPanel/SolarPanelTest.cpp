#include "tasks/SolarPanel/SolarPanel.h"

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/anim/Animation.h"
#include "engine/camera/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/MeshBuilder.h"
#include "game/AdsManager.h"
#include "tasks/SolarPanel/SolarPanelTemplate.h"

namespace {

constexpr float kFrame = 1.0f / 60;
constexpr int kSide = 64;

// A camera at the origin looking along +z and the panel 2 m in front of it, facing it, with
// a 64 x 64 mask of full dirt and a 15 x 15 brush that wipes completely.
class SolarPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::width = Screen::kDefaultWidth;
        Screen::height = Screen::kDefaultHeight;
        Input::Reset();
        AdsManager::interactable = true;
        Object* cam = Object::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->isMain = true;
        root = Instantiate(SolarPanelTemplate(), {0, -0.75f, 2}, glm::quat(1, 0, 0, 0));
        panel = root->GetComponent<SolarPanel>();
        panel->dirtMaskTextureBase = Texture2D::Create(kSide, kSide, Color{0, 1, 0, 1});
        panel->dirtBrush = Texture2D::Create(15, 15, Color{0, 0, 0, 1});
        engine.Step(kFrame);
    }
    void TearDown() override {
        Input::Reset();
        AdsManager::interactable = true;
    }

    Object* Surface() { return root->FindDeep("Surface"); }
    // The screen point over a mask texel's centre.
    glm::vec2 AtTexel(int x, int y) {
        glm::vec2 uv{(x + 0.5f) / kSide, (y + 0.5f) / kSide};
        glm::vec3 w = Surface()->transform.TransformPoint(
            {(uv.x - 0.5f) * kSolarPanelSize.x, (uv.y - 0.5f) * kSolarPanelSize.y, 0});
        glm::vec3 s = Camera::main()->WorldToScreenPoint(w);
        return {s.x, s.y};
    }
    void Press(glm::vec2 at) { Input::InjectPointer(PointerAction::Down, at); }
    void Move(glm::vec2 at) { Input::InjectPointer(PointerAction::Move, at); }
    void Release() { Input::InjectPointer(PointerAction::Up, Input::mousePosition()); }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine.Step(kFrame);
    }
    double Left() { return panel->mask()->Total(); }

    Engine engine;
    Object* root = nullptr;
    SolarPanel* panel = nullptr;
};

TEST_F(SolarPanelTest, AWipingBrushClearsItsFootprintInOneStampAndTheShareStartsAtOne) {
    EXPECT_EQ(panel->GetDirtAmount(), 1);
    EXPECT_FLOAT_EQ(panel->dirtAmountTotal, kSide * kSide);
    EXPECT_EQ(panel->material->GetTexture(SolarPanel::kMaskProperty), panel->dirtMaskTexture);
    Press(AtTexel(30, 30));
    Step();
    EXPECT_EQ(panel->lastPaintPixelPosition, glm::ivec2(30, 30));
    EXPECT_FLOAT_EQ(panel->dirtAmount, kSide * kSide - 225);
    EXPECT_FLOAT_EQ(panel->GetDirtAmount(), (kSide * kSide - 225.0f) / (kSide * kSide));
    EXPECT_EQ(panel->dirtMaskTexture->GetPixel(30, 30).g, 0) << "the working mask shows it";
    EXPECT_EQ(panel->dirtMaskTexture->GetPixel(22, 30).g, 1);
}

// Stamps are at least 7 texels apart (Manhattan), counted from (0, 0) for the first.
TEST_F(SolarPanelTest, AStillFingerStampsOnceAndTheNextStampWaitsForSevenTexels) {
    Press(AtTexel(3, 2));
    Step(3);
    EXPECT_DOUBLE_EQ(Left(), kSide * kSide) << "within 6 of the corner texel: the first stamp waits";
    Release();
    Step();

    Press(AtTexel(30, 30));
    Step();
    double once = Left();
    Step(10);
    EXPECT_DOUBLE_EQ(Left(), once) << "held still: one stamp";
    Move(AtTexel(33, 33));   // 6 away
    Step();
    EXPECT_DOUBLE_EQ(Left(), once);
    EXPECT_EQ(panel->lastPaintPixelPosition, glm::ivec2(30, 30));
    Move(AtTexel(34, 33));   // 7 away
    Step();
    EXPECT_LT(Left(), once);
    EXPECT_EQ(panel->lastPaintPixelPosition, glm::ivec2(34, 33));
}

// Near the edge the brush hangs over it; only the texels on the panel count, so the share
// follows the mask exactly and never goes below zero.
TEST_F(SolarPanelTest, AStampOverTheEdgeTakesOnlyTheDirtOnThePanel) {
    Press(AtTexel(0, 40));
    Step();
    EXPECT_DOUBLE_EQ(Left(), kSide * kSide - 8 * 15) << "columns 0..7 of the 15 x 15 brush are on the panel";
    double recount = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) recount += panel->mask()->Get(x, y);
    EXPECT_DOUBLE_EQ(Left(), recount);
    // Wipe everything, edge to edge: the share reaches zero and no lower.
    for (int y = 0; y < kSide; y += 7)
        for (int x = (y / 7) % 2 ? kSide - 1 : 0; x >= 0 && x < kSide; x += (y / 7) % 2 ? -7 : 7) {
            Move(AtTexel(x, y));
            Step();
        }
    Move(AtTexel(kSide - 1, kSide - 1));
    Step();
    EXPECT_GE(panel->GetDirtAmount(), 0);
    EXPECT_LT(panel->GetDirtAmount(), 0.05f);
}

// A quick swipe within one press jumps many texels a frame; the wipe follows its whole way.
TEST_F(SolarPanelTest, AQuickSwipeWipesABandNotATrailOfDots) {
    Press(AtTexel(10, 30));
    Step();
    Move(AtTexel(50, 30));   // 40 texels in one frame
    Step();
    for (int x = 10; x <= 50; ++x) EXPECT_EQ(panel->mask()->Get(x, 30), 0) << "texel " << x;
    Release();
    Step();
    // A new press starts afresh: nothing is wiped between the old stamp and the new one.
    Press(AtTexel(50, 5));
    Step();
    EXPECT_EQ(panel->mask()->Get(50, 17), 1);
}

TEST(SolarPanelCleanTest, APanelThatStartsCleanReadsZero) {
    Engine engine;
    auto* panel = Object::Create("Panel")->AddComponent<SolarPanel>();
    panel->dirtMaskTextureBase = Texture2D::Create(8, 8, Color{0, 0, 0, 1});
    panel->dirtBrush = Texture2D::Create(3, 3, Color{0, 0, 0, 1});
    engine.Step(kFrame);
    EXPECT_EQ(panel->GetDirtAmount(), 0) << "0 / 0 is a clean panel, not NaN";
}

TEST_F(SolarPanelTest, TheFlipKeyIsReadEveryFrameEvenWhenTheStampIsSkipped) {
    Press(AtTexel(30, 30));
    Step(2);   // stamped once; from now on the still finger skips the stamp
    Input::InjectKey(Key::Space, true);
    Step();
    Input::InjectKey(Key::Space, false);
    EXPECT_TRUE(panel->isFlipped);
    EXPECT_TRUE(panel->solarAnimation->IsPlaying("SolarPanelFlip"));
    Step(60);
    EXPECT_NEAR(root->FindDeep("Pivot")->transform.LocalEulerAngles().y, 180, 0.5f);
    Input::InjectKey(Key::Space, true);
    Step();
    Input::InjectKey(Key::Space, false);
    EXPECT_FALSE(panel->isFlipped);
    EXPECT_TRUE(panel->solarAnimation->IsPlaying("SolarPanelFlipBack"));
}

TEST_F(SolarPanelTest, TouchesDuringTheAdCountdownAndHitsOnOtherObjectsWipeNothing) {
    AdsManager::interactable = false;
    Press(AtTexel(30, 30));
    Step(3);
    EXPECT_DOUBLE_EQ(Left(), kSide * kSide);
    Release();
    Step();
    AdsManager::interactable = true;

    Press(AtTexel(30, 30));
    Step();
    double once = Left();
    AdsManager::interactable = false;   // a finger held into the countdown
    Move(AtTexel(45, 30));
    Step(3);
    EXPECT_DOUBLE_EQ(Left(), once);
    Release();
    Step();
    AdsManager::interactable = true;

    // A mesh in front of the panel has uvs of its own; they are not the panel's.
    Object* sheet = Object::Create("Sheet");
    sheet->transform.SetPosition(Surface()->transform.Position() - glm::vec3(0, 0, 0.5f));
    MeshPtr quad = MeshBuilder::Quad(2, 2);
    sheet->AddComponent<MeshCollider>()->sharedMesh = quad;
    Step();
    Press(AtTexel(50, 50));
    Step(2);
    EXPECT_DOUBLE_EQ(Left(), once);
}

}  // namespace
