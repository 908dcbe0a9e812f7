/*
 * Draws the simulated ads, the mediation debugger, the review sheet and the native alert, each on
 * a canvas of its own. Awake builds the layers once; from then on Update polls the services every
 * frame and copies their state into the widgets. Button presses go the other way: they only call
 * the service, and the screen follows at a later sync. SyncModal runs last and steers the input to
 * the topmost active layer.
 */
#include "adlayer/ui/AdOverlay.h"

#include <cmath>

#include "adlayer/NativeAndroidRateDialogListener.h"
#include "adlayer/TestingAds.h"
#include "engine/Input.h"
#include "engine/Object.h"
#include "engine/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"
#include "services/Services.h"
#include "services/ads/SimulatedAdNetwork.h"
#include "services/alert/InGameNativeAlert.h"
#include "services/review/InGameStoreReview.h"

namespace {
// Gives the point of the screen a view is pinned to, as fractions with y pointing up: {0, 0} is
// the bottom left and {0.5, 1} the middle of the top edge. A value outside the enum falls through
// to bottom centre.
glm::vec2 Anchor(AdViewPosition p) {
    switch (p) {
        case AdViewPosition::TopLeft: return {0, 1};
        case AdViewPosition::TopCenter: return {0.5f, 1};
        case AdViewPosition::TopRight: return {1, 1};
        case AdViewPosition::Centered: return {0.5f, 0.5f};
        case AdViewPosition::CenterLeft: return {0, 0.5f};
        case AdViewPosition::CenterRight: return {1, 0.5f};
        case AdViewPosition::BottomLeft: return {0, 0};
        case AdViewPosition::BottomCenter: return {0.5f, 0};
        case AdViewPosition::BottomRight: return {1, 0};
    }
    return {0.5f, 0};
}

void SetText(Text* t, const std::string& s) {
    // The sync methods run every frame, so text is assigned only when it differs, sparing the
    // widget needless writes. A null widget is skipped.
    if (t && t->text != s) t->text = s;
}

void SetActive(Object* o, bool on) {
    // Compares activeSelf, the object's own switch, so SetActive is called only on a real change.
    if (o && o->activeSelf() != on) o->SetActive(on);
}

// Formats without a title of their own, interstitials among them, share the default one.
const char* FormatTitle(AdFormat f) {
    switch (f) {
        case AdFormat::Rewarded: return "Rewarded ad";
        case AdFormat::AppOpen: return "Ad";
        default: return "Advertisement";
    }
}
}  // namespace

// True if any ad-layer screen that covers the game is up, including the rate dialog and the test
// panel, which this class does not draw. Banner and MREC views do not count.
bool AdOverlay::IsShowing() {
    if (SimulatedAdNetwork* ads = Services::SimulatedAds()) {
        if (ads->CurrentOverlay().active || ads->CurrentDebugger().visible) return true;
    }
    if (InGameStoreReview* r = Services::InGameReview(); r && r->Current()) return true;
    if (InGameNativeAlert* a = Services::InGameAlert(); a && a->Current()) return true;
    return NativeAndroidRateDialogListener::OpenCount() > 0 || TestingAds::IsOpen();
}

// Every layer is a root object with its own canvas, so it can be sorted, shown and hidden
// independently. It is not a child of the overlay, which is why OnDestroy has to destroy it
// explicitly.
Object* AdOverlay::MakeLayer(const std::string& name, int order) {
    Object* o = Object::Create(name);
    o->AddComponent<RectTransform>();
    o->AddComponent<Canvas>()->sortingOrder = order;
    Object::DontDestroyOnLoad(o);
    return o;
}

void AdOverlay::Awake() {
    // A second overlay returns before Build, so it creates no layers and its layers_ stays empty
    // when it is destroyed.
    if (AdOverlay* existing = instance.get(); existing && existing != this) {
        Object::Destroy(gameObject());
        return;
    }
    instance = Ref<AdOverlay>(this);
    Object::DontDestroyOnLoad(gameObject());
    Build();
}

void AdOverlay::OnDestroy() {
    for (auto& l : layers_)
        if (Object* o = l.get()) Object::Destroy(o);
    layers_.clear();
}

void AdOverlay::Build() {
    const Color dim{0, 0, 0, 0.6f};
    // Full-screen ad.
    {
        Object* root = MakeLayer("AdOverlay.Fullscreen", kFullscreenOrder);
        Ui::CreateImage(root, "Background", RectLayout::Stretch(), ColorHex(0x101018));
        Button* creative = Ui::CreateButton(root, "Creative", RectLayout::Centered({0, 0}, {900, 1200}), ColorHex(0x3949AB),
                                            "Your ad here", 72, Colors::White);
        // The button listeners fetch the service at the moment of the press and hold no pointer to
        // it, so a press with no simulated network is ignored.
        creative->onClick.AddListener(this, [] {
            if (SimulatedAdNetwork* ads = Services::SimulatedAds()) ads->ClickOverlay();
        });
        fullscreen_.title = Ref<Text>(Ui::CreateText(root, "Title", RectLayout::TopLeft(40, 40, 700, 100), "", 56,
                                                     Colors::White, TextAnchor::MiddleLeft));
        fullscreen_.countdown = Ref<Text>(Ui::CreateText(root, "Countdown", RectLayout::At({0.5f, 0}, {0, 120}, {900, 110}),
                                                         "", 60, Colors::White));
        Button* close = Ui::CreateButton(root, "Close", RectLayout::At({1, 1}, {-30, -30}, {130, 130}), ColorHex(0x424242),
                                         "X", 72, Colors::White);
        close->onClick.AddListener(this, [] {
            if (SimulatedAdNetwork* ads = Services::SimulatedAds()) ads->CloseOverlay();
        });
        fullscreen_.close = Ref<Button>(close);
        fullscreen_.root = Ref<Object>(root);
        // Layers that show one thing at a time start hidden, and the matching Sync method turns
        // them on. The reference is also kept in layers_ for the clean-up.
        root->SetActive(false);
        layers_.push_back(fullscreen_.root);
    }
    // Banner and MREC views: not modal, but their images take the taps that land on them.
    {
        Object* root = MakeLayer("AdOverlay.Views", kViewsOrder);
        viewsRoot_ = Ref<Object>(root);
        layers_.push_back(viewsRoot_);
        // One reusable button stands for each view format. The position and size given here are
        // placeholders; SyncViews overwrites them whenever the view is drawn.
        auto makeView = [&](const char* name, const char* label, AdFormat format) {
            Button* b = Ui::CreateButton(root, name, RectLayout::At({0.5f, 0}, {0, 0}, {640, 100}), ColorHex(0xFFFFFF),
                                         label, 36, Colors::Black);
            b->onClick.AddListener(this, [format] {
                if (SimulatedAdNetwork* ads = Services::SimulatedAds()) ads->ClickView(format);
            });
            // The buttons are hidden one by one, while the root stays active so that either view
            // can appear without the other.
            b->gameObject()->SetActive(false);
            return View{Ref<Object>(b->gameObject()), Ref<Image>(b->gameObject()->GetComponent<Image>())};
        };
        banner_ = makeView("Banner", "Ad - banner", AdFormat::Banner);
        mrec_ = makeView("Mrec", "Ad - medium rectangle", AdFormat::Mrec);
    }
    // Mediation debugger.
    {
        Object* root = MakeLayer("AdOverlay.Debugger", kDebuggerOrder);
        Ui::CreateImage(root, "Background", RectLayout::Stretch(), Color{0.05f, 0.05f, 0.08f, 0.96f});
        Text* t = Ui::CreateText(root, "Title", RectLayout::TopLeft(40, 40, 800, 100), "Mediation Debugger", 60,
                                 Colors::White, TextAnchor::MiddleLeft);
        t->bold = true;
        debugger_.status = Ref<Text>(Ui::CreateText(root, "Status", RectLayout::TopLeft(40, 150, 1000, 80), "", 40,
                                                    ColorHex(0xB2FF59), TextAnchor::MiddleLeft));
        debugger_.rows = Ref<Text>(Ui::CreateText(root, "Rows", RectLayout::TopLeft(40, 250, 1000, 1200), "", 38,
                                                  Colors::White, TextAnchor::UpperLeft));
        Button* close = Ui::CreateButton(root, "Close", RectLayout::At({1, 1}, {-30, -30}, {220, 110}), ColorHex(0xC62828),
                                         "Close", 48, Colors::White);
        close->onClick.AddListener(this, [] {
            if (SimulatedAdNetwork* ads = Services::SimulatedAds()) ads->CloseDebugger();
        });
        debugger_.root = Ref<Object>(root);
        root->SetActive(false);
        layers_.push_back(debugger_.root);
    }
    // Store review sheet.
    {
        Object* root = MakeLayer("AdOverlay.Review", kReviewOrder);
        Ui::CreateImage(root, "Dim", RectLayout::Stretch(), dim);
        Image* panel = Ui::CreateImage(root, "Panel", RectLayout::At({0.5f, 0}, {0, 0}, {1080, 700}), Colors::White);
        Object* p = panel->gameObject();
        review_.title = Ref<Text>(Ui::CreateText(p, "Title", RectLayout::TopLeft(40, 40, 1000, 100), "", 60, Colors::Black));
        review_.message = Ref<Text>(Ui::CreateText(p, "Message", RectLayout::TopLeft(40, 150, 1000, 80), "", 40,
                                                   ColorHex(0x555555)));
        for (int i = 1; i <= 5; ++i) {
            // The stars step by 185 units: star 1 starts at 90 and star 5 at 830, ending at 990,
            // which leaves the same 90 units free on the 1080-wide panel's right side.
            Button* star = Ui::CreateButton(p, "Star" + std::to_string(i), RectLayout::TopLeft(90 + (i - 1) * 185.0f, 270, 160, 160),
                                            ColorHex(0xFFC107), std::to_string(i), 64, Colors::White);
            // The loop variable is captured by value, so each star reports its own number from 1
            // to 5.
            star->onClick.AddListener(this, [i] {
                if (InGameStoreReview* r = Services::InGameReview()) r->Rate(i);
            });
        }
        Button* later = Ui::CreateButton(p, "NotNow", RectLayout::TopLeft(340, 520, 400, 120), ColorHex(0x9E9E9E), "Not now",
                                         48, Colors::White);
        later->onClick.AddListener(this, [] {
            if (InGameStoreReview* r = Services::InGameReview()) r->Dismiss();
        });
        review_.root = Ref<Object>(root);
        root->SetActive(false);
        layers_.push_back(review_.root);
    }
    // Native alert: title, message, one button.
    {
        Object* root = MakeLayer("AdOverlay.Alert", kAlertOrder);
        Ui::CreateImage(root, "Dim", RectLayout::Stretch(), dim);
        // Title, message and button each own a band of the panel; a long text shrinks to fit
        // its band, so the title never runs into the message.
        Image* panel = Ui::CreateImage(root, "Panel", RectLayout::Centered({0, 0}, {900, 700}), Colors::White);
        Object* p = panel->gameObject();
        alert_.title = Ref<Text>(Ui::CreateText(p, "Title", RectLayout::TopLeft(40, 40, 820, 100), "", 56, Colors::Black));
        alert_.title->bold = true;
        // With wrapping off the title stays on one line, and best fit lowers its size from 56 to
        // no less than 32 to make it fit.
        alert_.title->wrap = false;
        alert_.title->bestFit = true;
        alert_.title->minFontSize = 32;
        alert_.message = Ref<Text>(Ui::CreateText(p, "Message", RectLayout::TopLeft(50, 170, 800, 350), "", 44,
                                                  ColorHex(0x333333)));
        alert_.message->alignment = TextAnchor::UpperCenter;
        alert_.message->bestFit = true;
        alert_.message->minFontSize = 26;
        alert_.message->lineSpacing = 1.1f;
        // The bands do not overlap: the title covers 40 to 140, the message 170 to 520 and the
        // button 545 to 665 of the panel's 700 units.
        Button* ok = Ui::CreateButton(p, "Button", RectLayout::TopLeft(250, 545, 400, 120), ColorHex(0x1E88E5), "OK", 52,
                                      Colors::White);
        ok->onClick.AddListener(this, [] {
            // The alert has a single button, reported as index 0.
            if (InGameNativeAlert* a = Services::InGameAlert()) a->Press(0);
        });
        // The caption belongs to a child of the button, and SyncAlert changes it for each dialog.
        // If the child is not found, the reference is null and SetText skips it.
        alert_.label = Ref<Text>(ok->gameObject()->Find("Label") ? ok->gameObject()->Find("Label")->GetComponent<Text>() : nullptr);
        alert_.root = Ref<Object>(root);
        root->SetActive(false);
        layers_.push_back(alert_.root);
    }
}

void AdOverlay::Update() {
    // Handled before the syncs, so a panel opened or closed by this key press is already in place
    // when SyncModal looks at the modal stack.
    if (Input::GetKeyDown(Key::F2)) TestingAds::ToggleTestPanel();
    SyncFullscreen();
    SyncViews();
    SyncDebugger();
    SyncReview();
    SyncAlert();
    SyncModal();
}

void AdOverlay::SyncFullscreen() {
    SimulatedAdNetwork* ads = Services::SimulatedAds();
    // Takes one snapshot for the whole method, so the title, the countdown and the close button
    // describe the same moment. A default Overlay stands in when there is no simulated network.
    SimulatedAdNetwork::Overlay o = ads ? ads->CurrentOverlay() : SimulatedAdNetwork::Overlay{};
    SetActive(fullscreen_.root.get(), o.active);
    if (!o.active) return;
    SetText(fullscreen_.title.get(), std::string(FormatTitle(o.format)) + (o.placement.empty() ? "" : " - " + o.placement));
    // Rounding up makes 4.2 seconds show as 5 and keeps 1 on screen until the time has run out, so
    // a count of 0 is not displayed.
    int left = static_cast<int>(std::ceil(o.secondsLeft));
    std::string count;
    // A rewarded ad counts down to its reward and then confirms it once earned; other formats
    // count down to closing and then show nothing.
    if (o.format == AdFormat::Rewarded) count = left > 0 ? "Reward in " + std::to_string(left) : (o.rewardEarned ? "Reward earned" : "");
    else if (left > 0) count = "Close in " + std::to_string(left);
    SetText(fullscreen_.countdown.get(), count);
    // The close button stays visible throughout; only its response to presses follows canClose.
    if (Button* b = fullscreen_.close.get()) b->interactable = o.canClose;
}

void AdOverlay::SyncViews() {
    SimulatedAdNetwork* ads = Services::SimulatedAds();
    bool bannerDrawn = false, mrecDrawn = false;
    float scale = Canvas::FitScale(Canvas::kReferenceResolution, {static_cast<float>(Screen::width), static_cast<float>(Screen::height)});
    const float kDefaultScale = Canvas::FitScale(
        Canvas::kReferenceResolution, {static_cast<float>(Screen::kDefaultWidth), static_cast<float>(Screen::kDefaultHeight)});
    // The scale is a divisor below, so a window with no usable size falls back to 1.
    if (scale <= 0) scale = 1;
    if (ads) {
        for (const auto& v : ads->Views()) {
            // Views that are not drawn are skipped without clearing a flag, so they cannot hide
            // another view of the same format. If several of one format are drawn, they share one
            // widget and the last one sets its look.
            if (!v.Drawn()) continue;
            bool isBanner = v.format == AdFormat::Banner;
            View& view = isBanner ? banner_ : mrec_;
            (isBanner ? bannerDrawn : mrecDrawn) = true;
            Object* o = view.root.get();
            if (!o) continue;
            // The network sizes views in density-independent points (a smart banner's width
            // in screen pixels); the default window is one pixel a point, and a larger window
            // of the same shape is a denser screen, so the views keep their share of it.
            float density = scale / kDefaultScale;
            // Points times density gives pixels, and dividing by scale gives canvas units. With a
            // default scale of 0.5 and a current scale of 1, the density is 2, so a 320 by 50
            // banner becomes 640 by 100 units.
            glm::vec2 points = isBanner ? glm::vec2{320, 50} : glm::vec2{300, 250};
            glm::vec2 units = points * density / scale;
            // This width is already in pixels, so only the canvas scale is divided out: 1080
            // pixels at scale 0.5 are 2160 units. The height keeps the value worked out from
            // points.
            if (isBanner && v.widthPixels > 0) units.x = v.widthPixels / scale;
            if (auto* rt = o->GetComponent<RectTransform>()) {
                glm::vec2 a = Anchor(v.position);
                // Using one point for both anchors and the pivot pins the view's own corner or
                // edge to the same place on the screen. BottomRight gives {1, 0}, so with a zero
                // offset the view lies flush in that corner.
                rt->anchorMin = rt->anchorMax = rt->pivot = a;
                rt->anchoredPosition = {0, 0};
                rt->sizeDelta = units;
            }
            if (Image* img = view.image.get())
                img->color = v.hasBackground ? Color{v.background[0], v.background[1], v.background[2], v.background[3]}
                                             : Color{1, 1, 1, 1};
            // The label is coloured to stand out from a custom background, judged by its first
            // colour component: below 0.5 gives white text, anything else black. Without a
            // background the view is white and the text black.
            if (Object* label = o->Find("Label"))
                if (Text* t = label->GetComponent<Text>()) t->color = v.hasBackground && v.background[0] < 0.5f ? Colors::White : Colors::Black;
        }
    }
    // Applied after the loop, so a view that was on screen in the last frame but is no longer
    // listed, or whose network is gone, is hidden here.
    SetActive(banner_.root.get(), bannerDrawn);
    SetActive(mrec_.root.get(), mrecDrawn);
}

void AdOverlay::SyncDebugger() {
    SimulatedAdNetwork* ads = Services::SimulatedAds();
    SimulatedAdNetwork::Debugger d = ads ? ads->CurrentDebugger() : SimulatedAdNetwork::Debugger{};
    SetActive(debugger_.root.get(), d.visible);
    // The row text is put together only while the debugger is open.
    if (!d.visible) return;
    SetText(debugger_.status.get(), d.initialized ? "SDK initialised" : "SDK not initialised");
    std::string rows;
    for (const auto& r : d.rows) {
        rows += std::string(AdFormatName(r.format)) + "  " + r.unit + "  " + r.state;
        // Whether a unit is shown or hidden is stated only once its view has been created; other
        // units end with their state and any last error.
        if (r.created) rows += r.visible ? "  shown" : "  hidden";
        if (!r.lastError.empty()) rows += "  last error " + r.lastError;
        rows += "\n";
    }
    SetText(debugger_.rows.get(), rows.empty() ? "No ad units used yet" : rows);
}

void AdOverlay::SyncReview() {
    InGameStoreReview* r = Services::InGameReview();
    // The pointer is fetched anew each frame and not stored; null means that no sheet is waiting,
    // and the layer is hidden.
    const InGameStoreReview::Sheet* sheet = r ? r->Current() : nullptr;
    SetActive(review_.root.get(), sheet != nullptr);
    if (!sheet) return;
    SetText(review_.title.get(), sheet->title);
    SetText(review_.message.get(), sheet->message);
}

void AdOverlay::SyncAlert() {
    InGameNativeAlert* a = Services::InGameAlert();
    const InGameNativeAlert::Dialog* d = a ? a->Current() : nullptr;
    SetActive(alert_.root.get(), d != nullptr);
    if (!d) return;
    // Every text is copied on each sync, so when one alert follows another directly, the layer
    // takes on the new contents without closing first.
    SetText(alert_.title.get(), d->title);
    SetText(alert_.message.get(), d->message);
    SetText(alert_.label.get(), d->button);
}

void AdOverlay::SyncModal() {
    // The topmost overlay that is up; pushing it again puts it on top of the modal stack.
    Object* order[] = {alert_.root.get(), review_.root.get(), debugger_.root.get(), fullscreen_.root.get()};
    // The first active root in the array wins, so the array must stay sorted from the topmost
    // layer down. The banner and MREC root is left out because those views do not block the game.
    Canvas* top = nullptr;
    for (Object* o : order)
        if (o && o->activeInHierarchy()) {
            top = o->GetComponent<Canvas>();
            break;
        }
    // Input goes to what is drawn on top: a modal beneath (the test panel, opened while an ad
    // is up) gives way, one drawn above (the five-star dialog) keeps it.
    Canvas* active = EventSystem::activeModal();
    // Nothing is pushed when the top layer already holds the input, so the stack is not disturbed
    // every frame. If the test panel, at order 4900, is the active modal while an ad is up, the
    // ad's canvas has the higher order and is pushed over it.
    if (top && (!active || (active != top && active->sortingOrder < top->sortingOrder))) EventSystem::PushModal(top);
}
