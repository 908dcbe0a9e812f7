/*
 * Turns the settings file into a ServiceSettings that starts from its defaults and is overwritten
 * only by values that pass their checks. Load finds the path, LoadFile reads the text, FromText
 * parses it and FromJson walks the sections, so a caller can enter at any of these steps. A
 * failure at one step logs a warning and returns the defaults; a bad value costs only that one
 * setting. Each Section notes the keys asked for, which is why its WarnUnknown has to come after
 * its last read.
 */
#include "services/ServiceSettings.h"

#include <cmath>
#include <set>
#include <sstream>

#include "engine/Log.h"
#include "services/JsonLimits.h"

namespace {
using Json = nlohmann::ordered_json;

// Stream output drops trailing zeros, so a limit reads as 0.1 or 600 where std::to_string would
// print 0.100000.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Reads one object of the file; warns about every bad or unknown key by its dotted path.
// Values are never quoted in a warning: some of them are keys.
class Section {
public:
    // A null obj stands for a section that is absent or of the wrong type: its reads then change
    // nothing and warn about nothing. The file label is kept by reference and must outlive the
    // section.
    Section(const Json* obj, std::string path, const std::string& file) : obj_(obj), path_(std::move(path)), file_(file) {}

    // On entry `out` holds the default, and it is written only after all checks pass. Both limits
    // are allowed, and whole numbers count as numbers. Null is a bad value here, unlike in the
    // Optional readers.
    void Number(const char* key, double& out, double min, double max) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_number() || !std::isfinite(v->get<double>()) || v->get<double>() < min || v->get<double>() > max) {
            Warn(key, "must be a number from " + Num(min) + " to " + Num(max) + "; the default " + Num(out) + " holds");
            return;
        }
        out = v->get<double>();
    }

    void Bool(const char* key, bool& out) {
        const Json* v = Take(key);
        if (!v) return;
        // There is no conversion: 1 or "true" is refused.
        if (!v->is_boolean()) {
            Warn(key, std::string("must be true or false; the default ") + (out ? "true" : "false") + " holds");
            return;
        }
        out = v->get<bool>();
    }

    void String(const char* key, std::string& out, size_t maxLength = 4096) {
        const Json* v = Take(key);
        if (!v) return;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > maxLength) {
            Warn(key, "must be a text of at most " + std::to_string(maxLength) + " characters; the default holds");
            return;
        }
        out = v->get<std::string>();
    }

    // An override: absent or null = none.
    void OptionalInt(const char* key, std::optional<int>& out, int min, int max) {
        const Json* v = Take(key);
        if (!v || v->is_null()) return;
        // The range is tested on the wide type before narrowing, so 5000000000 is refused and not
        // cut down to some other int. A number written with a fraction, such as 4096.0, is no
        // integer here.
        if (!v->is_number_integer() || v->get<long long>() < min || v->get<long long>() > max) {
            Warn(key, "must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                          " or null; no override");
            return;
        }
        out = static_cast<int>(v->get<long long>());
    }

    // An empty text is an override too; only an absent key or null leaves `out` unset.
    void OptionalString(const char* key, std::optional<std::string>& out) {
        const Json* v = Take(key);
        if (!v || v->is_null()) return;
        if (!v->is_string() || v->get_ref<const std::string&>().size() > 1024) {
            Warn(key, "must be a text of at most 1024 characters or null; no override");
            return;
        }
        out = v->get<std::string>();
    }

    // Returns the value of `key` for a caller that checks it itself, marking it as known.
    const Json* Take(const char* key) {
        // Noted before the lookup, so a key that is present but has a bad value gets its own
        // warning and is not reported as unknown as well. The returned pointer leads into the
        // parsed document and lives no longer than it.
        known_.insert(key);
        if (!obj_) return nullptr;
        auto it = obj_->find(key);
        return it == obj_->end() ? nullptr : &*it;
    }

    Section Child(const char* key) {
        const Json* v = Take(key);
        if (v && !v->is_object()) {
            Warn(key, "must be an object; its defaults hold");
            // Continuing with null gives one warning for the whole section and not one for each
            // value in it.
            v = nullptr;
        }
        // The path grows with each level: "units" read from the section "ads" becomes "ads.units".
        return Section(v, Path(key), file_);
    }

    void Warn(const std::string& key, const std::string& what) const {
        Log::Warning(file_ + ": \"" + Path(key) + "\" " + what);
    }

    // Unknown keys are most often typos: say so once the section is read.
    void WarnUnknown() const {
        if (!obj_) return;
        for (auto it = obj_->begin(); it != obj_->end(); ++it)
            if (!known_.count(it.key())) Warn(it.key(), "is not a known setting and is ignored");
    }

private:
    // The top level has an empty path, so its keys appear without a leading dot.
    std::string Path(const std::string& key) const { return path_.empty() ? key : path_ + "." + key; }

    const Json* obj_;
    std::string path_;
    const std::string& file_;
    std::set<std::string, std::less<>> known_;
};
}  // namespace

ServiceSettings ServiceSettings::Load(const std::string& dataDir) {
    // With no data folder the name is relative to the working directory; "data" gives
    // "data/services.json".
    return LoadFile(dataDir.empty() ? std::string(FileName) : dataDir + "/" + FileName);
}

ServiceSettings ServiceSettings::LoadFile(const std::string& path) {
    bool tooBig = false;
    auto text = JsonLimits::ReadFile(path, MaxFileBytes, &tooBig);
    if (!text) {
        if (tooBig)
            Log::Warning(path + ": larger than " + std::to_string(MaxFileBytes) + " bytes; every service setting keeps its default");
        else
            Log::Warning(path + ": not found; every service setting keeps its default (create it to change them)");
        return {};
    }
    return FromText(*text, path);
}

ServiceSettings ServiceSettings::FromText(const std::string& text, const std::string& fileLabel) {
    // The size is checked again because text can also reach this method without going through
    // LoadFile.
    auto parsed = JsonLimits::Parse(text, MaxFileBytes, MaxDepth);
    if (!parsed.value) {
        Log::Warning(fileLabel + ": " + parsed.error + "; every service setting keeps its default");
        return {};
    }
    return FromJson(*parsed.value, fileLabel);
}

// Never reports failure to the caller: whatever is wrong in the file, the result is a complete set
// of settings. A new setting needs a read here before its section's WarnUnknown, or its key is
// called unknown.
ServiceSettings ServiceSettings::FromJson(const Json& root, const std::string& fileLabel) {
    ServiceSettings s;
    if (!root.is_object()) {
        Log::Warning(fileLabel + ": the top level must be an object; every service setting keeps its default");
        return s;
    }
    Section top(&root, "", fileLabel);

    {
        Section a = top.Child("ads");
        a.Number("initLatencySeconds", s.ads.initLatencySeconds, 0, 600);
        a.Number("loadLatencySeconds", s.ads.loadLatencySeconds, 0, 600);
        // The rates are chances, so both 0 (never) and 1 (always) are valid.
        a.Number("fillRate", s.ads.fillRate, 0, 1);
        a.Number("failureRate", s.ads.failureRate, 0, 1);
        a.Number("displayFailureRate", s.ads.displayFailureRate, 0, 1);
        a.Number("adLengthSeconds", s.ads.adLengthSeconds, 0, 600);
        a.Bool("rewardEnabled", s.ads.rewardEnabled);
        a.Bool("autoClose", s.ads.autoClose);
        a.Number("revenuePerImpression", s.ads.revenuePerImpression, 0, 1000);
        a.Number("bannerRefreshSeconds", s.ads.bannerRefreshSeconds, 0, 3600);
        a.String("sdkKey", s.ads.sdkKey, 256);
        // Taking the child also marks "units" as known in "ads", so this must precede
        // a.WarnUnknown().
        Section u = a.Child("units");
        u.String("interstitial", s.ads.units.interstitial, 256);
        u.String("rewarded", s.ads.units.rewarded, 256);
        u.String("banner", s.ads.units.banner, 256);
        u.String("mrec", s.ads.units.mrec, 256);
        u.String("appOpen", s.ads.units.appOpen, 256);
        u.WarnUnknown();
        a.WarnUnknown();
    }
    {
        Section a = top.Child("analytics");
        a.Bool("enabled", s.analytics.enabled);
        a.String("file", s.analytics.file, 1024);
        a.Number("initLatencySeconds", s.analytics.initLatencySeconds, 0, 600);
        a.WarnUnknown();
    }
    {
        Section r = top.Child("remoteConfig");
        r.String("source", s.remoteConfig.source, 2048);
        r.Number("latencySeconds", s.remoteConfig.latencySeconds, 0, 600);
        // The one number here whose lower limit is above zero: a timeout of 0 would leave a fetch
        // no time to answer.
        r.Number("timeoutSeconds", s.remoteConfig.timeoutSeconds, 0.1, 120);
        // At most one day, 24 * 3600 seconds.
        r.Number("minFetchIntervalSeconds", s.remoteConfig.minFetchIntervalSeconds, 0, 86400);
        r.WarnUnknown();
    }
    {
        Section k = top.Child("keys");
        k.String("gameAnalyticsGameKey", s.keys.gameAnalyticsGameKey, 256);
        k.String("gameAnalyticsSecretKey", s.keys.gameAnalyticsSecretKey, 256);
        k.String("attributionApiKey", s.keys.attributionApiKey, 256);
        k.WarnUnknown();
    }
    {
        Section l = top.Child("links");
        l.String("privacyPolicy", s.links.privacyPolicy, 2048);
        l.WarnUnknown();
    }
    {
        Section d = top.Child("device");
        // The upper limit is 16777216 MB, which is 16 TB and fits an int.
        d.OptionalInt("memoryMb", s.device.memoryMb, 0, 1 << 24);
        d.OptionalInt("graphicsMemoryMb", s.device.graphicsMemoryMb, 0, 1 << 24);
        // Read by hand because null has a meaning of its own here: it overrides the level with -1,
        // unknown, while an absent key leaves no override. OptionalInt would treat the two alike.
        if (const Json* b = d.Take("batteryPercent")) {
            if (b->is_null()) s.device.batteryPercent = -1;
            else if (b->is_number_integer() && b->get<long long>() >= 0 && b->get<long long>() <= 100)
                s.device.batteryPercent = static_cast<int>(b->get<long long>());
            else d.Warn("batteryPercent", "must be a whole number from 0 to 100, or null for an unknown level; no override");
        }
        d.OptionalString("osDescription", s.device.osDescription);
        d.OptionalString("model", s.device.model);
        if (const Json* r = d.Take("reachability"); r && !r->is_null()) {
            // A value that is not a string becomes an empty one, which matches none of the words
            // and ends in the warning.
            std::string v = r->is_string() ? r->get<std::string>() : "";
            if (v == "none") s.device.reachability = NetworkReachability::NotReachable;
            else if (v == "carrier") s.device.reachability = NetworkReachability::ReachableViaCarrierDataNetwork;
            else if (v == "lan") s.device.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
            else if (v == "probe") s.device.probeReachability = true;
            else d.Warn("reachability", "must be \"none\", \"carrier\", \"lan\", \"probe\" or null; no override");
        }
        d.WarnUnknown();
    }
    // Last, since each Child call above marks its section's name as known.
    top.WarnUnknown();
    return s;
}

std::vector<std::string> ServiceSettings::Secrets() const {
    std::vector<std::string> out;
    // A new key or id must be added to this list too, because the analytics sink is given its
    // secrets from here. With untouched defaults the result holds the five unit ids, as the other
    // keys start empty.
    for (const std::string* v : {&ads.sdkKey, &ads.units.interstitial, &ads.units.rewarded, &ads.units.banner,
                                 &ads.units.mrec, &ads.units.appOpen, &keys.gameAnalyticsGameKey,
                                 &keys.gameAnalyticsSecretKey, &keys.attributionApiKey})
        if (!v->empty()) out.push_back(*v);
    return out;
}
