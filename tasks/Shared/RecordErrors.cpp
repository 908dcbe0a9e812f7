/*
 * Builds the error text for record readers: one message per unknown key, appended to the caller's
 * list, and a joined line that cuts a long list short.
 */
#include "tasks/Shared/RecordErrors.h"

#include <nlohmann/json.hpp>

void CheckKnownFields(const nlohmann::json& obj, const std::set<std::string>& known, const std::string& where,
                      std::vector<std::string>& errors) {
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (!known.count(it.key())) {
            std::string list;
            for (const std::string& k : known) list += (list.empty() ? "\"" : ", \"") + k + "\"";
            errors.push_back(where + ": unknown field \"" + it.key() + "\"; the fields are " + list);
        }
}

std::string JoinErrors(const std::vector<std::string>& errors, size_t shown) {
    std::string error;
    for (size_t i = 0; i < errors.size() && i < shown; ++i) error += (i ? "; " : "") + errors[i];
    // Seven errors with `shown` at 5 end in "; and 2 more".
    if (errors.size() > shown) error += "; and " + std::to_string(errors.size() - shown) + " more";
    return error;
}
