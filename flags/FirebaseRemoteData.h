#pragma once
#include <cstdint>
#include <string>

#include "engine/Event.h"
#include "flags/DataType.h"

struct FirebaseRemoteData;

// Raised with the entry after a fetched value was stored in it.
using RemoteEvent = Event<FirebaseRemoteData&>;

// One remote-configuration entry: it receives every fetched key that its name contains.
// The DefaultValue_ field of its type holds the authored default until a fetch overwrites it.
struct FirebaseRemoteData {
    std::string name;
    DataType type = DataType::NUMBER;
    std::int32_t DefaultValue_Number = 0;
    std::string DefaultValue_String;
    bool DefaultValue_Boolean = false;
    std::string DefaultValue_Json;
    RemoteEvent onFetched;

    static FirebaseRemoteData Number(std::string name, std::int32_t value);
    static FirebaseRemoteData Boolean(std::string name, bool value);
    static FirebaseRemoteData String(std::string name, std::string value);
    static FirebaseRemoteData Json(std::string name, std::string value);

    // The current value as text, for logs: "True"/"False", decimal integers, or the text.
    std::string ValueText() const;
};
