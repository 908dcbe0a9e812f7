/*
 * Builds the five-star dialog in code and wraps it in templates for the two screen shapes. Load
 * picks a template by name, and each template's function calls Build with its panel size on the
 * root it is given. Build adds the listener first, because the button callbacks capture it, then
 * creates the widgets and hands them to the listener at the end. The star picture is drawn at
 * runtime and shared by all five buttons, which differ only in tint.
 */
#include "adlayer/ui/RateDialogMenu.h"

#include <cmath>
#include <string>

#include "adlayer/NativeAndroidRateDialogListener.h"
#include "engine/render/Texture2D.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Ui.h"

namespace {
// A five-pointed star, white on clear (tinted by the image colour), drawn once.
bool InStar(float x, float y) {
    // Inside when inside the outline polygon of ten points (even-odd rule).
    constexpr float kPi = 3.14159265f;
    // Even points are the tips at radius 0.48, odd ones the notches at 0.2, 36 degrees apart
    // starting straight up. The first tip lands at (0.5, 0.96), and the whole outline stays inside
    // the unit square.
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 == 0 ? 0.48f : 0.2f;
        float a = kPi / 2 + i * kPi / 5;
        px[i] = 0.5f + r * std::cos(a);
        py[i] = 0.48f + r * std::sin(a);
    }
    bool in = false;
    // j trails i by one and starts at 9, so the edge from the last point to the first is tested
    // too. The y comparison also keeps out horizontal edges, which would divide by zero.
    for (int i = 0, j = 9; i < 10; j = i++)
        if ((py[i] > y) != (py[j] > y) && x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i]) in = !in;
    return in;
}

Sprite StarSprite() {
    static Sprite s = [] {
        const int n = 128, k = 4;
        auto tex = Texture2D::Create(n, n, Colors::Clear, "RateStar");
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                int hits = 0;
                // Sixteen samples per pixel smooth the edge: a pixel with 8 of them inside the
                // star gets alpha 0.5.
                for (int sy = 0; sy < k; ++sy)
                    for (int sx = 0; sx < k; ++sx)
                        hits += InStar((x + (sx + 0.5f) / k) / n, (y + (sy + 0.5f) / k) / n) ? 1 : 0;
                if (hits) tex->SetPixel(x, y, Color(1, 1, 1, float(hits) / (k * k)));
            }
        tex->Apply();
        return Sprite(tex);
    }();
    return s;
}

// Vertical positions count from the panel's centre, so the title and the bottom buttons follow the
// panel height. At 900 high, top is 450, which puts the title at 340 and the buttons at -340.
void Build(Object& root, glm::vec2 panelSize) {
    auto* rt = root.AddComponent<RectTransform>();
    (void)rt;
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = RateDialogMenu::kSortingOrder;
    auto* dialog = root.AddComponent<NativeAndroidRateDialogListener>();
    dialog->passiveStar = dialog->activeStar = StarSprite();   // one star, tinted grey or gold

    // The dim background takes every tap that misses the panel, so none reaches the game.
    Ui::CreateImage(&root, "Dim", RectLayout::Stretch(), Color{0, 0, 0, 0.6f});
    Image* panel = Ui::CreateImage(&root, "Panel", RectLayout::Centered({0, 0}, panelSize), Colors::White);
    Object* p = panel->gameObject();
    float top = panelSize.y * 0.5f;
    Text* title = Ui::CreateText(p, "Title", RectLayout::Centered({0, top - 110}, {panelSize.x - 80, 120}), "Enjoying", 64,
                                 Colors::Black);
    title->bold = true;
    Ref<Text> message(Ui::CreateText(p, "Message", RectLayout::Centered({0, top - 220}, {panelSize.x - 80, 90}),
                                     "Tap a star to rate the game", 40, ColorHex(0x555555)));

    // Five cells of 150 make the row 750 wide. Each star is 130 wide and starts 10 into its cell,
    // so the fifth spans 610 to 740 and neighbours stand 20 apart.
    RectTransform* row = Ui::CreateRect(p, "Stars", RectLayout::Centered({0, 20}, {5 * 150.0f, 140}));
    for (int i = 1; i <= 5; ++i) {
        Button* star = Ui::CreateButton(row->gameObject(), std::to_string(i),
                                        RectLayout::At({0, 0.5f}, {(i - 1) * 150.0f + 10, 0}, {130, 130}, {0, 0.5f}),
                                        dialog->passiveColor);
        Object* starObject = star->gameObject();
        starObject->GetComponent<Image>()->sprite = StarSprite();
        // The click goes to the listener before its index is read for the message.
        star->onClick.AddListener(dialog, [dialog, starObject, message] {
            dialog->starsClicked(starObject);
            // Every rating is thanked; a good one is also asked for the store (the final panel).
            if (Text* m = message.get())
                m->text = dialog->index >= NativeAndroidRateDialogListener::kGoodRating
                              ? "Thank you for the " + std::to_string(dialog->index) + " stars!"
                              : "Thank you! We will keep making it better.";
        });
        // Pushed in order, so stars[0] belongs to the button named "1".
        dialog->stars.push_back(Ref<Image>(starObject->GetComponent<Image>()));
    }

    Text* thanks = Ui::CreateText(p, "FinalPanel", RectLayout::Centered({0, -110}, {panelSize.x - 80, 90}),
                                  "Thank you! Please rate us in the store.", 40, ColorHex(0x2E7D5B));
    // Stays hidden until the listener, which gets it below as finalPanel, has a use for it.
    thanks->gameObject()->SetActive(false);

    Button* rate = Ui::CreateButton(p, "Rate", RectLayout::Centered({170, -top + 110}, {300, 120}), ColorHex(0x2E7D5B),
                                    "Rate", 52, Colors::White);
    rate->onClick.AddListener(dialog, [dialog] { dialog->rateInStoreClicked(); });
    Button* later = Ui::CreateButton(p, "Later", RectLayout::Centered({-170, -top + 110}, {300, 120}), ColorHex(0x9E9E9E),
                                     "Later", 52, Colors::White);
    later->onClick.AddListener(dialog, [dialog] { dialog->laterBtnClicked(); });

    dialog->title = Ref<Text>(title);
    dialog->finalPanel = Ref<Object>(thanks->gameObject());
    dialog->rateButton = Ref<Button>(rate);
    dialog->exitButton = Ref<Button>(later);
}
}  // namespace

Template RateDialogMenu::Portrait() {
    return Template{kPortrait, [](Object& root) { Build(root, {900, 900}); }};
}

Template RateDialogMenu::Landscape() {
    return Template{kLandscape, [](Object& root) { Build(root, {1000, 760}); }};
}

Template RateDialogMenu::Load(const std::string& name) {
    if (name == kPortrait) return Portrait();
    if (name == kLandscape) return Landscape();
    return {};
}
