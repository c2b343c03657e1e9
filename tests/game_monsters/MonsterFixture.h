// MonsterFixture: creatures on a stand-in board, in a running scene, on the
// virtual clock, with the built creature pictures and the real catalogue.
#pragma once

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/io/PropertyList.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "level/LevelData.h"
#include "monsters/CreatureCatalogue.h"
#include "monsters/Monster.h"
#include "monsters/MonsterFactory.h"
#include "monsters/MonsterHost.h"

namespace monstertest {

using engine::RefPtr;
using engine::Vec2;

// What a creature sees of its board; records what it is told.
class StandInBoard : public MonsterHost {
  public:
    engine::Node* boardNode() override { return node.get(); }
    GameboardState boardState() const override { return state; }
    LevelData* levelData() const override { return level; }
    const CreatureCatalogue& creatures() const override { return catalogue; }
    const std::vector<RefPtr<SpriteOrderZ>>& items() const override { return sceneryItems; }
    engine::Sprite* rune() const override { return runeSprite.get(); }
    bool monstersFrozen() const override { return frozen; }

    // The new reference is taken before the array gives up its own. In the other order the
    // creature could be destroyed while it is still making this call. The body stays on the board,
    // since removing it is left to the creature.
    void monsterHasBeenKilled(Monster* m) override {
        killed.emplace_back(m);
        drop(m);
    }
    void monsterHasLeftScreen(Monster* m) override {
        escaped.emplace_back(m);
        drop(m);
        // Safe to call after drop because the escaped list now holds the creature. It starts the
        // delayed removal of the sprite.
        m->removeFromScreen();
    }
    // The way in for creatures born on the board, such as the second half of a split. Those made
    // by spawn are added there.
    void addMonsterToArray(Monster* m) override { monsters.emplace_back(m); }
    void monsterHasSplit(Monster*) override { ++splits; }

    // Returns a plain pointer that stays valid as long as one of the board's lists holds the
    // creature. A refused kind gives null and adds nothing.
    Monster* spawn(MonsterType type) {
        Monster* m = MonsterFactory::create(type, this, level);
        if (m) monsters.emplace_back(m);
        return m;
    }
    // Compares addresses without reading through the pointer.
    bool holds(const Monster* m) const {
        return std::any_of(monsters.begin(), monsters.end(),
                           [m](const RefPtr<Monster>& p) { return p.get() == m; });
    }

    RefPtr<engine::Node> node;
    GameboardState state = StatePlaying;
    // Not owned: useCanvas points it at the fixture's level.
    LevelData* level = nullptr;
    CreatureCatalogue catalogue;
    std::vector<RefPtr<SpriteOrderZ>> sceneryItems;
    RefPtr<engine::Sprite> runeSprite;
    bool frozen = false;

    std::vector<RefPtr<Monster>> monsters;
    std::vector<RefPtr<Monster>> killed;
    std::vector<RefPtr<Monster>> escaped;
    int splits = 0;

  private:
    // Does nothing when the creature is not in the array. It may release the last reference, so
    // callers store their own first.
    void drop(Monster* m) {
        monsters.erase(std::remove_if(monsters.begin(), monsters.end(),
                                      [m](const RefPtr<Monster>& p) { return p.get() == m; }),
                       monsters.end());
    }
};

class MonsterFixture : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        // A fatal failure in the base SetUp returns only from that function, so it has to be
        // tested for before the engine is used.
        if (HasFatalFailure()) return;
        useCanvas(960.f, 640.f);
    }
    void TearDown() override {
        // The script belongs to the random source, not to the fixture, and leftover draws would
        // reach the next test.
        engine::Random::clearScript();
        // Creatures and the board's node are let go before the base class takes down the engine
        // they live in.
        board.monsters.clear();
        board.killed.clear();
        board.escaped.clear();
        board.node = nullptr;
        GameAppFixture::TearDown();
    }

    // A fresh board in a running scene on a canvas of that size, with the
    // picture set ("HD" at content scale 1, "SD" at 0.5).
    void useCanvas(float width, float height, const std::string& set = "HD") {
        // Only the living creatures are dropped. The killed and escaped lists, the split count,
        // the rune, the freeze and the game state carry over, so a test that loops over canvases
        // resets the ones it uses.
        board.monsters.clear();
        clearCaches();
        director()->setContentScaleFactor(set == "SD" ? 0.5f : 1.f);
        // Must precede the loading below, which finds the chosen set through these paths. The
        // caches were emptied first so that no picture of the earlier set is reused.
        engine::FileUtils::getInstance()->setSearchPaths({set, "Shaders"});
        director()->setWinSize(engine::Size(width, height));
        // A failure here leaves only this function, and the calling test goes on.
        ASSERT_TRUE(engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("monsters.plist"));
        board.catalogue = CreatureCatalogue::loadFile();
        if (board.catalogue.empty())
            board.catalogue =
                CreatureCatalogue::loadFile(std::string(HS_SOURCE_DIR) + "/Resources/creatures.plist");
        ASSERT_FALSE(board.catalogue.empty());
        level.lowerPosition = 100;
        level.upperPosition = 300;
        board.level = &level;
        engine::Scene* scene = engine::Scene::create();
        board.node = engine::Node::create();
        scene->addChild(board.node.get());
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        // One frame lets the new scene take over before creatures are placed in it.
        step(1);
    }

    // The catalogue of the resource tree, or of the source tree when the
    // resource tree was built before the catalogue joined it.
    static CreatureCatalogue catalogue() {
        // The answer depends on the search paths in force, and so on the last useCanvas.
        if (engine::FileUtils::getInstance()->isFileExist(CreatureCatalogue::kFileName))
            return CreatureCatalogue::loadFile();
        std::ifstream in(std::string(HS_SOURCE_DIR) + "/Resources/" + CreatureCatalogue::kFileName);
        std::stringstream text;
        text << in.rdbuf();
        CreatureCatalogue out;
        std::string error;
        CreatureCatalogue::parse(engine::PropertyList::parse(text.str(), CreatureCatalogue::kFileName), out,
                                 &error);
        return out;
    }

    // Draws of the random source from now on, in order.
    static void script(std::vector<std::uint32_t> values) {
        engine::Random::clearScript();
        engine::Random::script(values);
    }
    // Time passes in whole frames, so tests leave a margin around the moments they check.
    static void advance(float seconds) { step(framesFor(seconds)); }
    static float width() { return director()->getWinSize().width; }

    // Declared before the board, which points to it, so it is destroyed after the board.
    LevelData level;
    StandInBoard board;
};

}  // namespace monstertest
