/*
 * Checks a link and hands it to whatever opens links on the platform. Open refuses a URL that
 * fails IsAllowed, then uses the launcher set through SetLauncher or, without one, starts
 * xdg-open, or opens a new tab in the browser build. The launcher is a single process-wide slot
 * without a lock, so set it before other threads may call Open. On the spawning path, true means
 * the program started, not that a page appeared.
 */
#include "platform/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "engine/Log.h"
#include "platform/WebPage.h"

// POSIX leaves this declaration to the program; it passes our environment on to the child.
extern char** environ;

namespace {
UrlOpener::Launcher& CustomLauncher() {
    static UrlOpener::Launcher launcher;
    return launcher;
}

// Folds ASCII letters of `s` alone, so `prefix` must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The URL as it may appear in a log line: anything unprintable becomes '?'.
std::string Printable(std::string_view url) {
    std::string out(url.substr(0, 200));
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) c = '?';
    if (url.size() > 200) out += "...";
    return out;
}

// The URL travels as one argument with no shell in between, so characters such as & and ; are
// passed on literally.
bool SpawnDetached(const std::string& program, const std::string& url) {
#ifdef __EMSCRIPTEN__
    (void)program, (void)url;
    return false;   // a page starts no programs: links open in a new tab
#else
    // argv needs writable char pointers, hence the copies of the const strings.
    std::string arg0 = program, arg1 = url;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = 0;
    // Searches PATH, and returns the error number directly instead of setting errno.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Warning("Cannot start " + program + ": " + std::strerror(rc));
        return false;
    }
    // Reap the launcher when it exits so no zombie is left behind.
    std::thread([pid] {
        int status = 0;
        // A signal can interrupt the wait, so EINTR tries again; any other failure ends the
        // thread.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
#endif
}
}  // namespace

bool UrlOpener::IsAllowed(std::string_view url) {
    if (url.empty() || url.size() > MaxLength) return false;
    for (char ch : url) {
        auto c = static_cast<unsigned char>(ch);
        if (c <= 0x20 || c >= 0x7F) return false;   // spaces, controls, DEL, raw non-ASCII
    }
    size_t rest;
    if (StartsWithNoCase(url, "https://")) rest = 8;
    else if (StartsWithNoCase(url, "http://")) rest = 7;
    else return false;
    // A host must follow the scheme.
    std::string_view authority = url.substr(rest);
    // Without a path, query or fragment this is npos and the substr below keeps the whole rest.
    size_t end = authority.find_first_of("/?#");
    authority = authority.substr(0, end);
    // User details end at the last '@' and a port starts at the last ':', so "user@host:80" leaves
    // "host". A host containing ']' is a bracketed IPv6 literal, whose colons are not port marks,
    // and stays whole.
    size_t at = authority.rfind('@');
    std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    if (size_t colon = host.rfind(':'); colon != std::string_view::npos && host.find(']') == std::string_view::npos)
        host = host.substr(0, colon);
    // An authority such as ":80" leaves an empty host and is refused.
    return !host.empty() && host.front() != '-';
}

bool UrlOpener::Open(const std::string& url) {
    if (!IsAllowed(url)) {
        Log::Warning("Refused to open a link that is not a plain http or https address: " + Printable(url));
        return false;
    }
    // Logged unfiltered, since IsAllowed has already limited it to printable ASCII without spaces.
    Log::Info("Opening link: " + url);
#ifdef __EMSCRIPTEN__
    if (!CustomLauncher()) return WebPage::OpenInNewTab(url);
#endif
    bool started = CustomLauncher() ? CustomLauncher()("xdg-open", url) : SpawnDetached("xdg-open", url);
    if (!started) Log::Warning("Could not open the link (is xdg-open installed?): " + url);
    return started;
}

void UrlOpener::SetLauncher(Launcher launcher) { CustomLauncher() = std::move(launcher); }
