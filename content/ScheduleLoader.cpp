/*
 * Turns a JSON schedule into days, each holding its classes and level slots, and checks it against
 * the rooms and levels of the catalog. LoadSchedule reads and parses the text, then hands the JSON
 * to ParseSchedule, which walks the days in order and pulls in the tuning records that levels
 * refer to. Mistakes in the data are collected as messages in the result instead of ending the
 * walk at the first one, so a single run can report several. The result is all or nothing: with
 * errors present the days are dropped.
 */
#include "content/ScheduleLoader.h"

#include <fstream>
#include <map>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

using nlohmann::json;

namespace {

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The whole text of a regular file; none for a folder, a missing path or a read error
// (a folder opens as a stream on Linux and throws on the first read).
std::optional<std::string> ReadText(const std::filesystem::path& p) {
    // The error_code overload reports a file system failure as "not a regular file" instead of
    // throwing, which matters because this check sits outside the try block.
    std::error_code ec;
    if (p.empty() || !std::filesystem::is_regular_file(p, ec)) return std::nullopt;
    try {
        std::ifstream in(p, std::ios::binary);
        if (!in) return std::nullopt;
        std::ostringstream ss;
        // An empty file sets the fail bit on ss, not the bad bit on in, so it comes back as an
        // empty text and is later reported as invalid JSON, not as unreadable.
        ss << in.rdbuf();
        if (in.bad()) return std::nullopt;
        return ss.str();
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Writes into the errors list of the caller's result by reference, so that result must outlive the
// Reader. A failed or absent field leaves out untouched, which is how the defaults in the target
// struct survive.
struct Reader {
    std::string file;
    std::vector<std::string>& errors;
    void Error(const std::string& where, const std::string& what) { errors.push_back(file + ": " + where + ": " + what); }

    // Returns false for a wrong type or a missing required key, and true for a missing optional
    // one.
    bool Int(const json& o, const char* key, int& out, const std::string& where, bool required) {
        if (!o.contains(key)) {
            if (required) Error(where, std::string("missing \"") + key + "\"; add a whole number");
            return !required;
        }
        // The JSON type decides, not the value: 3 passes, while 3.0 is parsed as floating point
        // and is rejected.
        if (!o[key].is_number_integer()) {
            Error(where, std::string("\"") + key + "\" must be a whole number");
            return false;
        }
        out = o[key].get<int>();
        return true;
    }
    bool Bool(const json& o, const char* key, bool& out, const std::string& where) {
        if (!o.contains(key)) return true;
        if (!o[key].is_boolean()) {
            Error(where, std::string("\"") + key + "\" must be true or false");
            return false;
        }
        out = o[key].get<bool>();
        return true;
    }
};

}  // namespace

ScheduleResult LoadSchedule(const std::filesystem::path& file, const ScheduleCatalog& catalog) {
    ScheduleResult r;
    std::optional<std::string> text = ReadText(file);
    if (!text) {
        r.errors.push_back(file.string() + ": cannot read the schedule; reinstall the game's assets");
        return r;
    }
    // With exceptions turned off, a syntax error gives a discarded value, tested below.
    json root = json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        r.errors.push_back(file.string() + ": not valid JSON; check the brackets and commas");
        return r;
    }
    // Messages carry the bare file name, while the parent folder becomes the base for the relative
    // paths of tuning records.
    return ParseSchedule(root, file.filename().string(), file.parent_path(), catalog);
}

ScheduleResult ParseSchedule(const json& root, const std::string& fileName, const std::filesystem::path& dataDir,
                             const ScheduleCatalog& catalog) {
    ScheduleResult r;
    Reader rd{fileName, r.errors};
    if (!root.is_object() || !root.contains("days") || !root["days"].is_array() || root["days"].empty()) {
        rd.Error("top level", "needs \"days\": a list of at least one day");
        return r;
    }
    std::map<std::string, LevelValuesPtr> loaded;   // a record named twice is shared
    const json& days = root["days"];
    for (size_t d = 0; d < days.size(); ++d) {
        // Positions in messages count from 0, so the first day's third class is "day 0, class 2".
        std::string dayWhere = "day " + std::to_string(d);
        const json& jd = days[d];
        Day day;
        if (!jd.is_object()) {
            rd.Error(dayWhere, "must be an object with \"classes\" and \"levels\"");
            continue;
        }
        if (jd.contains("classes")) {
            if (!jd["classes"].is_array()) rd.Error(dayWhere, "\"classes\" must be a list");
            else
                for (size_t c = 0; c < jd["classes"].size(); ++c) {
                    const json& jc = jd["classes"][c];
                    std::string where = dayWhere + ", class " + std::to_string(c);
                    SubjectData s;
                    if (!jc.is_object() || !jc.contains("name") || !jc["name"].is_string() ||
                        jc["name"].get<std::string>().empty()) {
                        rd.Error(where, "needs a \"name\" text");
                        continue;
                    }
                    s.name = jc["name"].get<std::string>();
                    rd.Int(jc, "room", s.roomPrefabIndex, where, true);
                    rd.Int(jc, "minPay", s.minPay, where, false);
                    rd.Int(jc, "maxPay", s.maxPay, where, false);
                    rd.Bool(jc, "onAd", s.onAd, where);
                    // Runs even if reading the field failed, on the value the struct then holds.
                    // With a roomCount of 4, rooms 0 to 3 pass and 4 is refused with "use 0 to 3".
                    if (s.roomPrefabIndex < 0 || s.roomPrefabIndex >= catalog.roomCount)
                        rd.Error(where, "\"room\" " + std::to_string(s.roomPrefabIndex) + " is not a room; use 0 to " +
                                            std::to_string(catalog.roomCount - 1));
                    // A pay left out keeps its default and is compared all the same. 5 - 5 passes,
                    // 10 - 5 does not.
                    if (s.minPay < 0 || s.maxPay < s.minPay)
                        rd.Error(where, "pay range " + std::to_string(s.minPay) + " - " + std::to_string(s.maxPay) +
                                            " must have 0 <= minPay <= maxPay");
                    // A class with a bad room or pay is still added, so the day is not also
                    // reported as offering no class.
                    day.subjectDatas.push_back(s);
                }
        }
        if (!jd.contains("levels") || !jd["levels"].is_array() || jd["levels"].empty()) {
            rd.Error(dayWhere, "needs \"levels\": a list of at least one level");
            continue;
        }
        for (size_t l = 0; l < jd["levels"].size(); ++l) {
            const json& jl = jd["levels"][l];
            std::string where = dayWhere + ", level " + std::to_string(l);
            if (!jl.is_object() || !jl.contains("level") || !jl["level"].is_string()) {
                rd.Error(where, "needs \"level\": the name of a level template");
                continue;
            }
            std::string name = jl["level"].get<std::string>();
            // A catalog without findLevel makes each name unknown.
            auto tmpl = catalog.findLevel ? catalog.findLevel(name) : std::nullopt;
            if (!tmpl) {
                rd.Error(where, "unknown level \"" + name + "\"; use one of: " +
                                    (catalog.levelNames ? Join(catalog.levelNames()) : std::string("(none)")));
                continue;
            }
            LevelData slot;
            slot.level = *tmpl;
            rd.Bool(jl, "tutorial", slot.isTutorial, where);
            if (jl.contains("values")) {
                if (!jl["values"].is_string()) {
                    rd.Error(where, "\"values\" must be the path of a tuning record");
                    continue;
                }
                std::string rel = jl["values"].get<std::string>();
                // The level type is part of the key because parseValues depends on it: one record
                // used by two types is parsed once for each. Paths are compared as written, so
                // "a.json" and "./a.json" load separately.
                std::string key = std::string(LevelTypeName(tmpl->type)) + "|" + rel;
                if (auto it = loaded.find(key); it != loaded.end()) {
                    slot.levelValues = it->second;
                } else {
                    std::optional<std::string> text =
                        rel.empty() ? std::nullopt : ReadText(dataDir / rel);
                    // Without text, rec is only a null placeholder; the test of text below must
                    // come first, since null does not count as discarded.
                    json rec = text ? json::parse(*text, nullptr, false) : json();
                    if (!text) rd.Error(where, "cannot read tuning record \"" + rel + "\"; check the path");
                    else if (rec.is_discarded()) rd.Error(where, "tuning record \"" + rel + "\" is not valid JSON");
                    else if (catalog.parseValues) {
                        std::string why;
                        slot.levelValues = catalog.parseValues(tmpl->type, rec, why);
                        if (!slot.levelValues) rd.Error(where, "tuning record \"" + rel + "\": " + why);
                        else {
                            slot.levelValues->name = rel;
                            // Only successful records are stored, so a broken one is read and
                            // reported again for each level that names it.
                            loaded[key] = slot.levelValues;
                        }
                    }
                }
            }
            // A level whose record failed is still added without values, so its type counts in the
            // graded check below.
            day.levelsData.push_back(std::move(slot));
        }
        // Needs both lists complete, hence its place after the loops. A day with only ungraded
        // levels may have no classes.
        bool graded = false;
        for (auto& s : day.levelsData) graded = graded || IsGraded(s.level.type);
        if (graded && day.subjectDatas.empty())
            rd.Error(dayWhere, "has a graded task but offers no class; add at least one entry to \"classes\"");
        r.days.push_back(std::move(day));
    }
    // Keeps callers from running a partly loaded schedule, where skipped entries would have
    // shifted the later ones.
    if (!r.ok()) r.days.clear();
    return r;
}
