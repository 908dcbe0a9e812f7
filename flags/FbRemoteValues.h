#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "flags/FirebaseRemoteData.h"

// The game's remote feature flags. The flags are static, with built-in defaults, so any part
// of the game reads them at any time; the component's setters are the fetched-callbacks of
// the analytics manager's remote entries and overwrite a flag when a fetch delivers it.
class FbRemoteValues : public Component {
public:
    static inline bool bannerAdEnabled = true;
    static inline bool levelCompleteInterEnabled = true;
    static inline bool sharpenPencilInterEnabled = true;
    static inline std::int32_t interAdDelay = 300;   // seconds; 0 or less: no timed ad break
    static inline bool openAdEnabled = true;
    static inline bool bestOfferRewardAdEnabled = true;
    static inline std::int32_t rateUsLevel = 2;      // 0-based day index of the rating prompt
    static inline bool sprayRewardAdEnabled = true;
    static inline bool stunRewardAdEnabled = true;
    static inline bool reward2xRewardedAdEnabled = true;

    // The remote keys the flags are published under. No key occurs inside another key or
    // inside the analytics manager's own entry names, because an entry receives every
    // fetched key that its name contains.
    static constexpr const char* kBannerAdEnabled = "banner_ad_enabled";
    static constexpr const char* kLevelCompleteInterEnabled = "level_complete_inter_enabled";
    static constexpr const char* kSharpenPencilInterEnabled = "sharpen_pencil_inter_enabled";
    static constexpr const char* kInterAdDelay = "inter_ad_delay";
    static constexpr const char* kOpenAdEnabled = "open_ad_enabled";
    static constexpr const char* kBestOfferRewardAdEnabled = "best_offer_reward_ad_enabled";
    static constexpr const char* kRateUsLevel = "rate_us_level";
    static constexpr const char* kSprayRewardAdEnabled = "spray_reward_ad_enabled";
    static constexpr const char* kStunRewardAdEnabled = "stun_reward_ad_enabled";
    static constexpr const char* kReward2xRewardAdEnabled = "reward_2x_rewarded_ad_enabled";

    void BannerAdEnabled(FirebaseRemoteData& data);
    void LevelCompleteInterEnabled(FirebaseRemoteData& data);
    void SharpenPencilInterEnabled(FirebaseRemoteData& data);
    void InterAdDelay(FirebaseRemoteData& data);
    void RateUsLevel(FirebaseRemoteData& data);
    void OpenAdEnabled(FirebaseRemoteData& data);
    void BestOfferRewardAdEnabled(FirebaseRemoteData& data);
    void SprayRewardAdEnabled(FirebaseRemoteData& data);
    void StunRewardAdEnabled(FirebaseRemoteData& data);
    void Reward2xRewardAdEnabled(FirebaseRemoteData& data);

    // The analytics manager's entries for the ten flags (keys, types, defaults), each with
    // its setter on `listener` bound as the onFetched handler. The handlers hold a Ref, so a
    // destroyed listener is never called.
    static std::vector<FirebaseRemoteData> RemoteEntries(FbRemoteValues* listener);

    // Every flag back to its built-in default (a fresh run, or between tests).
    static void ResetDefaults();

    std::string TypeName() const override { return "FbRemoteValues"; }
};
