#pragma once

// The kind of value a remote-configuration entry holds.
enum class DataType { NUMBER = 0, STRING = 1, BOOLEAN = 2, JSON = 3 };

inline const char* DataTypeName(DataType t) {
    switch (t) {
        case DataType::NUMBER: return "NUMBER";
        case DataType::STRING: return "STRING";
        case DataType::BOOLEAN: return "BOOLEAN";
        case DataType::JSON: return "JSON";
    }
    return "UNKNOWN";
}
