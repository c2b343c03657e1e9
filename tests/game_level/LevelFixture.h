// LevelFixture: the game fixture plus a canvas of a chosen size and picture
// set, and level files written at test time into a folder searched before the
// shipped ones (so a test's lvl_S_L.plist shadows the real one).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/GameApplication.h"
#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "engine/scene/Node.h"
#include "game_app/GameAppFixture.h"
#include "presentation/SpriteOrderZ.h"

namespace leveltest {

using engine::PlistValue;

// A level file as an ordered list of keys, so cases can drop or replace one.
class LevelFile {
  public:
    // A small level that loads: graveyard scenery, two kinds, three languages.
    static LevelFile valid() {
        // The keys are all new here, so each set call appends and the entries keep this order.
        // Cases take the result and change it with set or erase.
        LevelFile f;
        f.set("backgroundMusic", PlistValue::makeString("bgm_graveyard"));
        f.set("lowerPosition", PlistValue::makeInteger(100));
        f.set("upperPosition", PlistValue::makeInteger(300));
        f.set("minTimeBetweenMonsters", PlistValue::makeInteger(1000));
        f.set("maxTimeBetweenMonsters", PlistValue::makeInteger(2000));
        PlistValue dialogs = PlistValue::makeDict();
        // Each language gets its own pair, such as "first en" and "second en", so the text alone
        // tells which language was loaded.
        for (const char* language : {"en", "es", "ca"}) {
            PlistValue sentences = PlistValue::makeArray();
            sentences.push(PlistValue::makeString(std::string("first ") + language));
            sentences.push(PlistValue::makeString(std::string("second ") + language));
            dialogs.set(language, sentences);
        }
        f.set("dialogs", dialogs);
        // SpawnTablesTest counts on these numbers: 10 of type 1 and 3 of type 6 make a bag of 13
        // with 10 to spawn. Changing them breaks that case.
        f.set("monstersType", monsters({{1, 10}, {6, 3}}));
        f.set("bossMode", PlistValue::makeBool(false));
        f.set("prize", PlistValue::makeInteger(500));
        f.set("backgroundImage", PlistValue::makeString("background_01"));
        f.set("itemsSpriteSheet", PlistValue::makeString("items_graveyard"));
        PlistValue items = PlistValue::makeArray();
        items.push(item("tombstone1.png", 100, 200, 30, 1.0));
        f.set("items", items);
        return f;
    }

    // The probability is stored as a real, so a fraction such as 1.5 reaches the loader uncut.
    static PlistValue monsters(const std::vector<std::pair<int, double>>& list) {
        PlistValue array = PlistValue::makeArray();
        for (const auto& [type, probability] : list) {
            PlistValue entry = PlistValue::makeDict();
            entry.set("type", PlistValue::makeInteger(type));
            entry.set("probability", PlistValue::makeReal(probability));
            array.push(entry);
        }
        return array;
    }

    // One entry for the "bossesType" array. The delay is written in milliseconds, and the spawn
    // tables hold it in seconds: 3000 here becomes 3.
    static PlistValue scheduled(int type, double positionY, double delayMs) {
        PlistValue entry = PlistValue::makeDict();
        entry.set("type", PlistValue::makeInteger(type));
        entry.set("positionY", PlistValue::makeReal(positionY));
        entry.set("delay", PlistValue::makeReal(delayMs));
        return entry;
    }

    static PlistValue item(const std::string& image, int x, int y, int depth, double scale) {
        PlistValue entry = PlistValue::makeDict();
        entry.set("image", PlistValue::makeString(image));
        entry.set("positionX", PlistValue::makeInteger(x));
        entry.set("positionY", PlistValue::makeInteger(y));
        entry.set("depth", PlistValue::makeInteger(depth));
        entry.set("scale", PlistValue::makeReal(scale));
        return entry;
    }

    // An existing key keeps its place and only its value changes; a new key goes to the end. This
    // keeps keys unique, which erase and get rely on when they stop at the first match.
    LevelFile& set(const std::string& key, PlistValue value) {
        for (auto& entry : entries_) {
            if (entry.first == key) {
                entry.second = std::move(value);
                return *this;
            }
        }
        entries_.emplace_back(key, std::move(value));
        return *this;
    }
    // A key that is absent leaves the list as it was.
    LevelFile& erase(const std::string& key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->first == key) {
                entries_.erase(it);
                // Erasing invalidates the iterator, so the loop must not go on to its increment.
                break;
            }
        }
        return *this;
    }
    // Null when the key is absent. The pointer goes into the vector, so a later set that adds a
    // key, or an erase, can leave it dangling; use it before changing the file again.
    PlistValue* get(const std::string& key) {
        for (auto& entry : entries_) {
            if (entry.first == key) return &entry.second;
        }
        return nullptr;
    }

    PlistValue toPlist() const {
        PlistValue root = PlistValue::makeDict();
        for (const auto& [key, value] : entries_) root.set(key, value);
        return root;
    }

  private:
    std::vector<std::pair<std::string, PlistValue>> entries_;
};

class LevelFixture : public gameapptest::GameAppFixture {
  protected:
    // The folder must exist before useCanvas runs, because useCanvas puts levels_ into the search
    // paths.
    void SetUp() override {
        GameAppFixture::SetUp();
        std::string pattern = (std::filesystem::temp_directory_path() / "hs-levels-XXXXXX").string();
        // mkdtemp overwrites the X characters in place with a unique ending, so it needs the
        // string's own writable buffer, and pattern holds the real folder name only after this
        // call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        levels_ = pattern;
        useCanvas(960.f, 640.f);
    }

    void TearDown() override {
        board_ = nullptr;
        GameAppFixture::TearDown();
        // With an error code, remove_all reports a failed delete instead of throwing out of the
        // teardown.
        std::error_code ec;
        std::filesystem::remove_all(levels_, ec);
    }

    // The canvas and picture set the game picks for a screen of this many pixels.
    void useScreen(float width, float height) {
        const GameApplication::CanvasFit fit = GameApplication::fitCanvas(engine::Size(width, height));
        useCanvas(fit.designSize.width, fit.designSize.height, fit.resources->directory,
                  fit.contentScaleFactor);
    }

    // A test may call this again to change the canvas midway. That replaces the board, so a raw
    // pointer taken earlier from board() must not be used afterwards.
    void useCanvas(float width, float height, const std::string& pictures = "HD", float contentScale = 1.f) {
        clearCaches();
        director()->setContentScaleFactor(contentScale);
        director()->setWinSize(engine::Size(width, height));
        // The list is replaced as a whole, with levels_ first each time, so level files already
        // written stay in front after a change of picture set.
        engine::FileUtils::getInstance()->setSearchPaths({levels_, pictures, "Shaders"});
        board_ = engine::Node::create();
    }

    // A failed write marks the test as failed but returns only from this helper; the calling test
    // carries on.
    void write(int stage, int level, const LevelFile& file) {
        ASSERT_TRUE(engine::PropertyList::writeFile(file.toPlist(), path(stage, level)));
        // Without the purge, a file lookup remembered from before the write could still decide
        // which file is opened.
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }
    // The text goes to disk unchecked, so a case can write a file that is not a valid property
    // list.
    void writeText(int stage, int level, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the purge.
        std::ofstream(path(stage, level)) << text;
        engine::FileUtils::getInstance()->purgeCachedEntries();
    }

    engine::Node* board() const { return board_.get(); }

    std::vector<engine::RefPtr<SpriteOrderZ>> items;

  private:
    // Stage 0, level 3 gives lvl_0_3.plist inside levels_.
    std::string path(int stage, int level) const {
        return levels_ + "/lvl_" + std::to_string(stage) + "_" + std::to_string(level) + ".plist";
    }

    std::string levels_;
    engine::RefPtr<engine::Node> board_;
};

}  // namespace leveltest
