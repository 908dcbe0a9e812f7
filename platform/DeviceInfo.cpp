/*
 * Collects facts about the machine from /proc, /sys, os-release and system calls. The readers take
 * a root directory under which their files are looked up, and fall back to a fixed value such as
 * -1, "Linux PC" or false when they find nothing usable. Read gathers the facts, Apply lays the
 * overrides on top, and Current does both for the real root. Graphics memory is not measured here:
 * it is the value SetGraphicsMemoryMb last stored, so that call must come before Read for the
 * figure to appear.
 */
#include "platform/DeviceInfo.h"
#include "platform/WebPage.h"

#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {
// Holds -1 until a value is set. Being atomic, it can be set on one thread and read on another
// without a lock.
std::atomic<int> gGraphicsMemoryMb{-1};

// `relative` must not start with a slash: joining a path with an absolute one discards the root.
fs::path Under(const std::string& root, const char* relative) { return fs::path(root.empty() ? "/" : root) / relative; }

// The first line of a small file, trimmed; nullopt when unreadable.
std::optional<std::string> FirstLine(const fs::path& p) {
    std::ifstream in(p);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    auto notSpace = [](unsigned char c) { return !std::isspace(c); };
    line.erase(line.begin(), std::find_if(line.begin(), line.end(), notSpace));
    // The reverse search stops at the last non-space character, and base() points just past it, so
    // only the tail is erased. An empty file yields an empty string, not nullopt.
    line.erase(std::find_if(line.rbegin(), line.rend(), notSpace).base(), line.end());
    return line;
}

std::optional<long long> ParseInt(const std::string& s) {
    if (s.empty()) return std::nullopt;
    size_t i = s[0] == '-' ? 1 : 0;
    // Eighteen characters fit in a long long, so stoll below cannot overflow. A lone "-" is
    // rejected too.
    if (i == s.size() || s.size() > 18) return std::nullopt;
    for (size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    return std::stoll(s);
}

// Sorted directory entries whose name passes `keep` (missing directory: none).
std::vector<fs::path> Entries(const fs::path& dir, bool (*keep)(const std::string&)) {
    std::vector<fs::path> out;
    std::error_code ec;
    // An error ends the loop without throwing, and the entries found before it are returned.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (keep(it->path().filename().string())) out.push_back(it->path());
    std::sort(out.begin(), out.end());
    return out;
}

// os-release values may be quoted and backslash-escaped.
std::string Unquote(std::string v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
        char q = v.front();
        v = v.substr(1, v.size() - 2);
        // Only double quotes undergo unescaping; text in single quotes is kept literally. A
        // backslash at the very end has nothing to escape and stays.
        if (q == '"') {
            std::string out;
            for (size_t i = 0; i < v.size(); ++i) {
                if (v[i] == '\\' && i + 1 < v.size()) ++i;
                out += v[i];
            }
            v = out;
        }
    }
    return v;
}
}  // namespace

int DeviceInfo::ReadMemoryMb(const std::string& root) {
    std::ifstream in(Under(root, "proc/meminfo"));
    std::string key;
    long long kb;
    while (in >> key) {
        if (key == "MemTotal:") {
            // The file counts in kB, so 16384000 becomes 16000 MB. The cap keeps the result within
            // an int.
            if (in >> kb && kb > 0) return static_cast<int>(std::min<long long>(kb / 1024, 1 << 30));
            break;
        }
        in.ignore(1 << 12, '\n');
    }
#ifndef __EMSCRIPTEN__   // the browser's memory is asked in WebPage
    // The system call describes the running machine, so it is used only for the real root; under
    // another root a missing entry gives -1.
    if (root == "/" || root.empty()) {
        struct sysinfo si {};
        if (sysinfo(&si) == 0 && si.totalram > 0)
            return static_cast<int>(static_cast<unsigned long long>(si.totalram) * si.mem_unit / (1024 * 1024));
    }
#endif
    return -1;
}

int DeviceInfo::ReadBatteryPercent(const std::string& root) {
    auto batteries = Entries(Under(root, "sys/class/power_supply"),
                             [](const std::string& n) { return n.rfind("BAT", 0) == 0; });
    // The first battery in name order with a usable capacity decides; several batteries are not
    // averaged. One with unreadable, non-numeric or negative text is passed over.
    for (const auto& b : batteries) {
        auto text = FirstLine(b / "capacity");
        if (!text) continue;
        if (auto v = ParseInt(*text); v && *v >= 0) return static_cast<int>(std::min<long long>(*v, 100));
    }
    return -1;
}

std::string DeviceInfo::ReadPrettyName(const std::string& root) {
    for (const char* file : {"etc/os-release", "usr/lib/os-release"}) {
        std::ifstream in(Under(root, file));
        if (!in) continue;
        std::string line;
        while (std::getline(in, line))
            if (line.rfind("PRETTY_NAME=", 0) == 0) return Unquote(line.substr(12));
        // The first file that opens decides: without a PRETTY_NAME line in it, the second is not
        // tried.
        return "";
    }
    return "";
}

std::string DeviceInfo::ReadOsDescription(const std::string& root, std::string kernel) {
    // A caller may pass its own kernel text; uname is asked only when it is empty.
    if (kernel.empty()) {
        struct utsname u {};
        if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
        else kernel = "Linux";
    }
    std::string pretty = ReadPrettyName(root);
    return pretty.empty() ? kernel : kernel + " (" + pretty + ")";
}

std::string DeviceInfo::ReadModel(const std::string& root) {
    auto name = FirstLine(Under(root, "sys/devices/virtual/dmi/id/product_name"));
    if (!name || name->empty()) return "Linux PC";
    // Boards that never had the field filled in say so in several ways.
    std::string lower = *name;
    // Only the copy is lowered, for a comparison of the whole name; the caller gets the original
    // spelling.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    for (const char* placeholder : {"to be filled by o.e.m.", "system product name", "default string", "not specified"})
        if (lower == placeholder) return "Linux PC";
    return *name;
}

bool DeviceInfo::ReadNetworkReachable(const std::string& root) {
    auto interfaces = Entries(Under(root, "sys/class/net"), [](const std::string& n) { return n != "lo"; });
    for (const auto& dir : interfaces) {
        // ARPHRD_LOOPBACK: a loopback under another name.
        if (auto type = FirstLine(dir / "type"); type && *type == "772") continue;
        // Only the exact state "up" counts, so an interface reporting "unknown" does not make the
        // network reachable.
        if (auto state = FirstLine(dir / "operstate"); state && *state == "up") return true;
    }
    return false;
}

DeviceFacts DeviceInfo::Read(const std::string& root) {
#ifdef __EMSCRIPTEN__
    // The browser's answers: there is no /proc or /sys to read.
    if (root == "/") {
        // Only the root "/" goes to the page; any other root is read from files as on other
        // builds.
        DeviceFacts web = WebPage::Facts();
        web.graphicsMemoryMb = gGraphicsMemoryMb;
        return web;
    }
#endif
    DeviceFacts f;
    f.memoryMb = ReadMemoryMb(root);
    f.graphicsMemoryMb = GraphicsMemoryMb();
    f.batteryPercent = ReadBatteryPercent(root);
    f.osDescription = ReadOsDescription(root);
    f.model = ReadModel(root);
    f.networkReachable = ReadNetworkReachable(root);
    return f;
}

DeviceFacts DeviceInfo::Apply(DeviceFacts f, const DeviceOverrides& o) {
    if (o.memoryMb) f.memoryMb = *o.memoryMb;
    if (o.graphicsMemoryMb) f.graphicsMemoryMb = *o.graphicsMemoryMb;
    // Unlike the other overrides, this one is brought into range: -5 becomes -1 and 150 becomes
    // 100.
    if (o.batteryPercent) f.batteryPercent = *o.batteryPercent < 0 ? -1 : std::min(*o.batteryPercent, 100);
    if (o.osDescription) f.osDescription = *o.osDescription;
    if (o.model) f.model = *o.model;
    if (o.networkReachable) f.networkReachable = *o.networkReachable;
    return f;
}

DeviceFacts DeviceInfo::Current(const DeviceOverrides& overrides) { return Apply(Read("/"), overrides); }

// Any negative figure is stored as -1, the same value as before the first call.
void DeviceInfo::SetGraphicsMemoryMb(int mb) { gGraphicsMemoryMb = mb < 0 ? -1 : mb; }
int DeviceInfo::GraphicsMemoryMb() { return gGraphicsMemoryMb; }
