/*
 * Checks size-bounded log files that move their old content to a ".1" file, through the global Log
 * and through LogFile directly. Each test writes more than the bound into a fresh directory and
 * reads both files back.
 */
#include "engine/Log.h"
#include "engine/LogFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class LogFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on side by side out of each other's directory.
        dir = fs::temp_directory_path() / ("classact-logfile-" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
};

// The game's log rotates through the same file type: a long run keeps only the latest lines.
TEST_F(LogFileTest, TheGameLogRotatesAndKeepsTheLatestLines) {
    const fs::path path = dir / "class-act.log";
    constexpr size_t bound = 2000;
    Log::SetEcho(false);
    Log::OpenFile(path.string(), bound);
    // The texts alone come to 2590 bytes, over the bound of 2000, so at least one rotation must
    // happen.
    for (int i = 0; i < 300; ++i) Log::Info("line " + std::to_string(i));
    Log::CloseFile();
    Log::SetEcho(true);
    std::string current = Read(path), older = Read(path.string() + ".1");
    EXPECT_LE(current.size(), bound);
    EXPECT_LE(older.size(), bound);
    EXPECT_NE(current.find("line 299\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(path.string() + ".2"));
}

TEST_F(LogFileTest, ReopeningCountsWhatIsAlreadyThere) {
    const fs::path path = dir / "a.log";
    {
        LogFile f;
        ASSERT_TRUE(f.Open(path.string(), 100));
        f.Append(std::string(80, 'a'));
    }
    LogFile f;
    ASSERT_TRUE(f.Open(path.string(), 100));
    // 80 + 30 passes 100, so the old bytes move aside first. Had counting restarted at zero, both
    // would share one file.
    f.Append(std::string(30, 'b'));
    EXPECT_EQ(Read(path), std::string(30, 'b'));
    EXPECT_EQ(Read(path.string() + ".1"), std::string(80, 'a'));
}

}  // namespace
