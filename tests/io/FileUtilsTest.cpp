/*
 * Checks FileUtils' name lookup and file reading against real files and links. The fixture builds
 * the tree afresh for each test, then points one FileUtils at its root and two search paths. The
 * tests look names up or read them, change the paths or the files, and read again, so a lookup
 * remembered from before shows up as wrong contents. Refusals are judged by the captured warnings
 * as well as by the empty result.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "TempDir.h"
#include "engine/io/FileUtils.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using engine::FileUtils;

namespace {

// root/            a.txt, only-root.txt, inlink.txt -> Shaders/s.fsh
// root/HD/         a.txt, sub/b.txt, out.txt -> ../../outside/secret.txt
// root/Shaders/    s.fsh
// outside/         secret.txt
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tmp.write("root/a.txt", "root a");
        tmp.write("root/only-root.txt", "only root");
        tmp.write("root/HD/a.txt", "hd a");
        tmp.write("root/HD/sub/b.txt", "hd b");
        tmp.write("root/Shaders/s.fsh", "shader");
        tmp.write("outside/secret.txt", "secret");
        fs::create_symlink(tmp / "outside/secret.txt", tmp / "root/HD/out.txt");
        // A relative link target is resolved from the folder holding the link, here root/, so this
        // one reaches root/Shaders/s.fsh.
        fs::create_symlink("Shaders/s.fsh", tmp / "root/inlink.txt");
        files.setResourceRoot(tmp / "root");
        files.setSearchPaths({"HD", "Shaders"});
    }

    // Resolves links in the whole path, including those leading to the temporary directory, to
    // match the resolved path a lookup gives. It throws when the file does not exist, so it must
    // not be called for a refused or missing name.
    std::string real(const std::string& name) { return fs::canonical(tmp / name).string(); }

    // Declared before files, so the directory is destroyed after the FileUtils that points into
    // it.
    iotest::TempDir tmp;
    FileUtils files;
};

TEST_F(FileUtilsTest, LooksInSearchPathsInOrderThenRootAndRefusesEscapes) {
    struct Case {
        std::string name;
        std::string expected;  // path under tmp, "" when refused or missing
        std::string logged;    // fragment of the log line, "" when none
    };
    const std::string root = tmp / "root";
    // Climbing out by a relative name and ending up outside by a link or an absolute name give
    // different messages. For sub/../../../outside/secret.txt tried from root/HD, sub/.. cancels
    // out, the next two steps climb above root, and the name would reach a real file. The name
    // with a NUL needs its length of 10, since a plain literal would stop at a.txt, which exists.
    const Case cases[] = {
        {"a.txt", "root/HD/a.txt", ""},  // the search path wins over the root
        {"s.fsh", "root/Shaders/s.fsh", ""},
        {"only-root.txt", "root/only-root.txt", ""},
        {"sub/b.txt", "root/HD/sub/b.txt", ""},
        {"sub/../a.txt", "root/HD/a.txt", ""},
        {"./sub//b.txt", "root/HD/sub/b.txt", ""},
        {"inlink.txt", "root/Shaders/s.fsh", ""},  // a link that stays inside is fine
        {root + "/Shaders/s.fsh", "root/Shaders/s.fsh", ""},
        {root + "/HD/../a.txt", "root/a.txt", ""},
        {"../outside/secret.txt", "", "leaves the resource root"},
        {"sub/../../../outside/secret.txt", "", "leaves the resource root"},
        {"..", "", "leaves the resource root"},
        {"out.txt", "", "outside the resource root"},  // symlink to outside
        {tmp / "outside/secret.txt", "", "outside the resource root"},
        {root + "/../outside/secret.txt", "", "outside the resource root"},
        {"missing.txt", "", "not found"},
        {"HD", "", "not found"},  // a folder is not a file
        {"", "", "not a valid file name"},
        {std::string("a.txt\0../x", 10), "", "not a valid file name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("name: " + c.name);
        testsupport::LogCapture log;
        std::string full = files.fullPathForFilename(c.name);
        EXPECT_EQ(full, c.expected.empty() ? "" : real(c.expected));
        if (c.logged.empty()) {
            EXPECT_EQ(log.warningCount(), 0u);
        } else {
            EXPECT_EQ(log.warningCount(), 1u);
            EXPECT_TRUE(log.hasWarning({"FileUtils", c.logged}))
                << (log.lines().empty() ? "" : log.lines()[0].message);
        }
        // Asked after the warnings are counted, so a line logged by this second lookup cannot
        // upset the count.
        EXPECT_EQ(files.isFileExist(c.name), !c.expected.empty());
    }
}

TEST_F(FileUtilsTest, ChangingPathsDropsCachedLookups) {
    EXPECT_EQ(files.getStringFromFile("a.txt"), "hd a");
    files.setSearchPaths({"Shaders"});
    // HD/a.txt is still on disk, so a path kept from the first read would open and give "hd a".
    EXPECT_EQ(files.getStringFromFile("a.txt"), "root a");
    files.setSearchPaths({"HD"});
    EXPECT_EQ(files.getStringFromFile("a.txt"), "hd a");

    // Relative search paths follow a new root; an absolute search path may lie outside it.
    tmp.write("root2/HD/a.txt", "root2 hd a");
    files.setResourceRoot(tmp / "root2");
    EXPECT_EQ(files.getStringFromFile("a.txt"), "root2 hd a");
    files.setSearchPaths({tmp / "outside"});
    EXPECT_EQ(files.getStringFromFile("secret.txt"), "secret");
    // The first test refuses this same absolute name; listing its folder as a search path is what
    // admits it.
    EXPECT_EQ(files.getStringFromFile((tmp / "outside") + "/secret.txt"), "secret");
}

TEST_F(FileUtilsTest, ReadsBytesExactlyAndReportsFailures) {
    // The length keeps the two NULs, and the line ends and 0x1a would expose any text-mode
    // translation.
    const std::string bytes("\x89PNG\r\n\x1a\n\0\0\xff", 11);
    tmp.write("root/HD/pic.png", bytes);
    EXPECT_EQ(files.getDataFromFile("pic.png"), bytes);

    // A cached path whose file went away is looked up again.
    tmp.write("root/pic.png", "root copy");
    fs::remove(tmp / "root/HD/pic.png");
    EXPECT_EQ(files.getDataFromFile("pic.png"), "root copy");

    testsupport::LogCapture log;
    // An empty string could also be the contents of an empty file, so the warnings below, or
    // readFile's return value, tell a failure apart.
    EXPECT_EQ(files.getDataFromFile("nothere.png"), "");
    EXPECT_EQ(files.getStringFromFile("../outside/secret.txt"), "");
    EXPECT_TRUE(log.hasWarning({"nothere.png", "not found"}));
    EXPECT_TRUE(log.hasWarning({"../outside/secret.txt", "leaves the resource root"}));

    std::string out, fault;
    EXPECT_FALSE(files.readFile("nothere.png", out, &fault));
    EXPECT_EQ(fault, "not found");
    EXPECT_EQ(log.warningCount(), 2u);  // readFile itself stays quiet
}

TEST_F(FileUtilsTest, ReadsLargeFilesAndFilesOfUnknownSize) {
    std::string big(300 * 1024 + 7, '\0');
    // Multiplying by 131 alone repeats every 256 bytes; adding i / 977 shifts the pattern, so a
    // block read twice or out of order shows.
    for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>((i * 131 + i / 977) & 0xff);
    tmp.write("root/HD/big.bin", big);
    EXPECT_EQ(files.getDataFromFile("big.bin"), big);

    // /proc files report a size of 0 but have contents.
    FileUtils proc;
    proc.setResourceRoot("/proc/self");
    EXPECT_NE(proc.getStringFromFile("status").find("Name:"), std::string::npos);
}

TEST_F(FileUtilsTest, AMissingNameIsLookedUpAgainOnceThePathsChange) {
    EXPECT_FALSE(files.isFileExist("late.txt"));
    tmp.write("root/Shaders/late.txt", "late");
    files.purgeCachedEntries();
    EXPECT_EQ(files.getStringFromFile("late.txt"), "late");

    EXPECT_FALSE(files.isFileExist("later.txt"));
    tmp.write("root/HD/later.txt", "later");
    // Setting the search paths has to forget the earlier miss just as the purge above does.
    files.setSearchPaths({"HD"});
    EXPECT_TRUE(files.isFileExist("later.txt"));

    // A search path made after it was set counts as inside once it exists.
    files.setSearchPaths({tmp / "extra"});
    tmp.write("extra/e.txt", "extra");
    EXPECT_EQ(files.getStringFromFile("e.txt"), "extra");
}

}  // namespace
