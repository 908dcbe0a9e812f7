#pragma once
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// The values readers collect every fault of a record before they refuse it, so an author
// mends them all in one go.

// Adds a fault for each field of `obj` not in `known`, naming `where` and the known fields.
void CheckKnownFields(const nlohmann::json& obj, const std::set<std::string>& known, const std::string& where,
                      std::vector<std::string>& errors);
// The first `shown` faults joined with "; ", then how many more there are.
std::string JoinErrors(const std::vector<std::string>& errors, size_t shown = 5);
