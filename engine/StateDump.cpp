/*
 * Gathers a snapshot of the running game into one JSON value: prefs, clock, loaded scenes as
 * recursive object trees, log lines and the result of each registered section. Sections sit in a
 * map shared by the program and are called only while a dump is built, so whatever a callback
 * captures must live until the section is removed.
 */
#include "engine/StateDump.h"

#include <cmath>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenLocator.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

namespace {
// Created on first use, so a section can be added even during static initialisation.
std::map<std::string, StateDump::Section>& Sections() {
    static std::map<std::string, StateDump::Section> s;
    return s;
}

// Four decimals are plenty for a reader and keep float noise out of diffs between dumps.
double Round(float v) { return std::round(static_cast<double>(v) * 1e4) / 1e4; }
// Braces around plain numbers make a JSON array: 0.123456 and 2 become [0.1235, 2.0].
nlohmann::json Vec(const glm::vec2& v) { return {Round(v.x), Round(v.y)}; }
nlohmann::json Vec(const glm::vec3& v) { return {Round(v.x), Round(v.y), Round(v.z)}; }
nlohmann::json Rgba(const Color& c) { return {Round(c.r), Round(c.g), Round(c.b), Round(c.a)}; }

// A component as a player meets it: switched on or off, and what it shows.
nlohmann::json Describe(const Component& c) {
    nlohmann::json j{{"type", c.TypeName()}, {"enabled", c.enabled()}};
    // The casts are tested one by one, not as alternatives, so a component that matches several of
    // these types gets the fields of each.
    if (auto* g = dynamic_cast<const Graphic*>(&c)) j["color"] = Rgba(g->DrawColor());
    if (auto* t = dynamic_cast<const Text*>(&c)) j["text"] = t->text;
    if (auto* i = dynamic_cast<const Image*>(&c); i && i->type == Image::Type::Filled) j["fillAmount"] = Round(i->fillAmount());
    if (auto* s = dynamic_cast<const Selectable*>(&c)) j["interactable"] = s->interactable;
    return j;
}

nlohmann::json Tree(const Object& o) {
    nlohmann::json j;
    j["name"] = o.name;
    j["active"] = o.activeSelf();
    j["activeInHierarchy"] = o.activeInHierarchy();
    j["position"] = Vec(o.transform.Position());
    // Inactive objects get no "screen" entry, nor do those LocateOnScreen has no answer for, so
    // readers must expect the key to be absent.
    if (o.activeInHierarchy())
        if (auto at = LocateOnScreen(&o)) j["screen"] = Vec(*at);
    auto comps = nlohmann::json::array();
    for (auto& c : o.components()) comps.push_back(Describe(*c));
    // Empty lists are left out here and for children below; a missing key means none.
    if (!comps.empty()) j["components"] = comps;
    auto kids = nlohmann::json::array();
    for (auto& ch : o.children()) kids.push_back(Tree(*ch));
    if (!kids.empty()) j["children"] = kids;
    return j;
}
}  // namespace

// Adding a name again replaces the earlier section.
void StateDump::AddSection(const std::string& name, Section section) { Sections()[name] = std::move(section); }
void StateDump::RemoveSection(const std::string& name) { Sections().erase(name); }

nlohmann::json StateDump::Build() {
    nlohmann::json j;
    // Starts as an object so that an empty store is written as {} and not as null.
    nlohmann::json prefs = nlohmann::json::object();
    for (auto& [k, v] : Prefs::All()) prefs[k] = v;
    j["prefs"] = prefs;
    j["time"] = {{"time", Time::time}, {"unscaledTime", Time::unscaledTime}, {"frameCount", Time::frameCount}};
    auto scenes = nlohmann::json::array();
    for (Scene* s : SceneManager::LoadedScenes()) {
        nlohmann::json sj{{"name", s->name}, {"buildIndex", s->buildIndex}};
        auto roots = nlohmann::json::array();
        for (auto& r : s->roots()) roots.push_back(Tree(*r));
        sj["roots"] = roots;
        scenes.push_back(sj);
    }
    j["scenes"] = scenes;
    j["log"] = Log::Lines();
    // Sections run last, in name order, and write to the top level, so one named "prefs" or "log"
    // would replace the built-in entry.
    for (auto& [name, section] : Sections()) j[name] = section();
    return j;
}

bool StateDump::WriteFile(const std::string& path, std::string& error) {
    // Opening empties an existing file before the dump is built. `error` is set only when the open
    // fails.
    std::ofstream out(path);
    if (!out) {
        error = "cannot write the dump to '" + path + "'";
        return false;
    }
    out << Build().dump(2) << "\n";
    return true;
}
