// Shared by the fuzz targets of content readers: a quiet log and one scratch
// resource root per process.
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"

namespace fuzzsupport {

// Silences the log unless HS_FUZZ_LOG=1 (to see the messages when replaying a crash).
inline void quietLog() {
    static const bool once = [] {
        if (!std::getenv("HS_FUZZ_LOG"))
            engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
        return true;
    }();
    (void)once;
}

inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return pattern;
    }();
    return dir;
}

inline void writeFile(const std::string& path, const void* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), std::streamsize(size));
}

}  // namespace fuzzsupport
