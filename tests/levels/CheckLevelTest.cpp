// Level files and the check-level command: the shipped campaign passes, and
// each fault a level file can have is found and named with its key.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "Command.h"
#include "LevelChecker.h"
#include "engine/io/PropertyList.h"

namespace {

namespace fs = std::filesystem;
using engine::PlistValue;
using hstool::LevelChecker;

// These constants are initialized from top to bottom within this file, so kFixtures has to stay
// above kFakeTree, which is built from it.
const std::string kFixtures = HS_LEVELS_FIXTURES;
const std::string kShipped = HS_LEVELS_SHIPPED;
const std::string kFakeTree = kFixtures + "/resources";  // a tiny built tree the fixtures are checked against

std::string fixture(const std::string& name) {
    return kFixtures + "/" + name;
}

// Keeps the order of the faults. Comparing the whole list makes a test fail on an extra fault as
// well as on a missing one.
std::vector<std::string> texts(const std::vector<hstool::LevelFault>& faults) {
    std::vector<std::string> out;
    for (const auto& f : faults) out.push_back(f.text());
    return out;
}

// Used for failure messages: each entry starts on its own indented line, and an empty list gives
// an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& l : lines) out += "\n  " + l;
    return out;
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. A parse failure is
// recorded and the caller still goes on with whatever tree it gets.
PlistValue readTree(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    PlistValue tree;
    std::string error;
    EXPECT_TRUE(engine::PropertyList::parse(text, tree, &error)) << path << ": " << error;
    return tree;
}

// The built resource tree when the content target has run, else "".
std::string builtTree() {
    // With an error code, a missing folder simply gives false instead of throwing, so a tree that
    // has not been built is an ordinary case. The HD folder inside it is the sign that it has.
    std::error_code ec;
    return fs::is_directory(fs::path(HS_RESOURCE_DIR) / "HD", ec) ? std::string(HS_RESOURCE_DIR)
                                                                  : std::string();
}

std::string levelName(int stage, int level) {
    return "lvl_" + std::to_string(stage) + "_" + std::to_string(level) + ".plist";
}

TEST(ShippedLevels, AllEightyPassTheChecker) {
    // An empty path still checks everything in the level files themselves; only the pictures and
    // music they name go unchecked.
    const std::string tree = builtTree();
    LevelChecker checker(tree);
    std::set<std::string> expected;
    // Stages and levels count from 0, so 4 x 20 gives the eighty names from lvl_0_0.plist to
    // lvl_3_19.plist.
    for (int stage = 0; stage < 4; ++stage) {
        for (int level = 0; level < 20; ++level) {
            const std::string name = levelName(stage, level);
            expected.insert(name);
            EXPECT_EQ(texts(checker.checkFile(kShipped + "/" + name)), std::vector<std::string>{}) << name;
        }
    }
    // No stray level file that the game would never load.
    for (const auto& entry : fs::directory_iterator(kShipped)) {
        const std::string name = entry.path().filename().string();
        // rfind with position 0 tests for a prefix; files with other names in the folder are
        // ignored.
        if (name.rfind("lvl_", 0) == 0) {
            EXPECT_TRUE(expected.count(name)) << "unexpected level file " << name;
        }
    }
    // The test passes with or without built content, so the result records which of the two was
    // run, both in the test report and on the console.
    std::string content =
        tree.empty() ? "no built resource tree: content not checked" : "checked against " + tree;
    for (const auto& note : checker.notes()) content += "; " + note;
    RecordProperty("content", content);
    std::printf("[ content  ] %s\n", content.c_str());
}

// The game picks the precise hit area by file name in these four levels, and
// finishing a stage's last level opens the next stage.
TEST(ShippedLevels, PreciseHitLevelsSendHumansAndEveryStageEndsWithABossFight) {
    // Pairs of stage and level, both counted from 0 as in the file names: {1, 8} is lvl_1_8.plist.
    for (auto [stage, level] : {std::pair{1, 8}, {1, 18}, {2, 12}, {2, 18}}) {
        const PlistValue lv = readTree(kShipped + "/" + levelName(stage, level));
        bool humans = false;
        const PlistValue& list = lv.get("monstersType");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Kind 6 is the human. An entry with weight 0 does not count, since it would be listed
            // but never drawn.
            humans |= list.at(i).intForKey("type") == 6 && list.at(i).intForKey("probability") >= 1;
        }
        EXPECT_TRUE(humans) << levelName(stage, level);
    }
    for (int stage = 0; stage < 4; ++stage) {
        // Level 19 is the twentieth and last of a stage, as levels count from 0.
        const PlistValue lv = readTree(kShipped + "/" + levelName(stage, 19));
        EXPECT_TRUE(lv.boolForKey("bossMode")) << stage;
        EXPECT_GE(lv.get("bossesType").size(), 3u) << stage;
        EXPECT_EQ(lv.stringForKey("backgroundMusic"), "bgm_boss") << stage;
    }
}

// The fault is the complete text, not a part of it, so a change of wording in the checker has to
// be made here too.
struct FixtureCase {
    const char* file;
    const char* fault;  // "" for none
};

// Each fixture has one thing wrong, and the whole list of faults is compared. That also shows that
// one fault does not set off follow-up faults in other checks. Warnings arrive in the same list
// and differ by the "warning: " at the start of their text.
TEST(CheckLevel, EachBrokenFixtureReportsItsOwnFault) {
    const FixtureCase cases[] = {
        {"valid.plist", ""},
        {"missing_prize.plist", "\"prize\": missing required key"},
        {"wrong_type.plist", "\"bossMode\": must be a boolean, found a string"},
        {"dialogs_missing_language.plist", "\"dialogs\": missing language \"ca\""},
        {"dialogs_lengths_differ.plist", "\"dialogs\".\"es\": 1 sentence where \"en\" has 2"},
        {"no_spawn_height.plist",
         "\"items\": no spawn height from 140 to 160 is clear of the items' bands (largest depth band 15)"},
        {"endless_no_room.plist",
         "\"items\": no spawn height from 100 to 300 is clear for the widest creature (depth band 60), which "
         "the "
         "endless mode may send to this scenery"},
        {"pause_inverted.plist",
         "\"maxTimeBetweenMonsters\": below \"minTimeBetweenMonsters\" (1500 < 2000)"},
        {"boss_without_schedule.plist", "\"bossesType\": a boss level needs a schedule of creatures"},
        {"timed_without_weight.plist",
         "\"monstersType\": a timed level needs a kind of positive weight to send between times"},
        {"listed_kind_out_of_range.plist",
         "\"monstersType\"[1].\"type\": kind 12 is not a creature (1 to 11)"},
        {"scheduled_kind_out_of_range.plist",
         "warning: \"bossesType\"[0].\"type\": kind 0 is not a creature (1 to 11): nothing is sent, and it "
         "counts as finished"},
        {"rune_single_line.plist",
         "\"runeMode\": the rune needs a spawn band taller than one height (\"upperPosition\" 200, "
         "\"lowerPosition\" 200)"},
        {"missing_item_frame.plist",
         "\"items\"[0].\"image\": no frame \"tombstone9.png\" in items_graveyard"},
        {"missing_background.plist",
         "\"backgroundImage\": no background \"background_99\" in the built content (HD/background_99.plist "
         "missing)"},
        {"missing_item_sheet.plist",
         "\"itemsSpriteSheet\": no item sheet \"items_moon\" in the built content (HD/items_moon.plist "
         "missing)"},
        {"missing_music.plist", "\"backgroundMusic\": no music \"bgm_disco.ogg\" in the built content"},
        {"background_outside_resources.plist",
         "\"backgroundImage\": must be a plain file name, without folders: \"../../secret/background_01\""},
        {"rune_band_too_low.plist",
         "\"runeMode\": the spawn band (80 points) is lower than the rune (100 points)"},
        {"malformed.plist", "line 24: <key> 'oops' without a value"},
    };
    LevelChecker checker(kFakeTree);
    for (const FixtureCase& c : cases) {
        // The empty string stands for an empty list, not for a list holding one empty text.
        const std::vector<std::string> expected =
            *c.fault ? std::vector<std::string>{c.fault} : std::vector<std::string>{};
        EXPECT_EQ(texts(checker.checkFile(fixture(c.file))), expected) << c.file;
    }
    // The small tree holds something of every kind of content, so no check was skipped. A note
    // here would mean that some of the missing-content cases were not really tested.
    EXPECT_EQ(checker.notes(), std::vector<std::string>{});
}

TEST(CheckLevel, ReportsEveryFaultOfAFileInOrder) {
    PlistValue lv = readTree(fixture("valid.plist"));
    PlistValue broken = PlistValue::makeDict();
    // The missing key is made by copying every entry except that one into a new dictionary. The
    // edits below go to the copy.
    for (const std::string& key : lv.keys()) {
        if (key != "prize") broken.set(key, lv.get(key));
    }
    broken.set("darklevel", PlistValue::makeBool(true));  // a typo the game would silently ignore
    // mutableGet and mutableAt reach into the tree itself, so the change lands in broken and not
    // in a copy.
    broken.mutableGet("monstersType")->mutableAt(0)->set("probability", PlistValue::makeReal(2.5));
    broken.set("monstersScale", PlistValue::makeInteger(0));
    // The faults do not come in the order of the edits: the missing key is first, then the unknown
    // one, then the bad values. monstersScale is reported before monstersType although it was
    // changed after it.
    EXPECT_EQ(texts(LevelChecker().check(broken)),
              (std::vector<std::string>{
                  "\"prize\": missing required key",
                  "\"darklevel\": unknown key",
                  "\"monstersScale\": must be positive",
                  "\"monstersType\"[0].\"probability\": must be a whole number (the game drops the fraction)",
              }));
}

// Every number the game divides by, counts with or converts to int stays in
// a range the game holds; a random draw it cannot make is refused.
TEST(CheckLevel, RefusesNumbersAndDrawsTheGameCannotHold) {
    using Edit = std::function<void(PlistValue&)>;
    // The edit runs long after this helper has returned, so it captures by copy. The key is held
    // as a bare pointer, which is fine for the string literals passed here.
    auto set = [](const char* key, PlistValue value) {
        return Edit([=](PlistValue& lv) { lv.set(key, value); });
    };
    // The list and the index must already exist in valid.plist, since the edit changes an entry
    // and does not add one.
    auto setIn = [](const char* list, std::size_t index, const char* key, PlistValue value) {
        return Edit([=](PlistValue& lv) { lv.mutableGet(list)->mutableAt(index)->set(key, value); });
    };
    // Each edit breaks one rule of a valid level, and the fault is the full text expected. Numbers
    // such as "inf", "nan" and "1e30" are given as text, the way a level file would hold them.
    const struct {
        Edit edit;
        const char* fault;
    } cases[] = {
        {set("prize", PlistValue::makeInteger(-5)), "\"prize\": out of range: -5 (from 0 to 1000000)"},
        {set("maxTimeBetweenMonsters", PlistValue::makeInteger(2147483647)),
         "\"maxTimeBetweenMonsters\": out of range: 2147483647 (from 0 to 60000)"},
        {set("minTimeBetweenMonsters", PlistValue::makeInteger(-1)),
         "\"minTimeBetweenMonsters\": out of range: -1 (from 0 to 60000)"},
        {set("monstersHealthIncrease", PlistValue::makeRealText("1e30")),
         "\"monstersHealthIncrease\": out of range: 1e+30 (at most 100)"},
        {set("timerModeTime", PlistValue::makeRealText("inf")),
         "\"timerModeTime\": not a usable number: \"inf\""},
        {set("monstersScale", PlistValue::makeRealText("nan")),
         "\"monstersScale\": not a usable number: \"nan\""},
        {setIn("monstersType", 1, "probability", PlistValue::makeInteger(1000000)),
         "\"monstersType\"[1].\"probability\": out of range: 1000000 (from 0 to 10000)"},
        {setIn("items", 0, "scale", PlistValue::makeReal(50)),
         "\"items\"[0].\"scale\": out of range: 50 (from -10 to 10)"},
        {setIn("items", 0, "positionX", PlistValue::makeInteger(100000)),
         "\"items\"[0].\"positionX\": out of range: 100000 (from -960 to 1920)"},
        // the game's tag -1 marks a live chrysalis
        {setIn("items", 0, "depth", PlistValue::makeInteger(-1)),
         "\"items\"[0].\"depth\": -1 is kept for \"crisalida.png\"; other items need 0 or more"},
        // a boss level draws from the bag until its schedule is finished
        {[](PlistValue& lv) {
             // The boss level gets a proper schedule, so the fault about a missing schedule stays
             // away and only the one about weights is left.
             lv.set("bossMode", PlistValue::makeBool(true));
             PlistValue boss = PlistValue::makeDict();
             boss.set("type", PlistValue::makeInteger(4));
             boss.set("positionY", PlistValue::makeInteger(250));
             boss.set("delay", PlistValue::makeInteger(1000));
             PlistValue schedule = PlistValue::makeArray();
             schedule.push(boss);
             lv.set("bossesType", schedule);
             // Setting the first two kinds to 0 leaves nothing of positive weight to draw. The
             // fixture must have at least two entries in this list.
             for (std::size_t i = 0; i < 2; ++i)
                 lv.mutableGet("monstersType")->mutableAt(i)->set("probability", PlistValue::makeInteger(0));
         },
         "\"monstersType\": a boss level needs a kind of positive weight to send between times"},
        {[](PlistValue& lv) { lv.set("upperPosition", PlistValue::makeInteger(99)); },
         "\"upperPosition\": below \"lowerPosition\" (99 < 100)"},
    };
    for (const auto& c : cases) {
        // Read afresh for each case, so that edits do not pile up and each case shows its own
        // fault alone.
        PlistValue lv = readTree(fixture("valid.plist"));
        c.edit(lv);
        EXPECT_EQ(texts(LevelChecker().check(lv)), std::vector<std::string>{c.fault});
    }
}

// The spawn draw refuses a foot line y when band + y > item y and
// y < item y + depth; the band is the widest of the kinds the level sends.
TEST(CheckLevel, SpawnHeightsFollowTheSpawnDraw) {
    // With band 15 and an item at 200 of depth 20: at 185, 185 + 15 = 200 is not above 200, so the
    // height is clear. At 186 the sum is 201 and 186 < 220, so it is refused. At 221 the footprint
    // is passed. 220 is refused although 220 < 220 is false, because a shift of half a point would
    // put it inside.
    struct Case {
        const char* what;
        // Because the band has one height, refusing it leaves the level without any, which is what
        // turns a single refusal into a fault.
        int height;  // the band's only height (lower = upper)
        const char* image;
        // For the chrysalis this value is replaced by -1. At 205, 205 < 200 - 1 is false, so the
        // height is clear, while the 100 in the file would refuse it. At 195, 195 + 15 = 210 is
        // above 200 and 195 < 199, so it is refused.
        int depth;
        // Both extras widen the band. Size 1.4 gives 21, and 180 + 21 = 201 reaches the item; 1.3
        // gives 19, and 199 does not. At height 160 the normal band ends at 175, so the boss case
        // is refused only if its band is above 40.
        const char* extra;  // "boss": schedules a boss zombie; "scale=1.3" etc.
        // True when the checker must accept the height without any fault.
        bool clear;
    };
    // One item with its foot line at y 200; walking zombies (band 15) and humans (15).
    const Case cases[] = {
        {"just below the item, band included", 185, "tombstone1.png", 20, "", true},
        {"a point higher reaches the item", 186, "tombstone1.png", 20, "", false},
        {"inside the footprint", 210, "tombstone1.png", 20, "", false},
        {"at the footprint's top, refused on canvases shifted by half a point", 220, "tombstone1.png", 20, "",
         false},
        {"above the footprint", 221, "tombstone1.png", 20, "", true},
        {"a scheduled boss zombie widens the band", 160, "tombstone1.png", 20, "boss", false},
        {"without it the same height is clear", 160, "tombstone1.png", 20, "", true},
        {"the size factor widens the band: 15 x 1.4 = 21", 180, "tombstone1.png", 20, "scale=1.4", false},
        {"15 x 1.3 = 19 still fits", 180, "tombstone1.png", 20, "scale=1.3", true},
        {"the chrysalis keeps depth -1 whatever the file says", 205, "crisalida.png", 100, "", true},
        {"but still refuses the heights just below it", 195, "crisalida.png", 100, "", false},
    };
    for (const Case& c : cases) {
        PlistValue lv = readTree(fixture("valid.plist"));
        // A rune level needs a band taller than one height, so with the rune left on, every case
        // would report a second fault.
        lv.set("runeMode", PlistValue::makeBool(false));
        lv.set("lowerPosition", PlistValue::makeInteger(c.height));
        lv.set("upperPosition", PlistValue::makeInteger(c.height));
        PlistValue item = PlistValue::makeDict();
        item.set("image", PlistValue::makeString(c.image));
        item.set("positionX", PlistValue::makeInteger(300));
        item.set("positionY", PlistValue::makeInteger(200));
        item.set("depth", PlistValue::makeInteger(c.depth));
        item.set("scale", PlistValue::makeReal(1));
        // The new list replaces the fixture's items, so this one item alone decides which heights
        // are clear.
        PlistValue items = PlistValue::makeArray();
        items.push(item);
        lv.set("items", items);
        const std::string extra = c.extra;
        if (extra == "boss") {
            PlistValue boss = PlistValue::makeDict();
            // The kind counts for the band because it is scheduled, even though the list of drawn
            // kinds stays as it was.
            boss.set("type", PlistValue::makeInteger(4));
            boss.set("positionY", PlistValue::makeInteger(250));
            boss.set("delay", PlistValue::makeInteger(1000));
            PlistValue schedule = PlistValue::makeArray();
            schedule.push(boss);
            lv.set("bossMode", PlistValue::makeBool(true));
            lv.set("bossesType", schedule);
        } else if (extra.rfind("scale=", 0) == 0) {
            // Skips the six characters of "scale=", so "scale=1.4" passes on "1.4" as text, as it
            // would stand in a level file.
            lv.set("monstersScale", PlistValue::makeRealText(extra.substr(6)));
        }
        const std::vector<std::string> faults = texts(LevelChecker().check(lv));
        if (c.clear) {
            EXPECT_EQ(faults, std::vector<std::string>{}) << c.what;
        } else {
            // Stops here unless there is exactly one fault, since the next check reads the first
            // entry.
            ASSERT_EQ(faults.size(), 1u) << c.what << joined(faults);
            // Only the start is compared, because the rest of the text names the height and the
            // band, which differ from case to case.
            EXPECT_EQ(faults[0].rfind("\"items\": no spawn height from", 0), 0u)
                << c.what << ": " << faults[0];
        }
    }
}

TEST(CheckLevel, ContentNotBuiltYetIsSkippedWithANote) {
    // mkdtemp overwrites the six X's in place, so it needs a writable string, and the name is
    // valid only once the call has succeeded.
    std::string pattern = (fs::temp_directory_path() / "hs-levels-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string empty = pattern;
    LevelChecker checker(empty);
    // Other tests or names show these fixtures as faulty against a tree with content; here the
    // same files must pass, as there is nothing to compare them with.
    for (const char* name : {"missing_music.plist", "missing_background.plist", "missing_item_frame.plist",
                             "missing_item_sheet.plist", "rune_band_too_low.plist"}) {
        EXPECT_EQ(texts(checker.checkFile(fixture(name))), std::vector<std::string>{}) << name;
    }
    // One checker reads all five files and gives four notes: a note stands for a kind of content,
    // not for a file, and the item sheet and item frame cases share one.
    EXPECT_EQ(checker.notes(),
              (std::vector<std::string>{
                  "no backgrounds built yet: \"backgroundImage\" not checked",
                  "no item sheets built yet: \"itemsSpriteSheet\" and item frames not checked",
                  "no music built yet: \"backgroundMusic\" not checked",
                  "no rune picture built yet: the rune's room in \"runeMode\" levels not checked",
              }));
    // A name that leaves the folder is refused before any lookup.
    EXPECT_EQ(checker.checkFile(fixture("background_outside_resources.plist")).size(), 1u);
    fs::remove_all(empty);
}

// What one run of the command leaves behind: its return value and everything it wrote to each
// stream.
struct ToolRun {
    int status;
    std::string out, err;
};

// Runs the command inside the test process, with the arguments that would follow its name. at()
// throws if no command of that name is registered. Both captures must be ended before the next
// run, as gtest allows only one at a time for each stream.
ToolRun checkLevel(const std::vector<std::string>& args) {
    const hstool::Command* command = hstool::Command::all().at("check-level");
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = command->run(args);
    ToolRun r{status, "", ""};
    r.out = testing::internal::GetCapturedStdout();
    r.err = testing::internal::GetCapturedStderr();
    return r;
}

TEST(CheckLevelCommand, OneLinePerFaultAndTheExitStatus) {
    const std::string valid = fixture("valid.plist");
    const std::string broken = fixture("missing_prize.plist");

    // Faults go to the error stream with the file's path in front, and the summary goes to
    // standard output. The valid file adds no line of its own but is counted among the 2 files.
    ToolRun r = checkLevel({valid, broken, "--resources", kFakeTree});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, broken + ": \"prize\": missing required key\n");
    EXPECT_EQ(r.out, "2 files checked, 1 fault in 1 file\n");

    // The same option in its "=" form and placed before the file: both spellings and both
    // positions are accepted.
    r = checkLevel({"--resources=" + kFakeTree, valid});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "1 file checked, no faults\n");

    // Leaving out the resources is not an error: the status stays 0 and a note ahead of the
    // summary says what was not checked.
    r = checkLevel({valid});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "note: no --resources given: pictures and music not checked\n1 file checked, no faults\n");

    // a warning is reported and leaves the status at 0
    const std::string warned = fixture("scheduled_kind_out_of_range.plist");
    // No resources are given here either, so the output also holds that note; the summary is
    // therefore searched for instead of compared whole.
    r = checkLevel({warned});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.rfind(warned + ": warning: \"bossesType\"[0].\"type\": kind 0", 0), 0u) << r.err;
    EXPECT_NE(r.out.find("1 file checked, no faults, 1 warning\n"), std::string::npos) << r.out;

    // A file that does not exist counts as a failed check with status 1, not as a usage error with
    // status 2.
    r = checkLevel({fixture("no_such_level.plist")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, fixture("no_such_level.plist") + ": no such file\n");
}

TEST(CheckLevelCommand, UsageErrors) {
    const std::string valid = fixture("valid.plist");
    // In order: no arguments, no level file, an option without its value, an unknown option, an
    // option given twice, and a resource folder that does not exist.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"--resources", kFakeTree},
        {valid, "--resources"},
        {valid, "--verbose"},
        {valid, "--resources", kFakeTree, "--resources", kFakeTree},
        {valid, "--resources", kFixtures + "/nowhere"},
    };
    for (const auto& args : cases) {
        ToolRun r = checkLevel(args);
        // Status 2 keeps a wrong call apart from 1, which means that a level has faults. The exact
        // message is left open; there only has to be one.
        EXPECT_EQ(r.status, 2) << joined(args);
        EXPECT_FALSE(r.err.empty()) << joined(args);
    }
}

}  // namespace
