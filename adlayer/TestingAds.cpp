/*
 * Builds a panel of buttons in code and forwards each press to the ad controller or a service,
 * with the newest log line shown at the bottom. OpenTestPanel creates the panel once through Build
 * and keeps it in panel_; closing only deactivates it, so later opens reuse the same object. While
 * enabled, the panel holds a log sink and a place on the modal stack, and OnDisable releases both.
 */
#include "adlayer/TestingAds.h"

#include <functional>
#include <utility>
#include <vector>

#include "adlayer/AdController.h"
#include "adlayer/KeltoAnalysisManager.h"
#include "adlayer/ui/AdOverlay.h"
#include "adlayer/ui/RateDialogMenu.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "services/Services.h"

namespace {
using B = AdController::BannerAdTypes;
using A = AdController::AdType;

// Looked up again on every press, since the controller may not exist yet or may be gone; the
// handlers do nothing on null.
AdController* Controller() { return AdController::instance.get(); }

// Checked at compile time, so changing one of these orders breaks the build instead of hiding an
// ad or the rate dialog behind the panel.
static_assert(TestingAds::kSortingOrder < AdOverlay::kViewsOrder && TestingAds::kSortingOrder < RateDialogMenu::kSortingOrder,
              "the panel sits below what it opens");
}  // namespace

void TestingAds::ShowAppOpen() { if (auto* c = Controller()) c->ShowAppLovinAppOpen("app_open_test"); }
void TestingAds::ShowDebugger() { if (Controller()) Services::Ads().ShowMediationDebugger(); }
void TestingAds::ShowBanner() { if (auto* c = Controller()) c->ShowBannerAd(B::BANNER, "Test Banner"); }
void TestingAds::HideBanner() { if (auto* c = Controller()) c->HideBanner(); }
// Destroy and Hide make the same controller call for every banner kind on this panel; the separate
// buttons do not test separate paths.
void TestingAds::DestroyBanner() { if (auto* c = Controller()) c->HideBanner(); }
void TestingAds::ShowAdaptiveBanner() { if (auto* c = Controller()) c->ShowBannerAd(B::ADAPTIVE, "Test Adaptive"); }
void TestingAds::HideAdaptiveBanner() { if (auto* c = Controller()) c->HideBanner(); }
void TestingAds::DestroyAdaptiveBanner() { if (auto* c = Controller()) c->HideBanner(); }
// The native banner is shown through ShowBannerAd like the others, but it is taken down through
// HideMRec, not HideBanner.
void TestingAds::ShowNativeBanner() { if (auto* c = Controller()) c->ShowBannerAd(B::NATIVE, "Test Mrec"); }
void TestingAds::HideNativeBanner() { if (auto* c = Controller()) c->HideMRec(); }
void TestingAds::DestroyNativeBanner() { if (auto* c = Controller()) c->HideMRec(); }
void TestingAds::RequestStaticAd() { if (auto* c = Controller()) c->LoadAd(A::STATIC); }
void TestingAds::ShowStaticAd() { if (auto* c = Controller()) c->ShowAd(A::STATIC, "interstitial_test"); }
void TestingAds::RequestInterstitilAd() { if (auto* c = Controller()) c->LoadAd(A::INTERSTITIAL); }
void TestingAds::ShowInterstitilAd() { if (auto* c = Controller()) c->ShowAd(A::INTERSTITIAL, "interstitial_test"); }
void TestingAds::RequestRewardedAd() {
    // Loads only when no rewarded ad is ready. RequestRewardedInterstitialAd makes the same load
    // call without this check.
    if (auto* c = Controller(); c && !c->IsRewardedAdAvailable()) c->LoadRewardedAd();
}
void TestingAds::ShowRewardedAd() { if (auto* c = Controller()) c->ShowRewardedAd("reward_test"); }
void TestingAds::RequestRewardedInterstitialAd() { if (auto* c = Controller()) c->LoadRewardedAd(); }
void TestingAds::ShowRewardedInterstitialAd() { if (auto* c = Controller()) c->ShowRewardedAd("reward_test"); }
void TestingAds::ShowRateUs() { if (auto* c = Controller()) c->PromptRateMenu(true); }
// Reports availability in the log, which also puts the answer on the panel; it does not show an
// ad.
void TestingAds::CheckAndShowRewardedAd() {
    auto* c = Controller();
    if (!c) return;
    Log::Info(c->IsRewardedAdAvailable() ? "========== Rewarded Ad Available =========="
                                         : "========== No Rewarded Ad Available ==========");
}
void TestingAds::TestEvent() {
    if (!Controller()) return;
    // Needs both the ad controller and the analytics manager; without either one the press has no
    // effect.
    if (KeltoAnalysisManager* m = KeltoAnalysisManager::Instance.get()) m->CustomEvent("Test Event Sent");
}

void TestingAds::OnEnable() {
    Ref<TestingAds> self(this);
    // Each line replaces the text instead of being appended, so the label does not grow. The Ref
    // and the null test on debugText cover lines logged before Build has set the label or after
    // the panel is gone.
    sink_ = Log::AddSink([self](LogLevel, const std::string& line) {
        TestingAds* t = self.get();
        if (Text* text = t ? t->debugText.get() : nullptr) text->text = "\n======================================\n" + line;
    });
    // Makes the panel's canvas the modal one, so it receives the input; OnDisable must pop the
    // same canvas.
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) EventSystem::PushModal(c);
}

void TestingAds::OnDisable() {
    Log::RemoveSink(sink_);
    // Clearing the id leaves no stale sink number behind once the sink is removed.
    sink_ = 0;
    if (Canvas* c = gameObject()->GetComponent<Canvas>()) EventSystem::PopModal(c);
}

void TestingAds::OnDestroy() {
    // Clears the shared reference only if it points to this panel, so destroying another instance
    // leaves the registered one reachable.
    if (panel_.get() == this) panel_.reset();
}

bool TestingAds::IsOpen() {
    TestingAds* p = panel_.get();
    // A panel whose destruction has been requested counts as closed even while its object is still
    // active.
    return p && p->gameObject()->activeInHierarchy() && !p->gameObject()->destroyRequested();
}

TestingAds* TestingAds::OpenTestPanel() {
    // An existing panel is only reactivated, so its buttons and listeners are not built twice.
    if (TestingAds* p = panel_.get()) {
        p->gameObject()->SetActive(true);
        return p;
    }
    Object* root = Instantiate(Template{"TestingAds", &TestingAds::Build});
    Object::DontDestroyOnLoad(root);
    // Instantiate returns the root object, so the component that Build added is fetched from it
    // before it is remembered.
    panel_ = Ref<TestingAds>(root->GetComponent<TestingAds>());
    return panel_.get();
}

void TestingAds::CloseTestPanel() {
    if (TestingAds* p = panel_.get()) p->gameObject()->SetActive(false);
}

void TestingAds::ToggleTestPanel() {
    if (IsOpen()) CloseTestPanel();
    else OpenTestPanel();
}

void TestingAds::Build(Object& root) {
    root.AddComponent<RectTransform>();
    // The canvas goes on before the TestingAds component because OnEnable and OnDisable look it up
    // on this same object.
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    auto* panel = root.AddComponent<TestingAds>();

    Ui::CreateImage(&root, "Background", RectLayout::Stretch(), Color{0.08f, 0.08f, 0.12f, 0.92f});
    Text* heading = Ui::CreateText(&root, "Title", RectLayout::TopLeft(20, 20, 800, 90), "Ad test panel", 56, Colors::White,
                                   TextAnchor::MiddleLeft);
    heading->bold = true;
    Button* close = Ui::CreateButton(&root, "Close", RectLayout::At({1, 1}, {-20, -20}, {200, 90}), ColorHex(0xC62828),
                                     "Close", 44, Colors::White);
    close->onClick.AddListener(panel, [] { CloseTestPanel(); });

    using Handler = void (TestingAds::*)();
    // The name in each row serves as both the object's name and its caption. A new operation needs
    // only a row here, as the grid places it by index.
    const std::vector<std::pair<const char*, Handler>> buttons = {
        {"ShowAppOpen", &TestingAds::ShowAppOpen},
        {"ShowDebugger", &TestingAds::ShowDebugger},
        {"ShowBanner", &TestingAds::ShowBanner},
        {"HideBanner", &TestingAds::HideBanner},
        {"DestroyBanner", &TestingAds::DestroyBanner},
        {"ShowAdaptiveBanner", &TestingAds::ShowAdaptiveBanner},
        {"HideAdaptiveBanner", &TestingAds::HideAdaptiveBanner},
        {"DestroyAdaptiveBanner", &TestingAds::DestroyAdaptiveBanner},
        {"ShowNativeBanner", &TestingAds::ShowNativeBanner},
        {"HideNativeBanner", &TestingAds::HideNativeBanner},
        {"DestroyNativeBanner", &TestingAds::DestroyNativeBanner},
        {"ShowIdleNativeBanner", &TestingAds::ShowIdleNativeBanner},
        {"HideIdleNativeBanner", &TestingAds::HideIdleNativeBanner},
        {"RequestStaticAd", &TestingAds::RequestStaticAd},
        {"ShowStaticAd", &TestingAds::ShowStaticAd},
        {"RequestInterstitilAd", &TestingAds::RequestInterstitilAd},
        {"ShowInterstitilAd", &TestingAds::ShowInterstitilAd},
        {"RequestRewardedAd", &TestingAds::RequestRewardedAd},
        {"ShowRewardedAd", &TestingAds::ShowRewardedAd},
        {"RequestRewardedInterstitialAd", &TestingAds::RequestRewardedInterstitialAd},
        {"ShowRewardedInterstitialAd", &TestingAds::ShowRewardedInterstitialAd},
        {"ShowRateUs", &TestingAds::ShowRateUs},
        {"CheckAndShowRewardedAd", &TestingAds::CheckAndShowRewardedAd},
        {"TestEvent", &TestingAds::TestEvent},
    };
    RectTransform* grid = Ui::CreateRect(&root, "Buttons", RectLayout::TopLeft(20, 130, 1040, 1300));
    const float w = 340, h = 100, gap = 10;
    for (size_t i = 0; i < buttons.size(); ++i) {
        // Fills rows of three from left to right. Index 4 gives column 1, row 1, so x = 350 and y
        // = 110; three columns take 3 * 340 + 2 * 10 = 1040, the full width of the grid.
        float x = (i % 3) * (w + gap), y = (i / 3) * (h + gap);
        Button* b = Ui::CreateButton(grid->gameObject(), buttons[i].first, RectLayout::TopLeft(x, y, w, h),
                                     ColorHex(0x37474F), buttons[i].first, 26, Colors::White);
        // The member pointer is copied out because the button list is local to Build and is gone
        // by the time a button is pressed.
        Handler fn = buttons[i].second;
        b->onClick.AddListener(panel, [panel, fn] { (panel->*fn)(); });
    }
    Text* log = Ui::CreateText(&root, "DebugText", RectLayout::At({0.5f, 0}, {0, 20}, panel->textSize, {0.5f, 0}), "", 30,
                               ColorHex(0xB2FF59), TextAnchor::UpperLeft);
    // Set last; until then the log sink finds no label and drops its lines.
    panel->debugText = Ref<Text>(log);
}
