// The content tool's sheet viewer on a small fixture sheet: the contact sheet
// shows every frame in name order inside its untrimmed box, the viewer plays
// the named animation, and bad input is refused with a message.
#include <gtest/gtest.h>
#include <png.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/PngWriter.h"

namespace fs = std::filesystem;

namespace {

// Runs the built sheet tool as a separate process on a sheet generated for each test, then judges
// it by its exit status, its output and the pictures it writes. The fixture paints four solid
// colours into one page and describes them in a plist, so a frame can later be found in a decoded
// PNG by colour alone. Tests first call the tool, then read its picture, and only then measure
// boxes in it. The run log is shared by the helpers and holds the latest run only.
const fs::path kTool = fs::path(HS_BINARY_DIR) / "tools" / "hstool" / "hollowstrike-tool";

struct Rgb {
    int r, g, b;
};
// Frames of solid colour: each 30x40 trimmed out of a 40x60 picture, 5 pixels
// from its left, 15 from its top (so 5 from its bottom).
struct FixtureFrame {
    const char* name;
    Rgb color;
};
// The order is deliberately not name order, so a grid that merely kept the sheet's order would
// fail. A frame's index here also sets its cell on the page and its slot in the contact sheet
// test's boxes.
const FixtureFrame kFrames[] = {
    {"walk1.png", {255, 0, 0}},
    {"walk10.png", {0, 0, 255}},
    {"idle.png", {255, 255, 0}},
    {"walk2.png", {0, 255, 0}},
};

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    // Rows are packed with three bytes a pixel and no padding. The point must lie inside the
    // picture.
    const std::uint8_t* at(int x, int y) const { return &rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
    // Each channel may be off by up to 7, so 66 matches 59 to 73.
    bool is(int x, int y, Rgb c) const {
        const std::uint8_t* p = at(x, y);
        return std::abs(p[0] - c.r) < 8 && std::abs(p[1] - c.g) < 8 && std::abs(p[2] - c.b) < 8;
    }
    // Bounding box of the pixels of one colour in [x0, x1).
    struct Box {
        // The limits start inside out so that the first match sets all four. When nothing matches,
        // count stays 0 and right stays -1.
        int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, count = 0;
    };
    // A negative x1 means the picture's right edge. The box's right and bottom are the last
    // matching pixels, so a width is right - left + 1.
    Box find(Rgb c, int x0 = 0, int x1 = -1) const {
        Box box;
        if (x1 < 0) x1 = width;
        for (int y = 0; y < height; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!is(x, y, c)) continue;
                box.left = std::min(box.left, x);
                box.right = std::max(box.right, x);
                box.top = std::min(box.top, y);
                box.bottom = std::max(box.bottom, y);
                ++box.count;
            }
        }
        return box;
    }
};

bool readPng(const fs::path& path, Picture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
    // The format has to be set before PNG_IMAGE_SIZE, which works out the buffer from it, and
    // before the final read, which converts to it.
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr) != 0;
}

class SheetToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_SKIP() << kTool << " is not built";
        // The process id and test name keep tests running side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() / ("hs_sheet_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_ / "HD");
        writeFixture(dir_ / "HD");
    }
    void TearDown() override {
        // With an error code, a failed removal does not throw out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void writeFixture(const fs::path& folder) {
        // Four cells of 32 pixels, each with a 30 pixel frame and a transparent gap of 2; the
        // second frame covers columns 32 to 61.
        const int w = 32 * 4, h = 40;
        std::vector<std::uint8_t> page(static_cast<std::size_t>(w) * h * 4, 0);
        std::string frames;
        int i = 0;
        for (const FixtureFrame& f : kFrames) {
            for (int y = 0; y < 40; ++y) {
                for (int x = i * 32; x < i * 32 + 30; ++x) {
                    std::uint8_t* p = &page[(static_cast<std::size_t>(y) * w + x) * 4];
                    p[0] = static_cast<std::uint8_t>(f.color.r);
                    p[1] = static_cast<std::uint8_t>(f.color.g);
                    p[2] = static_cast<std::uint8_t>(f.color.b);
                    p[3] = 255;
                }
            }
            // The offset follows from the trim: the kept part's centre is at (5 + 15, 15 + 20) =
            // (20, 35), the full picture's at (20, 30). It lies 5 pixels lower, which is -5 with y
            // pointing up.
            frames += "<key>" + std::string(f.name) + "</key><dict><key>frame</key><string>{{" +
                      std::to_string(i * 32) +
                      ",0},{30,40}}</string><key>offset</key><string>{0,-5}</string>"
                      "<key>rotated</key><false/><key>sourceColorRect</key><string>{{5,15},{30,40}}</string>"
                      "<key>sourceSize</key><string>{40,60}</string></dict>";
            ++i;
        }
        ASSERT_TRUE(engine::PngWriter::write((folder / "fixture.png").string(), page.data(), w, h));
        std::ofstream plist(folder / "fixture.plist");
        plist << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist "
                 "version=\"1.0\"><dict><key>frames</key><dict>"
              << frames
              << "</dict><key>metadata</key><dict><key>format</key><integer>2</integer>"
                 "<key>textureFileName</key><string>fixture.png</string><key>size</key><string>{128,40}</"
                 "string>"
                 "</dict></dict></plist>\n";
    }

    // The arguments go to the shell as they are, so callers quote their paths. Returns the tool's
    // exit status, or -1 if it did not exit normally. Each call overwrites run.log.
    int tool(const std::string& args) {
        const std::string suppressions = std::string(HS_SOURCE_DIR) + "/tests/platform/data/lsan.supp";
        const std::string command = "LSAN_OPTIONS=suppressions='" + suppressions + "' '" + kTool.string() +
                                    "' sheet " + args + " >'" + (dir_ / "run.log").string() + "' 2>&1";
        int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const {
        std::ifstream in(dir_ / "run.log");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
};

TEST_F(SheetToolTest, ContactSheetShowsEveryFrameInNameOrderInItsUntrimmedBox) {
    const fs::path out = dir_ / "contact.png";
    // The sheet is named relative to the resource folder here; the viewer test passes its full
    // path instead.
    ASSERT_EQ(tool("HD/fixture.plist --resources '" + dir_.string() + "' --contact '" + out.string() + "'"),
              0)
        << log();
    Picture pic;
    ASSERT_TRUE(readPng(out, pic)) << log();

    // Every frame is there whole (30x40), in natural order: idle, walk1 /
    // walk2, walk10 (two columns of two).
    Picture::Box boxes[4];
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kFrames[i].name);
        boxes[i] = pic.find(kFrames[i].color);
        EXPECT_EQ(boxes[i].right - boxes[i].left + 1, 30);
        EXPECT_EQ(boxes[i].bottom - boxes[i].top + 1, 40);
    }
    // These names follow the order of kFrames, not the grid, and must change with it.
    const auto &walk1 = boxes[0], &walk10 = boxes[1], &idle = boxes[2], &walk2 = boxes[3];
    EXPECT_LT(idle.left, walk1.left);
    EXPECT_EQ(idle.top, walk1.top);
    EXPECT_LT(walk1.bottom, walk2.top);
    // Plain text order would put walk10 before walk2; comparing the numbers puts 2 first.
    EXPECT_LT(walk2.left, walk10.left) << "walk10 sorted before walk2";
    EXPECT_EQ(walk2.top, walk10.top);

    // The trimmed pixels sit where the untrimmed picture had them: the box
    // colour shows 5 pixels left and right, 15 above and 5 below.
    const Rgb boxColour{66, 66, 80};
    // Testing the last pixel inside and the first one outside pins the box's edge: 5 + 30 + 5
    // gives the full width of 40, and 15 + 40 + 5 the height of 60.
    EXPECT_TRUE(pic.is(idle.left - 5, idle.top, boxColour));
    EXPECT_FALSE(pic.is(idle.left - 6, idle.top, boxColour));
    EXPECT_TRUE(pic.is(idle.right + 5, idle.top, boxColour));
    EXPECT_TRUE(pic.is(idle.left, idle.top - 15, boxColour));
    EXPECT_FALSE(pic.is(idle.left, idle.top - 16, boxColour));
    EXPECT_TRUE(pic.is(idle.left, idle.bottom + 5, boxColour));
    EXPECT_FALSE(pic.is(idle.left, idle.bottom + 6, boxColour));

    // Names are drawn under the boxes (light pixels between the rows).
    Picture::Box text = pic.find({230, 230, 230});
    EXPECT_GT(text.count, 100);
    EXPECT_GT(text.bottom, idle.bottom);
}

TEST_F(SheetToolTest, ViewerPlaysTheNamedAnimationBesideTheGrid) {
    const fs::path shot = dir_ / "view.png";
    // At one animation frame a second, three rendered frames should leave the walk on its first
    // picture.
    ASSERT_EQ(tool("'" + (dir_ / "HD" / "fixture.plist").string() +
                   "' --animation walk --fps 1 --headless --frames 3 --screenshot '" + shot.string() + "'"),
              0)
        << log();
    Picture pic;
    ASSERT_TRUE(readPng(shot, pic)) << log();
    // walk1 (red) appears twice: in the grid and as the animation's first
    // frame in the panel on the right of the grid.
    Picture::Box inGrid = pic.find({0, 0, 255});  // walk10, the grid's right-hand column
    // Without a match, right would be -1 and the search below would start at column 9, taking in
    // the grid's own walk1.
    ASSERT_GT(inGrid.count, 0);
    // walk1 stands in the same grid column as walk10, so starting past that column leaves only the
    // panel's copy.
    Picture::Box player = pic.find({255, 0, 0}, inGrid.right + 10);
    // The exact count of 1200 means the frame is drawn whole and unscaled.
    EXPECT_EQ(player.count, 30 * 40) << "the animation panel does not show walk1";
}

TEST_F(SheetToolTest, BadInputIsRefusedWithAMessage) {
    const std::string sheet = "'" + (dir_ / "HD" / "fixture.plist").string() + "'";
    struct Case {
        std::string args;
        int status;
        const char* message;
    };
    // Status 2 goes with a malformed command line, 1 with a well-formed one whose sheet, folder or
    // frames are not there. For the animation "run" the message names run1.png, the first frame
    // looked for.
    const Case cases[] = {
        {"", 2, "usage"},
        {sheet + " --fps 0", 2, "usage"},
        {sheet + " --size 12", 2, "--size"},
        {"'" + (dir_ / "missing.plist").string() + "' --contact x.png", 1, "cannot be loaded"},
        {sheet + " --animation run --contact '" + (dir_ / "x.png").string() + "'", 1, "no frame 'run1.png'"},
        {sheet + " --animation run --headless --frames 1", 1, "no frame 'run1.png'"},
        {"HD/fixture.plist --resources '" + (dir_ / "nowhere").string() + "'", 1, "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        EXPECT_EQ(tool(c.args), c.status) << log();
        // The log is read again for each case, so the message must come from this run.
        EXPECT_NE(log().find(c.message), std::string::npos) << log();
    }
}

}  // namespace
