/*
 * Opens the rate dialog and the store review sheet through the ad layer's controller, on a started
 * layer with a visible banner. A test asks for a prompt, clicks buttons found by path, and runs
 * the engine so that delayed steps can happen. It then checks the clock scale, the stored
 * RATE_KEY, the ad views and the sheet. Two stars or Later leave RATE_KEY reading 1, while three
 * stars store 0, after which no dialog opens.
 */
#include <gtest/gtest.h>

#include <string>

#include "AdLayerFixture.h"
#include "adlayer/AdConstants.h"
#include "adlayer/AdsIds.h"
#include "adlayer/InappReviewManager.h"
#include "adlayer/NativeAndroidRateDialogListener.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/render/Texture2D.h"
#include "services/review/InGameStoreReview.h"

namespace {

class RatingPromptTest : public AdLayerTest {
protected:
    // The base fixture is set up before the layer starts. The banner is asserted visible here so
    // that a later check that it is hidden proves a change.
    void SetUp() override {
        AdLayerTest::SetUp();
        StartLayer();
        controller()->ShowBannerAd(AdController::BannerAdTypes::BANNER, "Banner");
        ASSERT_TRUE(ads->FindView(AdsIds::BannerAdUnitId())->visible);
    }

    // The dialog is looked up one frame after the request. The result is null when no dialog
    // opened, so tests assert on it before using it.
    NativeAndroidRateDialogListener* OpenDialog() {
        controller()->PromptRateMenu(true);
        engine.Run(1);
        Object* o = SceneManager::FindObject("PotraitNativeAndroidRateDialogMenu");
        return o ? o->GetComponent<NativeAndroidRateDialogListener>() : nullptr;
    }
    // Gives null for a missing object or button. Callers use the result directly, so the path must
    // exist under the dialog.
    static Button* ButtonAt(NativeAndroidRateDialogListener* d, const char* path) {
        Object* o = d->gameObject()->Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    // Star names count from 1 while the stars array counts from 0, so ClickStar(d, 2) lights
    // stars[0] and stars[1].
    static void ClickStar(NativeAndroidRateDialogListener* d, int n) {
        ButtonAt(d, ("Panel/Stars/" + std::to_string(n)).c_str())->Click();
    }
    // Null means that no review sheet is up.
    const InGameStoreReview::Sheet* Sheet() const { return Services::InGameReview()->Current(); }
};

TEST_F(RatingPromptTest, TheDialogFreezesTheGameUntilALowRatingClosesIt) {
    NativeAndroidRateDialogListener* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(Log::Contains("Rate event called"));
    EXPECT_EQ(Time::timeScale, 0);
    // Rate stays disabled until a star has been chosen.
    EXPECT_FALSE(ButtonAt(d, "Panel/Rate")->interactable);
    EXPECT_EQ(d->title->text, "Enjoying Class Act");

    // Two stars count as a low rating, so the final panel stays inactive; in the next test three
    // stars bring it up.
    ClickStar(d, 2);
    EXPECT_EQ(d->index, 2);
    EXPECT_EQ(d->stars[0]->color, d->activeColor);
    EXPECT_EQ(d->stars[1]->color, d->activeColor);
    EXPECT_EQ(d->stars[2]->color, d->passiveColor);
    EXPECT_TRUE(ButtonAt(d, "Panel/Rate")->interactable);
    EXPECT_FALSE(d->finalPanel->activeSelf());
    EXPECT_TRUE(d->stars[0]->sprite.texture) << "drawn stars, lit by colour";
    EXPECT_NE(d->gameObject()->Find("Panel/Message")->GetComponent<Text>()->text.find("Thank you"), std::string::npos);

    ButtonAt(d, "Panel/Rate")->Click();
    EXPECT_EQ(Time::timeScale, 1);
    // The clock is back as soon as Rate is clicked, but the dialog's removal is checked only after
    // half a second of running.
    engine.RunFor(0.5);
    EXPECT_EQ(SceneManager::FindObject("PotraitNativeAndroidRateDialogMenu"), nullptr);
    EXPECT_EQ(Sheet(), nullptr) << "no store review for a low rating";
    // The default is 1, so a key that was never written passes as well as a stored 1.
    EXPECT_EQ(Prefs::GetInt("RATE_KEY", 1), 1);
    EXPECT_TRUE(ads->FindView(AdsIds::BannerAdUnitId())->visible);
    EXPECT_NE(OpenDialog(), nullptr) << "the prompt may come again";
}

TEST_F(RatingPromptTest, AGoodRatingRunsTheStoreReviewAndEndsThePrompts) {
    NativeAndroidRateDialogListener* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    ClickStar(d, 3);
    EXPECT_TRUE(d->finalPanel->activeSelf());
    ButtonAt(d, "Panel/Rate")->Click();
    EXPECT_EQ(Time::timeScale, 1);
    // These results are checked before any frame runs, so the click itself has to produce them.
    EXPECT_TRUE(AdConstants::IsAdWasShowing);
    EXPECT_EQ(Prefs::GetInt("RATE_KEY", 1), 0);
    EXPECT_FALSE(ads->FindView(AdsIds::BannerAdUnitId())->visible) << "rating hides the banner";
    // The sheet comes up some time after the click, within 0.3 seconds.
    engine.RunFor(0.3);
    ASSERT_NE(Sheet(), nullptr);
    Services::InGameReview()->Rate(5);
    engine.Run(2);
    EXPECT_FALSE(controller()->iapInstance->flowRunning());

    controller()->PromptRateMenu(true);
    engine.Run(1);
    EXPECT_EQ(SceneManager::FindObject("PotraitNativeAndroidRateDialogMenu"), nullptr);
}

TEST_F(RatingPromptTest, LaterClosesTheDialogAndRestoresTheClock) {
    NativeAndroidRateDialogListener* d = OpenDialog();
    ASSERT_NE(d, nullptr);
    // Five stars are chosen first to show that Later wins over a good rating: no sheet opens and
    // RATE_KEY still reads 1.
    ClickStar(d, 5);
    ButtonAt(d, "Panel/Later")->Click();
    EXPECT_EQ(Time::timeScale, 1);
    engine.RunFor(0.5);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_EQ(Prefs::GetInt("RATE_KEY", 1), 1);
    EXPECT_EQ(NativeAndroidRateDialogListener::OpenCount(), 0);
}

TEST_F(RatingPromptTest, TheGamesRatingPromptOpensTheStoreReviewAndAnErrorEndsItQuietly) {
    controller()->iapInstance->showRateMenu();
    // The sheet must be absent at 0.05 seconds and present at 0.25 seconds, which brackets the
    // delay.
    engine.RunFor(0.05);
    EXPECT_EQ(Sheet(), nullptr) << "after a tenth of a second";
    engine.RunFor(0.2);
    ASSERT_NE(Sheet(), nullptr);
    Services::InGameReview()->Dismiss();
    engine.Run(2);
    EXPECT_FALSE(controller()->iapInstance->flowRunning());

    // With an error set on the request no sheet appears, yet the flow must still end and not stay
    // marked as running.
    Services::InGameReview()->requestError = 3;
    controller()->iapInstance->showRateMenu();
    engine.RunFor(0.5);
    EXPECT_EQ(Sheet(), nullptr);
    EXPECT_FALSE(controller()->iapInstance->flowRunning());
}

TEST_F(RatingPromptTest, TheStoreReviewWaitsForAnAdThatIsUpToClose) {
    ASSERT_TRUE(RunUntil([] { return controller()->IsInterstitialAdAvailable(); }, 10));
    controller()->ShowAd(AdController::AdType::INTERSTITIAL, "lvl_complt");
    engine.Run(2);
    ASSERT_TRUE(ads->IsShowing());
    EXPECT_TRUE(controller()->IsFullScreenAdShowing());
    controller()->iapInstance->showRateMenu();
    // A full second is far longer than the usual delay before the sheet, so its absence here comes
    // from the open ad.
    engine.RunFor(1.0);
    EXPECT_EQ(Sheet(), nullptr) << "no review sheet over the ad";
    ads->Close();
    engine.RunFor(0.2);
    EXPECT_FALSE(controller()->IsFullScreenAdShowing());
    EXPECT_NE(Sheet(), nullptr) << "the review follows once the ad has closed";
}

TEST_F(RatingPromptTest, ThePromptHidesTheMRec) {
    controller()->ShowBannerAd(AdController::BannerAdTypes::NATIVE, "MRec");
    ASSERT_TRUE(ads->FindView(AdsIds::MRECBannerAdUnitId())->visible);
    // The returned dialog is not needed; the MRec was asserted visible just before, so the prompt
    // is what hides it.
    OpenDialog();
    EXPECT_FALSE(ads->FindView(AdsIds::MRECBannerAdUnitId())->visible);
}

}  // namespace
