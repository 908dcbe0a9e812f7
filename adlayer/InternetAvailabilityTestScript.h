#pragma once
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

class NativeAlertHandle;

// Watches the network: while reachable it checks once per frame; when not, it puts up a
// native alert and checks again when the player dismisses it, so the alert keeps coming back
// while the device stays offline. It does not stop the game by itself.
class InternetAvailabilityTestScript : public Component {
public:
    static inline Ref<InternetAvailabilityTestScript> instance;
    std::shared_ptr<NativeAlertHandle> alert;

    void CheckConnection();
    void Internet() { CheckConnection(); }
    void Retry_Btn_Clicked() { CheckConnection(); }
    void OnAlertCompleteHandler(int obj);

    bool polling() const;
    bool alertPending() const { return alertSubscription_ != 0; }

    void Awake() override { instance = Ref<InternetAvailabilityTestScript>(this); }
    void Start() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "InternetAvailabilityTestScript"; }

private:
    void ScheduleNextFrame();
    void ShowAlert();
    int alertSubscription_ = 0;
};
