/*
 * Connects remote-configuration entries to the static flags. RemoteEntries builds one entry per
 * flag and binds a setter to its onFetched event; when the event is raised, the setter copies the
 * entry's value into the flag and logs it. Because the flags are static, they are shared by all
 * instances, and the listener serves only as the target of the calls.
 */
#include "flags/FbRemoteValues.h"

#include "engine/Log.h"
#include "engine/Ref.h"

namespace {
const char* BoolText(bool v) { return v ? "True" : "False"; }
}  // namespace

// Like the other boolean setters, reads DefaultValue_Boolean, so its entry must be made with
// FirebaseRemoteData::Boolean. In an entry made with Number that field stays false, and a fetch
// would switch the flag off.
void FbRemoteValues::BannerAdEnabled(FirebaseRemoteData& d) {
    bannerAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_BannerAdEnabledFetched ") + BoolText(bannerAdEnabled));
}

void FbRemoteValues::LevelCompleteInterEnabled(FirebaseRemoteData& d) {
    levelCompleteInterEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_LevelCompleteInterEnabledFetched ") + BoolText(levelCompleteInterEnabled));
}

void FbRemoteValues::SharpenPencilInterEnabled(FirebaseRemoteData& d) {
    sharpenPencilInterEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_SharpenPencilInterEnabledFetched ") + BoolText(sharpenPencilInterEnabled));
}

// The number is stored without clamping, because zero and negative values have a meaning of their
// own: they turn the timed ad break off.
void FbRemoteValues::InterAdDelay(FirebaseRemoteData& d) {
    interAdDelay = d.DefaultValue_Number;
    Log::Info("RemoteConfig_InterAdDelayFetched " + std::to_string(interAdDelay));
}

void FbRemoteValues::RateUsLevel(FirebaseRemoteData& d) {
    rateUsLevel = d.DefaultValue_Number;
    Log::Info("RemoteConfig_RateUsLevelFetched " + std::to_string(rateUsLevel));
}

void FbRemoteValues::OpenAdEnabled(FirebaseRemoteData& d) {
    openAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_OpenAdEnabledFetched ") + BoolText(openAdEnabled));
}

void FbRemoteValues::BestOfferRewardAdEnabled(FirebaseRemoteData& d) {
    bestOfferRewardAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_BestOfferRewardAdEnabledFetched ") + BoolText(bestOfferRewardAdEnabled));
}

void FbRemoteValues::SprayRewardAdEnabled(FirebaseRemoteData& d) {
    sprayRewardAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_SprayRewardAdEnabledFetched ") + BoolText(sprayRewardAdEnabled));
}

void FbRemoteValues::StunRewardAdEnabled(FirebaseRemoteData& d) {
    stunRewardAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_StunRewardAdEnabledFetched ") + BoolText(stunRewardAdEnabled));
}

void FbRemoteValues::Reward2xRewardAdEnabled(FirebaseRemoteData& d) {
    reward2xRewardedAdEnabled = d.DefaultValue_Boolean;
    Log::Info(std::string("RemoteConfig_Reward2xRewardedAdEnabled ") + BoolText(reward2xRewardedAdEnabled));
}

// A new flag needs a key, a setter and a bind line here, with the entry type matching the
// DefaultValue_ field that the setter reads.
std::vector<FirebaseRemoteData> FbRemoteValues::RemoteEntries(FbRemoteValues* listener) {
    using Setter = void (FbRemoteValues::*)(FirebaseRemoteData&);
    std::vector<FirebaseRemoteData> out;
    Ref<FbRemoteValues> ref(listener);
    auto bind = [&](FirebaseRemoteData entry, Setter setter) {
        // The handler works on the entry passed to it and captures no address of the local one,
        // which is about to be moved into the vector and may move again as the vector grows. If
        // the listener is gone, the flag keeps its value.
        entry.onFetched.Add([ref, setter](FirebaseRemoteData& d) {
            if (FbRemoteValues* l = ref.get()) (l->*setter)(d);
        });
        // The handler is added before this move, since the local entry must not be relied on
        // afterwards.
        out.push_back(std::move(entry));
    };
    // Defaults mirror the flags' built-in values.
    bind(FirebaseRemoteData::Boolean(kBannerAdEnabled, true), &FbRemoteValues::BannerAdEnabled);
    bind(FirebaseRemoteData::Boolean(kLevelCompleteInterEnabled, true), &FbRemoteValues::LevelCompleteInterEnabled);
    bind(FirebaseRemoteData::Boolean(kSharpenPencilInterEnabled, true), &FbRemoteValues::SharpenPencilInterEnabled);
    bind(FirebaseRemoteData::Number(kInterAdDelay, 300), &FbRemoteValues::InterAdDelay);
    bind(FirebaseRemoteData::Boolean(kOpenAdEnabled, true), &FbRemoteValues::OpenAdEnabled);
    bind(FirebaseRemoteData::Boolean(kBestOfferRewardAdEnabled, true), &FbRemoteValues::BestOfferRewardAdEnabled);
    bind(FirebaseRemoteData::Number(kRateUsLevel, 2), &FbRemoteValues::RateUsLevel);
    bind(FirebaseRemoteData::Boolean(kSprayRewardAdEnabled, true), &FbRemoteValues::SprayRewardAdEnabled);
    bind(FirebaseRemoteData::Boolean(kStunRewardAdEnabled, true), &FbRemoteValues::StunRewardAdEnabled);
    bind(FirebaseRemoteData::Boolean(kReward2xRewardAdEnabled, true), &FbRemoteValues::Reward2xRewardAdEnabled);
    return out;
}

// These values also stand in the header's initializers and in RemoteEntries, so a changed default,
// such as 300 for interAdDelay, must be changed in all three places. Values already stored in
// entries are not touched.
void FbRemoteValues::ResetDefaults() {
    bannerAdEnabled = true;
    levelCompleteInterEnabled = true;
    sharpenPencilInterEnabled = true;
    interAdDelay = 300;
    openAdEnabled = true;
    bestOfferRewardAdEnabled = true;
    rateUsLevel = 2;
    sprayRewardAdEnabled = true;
    stunRewardAdEnabled = true;
    reward2xRewardedAdEnabled = true;
}
