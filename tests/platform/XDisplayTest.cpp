// The desktop executable on a real X display (Xvfb with a small window
// manager), driven from outside as a player would: the pointer clicks from
// the main menu to a level, and F11 switches a running level to full screen
// and back. A shell script beside the game does the driving with xdotool
// (real X input events) and copies Xvfb's screen, which it keeps in a file,
// at the moments to look at; the game's log says which screen is showing.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"

namespace fs = std::filesystem;

namespace {

const fs::path kGame = fs::path(HS_BINARY_DIR) / "app" / "hollowstrike";
constexpr int kScreenWidth = 1280, kScreenHeight = 1024;

std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A picture of the X screen, 8-bit RGBA rows, top first.
struct Picture {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    bool black(int x, int y) const {
        const std::uint8_t* p = at(x, y);
        return p[0] <= 6 && p[1] <= 6 && p[2] <= 6;
    }
    // Share of black pixels on the line of n pixels from (x, y) in steps of (dx, dy).
    double blackShare(int x, int y, int dx, int dy, int n) const {
        int count = 0;
        for (int i = 0; i < n; ++i, x += dx, y += dy) count += black(x, y);
        return static_cast<double>(count) / n;
    }
};

// Reads the XWD file Xvfb keeps its screen in (-fbdir): a big-endian header
// of 25 words, the window name, the colour map, then ZPixmap rows of 32-bit
// pixels in the byte order the header gives.
Picture readXwd(const fs::path& path) {
    Picture picture;
    const std::string data = readText(path);
    if (data.size() < 100) return picture;
    auto word = [&data](std::size_t index) {
        const auto* b = reinterpret_cast<const unsigned char*>(data.data()) + index * 4;
        return (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[1]} << 16) | (std::uint32_t{b[2]} << 8) | b[3];
    };
    const std::uint32_t headerSize = word(0), format = word(2), width = word(4), height = word(5);
    const std::uint32_t byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12);
    const std::uint32_t colours = word(19);
    const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
    if (format != 2 || bitsPerPixel != 32 || width == 0 || height == 0 || bytesPerLine < width * 4 ||
        data.size() < start + static_cast<std::size_t>(bytesPerLine) * height)
        return picture;
    picture.width = static_cast<int>(width);
    picture.height = static_cast<int>(height);
    picture.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (std::uint32_t y = 0; y < height; ++y)
        for (std::uint32_t x = 0; x < width; ++x) {
            const auto* p = reinterpret_cast<const unsigned char*>(data.data()) + start +
                            static_cast<std::size_t>(y) * bytesPerLine + x * 4;
            // 0x00RRGGBB: least significant byte first (0) or most (1).
            std::uint8_t* out = &picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            out[0] = byteOrder == 0 ? p[2] : p[1];
            out[1] = byteOrder == 0 ? p[1] : p[2];
            out[2] = byteOrder == 0 ? p[0] : p[3];
            out[3] = 255;
        }
    return picture;
}

// A window's place on the screen, as the script wrote it (xdotool's --shell output).
struct Place {
    int x = -1, y = -1, width = 0, height = 0;
};

Place readPlace(const fs::path& path) {
    Place place;
    std::istringstream in(readText(path));
    std::string line;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const int value = std::atoi(line.c_str() + eq + 1);
        if (key == "X") place.x = value;
        if (key == "Y") place.y = value;
        if (key == "WIDTH") place.width = value;
        if (key == "HEIGHT") place.height = value;
    }
    return place;
}

// Steps every script shares. The game runs in the background, its log in
// game.log; each step gives up (exit 3) when the game never gets there.
constexpr const char* kScriptHelpers = R"sh(
set -u
log="$DIR/game.log"
evilwm -fn fixed >"$DIR/wm.log" 2>&1 &
sleep 0.5
start() {
    "$GAME" --resources "$RESOURCES" "$@" >"$log" 2>&1 &
    GAME_PID=$!
    WID=$(xdotool search --sync --pid "$GAME_PID" | head -n 1)
}
fail() { echo "$1"; kill "$GAME_PID" 2>/dev/null; exit 3; }
# Waits until the game's log has the line, at most 30 s.
waitfor() {
    n=0
    until grep -qF -- "$1" "$log"; do
        n=$((n + 1)); [ "$n" -le 300 ] || fail "the game never logged: $1"
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before: $1"
        sleep 0.1
    done
}
# Waits until the window has the size, at most 10 s.
waitsize() {
    n=0
    until xdotool getwindowgeometry --shell "$WID" | grep -qx "WIDTH=$1" &&
          xdotool getwindowgeometry --shell "$WID" | grep -qx "HEIGHT=$2"; do
        n=$((n + 1)); [ "$n" -le 100 ] || fail "the window never became $1x$2"
        sleep 0.1
    done
}
# A left click at a point of the window (pixels from its top-left corner).
# No --sync: it waits for a motion, and there is none when the pointer is
# there already; the server takes the move before the press all the same.
click() { xdotool mousemove --window "$WID" "$1" "$2" click 1; }
# The X screen as it is now, and where the window is.
snap() {
    cp "$FB/Xvfb_screen0" "$DIR/$1.xwd"
    xdotool getwindowgeometry --shell "$WID" >"$DIR/$1.place"
}
quit() { kill "$GAME_PID"; wait "$GAME_PID"; }
)sh";

class XDisplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kGame)) GTEST_SKIP() << kGame << " is not built";
        for (const char* tool : {"xvfb-run", "xdotool", "evilwm"})
            if (std::system(("command -v " + std::string(tool) + " >/dev/null 2>&1").c_str()) != 0)
                GTEST_SKIP() << tool << " is not installed (./hs setup installs it)";
        dir_ = fs::temp_directory_path() / ("hs_x_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "fb");
        fs::create_directories(screenshots());
    }
    void TearDown() override {
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }

    static fs::path screenshots() { return fs::path(HS_BINARY_DIR) / "screenshots"; }

    // Runs the steps on a fresh X display of kScreenWidth x kScreenHeight with
    // a black root; the exit code of the script.
    int drive(const std::string& steps) {
        const fs::path script = dir_ / "steps.sh";
        std::ofstream(script) << kScriptHelpers << steps << "\nquit\n";
        const fs::path resources = fs::is_directory(HS_RESOURCE_DIR) ? fs::path(HS_RESOURCE_DIR) : dir_;
        const std::string suppressions = std::string(HS_SOURCE_DIR) + "/tests/platform/data/lsan.supp";
        const std::string command =
            "cd '" + dir_.string() + "' && env -u SDL_VIDEODRIVER SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy" +
            " LSAN_OPTIONS=suppressions='" + suppressions + "' HS_DATA_DIR='" + dir_.string() + "' DIR='" +
            dir_.string() + "' FB='" + (dir_ / "fb").string() + "' GAME='" + kGame.string() +
            "' RESOURCES='" + resources.string() + "' xvfb-run -a -s '-screen 0 " +
            std::to_string(kScreenWidth) + "x" + std::to_string(kScreenHeight) + "x24 -br -fbdir " +
            (dir_ / "fb").string() + "' sh '" + script.string() + "' >'" + (dir_ / "steps.log").string() +
            "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string logs() const {
        return "steps:\n" + readText(dir_ / "steps.log") + "\ngame:\n" + readText(dir_ / "game.log");
    }
    // The snapshot taken as name, kept as a PNG in the build tree's screenshots.
    Picture snapshot(const std::string& name, const std::string& png) const {
        Picture picture = readXwd(dir_ / (name + ".xwd"));
        if (!picture.rgba.empty()) {
            EXPECT_TRUE(engine::PngWriter::write((screenshots() / (png + ".png")).string(),
                                                 picture.rgba.data(), picture.width, picture.height, false,
                                                 false));
        }
        return picture;
    }
    Place place(const std::string& name) const { return readPlace(dir_ / (name + ".place")); }

    // No black band along any edge of the window's rectangle on the screen.
    static void expectWindowFilled(const Picture& p, const Place& w, const std::string& what) {
        ASSERT_GE(w.x, 0) << what;
        ASSERT_LE(w.x + w.width, p.width) << what;
        ASSERT_LE(w.y + w.height, p.height) << what;
        const struct {
            const char* name;
            double black;
        } edges[] = {
            {"left column", p.blackShare(w.x, w.y, 0, 1, w.height)},
            {"right column", p.blackShare(w.x + w.width - 1, w.y, 0, 1, w.height)},
            {"top row", p.blackShare(w.x, w.y, 1, 0, w.width)},
            {"bottom row", p.blackShare(w.x, w.y + w.height - 1, 1, 0, w.width)},
        };
        for (const auto& e : edges)
            EXPECT_LT(e.black, 0.9) << "the " << e.name << " of " << what << " is black";
    }

    fs::path dir_;
};

// The pointer alone, from the intro to the first level (through the
// tutorial a fresh player is shown first): each click lands on the button's
// place in a 960x640 window, where canvas points are pixels (y down).
TEST_F(XDisplayTest, ThePointerClicksFromTheMainMenuToALevel) {
    ASSERT_EQ(drive(R"sh(
start --size 960x640
waitfor "showing the intro"; sleep 1
click 480 320                                   # a click skips the intro
waitfor "showing the main menu"; sleep 1
click 775 350                                   # Play
waitfor "showing mode selection"; sleep 1
click 480 218                                   # Normal mode
waitfor "showing stage selection"; sleep 1
click 480 330                                   # the first stage
waitfor "showing level selection"; sleep 1
click 168 158                                   # its first level
waitfor "showing the tutorial"                  # a first level opens with it
n=0
until grep -qF "showing the loading screen" "$log"; do
    n=$((n + 1)); [ "$n" -le 8 ] || fail "the tutorial never let go"
    sleep 1; click 480 576                      # Continue, page after page
done
waitfor "showing the game board"; sleep 1.5
snap level
)sh"),
              0)
        << logs();
    const std::string log = readText(dir_ / "game.log");
    EXPECT_NE(log.find("video driver 'x11'"), std::string::npos) << logs();
    const Picture level = snapshot("level", "xvfb_pointer_level_960x640");
    ASSERT_FALSE(level.rgba.empty()) << logs();
    const Place window = place("level");
    EXPECT_EQ(window.width, 960);
    EXPECT_EQ(window.height, 640);
    expectWindowFilled(level, window, "the level");
}

// F11 in a running level: the window fills the screen and the picture is
// drawn for the new size at once (a fraction of a second later the whole
// screen is the game's, not the old picture in a corner or black); F11 again
// gives the window back at its size, drawn whole.
TEST_F(XDisplayTest, F11RedrawsALevelForTheNewSizeAtOnceAndBack) {
    ASSERT_EQ(drive(R"sh(
start --size 1024x768 --level 1-1
waitfor "showing the game board"; sleep 1
snap windowed
xdotool mousemove --window "$WID" 512 384
xdotool key F11
waitfor "frame 1280x1024"; waitsize 1280 1024; sleep 0.3
snap fullscreen
xdotool key F11
waitsize 1024 768; sleep 0.3
snap back
)sh"),
              0)
        << logs();
    const Picture windowed = snapshot("windowed", "xvfb_f11_before_1280x1024");
    const Picture full = snapshot("fullscreen", "xvfb_f11_fullscreen_1280x1024");
    const Picture back = snapshot("back", "xvfb_f11_back_1280x1024");
    ASSERT_FALSE(windowed.rgba.empty() || full.rgba.empty() || back.rgba.empty()) << logs();

    const Place before = place("windowed");
    EXPECT_EQ(before.width, 1024);
    expectWindowFilled(windowed, before, "the window");
    EXPECT_TRUE(windowed.black(2, 2)) << "the screen's corner is bare beside the window";

    const Place screen{0, 0, kScreenWidth, kScreenHeight};
    const Place whole = place("fullscreen");
    EXPECT_EQ(whole.x, 0);
    EXPECT_EQ(whole.y, 0);
    EXPECT_EQ(whole.width, kScreenWidth);
    EXPECT_EQ(whole.height, kScreenHeight);
    expectWindowFilled(full, screen, "the full screen");
    // Drawn for the new size, not the windowed picture left where it was:
    // the old window's edge no longer runs along the same pixels.
    int same = 0;
    for (int y = before.y; y < before.y + before.height; ++y) {
        const std::uint8_t *a = windowed.at(before.x, y), *b = full.at(before.x, y);
        same += a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
    }
    EXPECT_LT(same, before.height / 2) << "the full screen shows the old picture";

    const Place restored = place("back");
    EXPECT_EQ(restored.width, 1024);
    EXPECT_EQ(restored.height, 768);
    expectWindowFilled(back, restored, "the window given back");
    EXPECT_TRUE(back.black(2, 2)) << "the window did not give the screen back";
}

}  // namespace
