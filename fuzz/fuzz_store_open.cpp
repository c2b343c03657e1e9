// Fuzz target: opening the key-value store on arbitrary file contents. The
// input is split into the database file and its -wal file; whatever they
// hold, open must give a usable store (moving a damaged one aside) and
// writes must work afterwards (or, for a store opened read-only, be kept in
// memory).
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"
#include "engine/io/KeyValueStore.h"

namespace {

const std::string& workDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-fuzz-store-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

void writeFile(const std::string& path, const char* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc).write(data, std::streamsize(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {  // HS_FUZZ_LOG=1 shows the log when replaying a crash
        if (!std::getenv("HS_FUZZ_LOG"))
            engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)quiet;

    const std::string dir = workDir();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove(entry.path(), ec);

    // First two bytes: the length of the -wal part, taken from the end.
    const char* bytes = reinterpret_cast<const char*>(data);
    std::size_t walSize = size >= 2 ? (std::size_t(data[0]) << 8 | data[1]) : 0;
    bytes += size >= 2 ? 2 : size;
    std::size_t rest = size >= 2 ? size - 2 : 0;
    if (walSize > rest) walSize = rest;
    const std::string path = dir + "/settings.db";
    writeFile(path, bytes, rest - walSize);
    if (walSize > 0) writeFile(path + "-wal", bytes + rest - walSize, walSize);

    engine::KeyValueStore store;
    if (!store.open(path)) std::abort();
    (void)store.getIntegerForKey("CURRENT_MONEY", 0);
    (void)store.getStringForKey("LEVELS_UNLOCKED", "1");
    (void)store.getFloatForKey("FACEBOOK_SHARE", 0.0);
    // A store opened read-only keeps the change in memory and says it was not stored.
    if (store.setIntegerForKey("CURRENT_MONEY", 42) == store.isReadOnly()) std::abort();
    if (store.getIntegerForKey("CURRENT_MONEY", 0) != 42) std::abort();
    store.close();
    return 0;
}
