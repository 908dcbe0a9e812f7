/*
 * Checks where the app finds and keeps its files: the data and state folders, the assets and the
 * saved window place, plus the size option. Folder cases run under a temporary environment, and
 * the file tests work in a scratch folder that is removed before and after each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/WindowPlacement.h"
#include "engine/AssetFolder.h"

namespace fs = std::filesystem;

namespace {
// Sets or clears an environment variable for one test, restoring it afterwards.
class EnvVar {
public:
    // A null value clears the variable. The old value is copied into a string because setenv may
    // invalidate the pointer getenv returned.
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvVar() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

private:
    // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
    const char* name_;
    // Empty means the variable was not set, which differs from being set to an empty string.
    std::optional<std::string> old_;
};

// A null home leaves that variable unset, and an empty override means that no folder was asked
// for.
struct FolderCase {
    const char* dataHome;
    const char* stateHome;
    const char* override;
    const char* data;
    const char* state;
};

class DataFoldersTest : public ::testing::TestWithParam<FolderCase> {};

TEST_P(DataFoldersTest, FollowTheXdgFoldersUnlessOneFolderIsAskedFor) {
    const FolderCase& c = GetParam();
    // HOME is fixed so the defaults do not depend on who runs the test. The three objects must
    // live until the folders are resolved.
    EnvVar home("HOME", "/home/ann"), data("XDG_DATA_HOME", c.dataHome), state("XDG_STATE_HOME", c.stateHome);
    DataFolders f = ResolveDataFolders(c.override);
    EXPECT_EQ(f.data, fs::path(c.data));
    EXPECT_EQ(f.state, fs::path(c.state));
    EXPECT_EQ(f.LogFile(), fs::path(c.state) / "class-act.log");
}

// An XDG folder gets class-act appended, so /d becomes /d/class-act. An asked folder is used as it
// stands for both data and state.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFoldersTest,
    ::testing::Values(
        FolderCase{nullptr, nullptr, "", "/home/ann/.local/share/class-act", "/home/ann/.local/state/class-act"},
        FolderCase{"/d", "/s", "", "/d/class-act", "/s/class-act"},
        // The XDG rules: a relative value is invalid and ignored.
        FolderCase{"rel/d", "rel/s", "", "/home/ann/.local/share/class-act", "/home/ann/.local/state/class-act"},
        FolderCase{"/d", "/s", "/tmp/one", "/tmp/one", "/tmp/one"}));

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folder.
        root = fs::temp_directory_path() / ("class-act-assets-" + std::to_string(::getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    // A data/schedule.json holding an empty object is enough for a folder to count as holding the
    // assets.
    void MakeAssets(const fs::path& dir) {
        fs::create_directories(dir / "data");
        std::ofstream(dir / "data" / "schedule.json") << "{}";
    }
    fs::path root;
};

TEST_F(AssetFolderTest, BesideTheExecutableThenTheInstallPrefixThenTheSourceTree) {
    // From /opt/game/bin/class-act the first candidate lies in the same bin folder and the second
    // under the prefix /opt/game. Only the first two and the last are fixed, so others may stand
    // between them.
    auto c = AssetFolder::Candidates("/opt/game/bin/class-act");
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[0], fs::path("/opt/game/bin/assets"));
    EXPECT_EQ(c[1], fs::path("/opt/game/share/class-act"));
    EXPECT_EQ(c.back(), fs::path(CLASSACT_ASSET_DIR));
}

TEST_F(AssetFolderTest, AnAskedFolderMustHoldTheAssets) {
    std::string error;
    // SetUp removed the folder, so the asked path does not exist yet.
    EXPECT_TRUE(AssetFolder::Resolve(root.string(), error).empty());
    EXPECT_NE(error.find("--assets-dir"), std::string::npos) << error;
    MakeAssets(root);
    // Cleared so that the final check sees only what the second call writes.
    error.clear();
    EXPECT_EQ(AssetFolder::Resolve(root.string(), error), root);
    EXPECT_TRUE(error.empty());
}

TEST_F(AssetFolderTest, WithNothingAskedTheSourceTreeServesTheTests) {
    std::string error;
    EXPECT_TRUE(AssetFolder::HoldsAssets(AssetFolder::Resolve("", error))) << error;
}

// Derives from the asset fixture for its scratch folder.
class WindowPlacementTest : public AssetFolderTest {};

TEST_F(WindowPlacementTest, APlaceSurvivesARunAndANonsenseFileIsIgnored) {
    fs::create_directories(root);
    fs::path file = root / "window.json";
    EXPECT_FALSE(WindowPlacement::Load(file));
    // A negative x is a valid place and has to come back unchanged.
    ASSERT_TRUE(WindowPlacement::Save(file, WindowPlace{-20, 40, 600, 1000, true}));
    auto p = WindowPlacement::Load(file);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -20);
    EXPECT_EQ(p->y, 40);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1000);
    EXPECT_TRUE(p->fullscreen);
    // In turn: text that is not JSON, a width that is too small, a width of the wrong type, and a
    // missing y.
    for (const char* bad : {"not json", R"({"x": 0, "y": 0, "width": 5, "height": 900})",
                            R"({"x": 0, "y": 0, "width": "wide", "height": 900})", R"({"x": 0, "width": 500, "height": 900})"}) {
        // The temporary stream closes at the end of this statement, so Load reads a finished file.
        std::ofstream(file, std::ios::trunc) << bad;
        EXPECT_FALSE(WindowPlacement::Load(file)) << bad;
    }
}

TEST(CommandLineSize, NonsenseSizesAreRefusedWithTheRule) {
    // 10x10 lies below the range and 99999 above it. The others break the form: a missing or extra
    // part, a sign, a capital X or no numbers. The message must give the range and repeat the
    // value.
    for (const char* v : {"10x10", "540", "540x", "x960", "540x960x2", "-540x960", "540X960", "99999x960", "abc"}) {
        CommandLine cl;
        auto error = CommandLine::Parse({"--size", v}, cl);
        ASSERT_TRUE(error) << v;
        EXPECT_NE(error->find("between 100 and 8192"), std::string::npos) << *error;
        EXPECT_NE(error->find(v), std::string::npos) << *error;
    }
    CommandLine cl;
    EXPECT_FALSE(CommandLine::Parse({"--size", "600x1000", "--fullscreen", "--assets-dir", "/a"}, cl));
    EXPECT_EQ(cl.width, 600);
    EXPECT_EQ(cl.height, 1000);
    EXPECT_TRUE(cl.fullscreen);
    EXPECT_EQ(cl.assetsDir, "/a");
}
}  // namespace
