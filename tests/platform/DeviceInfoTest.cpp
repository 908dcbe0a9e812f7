/*
 * Checks the readers of memory, battery, system name, model and network state against small
 * made-up copies of the Linux proc, sys and etc trees. Each reader takes a root path, so a test
 * writes the files it needs under a scratch folder and passes that folder in. Steps inside a test
 * build on the files written before them, so their order matters. The last test reads the real
 * machine instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/DeviceInfo.h"

namespace fs = std::filesystem;

namespace {

// A throw-away file-system root the readers are pointed at.
class FakeRoot : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("classact-device-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // Makes the parent folders first, so a test only names the file. Writing the same file again
    // replaces its old content.
    void Write(const std::string& relative, const std::string& text) {
        fs::path p = root / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    std::string R() const { return root.string(); }
    fs::path root;
};

TEST_F(FakeRoot, MemoryFromMeminfo) {
    Write("proc/meminfo", "MemFree:         123 kB\nMemTotal:       16318480 kB\nBuffers: 1 kB\n");
    // The file is in kB: 16318480 / 1024 is 15936.02, cut to 15936. MemTotal is not on the first
    // line, so it has to be found by its name.
    EXPECT_EQ(DeviceInfo::ReadMemoryMb(R()), 15936);
    Write("proc/meminfo", "MemFree: 1 kB\n");
    // -1 means unknown, for a lacking line as much as for a value that is no number.
    EXPECT_EQ(DeviceInfo::ReadMemoryMb(R()), -1);
    Write("proc/meminfo", "MemTotal: garbage kB\n");
    EXPECT_EQ(DeviceInfo::ReadMemoryMb(R()), -1);
}

TEST_F(FakeRoot, BatteryFromFirstReadableBattery) {
    EXPECT_EQ(DeviceInfo::ReadBatteryPercent(R()), -1);   // no power_supply at all
    Write("sys/class/power_supply/AC/online", "1\n");
    EXPECT_EQ(DeviceInfo::ReadBatteryPercent(R()), -1);   // mains only
    Write("sys/class/power_supply/BAT1/capacity", "57\n");
    EXPECT_EQ(DeviceInfo::ReadBatteryPercent(R()), 57);
    Write("sys/class/power_supply/BAT0/capacity", "oops\n");
    EXPECT_EQ(DeviceInfo::ReadBatteryPercent(R()), 57);   // BAT0 unreadable, BAT1 answers
    Write("sys/class/power_supply/BAT0/capacity", "140\n");
    // BAT0 can be read now, so it answers before BAT1, and its 140 is limited to 100.
    EXPECT_EQ(DeviceInfo::ReadBatteryPercent(R()), 100);
}

TEST_F(FakeRoot, OsDescriptionJoinsKernelAndPrettyName) {
    Write("etc/os-release", "NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nID=debian\n");
    EXPECT_EQ(DeviceInfo::ReadOsDescription(R(), "Linux 6.1.0 x86_64"), "Linux 6.1.0 x86_64 (Debian GNU/Linux 12 (bookworm))");
    // Inside single quotes the double quotes belong to the name and must survive.
    Write("etc/os-release", "PRETTY_NAME='Arch \"Linux\"'\n");
    EXPECT_EQ(DeviceInfo::ReadPrettyName(R()), "Arch \"Linux\"");
    // The file holds backslashes before the inner quotes; they are removed on reading.
    Write("etc/os-release", "PRETTY_NAME=\"Say \\\"hi\\\"\"\n");
    EXPECT_EQ(DeviceInfo::ReadPrettyName(R()), "Say \"hi\"");
    fs::remove(root / "etc/os-release");
    // Consulted once the file under etc is gone. This value also has no quotes at all.
    Write("usr/lib/os-release", "PRETTY_NAME=Fallback\n");
    EXPECT_EQ(DeviceInfo::ReadPrettyName(R()), "Fallback");
    fs::remove(root / "usr/lib/os-release");
    // Without a pretty name the kernel text stands alone, with no empty brackets after it.
    EXPECT_EQ(DeviceInfo::ReadOsDescription(R(), "Linux 6.1.0 x86_64"), "Linux 6.1.0 x86_64");
    EXPECT_FALSE(DeviceInfo::ReadOsDescription(R()).empty());   // real uname
}

TEST_F(FakeRoot, ModelFromDmiWithPlaceholdersAsLinuxPc) {
    // No file, a known filler text and a blank line all lead to the same fallback name.
    EXPECT_EQ(DeviceInfo::ReadModel(R()), "Linux PC");
    Write("sys/devices/virtual/dmi/id/product_name", "ThinkPad X1 Carbon Gen 9\n");
    EXPECT_EQ(DeviceInfo::ReadModel(R()), "ThinkPad X1 Carbon Gen 9");
    Write("sys/devices/virtual/dmi/id/product_name", "To Be Filled By O.E.M.\n");
    EXPECT_EQ(DeviceInfo::ReadModel(R()), "Linux PC");
    Write("sys/devices/virtual/dmi/id/product_name", "  \n");
    EXPECT_EQ(DeviceInfo::ReadModel(R()), "Linux PC");
}

TEST_F(FakeRoot, ReachableOnlyThroughAnUpNonLoopbackInterface) {
    EXPECT_FALSE(DeviceInfo::ReadNetworkReachable(R()));
    Write("sys/class/net/lo/operstate", "unknown\n");
    Write("sys/class/net/lo/type", "772\n");
    EXPECT_FALSE(DeviceInfo::ReadNetworkReachable(R()));
    Write("sys/class/net/eth0/operstate", "down\n");
    Write("sys/class/net/eth0/type", "1\n");
    EXPECT_FALSE(DeviceInfo::ReadNetworkReachable(R()));
    // The interface is up and not called lo, so only its type can rule it out.
    Write("sys/class/net/lo2/operstate", "up\n");
    Write("sys/class/net/lo2/type", "772\n");   // a loopback under another name
    EXPECT_FALSE(DeviceInfo::ReadNetworkReachable(R()));
    // There is no type file for wlan0, which must not count against it.
    Write("sys/class/net/wlan0/operstate", "up\n");
    EXPECT_TRUE(DeviceInfo::ReadNetworkReachable(R()));
}

TEST_F(FakeRoot, ReadGathersEverythingAndOverridesWin) {
    Write("proc/meminfo", "MemTotal: 2097152 kB\n");
    Write("sys/class/power_supply/BAT0/capacity", "20\n");
    Write("sys/devices/virtual/dmi/id/product_name", "Tiny\n");
    Write("sys/class/net/eth0/operstate", "up\n");
    DeviceFacts f = DeviceInfo::Read(R());
    EXPECT_EQ(f.memoryMb, 2048);
    EXPECT_EQ(f.batteryPercent, 20);
    EXPECT_EQ(f.model, "Tiny");
    EXPECT_TRUE(f.networkReachable);

    DeviceOverrides o;
    // Fields left unset in the overrides keep the value that was read, as model shows below.
    o.memoryMb = 1024;
    o.batteryPercent = -5;   // any negative means unknown
    o.osDescription = "Android OS 10 / API-29";
    o.networkReachable = false;
    DeviceFacts g = DeviceInfo::Apply(f, o);
    EXPECT_EQ(g.memoryMb, 1024);
    // The -5 comes out as -1, so callers have one value for unknown.
    EXPECT_EQ(g.batteryPercent, -1);
    EXPECT_EQ(g.osDescription, "Android OS 10 / API-29");
    // An override of false has to differ from no override: the value read was true.
    EXPECT_FALSE(g.networkReachable);
    EXPECT_EQ(g.model, "Tiny");   // not overridden
    EXPECT_EQ(g.graphicsMemoryMb, f.graphicsMemoryMb);
}

// Runs on the actual machine, where the -1 for unknown would fail the test.
TEST(DeviceInfoLive, RealMachineHasMemory) { EXPECT_GT(DeviceInfo::Current().memoryMb, 0); }

}  // namespace
