/*
 * Drives the Prefs key-value store through reads, writes, crashes and damaged files, on in-memory
 * stores and on real SQLite files in a temporary folder. Prefs is called without an object, so its
 * open store is shared by the whole process, and the fixture closes it before and after each test.
 * Crash tests fork a child that writes and dies by SIGKILL, and the parent then reopens the file.
 * Damage tests build a store, close it, spoil the file and check what Open reports, what it moves
 * aside and whether the session can still write.
 */
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "FailingDisk.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty string, so a comparison of two results means
// something only when the file is known to exist.
std::string ReadBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or replaces the file but not its folder; callers make the folder first, since an
// ofstream that fails to open does so silently.
void WriteBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Works over its own SQLite connection, independent of the one Prefs holds. A failed ASSERT
// returns from this helper alone; the calling test carries on with the failure recorded.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Collects log lines of one level while alive.
class LogCapture {
public:
    // The sink keeps this object's address, so the object has to stay in place until the
    // destructor takes the sink out again.
    explicit LogCapture(LogLevel level)
        : id_(Log::AddSink([this, level](LogLevel l, const std::string& line) {
              if (l == level) lines.push_back(line);
          })) {}
    ~LogCapture() { Log::RemoveSink(id_); }
    // Declared before id_, so it is constructed before the sink that appends to it is registered.
    std::vector<std::string> lines;

private:
    int id_;
};

class PrefsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // An earlier test in this process may have ended with a store open, and tests such as the
        // one without a store rely on starting closed.
        Prefs::Close();
        Log::ClearLines();
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '_');  // parameterised names have one
        // The process id keeps concurrent runs apart and the test name keeps tests apart. With a
        // '/' left in the name, dir would be a nested folder and TearDown would leave its parent
        // behind.
        dir = fs::temp_directory_path() / ("classact-prefs-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        // The "data" folder is deliberately not made here: Open has to create it, and tests that
        // write the file directly call create_directories first.
        file = dir / "data" / "prefs.db";
    }
    void TearDown() override {
        // The store is closed before its files are deleted from under it.
        Prefs::Close();
        fs::remove_all(dir);
    }

    // A real store with enough keys to span several pages, closed so it is all in the main file.
    void MakeFullStore() {
        ASSERT_TRUE(Prefs::Open(file).ok);
        // 400 values of 64 bytes are 25,600 bytes, more than six pages of 4096, so ScribbledPages
        // and Truncated have real content to hit.
        for (int i = 0; i < 400; ++i) Prefs::SetString("Key" + std::to_string(i), std::string(64, 'a' + i % 26));
        Prefs::Close();
        // Closing the last connection folds the write-ahead log into the main file and deletes it.
        // A log left here could hide the damage a test is about to do.
        ASSERT_FALSE(fs::exists(file.string() + "-wal"));
    }

    fs::path dir;
    fs::path file;
};

TEST_F(PrefsTest, MissingKeysGiveTheDefault) {
    Prefs::OpenInMemory();
    EXPECT_EQ(Prefs::GetInt("Cash"), 0);
    EXPECT_EQ(Prefs::GetInt("Cash", 42), 42);
    EXPECT_EQ(Prefs::GetString("Name"), "");
    EXPECT_EQ(Prefs::GetString("Name", "anon"), "anon");
    EXPECT_FALSE(Prefs::HasKey("Cash"));
    // The lookups above must not create the keys they miss.
    EXPECT_TRUE(Prefs::All().empty());
}

TEST_F(PrefsTest, ValuesRoundTripAndOverwrite) {
    Prefs::OpenInMemory();
    // The default of 7 is not among the stored values, so a read that falls back to it cannot
    // pass.
    for (int v : {INT_MIN, -1, 0, 1, INT_MAX}) {
        Prefs::SetInt("Cash", v);
        EXPECT_EQ(Prefs::GetInt("Cash", 7), v);
    }
    // The explicit length keeps the zero byte; built from the literal alone the string would stop
    // after "a". Values must therefore be stored by length, not up to the first zero.
    std::string withNul("a\0b", 3);
    for (const std::string& v : {std::string(), std::string("hello"), std::string(100000, 'x'), withNul}) {
        Prefs::SetString("Name", v);
        EXPECT_EQ(Prefs::GetString("Name", "default"), v);
    }
    EXPECT_TRUE(Prefs::HasKey("Name"));  // even when it holds ""

    // Writing the other kind replaces the value and its kind.
    Prefs::SetString("Cash", "lots");
    EXPECT_EQ(Prefs::GetString("Cash"), "lots");
    // "lots" is no number, and the old integer must not shine through, so the caller's default
    // comes back.
    EXPECT_EQ(Prefs::GetInt("Cash", -5), -5);

    Prefs::SetInt("DayNum", 3);
    auto all = Prefs::All();
    // Name was written before DayNum, yet All() lists Cash, DayNum, Name: the order is by key, not
    // by time of writing. Integers come out as decimal text, here "3".
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], (std::pair<std::string, std::string>("Cash", "lots")));
    EXPECT_EQ(all[1], (std::pair<std::string, std::string>("DayNum", "3")));
    EXPECT_EQ(all[2].first, "Name");

    Prefs::DeleteKey("Cash");
    EXPECT_FALSE(Prefs::HasKey("Cash"));
    EXPECT_EQ(Prefs::GetString("Cash", "gone"), "gone");
    EXPECT_EQ(Prefs::GetInt("DayNum"), 3);
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::All().empty());
}

TEST_F(PrefsTest, KeysAreArbitraryText) {
    const std::vector<std::string> keys = {
        "it's",       "\"quoted\"",  "x'); DROP TABLE prefs; --", "Çé日本語🙂", "",           "with space",
        "with space ", "WITH SPACE", "%",                         "_",         "line\nbreak", "back\\slash",
    };
    Prefs::OpenInMemory();
    // Values run from 100 upwards, one per key, so neither the -1 default nor another key's value
    // can be mistaken for the right one.
    for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], static_cast<int>(i) + 100);
    for (size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_TRUE(Prefs::HasKey(keys[i]));
        EXPECT_EQ(Prefs::GetInt(keys[i], -1), static_cast<int>(i) + 100);
    }
    // Equal counts show that no two keys were folded together, such as "with space" with its
    // trailing-space or upper-case twin.
    EXPECT_EQ(Prefs::All().size(), keys.size());
    Prefs::SetString("it's", "O'Brien \"Bob\"");
    EXPECT_EQ(Prefs::GetString("it's"), "O'Brien \"Bob\"");
    // "%" matches anything in an SQL LIKE pattern, but here it must remove the single key of that
    // name, leaving one fewer.
    Prefs::DeleteKey("%");
    EXPECT_EQ(Prefs::All().size(), keys.size() - 1);
}

TEST_F(PrefsTest, WrongKindGivesTheDefaultAndWarnsOncePerKey) {
    Prefs::OpenInMemory();
    Prefs::SetString("Name", "Ann");
    Prefs::SetInt("Cash", 10);
    LogCapture warnings(LogLevel::Warning);
    EXPECT_EQ(Prefs::GetInt("Name", 5), 5);
    EXPECT_EQ(Prefs::GetInt("Name", 6), 6);
    EXPECT_EQ(Prefs::GetString("Cash", "none"), "none");
    EXPECT_EQ(Prefs::GetString("Cash", "none"), "none");
    // Four mismatched reads on two keys give two warnings, in the order the keys were first
    // misread. The second read of "Name" uses another default and still adds none.
    ASSERT_EQ(warnings.lines.size(), 2u);
    EXPECT_NE(warnings.lines[0].find("\"Name\""), std::string::npos);
    EXPECT_NE(warnings.lines[1].find("\"Cash\""), std::string::npos);
    // The stored values are untouched by a mismatched read.
    EXPECT_EQ(Prefs::GetString("Name"), "Ann");
    EXPECT_EQ(Prefs::GetInt("Cash"), 10);
}

TEST_F(PrefsTest, WithNoStoreReadsGiveDefaultsAndWritesAreDropped) {
    LogCapture warnings(LogLevel::Warning);
    // SetUp closed the store and nothing has opened one since.
    EXPECT_FALSE(Prefs::IsOpen());
    Prefs::SetInt("Cash", 5);
    Prefs::SetString("Name", "Ann");
    Prefs::DeleteKey("Cash");
    Prefs::DeleteAll();
    EXPECT_EQ(Prefs::GetInt("Cash", 3), 3);
    EXPECT_EQ(Prefs::GetString("Name", "x"), "x");
    EXPECT_FALSE(Prefs::HasKey("Cash"));
    EXPECT_TRUE(Prefs::All().empty());
    // All eight calls above share one warning; reads and dropped writes do not warn separately.
    EXPECT_EQ(warnings.lines.size(), 1u);

    Prefs::OpenInMemory();
    // The dropped SetInt was not queued: opening a store later does not bring Cash back.
    EXPECT_FALSE(Prefs::HasKey("Cash"));
    Prefs::Close();
    Prefs::Close();  // twice is harmless
}

TEST_F(PrefsTest, ValuesSurviveReopen) {
    auto first = Prefs::Open(file);  // makes the missing folders
    EXPECT_TRUE(first.ok) << first.error;
    EXPECT_TRUE(first.error.empty());
    Prefs::SetInt("DayNum", 4);
    Prefs::SetString("tROASLevel", "0.25");
    Prefs::Close();
    EXPECT_FALSE(Prefs::IsOpen());

    auto second = Prefs::Open(file);
    EXPECT_TRUE(second.ok) << second.error;
    EXPECT_TRUE(second.movedAsideTo.empty());
    EXPECT_EQ(Prefs::GetInt("DayNum"), 4);
    EXPECT_EQ(Prefs::GetString("tROASLevel"), "0.25");
}

// A store file of no bytes is what a full disk or a bad copy leaves: the player is told,
// as for any other damaged file, instead of silently starting over.
TEST_F(PrefsTest, EmptyFileIsReportedAsDamaged) {
    fs::create_directories(file.parent_path());
    // SQLite itself accepts a file of zero bytes as a new, empty database, so Prefs has to notice
    // this case before relying on SQLite's verdict.
    WriteBytes(file, "");
    auto r = Prefs::Open(file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("empty"), std::string::npos) << r.error;
    ASSERT_FALSE(r.movedAsideTo.empty());
    EXPECT_TRUE(fs::exists(r.movedAsideTo));
    // A result that is not ok still leaves a working store open, so the caller can go on writing.
    Prefs::SetInt("Cash", 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1);
}

// Nothing is cached: a value changed behind the store's back is what the next read sees.
TEST_F(PrefsTest, ReadsGoToTheFile) {
    ASSERT_TRUE(Prefs::Open(file).ok);
    Prefs::SetInt("Cash", 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1);
    // This write comes from a second connection while Prefs has the file open, so it also needs
    // Prefs to hold no write lock between calls.
    Sql(file, "UPDATE prefs SET value = 99 WHERE key = 'Cash'");
    EXPECT_EQ(Prefs::GetInt("Cash"), 99);
}

TEST_F(PrefsTest, KilledProcessKeepsEveryFinishedWrite) {
    constexpr int count = 300;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child leaves by _exit, which skips the destructors and exit handlers copied from the
        // parent. It reports through its exit code because a gtest failure recorded here would be
        // lost with the process.
        if (!Prefs::Open(file).ok) _exit(1);
        for (int i = 0; i < count; ++i) Prefs::SetInt("Key" + std::to_string(i), i);
        Prefs::SetString("Last", "done");
        // SIGKILL cannot be caught, so no Close or destructor runs: whatever survives was already
        // stored when each Set call returned.
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A normal exit means the child did not get as far as the kill; code 1 says its Open failed.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);

    auto r = Prefs::Open(file);
    EXPECT_TRUE(r.ok) << r.error;
    // Key0 holds 0, so the default is -1 to tell a lost key from a stored zero.
    for (int i = 0; i < count; ++i) ASSERT_EQ(Prefs::GetInt("Key" + std::to_string(i), -1), i);
    EXPECT_EQ(Prefs::GetString("Last"), "done");
}

struct Damage {
    // Becomes the test's name suffix, so it must be unique in the suite and made of characters
    // gtest accepts there.
    const char* name;
    // Called on the path of a closed store, so it can edit the file freely.
    void (*apply)(const fs::path& file);
};

// Replaces the whole file, leaving nothing of the database.
void Garbage(const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }
// Overwrites the 16 bytes that identify a SQLite file. Opening for both reading and writing keeps
// the rest of the content; output mode alone would empty the file.
void BadHeader(const fs::path& f) {
    std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
    io.write("NOT SQLITE AT ALL", 16);
}
// The header stays valid, but the pages it counts on in the second half are gone.
void Truncated(const fs::path& f) { fs::resize_file(f, fs::file_size(f) / 2); }
// Writes into the second, third and fourth pages, at offsets 4104, 8200 and 12296 for 4096-byte
// pages. The first page, with header and schema, stays intact, so the file still opens and the
// damage shows only when its contents are checked.
void ScribbledPages(const fs::path& f) {
    std::fstream io(f, std::ios::binary | std::ios::in | std::ios::out);
    for (std::streamoff page = 1; page < 4; ++page) {
        io.seekp(page * 4096 + 8);
        io.write(std::string(600, '\x7f').data(), 600);
    }
}
// Makes a sound SQLite file whose prefs table has the wrong columns, so a check of file integrity
// would pass and the layout itself has to be compared. The old file goes first because CREATE
// TABLE fails if the table exists.
void OtherLayout(const fs::path& f) {
    fs::remove(f);
    Sql(f, "CREATE TABLE prefs (name TEXT, data BLOB)");
}

class PrefsDamageTest : public PrefsTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(PrefsDamageTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
    MakeFullStore();
    GetParam().apply(file);
    // Read before Open, which moves the file away and puts a fresh store at the same path.
    const std::string damaged = ReadBytes(file);

    LogCapture errors(LogLevel::Error);
    auto r = Prefs::Open(file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find(file.string()), std::string::npos) << r.error;
    // The player is told in plain words; the paths stay in the log.
    EXPECT_FALSE(r.playerMessage.empty());
    EXPECT_EQ(r.playerMessage.find(file.parent_path().string()), std::string::npos) << r.playerMessage;
    EXPECT_EQ(r.playerMessage.find("Prefs"), std::string::npos) << r.playerMessage;
    ASSERT_FALSE(r.movedAsideTo.empty());
    EXPECT_EQ(fs::path(r.movedAsideTo).parent_path(), file.parent_path());
    EXPECT_NE(r.movedAsideTo.find("prefs.db.damaged-"), std::string::npos);
    // Compared with == inside EXPECT_TRUE so that a failure does not print thousands of binary
    // bytes.
    EXPECT_TRUE(ReadBytes(r.movedAsideTo) == damaged) << "the damaged copy was changed";
    // One damaged file gives one error line, and that line names where the copy went.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(r.movedAsideTo), std::string::npos);

    // The fresh store is empty, works, and persists.
    EXPECT_TRUE(Prefs::IsOpen());
    EXPECT_FALSE(Prefs::HasKey("Key1"));
    Prefs::SetInt("Cash", 12);
    Prefs::Close();
    // The second Open is ok because the path now holds the fresh store; the damage is not reported
    // again.
    auto again = Prefs::Open(file);
    EXPECT_TRUE(again.ok) << again.error;
    EXPECT_EQ(Prefs::GetInt("Cash"), 12);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PrefsDamageTest,
                         ::testing::Values(Damage{"Garbage", Garbage}, Damage{"BadHeader", BadHeader},
                                           Damage{"Truncated", Truncated},
                                           Damage{"ScribbledPages", ScribbledPages},
                                           Damage{"OtherLayout", OtherLayout}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsTest, RepeatedDamageNeverOverwritesAnEarlierCopy) {
    fs::create_directories(file.parent_path());
    std::vector<std::string> aside;
    for (const char* bytes : {"first garbage", "second garbage", "third garbage"}) {
        WriteBytes(file, std::string(4096, '#') + bytes);
        // Open moves the garbage aside and starts a fresh store at the same path. Closing it lets
        // the next round replace that store with new garbage.
        aside.push_back(Prefs::Open(file).movedAsideTo);
        Prefs::Close();
    }
    ASSERT_EQ(aside.size(), 3u);
    // The three opens follow each other within moments, so a name built from whole seconds alone
    // could repeat and overwrite an earlier copy.
    EXPECT_NE(aside[0], aside[1]);
    EXPECT_NE(aside[1], aside[2]);
    EXPECT_NE(aside[0], aside[2]);
    EXPECT_NE(ReadBytes(aside[0]).find("first garbage"), std::string::npos);
    EXPECT_NE(ReadBytes(aside[1]).find("second garbage"), std::string::npos);
    EXPECT_NE(ReadBytes(aside[2]).find("third garbage"), std::string::npos);
}

// A process killed mid-run leaves its write-ahead log. When the main file is found damaged
// that log belongs with the damaged copy: left behind, it would be deleted or replayed.
TEST_F(PrefsTest, LeftoverLogMovesAsideWithTheDamagedFile) {
    MakeFullStore();
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (!Prefs::Open(file).ok) _exit(1);
        // These writes stay in the log, since the kill prevents the clean close that would fold
        // them into the main file.
        for (int i = 0; i < 5; ++i) Prefs::SetInt("Late" + std::to_string(i), i);
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    const std::string wal = file.string() + "-wal";
    ASSERT_TRUE(fs::exists(wal));
    // Taken before Open, which is expected to move the log.
    const std::string log = ReadBytes(wal);
    Truncated(file);

    auto r = Prefs::Open(file);
    ASSERT_FALSE(r.movedAsideTo.empty()) << r.error;
    // The log keeps the "-wal" ending after the new main name, which is how SQLite pairs a log
    // with its database.
    EXPECT_TRUE(ReadBytes(r.movedAsideTo + "-wal") == log);
    // Neither the old keys nor the Late ones may appear: a log replayed into the fresh store would
    // show up here.
    EXPECT_TRUE(Prefs::All().empty());
    Prefs::SetInt("Cash", 1);
    EXPECT_EQ(Prefs::GetInt("Cash"), 1);
}

// A path that cannot be a store (here a folder) is not damage: it is left alone, and the
// session runs on an in-memory store so the game still works.
TEST_F(PrefsTest, UnusablePathIsLeftAloneAndTheSessionRunsInMemory) {
    // Makes prefs.db itself a folder. The folder inside it shows afterwards that nothing was moved
    // or deleted.
    fs::create_directories(file / "keep");
    LogCapture errors(LogLevel::Error);
    auto r = Prefs::Open(file);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
    EXPECT_TRUE(r.movedAsideTo.empty());
    EXPECT_EQ(errors.lines.size(), 1u);
    EXPECT_TRUE(fs::is_directory(file / "keep"));
    EXPECT_TRUE(Prefs::IsOpen());
    Prefs::SetInt("Cash", 8);
    EXPECT_EQ(Prefs::GetInt("Cash"), 8);
}

}  // namespace

namespace {

// Runs `steps` in a child process that is killed at its end, as a crash would.
void RunAndKill(const fs::path& file, const std::function<void()>& steps) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Log::SetEcho(false);
        // Opened after the fork, because a SQLite connection must not be carried into a child
        // process. The parent has to have no store open when it calls this.
        if (!Prefs::Open(file).ok) _exit(1);
        // The steps may end the process themselves, in which case the lines below are not reached.
        steps();
        kill(getpid(), SIGKILL);
        _exit(2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
}

// rfind with position 0 tests the start of the name alone. Directory order is unspecified, so use
// the count rather than the position of a result.
std::vector<fs::path> Matching(const fs::path& folder, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(folder))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    return out;
}

}  // namespace

TEST_F(PrefsTest, ABatchIsStoredWholeOrNotAtAll) {
    RunAndKill(file, [] {
        Prefs::SetInt("Cash", 5);
        {
            // This batch ends with its block, so its two writes are stored before the next batch
            // begins.
            Prefs::Batch done;
            Prefs::SetInt("DayNum", 1);
            Prefs::SetInt("LevelNum", -1);
        }
        Prefs::Batch cut;
        Prefs::SetInt("PreviewDayNum", 1);
        Prefs::SetInt("Cash", 0);
        // Code 3 is a normal exit, which RunAndKill in the parent turns into a failure.
        if (Prefs::GetInt("Cash", -1) != 0) _exit(3);   // a batch reads its own writes
        // Killed while the batch is still open. Returning to RunAndKill would destroy it first and
        // so finish it.
        kill(getpid(), SIGKILL);
    });
    ASSERT_TRUE(Prefs::Open(file).ok);
    // The 0 written inside the cut batch is gone with it, and the earlier 5 is back.
    EXPECT_EQ(Prefs::GetInt("Cash", -1), 5);
    EXPECT_EQ(Prefs::GetInt("DayNum", -9), 1);
    EXPECT_EQ(Prefs::GetInt("LevelNum", -9), -1);
    EXPECT_FALSE(Prefs::HasKey("PreviewDayNum")) << "half a batch survived the crash";
}

TEST_F(PrefsTest, AFullDiskKeepsPlayInMemoryTellsThePlayerOnceAndSavesWhenSpaceReturns) {
    // Constructed before the store is opened, and outlives it, since the store's file access goes
    // through it.
    FailingDisk disk;
    std::vector<std::string> told;
    Prefs::onSaveProblem = [&](const std::string& m) { told.push_back(m); };
    ASSERT_TRUE(Prefs::Open(file).ok);
    Prefs::SetInt("LevelNum", -1);

    FailingDisk::full = true;
    {
        Prefs::Batch step;
        Prefs::SetInt("LevelNum", 0);
        Prefs::SetInt("CurrentSubject", 2);
    }
    Prefs::SetString("Name", "kept");
    Prefs::DeleteKey("Gone");
    // The batch, the SetString and the DeleteKey all meet the full disk, yet one message is sent.
    EXPECT_EQ(told.size(), 1u) << "told at the first failed write, and only then";
    EXPECT_TRUE(Prefs::HasUnsavedWrites());
    EXPECT_EQ(Prefs::GetInt("LevelNum", -9), 0) << "play goes on with what was written";
    EXPECT_EQ(Prefs::GetString("Name"), "kept");
    EXPECT_FALSE(Prefs::RetryUnsavedWrites());

    FailingDisk::full = false;
    // With no waiting time, the next write may try the disk at once. The setting is shared by the
    // process, so it is set again right after.
    Prefs::retrySeconds = 0;
    Prefs::SetInt("Cash", 7);   // the next write takes the kept ones with it
    Prefs::retrySeconds = 1.0;
    EXPECT_FALSE(Prefs::HasUnsavedWrites());
    // The callback holds a reference to the local vector, so it must be gone before the test
    // returns.
    Prefs::onSaveProblem = nullptr;
    Prefs::Close();

    // Reopening reads from the file, which proves the kept writes reached the disk and were not
    // just served from memory.
    ASSERT_TRUE(Prefs::Open(file).ok);
    EXPECT_EQ(Prefs::GetInt("LevelNum", -9), 0);
    EXPECT_EQ(Prefs::GetInt("CurrentSubject"), 2);
    EXPECT_EQ(Prefs::GetString("Name"), "kept");
    EXPECT_EQ(Prefs::GetInt("Cash"), 7);
    EXPECT_EQ(told.size(), 1u);
    Prefs::Close();   // before the file system it uses goes
}

// SQLite drops every commit after a broken frame of its log without a word. A save point
// (the day end) bounds what is lost, and the loss is reported.
TEST_F(PrefsTest, ADamagedLogIsReportedAndLosesOnlyWhatCameAfterTheSavePoint) {
    RunAndKill(file, [] {
        Prefs::SetInt("DayNum", 8);
        // Moves DayNum into the main file. The 20 writes after it live in the log alone, which the
        // kill leaves behind.
        Prefs::Checkpoint(true);
        for (int i = 0; i < 20; ++i) Prefs::SetInt("Late" + std::to_string(i), i);
    });
    const std::string wal = file.string() + "-wal";
    // Three whole pages put the scribbled bytes, at offset 8396, well inside the log.
    ASSERT_GT(fs::file_size(wal), 3 * 4096u);
    {
        std::fstream io(wal, std::ios::binary | std::ios::in | std::ios::out);
        // A log is a 32-byte header, then frames of a 24-byte header and a 4096-byte page. Two
        // frames are skipped, then the third's header, then 100 bytes: 32 + 8240 + 24 + 100 =
        // 8396.
        io.seekp(32 + (24 + 4096) * 2 + 24 + 100);   // inside the third frame's page
        io.write("scribble", 8);
    }
    auto r = Prefs::Open(file);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("log"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find("lost"), std::string::npos) << r.error;
    EXPECT_EQ(Prefs::GetInt("DayNum"), 8) << "the save point holds";
    // The third frame fails its checksum and SQLite stops there. Late0 and Late1, in the first two
    // frames, survive; later ones do not, even where their own frames are intact.
    EXPECT_EQ(Prefs::GetInt("Late1", -1), 1);
    EXPECT_FALSE(Prefs::HasKey("Late19"));
    EXPECT_EQ(Matching(file.parent_path(), "prefs.db-wal.damaged-").size(), 1u) << "a copy of the log is kept";
    Prefs::Close();
    EXPECT_TRUE(Prefs::Open(file).ok) << "reported once";
}

// The copy into the main file runs on its own thread when asked; the file then holds
// everything without its log.
TEST_F(PrefsTest, ASavePointPutsEverythingInTheMainFile) {
    ASSERT_TRUE(Prefs::Open(file).ok);
    // 500 writes go to 50 keys, ten to each, so the expected row count is 50.
    for (int i = 0; i < 500; ++i) Prefs::SetString("Key" + std::to_string(i % 50), std::string(100, 'a' + i % 26));
    // The file is copied straight afterwards, so this call must not return before the main file is
    // complete.
    Prefs::Checkpoint(true);
    fs::path alone = dir / "alone.db";
    // Copies the main file without its log while the store is still open, so a row still waiting
    // in the log would be missing from the count.
    fs::copy_file(file, alone);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(alone.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 50);
    sqlite3_finalize(st);
    sqlite3_close(db);
}
