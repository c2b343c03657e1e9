// hollowstrike-tool plist2json: the JSON the content authors see.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <sstream>

#include "Command.h"
#include "TempDir.h"

namespace {

struct Result {
    // Stays -1 when no command of that name is registered, which no test expects as a status.
    int status = -1;
    std::string out, err;
};

// Runs a registered command with stdout and stderr sent to files.
Result runTool(const std::vector<std::string>& args, const iotest::TempDir& tmp) {
    Result r;
    // The command runs inside the test process, so its output has to be caught by swapping
    // descriptors 1 and 2.
    const auto& commands = hstool::Command::all();
    auto it = commands.find(args.at(0));
    if (it == commands.end()) return r;
    // Text already buffered must go to the real streams before the swap, or it would land in the
    // files and be taken for the command's output.
    std::fflush(stdout);
    std::fflush(stderr);
    // Copies of the real descriptors, needed to put them back afterwards.
    const int savedOut = dup(1), savedErr = dup(2);
    std::FILE* out = std::fopen((tmp / "stdout.txt").c_str(), "w");
    std::FILE* err = std::fopen((tmp / "stderr.txt").c_str(), "w");
    dup2(fileno(out), 1);
    dup2(fileno(err), 2);
    r.status = it->second->run(std::vector<std::string>(args.begin() + 1, args.end()));
    // Flushed while the files are still in place; later, the buffered rest would go to the
    // restored streams and be missing from the result.
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(savedOut, 1);
    dup2(savedErr, 2);
    close(savedOut);
    close(savedErr);
    std::fclose(out);
    std::fclose(err);
    r.out = iotest::readAll(tmp / "stdout.txt");
    r.err = iotest::readAll(tmp / "stderr.txt");
    return r;
}

TEST(Plist2Json, PrintsTheTreeInOrderWithNumbersWhereTheTextIsANumber) {
    iotest::TempDir tmp;
    const std::string file = tmp.write("lvl_0_0.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
	<key>zebra</key><string>tab	"quoted" back\slash caf&#233; &#1;)"
                                                        "\xff"
                                                        R"(</string>
	<key>apple</key><integer>012</integer>
	<key>neg</key><integer>-42</integer>
	<key>huge</key><integer>+000123456789012345678901234567890</integer>
	<key>word</key><integer>ten</integer>
	<key>half</key><real>.5</real>
	<key>whole</key><real>3</real>
	<key>inf</key><real>1e999</real>
	<key>flags</key><array><true/><false/></array>
	<key>when</key><date>2012-05-01T10:00:00Z</date>
	<key>blob</key><data>
	  aGVs
	  bG8=
	</data>
	<key>empty</key><dict/>
	<key>none</key><array/>
</dict>
</plist>
)");
    Result r = runTool({"plist2json", file}, tmp);
    // JSON allows neither leading zeros nor a bare .5, so 012 becomes 12 and .5 becomes 0.5. The
    // huge integer keeps all its digits, while 1e999 overflows a double and stays as text in
    // quotes. None of this changes the exit status.
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, R"({
  "zebra": "tab\t\"quoted\" back\\slash café \u0001\ufffd",
  "apple": 12,
  "neg": -42,
  "huge": 123456789012345678901234567890,
  "word": "ten",
  "half": 0.5,
  "whole": 3.0,
  "inf": "1e999",
  "flags": [
    true,
    false
  ],
  "when": "2012-05-01T10:00:00Z",
  "blob": "aGVsbG8=",
  "empty": {},
  "none": []
}
)");
    // The first questionable number is pointed out, without failing.
    EXPECT_NE(
        r.err.find(
            "lvl_0_0.plist: warning: line 7: <integer> +000123456789012345678901234567890 does not fit"),
        std::string::npos)
        << r.err;
}

TEST(Plist2Json, ReportsErrorsOnStderrWithExitStatusOne) {
    iotest::TempDir tmp;
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;
    };
    tmp.write("bad.plist", "<plist>\n<dict>\n<key>a</key>\n</dict>\n</plist>\n");
    tmp.write("empty.plist", "");
    // Status 1 means the file could not be converted, 2 that the command was given no file or more
    // than one.
    const Case cases[] = {
        {{"plist2json", tmp / "bad.plist"}, 1, "bad.plist: line 3: <key> 'a' without a value"},
        {{"plist2json", tmp / "empty.plist"}, 1, "empty.plist: empty file"},
        {{"plist2json", tmp / "missing.plist"}, 1, "missing.plist: no such file"},
        {{"plist2json", tmp.path()}, 1, "not a regular file"},
        {{"plist2json"}, 2, "usage: hollowstrike-tool plist2json FILE"},
        {{"plist2json", "a", "b"}, 2, "usage: hollowstrike-tool plist2json FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.back());
        Result r = runTool(c.args, tmp);
        EXPECT_EQ(r.status, c.status);
        // Nothing may reach stdout on failure, so a redirected result never holds half a tree.
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
}

}  // namespace
