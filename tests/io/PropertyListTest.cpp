/*
 * Feeds XML text to PropertyList::parse and checks the PlistValue tree that comes back, its
 * conversions and its warnings. The form of parse taking a file name returns the tree and logs
 * faults; the form taking an output tree returns a bool and hands over the error text. Further
 * tests read through the shared FileUtils, whose settings they must put back, and send a tree
 * through the writer and the parser again. Defaults are chosen so that they cannot be mistaken for
 * a value that was read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TempDir.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "support/LogCapture.h"

using engine::PlistValue;
using engine::PropertyList;

namespace {

std::string wrap(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n" + body + "\n</plist>\n";
}

std::string nestedArrays(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) s += "<array>";
    for (int i = 0; i < depth; ++i) s += "</array>";
    return s;
}

TEST(PropertyList, ReadsALevelLikeDictionaryWithTypedAccessors) {
    testsupport::LogCapture log;
    PlistValue root = PropertyList::parse(wrap(R"(<dict>
  <key>background</key><string>bg_graveyard.png</string>
  <key>time</key><integer>90</integer>
  <key>speed</key><real>1.25</real>
  <key>darkness</key><true/>
  <key>countAsText</key><string>12</string>
  <key>monsters</key>
  <array>
    <dict><key>type</key><integer>2</integer><key>delay</key><string>0.5</string></dict>
    <dict><key>type</key><integer>5</integer></dict>
  </array>
  <key>zeta</key><string/>
  <key>alpha</key><date>2012-05-01T10:00:00Z</date>
</dict>)"),
                                          "lvl_0_0.plist");
    EXPECT_EQ(log.warningCount(), 0u);
    ASSERT_TRUE(root.isDict());
    // Keys come in file order, not sorted: zeta stays ahead of alpha.
    EXPECT_EQ(root.keys(), (std::vector<std::string>{"background", "time", "speed", "darkness", "countAsText",
                                                     "monsters", "zeta", "alpha"}));
    EXPECT_EQ(root.stringForKey("background"), "bg_graveyard.png");
    EXPECT_EQ(root.intForKey("time"), 90);
    EXPECT_FLOAT_EQ(root.floatForKey("speed"), 1.25f);
    EXPECT_TRUE(root.boolForKey("darkness"));
    EXPECT_EQ(root.intForKey("countAsText"), 12);  // leaves arrive as text
    EXPECT_EQ(root.stringForKey("time"), "90");
    EXPECT_EQ(root.stringForKey("alpha"), "2012-05-01T10:00:00Z");
    EXPECT_TRUE(root.get("zeta").isString());
    // An empty <string/> is a value that is present, so the default is not used.
    EXPECT_EQ(root.stringForKey("zeta", "def"), "");

    const PlistValue& monsters = root.arrayForKey("monsters");
    ASSERT_EQ(monsters.size(), 2u);
    EXPECT_EQ(monsters.at(0).intForKey("type"), 2);
    EXPECT_FLOAT_EQ(monsters.at(0).floatForKey("delay"), 0.5f);
    EXPECT_EQ(monsters.at(1).floatForKey("delay", 3.0f), 3.0f);

    // Missing keys, wrong types and out-of-range indexes give the defaults.
    EXPECT_EQ(root.intForKey("nothing", -1), -1);
    // monsters is an array, so get fails, and at and asInt are then called on what it returned. A
    // failed step still gives something that can be asked further, so a chain needs no checks in
    // between.
    EXPECT_EQ(root.get("monsters").get("x").at(3).asInt(7), 7);
    EXPECT_EQ(monsters.at(9).intForKey("type", 4), 4);
    EXPECT_EQ(root.arrayForKey("background").size(), 0u);
    // The key holds an array, yet the caller gets a dict, so the result can be used without
    // testing its type.
    EXPECT_TRUE(root.dictForKey("monsters").isDict());
    EXPECT_EQ(root.stringForKey("monsters", "def"), "def");
}

TEST(PropertyList, ConvertsLeafTextByTheDocumentedRules) {
    struct Case {
        const char* text;
        int asInt;        // default 99
        double asDouble;  // default -1
        // Three states, because a false that was read and a false that was the default look alike
        // in a single call.
        int asBool;       // -1 = the default (false) came back
    };
    const double def = -1;
    // The whole text has to be a number, so 12abc gives the default and not 12. Fractions are cut
    // towards zero, as with -3.7 giving -3. 3000000000 is above 2147483647 and fails as an int,
    // but it is still a fine double and, not being zero, a true bool.
    const Case cases[] = {
        {"42", 42, 42, 1},
        {"012", 12, 12, 1},  // a leading zero is decimal, not octal
        {" 7\n", 7, 7, 1},
        {"+5", 5, 5, 1},
        {"-0", 0, 0, 0},
        {"-3.7", -3, -3.7, 1},
        {"1e3", 1000, 1000, 1},
        {"0x1F", 99, def, -1},
        {"12abc", 99, def, -1},
        {"", 99, def, -1},
        {"3000000000", 99, 3e9, 1},  // beyond int: the default
        {"inf", 99, std::numeric_limits<double>::infinity(), 1},
        {"true", 99, def, 1},
        {"YES", 99, def, 1},
        {"no", 99, def, 0},
        {"False", 99, def, 0},
        {"maybe", 99, def, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text: '") + c.text + "'");
        // A string and an integer leaf with the same text must convert alike, so each row is run
        // on both.
        for (const PlistValue& v : {PlistValue::makeString(c.text), PlistValue::makeIntegerText(c.text)}) {
            EXPECT_EQ(v.asInt(99), c.asInt);
            EXPECT_EQ(v.asDouble(def), c.asDouble);
            bool b = v.asBool(false);
            EXPECT_EQ(b, c.asBool == 1);
            if (c.asBool == -1) {
                // For "maybe" the first call gave false; asking again with true has to give true,
                // which a converted value would not.
                EXPECT_TRUE(v.asBool(true));  // really the default
            }
        }
    }
    EXPECT_EQ(PlistValue::makeIntegerText("9223372036854775807").asInt64(), INT64_MAX);
    EXPECT_EQ(PlistValue::makeIntegerText("-9223372036854775808").asInt64(), INT64_MIN);
    // One above the largest 64-bit value: the default comes back, with no wrapping round.
    EXPECT_EQ(PlistValue::makeIntegerText("9223372036854775808").asInt64(5), 5);
    EXPECT_EQ(PlistValue::makeBool(true).asInt(), 1);
    EXPECT_EQ(PlistValue::makeBool(false).asString(), "false");
    // makeData takes the raw bytes, while the text of the value is their base64 form.
    EXPECT_EQ(PlistValue::makeData("abc").asString(), "YWJj");
    EXPECT_EQ(PlistValue::makeArray().asInt(3), 3);
    // NaN is not equal even to itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(PlistValue::makeRealText("nan").asDouble()));
    // Beyond float's range: infinity of the sign, for the caller's range check to refuse.
    EXPECT_EQ(PlistValue::makeRealText("1e308").asFloat(), std::numeric_limits<float>::infinity());
    // The largest float is about 3.4028e38, so -1e39 is beyond it while 3.4e38 below still fits.
    EXPECT_EQ(PlistValue::makeRealText("-1e39").asFloat(), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(PlistValue::makeRealText("3.4e38").asFloat(), 3.4e38f);
}

// Refused files: an empty dict and exactly one warning naming the file and the fault.
TEST(PropertyList, RefusesMalformedFilesWithOneLineNamingTheFault) {
    struct Case {
        std::string text;
        std::string fault;
    };
    const Case cases[] = {
        {"", "empty file"},
        {" \n\t", "empty file"},
        {"not xml at all", "not well-formed XML"},
        {std::string("\0\x01\xff\xfe<plist", 10), "not well-formed XML"},
        {"<plist><dict><key>a</key><string>x</string>", "not well-formed XML"},
        {"<plist><dict></array></plist>", "not well-formed XML"},
        {wrap("<dict><key>a</key></dict>"), "line 3: <key> 'a' without a value"},
        {wrap("<dict>\n<key>a</key>\n<key>b</key><string/></dict>"), "line 4: <key> 'a' without a value"},
        {wrap("<array><key>a</key></array>"), "<key> inside an <array>"},
        {wrap("<key>a</key>"), "<key> outside a <dict>"},
        {wrap("<dict><string>x</string></dict>"), "<string> without a <key>"},
        {"<html><body/></html>", "root element <html> is not <plist>"},
        {"<dict><key>a</key><true/></dict>", "root element <dict> is not <plist>"},
        {"<plist/>", "empty <plist>"},
        {wrap("<string/><string/>"), "more than one value"},
        {wrap("<foo/>"), "unknown element <foo>"},
        {wrap("<plist><string/></plist>"), "unknown element <plist>"},
        {wrap("<data>!!not base64!!</data>"), "<data> is not valid base64"},
        {wrap("<data>YQ=a</data>"), "<data> is not valid base64"},
        {wrap("<string>a<b/>c</string>"), "element <b> inside <string>"},
        {wrap("<true>yes</true>"), "<true/> with content"},
        {wrap("<dict>junk<key>a</key><string/></dict>"), "text inside <dict>"},
        {wrap("<array><string/>junk</array>"), "text inside <array>"},
        {"<plist>x<string/></plist>", "text inside <plist>"},
        {wrap(nestedArrays(300)), "nesting deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("fault: " + c.fault);
        testsupport::LogCapture log;
        PlistValue v = PropertyList::parse(c.text, "lvl_0_0.plist");
        // A refused file still gives a dict, so a caller's lookups fall back to their defaults.
        EXPECT_TRUE(v.isDict());
        EXPECT_EQ(v.size(), 0u);
        // ASSERT, because the failure message of the next check reads the first line and would run
        // off an empty list.
        ASSERT_EQ(log.warningCount(), 1u);
        EXPECT_TRUE(log.hasWarning({"Plist", "lvl_0_0.plist", c.fault})) << log.lines()[0].message;
    }
}

TEST(PropertyList, KeepsQuestionableButReadableFilesWithAWarning) {
    // Exactly the nesting limit is still accepted.
    const std::string deep = nestedArrays(PropertyList::kMaxDepth);
    {
        testsupport::LogCapture log;
        PlistValue v = PropertyList::parse(wrap(deep), "deep.plist");
        EXPECT_TRUE(v.isArray());
        EXPECT_EQ(log.warningCount(), 0u);
    }
    {
        // Duplicate key: the last value wins, in the place of the first.
        testsupport::LogCapture log;
        PlistValue v = PropertyList::parse(wrap("<dict><key>a</key><integer>1</integer><key>b</key><true/"
                                                "><key>a</key><integer>3</integer></dict>"),
                                           "dup.plist");
        EXPECT_EQ(v.keys(), (std::vector<std::string>{"a", "b"}));
        EXPECT_EQ(v.intForKey("a"), 3);
        EXPECT_TRUE(log.hasWarning({"dup.plist", "duplicate key 'a'"}));
        EXPECT_EQ(log.warningCount(), 1u);
    }
    {
        // Numbers that are not numbers keep their text; accessors give defaults. One line per file.
        testsupport::LogCapture log;
        PlistValue v = PropertyList::parse(wrap("<dict><key>n</key><integer>ten</integer>"
                                                "<key>big</key><integer>123456789012345678901</integer>"
                                                "<key>r</key><real>fast</real></dict>"),
                                           "num.plist");
        EXPECT_EQ(v.intForKey("n", -1), -1);
        EXPECT_EQ(v.stringForKey("n"), "ten");
        EXPECT_EQ(v.get("big").asInt64(-1), -1);
        EXPECT_EQ(v.stringForKey("big"), "123456789012345678901");
        EXPECT_EQ(v.floatForKey("r", 2.0f), 2.0f);
        EXPECT_TRUE(log.hasWarning({"num.plist", "line 3: <integer> 'ten' is not a decimal number"}));
        EXPECT_EQ(log.warningCount(), 1u);
    }
}

TEST(PropertyList, ReadsThroughFileUtilsAndReportsMissingOrNonDictFiles) {
    iotest::TempDir tmp;
    tmp.write("HD/sheet.plist", wrap("<dict><key>frames</key><dict/></dict>"));
    tmp.write("list.plist", wrap("<array><string>a</string></array>"));
    // The read functions take no FileUtils, so the test has to set up the shared instance. The old
    // root and search paths are kept for the end.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string oldRoot = files->getResourceRoot();
    const std::vector<std::string> oldPaths = files->getSearchPaths();
    files->setResourceRoot(tmp.path());
    files->setSearchPaths({"HD"});

    testsupport::LogCapture log;
    EXPECT_TRUE(PropertyList::readDictionary("sheet.plist").hasKey("frames"));
    // readFile accepts whatever value is at the top; readDictionary, given this same file below,
    // refuses the array.
    EXPECT_TRUE(PropertyList::readFile("list.plist").isArray());
    EXPECT_EQ(log.warningCount(), 0u);

    PlistValue v = PropertyList::readDictionary("list.plist");
    EXPECT_TRUE(v.isDict() && v.size() == 0);
    EXPECT_TRUE(log.hasWarning({"Plist", "list.plist", "not a <dict>"}));

    log.clear();
    v = PropertyList::readFile("lvl_9_9.plist");
    EXPECT_TRUE(v.isDict() && v.size() == 0);
    // A missing file must give one line in all, not one from the lookup and a second from the
    // parser.
    EXPECT_EQ(log.warningCount(), 1u);
    EXPECT_TRUE(log.hasWarning({"Plist", "lvl_9_9.plist", "not found"}));

    log.clear();
    PropertyList::readFile("../escape.plist");
    EXPECT_EQ(log.warningCount(), 1u);
    EXPECT_TRUE(log.hasWarning({"Plist", "../escape.plist", "leaves the resource root"}));

    // Later tests in the process use the same instance. The checks above are all EXPECT, so a
    // failed one does not leave the test before this point.
    files->setResourceRoot(oldRoot);
    files->setSearchPaths(oldPaths);
}

TEST(PropertyList, WriterOutputReadsBackToTheSameTree) {
    PlistValue root = PlistValue::makeDict();
    // Markup characters have to be escaped by the writer, and so does the carriage return: XML
    // readers turn a raw CR LF into a single newline.
    root.set("text", PlistValue::makeString("a < b & c > d \"q\" 'a'\r\n\tend  "));
    root.set("unicode", PlistValue::makeString("caf\xc3\xa9 \xf0\x9f\x8e\xaf"));
    root.set("int", PlistValue::makeInteger(INT64_MIN));
    root.set("real", PlistValue::makeReal(0.1));
    root.set("inf", PlistValue::makeReal(-std::numeric_limits<double>::infinity()));
    root.set("yes", PlistValue::makeBool(true));
    root.set("date", PlistValue::makeDate("2030-12-31T23:59:59Z"));
    // XML cannot carry a NUL or arbitrary bytes, so these four have to travel as base64. The
    // length keeps the leading NUL.
    root.set("data", PlistValue::makeData(std::string("\0\x01\xfe\xff", 4)));
    root.set("empty", PlistValue::makeArray());
    // Keys go through the same escaping as values, or this one would open an element named y.
    root.set("k&<y>", PlistValue::makeDict());
    PlistValue list = PlistValue::makeArray();
    list.push(PlistValue::makeString(""));
    list.push(root);
    root.set("nested", list);
    root.set("text", PlistValue::makeString("replaced keeps its place"));

    // Setting an existing key replaces its value without moving it to the end.
    EXPECT_EQ(root.keyAt(0), "text");
    std::string xml = PropertyList::toXml(root);
    PlistValue back;
    std::string error;
    ASSERT_TRUE(PropertyList::parse(xml, back, &error)) << error << "\n" << xml;
    // Compares the trees as a whole, so a lost type, a changed order or a nested difference counts
    // as a failure.
    EXPECT_EQ(back, root) << xml;
    // An exact comparison: the writer has to give enough digits for the same double to come back.
    EXPECT_EQ(back.get("real").asDouble(), 0.1);

    iotest::TempDir tmp;
    ASSERT_TRUE(PropertyList::writeFile(root, tmp / "out.plist"));
    EXPECT_EQ(iotest::readAll(tmp / "out.plist"), xml);
    testsupport::LogCapture log;
    // Missing folders are not created on writing; the call returns false and logs the path.
    EXPECT_FALSE(PropertyList::writeFile(root, tmp / "no/such/dir/out.plist"));
    EXPECT_TRUE(log.hasWarning({"out.plist", "cannot be written"}));
}

}  // namespace
