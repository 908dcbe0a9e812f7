/*
 * Checks how fetched remote values reach a set of static flags, and that a fetch nobody listens to
 * leaves them alone. The flags are static, so they outlive each test, and the fixture puts the
 * defaults back both before and after. A test takes an entry from the component's list, writes a
 * value into it and fires its fetched event. The listener then stores the value in the flag and
 * logs it, and the test reads both back. The last tests cover the entry names and a destroyed
 * component.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "flags/FbRemoteValues.h"

namespace {

class FbRemoteValuesTest : public ::testing::Test {
protected:
    Engine engine;
    FbRemoteValues* flags = nullptr;

    void SetUp() override {
        FbRemoteValues::ResetDefaults();
        Log::SetEcho(false);
        // Old lines must go first, because Log::Contains would also match a line logged before
        // this test.
        Log::ClearLines();
        flags = Object::Create("Flags")->AddComponent<FbRemoteValues>();
    }
    void TearDown() override { FbRemoteValues::ResetDefaults(); }

    // The entry of `key` from the authored list, fetched with `value` written into it.
    void Deliver(const std::string& key, const std::function<void(FirebaseRemoteData&)>& write) {
        for (FirebaseRemoteData& e : FbRemoteValues::RemoteEntries(flags)) {
            if (e.name != key) continue;
            // The value is written before the event fires, because the listener gets this same
            // entry as its argument and reads the field from it.
            write(e);
            e.onFetched.Invoke(e);
            return;
        }
        // Reached only when no name matched. FAIL returns from Deliver alone, so the calling test
        // records the failure and carries on with its next statement.
        FAIL() << "no entry " << key;
    }
};

TEST_F(FbRemoteValuesTest, WithoutAFetchEveryFlagHoldsItsDefault) {
    EXPECT_TRUE(FbRemoteValues::bannerAdEnabled);
    EXPECT_TRUE(FbRemoteValues::levelCompleteInterEnabled);
    EXPECT_TRUE(FbRemoteValues::sharpenPencilInterEnabled);
    EXPECT_EQ(FbRemoteValues::interAdDelay, 300);
    EXPECT_TRUE(FbRemoteValues::openAdEnabled);
    EXPECT_TRUE(FbRemoteValues::bestOfferRewardAdEnabled);
    EXPECT_EQ(FbRemoteValues::rateUsLevel, 2);
    EXPECT_TRUE(FbRemoteValues::sprayRewardAdEnabled);
    EXPECT_TRUE(FbRemoteValues::stunRewardAdEnabled);
    EXPECT_TRUE(FbRemoteValues::reward2xRewardedAdEnabled);
    // The entries' defaults agree with the flags'.
    for (const FirebaseRemoteData& e : FbRemoteValues::RemoteEntries(flags)) {
        // The number entries are told apart by name: the ad delay expects 300 and the remaining
        // one, the rate-us level, expects 2, the same values as the flags above.
        if (e.type == DataType::BOOLEAN) EXPECT_TRUE(e.DefaultValue_Boolean) << e.name;
        else EXPECT_EQ(e.DefaultValue_Number, e.name == FbRemoteValues::kInterAdDelay ? 300 : 2) << e.name;
    }
}

struct BoolFlagCase {
    const char* key;
    // Points at a static member, so the address is already valid when the cases are registered,
    // before a fixture or component exists.
    bool* flag;
    // The log line up to the value, with its trailing space: "RemoteConfig_BannerAdEnabledFetched
    // " plus "False" gives the text searched for.
    const char* logText;
};

class BoolFlagTest : public FbRemoteValuesTest, public ::testing::WithParamInterface<BoolFlagCase> {};

TEST_P(BoolFlagTest, TheSetterStoresTheFetchedBooleanAndLogsIt) {
    const BoolFlagCase& c = GetParam();
    // False goes first because each flag starts as true. With true first, a setter that did
    // nothing would still pass the flag check.
    Deliver(c.key, [](FirebaseRemoteData& e) { e.DefaultValue_Boolean = false; });
    EXPECT_FALSE(*c.flag);
    EXPECT_TRUE(Log::Contains(std::string(c.logText) + "False")) << c.logText;
    Deliver(c.key, [](FirebaseRemoteData& e) { e.DefaultValue_Boolean = true; });
    EXPECT_TRUE(*c.flag);
    EXPECT_TRUE(Log::Contains(std::string(c.logText) + "True"));
}

// The key doubles as the test's name suffix. GoogleTest accepts only letters, digits and
// underscores there and needs each name to be unique, so the keys must keep to that.
INSTANTIATE_TEST_SUITE_P(
    Flags, BoolFlagTest,
    ::testing::Values(
        BoolFlagCase{FbRemoteValues::kBannerAdEnabled, &FbRemoteValues::bannerAdEnabled, "RemoteConfig_BannerAdEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kLevelCompleteInterEnabled, &FbRemoteValues::levelCompleteInterEnabled,
                     "RemoteConfig_LevelCompleteInterEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kSharpenPencilInterEnabled, &FbRemoteValues::sharpenPencilInterEnabled,
                     "RemoteConfig_SharpenPencilInterEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kOpenAdEnabled, &FbRemoteValues::openAdEnabled, "RemoteConfig_OpenAdEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kBestOfferRewardAdEnabled, &FbRemoteValues::bestOfferRewardAdEnabled,
                     "RemoteConfig_BestOfferRewardAdEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kSprayRewardAdEnabled, &FbRemoteValues::sprayRewardAdEnabled,
                     "RemoteConfig_SprayRewardAdEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kStunRewardAdEnabled, &FbRemoteValues::stunRewardAdEnabled,
                     "RemoteConfig_StunRewardAdEnabledFetched "},
        BoolFlagCase{FbRemoteValues::kReward2xRewardAdEnabled, &FbRemoteValues::reward2xRewardedAdEnabled,
                     "RemoteConfig_Reward2xRewardedAdEnabled "}),
    [](const auto& info) { return std::string(info.param.key); });

TEST_F(FbRemoteValuesTest, TheIntegerSettersTakeTheNumberField) {
    Deliver(FbRemoteValues::kInterAdDelay, [](FirebaseRemoteData& e) {
        // Zero differs from the default of 300, so the check shows that it is stored as a real
        // value and not taken for "nothing fetched".
        e.DefaultValue_Number = 0;
        e.DefaultValue_Boolean = true;   // another type's field is not read
    });
    EXPECT_EQ(FbRemoteValues::interAdDelay, 0);
    // A negative number also passes through unchanged; the setter applies no lower limit.
    Deliver(FbRemoteValues::kRateUsLevel, [](FirebaseRemoteData& e) { e.DefaultValue_Number = -4; });
    EXPECT_EQ(FbRemoteValues::rateUsLevel, -4);
    EXPECT_TRUE(Log::Contains("RemoteConfig_InterAdDelayFetched 0"));
    EXPECT_TRUE(Log::Contains("RemoteConfig_RateUsLevelFetched -4"));
}

TEST_F(FbRemoteValuesTest, NoRemoteKeyReachesAnotherFlagsEntry) {
    // An entry receives every fetched key its name contains, so no key may sit inside
    // another entry's name, the analytics manager's own JSON entries included.
    std::vector<std::string> names;
    for (const FirebaseRemoteData& e : FbRemoteValues::RemoteEntries(flags)) names.push_back(e.name);
    // Eight boolean entries and two number entries. A new flag changes this count and also needs
    // its own case in the tests above.
    ASSERT_EQ(names.size(), 10u);
    std::vector<std::string> all = names;
    all.push_back("Device_Settings");
    all.push_back("LowEndDevices");
    // Each flag name is searched for inside each different name. For example, a key "Ad" would be
    // found in "AdDelay", and that entry would then receive both values.
    for (const std::string& key : names)
        for (const std::string& other : all)
            if (other != key) {
                EXPECT_EQ(other.find(key), std::string::npos) << key << " is inside " << other;
            }
    // The opposite direction: the two JSON names must not sit inside a flag's name either.
    for (const std::string& other : names) {
        EXPECT_EQ(other.find("Device_Settings"), std::string::npos);
        EXPECT_EQ(other.find("LowEndDevices"), std::string::npos);
    }
}

TEST_F(FbRemoteValuesTest, AnEntryWhoseListenerIsGoneChangesNothing) {
    // A copy of the list, so the entries and their events can still be used after the component
    // that supplied them is gone.
    std::vector<FirebaseRemoteData> entries = FbRemoteValues::RemoteEntries(flags);
    Object::Destroy(flags->gameObject());
    // The engine runs once so that the destruction has taken effect before the events fire.
    engine.Run(1);
    for (FirebaseRemoteData& e : entries) {
        // Both values differ from the defaults, true and 300, so a listener that still ran would
        // show up in the checks below.
        e.DefaultValue_Boolean = false;
        e.DefaultValue_Number = 1;
        e.onFetched.Invoke(e);
    }
    EXPECT_TRUE(FbRemoteValues::bannerAdEnabled);
    EXPECT_EQ(FbRemoteValues::interAdDelay, 300);
}

}  // namespace
