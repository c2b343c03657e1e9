// The store against damage the open-time check used to miss, damage that
// shows while it is in use, a folder it cannot write, and a lock another
// program holds.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "TempDir.h"
#include "engine/io/KeyValueStore.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

// A store as a few sessions of play leave it, closed (everything in the file).
void makeProgress(const std::string& path) {
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    for (const char* key : {"CURRENT_ENDLESS_MODE", "DEFAULT_WEAPON", "LAST_STAGE_PLAYED", "TOTAL_MONEY"})
        store.setIntegerForKey(key, 3);
    store.setIntegerForKey("CURRENT_MONEY", 4500);
    store.setStringForKey("LEVELS_UNLOCKED", "1|1|1|0");
    store.close();
}

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Runs sql on its own connection; the first column of the first row, or "".
std::string query(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* stmt = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_text(stmt, 0))
        out = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return out;
}

}  // namespace

// One changed byte in the key index: the structure is sound, so quick_check
// passes, but the key is no longer found through the index and its value
// would read as missing. The open-time check sees it and the fresh store
// keeps every row.
TEST(StoreDamage, ADamagedKeyIndexIsFoundAtOpenAndNoProgressIsLost) {
    iotest::TempDir tmp;
    const std::string path = tmp / "settings.db";
    makeProgress(path);
    const long page =
        std::stol(query(path, "SELECT rootpage FROM sqlite_master WHERE name = 'sqlite_autoindex_store_1'"));
    std::string bytes = readAll(path);
    const std::size_t at = bytes.find("CURRENT_MONEY", std::size_t(page - 1) * 4096);
    ASSERT_LT(at, std::size_t(page) * 4096) << "the key's index entry";
    bytes[at + 12] = 'Z';  // CURRENT_MONEZ: still in order among its neighbours
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    ASSERT_EQ(query(path, "PRAGMA quick_check"), "ok");
    ASSERT_EQ(query(path, "SELECT value FROM store WHERE key = 'CURRENT_MONEY'"), "") << "the silent miss";

    testsupport::LogCapture log;
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    EXPECT_TRUE(log.hasWarning({"Store", "integrity_check", "moved aside to settings.db.corrupt-1"}));
    EXPECT_TRUE(log.hasWarning({"Store", "6 value(s) read back"}));
    EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 4500);
    EXPECT_EQ(store.getStringForKey("LEVELS_UNLOCKED"), "1|1|1|0");
    EXPECT_EQ(store.getIntegerForKey("TOTAL_MONEY"), 3);
    EXPECT_TRUE(fs::exists(tmp / "settings.db.corrupt-1"));
}

// Damage that appears while the store is open (here another connection
// points the key index at the table's pages) is met by the next read or
// write: the file goes aside once, and the fresh store holds what the
// session read and wrote, plus the rows the damaged file still gives.
TEST(StoreDamage, DamageFoundInUseMovesTheFileAsideAndWritesTheSessionBack) {
    for (bool byWrite : {false, true}) {
        SCOPED_TRACE(byWrite ? "found by a write" : "found by a read");
        iotest::TempDir tmp;
        const std::string path = tmp / "settings.db";
        makeProgress(path);
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        ASSERT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 4500);
        ASSERT_TRUE(store.setStringForKey("WEAPONS_OBTAINED", "1@0|3@1"));

        const std::string version = query(path, "PRAGMA schema_version");
        sqlite3* other = nullptr;
        sqlite3_open(path.c_str(), &other);
        sqlite3_exec(
            other,
            ("PRAGMA writable_schema = ON; UPDATE sqlite_master SET rootpage = (SELECT rootpage FROM "
             "sqlite_master WHERE name = 'store') WHERE name = 'sqlite_autoindex_store_1'; "
             "PRAGMA schema_version = " +
             std::to_string(std::stol(version) + 1))
                .c_str(),
            nullptr, nullptr, nullptr);
        sqlite3_close(other);

        testsupport::LogCapture log;
        if (byWrite) {
            EXPECT_TRUE(store.setIntegerForKey("CURRENT_MONEY", 4000)) << "stored in the fresh file";
        } else {
            EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 4500) << "the session's value, not a default";
        }
        EXPECT_TRUE(
            log.hasWarning({"Store", "damaged while in use", "moved aside to settings.db.corrupt-1"}));
        EXPECT_TRUE(log.hasWarning({"Store", "written to the fresh store"}));
        EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), byWrite ? 4000 : 4500);
        store.close();

        log.clear();
        KeyValueStore next;
        ASSERT_TRUE(next.open(path));
        EXPECT_TRUE(log.lines().empty()) << "the fresh store is sound: " << log.lines().at(0).message;
        EXPECT_EQ(next.getIntegerForKey("CURRENT_MONEY"), byWrite ? 4000 : 4500);
        EXPECT_EQ(next.getStringForKey("WEAPONS_OBTAINED"), "1@0|3@1");
        EXPECT_EQ(next.getStringForKey("LEVELS_UNLOCKED"), "1|1|1|0") << "read back from the damaged file";
        EXPECT_TRUE(fs::exists(tmp / "settings.db.corrupt-1"));
        EXPECT_FALSE(fs::exists(tmp / "settings.db.corrupt-2")) << "moved aside once";
    }
}

// A store that can be read but not written: its folder is read-only, or
// SQLite cannot make the WAL's shared-memory file beside it (a folder in its
// place does that even for root). The progress is read; changes stay in
// memory, said once; the file is left as it was.
TEST(StoreDamage, AStoreThatCannotBeWrittenIsReadAndChangesStayInMemory) {
    struct Setup {
        const char* what;
        bool needsNonRoot;
        void (*lock)(const iotest::TempDir&);
        void (*unlock)(const iotest::TempDir&);
    } setups[] = {
        {"no shared-memory file", false,
         [](const iotest::TempDir& t) { fs::create_directory(t / "settings.db-shm"); },
         [](const iotest::TempDir& t) { fs::remove(t / "settings.db-shm"); }},
        {"read-only folder", true,
         [](const iotest::TempDir& t) {
             fs::permissions(t.path(), fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const iotest::TempDir& t) { fs::permissions(t.path(), fs::perms::owner_all); }},
    };
    for (const Setup& s : setups) {
        SCOPED_TRACE(s.what);
        if (s.needsNonRoot && geteuid() == 0) continue;  // root writes anywhere
        iotest::TempDir tmp;
        const std::string path = tmp / "settings.db";
        makeProgress(path);
        const std::string before = readAll(path);
        s.lock(tmp);
        {
            testsupport::LogCapture log;
            KeyValueStore store;
            ASSERT_TRUE(store.open(path));
            EXPECT_TRUE(store.isReadOnly());
            EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 4500);
            EXPECT_EQ(store.getStringForKey("LEVELS_UNLOCKED"), "1|1|1|0");
            EXPECT_FALSE(store.setIntegerForKey("CURRENT_MONEY", 100)) << "not stored";
            EXPECT_FALSE(store.setIntegerForKey("TOTAL_MONEY", 7));
            EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 100) << "kept for the session";
            EXPECT_EQ(log.lines().size(), 1u) << (log.lines().empty() ? "" : log.lines().back().message);
            EXPECT_TRUE(log.hasWarning({"Store", "settings.db", "kept in memory only"}));
            store.close();
        }
        s.unlock(tmp);
        EXPECT_EQ(readAll(path), before);
        EXPECT_FALSE(fs::exists(tmp / "settings.db.corrupt-1"));
    }
}

// Another program holds the write lock: writes give up at once (no frame
// waits the old 2 s), are said once, keep their latest values in memory,
// and all go to the file with the first write after the lock is gone.
TEST(StoreDamage, ALockedStoreDoesNotHoldUpWritesAndStoresThemLater) {
    iotest::TempDir tmp;
    const std::string path = tmp / "settings.db";
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        testsupport::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(store.setIntegerForKey("CURRENT_MONEY", 1));
        EXPECT_FALSE(store.setStringForKey("LEVELS_UNLOCKED", "1|1"));
        EXPECT_FALSE(store.setIntegerForKey("CURRENT_MONEY", 3));
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        RecordProperty("three_locked_writes_ms", std::to_string(ms));  // figure for the reliability page
        EXPECT_EQ(log.lines().size(), 1u) << "said once";
        EXPECT_TRUE(log.hasWarning({"Store", "not stored", "retried"}));
        EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 3);
        EXPECT_EQ(store.getStringForKey("LEVELS_UNLOCKED"), "1|1");
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_TRUE(store.setIntegerForKey("TOTAL_MONEY", 9));
    store.close();

    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.getIntegerForKey("CURRENT_MONEY"), 3);
    EXPECT_EQ(again.getStringForKey("LEVELS_UNLOCKED"), "1|1");
    EXPECT_EQ(again.getIntegerForKey("TOTAL_MONEY"), 9);
}
