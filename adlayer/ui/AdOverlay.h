#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"

class Button;
class Canvas;
class Image;
class Object;
class Text;

// Draws the local services' screens as in-game overlays, mirroring their state every frame:
// the full-screen ad (countdown and close control), the banner and MREC views where they are
// anchored, the store review sheet, the native alert and the mediation debugger. Each is a
// canvas of its own; the full-screen ones are modal, so no tap reaches the game beneath.
// F2 opens and closes the developer test panel.
//
// Object paths for automation: "AdOverlay.Fullscreen/Close", "AdOverlay.Fullscreen/Creative",
// "AdOverlay.Alert/Panel/Button", "AdOverlay.Review/Panel/Star1".."Star5", "AdOverlay.Review/Panel/NotNow",
// "AdOverlay.Debugger/Close", "AdOverlay.Views/Banner", "AdOverlay.Views/Mrec".
class AdOverlay : public Component {
public:
    static constexpr int kViewsOrder = 5000;
    static constexpr int kFullscreenOrder = 5100;
    static constexpr int kDebuggerOrder = 5200;
    static constexpr int kReviewOrder = 5300;
    static constexpr int kAlertOrder = 5400;

    // Something of the ad layer covers the game now (a full-screen ad, the review sheet, an
    // alert, the debugger, the five-star dialog or the test panel): the game ignores touches.
    static bool IsShowing();

    static inline Ref<AdOverlay> instance;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "AdOverlay"; }

private:
    struct Fullscreen {
        Ref<Object> root;
        Ref<Text> title, countdown;
        Ref<Button> close;
    };
    struct Review {
        Ref<Object> root;
        Ref<Text> title, message;
    };
    struct Alert {
        Ref<Object> root;
        Ref<Text> title, message, label;
    };
    struct Debugger {
        Ref<Object> root;
        Ref<Text> status, rows;
    };
    struct View {
        Ref<Object> root;
        Ref<Image> image;
    };

    void Build();
    void SyncFullscreen();
    void SyncViews();
    void SyncReview();
    void SyncAlert();
    void SyncDebugger();
    void SyncModal();
    static Object* MakeLayer(const std::string& name, int order);

    Fullscreen fullscreen_;
    Review review_;
    Alert alert_;
    Debugger debugger_;
    Ref<Object> viewsRoot_;
    View banner_, mrec_;
    std::vector<Ref<Object>> layers_;
};
