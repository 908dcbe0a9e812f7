/*
 * Drives a TaskPointer with injected presses, moves and releases and checks its answers frame by
 * frame. Each call to Frame() injects at most one event, steps the game and then updates the
 * pointer, so the expectations after it describe the frame just run. The cases are a plain tap, a
 * press that starts on a control, and presses that overlap a spell with AdsManager::interactable
 * off.
 */
#include "GameFixture.h"

#include "engine/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/TaskPointer.h"

// The one rule every task's pointer reader follows, on the real game scene.
class TaskPointerTest : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        StartGame({MakeDay(1)});
        Wait(0.5);
    }
    // One frame: inject (optionally), step, and read the pointer as a task would.
    void Frame(std::optional<PointerAction> action = std::nullopt, glm::vec2 at = kField) {
        // The order matters: the event goes in before the step and the pointer reads after it, so
        // one call shows the effect of its own event.
        if (action) Input::InjectPointer(*action, at);
        Step();
        pointer.Update();
    }
    static constexpr glm::vec2 kField{270, 420};   // open floor, no UI under it
    TaskPointer pointer;
};

TEST_F(TaskPointerTest, ATapOnTheFieldIsDownHeldAndUp) {
    Frame(PointerAction::Down);
    EXPECT_TRUE(pointer.Down());
    EXPECT_TRUE(pointer.Held());
    // With no new event the press goes on: Down lasts one frame, Held stays true.
    Frame();
    EXPECT_FALSE(pointer.Down());
    EXPECT_TRUE(pointer.Held());
    Frame(PointerAction::Up);
    EXPECT_TRUE(pointer.Up());
    EXPECT_TRUE(pointer.Ended());
    EXPECT_FALSE(pointer.Held());
}

TEST_F(TaskPointerTest, APressThatBeginsOnAUiControlIsNeverTheTasks) {
    auto* settings = Find("HUD/SettingsButton")->GetComponent<RectTransform>();
    ASSERT_TRUE(settings);
    Frame(PointerAction::Down, settings->ScreenCenter());
    EXPECT_FALSE(pointer.Down());
    // Where the press began decides, so moving over open floor must not hand it to the task.
    Frame(PointerAction::Move, kField);   // dragged off the control
    EXPECT_FALSE(pointer.Held());
    Frame(PointerAction::Up, kField);
    EXPECT_FALSE(pointer.Up());
    EXPECT_FALSE(pointer.Ended());
}

TEST_F(TaskPointerTest, TheAdCountdownHidesThePressAndAReleaseDuringItEndsThePressOnResume) {
    Frame(PointerAction::Down);
    ASSERT_TRUE(pointer.Held());
    AdsManager::interactable = false;
    Frame();
    EXPECT_FALSE(pointer.Held()) << "frozen input reaches no task";
    Frame(PointerAction::Up);
    EXPECT_FALSE(pointer.Ended()) << "reported when input resumes";
    AdsManager::interactable = true;
    Frame();
    EXPECT_TRUE(pointer.Ended());
    EXPECT_FALSE(pointer.Up()) << "a release nobody saw fires nothing";
}

TEST_F(TaskPointerTest, APressHeldThroughTheCountdownComesBackWithoutANewDown) {
    AdsManager::interactable = false;
    Frame(PointerAction::Down);
    EXPECT_FALSE(pointer.Down());
    EXPECT_FALSE(pointer.Held());
    AdsManager::interactable = true;
    // The press injected earlier is still down, so Held appears, but the missed Down is not
    // replayed.
    Frame();
    EXPECT_FALSE(pointer.Down());
    EXPECT_TRUE(pointer.Held());
    Frame(PointerAction::Up);
    EXPECT_TRUE(pointer.Up());
}
