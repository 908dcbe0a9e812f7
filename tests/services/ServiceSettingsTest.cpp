/*
 * Checks how ServiceSettings turns the JSON of services.json into typed settings. An entry that is
 * missing or rejected leaves the value a default-constructed ServiceSettings has, and a rejected
 * one also leaves a log line naming its key. FromText is fed text directly, while Load is used
 * where a real folder or file size matters. The log is part of the contract here, so the tests
 * depend on the ServiceTest fixture emptying it before each one.
 */
#include "ServiceTestSupport.h"

#include "services/ServiceSettings.h"

namespace {
class ServiceSettingsTest : public ServiceTest {};

TEST_F(ServiceSettingsTest, MissingFileGivesDefaultsAndSaysSo) {
    TempDir dir;
    ServiceSettings s = ServiceSettings::Load(dir.Path());
    // A fresh object supplies the expected fill rate, so that default can change without breaking
    // this test. The remote config source below is compared with a literal instead, which pins it.
    ServiceSettings d;
    EXPECT_DOUBLE_EQ(s.ads.fillRate, d.ads.fillRate);
    EXPECT_EQ(s.remoteConfig.source, "remote_config.json");
    EXPECT_TRUE(s.analytics.enabled);
    EXPECT_FALSE(s.device.memoryMb.has_value());
    EXPECT_TRUE(LogHas("services.json: not found"));
}

TEST_F(ServiceSettingsTest, PartialFileKeepsTheOtherDefaults) {
    ServiceSettings s = ServiceSettings::FromText(
        R"({"ads": {"fillRate": 0.25, "adLengthSeconds": 12},
            "remoteConfig": {"source": "http://127.0.0.1:8080/rc.json"},
            "links": {"privacyPolicy": "https://school.example/privacy"},
            "device": {"memoryMb": 1024, "batteryPercent": null, "osDescription": "Android OS 10 / API-29",
                       "reachability": "none"}})",
        "services.json");
    EXPECT_DOUBLE_EQ(s.ads.fillRate, 0.25);
    EXPECT_DOUBLE_EQ(s.ads.adLengthSeconds, 12);
    // loadLatencySeconds belongs to the same ads object as the two values that were given, so
    // defaults are kept key by key and not section by section.
    EXPECT_DOUBLE_EQ(s.ads.loadLatencySeconds, ServiceSettings{}.ads.loadLatencySeconds);
    EXPECT_EQ(s.remoteConfig.source, "http://127.0.0.1:8080/rc.json");
    EXPECT_EQ(s.links.privacyPolicy, "https://school.example/privacy");
    EXPECT_EQ(s.device.memoryMb, 1024);
    // A key that is left out keeps the optional empty, whereas batteryPercent given as null holds
    // a value. Code that reads these settings can tell the two apart.
    EXPECT_FALSE(s.device.graphicsMemoryMb.has_value());
    EXPECT_EQ(s.device.batteryPercent, -1);  // null: an unknown level
    EXPECT_EQ(s.device.osDescription, "Android OS 10 / API-29");
    EXPECT_EQ(s.device.reachability, NetworkReachability::NotReachable);
    // Neither the null nor the keys left out count as mistakes, so a partial file must load
    // without a warning.
    EXPECT_FALSE(LogHas("warning:"));
}

struct BadValue {
    const char* json;
    // The full dotted path from the root, so a nested entry reads ads.units.rewarded.
    const char* key;  // named in the warning
};

class SettingsBadValueTest : public ServiceSettingsTest, public ::testing::WithParamInterface<BadValue> {};

// Each case spoils one entry, so one shared list of expectations serves them all: whichever entry
// is bad, every field checked here must still hold its default.
TEST_P(SettingsBadValueTest, WarnsNamingTheKeyAndKeepsTheDefault) {
    ServiceSettings d;
    ServiceSettings s = ServiceSettings::FromText(GetParam().json, "services.json");
    // The quotes are part of the search. Without them the case for ads would also pass on a
    // warning about ads.fillRate, and ads.fillRat would match the correctly spelled key.
    EXPECT_TRUE(LogHas(std::string("\"") + GetParam().key + "\"")) << AllLog();
    EXPECT_DOUBLE_EQ(s.ads.fillRate, d.ads.fillRate);
    EXPECT_DOUBLE_EQ(s.ads.adLengthSeconds, d.ads.adLengthSeconds);
    EXPECT_EQ(s.ads.rewardEnabled, d.ads.rewardEnabled);
    EXPECT_EQ(s.ads.units.rewarded, d.ads.units.rewarded);
    // A battery level of 140 is dropped, not clamped to 100, so the optional stays empty.
    EXPECT_FALSE(s.device.batteryPercent.has_value());
    EXPECT_FALSE(s.device.reachability.has_value());
    EXPECT_DOUBLE_EQ(s.remoteConfig.timeoutSeconds, d.remoteConfig.timeoutSeconds);
}

// The cases cover numbers out of range (1.5, -1, 140, and 0 for the timeout), wrong types (1 is
// not accepted as a bool, nor 42 as a string), and names that are not known (fillRat, wifi).
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsBadValueTest,
    ::testing::Values(BadValue{R"({"ads": {"fillRate": 1.5}})", "ads.fillRate"},
                      BadValue{R"({"ads": {"fillRate": "high"}})", "ads.fillRate"},
                      BadValue{R"({"ads": {"adLengthSeconds": -1}})", "ads.adLengthSeconds"},
                      BadValue{R"({"ads": {"rewardEnabled": 1}})", "ads.rewardEnabled"},
                      BadValue{R"({"ads": {"units": {"rewarded": 42}}})", "ads.units.rewarded"},
                      BadValue{R"({"ads": {"units": []}})", "ads.units"},
                      BadValue{R"({"ads": {"fillRat": 0.5}})", "ads.fillRat"},
                      BadValue{R"({"device": {"batteryPercent": 140}})", "device.batteryPercent"},
                      BadValue{R"({"device": {"reachability": "wifi"}})", "device.reachability"},
                      BadValue{R"({"remoteConfig": {"timeoutSeconds": 0}})", "remoteConfig.timeoutSeconds"},
                      BadValue{R"({"ads": 3})", "ads"}));

TEST_F(ServiceSettingsTest, AFileThatIsNotAnObjectOrNotJsonGivesDefaults) {
    for (const char* text : {"[1, 2]", "{\"ads\": ", "", "\"text\""}) {
        // Each text must produce its own message; a line left from the round before would satisfy
        // the check below.
        Log::ClearLines();
        ServiceSettings s = ServiceSettings::FromText(text, "services.json");
        EXPECT_DOUBLE_EQ(s.ads.fillRate, ServiceSettings{}.ads.fillRate) << text;
        EXPECT_TRUE(LogHas("services.json: ")) << text;
    }
}

TEST_F(ServiceSettingsTest, TooDeepOrTooBigFileIsRefusedBeforeParsing) {
    // Unclosed brackets nest one level each, which would cost a recursive parser a stack frame per
    // level.
    std::string deep(100000, '[');
    ServiceSettings::FromText(deep, "services.json");
    EXPECT_TRUE(LogHas("nested deeper than"));
    TempDir dir;
    // The padding alone is MaxFileBytes long, so the JSON around it takes the file 11 bytes over
    // the limit.
    dir.Write("services.json", "{\"pad\": \"" + std::string(ServiceSettings::MaxFileBytes, 'x') + "\"}");
    ServiceSettings::Load(dir.Path());
    EXPECT_TRUE(LogHas("larger than"));
}

TEST_F(ServiceSettingsTest, KeysAndIdsAreReadButNeverLogged) {
    const std::string sdkKey = "SDKKEY-abcdefghijklmnopqrstuvwxyz-0123456789";
    const std::string apiKey = "APIKEY-zyxwvutsrqponm";
    const std::string unit = "feedfacecafebeef";
    // A good file, then the same secrets in files that warn in every way they can.
    ServiceSettings s = ServiceSettings::FromText(
        R"({"ads": {"sdkKey": ")" + sdkKey + R"(", "units": {"banner": ")" + unit + R"("}},
            "keys": {"attributionApiKey": ")" + apiKey + R"("}})",
        "services.json");
    EXPECT_EQ(s.ads.sdkKey, sdkKey);
    EXPECT_EQ(s.ads.units.banner, unit);
    EXPECT_EQ(s.keys.attributionApiKey, apiKey);
    auto secrets = s.Secrets();
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), apiKey), secrets.end());

    // Four broken files follow, each with a secret inside the part that is rejected: an array in
    // place of a string, a stray token right after the key, an unknown unit name, and a string in
    // place of an object. A message that quoted the offending value or the nearby text would leak
    // it.
    ServiceSettings::FromText(R"({"ads": {"sdkKey": [")" + sdkKey + R"("]}})", "services.json");
    ServiceSettings::FromText(R"({"keys": {"attributionApiKey": ")" + apiKey + R"(" "oops"}})", "services.json");
    ServiceSettings::FromText(R"({"ads": {"units": {"banner": ")" + unit + R"(", "mrecc": ")" + unit + R"("}}})",
                              "services.json");
    ServiceSettings::FromText(R"({"keys": ")" + apiKey + R"("})", "services.json");
    // Proves that warnings were written at all; with an empty log the three searches below would
    // pass without testing anything.
    EXPECT_TRUE(LogHas("warning:"));
    std::string log = AllLog();
    EXPECT_EQ(log.find(sdkKey), std::string::npos) << log;
    EXPECT_EQ(log.find(apiKey), std::string::npos) << log;
    EXPECT_EQ(log.find(unit), std::string::npos) << log;
}

TEST_F(ServiceSettingsTest, EmptyKeysAreAllowedAndNotSecrets) {
    ServiceSettings s = ServiceSettings::FromText(R"({"ads": {"units": {"interstitial": ""}}})", "services.json");
    EXPECT_EQ(s.ads.units.interstitial, "");
    // An empty string is found in any text, so it must not be listed as a secret.
    for (auto& secret : s.Secrets()) EXPECT_FALSE(secret.empty());
    EXPECT_FALSE(LogHas("warning:"));
}
}  // namespace
