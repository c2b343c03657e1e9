// The desktop executable end to end: headless on SDL's offscreen driver, and
// in a real X window under Xvfb when xvfb-run is installed.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace
