// SpecialsFixture: a shipped level (1-1, walking zombies only, band 150-300
// on 960 x 640) played with the special weapon and skill equipped through the
// settings store, creatures put where a test wants them, and the board's
// field pictures (explosions, flames, missiles) found by their frames.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"
#include "monsters/MonsterFactory.h"
#include "settings/UserSettings.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"

namespace specialstest {

struct Equipment {
    SpecialWeaponType weapon = SpecialWeaponTypeNone;
    int weaponLevel = 0;
    SpecialSkillType skill = SpecialSkillTypeNone;
    int skillLevel = 0;
};

class SpecialsFixture : public boardtest::BoardFixture {
  protected:
    // The level playing with this equipment, its first zombie on the way.
    Gameboard* play(const Equipment& e, int width = 960, int height = 640) {
        engine::Director::resetForTests();
        UserSettings* s = UserSettings::sharedInstance();
        s->setDefaultSpecialWeapon(e.weapon);
        s->setDefaultSpecialWeaponUpgrade(e.weaponLevel);
        s->setDefaultSpecialSkill(e.skill);
        s->setDefaultSpecialSkillUpgrade(e.skillLevel);
        Gameboard* b = startLevel(0, 0, width, height);
        EXPECT_NE(b, nullptr);
        if (!b) return nullptr;
        skipSentences(b);
        step(1);
        return b;
    }

    // A creature whose foot-line middle stands at `middle`. The level counts
    // it as it counts a split's twin, so killing it never ends the level early.
    static Monster* put(Gameboard* b, MonsterType type, engine::Vec2 middle) {
        Monster* m = MonsterFactory::create(type, b, b->levelData());
        EXPECT_NE(m, nullptr) << "kind " << type;
        if (!m) return nullptr;
        SpriteOrderZ* body = m->getSprite();
        body->setPosition(middle - engine::Vec2(body->getBoundingBox().size.width / 2, 0));
        body->updateOrderZ();
        b->addMonsterToArray(m);
        b->monsterHasSplit(m);
        return m;
    }
    static engine::Vec2 middleOf(const Monster* m) {
        const SpriteOrderZ* body = m->getSprite();
        return body->getPosition() + engine::Vec2(body->getBoundingBox().size.width / 2, 0);
    }

    // Aims and presses the special-weapon button; a scattering weapon lands
    // exactly on the aim.
    static void throwAt(Gameboard* b, engine::Vec2 aim) {
        b->crosshairMove(aim);
        if (b->getSpecialWeapon()->getScatter() > 0) engine::Random::script({0, 0});
        b->actionButtonPressed(ActionButtonSpecialWeapon);
        b->actionButtonReleased(ActionButtonSpecialWeapon);
    }
    static void callAirStrike(Gameboard* b) {
        b->actionButtonPressed(ActionButtonSpecialSkill);
        b->actionButtonReleased(ActionButtonSpecialSkill);
    }

    // The board's children showing one of the frames.
    static std::vector<engine::Sprite*> showing(Gameboard* b, const std::vector<std::string>& frames) {
        std::vector<engine::Sprite*> found;
        for (engine::Node* n : b->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(n);
            if (!sprite) continue;
            for (const std::string& name : frames) {
                engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
                if (f && sprite->isFrameDisplayed(f)) {
                    found.push_back(sprite);
                    break;
                }
            }
        }
        return found;
    }
    static std::vector<std::string> numbered(const std::string& stem, int count) {
        std::vector<std::string> names;
        for (int i = 1; i <= count; ++i) names.push_back(stem + std::to_string(i) + ".png");
        return names;
    }
    static std::vector<engine::Sprite*> explosions(Gameboard* b) {
        return showing(b, numbered("explosion", 12));
    }
    static std::vector<engine::Sprite*> flames(Gameboard* b) {
        std::vector<std::string> names = numbered("fire", 3);
        for (const std::string& n : numbered("fireVanish", 6)) names.push_back(n);
        return showing(b, names);
    }
    static std::vector<engine::Sprite*> missiles(Gameboard* b) { return showing(b, {"missile.png"}); }
};

}  // namespace specialstest
