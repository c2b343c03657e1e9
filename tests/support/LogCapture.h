// LogCapture: collects the engine's log lines while in scope, so tests can
// check that bad content is reported ("names the file and the fault").
#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace testsupport {

class LogCapture {
public:
    struct Line {
        engine::LogLevel level;
        std::string tag;
        std::string message;
    };

    LogCapture() {
        previous_ = engine::setLogSink([this](engine::LogLevel l, std::string_view tag, std::string_view msg) {
            lines_.push_back({l, std::string(tag), std::string(msg)});
        });
    }
    ~LogCapture() { engine::setLogSink(std::move(previous_)); }

    const std::vector<Line>& lines() const { return lines_; }
    // True when some line at warning level or above contains every given piece.
    bool hasWarning(std::initializer_list<std::string> pieces) const {
        for (const Line& line : lines_) {
            if (line.level < engine::LogLevel::Warning) continue;
            std::string all = line.tag + ": " + line.message;
            bool ok = true;
            for (const std::string& p : pieces) ok = ok && all.find(p) != std::string::npos;
            if (ok) return true;
        }
        return false;
    }
    std::size_t warningCount() const {
        std::size_t n = 0;
        for (const Line& line : lines_) n += line.level >= engine::LogLevel::Warning;
        return n;
    }
    void clear() { lines_.clear(); }

private:
    std::vector<Line> lines_;
    engine::LogSink previous_;
};

}  // namespace testsupport
