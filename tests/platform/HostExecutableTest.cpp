// The desktop executable end to end: headless on SDL's offscreen driver, and
// in a real X window under Xvfb when xvfb-run is installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(HS_BINARY_DIR) / "app" / "hollowstrike";

struct Png {
    int width = 0, height = 0;
    bool ok = false;
};

Png readPngSize(const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png result;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return result;
    result.width = static_cast<int>(image.width);
    result.height = static_cast<int>(image.height);
    result.ok = true;
    png_image_free(&image);
    return result;
}

// The picture as 8-bit RGBA rows, top first; empty when it cannot be read.
std::vector<std::uint8_t> readPngPixels(const fs::path& path, int& width, int& height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<std::uint8_t> rgba;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return rgba;
    image.format = PNG_FORMAT_RGBA;
    rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) rgba.clear();
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    png_image_free(&image);
    return rgba;
}

// Share of near-black pixels on one line of the picture: n pixels from
// (x, y) in steps of (dx, dy).
double blackShare(const std::vector<std::uint8_t>& rgba, int width, int x, int y, int dx, int dy, int n) {
    int black = 0;
    for (int i = 0; i < n; ++i, x += dx, y += dy) {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        black += p[0] <= 6 && p[1] <= 6 && p[2] <= 6;
    }
    return static_cast<double>(black) / n;
}

class HostExecutableTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
        dir_ = fs::temp_directory_path() / ("hs_exe_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs a shell command with the log of the run kept for the failure message.
    int sh(const std::string& command) {
        // Sanitizer builds: leaks of system libraries are not the game's.
        const std::string suppressions = std::string(HS_SOURCE_DIR) + "/tests/platform/data/lsan.supp";
        const std::string full = "LSAN_OPTIONS=suppressions='" + suppressions + "' " + command + " >'" +
                                 (dir_ / "run.log").string() + "' 2>&1";
        int status = std::system(full.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream in(dir_ / "run.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The built resource tree when the content has been built, else an empty
    // folder (the game then logs every missing picture and carries on).
    std::string game(const std::string& args) const {
        fs::path resources = fs::is_directory(HS_RESOURCE_DIR) ? fs::path(HS_RESOURCE_DIR) : dir_;
        return "'" + kGame.string() + "' --resources '" + resources.string() + "' " + args;
    }

    // Runs the game (arguments without the shell) and gives its peak resident
    // memory in KiB, -1 when it did not exit with 0.
    long peakMemoryOf(std::vector<std::string> args) {
        fs::path resources = fs::is_directory(HS_RESOURCE_DIR) ? fs::path(HS_RESOURCE_DIR) : dir_;
        args.insert(args.begin(), {kGame.string(), "--resources", resources.string()});
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env = {"HS_DATA_DIR=" + dir_.string(), "SDL_AUDIODRIVER=dummy",
                                        "HOME=" + dir_.string()};
        for (const char* keep : {"PATH", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
            if (const char* v = std::getenv(keep)) env.push_back(std::string(keep) + "=" + v);
        std::vector<char*> envp;
        for (std::string& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        const std::string logPath = (dir_ / "run.log").string();
        posix_spawn_file_actions_addopen(&files, 1, logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        pid_t pid = 0;
        int spawned = posix_spawn(&pid, argv[0], &files, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        if (spawned != 0) return -1;
        int status = 0;
        struct rusage usage {};
        if (wait4(pid, &status, 0, &usage) != pid) return -1;
        return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? usage.ru_maxrss : -1;
    }

    fs::path dir_;
};

TEST_F(HostExecutableTest, HeadlessRunWritesAScreenshot) {
    const fs::path shot = dir_ / "headless.png";
    ASSERT_EQ(sh(game("--headless --size 800x480 --frames 3 --screenshot '" + shot.string() + "'")), 0)
        << log();
    Png png = readPngSize(shot);
    ASSERT_TRUE(png.ok) << log();
    EXPECT_EQ(png.width, 800);
    EXPECT_EQ(png.height, 480);
}

// Headless frames are finished each frame, so the GL driver does not pile
// them up: a run three times as long needs no more memory.
TEST_F(HostExecutableTest, AHeadlessSoakStaysFlatInMemory) {
    const long shortRun = peakMemoryOf({"--headless", "--frames", "900"});
    ASSERT_GT(shortRun, 0) << log();
    const long longRun = peakMemoryOf({"--headless", "--frames", "3000"});
    ASSERT_GT(longRun, 0) << log();
    EXPECT_LE(longRun, shortRun * 11 / 10)
        << "900 frames: " << shortRun << " KiB, 3000 frames: " << longRun << " KiB";
}

// A level played by the automatic player from the command line: the exit
// code tells the outcome, and the win is in the save the game left.
TEST_F(HostExecutableTest, TheAutomaticPlayerWinsTheFirstLevelAndExitsWithItsOutcome) {
    ASSERT_EQ(sh("HS_DATA_DIR='" + dir_.string() + "' SDL_AUDIODRIVER=dummy " +
                 game("--headless --level 1-1 --autoplay 1")),
              10)
        << log();
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    ASSERT_TRUE(store->open((dir_ / "settings.db").string())) << log();
    EXPECT_GT(store->getIntegerForKey("CURRENT_MONEY"), 0);
    EXPECT_EQ(store->getIntegerForKey("TOTAL_MONSTERS_KILLED"), 6);
    const std::string unlocked = store->getStringForKey("LEVELS_UNLOCKED");
    EXPECT_EQ(unlocked.substr(0, 4), "1|1|") << "the second level is open";
    store->close();

    // Options the game cannot use are refused before anything starts.
    EXPECT_EQ(sh(game("--headless --level 5-1 --autoplay 1")), 2);
    EXPECT_NE(log().find("--level"), std::string::npos) << log();
    EXPECT_EQ(sh(game("--headless --autoplay 1")), 2);
}

TEST_F(HostExecutableTest, BadOptionsAreRefusedWithUsage) {
    EXPECT_EQ(sh(game("--size big")), 2);
    EXPECT_NE(log().find("--size"), std::string::npos) << log();
    EXPECT_EQ(sh(game("--help")), 0);
    EXPECT_NE(log().find("--screenshot"), std::string::npos) << log();
}

TEST_F(HostExecutableTest, OpensAnXWindowUnderXvfb) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    const fs::path shot = dir_ / "x11.png";
    // The real X11 video driver, not the offscreen one the tests default to.
    ASSERT_EQ(sh("env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                 game("--size 1024x768 --frames 3 --screenshot '" + shot.string() + "'")),
              0)
        << log();
    EXPECT_NE(log().find("video driver 'x11'"), std::string::npos) << "did not run on the X11 driver:\n"
                                                                   << log();
    Png png = readPngSize(shot);
    ASSERT_TRUE(png.ok) << log();
    EXPECT_EQ(png.width, 1024);
    EXPECT_EQ(png.height, 768);
}

TEST_F(HostExecutableTest, UnderXvfbTheMainMenuAndALevelFillWideAndSquareWindows) {
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    struct Shot {
        const char* name;
        const char* size;
        const char* args;  // the main menu follows the intro, about 14.4 s of frames
    } shots[] = {
        {"mainmenu", "2560x1080", "--fixed-step --frames 900"},
        {"level", "2560x1080", "--level 1-1 --fixed-step --frames 90"},
        {"mainmenu", "1024x768", "--fixed-step --frames 900"},
        {"level", "1024x768", "--level 1-1 --fixed-step --frames 90"},
    };
    const fs::path screenshots = fs::path(HS_BINARY_DIR) / "screenshots";
    fs::create_directories(screenshots);
    for (const Shot& s : shots) {
        SCOPED_TRACE(std::string(s.name) + " " + s.size);
        const fs::path shot = screenshots / ("xvfb_" + std::string(s.name) + "_" + s.size + ".png");
        fs::remove(shot);
        // A screen larger than the window, so that it opens at its size.
        ASSERT_EQ(sh("HS_DATA_DIR='" + dir_.string() + "/" + s.name + s.size +
                     "' env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 2600x1500x24' " +
                     game(std::string("--size ") + s.size + " " + s.args + " --screenshot '" + shot.string() + "'")),
                  0)
            << log();
        int w = 0, h = 0;
        const std::vector<std::uint8_t> rgba = readPngPixels(shot, w, h);
        ASSERT_FALSE(rgba.empty()) << log();
        EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), s.size);
        const struct {
            const char* name;
            double black;
        } edges[] = {
            {"left column", blackShare(rgba, w, 0, 0, 0, 1, h)},
            {"right column", blackShare(rgba, w, w - 1, 0, 0, 1, h)},
            {"top row", blackShare(rgba, w, 0, 0, 1, 0, w)},
            {"bottom row", blackShare(rgba, w, 0, h - 1, 1, 0, w)},
        };
        for (const auto& e : edges)
            EXPECT_LT(e.black, 0.9) << "the " << e.name << " is a black band, see " << shot;
    }
}

}  // namespace
