#pragma once
#include <string>

#include "services/ads/AdTypes.h"

class AdController;
class AdNetwork;

// One ad format's load cycle, the same for all five formats: its network handlers (registered
// once, dropped at tear-down), the load in flight, the failures in a row with their growing
// retry and, where set, a watchdog on loads the network never answers. Retries and watchdogs
// are named delayed calls on the controller, so they cancel by name and die with it.
//
// The state stays in the controller's own fields (the names the game, the state dump and the
// tests read); the slot points at them.
class AdSlot {
public:
    using Operation = void (AdController::*)();
    // The controller's handlers of this format's network callbacks; a null one is not registered.
    struct Handlers {
        Operation loaded = nullptr;
        void (AdController::*loadFailed)(const AdError&) = nullptr;
        void (AdController::*displayFailed)(const AdError&) = nullptr;
        Operation displayed = nullptr;
        Operation clicked = nullptr;
        Operation hidden = nullptr;
        Operation rewardReceived = nullptr;
        void (AdController::*revenuePaid)(const AdInfo&) = nullptr;
    };

    AdSlot(AdController& owner, AdFormat format, std::string (*unitId)(), bool& beingLoaded, int& retryAttempt);
    AdSlot(const AdSlot&) = delete;
    AdSlot& operator=(const AdSlot&) = delete;

    // A failed load runs `load` again after the retry delay, as the delayed call `name`.
    AdSlot& RetriesWith(const char* name, Operation load);
    // A load still unanswered after the watchdog time runs `reset` (the delayed call `name`).
    AdSlot& WatchedBy(const char* name, Operation reset);
    // A successful load leaves the failure count as it is.
    AdSlot& KeepsFailuresOnLoad();

    AdFormat format() const { return format_; }
    std::string UnitId() const { return unitId_(); }
    // The unit id is set and the network holds a loaded ad of this format.
    bool NetworkReady() const;

    void Listen(const Handlers& handlers);   // the first call registers; later ones do nothing
    void StopListening(AdNetwork& network);

    void BeginLoad();     // marks the load in flight and arms the watchdog
    void RequestLoad();   // asks the network for an ad (a view's content for the banner)
    void Load() {
        BeginLoad();
        RequestLoad();
    }
    void Loaded();        // clears the flag, disarms the watchdog, failures back to 0
    void LoadFailed();    // clears the flag, disarms the watchdog, counts, schedules the retry

    // Full-screen formats: show the loaded ad with a placement.
    void ShowAd(const std::string& placement);
    // Views: show with a placement, or show or hide as they are. Nothing for an empty id.
    void ShowView(const std::string& placement);
    void SetViewVisible(bool visible);

private:
    struct Ids {
        int loaded = 0, loadFailed = 0, displayFailed = 0, displayed = 0, clicked = 0, hidden = 0, reward = 0,
            revenue = 0;
    };
    void Schedule(const char* name, double seconds, Operation op);

    AdController& owner_;
    AdFormat format_;
    std::string (*unitId_)();
    bool& beingLoaded_;
    int& retryAttempt_;
    const char* retryName_ = nullptr;
    Operation retry_ = nullptr;
    const char* watchdogName_ = nullptr;
    Operation watchdog_ = nullptr;
    bool resetsFailuresOnLoad_ = true;
    bool listening_ = false;
    Ids ids_;
};
