/*
 * Each factory sets the type tag together with the one DefaultValue_ field that belongs to it and
 * leaves the other value fields at their initial values. ValueText switches on the same tag, so
 * changing type by hand would make it show a field that was not filled.
 */
#include "flags/FirebaseRemoteData.h"

FirebaseRemoteData FirebaseRemoteData::Number(std::string name, std::int32_t value) {
    FirebaseRemoteData d;
    d.name = std::move(name);
    d.type = DataType::NUMBER;
    d.DefaultValue_Number = value;
    return d;
}

FirebaseRemoteData FirebaseRemoteData::Boolean(std::string name, bool value) {
    FirebaseRemoteData d;
    d.name = std::move(name);
    d.type = DataType::BOOLEAN;
    d.DefaultValue_Boolean = value;
    return d;
}

FirebaseRemoteData FirebaseRemoteData::String(std::string name, std::string value) {
    FirebaseRemoteData d;
    d.name = std::move(name);
    d.type = DataType::STRING;
    d.DefaultValue_String = std::move(value);
    return d;
}

// The text is kept as given; nothing here parses it or checks that it is JSON.
FirebaseRemoteData FirebaseRemoteData::Json(std::string name, std::string value) {
    FirebaseRemoteData d;
    d.name = std::move(name);
    d.type = DataType::JSON;
    d.DefaultValue_Json = std::move(value);
    return d;
}

std::string FirebaseRemoteData::ValueText() const {
    switch (type) {
        case DataType::NUMBER: return std::to_string(DefaultValue_Number);
        case DataType::BOOLEAN: return DefaultValue_Boolean ? "True" : "False";
        case DataType::STRING: return DefaultValue_String;
        case DataType::JSON: return DefaultValue_Json;
    }
    // Reached only when type holds a number outside the four enumerators.
    return {};
}
