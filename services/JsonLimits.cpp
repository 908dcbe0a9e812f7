/*
 * Reads files and parses JSON within fixed limits. ReadFile gives up once the byte limit is
 * passed, and Parse checks size, then nesting, before the recursive structure is built; a parser
 * exception becomes an error text beside an empty value.
 */
#include "services/JsonLimits.h"

#include <fstream>

// Counts brackets without checking that they match: [{"a":"["}] gives 2, as the bracket in the
// string is skipped. A surplus closing bracket cannot take the count below zero.
int JsonLimits::Depth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is passed over, so \" does not end the string.
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') inString = true;
        else if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
        else if ((c == ']' || c == '}') && depth > 0) --depth;
    }
    return deepest;
}

int JsonLimits::Depth(const nlohmann::ordered_json& value) {
    if (!value.is_structured()) return 0;
    int inner = 0;
    // An empty array or object has no children and counts as 1.
    for (auto& child : value) inner = std::max(inner, Depth(child));
    return inner + 1;
}

JsonLimits::Parsed JsonLimits::Parse(std::string_view text, size_t maxBytes, int maxDepth) {
    Parsed out;
    if (text.size() > maxBytes) {
        out.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return out;
    }
    if (Depth(text) > maxDepth) {
        out.error = "nested deeper than " + std::to_string(maxDepth) + " levels";
        return out;
    }
    try {
        out.value = nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::parse_error& e) {
        out.error = "not valid JSON (at byte " + std::to_string(e.byte) + ")";
    } catch (const std::exception&) {
        out.error = "not valid JSON";
    }
    return out;
}

std::optional<std::string> JsonLimits::ReadFile(const std::string& path, size_t maxBytes, bool* tooBig) {
    if (tooBig) *tooBig = false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text;
    char buf[16384];
    // The last, partly filled block makes read() fail, yet gcount() still tells how many bytes
    // arrived.
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            if (tooBig) *tooBig = true;
            return std::nullopt;
        }
    }
    return text;
}
