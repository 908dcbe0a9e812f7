#include "adlayer/InappReviewManager.h"

#include <memory>

#include "adlayer/AdController.h"
#include "services/Services.h"

void InappReviewManager::showRateMenu() { StartRoutine(requireRate()); }

Routine InappReviewManager::requireRate() {
    running_ = true;
    co_await WaitForSecondsRealtime{0.1f};
    // Overlays never stack: a full-screen ad that is up (the claim's interstitial) closes first.
    auto adUp = [] {
        AdController* c = AdController::instance.get();
        return c && c->IsFullScreenAdShowing();
    };
    while (adUp()) co_await NextFrame{};

    // The answers land in shared state, never in this component, so a late answer after the
    // component is gone touches nothing freed.
    struct Answer {
        bool done = false;
        int error = 0;
        ReviewInfo info;
    };
    auto request = std::make_shared<Answer>();
    Services::StoreReview().RequestReviewFlow([request](int error, ReviewInfo info) {
        request->done = true;
        request->error = error;
        request->info = info;
    });
    while (!request->done) co_await NextFrame{};
    if (request->error != 0) {
        running_ = false;   // no message for the player
        co_return;
    }

    auto launched = std::make_shared<bool>(false);
    Services::StoreReview().LaunchReviewFlow(request->info, [launched] { *launched = true; });
    while (!*launched) co_await NextFrame{};
    running_ = false;
}
