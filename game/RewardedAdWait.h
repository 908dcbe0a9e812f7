#pragma once
#include "engine/Component.h"
#include "engine/Ref.h"

class Object;

// On the ad mark of a button that pays through a rewarded ad: while no ad is ready the
// mark gives way to a turning spinner, so a tap that does nothing reads as "loading".
// It changes only what is shown; the button's tap is untouched.
class RewardedAdWait : public Component {
public:
    Ref<Object> readyMark;   // shown while an ad is ready (the "AD" letters, the play icon)
    Ref<Object> spinner;     // shown and turned while none is
    float degreesPerSecond = 300;

    void OnEnable() override;
    void Update() override;
    std::string TypeName() const override { return "RewardedAdWait"; }

private:
    void Refresh();
};
