// Level files: conversions, the scenery on the board, the refusals and the shipped files.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "LevelFixture.h"
#include "level/LevelData.h"
#include "support/LogCapture.h"
#include "widgets/PrescaledBackdrop.h"

namespace leveltest {
namespace {

// The record, the board and the item list live as long as the test, so a second load() in one test
// checks that the new file replaces what the first one left.
class LevelDataTest : public LevelFixture {
  protected:
    // Loads stage 1 level 5 (written by the test) in the given language.
    bool load(const std::string& language = "en") {
        error.clear();
        return data->loadLevel(1, 5, board(), items, language, &error);
    }

    engine::RefPtr<LevelData> data = LevelData::create();
    // Cleared by load() before each call, so a message found here belongs to the latest load.
    // Tests that call loadLevel directly pass it themselves.
    std::string error;
};

TEST_F(LevelDataTest, ReadsTheFileWithItsConversionsAndDefaults) {
    LevelFile file = LevelFile::valid();
    file.set("timerModeTime", PlistValue::makeReal(90));
    write(1, 5, file);
    ASSERT_TRUE(load("es")) << error;

    EXPECT_EQ(data->stage, 1);
    EXPECT_EQ(data->level, 5);
    EXPECT_EQ(data->backgroundMusic, "bgm_graveyard.ogg");
    EXPECT_EQ(data->lowerPosition, 100);
    EXPECT_EQ(data->upperPosition, 301);
    EXPECT_EQ(data->verticalShift, 0);
    EXPECT_EQ(data->minTimeBetweenMonsters, 1000);
    // The upper limit is stored with one added, which makes it exclusive for a random draw. The
    // refusal of 2147483647 in kRefusals guards this addition.
    EXPECT_EQ(data->maxTimeBetweenMonsters, 2001);
    // The list under "es" is used, not the English one.
    EXPECT_EQ(data->dialogs, (std::vector<std::string>{"first es", "second es"}));
    EXPECT_EQ(data->prize, 500);
    EXPECT_FLOAT_EQ(data->timerModeTime, 90.f);
    EXPECT_TRUE(data->isTimed());
    // Optional keys take their defaults.
    EXPECT_FALSE(data->darkLevel || data->bloodSpots || data->runeMode || data->crisalida ||
                 data->playerPoisoned || data->fixedSpeed || data->bossMode);
    EXPECT_FLOAT_EQ(data->monstersHealthIncrease, 1.f);
    EXPECT_FLOAT_EQ(data->monstersDamageIncrease, 1.f);
    EXPECT_FLOAT_EQ(data->monstersScale, 1.f);
    EXPECT_TRUE(data->bossesType.empty());
    ASSERT_EQ(data->monstersType.size(), 2u);
    EXPECT_EQ(data->monstersType[1].type, MonsterTypeHuman);
    EXPECT_EQ(data->monstersType[1].count, 3);

    // Loading into the same record shows that a missing timer resets the 90 of the first load to
    // -1, the value that stands for no timer.
    file.erase("timerModeTime");
    write(1, 5, file);
    ASSERT_TRUE(load()) << error;
    EXPECT_FLOAT_EQ(data->timerModeTime, -1.f);
    EXPECT_FALSE(data->isTimed());
}

TEST_F(LevelDataTest, FractionalCountsAndScheduleDelaysAreConverted) {
    LevelFile file = LevelFile::valid();
    // The count is cut, not rounded: 10.7 gives 10 where rounding would give 11.
    file.set("monstersType", LevelFile::monsters({{2, 10.7}}));
    file.set("bossMode", PlistValue::makeBool(true));
    PlistValue schedule = PlistValue::makeArray();
    // The file gives the delay in milliseconds and the record holds seconds, so 2500 becomes 2.5.
    schedule.push(LevelFile::scheduled(4, 180, 2500));
    file.set("bossesType", schedule);
    write(1, 5, file);
    ASSERT_TRUE(load()) << error;
    EXPECT_EQ(data->monstersType[0].count, 10);
    ASSERT_EQ(data->bossesType.size(), 1u);
    EXPECT_EQ(data->bossesType[0].type, MonsterTypeBossZombie);
    EXPECT_FLOAT_EQ(data->bossesType[0].positionY, 180.f);  // unshifted: the board adds verticalShift
    EXPECT_FLOAT_EQ(data->bossesType[0].delay, 2.5f);
}

TEST_F(LevelDataTest, BandAndScenerySitCentredOnATallerCanvas) {
    // The level area is 960 by 640, so this canvas leaves (1040 - 960) / 2 = 40 points at each
    // side and (720 - 640) / 2 = 40 above and below.
    useCanvas(1040.f, 720.f);
    LevelFile file = LevelFile::valid();
    PlistValue list = PlistValue::makeArray();
    list.push(LevelFile::item("tombstone1.png", 100, 200, 30, -1.0));
    list.push(LevelFile::item("crisalida.png", 300, 150, 12, 0.5));
    file.set("items", list);
    write(1, 5, file);
    ASSERT_TRUE(load()) << error;

    // The band moves up by the same 40 points, from 100 and 301 to 140 and 341.
    EXPECT_EQ(data->lowerPosition, 140);
    EXPECT_EQ(data->upperPosition, 341);
    EXPECT_EQ(data->verticalShift, 40);

    ASSERT_EQ(items.size(), 2u);
    SpriteOrderZ* stone = items[0].get();
    EXPECT_EQ(stone->getParent(), board());
    EXPECT_FLOAT_EQ(stone->getPosition().x, 140.f);
    EXPECT_FLOAT_EQ(stone->getPosition().y, 240.f);
    // The depth of the file becomes the tag; the drawing order comes from the height instead.
    EXPECT_EQ(stone->getTag(), 30);
    // The order is the negated board height, 200 + 40 = 240, so things lower on the screen are
    // drawn in front of those higher up.
    EXPECT_EQ(stone->getLocalZOrder(), -240);
    // Items are placed by their lower left corner, unlike the background, which is placed by its
    // centre.
    EXPECT_FLOAT_EQ(stone->getAnchorPoint().x, 0.f);
    EXPECT_FLOAT_EQ(stone->getAnchorPoint().y, 0.f);
    // A negative scale mirrors left to right only.
    EXPECT_FLOAT_EQ(stone->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(stone->getScaleY(), 1.f);
    EXPECT_GT(stone->getContentSize().width, 0.f);

    SpriteOrderZ* chrysalis = items[1].get();
    // The depth of 12 in the file is replaced by the reserved tag, by which the chrysalis can be
    // found among the items.
    EXPECT_EQ(chrysalis->getTag(), LevelData::kChrysalisTag);
    EXPECT_TRUE(data->hasChrysalisItem);
    EXPECT_FLOAT_EQ(chrysalis->getScaleY(), 0.5f);

    engine::Node* background = nullptr;
    for (engine::Node* child : board()->getChildren()) {
        // The background is recognised by its drawing order. It may be wrapped in a
        // PrescaledBackdrop, and then the checks below need the picture inside the wrapper.
        if (child->getLocalZOrder() != LevelData::kBackgroundZOrder) continue;
        auto* prescaled = dynamic_cast<PrescaledBackdrop*>(child);
        background = prescaled ? prescaled->getBackdrop() : child;
    }
    ASSERT_NE(background, nullptr);
    // Half of 1040 by 720: the background is centred on the canvas, not on the level area.
    EXPECT_FLOAT_EQ(background->getPosition().x, 520.f);
    EXPECT_FLOAT_EQ(background->getPosition().y, 360.f);
    EXPECT_FLOAT_EQ(background->getAnchorPoint().x, 0.5f);
    EXPECT_GT(background->getContentSize().width, 0.f);
    // Two items and one background.
    EXPECT_EQ(board()->getChildrenCount(), 3u);
}

TEST_F(LevelDataTest, TheCrucifixCarriesItsAnimatedBody) {
    LevelFile file = LevelFile::valid();
    PlistValue list = PlistValue::makeArray();
    list.push(LevelFile::item("crucifix.png", 400, 250, 20, 1.0));
    file.set("items", list);
    write(1, 5, file);
    ASSERT_TRUE(load()) << error;
    ASSERT_EQ(items.size(), 1u);
    ASSERT_EQ(items[0]->getChildrenCount(), 1u);
    engine::Node* body = items[0]->getChildren()[0];
    // Order 1 draws the body over the crucifix that holds it. A zero anchor and position line up
    // its left edge with that of its parent.
    EXPECT_EQ(body->getLocalZOrder(), 1);
    EXPECT_FLOAT_EQ(body->getAnchorPoint().x, 0.f);
    EXPECT_FLOAT_EQ(body->getPosition().x, 0.f);
    EXPECT_GT(body->getContentSize().width, 0.f);
    // The one running action is the animation, started by the load itself.
    EXPECT_EQ(body->getNumberOfRunningActions(), 1u);
}

TEST_F(LevelDataTest, SurvivableFaultsAreLoggedAndKept) {
    LevelFile file = LevelFile::valid();
    PlistValue dialogs = PlistValue::makeDict();
    PlistValue english = PlistValue::makeArray();
    // Sentences exist in English only, while the level is loaded in Catalan below: a missing
    // translation falls back to English with a warning.
    english.push(PlistValue::makeString("only english"));
    dialogs.set("en", english);
    file.set("dialogs", dialogs);
    file.set("bossMode", PlistValue::makeBool(true));
    PlistValue schedule = PlistValue::makeArray();
    // An unknown kind is survivable in the schedule only. The same fault in "monstersType" refuses
    // the file, as kRefusals shows.
    schedule.push(LevelFile::scheduled(42, 200, 0));
    schedule.push(LevelFile::scheduled(4, 200, 1000));
    file.set("bossesType", schedule);
    PlistValue list = PlistValue::makeArray();
    list.push(LevelFile::item("noSuchPicture.png", 10, 20, 15, 1.0));
    file.set("items", list);
    write(1, 5, file);

    testsupport::LogCapture log;
    ASSERT_TRUE(load("ca")) << error;
    EXPECT_EQ(data->dialogs, std::vector<std::string>{"only english"});
    EXPECT_TRUE(log.hasWarning({"lvl_1_5.plist", "\"dialogs\"", "\"ca\""}));
    // The unknown kind keeps its place in the schedule and creates nothing.
    ASSERT_EQ(data->bossesType.size(), 2u);
    // Keeping an empty entry leaves the later ones at their index, so the boss zombie is still the
    // second of the schedule.
    EXPECT_EQ(data->bossesType[0].type, MonsterTypeNone);
    EXPECT_EQ(data->bossesType[1].type, MonsterTypeBossZombie);
    EXPECT_TRUE(log.hasWarning({"lvl_1_5.plist", "\"bossesType\"[0].\"type\"", "42"}));
    // A missing picture keeps the item's place and footprint.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0]->getTag(), 15);
    // The canvas of the fixture adds no shift here, so the height is the one of the file.
    EXPECT_FLOAT_EQ(items[0]->getPosition().y, 20.f);
    EXPECT_TRUE(log.hasWarning({"noSuchPicture.png"}));
}

// One way to break a valid file. The changes are lambdas without captures, which convert to plain
// function pointers and so fit in a constant table.
struct Refusal {
    // Also becomes the name of the test once all but letters and digits are dropped, so two
    // entries must still differ after that.
    const char* name;
    void (*change)(LevelFile&);
    // Searched for as a part of the message, quotes included. Entries of a list are named with
    // their index from zero, as in "items"[1]."depth".
    const char* key;  // what the message must name after the file
};

// Takes the number as text, so that a file can hold values such as nan and inf.
PlistValue real(const char* text) {
    return PlistValue::makeRealText(text);
}

// Each entry starts from a file that loads, so the refusal can be put down to its change alone. A
// new check in the loader gets its case here.
const Refusal kRefusals[] = {
    {"required key missing", [](LevelFile& f) { f.erase("backgroundMusic"); }, "\"backgroundMusic\""},
    {"boss mode missing", [](LevelFile& f) { f.erase("bossMode"); }, "\"bossMode\": missing required key"},
    {"sheet missing", [](LevelFile& f) { f.erase("itemsSpriteSheet"); }, "\"itemsSpriteSheet\""},
    {"number as text", [](LevelFile& f) { f.set("lowerPosition", PlistValue::makeString("100")); },
     "\"lowerPosition\": must be a number, found a string"},
    {"boolean as number", [](LevelFile& f) { f.set("darkLevel", PlistValue::makeInteger(1)); },
     "\"darkLevel\": must be a boolean"},
    {"list as dictionary", [](LevelFile& f) { f.set("monstersType", PlistValue::makeDict()); },
     "\"monstersType\": must be an array"},
    {"band upside down", [](LevelFile& f) { f.set("upperPosition", PlistValue::makeInteger(99)); },
     "\"upperPosition\""},
    {"pause range upside down",
     [](LevelFile& f) { f.set("maxTimeBetweenMonsters", PlistValue::makeInteger(999)); },
     "\"maxTimeBetweenMonsters\""},
    {"pause that overflows the +1",
     [](LevelFile& f) { f.set("maxTimeBetweenMonsters", PlistValue::makeInteger(2147483647)); },
     "\"maxTimeBetweenMonsters\""},
    {"integer beyond 64 bits",
     [](LevelFile& f) { f.set("prize", PlistValue::makeIntegerText("99999999999999999999999")); },
     "\"prize\""},
    {"negative prize", [](LevelFile& f) { f.set("prize", PlistValue::makeInteger(-5)); }, "\"prize\""},
    {"sentences in neither language",
     [](LevelFile& f) {
         PlistValue dialogs = PlistValue::makeDict();
         // load() asks for English, and this file has sentences in Catalan only: there is neither
         // the requested language nor the English fallback.
         dialogs.set("ca", PlistValue::makeArray());
         f.set("dialogs", dialogs);
     },
     "\"dialogs\""},
    {"sentence not a text",
     [](LevelFile& f) {
         PlistValue english = PlistValue::makeArray();
         english.push(PlistValue::makeInteger(3));
         // get() gives access to the value inside the file, so the English list is replaced in
         // place.
         f.get("dialogs")->set("en", english);
     },
     "\"dialogs\".\"en\"[0]"},
    {"unknown kind in the random list",
     [](LevelFile& f) {
         // Random kinds are drawn by weight, so an unknown one is refused here, while the schedule
         // keeps it as an empty entry.
         f.set("monstersType", LevelFile::monsters({{12, 3}}));
     },
     "\"monstersType\"[0].\"type\""},
    {"negative count",
     [](LevelFile& f) {
         f.set("monstersType", LevelFile::monsters({{2, -4}}));
     },
     "\"monstersType\"[0].\"probability\""},
    {"counts past the counters",
     [](LevelFile& f) {
         // Each count fits in an int, but their sum of 4294967294 does not. The message therefore
         // names the whole list and no single entry.
         f.set("monstersType", LevelFile::monsters({{2, 2147483647.0}, {1, 2147483647.0}}));
     },
     "\"monstersType\""},
    {"boss level without a weight",
     [](LevelFile& f) {
         f.set("bossMode", PlistValue::makeBool(true));
         // The kind itself is valid, but its weight of 0 leaves a boss level nothing to draw from.
         f.set("monstersType", LevelFile::monsters({{2, 0}}));
     },
     "\"monstersType\""},
    {"timed level without a kind",
     [](LevelFile& f) {
         f.set("timerModeTime", PlistValue::makeReal(60));
         // A timed level needs at least one kind to draw from, so an empty list is refused
         // together with the timer.
         f.set("monstersType", PlistValue::makeArray());
     },
     "\"monstersType\""},
    {"timer not a number", [](LevelFile& f) { f.set("timerModeTime", real("nan")); }, "\"timerModeTime\""},
    {"timer of no time", [](LevelFile& f) { f.set("timerModeTime", PlistValue::makeReal(0)); },
     "\"timerModeTime\""},
    {"creature scale of zero", [](LevelFile& f) { f.set("monstersScale", PlistValue::makeReal(0)); },
     "\"monstersScale\""},
    {"health factor infinite", [](LevelFile& f) { f.set("monstersHealthIncrease", real("inf")); },
     "\"monstersHealthIncrease\""},
    {"item scale absurd",
     [](LevelFile& f) {
         PlistValue list = PlistValue::makeArray();
         // 1e308 is a finite double but far beyond the float range, where it would turn into
         // infinity.
         list.push(LevelFile::item("tombstone1.png", 100, 200, 30, 1e308));
         f.set("items", list);
     },
     "\"items\"[0].\"scale\""},
    {"item scale zero",
     [](LevelFile& f) {
         PlistValue list = PlistValue::makeArray();
         // A negative scale is allowed, since it mirrors the item, but zero is not.
         list.push(LevelFile::item("tombstone1.png", 100, 200, 30, 0));
         f.set("items", list);
     },
     "\"items\"[0].\"scale\""},
    {"item claiming the chrysalis tag",
     [](LevelFile& f) {
         PlistValue list = PlistValue::makeArray();
         list.push(LevelFile::item("tombstone1.png", 100, 200, 30, 1));
         // The first item is fine, so the message must name index 1. A depth of -1 on an ordinary
         // picture would make it pass for the chrysalis, because depths become tags.
         list.push(LevelFile::item("tombstone2.png", 100, 200, -1, 1));
         f.set("items", list);
     },
     "\"items\"[1].\"depth\""},
    {"item without its picture",
     [](LevelFile& f) {
         PlistValue list = PlistValue::makeArray();
         PlistValue bare = PlistValue::makeDict();
         // One key is present, so the item is not simply empty; the message must name the picture
         // as the missing one.
         bare.set("positionX", PlistValue::makeInteger(1));
         list.push(bare);
         f.set("items", list);
     },
     "\"items\"[0].\"image\": missing required key"},
    {"scheduled height infinite",
     [](LevelFile& f) {
         PlistValue entry = LevelFile::scheduled(4, 0, 0);
         // Replaces the height that scheduled() wrote. bossMode stays false in this file, so the
         // schedule is checked even when the level is no boss level.
         entry.set("positionY", real("-inf"));
         PlistValue schedule = PlistValue::makeArray();
         schedule.push(entry);
         f.set("bossesType", schedule);
     },
     "\"bossesType\"[0].\"positionY\""},
    {"rune level with a band lower than the rune",
     [](LevelFile& f) {
         f.set("runeMode", PlistValue::makeBool(true));
         // The band from 100 to 150 is valid by itself. It is too low only in combination with the
         // rune, so the message names "runeMode" and not the band.
         f.set("upperPosition", PlistValue::makeInteger(150));
     },
     "\"runeMode\""},
};

// GoogleTest finds this by its name and parameter type and prints the case name in failures
// instead of raw bytes. It has to stay in the namespace of Refusal.
void PrintTo(const Refusal& refusal, std::ostream* os) {
    *os << refusal.name;
}

class LevelRefusalTest : public LevelDataTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(LevelRefusalTest, RefusesWithOneMessageAndLeavesEverythingAsItWas) {
    // A level read before: the refusal must not disturb it.
    write(1, 5, LevelFile::valid());
    // readLevel fills the record without a board or item list, so the board is still empty when
    // the refusal is tested.
    ASSERT_TRUE(data->readLevel(1, 5, "en", &error)) << error;
    std::vector<engine::RefPtr<SpriteOrderZ>> before = items;

    LevelFile file = LevelFile::valid();
    GetParam().change(file);
    write(1, 5, file);
    testsupport::LogCapture log;
    EXPECT_FALSE(load());
    // rfind from position 0 matches at the start only: the message must begin with the file name.
    EXPECT_EQ(error.rfind("lvl_1_5.plist: ", 0), 0u) << error;
    EXPECT_NE(error.find(GetParam().key), std::string::npos) << error;
    EXPECT_EQ(board()->getChildrenCount(), 0u);
    EXPECT_EQ(items.size(), before.size());
    // These are the values of the valid file read first. A loader that stored fields before
    // checking the whole file would change them in cases such as the rune level with its band of
    // 150.
    EXPECT_EQ(data->prize, 500);
    EXPECT_EQ(data->upperPosition, 301);
    // The caller reports the message; nothing else is said.
    EXPECT_EQ(log.warningCount(), 0u);
}

// GoogleTest runs the test above once for every entry of kRefusals.
INSTANTIATE_TEST_SUITE_P(BrokenFiles, LevelRefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c; ++c) {
                                 // Test names may not hold spaces or signs, so "pause that
                                 // overflows the +1" becomes "pausethatoverflowsthe1". The cast is
                                 // needed because isalnum is undefined for negative char values.
                                 if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST_F(LevelDataTest, RefusesFilesItCannotRead) {
    EXPECT_FALSE(data->loadLevel(3, 99, board(), items, "en", &error));
    EXPECT_EQ(error, "lvl_3_99.plist: not found");

    // A key without a value is a fault of the plist itself, so the message gives a line of the
    // text instead of a key.
    writeText(1, 5, "<plist><dict><key>a</key></dict></plist>");
    EXPECT_FALSE(load());
    EXPECT_EQ(error.rfind("lvl_1_5.plist: line", 0), 0u) << error;

    // This one parses, but a level is looked up by keys and so cannot be an array.
    writeText(1, 5, "<plist><array/></plist>");
    EXPECT_FALSE(load());
    EXPECT_EQ(error, "lvl_1_5.plist: the root must be a dictionary");
    EXPECT_EQ(board()->getChildrenCount(), 0u);

    // Without an error out, the refusal goes to the log.
    testsupport::LogCapture log;
    EXPECT_FALSE(data->loadLevel(1, 5, board(), items, "en", nullptr));
    EXPECT_TRUE(log.hasWarning({"lvl_1_5.plist", "root"}));
}

// Every shipped level loads at the smallest and a taller canvas, with each
// item's picture found and every draw the board makes possible.
class ShippedLevelsTest : public LevelDataTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(ShippedLevelsTest, EveryLevelLoads) {
    useScreen(static_cast<float>(GetParam().first), static_cast<float>(GetParam().second));
    testsupport::LogCapture log;
    for (int stage = 0; stage < LevelData::kStages; ++stage) {
        for (int level = 0; level < LevelData::kLevelsPerStage; ++level) {
            SCOPED_TRACE(LevelData::fileName(stage, level));
            // Scene and record are new for each level, but the three languages load into the same
            // ones, and items is shared by all levels. The size check below fails if a load adds
            // to the list instead of replacing it.
            engine::RefPtr<engine::Node> scene = engine::Node::create();
            engine::RefPtr<LevelData> record = LevelData::create();
            std::vector<std::size_t> sentences;
            for (const char* language : {"en", "es", "ca"}) {
                ASSERT_TRUE(record->loadLevel(stage, level, scene, items, language, &error)) << error;
                sentences.push_back(record->dialogs.size());
            }
            // All three languages must have as many sentences as the first one.
            EXPECT_EQ(sentences, std::vector<std::size_t>(3, sentences[0]));
            // Strictly less, so that a draw between the limits has at least one value to give.
            EXPECT_LT(record->lowerPosition, record->upperPosition);
            EXPECT_LT(record->minTimeBetweenMonsters, record->maxTimeBetweenMonsters);
            EXPECT_EQ(items.size(), record->itemEntries.size());
            for (const auto& item : items) EXPECT_GT(item->getContentSize().width, 0.f);
            // Emptied after each level, so that the next one does not build on what this one
            // cached.
            clearCaches();
        }
    }
    // A language that falls back to English and a picture that is not found both log a warning, so
    // zero warnings over all levels also means complete translations and pictures. The check on
    // lines() avoids reading the first element of an empty log.
    EXPECT_EQ(log.warningCount(), 0u) << (log.lines().empty() ? "" : log.lines()[0].message);
}

// Each size is a test of its own, named by its width and height, such as 480x320.
INSTANTIATE_TEST_SUITE_P(Screens, ShippedLevelsTest,
                         ::testing::Values(std::make_pair(480, 320), std::make_pair(1024, 768)),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
}  // namespace leveltest
