/*
 * Keeps typed values by key in a SQLite table and carries on in memory when the file cannot be
 * used. A set or remove goes into pending_ first, where an empty optional marks a removal;
 * writePending() sends all of pending_ through one transaction and then moves it to session_, the
 * values known from the file. Reads ask pending_, then the file, and turn to session_ if that
 * fails. On damage, recover() refills a fresh file from these maps. The connection is opened
 * without SQLite's mutex and nothing here locks, so use it from one thread at a time.
 */
#include "engine/io/KeyValueStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <vector>

#include "engine/base/Log.h"

namespace fs = std::filesystem;

namespace engine {

namespace {

const char* kTag = "Store";

// The value column has no declared type, so SQLite keeps what is bound without converting it. kind
// is stored beside it because a Bool and an Integer are both plain integers in the file.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS store ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"
    " value)";

std::string fileName(const std::string& path) {
    return fs::path(path).filename().string();
}

// Looks at the link itself, so a dangling symlink counts as existing and its name as taken.
bool exists(const std::string& path) {
    std::error_code ec;
    return fs::symlink_status(path, ec).type() != fs::file_type::not_found && !ec;
}

// A frame never waits on the store longer than this for a lock another
// program holds: the change stays pending and goes with the next write,
// flush or the close, which may wait longer (kLongWaitMs) as no frame is
// drawn then.
constexpr int kFrameWaitMs = 3;
constexpr int kLongWaitMs = 2000;

// Stores up to this size get the full integrity_check at open, which also
// compares every index with its table (quick_check does not: a damaged key
// index passes it, and its keys then read as missing). 30 keys fill a few
// pages; the check costs well under a millisecond on them.
constexpr std::int64_t kFullCheckMaxBytes = 4 << 20;

// The companion files SQLite keeps beside a database.
const char* const kCompanions[] = {"-wal", "-shm", "-journal"};

// True when opening failed because of what the file holds (damaged, not a
// database, an unknown format, not our schema) rather than because it could
// not be reached: only such a file is moved aside.
bool isContentFault(int code) {
    // The low byte is the primary code: SQLITE_IOERR_READ is 266, and 266 & 0xFF is 10,
    // SQLITE_IOERR. A code not listed here counts as a content fault and gets the file moved
    // aside.
    switch (code & 0xFF) {
        case SQLITE_CANTOPEN:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_INTERRUPT:
        case SQLITE_NOLFS:
            return false;
        default:
            return true;
    }
}

// Damage found in use: the same faults that move a file aside at open.
bool isDamage(int code) {
    // SQLITE_ERROR is a content fault at open but not damage here, so one failed statement does
    // not replace a store in use.
    return (code & 0xFF) == SQLITE_CORRUPT || (code & 0xFF) == SQLITE_NOTADB;
}

bool isBusy(int code) {
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

// A path as a file: URI, for the read-only open's parameters.
std::string fileUri(const std::string& path, const char* query) {
    static const char* kHex = "0123456789ABCDEF";
    std::string uri = "file:";
    for (unsigned char c : fs::absolute(path).string()) {
        // These characters would end the path or start an escape: "/a?b" becomes "/a%3Fb". The
        // byte must be unsigned, or the shift below would give a negative index for UTF-8 bytes.
        if (c == '?' || c == '#' || c == '%' || c < 0x20 || c >= 0x7F) {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 0xF];
        } else {
            uri += char(c);
        }
    }
    return uri + query;
}

}  // namespace

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return &instance;
}

// The first usable source wins: HS_DATA_DIR as it stands, an absolute XDG_DATA_HOME, HOME, the
// password entry, then the current folder. HOME=/home/me gives
// "/home/me/.local/share/hollowstrike".
std::string KeyValueStore::defaultDirectory() {
    const char* dataDir = std::getenv("HS_DATA_DIR");
    if (dataDir && *dataDir) return dataDir;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return std::string(xdg) + "/hollowstrike";  // relative values are ignored
    const char* home = std::getenv("HOME");
    std::string base = (home && *home) ? home : "";
    if (base.empty()) {
        const passwd* pw = getpwuid(getuid());
        if (pw && pw->pw_dir) base = pw->pw_dir;
    }
    if (base.empty()) base = ".";
    return base + "/.local/share/hollowstrike";
}

std::string KeyValueStore::defaultPath() {
    return defaultDirectory() + "/settings.db";
}

KeyValueStore::KeyValueStore() = default;

KeyValueStore::~KeyValueStore() {
    close();
}

bool KeyValueStore::open(const std::string& path) {
    // Writes what is pending to the old store first, while path_ still names it, and empties both
    // maps so that its values do not end up in the new one.
    close();
    // Set even if the open fails, so that ensureOpen() never puts the default store in place of
    // the one asked for.
    triedDefault_ = true;
    path_ = path;

    fs::path dir = fs::path(path).parent_path();
    std::error_code ec;
    if (!dir.empty() && !fs::exists(dir, ec)) {
        if (fs::create_directories(dir, ec)) {
            // Only a folder made here is closed to other users; one that was there before keeps
            // its permissions.
            fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
        } else if (ec) {
            logError(kTag, "%s: cannot create the folder (%s); keeping values in memory this session",
                     dir.string().c_str(), ec.message().c_str());
            return false;
        }
    }

    int code = SQLITE_OK;
    std::string fault;
    if (openDatabase(path, code, fault)) {
        // SQLite opens a store whose WAL index it may only read (no
        // shared-memory file can be made beside it) and refuses every write.
        int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr);
        // Other failures, such as a lock held by another program, are passed over: they may be
        // gone by the first write.
        if ((rc & 0xFF) == SQLITE_READONLY) becomeReadOnly(sqlite3_errmsg(db_));
        return true;
    }

    if (!isContentFault(code)) {
        // Not damaged, only unreachable (permissions, locked, I/O): leave the
        // file alone, but read what it holds when it can be read.
        if (openReadOnly(path)) {
            becomeReadOnly(fault);
            return true;
        }
        logError(kTag, "%s: cannot be opened (%s); keeping values in memory this session",
                 fileName(path).c_str(), fault.c_str());
        return false;
    }
    // Must come before moveAside(), which takes the file away from this path. The map is empty
    // when nothing could be read.
    std::map<std::string, Value> rescued = salvage(path);
    moveAside(path, fault);
    // With the old file still in place, the next open would only meet the same content again.
    if (exists(path)) return false;  // could not be moved; already logged
    if (openDatabase(path, code, fault)) {
        if (rescued.empty()) return true;
        for (auto& [key, value] : rescued) pending_.emplace(key, std::move(value));
        if (writePending())
            logWarning(kTag, "%s: %zu value(s) read back from the damaged file into the fresh store",
                       fileName(path).c_str(), rescued.size());
        return true;
    }
    logError(kTag, "%s: a fresh store cannot be created either (%s); keeping values in memory this session",
             fileName(path).c_str(), fault.c_str());
    return false;
}

bool KeyValueStore::openDatabase(const std::string& path, int& code, std::string& fault) {
    code = sqlite3_open_v2(path.c_str(), &db_,
                           SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The message belongs to the connection, so it is copied before closeDatabase() ends it.
    // SQLite usually hands out a handle even when opening fails, and that one must be closed too.
    auto failed = [&](int rc) {
        code = rc;
        fault = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDatabase();
        return false;
    };
    if (code != SQLITE_OK) return failed(code);
    // Until the file has passed its check, closing must neither checkpoint nor
    // delete the -wal file: a damaged store is moved aside with its WAL intact.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    // From here on codes carry detail in their upper bits, which is why the checks on them mask
    // with 0xFF.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kLongWaitMs);  // a launch may wait; frames do not (below)

    // Durability: WAL with FULL sync makes every acknowledged commit survive a
    // crash or a power loss; both are per connection, so set them on every open.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    rc = sqlite3_step(stmt);
    // The text lives only until the statement is finalized, so it is copied here.
    std::string mode = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)) : "";
    sqlite3_finalize(stmt);
    if (rc != SQLITE_ROW) return failed(rc);
    // SQLite answers with the mode really in force, which may differ from the one asked for. The
    // store works in other modes too, so this only warns.
    if (mode != "wal")
        logWarning(kTag, "%s: journal mode is '%s', not WAL", fileName(path).c_str(), mode.c_str());
    rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);

    std::string verdict;
    rc = checkDatabase(verdict);
    if (rc != SQLITE_OK) return failed(rc);
    if (verdict != "ok") {
        failed(SQLITE_CORRUPT);
        // failed() took the connection's last message, which knows nothing of the check's
        // findings; the verdict is what the log should show.
        fault = verdict;
        return false;
    }

    // An existing table is left as it is, whatever its columns. A foreign layout shows up when
    // prepareStatements() fails on it, and open() then treats it as a content fault.
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed(rc);
    if (!prepareStatements(code, fault)) {
        closeDatabase();
        return false;
    }
    // The file has passed, so a normal close may again fold the WAL into it.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kFrameWaitMs);
    readOnly_ = false;
    return true;
}

// The return code says whether the check could run, verdict what it found: "ok", or up to three
// faults in one line. Both must be looked at.
int KeyValueStore::checkDatabase(std::string& verdict) {
    std::int64_t bytes = 0;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT page_count * page_size FROM pragma_page_count, pragma_page_size", -1,
                           &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        bytes = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    // If the size query failed, bytes is still 0 and the full check runs. 1024 pages of 4096 bytes
    // are exactly the limit and still get it; one page more gets the quick check.
    const char* check = bytes <= kFullCheckMaxBytes ? "integrity_check" : "quick_check";
    int rc = sqlite3_prepare_v2(db_, (std::string("PRAGMA ") + check).c_str(), -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    verdict.clear();
    // The first faults say enough; a damaged file may list hundreds.
    for (int lines = 0; (rc = sqlite3_step(stmt)) == SQLITE_ROW; ++lines) {
        const unsigned char* line = sqlite3_column_text(stmt, 0);
        if (line && lines < 3)
            verdict += (verdict.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(line));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) return rc;
    for (char& c : verdict)
        if (c == '\n') c = ' ';
    if (verdict != "ok") verdict = std::string(check) + ": " + verdict;
    return SQLITE_OK;
}

// The connection stays open for reading. Changes stay in pending_, where read() finds them before
// the file, until close() drops them with a warning.
void KeyValueStore::becomeReadOnly(const std::string& fault) {
    readOnly_ = true;
    logWarning(kTag,
               "%s: cannot be written (%s); progress is read from it and this session's changes are kept in "
               "memory only",
               fileName(path_).c_str(), fault.c_str());
}

bool KeyValueStore::openReadOnly(const std::string& path) {
    if (!exists(path)) return false;
    // A read-only folder lets SQLite neither make the WAL's shared-memory
    // file nor the WAL itself. Without a -wal file the database file holds
    // everything, and "immutable" reads it with no companion files at all.
    const bool hasWal = exists(path + "-wal");
    // The immutable try is left out when a -wal file exists, because it would ignore the commits
    // that are only in there.
    for (const char* query : {"?mode=ro", hasWal ? nullptr : "?mode=ro&immutable=1"}) {
        if (!query) continue;
        int rc = sqlite3_open_v2(fileUri(path, query).c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
        std::string verdict;
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(db_, 1);
            sqlite3_busy_timeout(db_, kFrameWaitMs);
            rc = checkDatabase(verdict);
        }
        // Preparing the query also proves that the table has the expected columns. upsert_ and
        // remove_ stay null, so readOnly_ must keep writePending() from reaching them.
        if (rc == SQLITE_OK && verdict == "ok" &&
            sqlite3_prepare_v3(db_, "SELECT kind, value FROM store WHERE key = ?1", -1,
                               SQLITE_PREPARE_PERSISTENT, &select_, nullptr) == SQLITE_OK) {
            readOnly_ = true;
            return true;
        }
        closeDatabase();
    }
    return false;
}

// On failure the statements already prepared stay set, and the caller has to run closeDatabase()
// to free them.
bool KeyValueStore::prepareStatements(int& code, std::string& fault) {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT kind, value FROM store WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO store (key, kind, value) VALUES (?1, ?2, ?3)"
         " ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value"},
        {&remove_, "DELETE FROM store WHERE key = ?1"},
    };
    for (auto& s : statements) {
        code = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (code != SQLITE_OK) {
            fault = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

// Statements are finalized before their connection is closed; null ones are harmless. pending_ and
// session_ are left alone, as recover() needs them for the next file.
void KeyValueStore::closeDatabase() {
    for (sqlite3_stmt** s : {&select_, &upsert_, &remove_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void KeyValueStore::close() {
    // An open batch is written too, as its commitBatch() would come too late.
    if (db_ && !readOnly_ && !pending_.empty()) {
        sqlite3_busy_timeout(db_, kLongWaitMs);  // the last chance: worth a wait
        writePending();
    }
    if (!pending_.empty()) {
        logWarning(kTag, "%s: %zu change(s) could not be stored before closing", fileName(path_).c_str(),
                   pending_.size());
    }
    // What could not be written is given up here. triedDefault_ keeps its value, so once a store
    // has been opened, later calls do not reopen one by themselves.
    pending_.clear();
    session_.clear();
    batchDepth_ = 0;
    busyReported_ = false;
    readOnly_ = false;
    closeDatabase();
}

// The file must have no open connection here. Success is not returned: callers test whether path
// still exists.
void KeyValueStore::moveAside(const std::string& path, const std::string& fault) {
    std::string target;
    // Finds a number whose file and companion names are all free, because a rename would overwrite
    // an older copy. With ".corrupt-1" taken, the next is ".corrupt-2".
    for (int n = 1;; ++n) {
        target = path + ".corrupt-" + std::to_string(n);
        bool taken = exists(target);
        for (const char* c : kCompanions) taken = taken || exists(target + c);
        if (!taken) break;
    }
    std::error_code ec;
    fs::rename(path, target, ec);
    if (ec) {
        logError(kTag,
                 "%s: unusable (%s) and cannot be moved aside (%s); keeping values in memory this session",
                 fileName(path).c_str(), fault.c_str(), ec.message().c_str());
        return;
    }
    // Moved only after the database itself: the WAL belongs with it, and one left behind would sit
    // beside the fresh store.
    for (const char* c : kCompanions) {
        if (exists(path + c)) fs::rename(path + c, target + c, ec);
    }
    logWarning(kTag, "%s: unusable (%s); moved aside to %s, starting a fresh store", fileName(path).c_str(),
               fault.c_str(), fileName(target).c_str());
}

// Tried once only; after a failure the values live in memory and the open is not repeated on every
// access.
void KeyValueStore::ensureOpen() {
    if (!db_ && !triedDefault_) open(defaultPath());
}

std::optional<KeyValueStore::Value> KeyValueStore::read(const std::string& key) {
    ensureOpen();
    auto p = pending_.find(key);
    // A pending removal returns an empty value here, so the key reads as absent although its row
    // may still be in the file.
    if (p != pending_.end()) return p->second;
    if (!db_) return std::nullopt;

    sqlite3_bind_text64(select_, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    std::optional<Value> result;
    int rc = sqlite3_step(select_);
    if (rc == SQLITE_ROW) {
        result = columnValue(select_, 0);
        if (!result)
            logWarning(kTag, "%s: key '%s' has an unknown type %d", fileName(path_).c_str(), key.c_str(),
                       sqlite3_column_int(select_, 0));
    }
    // Taken before further calls on the connection can replace the message.
    std::string why = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    // Ends the read as well: a statement left in mid-row would hold its snapshot of the database
    // open.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
        // The copy is not used to speed up reads; it is what is left to serve and rewrite if the
        // file is damaged later.
        if (result) session_[key] = *result;
        return result;
    }
    // What this session already knows of the key beats a default.
    if (isDamage(rc)) {
        recover(why);
    } else {
        logWarning(kTag, "%s: cannot read key '%s' (%s)", fileName(path_).c_str(), key.c_str(), why.c_str());
    }
    // recover() may have filled either map, with rows salvaged from the damaged file among them,
    // so both are searched anew.
    auto known = session_.find(key);
    if (known != session_.end()) return known->second;
    p = pending_.find(key);
    return p != pending_.end() ? p->second : std::nullopt;
}

// Expects the kind in the given column and the value in the one after it. An unknown kind gives an
// empty result.
std::optional<KeyValueStore::Value> KeyValueStore::columnValue(sqlite3_stmt* stmt, int column) {
    Kind kind = static_cast<Kind>(sqlite3_column_int(stmt, column));
    switch (kind) {
        case Kind::Integer:
        case Kind::Bool:
            return Value{kind, std::int64_t(sqlite3_column_int64(stmt, column + 1))};
        case Kind::Float:
            return Value{kind, sqlite3_column_double(stmt, column + 1)};
        case Kind::String: {
            const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column + 1));
            // Asked after the text call, so that it counts the bytes of the UTF-8 form. A NULL
            // value becomes an empty string.
            int size = sqlite3_column_bytes(stmt, column + 1);
            return Value{kind, std::string(text ? text : "", text ? std::size_t(size) : 0)};
        }
    }
    return std::nullopt;
}

std::map<std::string, KeyValueStore::Value> KeyValueStore::salvageRows(sqlite3* db) {
    // A scan of the table needs no index, so a damaged index costs nothing;
    // the scan stops at the first page that does not read.
    std::map<std::string, Value> rows;
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM store NOT INDEXED", -1, &scan, nullptr) ==
        SQLITE_OK) {
        // Stops at any code but a row, be it the end or damage, and keeps what was read up to
        // then.
        while (sqlite3_step(scan) == SQLITE_ROW) {
            const char* key = reinterpret_cast<const char*>(sqlite3_column_text(scan, 0));
            std::optional<Value> value = columnValue(scan, 1);
            if (key && value)
                rows.emplace(std::string(key, std::size_t(sqlite3_column_bytes(scan, 0))), std::move(*value));
        }
    }
    sqlite3_finalize(scan);
    return rows;
}

std::map<std::string, KeyValueStore::Value> KeyValueStore::salvage(const std::string& path) {
    sqlite3* db = nullptr;
    std::map<std::string, Value> rows;
    if (exists(path) &&
        sqlite3_open_v2(fileUri(path, "?mode=ro").c_str(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr) == SQLITE_OK) {
        // Closing must not checkpoint: the -wal goes aside as it is.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        rows = salvageRows(db);
    }
    // Needed after a failed open too, which may still leave a handle; closing null does nothing.
    sqlite3_close_v2(db);
    return rows;
}

void KeyValueStore::recover(const std::string& fault) {
    // writePending() below calls back into this method on damage; the flag stops a bad fresh store
    // from starting it all again.
    if (recovering_) return;
    recovering_ = true;
    // Rows the damaged file still gives up join what the session holds (the
    // session's own values win).
    std::size_t salvaged = 0;
    for (auto& [key, value] : salvageRows(db_)) {
        // A pending removal counts as well, so a key removed in this session does not come back
        // from the old file.
        if (session_.count(key) || pending_.count(key)) continue;
        session_.emplace(key, std::move(value));
        ++salvaged;
    }
    // Comes after the last read from the damaged file and before the rename, which needs it
    // closed.
    closeDatabase();
    moveAside(path_, "damaged while in use: " + fault);
    int code = SQLITE_OK;
    std::string why;
    if (!exists(path_) && openDatabase(path_, code, why)) {
        // emplace() leaves existing entries alone, so newer changes and removals are not
        // overwritten by session values.
        for (const auto& [key, value] : session_) pending_.emplace(key, value);  // pending changes stay newer
        const std::size_t count = pending_.size();
        if (writePending())
            logWarning(kTag,
                       "%s: %zu value(s) of this session written to the fresh store (%zu read back from "
                       "the damaged one)",
                       fileName(path_).c_str(), count, salvaged);
    } else if (!exists(path_)) {
        logError(kTag, "%s: a fresh store cannot be created (%s); keeping values in memory this session",
                 fileName(path_).c_str(), why.c_str());
    }
    // With no connection, read() looks only in pending_, so the session's values must be there to
    // be found.
    if (!db_)
        for (const auto& [key, value] : session_) pending_.emplace(key, value);
    recovering_ = false;
}

// An empty value deletes the row, and deleting a key that is not there succeeds too.
int KeyValueStore::writeOne(const std::string& key, const std::optional<Value>& value) {
    sqlite3_stmt* stmt = value ? upsert_ : remove_;
    sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
    if (value) {
        sqlite3_bind_int(stmt, 2, int(value->kind));
        if (const auto* i = std::get_if<std::int64_t>(&value->data)) {
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const auto* d = std::get_if<double>(&value->data)) {
            sqlite3_bind_double(stmt, 3, *d);
        } else {
            const std::string& s = std::get<std::string>(value->data);
            sqlite3_bind_text64(stmt, 3, s.data(), s.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
        }
    }
    int rc = sqlite3_step(stmt);
    // A statement must be reset before it can be bound again for the next key.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    // Neither statement returns rows, so SQLITE_DONE is success; it is mapped to SQLITE_OK because
    // the loop in writePending() goes on only with that.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// All or nothing: pending_ is left whole on an ordinary failure, so the next call tries every
// change again. True means nothing is left to write.
bool KeyValueStore::writePending() {
    if (pending_.empty()) return true;
    if (!db_ || readOnly_) return false;
    // IMMEDIATE takes the write lock at once, so a lock held elsewhere shows here, before the
    // first row is written.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = pending_.begin(); rc == SQLITE_OK && it != pending_.end(); ++it)
        rc = writeOne(it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        // Some errors make SQLite roll back by itself, and a failed BEGIN leaves nothing to undo.
        // Autocommit is off only while a transaction is still open.
        if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        if (isDamage(rc) && !recovering_) {
            recover(why);
            // recover() has already tried to write the changes to the fresh store; an empty
            // pending_ tells that it worked.
            return pending_.empty();
        }
        if ((rc & 0xFF) == SQLITE_READONLY) {
            becomeReadOnly(why);
            return false;
        }
        // A lock held elsewhere may last: said once, until the changes go through.
        if (!isBusy(rc) || !busyReported_)
            logWarning(kTag, "%s: %zu change(s) not stored (%s); they will be retried",
                       fileName(path_).c_str(), pending_.size(), why.c_str());
        busyReported_ = busyReported_ || isBusy(rc);
        return false;
    }
    if (busyReported_) logInfo(kTag, "%s: the delayed changes are stored", fileName(path_).c_str());
    busyReported_ = false;
    // Only after the COMMIT do changes count as known from the file. Removed keys leave session_,
    // or recover() would write them back.
    for (auto& [key, value] : pending_) {
        if (value)
            session_[key] = std::move(*value);
        else
            session_.erase(key);
    }
    pending_.clear();
    return true;
}

// True means the change has reached the file. False does not mean it is lost: it stays in pending_
// and can be read from there.
bool KeyValueStore::store(const std::string& key, Value value) {
    ensureOpen();
    // A later change to the same key replaces the earlier one, so a batch writes each key once.
    pending_[key] = std::move(value);
    if (batchDepth_ > 0) return false;  // written by commitBatch()
    if (!db_) {
        logWarning(kTag, "key '%s' kept in memory only: no store is open", key.c_str());
        return false;
    }
    if (readOnly_) return false;  // said once, at open
    return writePending();
}

bool KeyValueStore::toInteger(const Value& v, std::int64_t& out) {
    if (const auto* i = std::get_if<std::int64_t>(&v.data)) {
        out = *i;
        return true;
    }
    if (const auto* d = std::get_if<double>(&v.data)) {
        // Truncated toward zero; NaN, infinities and values beyond 64 bits do not convert.
        if (!std::isfinite(*d) || *d >= 9223372036854775808.0 || *d < -9223372036854775808.0) return false;
        // 3.9 gives 3 and -3.9 gives -3. The upper bound above is 2^63 itself, excluded because
        // the largest 64-bit integer has no exact double; -2^63 fits and is let through.
        out = static_cast<std::int64_t>(*d);
        return true;
    }
    return false;
}

std::int64_t KeyValueStore::getInteger64ForKey(const std::string& key, std::int64_t def) {
    std::optional<Value> v = read(key);
    std::int64_t i = 0;
    return (v && toInteger(*v, i)) ? i : def;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int def) {
    std::optional<Value> v = read(key);
    std::int64_t i = 0;
    if (!v || !toInteger(*v, i)) return def;
    // A stored 3000000000 does not fit a 32-bit int and gives the default rather than a cut-off
    // number.
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return def;
    return static_cast<int>(i);
}

bool KeyValueStore::setIntegerForKey(const std::string& key, int value) {
    return store(key, Value{Kind::Integer, std::int64_t(value)});
}

bool KeyValueStore::setInteger64ForKey(const std::string& key, std::int64_t value) {
    return store(key, Value{Kind::Integer, value});
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool def) {
    std::optional<Value> v = read(key);
    if (!v) return def;
    if (const auto* i = std::get_if<std::int64_t>(&v->data)) return *i != 0;
    // Any number but zero is true, so 0.5 is; NaN and strings give the default.
    if (const auto* d = std::get_if<double>(&v->data)) return std::isnan(*d) ? def : *d != 0.0;
    return def;
}

bool KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    return store(key, Value{Kind::Bool, std::int64_t(value ? 1 : 0)});
}

double KeyValueStore::getDoubleForKey(const std::string& key, double def) {
    std::optional<Value> v = read(key);
    if (!v) return def;
    if (const auto* d = std::get_if<double>(&v->data)) return *d;
    // Integers beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.
    if (const auto* i = std::get_if<std::int64_t>(&v->data)) return double(*i);
    return def;
}

bool KeyValueStore::setDoubleForKey(const std::string& key, double value) {
    return store(key, Value{Kind::Float, value});
}

double KeyValueStore::getFloatForKey(const std::string& key, double def) {
    return getDoubleForKey(key, def);
}

bool KeyValueStore::setFloatForKey(const std::string& key, double value) {
    return setDoubleForKey(key, value);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& def) {
    std::optional<Value> v = read(key);
    // Numbers are not turned into text; a key of another kind gives the default.
    if (!v || v->kind != Kind::String) return def;
    return std::get<std::string>(v->data);
}

bool KeyValueStore::setStringForKey(const std::string& key, const std::string& value) {
    return store(key, Value{Kind::String, value});
}

bool KeyValueStore::hasKey(const std::string& key) {
    return read(key).has_value();
}

bool KeyValueStore::removeKey(const std::string& key) {
    ensureOpen();
    // Recorded even if the key does not exist, as that is not looked up first.
    pending_[key] = std::nullopt;
    if (!db_ || batchDepth_ > 0) return false;
    return writePending();
}

// True also when there was nothing to write. Inside a batch it does nothing and returns false, so
// the batch stays whole.
bool KeyValueStore::flush() {
    ensureOpen();
    if (!db_ || batchDepth_ > 0) return false;
    return writePending();
}

void KeyValueStore::beginBatch() {
    // Has to come before the count goes up: opening runs close(), which sets batchDepth_ back to
    // 0.
    ensureOpen();
    ++batchDepth_;
}

bool KeyValueStore::commitBatch() {
    if (batchDepth_ == 0) {
        logWarning(kTag, "commitBatch() without beginBatch()");
        return flush();
    }
    // Batches nest and only the outermost commit writes: after two begins the first commit leaves
    // the depth at 1 and returns false, the second reaches 0 and flushes.
    if (--batchDepth_ > 0) return false;
    return flush();
}

}  // namespace engine
