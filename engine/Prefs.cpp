#include "engine/Prefs.h"

#include "engine/Log.h"
#include "engine/PrefsCheckpointer.h"
#include "engine/PrefsLogCheck.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <climits>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <variant>

namespace {

enum Stmt { GetStmt, SetStmt, HasStmt, DeleteStmt, DeleteAllStmt, AllStmt, BeginStmt, CommitStmt, RollbackStmt,
            StmtCount };

constexpr std::array<const char*, StmtCount> kSql = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, kind, value FROM prefs ORDER BY key",
    "BEGIN IMMEDIATE",
    "COMMIT",
    "ROLLBACK",
};

// `value` has no declared type so integers stay integers and text stays text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

constexpr std::string_view kIntKind = "int";
constexpr std::string_view kStringKind = "string";

using Value = std::variant<int, std::string>;
using Clock = std::chrono::steady_clock;

struct Store {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, StmtCount> stmts{};
    std::string name;  // the file, or ":memory:"
    bool failureLogged = false;
    bool wal = false;

    // Writes not yet committed: those of an open batch, or those the file would not take.
    // A key mapped to nothing was deleted.
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    bool pendingDeleteAll = false;
    bool saveFailing = false;
    bool sessionOnly = false;
    Clock::time_point lastTry;
    int logFrames = 0;
    std::unique_ptr<PrefsCheckpointer> checkpointer;
};

int batchDepth = 0;
bool checkpointAfterBatch = false;   // a save point asked for inside a batch waits for its commit

Store& S() {
    static Store s;
    return s;
}

// Resets a cached statement however the caller leaves, so it never holds a read open.
class Use {
public:
    explicit Use(Stmt which) : st_(S().stmts[which]) {}
    ~Use() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    sqlite3_stmt* operator*() const { return st_; }

private:
    sqlite3_stmt* st_;
};

void BindText(sqlite3_stmt* st, int index, std::string_view text) {
    // No copy: `Use` clears the bindings before the caller's text can go away.
    sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string_view ColumnText(sqlite3_stmt* st, int column) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return p ? std::string_view(p, static_cast<size_t>(sqlite3_column_bytes(st, column))) : std::string_view();
}

bool Ready() {
    if (S().db) return true;
    Log::WarnOnce("Prefs.NotOpen", "Prefs: no store is open; reads give defaults and writes are dropped");
    return false;
}

// Runtime failures (disk full, I/O errors) are logged once per open store, not per call.
void Failed(std::string_view what, std::string_view key) {
    auto& s = S();
    if (s.failureLogged) return;
    s.failureLogged = true;
    Log::Error("Prefs: " + std::string(what) + " \"" + std::string(key) + "\" failed in " + s.name + ": " +
               sqlite3_errmsg(s.db) + " (further failures not logged)");
}

void Mismatch(std::string_view key, std::string_view wanted) {
    Log::WarnOnce("Prefs.Kind." + std::string(key),
                  "Prefs: \"" + std::string(key) + "\" does not hold " + std::string(wanted) + "; using the default");
}

bool Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// The check can list hundreds of faults; the player's message needs only the gist.
std::string Brief(std::string text) {
    for (char& c : text)
        if (c == '\n') c = ' ';
    if (text.size() > 160) text = text.substr(0, 157) + "...";
    return text;
}

enum class Attempt { Ok, Damaged, Failed };

bool IsDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void CloseDb(sqlite3* db, std::array<sqlite3_stmt*, StmtCount>& stmts) {
    for (auto*& st : stmts) {
        sqlite3_finalize(st);
        st = nullptr;
    }
    sqlite3_close_v2(db);
}

// Opens `file`, checks it and prepares the statements. Only a file SQLite calls damaged is
// reported as Damaged: a locked, unreadable or read-only file is never moved aside.
Attempt TryOpen(const std::string& file, Store& out, std::string& why) {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, StmtCount> stmts{};
    int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             nullptr);
    auto fail = [&](Attempt a, std::string text) {
        why = std::move(text);
        // A damaged file is moved aside as it is: no checkpoint of its log into it on close.
        if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        CloseDb(db, stmts);
        return a;
    };
    if (rc != SQLITE_OK)
        return fail(IsDamage(rc) ? Attempt::Damaged : Attempt::Failed, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 1000);

    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        if (rc == SQLITE_ROW) {
            std::string verdict(ColumnText(check, 0));
            sqlite3_finalize(check);
            if (verdict != "ok") return fail(Attempt::Damaged, "integrity check: " + Brief(verdict));
            rc = SQLITE_OK;
        } else {
            sqlite3_finalize(check);
        }
    }
    if (rc != SQLITE_OK) return fail(IsDamage(rc) ? Attempt::Damaged : Attempt::Failed, sqlite3_errmsg(db));
    if (sqlite3_db_readonly(db, "main") == 1) return fail(Attempt::Failed, "the file is read-only");

    // An existing table of another shape is judged before anything is written to the file.
    bool hasTable = false;
    if (sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", -1, &check,
                           nullptr) == SQLITE_OK) {
        hasTable = sqlite3_step(check) == SQLITE_ROW;
        sqlite3_finalize(check);
    }
    auto prepareAll = [&] {
        for (int i = 0; i < StmtCount; ++i)
            if (sqlite3_prepare_v3(db, kSql[i], -1, SQLITE_PREPARE_PERSISTENT, &stmts[i], nullptr) != SQLITE_OK)
                return false;
        return true;
    };
    if (hasTable && !prepareAll()) {
        rc = sqlite3_extended_errcode(db);
        bool busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
        return fail(busy ? Attempt::Failed : Attempt::Damaged,
                    std::string("unexpected table layout: ") + sqlite3_errmsg(db));
    }

    // WAL with synchronous=NORMAL: a commit is one append to the log with no fsync, durable
    // against a process kill; a power cut may drop the last commits but never corrupts.
    // Without WAL (e.g. no shared memory on this file system) fall back to a synced journal.
    bool wal = false;
    if (file != ":memory:") {
        std::string mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &check, nullptr) == SQLITE_OK) {
            if (sqlite3_step(check) == SQLITE_ROW) mode = ColumnText(check, 0);
            sqlite3_finalize(check);
        }
        if (mode == "wal") {
            Exec(db, "PRAGMA synchronous = NORMAL");
            wal = true;
        } else {
            if (IsDamage(sqlite3_extended_errcode(db))) return fail(Attempt::Damaged, sqlite3_errmsg(db));
            Log::Warning("Prefs: " + file + " cannot use a write-ahead log (journal mode \"" + mode +
                         "\"); writes will be slower");
            Exec(db, "PRAGMA synchronous = FULL");
        }
    }

    if (!hasTable && (!Exec(db, kSchema) || !prepareAll())) {
        rc = sqlite3_extended_errcode(db);
        return fail(IsDamage(rc) ? Attempt::Damaged : Attempt::Failed, sqlite3_errmsg(db));
    }
    out.db = db;
    out.stmts = stmts;
    out.name = file;
    out.failureLogged = false;
    out.wal = wal;
    if (wal) {
        // Our hook replaces SQLite's own copy on commit, which would run on this thread.
        sqlite3_wal_hook(
            db,
            [](void*, sqlite3*, const char*, int frames) {
                S().logFrames = frames;
                return SQLITE_OK;
            },
            nullptr);
        out.checkpointer = std::make_unique<PrefsCheckpointer>(file);
    }
    return Attempt::Ok;
}

std::string Stamp() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%SZ", &utc);
    return buf;
}

bool Exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Renames the file (and its log or journal, which belong with it) to an unused
// "<file>.damaged-<time>" name and returns that name; empty when the file could not be
// moved. `why` is set on any failure, including a log that would not move.
std::string MoveAside(const std::string& file, std::string& why) {
    const std::string base = file + ".damaged-" + Stamp();
    std::string target = base;
    for (int n = 2; Exists(target) || Exists(target + "-wal") || Exists(target + "-journal"); ++n)
        target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) {
        why = "could not rename it to " + target + ": " + ec.message();
        return {};
    }
    // Left here, SQLite would delete a log beside the fresh file or replay it into it.
    for (const char* suffix : {"-wal", "-journal"}) {
        if (!Exists(file + suffix)) continue;
        std::filesystem::rename(file + suffix, target + suffix, ec);
        if (ec) {
            why = "could not move " + file + suffix + " with it: " + ec.message();
            return target;
        }
    }
    std::filesystem::remove(file + "-shm", ec);  // an index rebuilt from the log, no data
    return target;
}

Prefs::OpenResult FallBackToMemory(Prefs::OpenResult r) {
    r.ok = false;
    if (r.playerMessage.empty())
        r.playerMessage = "Your saved progress could not be opened. You can play, but nothing you do will be "
                          "saved until you restart the game.";
    r.error += "; progress will not be saved this session";
    Log::Error(r.error);
    Prefs::OpenInMemory();
    return r;
}


// A store file of no bytes with no log holds nothing a store would have written: it was
// cut short (a full disk, a bad copy), so it counts as damage rather than a fresh start.
std::string EmptyFileDamage(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec) || std::filesystem::file_size(file, ec) != 0 || ec) return {};
    auto logSize = std::filesystem::file_size(file + "-wal", ec);
    if (!ec && logSize > 0) return {};
    return "the file is empty";
}

// Keeps a copy of a damaged log beside the store before SQLite drops its broken tail.
std::string CopyLogAside(const std::string& file, std::string& why) {
    const std::string base = file + "-wal.damaged-" + Stamp();
    std::string target = base;
    for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::copy_file(file + "-wal", target, ec);
    if (ec) {
        why = ec.message();
        return {};
    }
    return target;
}

bool Step(Stmt which) {
    Use q(which);
    return sqlite3_step(*q) == SQLITE_DONE;
}

bool Put(std::string_view key, const Value& v) {
    Use q(SetStmt);
    BindText(*q, 1, key);
    if (auto* i = std::get_if<int>(&v)) {
        BindText(*q, 2, kIntKind);
        sqlite3_bind_int(*q, 3, *i);
    } else {
        BindText(*q, 2, kStringKind);
        BindText(*q, 3, std::get<std::string>(v));
    }
    return sqlite3_step(*q) == SQLITE_DONE;
}

bool Remove(std::string_view key) {
    Use q(DeleteStmt);
    BindText(*q, 1, key);
    return sqlite3_step(*q) == SQLITE_DONE;
}

// Commits every pending write as one transaction; on failure nothing of it is stored and
// the writes stay pending. `why` gets SQLite's reason.
bool Flush(Store& s, std::string& why) {
    if (s.pending.empty() && !s.pendingDeleteAll) return true;
    // One write needs no explicit transaction: the statement is its own.
    bool single = s.pending.size() == 1 && !s.pendingDeleteAll;
    bool ok = single || Step(BeginStmt);
    if (ok && s.pendingDeleteAll) ok = Step(DeleteAllStmt);
    for (auto it = s.pending.begin(); ok && it != s.pending.end(); ++it)
        ok = it->second ? Put(it->first, *it->second) : Remove(it->first);
    if (ok && !single) ok = Step(CommitStmt);
    if (!ok) {
        why = sqlite3_errmsg(s.db);
        if (!sqlite3_get_autocommit(s.db)) Step(RollbackStmt);
        return false;
    }
    s.pending.clear();
    s.pendingDeleteAll = false;
    return true;
}

void NoteCommit(Store& s) {
    if (!s.checkpointer) return;
    if (s.checkpointer->Usable()) {
        s.checkpointer->Committed(s.logFrames);
        return;
    }
    // Without the copying thread the log would grow for ever: let SQLite copy on commit.
    Log::Warning("Prefs: the background copy of " + s.name + " could not start; copying on this thread instead");
    s.checkpointer.reset();
    sqlite3_wal_autocheckpoint(s.db, 1000);
}

// Commits what is pending unless a batch is open. After a failure it tries again at most
// once per retrySeconds (`now` ignores that), keeping the writes in memory meanwhile.
void Commit(bool now = false) {
    auto& s = S();
    if (!s.db || batchDepth > 0 || s.sessionOnly || (s.pending.empty() && !s.pendingDeleteAll)) return;
    auto t = Clock::now();
    if (s.saveFailing && !now && t - s.lastTry < std::chrono::duration<double>(Prefs::retrySeconds)) return;
    s.lastTry = t;
    std::string why;
    if (Flush(s, why)) {
        if (s.saveFailing) Log::Info("Prefs: saving works again; the progress kept in memory is saved in " + s.name);
        s.saveFailing = false;
        NoteCommit(s);
        if (Prefs::afterCommit) Prefs::afterCommit();
        return;
    }
    if (s.saveFailing) return;
    s.saveFailing = true;
    Log::Error("Prefs: saving to " + s.name + " failed (" + why +
               "); play goes on and the store keeps trying (further failures not logged)");
    if (Prefs::onSaveProblem)
        Prefs::onSaveProblem("Your progress could not be saved, perhaps because the device is full. You can keep "
                             "playing: your progress is kept and saved as soon as there is room again.");
}

// The write of `key` still waiting to be committed, if any: a value, or nothing for a
// deleted key. Null when the store file has the last word.
const std::optional<Value>* Kept(std::string_view key) {
    static const std::optional<Value> none;
    auto& s = S();
    if (s.pending.empty() && !s.pendingDeleteAll) return nullptr;
    if (auto it = s.pending.find(key); it != s.pending.end()) return &it->second;
    return s.pendingDeleteAll ? &none : nullptr;
}

void Keep(std::string_view key, std::optional<Value> v) {
    auto& s = S();
    // The usual case, a lone write with nothing kept back: straight to the file.
    if (batchDepth == 0 && !s.saveFailing && !s.sessionOnly && s.pending.empty() && !s.pendingDeleteAll) {
        if (v ? Put(key, *v) : Remove(key)) {
            NoteCommit(s);
            if (Prefs::afterCommit) Prefs::afterCommit();
            return;
        }
        s.pending.emplace(std::string(key), std::move(v));
        Commit(true);   // fails again, and tells the player
        return;
    }
    auto it = s.pending.find(key);
    if (it == s.pending.end()) s.pending.emplace(std::string(key), std::move(v));
    else it->second = std::move(v);
    Commit();
}

}  // namespace

Prefs::Batch::Batch() { ++batchDepth; }

Prefs::Batch::~Batch() {
    if (--batchDepth > 0) return;
    Commit();
    if (checkpointAfterBatch) {
        checkpointAfterBatch = false;
        Prefs::Checkpoint();
    }
}

Prefs::OpenResult Prefs::Open(const std::filesystem::path& file) {
    Close();
    OpenResult r{true, "", "", ""};
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        r.error = "Prefs: could not create the folder for " + name + ": " + ec.message();
        return FallBackToMemory(std::move(r));
    }

    std::string why;
    std::string damage = EmptyFileDamage(name);
    Attempt a = Attempt::Damaged;
    std::string logNote;
    if (damage.empty()) {
        PrefsLogCheck log = PrefsLogCheck::Inspect(name + "-wal");
        if (log.damaged) {
            std::string copyWhy;
            std::string copy = CopyLogAside(name, copyWhy);
            logNote = "the save log of " + name + " was damaged (" + log.why + "): the progress since the last day end (" +
                      std::to_string(log.lostCommits) + " saved step(s)) was lost. " +
                      (copy.empty() ? "No copy could be kept (" + copyWhy + ")." : "A copy of the log is kept at " + copy + ".");
        }
        a = TryOpen(name, S(), why);
        damage = why;
    }
    if (a == Attempt::Ok) {
        if (logNote.empty()) return r;
        // Drop the broken tail now, so the next start does not find it again.
        sqlite3_wal_checkpoint_v2(S().db, "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        r.ok = false;
        r.error = "Prefs: " + logNote;
        r.playerMessage = "Your most recent progress could not be recovered. The game goes on from the last "
                          "day you finished.";
        Log::Error(r.error);
        return r;
    }
    if (a == Attempt::Failed) {
        r.error = "Prefs: could not open " + name + " (" + why + ")";
        return FallBackToMemory(std::move(r));
    }

    why.clear();
    r.movedAsideTo = MoveAside(name, why);
    if (r.movedAsideTo.empty()) {
        r.error = "Prefs: " + name + " is damaged (" + damage + ") and was left as it is: " + why;
        r.playerMessage = "Your saved progress is damaged and could not be loaded. It is kept as it is. You can "
                          "play, but nothing you do will be saved this time.";
        return FallBackToMemory(std::move(r));
    }
    if (!why.empty()) {
        r.error = "Prefs: " + name + " was damaged (" + damage + ") and moved to " + r.movedAsideTo + ", but " + why;
        return FallBackToMemory(std::move(r));
    }
    if (TryOpen(name, S(), why) != Attempt::Ok) {
        r.error = "Prefs: " + name + " was damaged (" + damage + ") and moved to " + r.movedAsideTo +
                  ", but a fresh store could not be made (" + why + ")";
        return FallBackToMemory(std::move(r));
    }
    r.ok = false;
    r.playerMessage = "Your saved progress was damaged and could not be loaded, so the game starts over. "
                      "The damaged save is kept on the device.";
    r.error = "Prefs: " + name + " was damaged (" + damage + "); it was moved to " + r.movedAsideTo +
              " and a fresh store started";
    Log::Error(r.error);
    return r;
}

void Prefs::OpenInMemory() {
    Close();
    std::string why;
    if (TryOpen(":memory:", S(), why) != Attempt::Ok) Log::Error("Prefs: could not make an in-memory store: " + why);
}

void Prefs::Close() {
    auto& s = S();
    if (!s.db) return;
    Prefs::SetSessionOnly(false);
    Commit(true);
    if (!s.pending.empty() || s.pendingDeleteAll)
        Log::Error("Prefs: " + std::to_string(s.pending.size()) + " unsaved write(s) could not be saved to " + s.name +
                   " before closing");
    s.checkpointer.reset();   // its connection goes first, so ours makes the final copy
    CloseDb(s.db, s.stmts);
    s = Store{};
}

bool Prefs::IsOpen() { return S().db != nullptr; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    if (!Ready()) return defaultValue;
    if (auto* k = Kept(key)) {
        if (!*k) return defaultValue;
        if (auto* i = std::get_if<int>(&**k)) return *i;
        Mismatch(key, "an int");
        return defaultValue;
    }
    Use q(GetStmt);
    BindText(*q, 1, key);
    int rc = sqlite3_step(*q);
    if (rc == SQLITE_DONE) return defaultValue;
    if (rc != SQLITE_ROW) {
        Failed("reading", key);
        return defaultValue;
    }
    sqlite3_int64 v = sqlite3_column_int64(*q, 1);
    if (ColumnText(*q, 0) != kIntKind || sqlite3_column_type(*q, 1) != SQLITE_INTEGER || v < INT_MIN || v > INT_MAX) {
        Mismatch(key, "an int");
        return defaultValue;
    }
    return static_cast<int>(v);
}

void Prefs::SetInt(std::string_view key, int value) {
    if (!Ready()) return;
    Keep(key, Value(value));
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (!Ready()) return std::string(defaultValue);
    if (auto* k = Kept(key)) {
        if (!*k) return std::string(defaultValue);
        if (auto* t = std::get_if<std::string>(&**k)) return *t;
        Mismatch(key, "a string");
        return std::string(defaultValue);
    }
    Use q(GetStmt);
    BindText(*q, 1, key);
    int rc = sqlite3_step(*q);
    if (rc == SQLITE_DONE) return std::string(defaultValue);
    if (rc != SQLITE_ROW) {
        Failed("reading", key);
        return std::string(defaultValue);
    }
    if (ColumnText(*q, 0) != kStringKind || sqlite3_column_type(*q, 1) != SQLITE_TEXT) {
        Mismatch(key, "a string");
        return std::string(defaultValue);
    }
    return std::string(ColumnText(*q, 1));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    if (!Ready()) return;
    Keep(key, Value(std::string(value)));
}

bool Prefs::HasKey(std::string_view key) {
    if (!Ready()) return false;
    if (auto* k = Kept(key)) return k->has_value();
    Use q(HasStmt);
    BindText(*q, 1, key);
    int rc = sqlite3_step(*q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed("looking up", key);
    return rc == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
    if (!Ready()) return;
    Keep(key, std::nullopt);
}

void Prefs::DeleteAll() {
    if (!Ready()) return;
    S().pending.clear();
    S().pendingDeleteAll = true;
    Commit();
}

std::vector<std::pair<std::string, std::string>> Prefs::All() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!Ready()) return out;
    auto& s = S();
    std::map<std::string, std::string> rows;
    if (!s.pendingDeleteAll) {
        Use q(AllStmt);
        int rc;
        // Integers come back as their decimal text; anything else as stored.
        while ((rc = sqlite3_step(*q)) == SQLITE_ROW) rows[std::string(ColumnText(*q, 0))] = ColumnText(*q, 2);
        if (rc != SQLITE_DONE) Failed("listing", "every key");
    }
    for (auto& [key, v] : s.pending) {
        if (!v) rows.erase(key);
        else if (auto* i = std::get_if<int>(&*v)) rows[key] = std::to_string(*i);
        else rows[key] = std::get<std::string>(*v);
    }
    out.assign(rows.begin(), rows.end());
    return out;
}

void Prefs::Checkpoint(bool wait) {
    auto& s = S();
    if (!s.db || !s.wal) return;
    if (batchDepth > 0 && !wait) {
        checkpointAfterBatch = true;
        return;
    }
    if (s.checkpointer) s.checkpointer->Request(wait);
    else sqlite3_wal_checkpoint_v2(s.db, "main", SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

bool Prefs::HasUnsavedWrites() { return S().saveFailing; }

bool Prefs::RetryUnsavedWrites() {
    Commit(true);
    return !S().saveFailing;
}

void Prefs::SetSessionOnly(bool on) {
    auto& s = S();
    if (s.sessionOnly == on) return;
    if (!on) {
        s.pending.clear();
        s.pendingDeleteAll = false;
    } else {
        Commit(true);   // what came before is the player's and is saved
    }
    s.sessionOnly = on;
}

bool Prefs::SessionOnly() { return S().sessionOnly; }
