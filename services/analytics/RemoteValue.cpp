/*
 * Reads a stored text as a number or a boolean, ignoring blanks at both ends. Text that doesn't
 * fit gives nullopt, so callers can tell a bad value from a real 0 or false.
 */
#include "services/analytics/RemoteValue.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
std::string Trimmed(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}
}  // namespace

std::optional<double> RemoteValue::AsDouble() const {
    std::string t = Trimmed(text_);
    if (t.empty()) return std::nullopt;
    // strtod also takes hex floats, "inf" and "nan": only plain decimals are numbers here.
    for (char c : t)
        if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return std::nullopt;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // The whole text must be consumed: "1.2.3" stops at the second dot and is refused, as is
    // "1e999" for overflow.
    if (end != t.c_str() + t.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
    return v;
}

std::optional<bool> RemoteValue::AsBool() const {
    std::string t = Trimmed(text_);
    for (auto& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (t == "true" || t == "1" || t == "yes" || t == "on" || t == "t" || t == "y") return true;
    // Blank text is false here, though AsDouble gives nullopt for it; "2" is neither true nor
    // false.
    if (t.empty() || t == "false" || t == "0" || t == "no" || t == "off" || t == "f" || t == "n") return false;
    return std::nullopt;
}
