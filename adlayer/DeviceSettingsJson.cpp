/*
 * Converts the device ad rules and the low-end model list to and from JSON text. Reading goes
 * through ParseRoot, which checks the document as a whole, and then for the rules through Reader,
 * which checks value by value and stops at the first problem. A result is all or nothing: either
 * the complete record or an error, and neither of them for blank or null input. Missing keys keep
 * the records' defaults and unknown keys are ignored. Writing walks the same key tables as
 * reading, so a new field added to a table is handled in both directions.
 */
#include "adlayer/DeviceSettingsJson.h"

#include <cctype>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "services/JsonLimits.h"

using Json = nlohmann::ordered_json;

const char* DeviceTypeName(DeviceType t) { return t == DeviceType::Ios ? "Ios" : "Android"; }

const char* AndroidOSName(AndroidOS os) {
    // Indexed by the enum's number, so the order must follow the enum. A new version needs its
    // name here, a higher bound below and a higher count in Parse; with the old bound it would be
    // written as "Any".
    static const char* names[] = {"Any", "Android_5_0", "Android_5_1", "Android_6_0", "Android_7_0", "Android_7_1",
                                  "Android_8_0", "Android_8_1", "Android_9_0", "Android_10", "Android_11", "Android_12"};
    int i = static_cast<int>(os);
    return i >= 0 && i < 12 ? names[i] : "Any";
}

const char* IOSOSName(IOSOS os) {
    static const char* names[] = {"Any", "IOS_11", "IOS_12", "IOS_13", "IOS_14", "IOS_15", "IOS_16"};
    int i = static_cast<int>(os);
    return i >= 0 && i < 7 ? names[i] : "Any";
}

namespace {

// The keys of the records, in declaration order; reading and writing both walk these.
struct IntField {
    const char* key;
    // A member pointer lets one loop reach each field of whichever AdsControl it is given.
    std::int32_t AdsControl::*member;
};
constexpr IntField kControlInts[] = {
    {"AdDelay", &AdsControl::AdDelay},
    {"firstAppOpenAdSession", &AdsControl::firstAppOpenAdSession},
};

struct BoolField {
    const char* key;
    bool AdsControl::*member;
};
// A separate table from the numbers because the member type differs. A switch missing from it
// would be neither read nor written.
constexpr BoolField kControlBools[] = {
    {"showAppOpenAfterEveryAd", &AdsControl::showAppOpenAfterEveryAd},
    {"banner", &AdsControl::banner},
    {"adaptiveBanner", &AdsControl::adaptiveBanner},
    {"native", &AdsControl::native},
    {"staticAd", &AdsControl::staticAd},
    {"interstitialAd", &AdsControl::interstitialAd},
    {"RewardedAd", &AdsControl::RewardedAd},
    {"RewardedInterstitialAd", &AdsControl::RewardedInterstitialAd},
    {"ApplovinAppOpenAd", &AdsControl::ApplovinAppOpenAd},
    {"AdmobAppOpenAd", &AdsControl::AdmobAppOpenAd},
};

// Each threshold is followed by what to switch on when it is hit.
struct ThresholdField {
    const char* thresholdKey;
    std::int32_t DeviceHardwareSettings::*threshold;
    const char* settingsKey;
    std::optional<DeviceLowMemorySettings> DeviceHardwareSettings::*settings;
};
// The battery threshold listed here is the one inside "deviceHardware". Devices replaces it
// afterwards with the value standing beside "os".
constexpr ThresholdField kHardwareFields[] = {
    {"threshold_SystemMemory", &DeviceHardwareSettings::threshold_SystemMemory, "onLowMemorySettings",
     &DeviceHardwareSettings::onLowMemorySettings},
    {"threshold_GraphicsMemory", &DeviceHardwareSettings::threshold_GraphicsMemory, "onlowGraphicsMemorySettings",
     &DeviceHardwareSettings::onlowGraphicsMemorySettings},
    {"threshold_BatteryLevel", &DeviceHardwareSettings::threshold_BatteryLevel, "onLowBatterySettings",
     &DeviceHardwareSettings::onLowBatterySettings},
};

// Reads one document; the first problem stops it and is kept with the path of the value.
class Reader {
public:
    std::string error;

    // The false result lets a reader method report and give up in one return statement. A
    // fractional delay, for example, yields: "allDevicesSettings.AdDelay" must be a whole number.
    bool Fail(const std::string& path, const std::string& what) {
        if (error.empty()) error = "\"" + path + "\" " + what;
        return false;
    }

    bool Int(const Json& obj, const char* key, const std::string& path, std::int32_t& out) {
        auto it = obj.find(key);
        // A missing key is no error and leaves the default in `out`. A null is refused by the next
        // check, unlike in Object, where null counts as absent.
        if (it == obj.end()) return true;
        std::string p = path + key;
        if (!it->is_number()) return Fail(p, "must be a whole number");
        // The range first: converting a number beyond it (1e300) to an integer is undefined.
        double d = it->get<double>();
        // Written as a negated range so that a NaN, for which both comparisons are false, is
        // refused too. Both limits are exact in a double.
        if (!(d >= std::numeric_limits<std::int32_t>::min() && d <= std::numeric_limits<std::int32_t>::max()))
            return Fail(p, "is out of range");
        // 30.0 passes as 30, while 30.5 is refused.
        if (d != std::trunc(d)) return Fail(p, "must be a whole number");
        out = static_cast<std::int32_t>(d);
        return true;
    }

    bool Bool(const Json& obj, const char* key, const std::string& path, bool& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        // Strict: neither 1 nor the text "true" stands for a boolean.
        if (!it->is_boolean()) return Fail(path + key, "must be true or false");
        out = it->get<bool>();
        return true;
    }

    // An enum given by value name (case-sensitive), by number, or by a text of digits.
    template <class E>
    bool Enum(const Json& obj, const char* key, const std::string& path, const char* (*name)(E), int count, E& out) {
        auto it = obj.find(key);
        if (it == obj.end()) return true;
        std::string p = path + key;
        // Stays -1 until something matches, which the checks below take as unknown.
        long long n = -1;
        if (it->is_number_integer()) {
            n = it->get<long long>();
        } else if (it->is_string()) {
            const std::string s = it->get<std::string>();
            // At most nine digits, so stoll cannot overflow and throw. A longer run of digits is
            // looked up as a name instead and fails there.
            bool digits = !s.empty() && s.size() < 10;
            for (char c : s) digits = digits && std::isdigit(static_cast<unsigned char>(c));
            if (digits) {
                n = std::stoll(s);
            } else {
                for (int i = 0; i < count; ++i)
                    if (s == name(static_cast<E>(i))) n = i;
                if (n < 0) return Fail(p, "names no known value");
            }
        } else {
            return Fail(p, "must be a value name");
        }
        // Catches numbers and digit texts outside the enum before the cast. For the Android list
        // with its count of 12, "9" gives Android_10 and "12" is refused.
        if (n < 0 || n >= count) return Fail(p, "names no known value");
        out = static_cast<E>(n);
        return true;
    }

    // Has three outcomes: false for a wrong type, true with a null `*out` for an absent or null
    // value, and true with a pointer for an object. The pointer leads into the parsed document and
    // is good only while that lives.
    bool Object(const Json& obj, const char* key, const std::string& path, const Json** out) {
        *out = nullptr;
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_object()) return Fail(path + key, "must be an object");
        *out = &*it;
        return true;
    }

    bool LowMemory(const Json& obj, const char* key, const std::string& path, std::optional<DeviceLowMemorySettings>& out) {
        const Json* o = nullptr;
        if (!Object(obj, key, path, &o)) return false;
        if (!o) return true;
        // Filled in a local first, so `out` stays as it was when one of the switches is malformed.
        DeviceLowMemorySettings s;
        std::string p = path + key + ".";
        if (!Bool(*o, "lowEndDevice", p, s.lowEndDevice) || !Bool(*o, "limitAds", p, s.limitAds)) return false;
        out = s;
        return true;
    }

    bool Hardware(const Json& obj, const std::string& path, std::optional<DeviceHardwareSettings>& out) {
        const Json* o = nullptr;
        if (!Object(obj, "deviceHardware", path, &o)) return false;
        if (!o) return true;
        // Starts from the record's defaults: an object that gives only the battery threshold still
        // has 2048 and 512 as its memory limits.
        DeviceHardwareSettings h;
        std::string p = path + "deviceHardware.";
        for (const ThresholdField& f : kHardwareFields)
            if (!Int(*o, f.thresholdKey, p, h.*f.threshold) || !LowMemory(*o, f.settingsKey, p, h.*f.settings)) return false;
        out = h;
        return true;
    }

    bool Control(const Json& obj, const char* key, std::optional<AdsControl>& out) {
        const Json* o = nullptr;
        if (!Object(obj, key, "", &o)) return false;
        if (!o) return true;
        // An empty object and a null differ: {} gives a set with the start values, which will be
        // applied, while null or a missing key leaves the set absent.
        AdsControl c;
        std::string p = std::string(key) + ".";
        for (const IntField& f : kControlInts)
            if (!Int(*o, f.key, p, c.*f.member)) return false;
        for (const BoolField& f : kControlBools)
            if (!Bool(*o, f.key, p, c.*f.member)) return false;
        out = c;
        return true;
    }

    // Both device lists share their shape; only the os enum differs.
    template <class Device, class E>
    bool Devices(const Json& obj, const char* key, const char* (*name)(E), int count, std::vector<Device>& out) {
        auto it = obj.find(key);
        if (it == obj.end() || it->is_null()) return true;
        if (!it->is_array()) return Fail(key, "must be an array");
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& e = (*it)[i];
            // Builds paths such as "androidSettings[0].", ready for a key to be appended. The
            // error for the element itself cuts the final dot off.
            std::string p = std::string(key) + "[" + std::to_string(i) + "].";
            if (!e.is_object()) return Fail(p.substr(0, p.size() - 1), "must be an object");
            Device d;
            if (!Enum(e, "os", p, name, count, d.os) || !Hardware(e, p, d.deviceHardware)) return false;
            // Starts at the default and not at the inner threshold. With 15 inside
            // "deviceHardware" and no outer key, the rule therefore ends up with
            // DefaultOuterBatteryThreshold and not 15. The outer value is type-checked even for a
            // rule without hardware.
            std::int32_t outer = DeviceSettingsJson::DefaultOuterBatteryThreshold;
            if (!Int(e, "threshold_BatteryLevel", p, outer)) return false;
            if (d.deviceHardware) d.deviceHardware->threshold_BatteryLevel = outer;   // the outer value wins
            out.push_back(std::move(d));
        }
        return true;
    }
};

bool Blank(const std::string& text) {
    for (char c : text)
        if (!std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

Json LowMemoryJson(const std::optional<DeviceLowMemorySettings>& s) {
    // Null is what the reader takes as absent, so an unset record is still unset after writing and
    // reading back.
    if (!s) return nullptr;
    Json j;
    j["lowEndDevice"] = s->lowEndDevice;
    j["limitAds"] = s->limitAds;
    return j;
}

Json ControlJson(const std::optional<AdsControl>& c) {
    if (!c) return nullptr;
    Json j;
    for (const IntField& f : kControlInts) j[f.key] = (*c).*f.member;
    for (const BoolField& f : kControlBools) j[f.key] = (*c).*f.member;
    return j;
}

template <class Device, class E>
Json DevicesJson(const std::vector<Device>& devices, const char* (*name)(E)) {
    Json arr = Json::array();
    for (auto& d : devices) {
        Json j;
        j["os"] = name(d.os);
        if (d.deviceHardware) {
            auto& h = *d.deviceHardware;
            Json hw;
            for (const ThresholdField& f : kHardwareFields) {
                hw[f.thresholdKey] = h.*f.threshold;
                hw[f.settingsKey] = LowMemoryJson(h.*f.settings);
            }
            j["deviceHardware"] = hw;
            // Written a second time outside the hardware object because Devices takes the outer
            // value; without it, reading back would replace the threshold with the default.
            j["threshold_BatteryLevel"] = h.threshold_BatteryLevel;
        } else {
            j["deviceHardware"] = nullptr;
        }
        arr.push_back(j);
    }
    return arr;
}

// The checks both documents share. Null result with no error: nothing to read.
std::optional<Json> ParseRoot(const std::string& text, std::string& error) {
    // Blank text and a bare null both mean that nothing was configured, so they return empty
    // without an error.
    if (Blank(text)) return std::nullopt;
    // The size and depth limits are handed to the parser, so a text that breaks them ends up in
    // the same error branch as a syntax error.
    auto parsed = JsonLimits::Parse(text, DeviceSettingsJson::MaxBytes, DeviceSettingsJson::MaxDepth);
    if (!parsed.value) {
        error = "not valid JSON (" + parsed.error + ")";
        return std::nullopt;
    }
    if (parsed.value->is_null()) return std::nullopt;
    if (!parsed.value->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return std::move(parsed.value);
}

}  // namespace

DeviceSettingsJson::Parsed DeviceSettingsJson::Parse(const std::string& text) {
    Parsed out;
    auto parsed = ParseRoot(text, out.error);
    // Covers both empty cases: out.error holds the reason if the text was bad and is still empty
    // if there was nothing to read.
    if (!parsed) return out;
    // Refers into `parsed`, which has to stay alive while the Reader follows pointers into it.
    const Json& root = *parsed;
    Reader r;
    DeviceSettings s;
    // The chain stops at the first failure, so r.error names the earliest problem in this order.
    // The counts 2, 12 and 7 must match the name functions beside them, since they bound both the
    // name search and the accepted numbers.
    bool ok = r.Enum(root, "platform", "", &DeviceTypeName, 2, s.platform) &&
              r.Devices(root, "androidSettings", &AndroidOSName, 12, s.androidSettings) &&
              r.Devices(root, "iosSettings", &IOSOSName, 7, s.iosSettings) &&
              r.Control(root, "allDevicesSettings", s.allDevicesSettings) &&
              r.Control(root, "lowEndDeviceSettings", s.lowEndDeviceSettings) &&
              r.Control(root, "limitadsettings", s.limitadsettings) &&
              r.Control(root, "lowMemorySettings", s.lowMemorySettings);
    // The partly filled `s` is dropped, so a caller gets no half-read rules.
    if (!ok) {
        out.error = r.error;
        return out;
    }
    out.settings = std::move(s);
    return out;
}

// The ordered JSON type keeps keys in the order they are assigned, so equal settings give equal
// text. The dump has no indent and comes out on one line.
std::string DeviceSettingsJson::Write(const DeviceSettings& s) {
    Json j;
    j["platform"] = DeviceTypeName(s.platform);
    j["androidSettings"] = DevicesJson(s.androidSettings, &AndroidOSName);
    j["iosSettings"] = DevicesJson(s.iosSettings, &IOSOSName);
    j["allDevicesSettings"] = ControlJson(s.allDevicesSettings);
    j["lowEndDeviceSettings"] = ControlJson(s.lowEndDeviceSettings);
    j["limitadsettings"] = ControlJson(s.limitadsettings);
    j["lowMemorySettings"] = ControlJson(s.lowMemorySettings);
    return j.dump();
}

DeviceSettingsJson::ParsedModels DeviceSettingsJson::ParseLowEndDevices(const std::string& text) {
    ParsedModels out;
    auto parsed = ParseRoot(text, out.error);
    if (!parsed) return out;
    const Json& root = *parsed;
    LowEndDevices d;
    auto it = root.find("Devices");
    // An object without "Devices", or with a null there, still gives a list, an empty one. Blank
    // text differs: it leaves out.devices unset.
    if (it != root.end() && !it->is_null()) {
        if (!it->is_array()) {
            out.error = "\"Devices\" must be an array of model names";
            return out;
        }
        for (auto& m : *it) {
            // One entry of another type refuses the whole list; the names read before it are
            // dropped with `d`.
            if (!m.is_string()) {
                out.error = "\"Devices\" must hold only texts";
                return out;
            }
            d.Devices.push_back(m.get<std::string>());
        }
    }
    out.devices = std::move(d);
    return out;
}

std::string DeviceSettingsJson::WriteLowEndDevices(const LowEndDevicesRoot& devices) {
    Json j;
    // An empty list is written as {"Devices":[]}, which reads back as an empty list and not as an
    // unset one.
    j["Devices"] = devices.Devices;
    return j.dump();
}
