#pragma once
#include <cstdint>
#include <optional>
#include <string>

// What the device rules of the ad layer look at. Unknown values are -1.
struct DeviceFacts {
    int memoryMb = -1;            // total system memory
    int graphicsMemoryMb = -1;    // dedicated video memory, when the driver tells
    int batteryPercent = -1;      // 0..100; -1 when there is no battery or it is unreadable
    std::string osDescription;    // e.g. "Linux 6.1.0-18-amd64 (Debian GNU/Linux 12 (bookworm)) x86_64"
    std::string model;            // DMI product name, or "Linux PC"
    bool networkReachable = false;   // some non-loopback interface is up
};

// Replacements for the readings, so device rules can be tried on this machine. The app
// fills it from the services settings.
struct DeviceOverrides {
    std::optional<int> memoryMb;
    std::optional<int> graphicsMemoryMb;
    std::optional<int> batteryPercent;   // -1 = unknown
    std::optional<std::string> osDescription;
    std::optional<std::string> model;
    std::optional<bool> networkReachable;
};

// Reads the device facts from the running system. Every reader takes the file-system root
// ("/" normally) so tests can point it at a fake tree.
class DeviceInfo {
public:
    // All readings under `root`, plus the graphics memory the window found (-1 before).
    static DeviceFacts Read(const std::string& root = "/");
    // Read("/") with `overrides` applied on top.
    static DeviceFacts Current(const DeviceOverrides& overrides = {});
    static DeviceFacts Apply(DeviceFacts facts, const DeviceOverrides& overrides);

    static int ReadMemoryMb(const std::string& root);          // proc/meminfo MemTotal
    static int ReadBatteryPercent(const std::string& root);    // sys/class/power_supply/BAT*/capacity
    static std::string ReadPrettyName(const std::string& root);   // etc/os-release PRETTY_NAME
    // `kernel` is the uname text ("Linux 6.1.0-18-amd64 x86_64"); empty asks uname.
    static std::string ReadOsDescription(const std::string& root, std::string kernel = "");
    static std::string ReadModel(const std::string& root);     // sys/devices/virtual/dmi/id/product_name
    static bool ReadNetworkReachable(const std::string& root);   // sys/class/net/*/operstate

    // Set by the window once its GL context tells the video memory (megabytes, -1 unknown).
    static void SetGraphicsMemoryMb(int mb);
    static int GraphicsMemoryMb();
};
