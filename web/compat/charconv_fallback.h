// Forced into every web translation unit: emscripten 3.1.6's libc++ 13 has the integer
// from_chars/to_chars only. These floating-point forms cover what the game uses: plain
// decimal text in, and the shortest text that reads back as the same value out.
#pragma once
#ifdef __cplusplus
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
namespace std {
namespace classact_charconv {
template <class T>
inline from_chars_result FromChars(const char* first, const char* last, T& value) {
    // strtod wants a terminated string and takes forms from_chars refuses (space, "+", hex).
    if (first == last || *first == ' ' || *first == '+' || *first == '\t' || *first == '\n') return {first, errc::invalid_argument};
    std::string text(first, last);
    if (text.find_first_of("xX") != std::string::npos) text = text.substr(0, text.find_first_of("xX"));
    char* end = nullptr;
    errno = 0;
    double d = std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    T v = static_cast<T>(d);
    if (errno == ERANGE || (std::isinf(v) && !std::isinf(d))) return {stop, errc::result_out_of_range};
    value = v;
    return {stop, errc{}};
}
template <class T>
inline to_chars_result ToChars(char* first, char* last, T value, int maxDigits) {
    char buf[64];
    int n = 0;
    for (int digits = 1; digits <= maxDigits; ++digits) {
        n = std::snprintf(buf, sizeof buf, "%.*g", digits, static_cast<double>(value));
        if (static_cast<T>(std::strtod(buf, nullptr)) == value || std::isnan(value)) break;
    }
    if (n < 0 || n > last - first) return {last, errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, errc{}};
}
}  // namespace classact_charconv
inline from_chars_result from_chars(const char* f, const char* l, float& v) { return classact_charconv::FromChars(f, l, v); }
inline from_chars_result from_chars(const char* f, const char* l, double& v) { return classact_charconv::FromChars(f, l, v); }
inline to_chars_result to_chars(char* f, char* l, float v) { return classact_charconv::ToChars(f, l, v, 9); }
inline to_chars_result to_chars(char* f, char* l, double v) { return classact_charconv::ToChars(f, l, v, 17); }
}  // namespace std
#endif
#endif
