#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "services/analytics/RemoteConfigService.h"

// The remote-configuration document: one JSON object whose members are the remote keys.
// Texts stay as they are; numbers and booleans become their JSON text; objects and arrays
// (e.g. device rules) become compact JSON text. A bad document fails as a whole; a bad value
// is left out, logged with its key, so its default holds.
class RemoteConfigFile {
public:
    struct Result {
        bool ok = false;
        std::string error;                  // why the document failed
        RemoteValues values;                // in document order
        std::vector<std::string> rejected;  // keys left out
    };
    // `label` names the source in log lines (a file path or URL).
    static Result Parse(std::string_view text, const std::string& label);

    static constexpr size_t MaxDocumentBytes = 1 << 20;
    static constexpr size_t MaxValueBytes = 64 * 1024;
    static constexpr int MaxValueDepth = 32;
    static constexpr int MaxDocumentDepth = 256;  // guards the parser; values are held to MaxValueDepth
    static constexpr size_t MaxKeyBytes = 256;
    static constexpr size_t MaxValues = 4096;
};
