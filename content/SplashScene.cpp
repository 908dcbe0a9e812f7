#include "content/SplashScene.h"

#include <algorithm>

#include "content/Painter.h"
#include "content/Survivors.h"
#include "content/kit/Palette.h"
#include "content/kit/UiKit.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Ui.h"
#include "engine/tween/Ease.h"
#include "engine/ui/UiTweens.h"
#include "game/Splash.h"

#if __has_include("adlayer/AdLayerStartup.h")
#include "adlayer/AdLayerStartup.h"
#define CLASSACT_HAS_AD_LAYER 1
#endif

namespace {
// A chalkboard in its wooden frame with the game's name in chalk, an apple on the ledge
// and a pencil: the classroom at a glance while the game loads.
std::shared_ptr<Texture2D> BoardArt() {
    return Painter::PaintLater(Texture2D::Create(512, 384, Colors::Clear, "SplashBoard"), 1, [](Painter& p) {
        p.RoundRect({0, 30}, {512, 384}, 18, ColorHex(0x8D5A2B));      // frame
        p.RoundRect({18, 48}, {494, 366}, 10, ColorHex(0x2F5D46));     // slate
        p.Rect({0, 22}, {512, 44}, ColorHex(0x6D4320));                // ledge
        const Color chalk = ColorHex(0xF5F5E8, 0.95f);
        // Fitted to the slate whatever the stroke font's widths.
        const float h = std::min(64.0f, 400.0f / Painter::TextWidth("WELCOME!", 1));
        const float w = Painter::TextWidth("WELCOME!", h);
        p.Text("WELCOME!", {256 - w / 2, 250}, h, 8, chalk);
        float w2 = Painter::TextWidth("A+ 1+2=3", 34);
        p.Text("A+ 1+2=3", {256 - w2 / 2, 150}, 34, 5, ColorHex(0xFFE082, 0.9f));
        p.Line({120, 120}, {392, 120}, 4, ColorHex(0xF5F5E8, 0.6f));
        // the apple on the ledge
        p.Circle({420, 58}, 26, ColorHex(0xD32F2F));
        p.Circle({410, 66}, 8, ColorHex(0xEF9A9A, 0.7f));
        p.Line({420, 80}, {426, 98}, 4, ColorHex(0x5D4037));
        p.Ellipse({438, 92}, {12, 6}, ColorHex(0x43A047), 25);
        // a chalk stick
        p.RoundRect({70, 36}, {130, 48}, 5, ColorHex(0xFAFAFA));
    });
}
}  // namespace

void BuildSplashScene(Scene&) {
    EnsureSurvivors();
#ifdef CLASSACT_HAS_AD_LAYER
    StartAdLayer();
#endif
    Canvas* canvas = Ui::CreateCanvas("Splash", 0);
    Object* splash = canvas->gameObject();
    auto* timer = splash->AddComponent<Splash>();
    Ui::CreateImage(splash, "Background", RectLayout::Stretch(), ColorHex(0x2E7D5B));
    UiKit::Backdrop(splash, "Floor", RectLayout::At({0.5f, 0}, {0, 0}, {1080, 560}, {0.5f, 0}), ColorHex(0x256B4D));
    UiKit::Picture(splash, "Board", RectLayout::Centered({0, 330}, {960, 720}), BoardArt());
    Ui::CreateText(splash, "Title", RectLayout::Centered({0, -160}, {1000, 220}), "Class Act", 150, Colors::White)->bold =
        true;
    Ui::CreateText(splash, "Subtitle", RectLayout::Centered({0, -300}, {1000, 100}), "a teacher's school days", 60,
                   ColorHex(0xFFF3C4));

    // The loading bar fills over the splash's own time, so it ends as the game appears.
    UiKit::RoundedPanel(splash, "LoadingTrack", RectLayout::Centered({0, -560}, {620, 44}), ColorHex(0x000000, 0.25f))
        ->raycastTarget = false;
    Image* fill = Ui::CreateFilledImage(splash, "LoadingFill", RectLayout::Centered({0, -560}, {600, 28}), Palette::Gold);
    fill->raycastTarget = false;
    UiTweens::DOFillAmount(fill, 1, timer->duration).SetEase(Ease::Linear);
    Ui::CreateText(splash, "Loading", RectLayout::Centered({0, -630}, {600, 70}), "loading...", 44, ColorHex(0xFFF3C4));
}
