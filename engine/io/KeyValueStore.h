// KeyValueStore: the persistent typed key-value store that keeps the player's
// progress and options, on SQLite.
//
// Contracts:
// - Values keep their type: integer (64-bit), boolean, float (kept as a
//   double, so a time stamp in seconds since the epoch reads back exactly)
//   and string. A get returns the default when the key is missing or holds a
//   string where a number is asked (or a number where a string is asked);
//   integer, boolean and float convert among themselves (a float read as an
//   integer is truncated toward zero, a non-zero number reads as true); a
//   value that does not fit the asked type gives the default.
// - Every setter is one transaction and returns true only once it is
//   committed to disk (WAL journal, synchronous=FULL). A write that cannot be
//   stored is logged, returns false, stays visible to gets for this session
//   and is retried by the next flush() or write.
// - flush() returns true when everything set so far is on disk.
// - Between beginBatch() and commitBatch() setters and flush() only collect
//   their changes (gets see them at once); commitBatch() writes them all in
//   one transaction, so a crash keeps all of them or none. Batches nest: only
//   the outermost commit writes.
// - Opening checks the file (integrity_check, which also matches every index
//   against its table; quick_check for a store beyond 4 MB). A file that cannot be used for
//   what it holds (damaged, not a database, an unsupported format, a table
//   that is not ours) is renamed aside with its -wal and -shm files
//   ("settings.db.corrupt-1", "settings.db.corrupt-1-wal", ...), logged, and
//   a fresh store is started with the rows of the old one that still read
//   (a table scan, which a damaged index does not stop). Damage that shows later, in a read or a write,
//   is handled the same way, once: the file goes aside, the fresh store gets
//   every value this session read or wrote (and what rows of the damaged
//   file still read), and reads go on from there.
// - A file that cannot be reached (permissions, locked by another process,
//   I/O error, disk full) is left alone. When it can still be read (a
//   read-only folder or file) it is opened read-only: gets read it, changes
//   stay in memory, said once at open. Otherwise the store keeps values in
//   memory for the session and reports every write as not stored.
// - No call waits more than a few milliseconds for a lock another program
//   holds: the change stays pending (said once) and goes with the next
//   write or flush; close() waits up to 2 s for it.
// - Keys are any text; they only ever reach SQLite as bound parameters.
// - One process-wide instance through getInstance(), opened on first use at
//   defaultPath(); tests may create their own instances. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class KeyValueStore {
  public:
    static KeyValueStore* getInstance();

    // $HS_DATA_DIR, else $XDG_DATA_HOME/hollowstrike, else ~/.local/share/hollowstrike.
    static std::string defaultDirectory();
    static std::string defaultPath();  // defaultDirectory() + "/settings.db"

    KeyValueStore();
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating the folder and the file) the store at path, closing any
    // previous one. False when no database could be opened: the store then
    // works from memory for the session.
    bool open(const std::string& path);
    void close();
    bool isOpen() const { return db_ != nullptr; }
    bool isReadOnly() const { return readOnly_; }  // opened to read only: changes stay in memory
    const std::string& path() const { return path_; }

    int getIntegerForKey(const std::string& key, int def = 0);
    bool setIntegerForKey(const std::string& key, int value);
    std::int64_t getInteger64ForKey(const std::string& key, std::int64_t def = 0);
    bool setInteger64ForKey(const std::string& key, std::int64_t value);
    bool getBoolForKey(const std::string& key, bool def = false);
    bool setBoolForKey(const std::string& key, bool value);
    double getFloatForKey(const std::string& key, double def = 0.0);  // double precision
    bool setFloatForKey(const std::string& key, double value);
    double getDoubleForKey(const std::string& key, double def = 0.0);
    bool setDoubleForKey(const std::string& key, double value);
    std::string getStringForKey(const std::string& key, const std::string& def = "");
    bool setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key);
    bool removeKey(const std::string& key);
    bool flush();

    void beginBatch();
    // True once the batch's changes are on disk (always false for an inner batch
    // of a nested pair, whose changes wait for the outermost commit).
    bool commitBatch();
    bool inBatch() const { return batchDepth_ > 0; }

  private:
    enum class Kind { Integer = 1, Bool = 2, Float = 3, String = 4 };
    struct Value {
        Kind kind;
        std::variant<std::int64_t, double, std::string> data;
    };

    static bool toInteger(const Value& v, std::int64_t& out);
    static std::optional<Value> columnValue(sqlite3_stmt* stmt, int column);  // kind, then value
    void ensureOpen();
    bool openDatabase(const std::string& path, int& code, std::string& fault);
    bool prepareStatements(int& code, std::string& fault);
    int checkDatabase(std::string& verdict);  // "ok", or the first fault found
    bool openReadOnly(const std::string& path);
    void becomeReadOnly(const std::string& fault);  // says so, once
    void recover(const std::string& fault);
    static std::map<std::string, Value> salvageRows(sqlite3* db);  // the rows that still read
    static std::map<std::string, Value> salvage(const std::string& path);
    void closeDatabase();
    void moveAside(const std::string& path, const std::string& fault);
    std::optional<Value> read(const std::string& key);
    bool store(const std::string& key, Value value);
    bool writePending();
    int writeOne(const std::string& key, const std::optional<Value>& value);  // an SQLite code

    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    std::string path_;
    bool triedDefault_ = false;
    int batchDepth_ = 0;
    // Changes not yet on disk (nullopt = removal), served to gets first.
    std::map<std::string, std::optional<Value>> pending_;
    // Every value read or stored this session: written back into a fresh
    // store when damage shows in use, and served when a read fails.
    std::map<std::string, Value> session_;
    bool readOnly_ = false;
    bool busyReported_ = false;
    bool recovering_ = false;
};

}  // namespace engine
