#pragma once
#include <functional>
#include <string>
#include <string_view>

// Opens web links (store pages, privacy policy) in the desktop browser. Only plain
// http/https addresses are accepted, and the browser is started without a shell, so an
// authored or remote link can never run a command.
class UrlOpener {
public:
    // True for "http://host..." or "https://host..." (scheme in any case) with no spaces,
    // control characters or non-ASCII bytes, at most MaxLength bytes.
    static bool IsAllowed(std::string_view url);

    // Validates, then starts `xdg-open URL`; false when refused or not launchable. Logged.
    static bool Open(const std::string& url);

    // Tests replace the launcher (program, url) -> started; null restores xdg-open.
    using Launcher = std::function<bool(const std::string& program, const std::string& url)>;
    static void SetLauncher(Launcher launcher);

    static constexpr size_t MaxLength = 8192;
};
