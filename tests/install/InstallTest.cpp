// `cmake --install` into a temporary prefix, then the installed game started
// from an unrelated folder: it must find the installed resources by itself,
// reach the main menu and keep its save in the user's data folder.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/io/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

const fs::path kBuild = HS_BINARY_DIR;

std::string inQuotes(const fs::path& p) {
    return "'" + p.string() + "'";
}

class InstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kBuild / "app" / "hollowstrike")) GTEST_SKIP() << "the game is not built";
        if (!fs::is_directory(HS_RESOURCE_DIR)) GTEST_SKIP() << "the content is not built";
        dir_ = fs::temp_directory_path() / ("hs_install_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "elsewhere");
        fs::create_directories(dir_ / "xdg");
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int sh(const std::string& command) {
        const std::string full = command + " >" + inQuotes(dir_ / "run.log") + " 2>&1";
        const int status = std::system(full.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream in(dir_ / "run.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

// How many pixels of the picture are not near-black.
long litPixels(const fs::path& file, int* width, int* height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.c_str())) return -1;
    image.format = PNG_FORMAT_RGB;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) return -1;
    *width = static_cast<int>(image.width);
    *height = static_cast<int>(image.height);
    long lit = 0;
    for (std::size_t i = 0; i + 2 < pixels.size(); i += 3)
        if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 60) ++lit;
    return lit;
}

TEST_F(InstallTest, TheInstalledGameRunsFromAnyFolderAndSavesInTheDataFolder) {
    const fs::path staged = dir_ / "staged";
    ASSERT_EQ(sh("cmake --install " + inQuotes(kBuild) + " --prefix " + inQuotes(staged)), 0) << log();

    // The GNU layout under the prefix.
    for (const char* file : {"bin/hollowstrike", "share/hollowstrike/Resources/creatures.plist",
                             "share/applications/hollowstrike.desktop",
                             "share/icons/hicolor/256x256/apps/hollowstrike.png",
                             "share/icons/hicolor/16x16/apps/hollowstrike.png",
                             "share/metainfo/io.github.hollowstrike.Hollowstrike.metainfo.xml"})
        EXPECT_TRUE(fs::exists(staged / file)) << file;
    int w = 0, h = 0;
    EXPECT_GT(litPixels(staged / "share/icons/hicolor/256x256/apps/hollowstrike.png", &w, &h), 0);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);

    // The prefix is moved after installing: the game must look beside itself.
    const fs::path prefix = dir_ / "moved prefix";
    fs::rename(staged, prefix);

    // From an unrelated folder, no resource option, no HS_DATA_DIR; the intro
    // of a fresh save lasts about 14 s (860 frames), then the main menu.
    const fs::path shot = dir_ / "menu.png";
    const std::string suppressions = std::string(HS_SOURCE_DIR) + "/tests/platform/data/lsan.supp";
    ASSERT_EQ(sh("cd " + inQuotes(dir_ / "elsewhere") + " && env -u HS_DATA_DIR XDG_DATA_HOME=" +
                 inQuotes(dir_ / "xdg") + " SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=" + inQuotes(suppressions) +
                 " " + inQuotes(prefix / "bin/hollowstrike") + " --headless --size 800x480 --frames 1000 --screenshot " +
                 inQuotes(shot)),
              0)
        << log();
    const fs::path resources = prefix / "share/hollowstrike/Resources";
    EXPECT_NE(log().find("resources: " + resources.string()), std::string::npos) << log();
    EXPECT_EQ(log().find("not found"), std::string::npos) << log();

    // The main menu was drawn: a picture, not an empty canvas.
    const long lit = litPixels(shot, &w, &h);
    ASSERT_EQ(w, 800) << log();
    ASSERT_EQ(h, 480);
    EXPECT_GT(lit, 800L * 480 / 4) << "the menu picture is mostly black";

    // The save is in $XDG_DATA_HOME/hollowstrike, and it records the intro as
    // seen, which the game writes as it opens the main menu.
    const fs::path save = dir_ / "xdg" / "hollowstrike" / "settings.db";
    ASSERT_TRUE(fs::exists(save)) << log();
    EXPECT_FALSE(fs::exists(dir_ / "elsewhere" / "settings.db"));
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    ASSERT_TRUE(store->open(save.string()));
    EXPECT_TRUE(store->getBoolForKey("INTRO_SHOWN", false)) << "the game did not reach the main menu";
    store->close();
}

// The desktop entry and the AppStream metadata, with the distributions'
// validators when they are installed.
TEST_F(InstallTest, TheDesktopFilesPassTheirValidators) {
    const fs::path prefix = dir_ / "prefix";
    ASSERT_EQ(sh("cmake --install " + inQuotes(kBuild) + " --prefix " + inQuotes(prefix)), 0) << log();
    bool checked = false;
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        EXPECT_EQ(sh("desktop-file-validate " + inQuotes(prefix / "share/applications/hollowstrike.desktop")), 0)
            << log();
        checked = true;
    } else {
        std::printf("desktop-file-validate (desktop-file-utils) is not installed: .desktop not validated\n");
    }
    if (std::system("command -v appstreamcli >/dev/null 2>&1") == 0) {
        EXPECT_EQ(sh("appstreamcli validate --no-net --pedantic " +
                     inQuotes(prefix / "share/metainfo/io.github.hollowstrike.Hollowstrike.metainfo.xml")),
                  0)
            << log();
        checked = true;
    } else {
        std::printf("appstreamcli (appstream) is not installed: metainfo not validated\n");
    }
    if (!checked) GTEST_SKIP() << "neither validator is installed";
}

}  // namespace
