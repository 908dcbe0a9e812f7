#include "content/SplashScene.h"

#include "content/Survivors.h"
#include "engine/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Ui.h"
#include "game/Splash.h"

#if __has_include("adlayer/AdLayerStartup.h")
#include "adlayer/AdLayerStartup.h"
#define CLASSACT_HAS_AD_LAYER 1
#endif

void BuildSplashScene(Scene&) {
    EnsureSurvivors();
#ifdef CLASSACT_HAS_AD_LAYER
    StartAdLayer();
#endif
    Canvas* canvas = Ui::CreateCanvas("Splash", 0);
    Object* splash = canvas->gameObject();
    splash->AddComponent<Splash>();
    Ui::CreateImage(splash, "Background", RectLayout::Stretch(), ColorHex(0x2E7D5B));
    Ui::CreateText(splash, "Title", RectLayout::Centered({0, 140}, {1000, 260}), "Class Act", 150, Colors::White)->bold =
        true;
    Ui::CreateText(splash, "Subtitle", RectLayout::Centered({0, -60}, {1000, 120}), "a teacher's school days", 60,
                   ColorHex(0xFFF3C4));
}
