// Normal fire on a real board: the shot reaches the creature under the
// crosshair, not a dead body lying there; automatic fire streams while the
// button is held and stops at the release and at an empty magazine; the
// spread weapon hurts every creature under its area; buttons do nothing
// outside play.
#include <gtest/gtest.h>

#include "engine/base/Random.h"
#include "engine/nodes/Sprite.h"
#include "game_board/BoardFixture.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "weapons/Weapon.h"

using boardtest::BoardFixture;
using engine::Vec2;

namespace {

class FireTest : public BoardFixture {
  protected:
    // A level in play with the given weapon and at least `count` creatures
    // walking, each held still in the open middle of the band.
    Gameboard* playWith(WeaponType weapon, int count) {
        UserSettings::sharedInstance()->setDefaultWeapon(weapon);
        UserSettings::sharedInstance()->setDefaultWeaponUpgrade(0);
        engine::Random::seed(3);
        Gameboard* b = startLevel(0, 0);  // walking zombies only
        if (!b) return nullptr;
        skipSentences(b);
        while (static_cast<int>(b->getMonsters().size()) < count) step(1);
        return b;
    }
    static Vec2 placeStill(Monster* m, Vec2 at) {
        m->getSprite()->stopAllActions();
        m->getSprite()->setPosition(at);
        m->getSprite()->updateOrderZ();
        const engine::Rect box = m->getSprite()->getBoundingBox();
        return Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height * 0.45f);
    }
};

TEST_F(FireTest, TheShotTakesTheLiveCreatureNotTheBodyLyingInFront) {
    Gameboard* b = playWith(WeaponTypeRifle, 2);
    ASSERT_NE(b, nullptr);
    engine::RefPtr<Monster> front = b->getMonsters()[0];
    engine::RefPtr<Monster> back = b->getMonsters()[1];
    // At the foot of the band, where no scenery stands in front.
    const float low = static_cast<float>(b->levelData()->lowerPosition);
    const Vec2 aim = placeStill(front.get(), Vec2(400, low));
    placeStill(back.get(), Vec2(400, low + 10));  // behind, overlapping
    front->kill();
    ASSERT_TRUE(front->isDead());
    const int health = back->getHealth();
    b->crosshairMove(aim);
    b->actionButtonPressed(ActionButtonShoot);
    b->actionButtonReleased(ActionButtonShoot);
    EXPECT_EQ(back->getHealth(), health - b->getWeapon()->getDamage());
}

TEST_F(FireTest, HoldingAnAutomaticWeaponStreamsUntilReleasedOrEmpty) {
    Gameboard* b = playWith(WeaponTypeMinigun, 1);
    ASSERT_NE(b, nullptr);
    Weapon* gun = b->getWeapon();
    const int magazine = gun->getMagazine();
    ASSERT_TRUE(gun->isAutomatic());
    b->crosshairMove(Vec2(5, 5));  // at nothing
    b->actionButtonPressed(ActionButtonShoot);
    EXPECT_EQ(gun->getAmmo(), magazine - 1) << "the press fires the first shot";
    step(framesFor(1.f));
    const int afterOneSecond = magazine - gun->getAmmo();
    EXPECT_NEAR(afterOneSecond, 1 + 1.f / gun->getAutoFireInterval(), 1.5);
    b->actionButtonReleased(ActionButtonShoot);
    const int left = gun->getAmmo();
    step(framesFor(1.f));
    EXPECT_EQ(gun->getAmmo(), left) << "the release stops the stream";

    // Held through an empty magazine: the stream does not come back by itself.
    b->actionButtonPressed(ActionButtonShoot);
    step(framesFor(gun->getAutoFireInterval() * magazine + 1.f));
    EXPECT_TRUE(gun->isReloading() || gun->getAmmo() == magazine);
    step(framesFor(gun->getReloadTime() + 1.f));
    EXPECT_EQ(gun->getAmmo(), magazine) << "reloaded, and no shot until the button is pressed again";
    b->actionButtonReleased(ActionButtonShoot);
    b->actionButtonPressed(ActionButtonShoot);
    EXPECT_EQ(gun->getAmmo(), magazine - 1);
}

TEST_F(FireTest, TheSpreadShotHurtsEveryCreatureUnderItsArea) {
    Gameboard* b = playWith(WeaponTypeShotgun, 3);
    ASSERT_NE(b, nullptr);
    std::vector<engine::RefPtr<Monster>> three(b->getMonsters().begin(), b->getMonsters().begin() + 3);
    const Vec2 aim = placeStill(three[0].get(), Vec2(420, 150));
    placeStill(three[1].get(), Vec2(440, 150));
    placeStill(three[2].get(), Vec2(50, 300));  // far away
    std::vector<int> health;
    for (auto& m : three) health.push_back(m->getHealth());
    b->crosshairMove(aim);
    b->actionButtonPressed(ActionButtonShoot);
    const int damage = b->getWeapon()->getDamage();
    EXPECT_EQ(three[0]->getHealth(), health[0] - damage);
    EXPECT_EQ(three[1]->getHealth(), health[1] - damage);
    EXPECT_EQ(three[2]->getHealth(), health[2]);
}

TEST_F(FireTest, ButtonsDoNothingDuringTheSentencesOrAfterTheEnd) {
    Gameboard* b = startLevel(0, 0);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getState(), StateDialog);
    const int ammo = b->getWeapon()->getAmmo();
    for (ActionButtonType button : {ActionButtonShoot, ActionButtonSpecialWeapon, ActionButtonSpecialSkill})
        b->actionButtonPressed(button);
    EXPECT_EQ(b->getWeapon()->getAmmo(), ammo);
    EXPECT_FALSE(b->isTriggerHeld());
    skipSentences(b);
    b->showEndingGame(LevelOutcomeWon);
    b->actionButtonPressed(ActionButtonShoot);
    EXPECT_EQ(b->getWeapon()->getAmmo(), ammo);
}

}  // namespace
