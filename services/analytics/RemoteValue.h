#pragma once
#include <optional>
#include <string>

// One remote-configuration value. The service keeps every value as text; the readers say
// whether the text can be read as their type instead of throwing.
class RemoteValue {
public:
    RemoteValue() = default;
    explicit RemoteValue(std::string text) : text_(std::move(text)) {}

    const std::string& AsString() const { return text_; }
    // A finite decimal number, surrounding blanks allowed ("12.9", "-3", "1e3").
    std::optional<double> AsDouble() const;
    // "true"/"false", "1"/"0", "yes"/"no", "on"/"off", "t"/"f", "y"/"n", any case; "" is false.
    std::optional<bool> AsBool() const;

private:
    std::string text_;
};
