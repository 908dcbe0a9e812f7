/*
 * Runs the class-choice screen under a real GameManager and checks what the player sees and what
 * the game stores. The fixture fills the driver with two made-up days, three marked rooms and a
 * camera, and StartDay() then picks the day and runs the first frames, which open the screen.
 * Tests press buttons or call the screen's methods, let engine time pass where something is
 * animated, and read widgets, GameManager's static state and the sounds noted by the recording
 * backend. Checks made straight after a press cover what must change at once; those after a
 * RunFor() cover where the tweens and fades end.
 */
#include "MenuTestKit.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "content/ClassSelectionScreen.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/camera/Camera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flags/FbRemoteValues.h"
#include "game/ClassSelection.h"
#include "game/GameData.h"
#include "game/GameManager.h"
#include "game/Level.h"
#include "game/Transition.h"

namespace {

// The marker child carries the index, so a test can tell which prefab a spawned room came from.
// The lambda captures i by value because it runs later, when the template is instantiated.
Template Room(int i) {
    return {"Room" + std::to_string(i), [i](Object& r) { Object::Create("RoomMarker" + std::to_string(i), &r); }};
}

// A game scene whose stored progress stands at the start of a day with classes still to be
// chosen: the driver shows the class-choice screen (built under a test root) and sets it up.
class ClassSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        backend = StartFreshInstall();
        GameData::SetCharacterType(CharacterType::Male);
        transition = MakeFade();
        MakeSoundPlayerWithSilentClick();

        gm = MakeDriver();
        Day three;   // the best offer, a plain one and one taken through an ad
        // The numbers after the name are the room index, then the lowest and highest pay; the flag
        // marks an offer taken through an ad. Offers use rooms 1, 0, 2, so for the first two a
        // mix-up of offer index and room index shows. The first offer is the one presented as
        // best.
        three.subjectDatas = {{"Maths", 1, 10, 20, false}, {"Art", 0, 30, 45, false}, {"Music", 2, 5, 60, true}};
        three.levelsData = {Slot(LevelType::AskTheClass), Slot(LevelType::MarkTheBox)};
        Day single;
        single.subjectDatas = {{"History", 2, 12, 24, false}};
        // This day opens with a sharpening level, which starts without a fade; the other day opens
        // with a type that does fade.
        single.levelsData = {Slot(LevelType::SharpenThePencil)};
        // Days, rooms, camera and screen all have to be in place before StartDay() runs the
        // engine, because the driver uses them when it starts.
        gm->days = {three, single};
        gm->roomPrefabs = {Room(0), Room(1), Room(2)};
        gm->mainCam = Ref<Camera>(MakeMainCamera());

        Object* testRoot = Object::Create("TestRoot");
        cs = BuildClassSelectionScreen(*testRoot, 3);
        gm->classSelection = Ref<ClassSelection>(cs);
    }
    void TearDown() override { EndFreshInstall(); }

    // The driver's scene start on stored day `day`, class still to be chosen.
    void StartDay(int day) {
        // The day is stored before any frame runs, since the driver goes by the stored day when it
        // starts.
        GameManager::SetDayNum(day);
        engine.Run(2);
    }

    bool Shown(const Ref<Button>& b) { return b->gameObject()->activeSelf(); }
    float Alpha(const Ref<Image>& img) { return img->color.a; }
    // The rooms hang under one row that slides sideways; with offer i in view, its x equals that
    // of classPositions[i].
    float RowX() { return cs->classParent->transform.localPosition.x; }
    Text* Pay() { return cs->payBarText.get(); }
    // The badge object carries several tweens, told apart by id, such as "Appear" and "Disappear".
    // Gives null if none has the id.
    TweenAnimation* Badge(const char* id) {
        for (auto* a : cs->bestOffer->gameObject()->GetComponents<TweenAnimation>())
            if (a->id == id) return a;
        return nullptr;
    }
    float BadgeScale() { return cs->bestOffer->gameObject()->transform.localScale.x; }
    const std::string& BestOfferClip() { return cs->bestOfferAudioClip->name(); }

    Engine engine;
    std::shared_ptr<RecordingBackend> backend;
    // These three are borrowed pointers to components that live in the engine's scene; the fixture
    // does not delete them.
    Transition* transition = nullptr;
    GameManager* gm = nullptr;
    ClassSelection* cs = nullptr;
};

TEST_F(ClassSelectionTest, SetUpBuildsTheDaysRoomsAndPresentsTheBestOffer) {
    StartDay(0);
    ASSERT_TRUE(cs->gameObject()->activeSelf());
    ASSERT_EQ(cs->spawnedRooms.size(), 3u);
    // The room index of each offer, in offer order: Maths uses room 1, Art room 0 and Music room
    // 2.
    const int rooms[] = {1, 0, 2};
    for (int i = 0; i < 3; ++i) {
        Object* room = cs->spawnedRooms[i].get();
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->parent(), cs->classParent.get());
        EXPECT_NE(room->Find("RoomMarker" + std::to_string(rooms[i])), nullptr);
        EXPECT_NEAR(glm::distance(room->transform.Position(), cs->spawnPositions[i]->transform.Position()), 0, 1e-4f);
    }
    EXPECT_EQ(cs->currentShowingClass, 0);
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 0);
    // The row is already at the first position although hardly any time has passed, so opening the
    // screen places it instead of sliding it.
    EXPECT_FLOAT_EQ(RowX(), cs->classPositions[0]->transform.localPosition.x);
    EXPECT_EQ(cs->titleText->text, "Maths");
    EXPECT_EQ(Pay()->text, "$10 - $20");
    EXPECT_FALSE(Shown(cs->prevButton));
    EXPECT_TRUE(Shown(cs->nextButton));
    EXPECT_TRUE(Shown(cs->confirmButton));
    EXPECT_FALSE(Shown(cs->confirmAdButton));
    EXPECT_TRUE(cs->sparkles->activeSelf());
    // The best-offer sound has played once by now, not once per frame.
    EXPECT_EQ(backend->Count(BestOfferClip()), 1);
    // Long enough for the banners to fade in, the badge to grow and the pay text to recolour and
    // return to full size.
    engine.RunFor(0.45);
    for (auto* banner : {&cs->topBannerBG, &cs->priceBannerBG, &cs->payBG}) EXPECT_FLOAT_EQ(Alpha(*banner), 1);
    EXPECT_NEAR(BadgeScale(), 1, 1e-4f);
    EXPECT_EQ(Pay()->color, cs->premiumSalaryColor);
    EXPECT_NEAR(Pay()->gameObject()->transform.localScale.x, 1, 1e-4f);
}

TEST_F(ClassSelectionTest, ADayWithASingleOfferHidesBothBrowseButtons) {
    StartDay(1);
    EXPECT_EQ(cs->spawnedRooms.size(), 1u);
    // The single offer is first and last at once, so there is nothing to browse to on either side.
    // It still gets the best-offer treatment, because that goes to the first offer.
    EXPECT_FALSE(Shown(cs->prevButton));
    EXPECT_FALSE(Shown(cs->nextButton));
    EXPECT_TRUE(cs->sparkles->activeSelf());
    EXPECT_EQ(backend->Count(BestOfferClip()), 1);
    EXPECT_EQ(Pay()->text, "$12 - $24");
}

TEST_F(ClassSelectionTest, BrowsingAwayFromTheBestOfferAndBack) {
    StartDay(0);
    // Lets the opening animations finish, so that the ones seen below come from the click.
    engine.RunFor(0.5);

    cs->nextButton->Click();
    EXPECT_EQ(cs->currentShowingClass, 1);
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 1);
    EXPECT_EQ(cs->titleText->text, "Art");
    EXPECT_EQ(Pay()->text, "$30 - $45");
    EXPECT_TRUE(Shown(cs->prevButton));
    EXPECT_TRUE(Shown(cs->nextButton));
    EXPECT_FALSE(cs->sparkles->activeSelf());
    // The pay text shrinks, changes colour at 0.2 s and grows back. The checks fall at 0.15 s,
    // before the change, at 0.25 s, after it, and at 0.5 s, when all has settled.
    engine.RunFor(0.15);   // the pay text is still shrinking, in the old colour
    EXPECT_EQ(Pay()->color, cs->premiumSalaryColor);
    EXPECT_TRUE(Badge("Disappear")->IsPlaying());
    engine.RunFor(0.1);    // past 0.2 s: recoloured, growing again
    EXPECT_EQ(Pay()->color, cs->simpleSalaryColor);
    engine.RunFor(0.25);
    for (auto* banner : {&cs->topBannerBG, &cs->priceBannerBG, &cs->payBG}) EXPECT_FLOAT_EQ(Alpha(*banner), 0);
    EXPECT_NEAR(BadgeScale(), 0, 1e-4f);
    EXPECT_FLOAT_EQ(RowX(), cs->classPositions[1]->transform.localPosition.x);
    EXPECT_NEAR(Pay()->gameObject()->transform.localScale.x, 1, 1e-4f);
    // Leaving the best offer must not play its sound; coming back to it, below, brings the count
    // to 2.
    EXPECT_EQ(backend->Count(BestOfferClip()), 1);

    cs->prevButton->Click();
    EXPECT_EQ(cs->currentShowingClass, 0);
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 0);
    EXPECT_TRUE(cs->sparkles->activeSelf());
    EXPECT_EQ(backend->Count(BestOfferClip()), 2);
    EXPECT_TRUE(Badge("Appear")->IsPlaying());
    // Past the 0.2 s colour change again, now towards the premium colour; the next wait completes
    // 0.5 s.
    engine.RunFor(0.25);
    EXPECT_EQ(Pay()->color, cs->premiumSalaryColor);
    engine.RunFor(0.25);
    EXPECT_NEAR(BadgeScale(), 1, 1e-4f);
    for (auto* banner : {&cs->topBannerBG, &cs->priceBannerBG, &cs->payBG}) EXPECT_FLOAT_EQ(Alpha(*banner), 1);
    EXPECT_FLOAT_EQ(RowX(), cs->classPositions[0]->transform.localPosition.x);
}

TEST_F(ClassSelectionTest, BrowsingStopsAtBothEnds) {
    StartDay(0);
    // Prev() and Next() are called directly, which gets past the buttons hidden at either end.
    // From offer 0, one Prev() stays put and three Next() calls give 1, 2 and 2 again.
    cs->Prev();
    EXPECT_EQ(cs->currentShowingClass, 0);
    cs->Next();
    cs->Next();
    cs->Next();
    EXPECT_EQ(cs->currentShowingClass, 2);
    EXPECT_FALSE(Shown(cs->nextButton));
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 2);
    int clicks = 0;
    // The comparison adds 1 for each log line that is exactly "ButtonClick". One Prev() and three
    // Next() calls make four.
    for (const std::string& l : Log::Lines()) clicks += l == "ButtonClick";
    EXPECT_EQ(clicks, 4);   // every press clicks, even the ones that go nowhere
}

struct ConfirmButtonsCase {
    const char* name;
    bool flag;
    // Also the number of Next() calls the test makes from offer 0 to reach the offer.
    int offer;   // 1 is plain, 2 is marked onAd
    bool plainShown;
    bool adShown;
};
// GoogleTest finds this overload by its argument type and prints the case name in failures instead
// of the struct's raw bytes.
void PrintTo(const ConfirmButtonsCase& c, std::ostream* os) { *os << c.name; }


// Joins the fixture with GoogleTest's parameter interface, so that TEST_P bodies can use
// StartDay(), Shown() and GetParam() together.
class ClassSelectionButtonsTest : public ClassSelectionTest, public ::testing::WithParamInterface<ConfirmButtonsCase> {};

TEST_P(ClassSelectionButtonsTest, TheRemoteFlagDecidesWhichConfirmShows) {
    const ConfirmButtonsCase& c = GetParam();
    // The flag is set before the day starts, so it is in force when the screen is set up and at
    // each step through the offers.
    FbRemoteValues::bestOfferRewardAdEnabled = c.flag;
    StartDay(0);
    for (int i = 0; i < c.offer; ++i) cs->Next();
    EXPECT_EQ(Shown(cs->confirmButton), c.plainShown);
    EXPECT_EQ(Shown(cs->confirmAdButton), c.adShown);
}

// Covers both flag values with both kinds of offer. The ad button replaces the plain one in a
// single case: flag set and offer marked onAd. The lambda turns each case name into the test's
// suffix, so names must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Flags, ClassSelectionButtonsTest,
                         ::testing::Values(ConfirmButtonsCase{"FlagSetPlainOffer", true, 1, true, false},
                                           ConfirmButtonsCase{"FlagSetAdOffer", true, 2, false, true},
                                           ConfirmButtonsCase{"FlagClearPlainOffer", false, 1, true, false},
                                           ConfirmButtonsCase{"FlagClearAdOffer", false, 2, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassSelectionTest, WithTheFlagClearAnAdOfferIsTakenAtOnce) {
    FbRemoteValues::bestOfferRewardAdEnabled = false;
    StartDay(0);
    cs->Next();
    cs->Next();
    // Called directly, because with the flag clear the plain button is the one on show for this
    // offer. The call must then take the offer without waiting for an ad.
    cs->ConfirmAdButton();
    EXPECT_FALSE(cs->gameObject()->activeSelf());
    EXPECT_EQ(ClassSelection::SelectedClassIndex(), 2);
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 2);
}

TEST_F(ClassSelectionTest, AnAdOfferWithNoAdAvailableStays) {
    StartDay(0);
    cs->Next();
    cs->Next();
    cs->confirmAdButton->Click();
    // Gives a delayed start time to show itself: a confirmed class has its level up within 0.65 s.
    engine.RunFor(1.0);
    EXPECT_TRUE(cs->gameObject()->activeSelf());
    // -1 means that no level of the day has begun. The selected class also stays at 0, where
    // taking Music would have made it 2.
    EXPECT_EQ(GameManager::LevelNum(), -1);
    EXPECT_EQ(ClassSelection::SelectedClassIndex(), 0);
    EXPECT_FALSE(transition->canvas->enabled());
}

TEST_F(ClassSelectionTest, ConfirmingStartsTheDayBehindTheFade) {
    StartDay(0);
    cs->Next();
    cs->confirmButton->Click();
    EXPECT_FALSE(cs->gameObject()->activeSelf());
    // SelectedClassIndex() is the room index and CurrentSubjectIndex() the offer index; for Art
    // they are 0 and 1, so swapping them fails here.
    EXPECT_EQ(ClassSelection::SelectedClassIndex(), 0);   // Art plays in room 0
    EXPECT_EQ(GameManager::CurrentSubjectIndex(), 1);
    EXPECT_TRUE(transition->canvas->enabled());
    // The level must not exist yet while the fade is closing; it is made behind the fade and is
    // there by 0.65 s, marked instant.
    EXPECT_EQ(gm->currentLevel.get(), nullptr);
    engine.RunFor(0.65);
    ASSERT_NE(gm->currentLevel.get(), nullptr);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    EXPECT_TRUE(gm->currentLevel->instant);
    // The rooms stay until the next set-up.
    EXPECT_NE(cs->spawnedRooms[0].get(), nullptr);
}

TEST_F(ClassSelectionTest, ASharpenFirstDayStartsWithoutAFade) {
    StartDay(1);
    cs->ConfirmButton();
    // History is offer 0 but uses room 2, and the selected index gives the room.
    EXPECT_EQ(ClassSelection::SelectedClassIndex(), 2);
    ASSERT_NE(gm->currentLevel.get(), nullptr);   // at once, not after a fade
    EXPECT_FALSE(gm->currentLevel->instant);
    EXPECT_EQ(gm->currentLevel->type, LevelType::SharpenThePencil);
    EXPECT_EQ(GameManager::LevelNum(), 0);
    // Waits longer than a faded start needs to build its level, so a fade that began late would be
    // seen.
    engine.RunFor(0.7);
    EXPECT_FALSE(transition->canvas->enabled());
}

TEST_F(ClassSelectionTest, SetUpAgainReplacesTheRoomsAndStartsFromTheFirstOffer) {
    StartDay(0);
    // Moves off the first offer, so that finding offer 0 and its row position afterwards proves
    // SetUp() reset them.
    cs->Next();
    // A copy of the references, since SetUp() refills spawnedRooms. A Ref reads as null once its
    // object is gone, which is how the old rooms are checked.
    std::vector<Ref<Object>> old = cs->spawnedRooms;
    GameManager::SetDayNum(1);
    cs->SetUp();
    // The old rooms are looked at after a frame, so they need not disappear within SetUp() itself.
    engine.Step(1 / 60.f);
    for (auto& r : old) EXPECT_EQ(r.get(), nullptr);
    EXPECT_EQ(cs->spawnedRooms.size(), 1u);
    EXPECT_EQ(cs->currentShowingClass, 0);
    EXPECT_EQ(cs->titleText->text, "History");
    EXPECT_FLOAT_EQ(RowX(), cs->classPositions[0]->transform.localPosition.x);
}

TEST_F(ClassSelectionTest, OpensOnItsOwnViewRatherThanGlidingFromTheLastShot) {
    StartDay(0);
    Object* shot = Object::Create("LastLevelShot");
    shot->transform.localPosition = {30, 6, -12};
    // The high priority makes this shot win over the screen's own virtual camera, pulling the main
    // camera away while the screen is up.
    shot->AddComponent<VirtualCamera>()->Priority = 50;
    engine.RunFor(3.0);   // the rig has settled on the level's shot
    Camera* main = gm->mainCam.get();
    // Without this distance the final check would prove nothing, as the camera could already have
    // been at the screen's view.
    ASSERT_GT(glm::distance(main->transform().Position(), cs->cam->transform.Position()), 10.0f);

    Object::Destroy(shot);
    cs->SetUp();
    // A single frame is too short for a glide of more than 10 units, so arriving within 0.001
    // means that the camera cut to the view.
    engine.Step(1 / 60.f);
    EXPECT_NEAR(glm::distance(main->transform().Position(), cs->cam->transform.Position()), 0, 1e-3f);
}

}  // namespace
