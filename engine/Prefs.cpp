#include "engine/Prefs.h"

#include "engine/Log.h"

#include <sqlite3.h>

#include <array>
#include <climits>
#include <ctime>
#include <system_error>

namespace {

enum Stmt { GetStmt, SetStmt, HasStmt, DeleteStmt, DeleteAllStmt, AllStmt, StmtCount };

constexpr std::array<const char*, StmtCount> kSql = {
    "SELECT kind, value FROM prefs WHERE key = ?1",
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
    "SELECT 1 FROM prefs WHERE key = ?1",
    "DELETE FROM prefs WHERE key = ?1",
    "DELETE FROM prefs",
    "SELECT key, kind, value FROM prefs ORDER BY key",
};

// `value` has no declared type so integers stay integers and text stays text.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID";

constexpr std::string_view kIntKind = "int";
constexpr std::string_view kStringKind = "string";

struct Store {
    sqlite3* db = nullptr;
    std::array<sqlite3_stmt*, StmtCount> stmts{};
    std::string name;  // the file, or ":memory:"
    bool failureLogged = false;
};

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
    if (file != ":memory:") {
        std::string mode;
        if (sqlite3_prepare_v2(db, "PRAGMA journal_mode = WAL", -1, &check, nullptr) == SQLITE_OK) {
            if (sqlite3_step(check) == SQLITE_ROW) mode = ColumnText(check, 0);
            sqlite3_finalize(check);
        }
        if (mode == "wal") {
            Exec(db, "PRAGMA synchronous = NORMAL");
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
    r.error += "; progress will not be saved this session";
    Log::Error(r.error);
    Prefs::OpenInMemory();
    return r;
}

}  // namespace

Prefs::OpenResult Prefs::Open(const std::filesystem::path& file) {
    Close();
    OpenResult r{true, "", ""};
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        r.error = "Prefs: could not create the folder for " + name + ": " + ec.message();
        return FallBackToMemory(std::move(r));
    }

    std::string why;
    Attempt a = TryOpen(name, S(), why);
    if (a == Attempt::Ok) return r;
    if (a == Attempt::Failed) {
        r.error = "Prefs: could not open " + name + " (" + why + ")";
        return FallBackToMemory(std::move(r));
    }

    std::string damage = why;
    why.clear();
    r.movedAsideTo = MoveAside(name, why);
    if (r.movedAsideTo.empty()) {
        r.error = "Prefs: " + name + " is damaged (" + damage + ") and was left as it is: " + why;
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
    CloseDb(s.db, s.stmts);
    s = Store{};
}

bool Prefs::IsOpen() { return S().db != nullptr; }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    if (!Ready()) return defaultValue;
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
    Use q(SetStmt);
    BindText(*q, 1, key);
    BindText(*q, 2, kIntKind);
    sqlite3_bind_int(*q, 3, value);
    if (sqlite3_step(*q) != SQLITE_DONE) Failed("saving", key);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    if (!Ready()) return std::string(defaultValue);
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
    Use q(SetStmt);
    BindText(*q, 1, key);
    BindText(*q, 2, kStringKind);
    BindText(*q, 3, value);
    if (sqlite3_step(*q) != SQLITE_DONE) Failed("saving", key);
}

bool Prefs::HasKey(std::string_view key) {
    if (!Ready()) return false;
    Use q(HasStmt);
    BindText(*q, 1, key);
    int rc = sqlite3_step(*q);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Failed("looking up", key);
    return rc == SQLITE_ROW;
}

void Prefs::DeleteKey(std::string_view key) {
    if (!Ready()) return;
    Use q(DeleteStmt);
    BindText(*q, 1, key);
    if (sqlite3_step(*q) != SQLITE_DONE) Failed("deleting", key);
}

void Prefs::DeleteAll() {
    if (!Ready()) return;
    Use q(DeleteAllStmt);
    if (sqlite3_step(*q) != SQLITE_DONE) Failed("deleting", "every key");
}

std::vector<std::pair<std::string, std::string>> Prefs::All() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!Ready()) return out;
    Use q(AllStmt);
    int rc;
    while ((rc = sqlite3_step(*q)) == SQLITE_ROW) {
        // Integers come back as their decimal text; anything else as stored.
        out.emplace_back(std::string(ColumnText(*q, 0)), std::string(ColumnText(*q, 2)));
    }
    if (rc != SQLITE_DONE) Failed("listing", "every key");
    return out;
}
