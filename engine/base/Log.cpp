/*
 * Formats log lines and sends them either to an installed sink or to stderr. The printf-style
 * helpers all go through vlog into logMessage, the single place where the destination is chosen
 * and the level applied. The sink and the level are process-wide state without locking.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

LogSink& sink() {
    // A function-local static is built on first use, so logging works even from constructors that
    // run before main.
    static LogSink s;
    return s;
}

LogLevel initialLevel() {
    const char* env = std::getenv("HS_LOG_LEVEL");
    if (env && std::strcmp(env, "debug") == 0) return LogLevel::Debug;
    if (env && std::strcmp(env, "warning") == 0) return LogLevel::Warning;
    if (env && std::strcmp(env, "error") == 0) return LogLevel::Error;
    // An unset or unrecognised value means Info; the match is case-sensitive.
    return LogLevel::Info;
}

LogLevel& level() {
    // The environment is read once, on first use; later changes go through setLogLevel.
    static LogLevel l = initialLevel();
    return l;
}

char letter(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return 'D';
        case LogLevel::Info: return 'I';
        case LogLevel::Warning: return 'W';
        case LogLevel::Error: return 'E';
    }
    return '?';
}

void vlog(LogLevel l, const char* tag, const char* fmt, va_list ap) {
    char buf[2048];
    // Longer messages are cut to 2047 characters plus the terminator.
    std::vsnprintf(buf, sizeof buf, fmt, ap);
    logMessage(l, tag, buf);
}

}  // namespace

void logMessage(LogLevel l, std::string_view tag, std::string_view message) {
    if (sink()) {                       // a capturing sink sees every line
        sink()(l, tag, message);
        return;
    }
    if (l < level()) return;
    // A string_view need not end in a null character, so the lengths are passed explicitly.
    std::fprintf(stderr, "[%c] %.*s: %.*s\n", letter(l), int(tag.size()), tag.data(), int(message.size()),
                 message.data());
}

#define HS_DEFINE_LOG(name, lvl)                            \
    void name(const char* tag, const char* fmt, ...) {      \
        va_list ap;                                         \
        va_start(ap, fmt);                                  \
        vlog(lvl, tag, fmt, ap);                            \
        va_end(ap);                                         \
    }
HS_DEFINE_LOG(logDebug, LogLevel::Debug)
HS_DEFINE_LOG(logInfo, LogLevel::Info)
HS_DEFINE_LOG(logWarning, LogLevel::Warning)
HS_DEFINE_LOG(logError, LogLevel::Error)
#undef HS_DEFINE_LOG

LogSink setLogSink(LogSink s) {
    LogSink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void setLogLevel(LogLevel l) { level() = l; }
LogLevel logLevel() { return level(); }

}  // namespace engine
