// The store under kill -9: a child process writes increasing values in a loop
// and reports each one to the parent once flush() has confirmed it; the parent
// kills the child at random moments, reopens the store and expects every
// reported value and a store that opens cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <thread>
#include <vector>

#include "TempDir.h"
#include "engine/io/KeyValueStore.h"
#include "support/LogCapture.h"

using engine::KeyValueStore;

namespace {

std::string keyFor(int round, int value) {
    return "r" + std::to_string(round) + "_" + std::to_string(value);
}

[[noreturn]] void writer(const std::string& path, int round, int reportFd) {
    engine::setLogSink([](engine::LogLevel, std::string_view, std::string_view) {});
    KeyValueStore store;
    if (!store.open(path)) _exit(3);
    for (int value = 1; value < 1000000; ++value) {
        // Several separate changes per step, so kills land between and inside them.
        bool ok = store.setIntegerForKey(keyFor(round, value), value);
        ok = store.setStringForKey("LAST", std::to_string(value)) && ok;
        ok = store.setFloatForKey("STAMP", 1700000000.0 + value) && ok;
        ok = store.flush() && ok;
        if (!ok) _exit(4);
        if (write(reportFd, &value, sizeof value) != sizeof value) _exit(5);
    }
    _exit(0);
}

// Reads one report; false on end of stream or after a generous timeout.
bool readReport(int fd, int& value, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0) return false;
    return read(fd, &value, sizeof value) == sizeof value;
}

TEST(StoreCrash, EveryFlushedValueSurvivesKillNine) {
    iotest::TempDir tmp;
    const std::string path = tmp / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);

    const int kRounds = 30;
    std::vector<std::vector<int>> reported(kRounds);
    for (int round = 0; round < kRounds; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(path, round, fds[1]);
        }
        close(fds[1]);

        // Kill after a random number of confirmed steps (sometimes none), a
        // random moment into the next one.
        const int killAfter = int(random() % 25);
        int value = 0;
        for (int n = 0; n < killAfter && readReport(fds[0], value, 20000); ++n)
            reported[round].push_back(value);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        // Reports already in the pipe were confirmed before the kill.
        while (readReport(fds[0], value, 0)) reported[round].push_back(value);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

        testsupport::LogCapture log;
        KeyValueStore store;
        ASSERT_TRUE(store.open(path));
        EXPECT_EQ(log.warningCount(), 0u) << log.lines()[0].message;
        for (int r = 0; r <= round; ++r) {
            for (int v : reported[r]) ASSERT_EQ(store.getIntegerForKey(keyFor(r, v), -1), v) << keyFor(r, v);
        }
        if (!reported[round].empty()) {
            const int last = reported[round].back();
            EXPECT_GE(std::stoi(store.getStringForKey("LAST", "0")), last);
            EXPECT_GE(store.getFloatForKey("STAMP"), 1700000000.0 + last);
        }
        store.close();
    }
    std::size_t total = 0;
    for (const auto& r : reported) total += r.size();
    EXPECT_GT(total, std::size_t(kRounds)) << "too few confirmed writes to mean anything";
    for (const auto& entry : std::filesystem::directory_iterator(tmp.path())) {
        EXPECT_EQ(entry.path().filename().string().find(".corrupt"), std::string::npos) << entry.path();
    }
}

}  // namespace
