// Log: tagged lines to stderr ("[W] Plist: file.plist: ..."). Tests install a
// sink to capture lines; the engine never throws across the game, it logs and
// returns a safe value.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

using LogSink = std::function<void(LogLevel, std::string_view tag, std::string_view message)>;

void logMessage(LogLevel level, std::string_view tag, std::string_view message);
// printf-style helpers
void logDebug(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logInfo(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logWarning(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void logError(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// Replaces the sink (null restores stderr); returns the previous one.
LogSink setLogSink(LogSink sink);
// Lines below this level are dropped (default Info; HS_LOG_LEVEL=debug lowers it).
void setLogLevel(LogLevel level);
LogLevel logLevel();

}  // namespace engine
