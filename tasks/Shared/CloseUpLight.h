#pragma once
#include "engine/Color.h"
#include "engine/Component.h"

// On a close-up virtual camera that looks at a face from the front: while the camera is
// live, the scene's main light turns to shine over the camera's shoulder, and the ambient
// term rises, so a face turned away from the room's light does not go dark. The room's
// light comes back when the last close-up goes. The renderer draws one light; this is the
// fill light of a close-up.
class CloseUpLight : public Component {
public:
    float downDegrees = 35;                          // the light falls this much steeper than the view
    Color ambient{0.5f, 0.5f, 0.55f, 1};

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { OnDisable(); }
    std::string TypeName() const override { return "CloseUpLight"; }

    // How many close-ups hold the light now (tests).
    static int HeldBy();

private:
    bool holding_ = false;
};
