#pragma once
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "services/analytics/RemoteConfigService.h"

// The ad layer's sample subscriber: logs the reward outcomes, shows the five-star dialog
// when the controller asks for a review prompt, and reads one remote value after a fetch.
// Kept across scene loads; a second one destroys itself.
class PluginCallbacksTest : public Component {
public:
    static inline Ref<PluginCallbacksTest> instance;
    std::string dummyRemoteKey;
    std::int32_t dummyDefaultRemoteValue = 0;

    void EarnedReward();
    void NoRewardedVideo();
    void CancelRewardedAd();
    void promptReviewDialog();
    void OnRemoteDataFetched(const RemoteValues& values);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    std::string TypeName() const override { return "PluginCallbacksTest"; }

private:
    bool registered_ = false;
    int earned_ = 0, noVideo_ = 0, cancel_ = 0, review_ = 0, remote_ = 0;
};
