/*
 * Tests how device rules turn hardware readings into ad settings. Small helpers build the rules as
 * JSON, DeviceSettingsManager matches them against the readings, and the outcome is read from the
 * static fields of AdConstants. The readings must be set before the rules are applied. Further
 * tests cover the parser alone, rules that arrive by remote fetch before or after the ad start-up,
 * and the list of low-end models.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "AdLayerFixture.h"
#include "adlayer/AdConstants.h"
#include "adlayer/AdsSettings.h"
#include "adlayer/DeviceSettingsJson.h"
#include "adlayer/DeviceSettingsManager.h"
#include "engine/Object.h"

namespace {

using Json = nlohmann::ordered_json;

// The outcome of hitting one threshold. Rule gives memory and graphics the low-end flag and
// battery the limit flag, so a test can raise either one separately.
Json Low(bool lowEnd, bool limit) { return {{"lowEndDevice", lowEnd}, {"limitAds", limit}}; }

// The battery threshold appears twice: 0 inside deviceHardware and the requested value outside it.
// The parser lets the outer one win, so a rule built with 20 uses 20. The uneven spelling of the
// keys, such as onlowGraphicsMemorySettings, is part of the format.
Json Rule(const std::string& os, int memory, int graphics, int battery) {
    return {{"os", os},
            {"deviceHardware",
             {{"threshold_SystemMemory", memory}, {"onLowMemorySettings", Low(true, false)},
              {"threshold_GraphicsMemory", graphics}, {"onlowGraphicsMemorySettings", Low(true, false)},
              {"threshold_BatteryLevel", 0}, {"onLowBatterySettings", Low(false, true)}}},
            {"threshold_BatteryLevel", battery}};
}

Json Control(int delay, bool interstitial, bool native) {
    return {{"AdDelay", delay}, {"banner", true}, {"native", native}, {"interstitialAd", interstitial}, {"RewardedAd", true}};
}

// All devices: delay 7; low-end: delay 30, no MREC; limited: delay 60, no interstitial.
Json Rules(Json android) {
    // The delays differ between the all-devices, low-end and limited sets, so adDelay alone tells
    // which of the three was applied last: 7, 30 or 60.
    return {{"platform", "Android"},
            {"androidSettings", std::move(android)},
            {"iosSettings", Json::array()},
            {"allDevicesSettings", Control(7, true, true)},
            {"lowEndDeviceSettings", Control(30, true, false)},
            {"limitadsettings", Control(60, false, false)},
            {"lowMemorySettings", Control(30, true, false)}};
}

class DeviceRulesTest : public AdLayerTest {
protected:
    DeviceSettingsManager* Manager(const std::string& json) {
        Object* o = Object::Create("Rules");
        auto* m = o->AddComponent<DeviceSettingsManager>();
        // No frame runs here, so the caller decides when the rules are applied.
        m->deviceSettingsJson = json;
        return m;
    }
};

struct FactsCase {
    const char* name;
    // A value of -1 stands for a reading that is not available.
    int memoryMb, graphicsMb, batteryPercent;
    bool lowEnd, limit;
    int adDelay;
    bool interstitial;
};

class DeviceRuleTable : public DeviceRulesTest, public ::testing::WithParamInterface<FactsCase> {};

TEST_P(DeviceRuleTable, ThresholdsAreAtMostAndOnlyBothFlagsKeepTheLimitedSet) {
    const FactsCase& c = GetParam();
    // The readings go in before ApplyDeviceSettings, which compares them with the thresholds of
    // 2048, 512 and 20 in the rule below.
    DeviceSettingsManager::SetDeviceFacts({c.memoryMb, c.graphicsMb, c.batteryPercent, "Linux 6.1", "Test PC"});
    Manager(Rules(Json::array({Rule("Any", 2048, 512, 20)})).dump())->ApplyDeviceSettings();
    EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
    EXPECT_EQ(AdConstants::limitAds, c.limit);
    EXPECT_EQ(AdConstants::adDelay, c.adDelay);
    EXPECT_EQ(AdConstants::showInterstitialAd, c.interstitial);
    EXPECT_TRUE(Log::Contains("<================ Current Ads Settings ================>"));
}

// A reading equal to its threshold counts as low: 2048 against 2048 raises the flag, 2049 does
// not. An unknown battery counts as low, while unknown memory and graphics readings raise nothing.
// One flag alone still ends on the all-devices set with delay 7; 1024 MB together with 10 percent
// raises both flags and keeps the limited set, with delay 60 and no interstitials.
INSTANTIATE_TEST_SUITE_P(
    Facts, DeviceRuleTable,
    ::testing::Values(FactsCase{"memoryAtThreshold", 2048, 4096, 80, true, false, 7, true},
                      FactsCase{"memoryAboveThreshold", 2049, 4096, 80, false, false, 7, true},
                      FactsCase{"graphicsAtThreshold", 8192, 512, 80, true, false, 7, true},
                      FactsCase{"battery20", 8192, 4096, 20, false, true, 7, true},
                      FactsCase{"battery21", 8192, 4096, 21, false, false, 7, true},
                      FactsCase{"batteryUnknown", 8192, 4096, -1, false, true, 7, true},
                      FactsCase{"lowMemoryAndLowBattery", 1024, 4096, 10, true, true, 60, false},
                      FactsCase{"lowGraphicsAndUnknownBattery", 8192, 256, -1, true, true, 60, false},
                      FactsCase{"unknownMemoryReadings", -1, -1, 80, false, false, 7, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceRulesTest, ALowEndOnlyDeviceLogsTheLowEndSetButEndsOnTheAllDevicesSet) {
    DeviceSettingsManager::SetDeviceFacts({1024, 4096, 90, "Linux", "PC"});
    Manager(Rules(Json::array({Rule("Any", 2048, 512, 20)})).dump())->ApplyDeviceSettings();
    EXPECT_TRUE(Log::Contains("========== Any Has low Ram than threshold ============="));
    EXPECT_TRUE(Log::Contains("========== Applying Low End Settings ============="));
    // The low-end set turns native off and the all-devices set turns it on, so this field shows
    // which one ran last.
    EXPECT_TRUE(AdConstants::showNativeBannerAd) << "the all-devices set ran after it";
    // The "Detected" line belongs to rules that name a version; an Any rule does not log it.
    EXPECT_FALSE(Log::Contains("Detected"));
}

TEST_F(DeviceRulesTest, AVersionRuleThatHitsAThresholdSkipsTheAnyPass) {
    Json android = Json::array({Rule("Android_10", 4096, 0, 0), Rule("Any", 8192, 0, 0)});
    // 3000 MB is below both memory thresholds, 4096 and 8192. Giving this rule only the limit
    // flag, while the Any rule keeps the low-end flag, lets the two results show which rules were
    // checked. The zero thresholds for graphics and battery cannot be hit by 2048 MB and 90
    // percent.
    android[0]["deviceHardware"]["onLowMemorySettings"] = Low(false, true);
    DeviceSettingsManager::SetDeviceFacts({3000, 2048, 90, "Android OS 10 / API-29", "Pixel"});
    auto* m = Manager(Rules(android).dump());
    m->ApplyDeviceSettings();
    EXPECT_TRUE(Log::Contains("========== Android OS 10 Detected ============="));
    EXPECT_TRUE(Log::Contains("========== Android OS 10 Has low Ram than threshold ============="));
    EXPECT_TRUE(AdConstants::limitAds);
    EXPECT_FALSE(AdConstants::isLowEndDevice) << "the Any rule was not checked";
    ASSERT_TRUE(m->currentAndroidDevice.has_value());
    EXPECT_EQ(m->currentAndroidDevice->os, AndroidOS::Android_10);
}

TEST_F(DeviceRulesTest, AVersionRuleMetComfortablyStillLetsTheAnyRulesRun) {
    // 3000 MB is above the 1024 of the Android_10 rule, so that rule matches the version but
    // raises nothing, and the Any rule with 8192 then sets the flag. The threshold of 99999 would
    // be hit if the Android_11 rule were taken for this device.
    Json android = Json::array({Rule("Android_10", 1024, 0, 0), Rule("Android_11", 99999, 0, 0), Rule("Any", 8192, 0, 0)});
    DeviceSettingsManager::SetDeviceFacts({3000, 2048, 90, "Android OS 10", "Pixel"});
    Manager(Rules(android).dump())->ApplyDeviceSettings();
    EXPECT_TRUE(Log::Contains("========== Android OS 10 Detected ============="));
    EXPECT_FALSE(Log::Contains("Android OS 11")) << "another version's text is not matched";
    EXPECT_TRUE(Log::Contains("========== Any Has low Ram than threshold ============="));
    EXPECT_TRUE(AdConstants::isLowEndDevice);
}

TEST_F(DeviceRulesTest, TheServicesSettingsOverrideSingleDeviceReadings) {
    ServiceSettings s;
    s.device.batteryPercent = 5;
    s.device.osDescription = "Android OS 12";
    InstallServices(s);
    // The service settings win reading by reading, even over facts set after them. Memory is not
    // set there, so 8192 comes through from this line.
    DeviceSettingsManager::SetDeviceFacts({8192, 4096, 95, "Linux", "PC"});
    AdDeviceFacts f = DeviceSettingsManager::CurrentDeviceFacts();
    EXPECT_EQ(f.batteryPercent, 5);
    EXPECT_EQ(f.osDescription, "Android OS 12");
    EXPECT_EQ(f.memoryMb, 8192);
}

TEST_F(DeviceRulesTest, EmptyRuleListsAndIncompleteRulesStillApplyTheAllDevicesSet) {
    Json broken = Rule("Any", 99999, 99999, 100);
    // Without its battery outcome the rule is incomplete and is skipped as a whole. Its thresholds
    // are far above the readings used below, so a rule that was still checked would mark the
    // device low-end.
    broken["deviceHardware"].erase("onLowBatterySettings");
    Json noHardware = {{"os", "Any"}};
    for (Json android : {Json::array(), Json::array({broken, noHardware})}) {
        // AdConstants is static and shared by both rounds, so without the reset the second would
        // start from the results of the first.
        AdConstants::ResetRunState();
        DeviceSettingsManager::SetDeviceFacts({512, 128, 1, "Linux", "PC"});
        Manager(Rules(android).dump())->ApplyDeviceSettings();
        EXPECT_FALSE(AdConstants::isLowEndDevice);
        EXPECT_FALSE(AdConstants::limitAds);
        EXPECT_EQ(AdConstants::adDelay, 7);
    }
}

struct BadJsonCase {
    const char* name;
    std::string json;
};

class BadDeviceJson : public DeviceRulesTest, public ::testing::WithParamInterface<BadJsonCase> {};

TEST_P(BadDeviceJson, IsLoggedSkipsTheRulesAndTheAdsStillStart) {
    StartAdLayer();
    // The text is swapped after StartAdLayer has created the component and before the frames in
    // RunUntil reach the rules.
    controller()->GetComponent<DeviceSettingsManager>()->deviceSettingsJson = GetParam().json;
    DeviceSettingsManager::SetDeviceFacts({512, 128, 1, "Linux", "PC"});   // would be low on every count
    ASSERT_TRUE(RunUntil([] { return controller()->isSdkInitialized; }));
    EXPECT_TRUE(Log::Contains("Device settings JSON rejected"));
    EXPECT_FALSE(AdConstants::isLowEndDevice);
    EXPECT_FALSE(AdConstants::limitAds);
    EXPECT_EQ(AdConstants::adDelay, 1);
    EXPECT_EQ(ads->Count("initialize"), 1);
    // The interstitial load shows that the start-up went on past SDK initialization and did not
    // stop at the rejected text.
    engine.Run(2);
    EXPECT_GE(ads->Count("load", AdFormat::Interstitial), 1);
}

// Names are matched with their case, so android_10 fails although Android_10 is valid, and a
// number given for os must fall inside the enum, which 42 does not. 2147483648 is one more than
// the largest 32-bit int, and 2.5 is rejected instead of being cut to 2.
INSTANTIATE_TEST_SUITE_P(
    Json, BadDeviceJson,
    ::testing::Values(BadJsonCase{"notJson", "{\"platform\": \"Android\", "},
                      BadJsonCase{"unknownPlatform", R"({"platform":"Windows"})"},
                      BadJsonCase{"unknownOs", R"({"platform":"Android","androidSettings":[{"os":"Android_99"}]})"},
                      BadJsonCase{"osOutOfRange", R"({"platform":"Android","androidSettings":[{"os":"42"}]})"},
                      BadJsonCase{"osInWrongCase", R"({"platform":"Android","androidSettings":[{"os":"android_10"}]})"},
                      BadJsonCase{"wrongType", R"({"allDevicesSettings":{"AdDelay":"soon"}})"},
                      // Beyond any integer: rejected before the conversion, which would be undefined.
                      BadJsonCase{"hugeDelay", R"({"allDevicesSettings":{"AdDelay":1e300}})"},
                      BadJsonCase{"hugeNegativeDelay", R"({"allDevicesSettings":{"AdDelay":-1e300}})"},
                      BadJsonCase{"justPastTheRange", R"({"allDevicesSettings":{"AdDelay":2147483648}})"},
                      BadJsonCase{"fractionalDelay", R"({"allDevicesSettings":{"AdDelay":2.5}})"},
                      BadJsonCase{"notAnObject", "[1,2,3]"},
                      BadJsonCase{"tooDeep", std::string(40, '[') + std::string(40, ']')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DeviceSettingsJsonTest, TheAuthoredDefaultsSurviveARoundTrip) {
    DeviceSettings d = AdsSettings::DefaultDeviceSettings();
    auto parsed = DeviceSettingsJson::Parse(DeviceSettingsJson::Write(d));
    ASSERT_TRUE(parsed.settings) << parsed.error;
    // Comparing the whole structure catches a value lost by either Write or Parse, as long as it
    // differs from what the parser fills in by itself.
    EXPECT_EQ(*parsed.settings, d);
}

TEST(DeviceSettingsJsonTest, EnumsAreReadByNameOrNumberAndTheOuterBatteryThresholdWins) {
    // Enums may be given as a name, a number or a number in quotes, so "9" reads as Android_10. In
    // the first rule the inner battery threshold of 50 is ignored and the default of 20 is used;
    // in the second the outer 5 is stored in the hardware part. Missing hardware values get
    // defaults, such as 2048 for system memory.
    auto parsed = DeviceSettingsJson::Parse(
        R"({"platform":1,"androidSettings":[{"os":"9","deviceHardware":{"threshold_BatteryLevel":50}},
                                            {"os":9,"deviceHardware":{},"threshold_BatteryLevel":5},
                                            {"os":"Android_5_1","deviceHardware":{}}]})");
    ASSERT_TRUE(parsed.settings) << parsed.error;
    const auto& a = parsed.settings->androidSettings;
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(parsed.settings->platform, DeviceType::Ios);
    EXPECT_EQ(a[0].os, AndroidOS::Android_10);
    EXPECT_EQ(a[0].deviceHardware->threshold_BatteryLevel, 20) << "absent outer value: 20";
    EXPECT_EQ(a[1].deviceHardware->threshold_BatteryLevel, 5);
    EXPECT_EQ(a[2].os, AndroidOS::Android_5_1);
    EXPECT_EQ(a[2].deviceHardware->threshold_SystemMemory, 2048);
    // A settings block that is absent from the text stays unset and is not filled with defaults.
    EXPECT_FALSE(parsed.settings->allDevicesSettings.has_value());
}

TEST(DeviceSettingsJsonTest, EmptyOrNullTextParsesToNothingWithoutAnError) {
    for (const char* text : {"", "  ", "null"}) {
        auto parsed = DeviceSettingsJson::Parse(text);
        // A caller can tell nothing to parse from a rejected text by the error: settings is unset
        // in both cases, but here the error stays empty.
        EXPECT_FALSE(parsed.settings) << text;
        EXPECT_TRUE(parsed.error.empty()) << text;
    }
}

TEST_F(DeviceRulesTest, RulesFetchedBeforeTheAdStartUpAreTheOnesApplied) {
    remote->QueueFetch(FakeRemoteConfig::Success({{"Device_Settings", RemoteValue(Rules(Json::array()).dump())}}));
    // GameAnalytics comes before the ads in the start-up chain, so a delay of 0.2 seconds holds
    // the ads back while the fetch finishes.
    gameAnalytics->initLatencySeconds = 0.2;   // the fetch answers first
    StartLayer();
    EXPECT_TRUE(Log::Contains("Android Ads Settings Fetched Sucessfully Data: "));
    EXPECT_EQ(AdConstants::adDelay, 7) << "the fetched all-devices set";
}

TEST_F(DeviceRulesTest, RulesFetchedAfterTheAdStartUpWaitForALaterRun) {
    // The last argument delays the answer by one second, past the ad start-up, and the 1.2 seconds
    // run below let it arrive. Had these rules been applied at once, adDelay would be 7.
    remote->QueueFetch(FakeRemoteConfig::Success({{"Device_Settings", RemoteValue(Rules(Json::array()).dump())}}, 1.0));
    StartLayer();
    engine.RunFor(1.2);
    EXPECT_TRUE(Log::Contains("Android Ads Settings Fetched Sucessfully Data: "));
    EXPECT_TRUE(Log::Contains("Device rules were already applied in this run"));
    EXPECT_EQ(AdConstants::adDelay, 1) << "the authored all-devices set stays";
}

TEST_F(DeviceRulesTest, AModelOnTheLowEndListMarksTheDeviceLowEnd) {
    DeviceSettingsManager::SetDeviceFacts({8192, 4096, 90, "Android OS 9", "samsung SM-J200G"});
    auto* m = Manager("");
    // The match ignores case and accepts part of the model text, so sm-j200 fits "samsung
    // SM-J200G". The readings above are high, so the list alone marks the device.
    m->ApplyDeviceModelSettings(R"({"Devices":["", "Pixel 7", "sm-j200"]})");
    EXPECT_TRUE(AdConstants::isLowEndDevice);
    EXPECT_TRUE(Log::Contains("Falls in low End Devices"));
}

TEST(AdConstantsTest, TheFirstAppOpenSessionRuleHoldsOnWholeMultiples) {
    // This test has no fixture, so it creates its own engine and an in-memory preference store
    // before it touches AdConstants.
    Engine engine;
    Prefs::OpenInMemory();
    AdConstants::ResetRunState();
    // Sessions 0, 2 and 4 qualify and 1 and 3 do not, so the interval after a reset is 2, and
    // session 0 counts as a multiple.
    for (int session : {0, 1, 2, 3, 4}) {
        Prefs::SetInt("GameSession", session);
        EXPECT_EQ(AdConstants::CanShowFirstAppOpen(), session % 2 == 0) << session;
    }
    // The last argument adds the bold tag, which sits inside the colour tag.
    EXPECT_EQ(AdConstants::Colorize("x", "Green", true), "<color=Green><b>x</b></color>");
    EXPECT_EQ(AdConstants::Colorize("x", "Red", false), "<color=Red>x</color>");
}

}  // namespace
