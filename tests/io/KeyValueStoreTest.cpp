/*
 * Runs KeyValueStore on real SQLite files in temporary directories. A test opens a store, sets
 * values and reads them back; to prove that something reached the disk it closes the store and
 * opens the same path with a second object. The failure tests damage, block or lock the file
 * first, then check the return values, the warnings and which files are left. SQLite is also
 * called directly, to inspect the file, plant a foreign table and hold a lock.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>

#include "TempDir.h"
#include "engine/io/KeyValueStore.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;

namespace {

TEST(KeyValueStore, KeepsTypedValuesAndGivesDefaults) {
    iotest::TempDir tmp;
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "settings.db"));

    EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY", 7), 7);
    EXPECT_TRUE(store.getBoolForKey("PLAY_SOUNDS", true));
    EXPECT_EQ(store.getFloatForKey("FACEBOOK_SHARE", 1.5), 1.5);
    EXPECT_EQ(store.getStringForKey("LEVELS_UNLOCKED", "1"), "1");
    // Asking with a default must not store that default.
    EXPECT_FALSE(store.hasKey("CURRENT_MONEY"));

    // Written as a subtraction because 2147483648 does not fit an int, and the minus sign is
    // applied only after the literal has its type.
    EXPECT_TRUE(store.setIntegerForKey("CURRENT_MONEY", -2147483647 - 1));
    EXPECT_TRUE(store.setInteger64ForKey("BIG", INT64_MAX));
    EXPECT_TRUE(store.setBoolForKey("PLAY_SOUNDS", false));
    EXPECT_TRUE(store.setDoubleForKey("RATIO", 0.1));
    EXPECT_TRUE(store.setStringForKey("WEAPONS_OBTAINED", "1@0|3@2"));
    // The explicit length carries the value past its NUL; built from a plain literal it would end
    // there.
    const std::string odd("caf\xc3\xa9 \0 'quoted' \"x\" ; DROP TABLE store; --", 42);
    // Quotes and SQL in both the key and the value have to come back as plain data; pasted into a
    // statement, they would break it or alter the table.
    const std::string hostileKey = "k'); DELETE FROM store; --";
    EXPECT_TRUE(store.setStringForKey(hostileKey, odd));
    EXPECT_TRUE(store.flush());

    EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY", 7), -2147483647 - 1);
    EXPECT_EQ(store.getInteger64ForKey("BIG"), INT64_MAX);
    EXPECT_FALSE(store.getBoolForKey("PLAY_SOUNDS", true));
    EXPECT_EQ(store.getDoubleForKey("RATIO"), 0.1);
    EXPECT_EQ(store.getStringForKey("WEAPONS_OBTAINED"), "1@0|3@2");
    EXPECT_EQ(store.getStringForKey(hostileKey), odd);
    EXPECT_EQ(store.getStringForKey("WEAPONS_OBTAINED "), "");  // keys are exact

    // Numbers convert among themselves; strings and numbers do not mix.
    EXPECT_EQ(store.getIntegerForKey("PLAY_SOUNDS", 5), 0);
    // The stored -2147483648 is not zero, so it reads as true.
    EXPECT_TRUE(store.getBoolForKey("CURRENT_MONEY"));
    EXPECT_EQ(store.getIntegerForKey("BIG", 5), 5);  // does not fit an int
    EXPECT_EQ(store.getIntegerForKey("WEAPONS_OBTAINED", 5), 5);
    EXPECT_EQ(store.getStringForKey("CURRENT_MONEY", "d"), "d");
    EXPECT_TRUE(store.setDoubleForKey("NEG", -2.9));
    // The fraction is cut off towards zero: -2.9 gives -2, where rounding down would give -3.
    EXPECT_EQ(store.getIntegerForKey("NEG"), -2);

    // A value changes type with its setter; removal brings the default back.
    EXPECT_TRUE(store.setStringForKey("CURRENT_MONEY", "lots"));
    // The key now holds a string, so the number stored earlier must not show through and the
    // default of 3 comes back.
    EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY", 3), 3);
    EXPECT_TRUE(store.removeKey("CURRENT_MONEY"));
    EXPECT_FALSE(store.hasKey("CURRENT_MONEY"));
}

TEST(KeyValueStore, TimestampsAndValuesSurviveReopening) {
    iotest::TempDir tmp;
    const double now = double(std::time(nullptr));
    // At this size a 32-bit float moves in steps of 256, so the quarter survives only if the Float
    // setter and getter carry a double all the way.
    const double future = 4102444800.0 + 0.25;  // 2100-01-01, with a fraction
    {
        KeyValueStore store;
        ASSERT_TRUE(store.open(tmp / "settings.db"));
        store.setFloatForKey("FACEBOOK_SHARE", now);
        store.setFloatForKey("LATER", future);
        store.setIntegerForKey("TOTAL_MONEY", 1234);
        store.setStringForKey("LANGUAGE", "ca");
        store.setBoolForKey("GONE", true);
        // Set and removed in the same session, so the check after reopening shows that the removal
        // holds in the file and not just in memory.
        store.removeKey("GONE");
        store.close();
    }
    // This object has seen none of the setters, so what it returns was read from the file.
    KeyValueStore store;
    ASSERT_TRUE(store.open(tmp / "settings.db"));
    EXPECT_EQ(long(store.getFloatForKey("FACEBOOK_SHARE")), long(now));
    EXPECT_EQ(store.getFloatForKey("LATER"), future);
    EXPECT_EQ(store.getIntegerForKey("TOTAL_MONEY"), 1234);
    EXPECT_EQ(store.getStringForKey("LANGUAGE"), "ca");
    EXPECT_FALSE(store.hasKey("GONE"));

    // The file is a WAL database.
    sqlite3* db = nullptr;
    // WAL mode is recorded in the database file itself, so a separate plain connection can ask for
    // it.
    ASSERT_EQ(sqlite3_open((tmp / "settings.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &stmt, nullptr);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The text belongs to the statement and must be compared before it is finalized; the statement
    // in turn must be finalized before sqlite3_close, which otherwise refuses to close.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)), "wal");
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(KeyValueStore, FindsItsFolderFromTheEnvironmentAndCreatesIt) {
    struct Case {
        const char* dataDir;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    // HS_DATA_DIR wins and is used as it stands, and an empty one counts as unset. Next comes
    // XDG_DATA_HOME with /hollowstrike added, but only if it is absolute: relative/share is passed
    // over. Last is .local/share/hollowstrike under HOME.
    const Case cases[] = {
        {"/tmp/hs-data", "/x/share", "/home/p", "/tmp/hs-data"},
        {nullptr, "/x/share", "/home/p", "/x/share/hollowstrike"},
        {"", "/x/share", "/home/p", "/x/share/hollowstrike"},
        {nullptr, "relative/share", "/home/p", "/home/p/.local/share/hollowstrike"},
        {nullptr, nullptr, "/home/p", "/home/p/.local/share/hollowstrike"},
    };
    // Copies the value, because the pointer from getenv may not outlive a later setenv. The
    // optional keeps an unset variable apart from an empty one, so that put can restore either.
    auto saved = [](const char* name) {
        const char* v = std::getenv(name);
        return v ? std::optional<std::string>(v) : std::nullopt;
    };
    auto put = [](const char* name, const std::optional<std::string>& v) {
        if (v) {
            setenv(name, v->c_str(), 1);
        } else {
            unsetenv(name);
        }
    };
    const auto dataDir = saved("HS_DATA_DIR"), xdg = saved("XDG_DATA_HOME"), home = saved("HOME");
    for (const Case& c : cases) {
        // A std::string cannot be built from a null pointer, so null becomes nullopt here, which
        // put turns into unsetenv.
        put("HS_DATA_DIR", c.dataDir ? std::optional<std::string>(c.dataDir) : std::nullopt);
        put("XDG_DATA_HOME", c.xdg ? std::optional<std::string>(c.xdg) : std::nullopt);
        put("HOME", std::string(c.home));
        // EXPECT rather than ASSERT: leaving the test here would skip the restoring below, and the
        // environment is shared by the whole process.
        EXPECT_EQ(KeyValueStore::defaultDirectory(), c.expected);
        EXPECT_EQ(KeyValueStore::defaultPath(), c.expected + "/settings.db");
    }
    put("HS_DATA_DIR", dataDir);
    put("XDG_DATA_HOME", xdg);
    put("HOME", home);

    iotest::TempDir tmp;
    KeyValueStore store;
    // Neither a nor a/b exists yet, so open has to create both levels.
    ASSERT_TRUE(store.open(tmp / "a/b/settings.db"));
    EXPECT_TRUE(store.setIntegerForKey("X", 1));
    EXPECT_TRUE(fs::is_regular_file(tmp / "a/b/settings.db"));
}

// A damaged store is set aside with its companions and a fresh one begins.
TEST(KeyValueStore, MovesADamagedStoreAsideAndStartsFresh) {
    iotest::TempDir tmp;
    const std::string db = tmp / "settings.db";

    // Not a database at all, with stale companions.
    const std::string junk(4096, 'x');
    tmp.write("settings.db", junk);
    tmp.write("settings.db-wal", "old wal");
    tmp.write("settings.db-shm", "old shm");
    {
        testsupport::LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.open(db));
        EXPECT_TRUE(log.hasWarning({"Store", "settings.db", "moved aside to settings.db.corrupt-1"}));
        EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY", 9), 9);
        EXPECT_TRUE(store.setIntegerForKey("CURRENT_MONEY", 10));
        store.close();
    }
    EXPECT_EQ(iotest::readAll(db + ".corrupt-1"), junk);
    // SQLite finds a WAL by adding -wal to the database name, so the companions need the new name
    // to stay paired with the damaged file. Left behind, they would sit beside the fresh store.
    EXPECT_EQ(iotest::readAll(db + ".corrupt-1-wal"), "old wal");  // the WAL travels untouched
    EXPECT_TRUE(fs::exists(db + ".corrupt-1-shm"));  // (its index is rebuilt by SQLite, so only moved)
}

// Files SQLite opens but that are no usable store: each is set aside in turn.
TEST(KeyValueStore, MovesAsideEveryKindOfUnusableFile) {
    iotest::TempDir tmp;
    const std::string db = tmp / "settings.db";
    // Adds keys to whatever the path holds by now, since the cases share one folder. Closing
    // matters: SQLite copies the WAL into the main file when the last connection closes, so the
    // pages to be patched are really there. The ASSERT leaves only this lambda, not the test.
    auto makeStore = [&](int keys) {
        KeyValueStore store;
        ASSERT_TRUE(store.open(db));
        for (int i = 0; i < keys; ++i)
            store.setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        store.close();
    };
    // Overwrites bytes in place. Opening for both reading and writing keeps the rest of the file;
    // writing alone would truncate it.
    auto patch = [&](std::size_t offset, const std::string& bytes) {
        std::fstream f(db, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(std::streamoff(offset));
        f.write(bytes.data(), std::streamsize(bytes.size()));
    };
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* fault;
        bool rowsStillRead;  // the fresh store starts with them
    };
    const Case cases[] = {
        {"overwritten page",
         [&] {
             makeStore(400);
             // With 4096-byte pages, offset 12288 is the start of page 4.
             patch(3 * 4096, std::string(4096, '\xA5'));
         },
         "malformed", false},  // the scan stops at the page
        {"damaged free-space list",
         [&] {
             makeStore(400);
             // In a b-tree page, bytes 1 and 2 give the offset of the first free block. 0x5555 is
             // 21845, past the end of a 4096-byte page, yet the rows themselves are untouched.
             patch(3 * 4096 + 1, "\x55\x55");
         },
         "integrity_check", true},
        {"newer schema format",
         [&] {
             makeStore(1);
             // Offset 44 of the header holds the schema format as a big-endian 32-bit number.
             // SQLite knows formats 1 to 4, so 9 is refused.
             patch(44, std::string("\0\0\0\x09", 4));
         },
         "unsupported file format", false},
        {"someone else's table",
         [&] {
             fs::remove(db);
             sqlite3* other = nullptr;
             sqlite3_open(db.c_str(), &other);
             // The name matches but the columns do not, so the fault appears once a column is
             // asked for by name.
             sqlite3_exec(other, "CREATE TABLE store (a, b)", nullptr, nullptr, nullptr);
             sqlite3_close(other);
         },
         "no such column", false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Done before the capture begins, so lines logged while the file is being built are not
        // counted as the result of open.
        c.damage();
        testsupport::LogCapture log;
        KeyValueStore store;
        EXPECT_TRUE(store.open(db));
        // Files set aside by earlier cases stay in the folder, so the number must climb from 1 to
        // 4 instead of replacing one of them.
        const std::string aside = "settings.db.corrupt-" + std::to_string(++n);
        EXPECT_TRUE(log.hasWarning({"Store", c.fault, "moved aside to " + aside}))
            << log.lines().at(0).message;
        EXPECT_TRUE(fs::exists(tmp / aside));
        // key399 is the last key that makeStore(400) writes.
        EXPECT_EQ(store.hasKey("key399"), c.rowsStillRead);
        EXPECT_TRUE(store.setIntegerForKey("CURRENT_MONEY", 11));
        EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 11);
    }
}

// A store that cannot be reached (but is not damaged) is left alone; the
// session goes on from memory and every write reports that it was not stored.
TEST(KeyValueStore, UnreachableStoreKeepsValuesInMemoryAndSaysSo) {
    iotest::TempDir tmp;
    fs::create_directories(tmp / "settings.db");  // a folder where the file should be
    testsupport::LogCapture log;
    KeyValueStore store;
    EXPECT_FALSE(store.open(tmp / "settings.db"));
    EXPECT_TRUE(log.hasWarning({"Store", "settings.db", "cannot be opened"}));
    // False here means not stored on disk; the value itself is kept, as the next line shows.
    EXPECT_FALSE(store.setIntegerForKey("CURRENT_MONEY", 50));
    EXPECT_EQ(store.getIntegerForKey("CURRENT_MONEY"), 50);
    EXPECT_FALSE(store.flush());
    EXPECT_TRUE(fs::is_directory(tmp / "settings.db"));
    EXPECT_FALSE(fs::exists(tmp / "settings.db.corrupt-1"));
}

// A write refused by SQLite (here: another connection holds the write lock)
// is reported, stays visible, and is stored by a later flush.
TEST(KeyValueStore, RetriesAWriteThatCouldNotBeStored) {
    iotest::TempDir tmp;
    const std::string path = tmp / "settings.db";
    KeyValueStore store;
    ASSERT_TRUE(store.open(path));
    ASSERT_TRUE(store.setIntegerForKey("A", 1));

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first write
    // and block nobody.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        testsupport::LogCapture log;
        EXPECT_FALSE(store.setIntegerForKey("A", 2));  // waits for the busy timeout, then gives up
        EXPECT_TRUE(log.hasWarning({"Store", "not stored"}));
    }
    EXPECT_EQ(store.getIntegerForKey("A"), 2);
    // Frees the write lock; while it is held, the flush below would be refused as well.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    EXPECT_TRUE(store.flush());
    store.close();
    // The file held 1 before the lock, so reading 2 through a new object proves that the flush
    // wrote the retried value.
    KeyValueStore again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.getIntegerForKey("A"), 2);
}

}  // namespace
