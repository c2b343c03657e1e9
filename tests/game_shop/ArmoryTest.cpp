// The Armory on the real content: the lists of a fresh player, buying with
// and without the money, upgrading to the last level, equipping, the tabs,
// the scroll limits, the pop-up's hold on the screen, a purchase stored in
// one transaction, and the ways in: pushed from the mode selection and from
// a level's end panel, which shows the new balance on return.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "armory/Armory.h"
#include "board/Gameboard.h"
#include "engine/io/KeyValueStore.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "game_shop/ShopFixture.h"
#include "menus/MainMenu.h"
#include "menus/SelectMode.h"
#include "text/LocalizedStrings.h"
#include "widgets/CurrencyConverter.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"

using shoptest::ShopFixture;
using Family = ArmoryCatalogue::Family;

namespace {

// A null button or one without a label gives an empty string, so a missing tab caption fails the
// comparison instead of crashing the test.
std::string captionOf(const MenuItemSpriteLabel* button) {
    return button && button->getLabel() ? button->getLabel()->getString() : "";
}

// Compares against the frame the cache holds under that name, so a badge is judged by the picture
// it displays and not by its visibility; the tests check isVisible() separately.
bool shows(engine::Sprite* sprite, const std::string& frame) {
    return sprite->isFrameDisplayed(engine::SpriteFrameCache::getInstance()->findSpriteFrame(frame));
}

// The price written on a buy or upgrade button's bar.
std::string priceOn(const MenuItemSpriteLabel* button) {
    // Searches exactly two levels down: a child of the button that is a sprite, then a label
    // inside that sprite. A label that is not inside a child sprite is passed over, so the price
    // is read from the bar. With no such label the result is empty, which matches no expected
    // price.
    for (engine::Node* child : button->getChildren())
        if (auto* bar = dynamic_cast<engine::Sprite*>(child))
            for (engine::Node* inner : bar->getChildren())
                if (auto* label = dynamic_cast<engine::Label*>(inner)) return label->getString();
    return "";
}

// The test bodies drive the running Armory by taps and read the results from its rows, its tabs
// and the store. Nothing about the screen is cached here: armory(), row() and rowTypes() ask again
// at each call, because buying, changing tabs and restarting all change what they would return.
class ArmoryTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        launch();
        openArmory();
    }
    // Pushed over a plain screen, as the menus do.
    void openArmory() {
        open(ScreenId::MainMenu);
        // The push leaves the main menu underneath, which gives the back button and the back key a
        // screen to return to.
        director()->pushScene(ScreenGraph::build(ScreenId::Armory));
        step(1);
        ASSERT_NE(armory(), nullptr);
    }
    static Armory* armory() { return screen<Armory>(); }
    static const Armory::Row& row(int type) {
        // An ASSERT cannot be used in a function that returns a value, so a missing type is
        // recorded with EXPECT and an empty static row is returned. The caller then goes on with
        // that row's default members, and the reference stays valid because the row is static.
        const Armory::Row* r = armory()->rowOf(type);
        EXPECT_NE(r, nullptr) << "no row for type " << type;
        static Armory::Row none;
        return r ? *r : none;
    }
    static std::vector<int> rowTypes() {
        // Keeps the order of the list, so comparing the result with a vector checks the sorting as
        // well as the contents.
        std::vector<int> types;
        for (const Armory::Row& r : armory()->rows()) types.push_back(r.type);
        return types;
    }
    // Tapping the tab that is already shown is useful too: it builds the list again from the
    // store. Tests that change the store directly call this before they look at rows, and fetch
    // those rows anew afterwards.
    static void chooseTab(Family family) {
        tapItem(armory()->tab(family));
        step(1);
    }
    // Taps a list button, then the pop-up's button with the tag.
    static void confirm(MenuItemSpriteLabel* button, int tag) {
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks on money and rows still run and report what went wrong. The pop-up is expected
        // right after the tap, with no step between; the step at the end comes after the answer.
        ASSERT_NE(button, nullptr);
        tapItem(button);
        ASSERT_NE(armory()->popUp(), nullptr);
        engine::MenuItem* answer = tagged(armory()->popUp()->buttons(), tag);
        ASSERT_NE(answer, nullptr);
        tapItem(answer);
        step(1);
    }
};

TEST_F(ArmoryTest, AFreshPlayerSeesTheRifleOwnedThenTheWeaponsForSale) {
    EXPECT_EQ(armory()->shownFamily(), Family::Weapon);
    // Owned rows come first and the others follow in order of type. With only type 1 owned, the
    // two groups together read 1 to 6.
    EXPECT_EQ(rowTypes(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    const Armory::Row& rifle = row(1);
    EXPECT_TRUE(rifle.owned);
    ASSERT_NE(rifle.upgrade, nullptr);
    EXPECT_EQ(priceOn(rifle.upgrade), "4,000");
    EXPECT_NE(rifle.equip, nullptr);
    EXPECT_TRUE(rifle.badge->isVisible());
    EXPECT_TRUE(shows(rifle.badge, "bigUpgrade0.png"));
    EXPECT_EQ(rifle.row->getLabel()->getString(), "Rifle");
    for (int type = 2; type <= 6; ++type) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(row(type).owned);
        ASSERT_NE(row(type).buy, nullptr);
        // Index 0 of a weapon's price row is its purchase price. Label and table go through the
        // same formatter, so this checks that each button shows its own table entry; changing a
        // price in the catalogue does not break it.
        EXPECT_EQ(priceOn(row(type).buy),
                  CurrencyConverter::formatThousandSeparator(ArmoryCatalogue::weaponPrices[type][0]));
        EXPECT_EQ(row(type).equip, nullptr);
        EXPECT_FALSE(row(type).badge->isVisible());
    }
    EXPECT_EQ(captionOf(armory()->tab(Family::Weapon)), "Rifle");
    EXPECT_TRUE(armory()->tabBadge(Family::Weapon)->isVisible());
    for (Family f : {Family::SpecialWeapon, Family::SpecialSkill}) {
        // A tab is captioned with the equipped item of its family. A fresh player has neither a
        // special weapon nor a special skill, so both tabs show a dash and hide their level badge.
        EXPECT_EQ(captionOf(armory()->tab(f)), "-");
        EXPECT_FALSE(armory()->tabBadge(f)->isVisible());
    }
    EXPECT_EQ(armory()->moneyLabel()->getString(), "0");
    EXPECT_TRUE(armory()->moneyLabel()->isVisible());
}

TEST_F(ArmoryTest, BuyingNeedsTheWholePriceAndThenEquipsAtOnce) {
    struct Case {
        const char* what;
        Family family;
        int type;
        // Either 0, where the purchase must succeed and empty the purse, or 1, where a single
        // missing unit must be enough to refuse it.
        int moneyShort;  // below the price
        bool bought;
    };
    const Case cases[] = {
        {"shotgun, the exact price", Family::Weapon, 2, 0, true},
        {"SMG, one short", Family::Weapon, 4, 1, false},
        {"grenade, the exact price", Family::SpecialWeapon, 1, 0, true},
        {"nuclear bomb, one short", Family::SpecialSkill, 3, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int price = ArmoryCatalogue::purchasePrice(c.family, c.type);
        // Sets the balance to an exact figure whatever the case before left, by adding the
        // difference, which may be negative. For the shotgun at 2,500 with nothing in the purse it
        // adds 2500 - 0 - 0 = 2500; a refused case leaves its money behind, and the next one
        // subtracts it here.
        store()->increaseCurrentMoney(price - c.moneyShort - store()->currentMoney());
        chooseTab(c.family);
        tapItem(row(c.type).buy);
        ArmoryPopUpLayer<Armory>* popUp = armory()->popUp();
        ASSERT_NE(popUp, nullptr);
        EXPECT_EQ(popUp->moneyIsShort(), !c.bought);
        EXPECT_EQ(popUp->question()->getString(), c.bought ? "Buy?" : "Not enough money");
        // Yes and no when the money suffices, a lone ok when it does not.
        EXPECT_EQ(popUp->buttons()->getChildrenCount(), c.bought ? 2u : 1u);
        EXPECT_EQ(popUp->priceLabel()->getString(),
                  "Price: $" + CurrencyConverter::formatThousandSeparator(price));
        // The taps on the tab and the buy button may have played sounds of their own. Clearing
        // here, just before the answer, makes the counts below belong to the answer alone.
        audio.clearEffects();
        tapItem(item(popUp->buttons(), 0));  // "yes", or the only "ok"
        step(1);
        EXPECT_EQ(armory()->popUp(), nullptr);
        const int money = price - c.moneyShort;
        if (!c.bought) {
            EXPECT_EQ(store()->currentMoney(), money) << "nothing paid";
            EXPECT_NE(row(c.type).buy, nullptr);
            EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 1) << "ok clicks";
            continue;
        }
        EXPECT_EQ(store()->currentMoney(), 0);
        EXPECT_EQ(armory()->moneyLabel()->getString(), "0");
        EXPECT_EQ(audio.timesPlayed("fx_armory_button.ogg"), 1);
        EXPECT_EQ(audio.timesPlayed("fx_level_button.ogg"), 0) << "yes is silent";
        const Armory::Row& r = row(c.type);
        EXPECT_TRUE(r.owned);
        ASSERT_NE(r.upgrade, nullptr);
        // An upgrade is priced by the level it starts from, so an item just bought, at level 0,
        // offers the price at index 0.
        EXPECT_EQ(priceOn(r.upgrade), CurrencyConverter::formatThousandSeparator(
                                          ArmoryCatalogue::upgradePrice(c.family, c.type, 0)));
        EXPECT_NE(r.equip, nullptr);
        EXPECT_TRUE(r.badge->isVisible());
        EXPECT_EQ(captionOf(armory()->tab(c.family)),
                  LocalizedStrings::getLocalizedString(ArmoryCatalogue::nameKey(c.family, c.type)));
        EXPECT_TRUE(armory()->tabBadge(c.family)->isVisible());
        EXPECT_TRUE(shows(armory()->tabBadge(c.family), "upgrade0.png"));
    }
    // The stored text lists type@level entries joined by a bar: the rifle and the shotgun, both at
    // level 0. The refused SMG leaves no entry, and the refused bomb leaves its family's text
    // empty and its equipped type at 0.
    EXPECT_EQ(store()->weaponsObtainedText(), "1@0|2@0");
    EXPECT_EQ(store()->defaultWeapon(), 2);
    EXPECT_EQ(store()->specialWeaponsObtainedText(), "1@0");
    EXPECT_EQ(store()->defaultSpecialWeapon(), 1);
    EXPECT_EQ(store()->specialSkillsObtainedText(), "");
    EXPECT_EQ(store()->defaultSpecialSkill(), 0);
}

TEST_F(ArmoryTest, AnItemUpgradesToTheLastLevelAndEachUpgradeEquipsIt) {
    struct Case {
        Family family;
        int type;
    };
    for (const Case& c :
         {Case{Family::Weapon, 1}, Case{Family::SpecialWeapon, 2}, Case{Family::SpecialSkill, 1}}) {
        SCOPED_TRACE(static_cast<int>(c.family));
        int cost = ArmoryCatalogue::purchasePrice(c.family, c.type);
        for (int level = 0; level < 3; ++level)
            cost += ArmoryCatalogue::upgradePrice(c.family, c.type, level);
        // Funds the purchase and all three upgrades plus 7, so the final balance of 7 shows that
        // each step charged its exact price. The rifle is owned from the start and is not bought
        // below, yet its purchase price is in the sum, so the 7 also requires that price to be 0.
        store()->increaseCurrentMoney(cost + 7 - store()->currentMoney());
        chooseTab(c.family);
        if (!row(c.type).owned) confirm(row(c.type).buy, ArmoryPopUpLayerBase::kYesTag);
        for (int level = 1; level <= 3; ++level) {
            SCOPED_TRACE(level);
            // The row is looked up again on every round, because the upgrade button changes with
            // the level and is gone after the third.
            confirm(row(c.type).upgrade, ArmoryPopUpLayerBase::kYesTag);
            EXPECT_TRUE(shows(row(c.type).badge, "bigUpgrade" + std::to_string(level) + ".png"));
            EXPECT_TRUE(shows(armory()->tabBadge(c.family), "upgrade" + std::to_string(level) + ".png"));
            // True on both sides only at level 3, so the button must stay after the first two
            // upgrades and vanish with the last one.
            EXPECT_EQ(row(c.type).upgrade == nullptr, level == 3);
            if (level < 3) {
                EXPECT_EQ(priceOn(row(c.type).upgrade),
                          CurrencyConverter::formatThousandSeparator(
                              ArmoryCatalogue::upgradePrice(c.family, c.type, level)));
            }
        }
        EXPECT_EQ(store()->currentMoney(), 7);
        // Listed again: owned at the last level, no upgrade button.
        chooseTab(c.family);
        EXPECT_TRUE(row(c.type).owned);
        EXPECT_EQ(row(c.type).upgrade, nullptr);
        EXPECT_NE(row(c.type).equip, nullptr);
    }
    EXPECT_EQ(store()->getWeaponUpgrade(1), 3);
    EXPECT_EQ(store()->defaultWeaponUpgrade(), 3);
    EXPECT_EQ(store()->getSpecialWeaponUpgrade(2), 3);
    EXPECT_EQ(store()->defaultSpecialWeapon(), 2);
    EXPECT_EQ(store()->defaultSpecialWeaponUpgrade(), 3);
    EXPECT_EQ(store()->getSpecialSkillUpgrade(1), 3);
    EXPECT_EQ(store()->defaultSpecialSkillUpgrade(), 3);
}

TEST_F(ArmoryTest, EquippingAnOwnedItemStoresItAndShowsItOnTheTab) {
    // Written to the store behind the open screen's back, so the list has to be built again before
    // row 5 counts as owned and carries an equip button.
    store()->setNewWeaponOrUpgradeObtained(5, 2);
    chooseTab(Family::Weapon);  // owned rows first
    EXPECT_EQ(rowTypes(), (std::vector<int>{1, 5, 2, 3, 4, 6}));
    audio.clearEffects();
    tapItem(row(5).equip);
    EXPECT_EQ(store()->defaultWeapon(), 5);
    EXPECT_EQ(store()->defaultWeaponUpgrade(), 2);
    EXPECT_EQ(captionOf(armory()->tab(Family::Weapon)), "Minigun");
    EXPECT_TRUE(shows(armory()->tabBadge(Family::Weapon), "upgrade2.png"));
    EXPECT_EQ(audio.timesPlayed("fx_armory_button.ogg"), 1);
    // Going back to the rifle must bring back the rifle's own level, 0. If the equipped level were
    // not stored anew with the type, the Minigun's 2 would remain.
    tapItem(row(1).equip);
    EXPECT_EQ(store()->defaultWeapon(), 1);
    EXPECT_EQ(store()->defaultWeaponUpgrade(), 0);
}

TEST_F(ArmoryTest, TheTabsListTheirFamilyAndABoughtRowKeepsItsPlaceUntilTheListIsBuilt) {
    struct Case {
        Family family;
        std::vector<int> types;
    };
    // The weapons come last so that their tab is the one shown when the loop ends; the purchase
    // below looks up row 5 in that list.
    for (const Case& c : {Case{Family::SpecialWeapon, {1, 2, 3, 4, 5}}, Case{Family::SpecialSkill, {1, 2, 3}},
                          Case{Family::Weapon, {1, 2, 3, 4, 5, 6}}}) {
        chooseTab(c.family);
        EXPECT_EQ(armory()->shownFamily(), c.family);
        EXPECT_EQ(rowTypes(), c.types);
        for (Family f : {Family::Weapon, Family::SpecialWeapon, Family::SpecialSkill}) {
            // The shown family's tab and badge are drawn in full white and the other two are
            // dimmed to grey, so each round checks all three tabs.
            const engine::Color3B expected =
                f == c.family ? engine::Color3B(255, 255, 255) : engine::Color3B(100, 100, 100);
            EXPECT_EQ(armory()->tab(f)->getColor(), expected);
            EXPECT_EQ(armory()->tabBadge(f)->getColor(), expected);
        }
    }
    store()->increaseCurrentMoney(40000);
    confirm(row(5).buy, ArmoryPopUpLayerBase::kYesTag);
    // Buying changes the row where it stands, so the list does not jump under the player's finger.
    // Sorting it among the owned rows waits for the next build, which moves type 5 from fifth
    // place to second.
    EXPECT_EQ(rowTypes(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "in place";
    chooseTab(Family::Weapon);
    EXPECT_EQ(rowTypes(), (std::vector<int>{1, 5, 2, 3, 4, 6})) << "among the owned";
}

TEST_F(ArmoryTest, TheListScrollsOnlyPastTheThresholdAndWithinItsLimits) {
    engine::Node* list = armory()->listContainer();
    const float top = win().height;
    EXPECT_EQ(list->getPositionY(), top);
    const float limit = armory()->scrollLimit();
    // Six rows of 104 points with 36 between them, shown from 42 above the middle.
    EXPECT_FLOAT_EQ(limit, std::floor(42 - top / 2 - 6 * 140) * -1 + top / 2 - 104);

    const engine::Vec2 start(200, 200);
    struct Step {
        float dy;
        float expected;
    };
    // In turn: a move too short to count as a drag, a drag down that is held at the resting
    // position, a drag up that is followed for its full 300 points with nothing lost to the
    // threshold, and one far beyond the end that stops at the limit.
    const Step steps[] = {{15, top}, {-300, top}, {300, top + 300}, {5000, limit}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.dy);
        // Each step starts from the resting position, so the expected values do not build on one
        // another.
        list->setPositionY(top);
        drag(start, start + engine::Vec2(0, s.dy));
        EXPECT_FLOAT_EQ(list->getPositionY(), s.expected);
    }
    // Buttons under the top cover cannot be pressed.
    int disabled = 0;
    for (const auto& button : armory()->touchableButtons()) {
        // The centre of the button in world space decides. The last drag left the list at its
        // limit, so the first rows have moved up under the cover, while rows further down stay
        // enabled.
        const float y = button->convertToWorldSpace(engine::Vec2()).y + button->getContentSize().height / 2;
        EXPECT_EQ(button->isEnabled(), y <= win().height / 2 + Armory::kCoverLine) << y;
        disabled += !button->isEnabled();
    }
    // Without this the loop would also pass if no button had reached the cover at all.
    EXPECT_GT(disabled, 0);

    // A drag that starts on a button scrolls and presses nothing.
    list->setPositionY(top);
    drag(centreOf(row(2).buy), centreOf(row(2).buy) + engine::Vec2(0, 60));
    EXPECT_EQ(armory()->popUp(), nullptr);
    EXPECT_FLOAT_EQ(list->getPositionY(), top + 60);
    // Choosing the shown tab again builds it afresh, at the top.
    chooseTab(Family::Weapon);
    EXPECT_FLOAT_EQ(armory()->listContainer()->getPositionY(), top);
}

// The keys reach every list button: the list scrolls the focused one into
// view, so it is never under the cover or below the canvas, and the way back
// up finds each button again and then the tabs. The pointer's hover scrolls
// nothing.
TEST_F(ArmoryTest, TheKeysWalkTheWholeListAndTheListFollowsTheFocus) {
    using Direction = engine::MenuNavigator::Direction;
    engine::MenuNavigator* keys = engine::MenuNavigator::getInstance();
    keys->clearFocus();
    const float coverLine = win().height / 2 + Armory::kCoverLine;
    // Returns an assertion result so that a failure prints the button's position. In view means
    // enabled, not below the canvas, and with the centre no higher than the cover line: the top
    // edge may pass the line by half the button's height, which agrees with the rule for enabling
    // buttons in the scroll test.
    auto focusedInView = [&] {
        engine::MenuItem* item = keys->getFocusedItem();
        if (!item) return ::testing::AssertionFailure() << "no focus";
        const float bottom = item->convertToWorldSpace(engine::Vec2()).y;
        const float top = bottom + item->getContentSize().height;
        if (!item->isEnabled() || bottom < 0 || top > coverLine + item->getContentSize().height / 2)
            return ::testing::AssertionFailure() << "focused button at " << bottom << ".." << top;
        return ::testing::AssertionSuccess();
    };
    // Tells the list's buttons from the tabs and the back button by the parent of the focused
    // menu, so presses spent outside the list are not collected.
    auto inList = [&] {
        return keys->getFocusedMenu() && keys->getFocusedMenu()->getParent() == armory()->listContainer();
    };
    // From the first focus down to the list's last row.
    engine::MenuItem* lastBuy = row(rowTypes().back()).buy;
    std::vector<engine::MenuItem*> seen;
    // The cap of 20 presses ends the loop if the focus gets stuck; the assertion after it then
    // reports that the last row was not reached.
    for (int press = 0; press < 20 && keys->getFocusedItem() != lastBuy; ++press) {
        keys->move(Direction::Down);
        step(1);
        if (!inList()) continue;
        EXPECT_TRUE(focusedInView()) << "press " << press;
        seen.push_back(keys->getFocusedItem());
    }
    ASSERT_EQ(keys->getFocusedItem(), lastBuy);
    ASSERT_GE(seen.size(), rowTypes().size());
    const Armory::Row& first = row(rowTypes().front());
    EXPECT_TRUE(seen.front() == first.upgrade || seen.front() == first.equip);
    // The last row is reachable in view only if the list has moved up from its resting position,
    // which is the canvas height.
    EXPECT_GT(armory()->listContainer()->getPositionY(), win().height);
    screenshot("armory_keys_last_row");
    // Back up: every button seen on the way down comes back in view, then the tabs.
    for (auto it = seen.rbegin() + 1; it != seen.rend(); ++it) {
        keys->move(Direction::Up);
        step(1);
        EXPECT_EQ(keys->getFocusedItem(), *it);
        EXPECT_TRUE(focusedInView());
    }
    keys->move(Direction::Up);
    EXPECT_EQ(keys->getFocusedMenu(), armory()->tabsMenu());
    EXPECT_FLOAT_EQ(armory()->listContainer()->getPositionY(), win().height);

    // Hovering the lowest visible button leaves the list where it is.
    armory()->listContainer()->setPositionY(win().height);
    keys->clearFocus();
    engine::MenuItem* low = row(rowTypes()[2]).buy;
    // This row lies low on the screen, where keyboard focus might scroll the list. The pointer
    // must take the focus without moving the list, or the button would slide away from under it.
    keys->hover(centreOf(low));
    EXPECT_EQ(keys->getFocusedItem(), low);
    EXPECT_FLOAT_EQ(armory()->listContainer()->getPositionY(), win().height);
    keys->clearFocus();
}

TEST_F(ArmoryTest, WhileThePopUpIsOpenNothingElseReactsAndASecondYesBuysOnce) {
    store()->increaseCurrentMoney(5000);
    tapItem(row(2).buy);
    ArmoryPopUpLayer<Armory>* popUp = armory()->popUp();
    ASSERT_NE(popUp, nullptr);
    // Tries each way past the pop-up: a tab, a list button, the back button and the back key. The
    // key reports that it was taken, yet neither the screen, the family nor the pop-up may change.
    tapItem(armory()->tab(Family::SpecialSkill));
    tapItem(row(1).equip);
    tapButton(armory()->backMenu());
    EXPECT_TRUE(backKey());
    step(1);
    ASSERT_EQ(armory(), screen<Armory>());
    EXPECT_EQ(armory()->shownFamily(), Family::Weapon);
    EXPECT_EQ(armory()->popUp(), popUp);

    // The first activation closes the pop-up, which may release its buttons. The extra reference
    // keeps this one alive for the second activation, which stands for a double tap.
    engine::RefPtr<engine::MenuItem> yes(tagged(popUp->buttons(), ArmoryPopUpLayerBase::kYesTag));
    yes->activate();
    yes->activate();
    step(1);
    // From 5,000 one shotgun at 2,500 leaves 2,500; a second charge would leave nothing.
    EXPECT_EQ(store()->currentMoney(), 2500) << "paid once";
    EXPECT_EQ(store()->weaponsObtainedText(), "1@0|2@0");
    EXPECT_FALSE(row(2).buy);
    // The hidden buy button is gone from the list's buttons.
    EXPECT_FALSE(armory()->popUpOpen());
    tapItem(row(2).upgrade);
    EXPECT_NE(armory()->popUp(), nullptr);
}

TEST_F(ArmoryTest, APurchaseReachesTheDiskAsOneTransaction) {
    // What a crash would leave: the file as another connection reads it.
    auto onDisk = [](const char* key) {
        // A second connection to the same file sees just what has been committed. The defaults "?"
        // and -1 mark a key that is not there, so a missing value cannot be mistaken for an empty
        // text or a zero balance.
        engine::KeyValueStore reader;
        reader.open(engine::KeyValueStore::getInstance()->path());
        return reader.getStringForKey(key, "?") + "/" +
               std::to_string(reader.getIntegerForKey("CURRENT_MONEY", -1));
    };
    // Made outside the batch, so it is on disk before the batch opens; that is why the check
    // inside the batch still reads 2500 there.
    store()->increaseCurrentMoney(2500);
    {
        UserSettings::Batch batch;
        store()->setNewWeaponOrUpgradeObtained(2, 0);
        store()->increaseCurrentMoney(-2500);
        EXPECT_EQ(store()->currentMoney(), 0) << "seen at once";
        // Both changes, the weapon and the payment, are visible through the store but not through
        // the other connection. If either were written early, a crash at this point could leave a
        // weapon unpaid or money gone for nothing.
        EXPECT_EQ(onDisk("WEAPONS_OBTAINED"), "?/2500") << "nothing written before the commit";
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(onDisk("WEAPONS_OBTAINED"), "1@0|2@0/0");

    store()->increaseCurrentMoney(4000);
    chooseTab(Family::Weapon);
    // The same guarantee through the screen itself: the rifle's first upgrade costs the 4,000 just
    // added, so level 1 and a balance of 0 must reach the file together.
    confirm(row(1).upgrade, ArmoryPopUpLayerBase::kYesTag);
    EXPECT_EQ(onDisk("WEAPONS_OBTAINED"), "1@1|2@0/0");
    restart();
    EXPECT_EQ(store()->getWeaponUpgrade(1), 1);
    EXPECT_EQ(store()->defaultWeaponUpgrade(), 1);
    EXPECT_EQ(store()->currentMoney(), 0);
}

TEST_F(ArmoryTest, PushedFromTheModeSelectionItPopsBackToIt) {
    open(ScreenId::MainMenu);
    tapButton(screen<MainMenu>()->playMenu());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::SelectMode);
    // The pointer is kept to compare identity later: coming back must show this very object, not a
    // newly built mode selection.
    SelectMode* mode = screen<SelectMode>();
    const std::size_t scenes = director()->getSceneCount();
    tapButton(mode->armoryMenu());
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Armory);
    EXPECT_EQ(director()->getSceneCount(), scenes + 1) << "pushed";
    tapButton(armory()->backMenu());
    step(1);
    EXPECT_EQ(screen<SelectMode>(), mode) << "the same screen, as it was";
    // The second visit leaves by the back key instead of the back button, since both must pop to
    // the same screen.
    tapButton(mode->armoryMenu());
    step(1);
    EXPECT_TRUE(backKey());
    step(1);
    EXPECT_EQ(screen<SelectMode>(), mode);
}

TEST_F(ArmoryTest, PushedFromALevelsEndPanelItReturnsToTheBoardWithTheNewBalance) {
    director()->replaceScene(ScreenGraph::build(ScreenId::Gameboard, {0, 0}));
    step(framesFor(0.2f));
    Gameboard* board = screen<Gameboard>();
    ASSERT_NE(board, nullptr);
    while (board->getState() == StateDialog) board->nextDialog(nullptr);
    // The money is added before the end panel opens, so the panel's label starts from a balance
    // that can pay for the shotgun.
    store()->increaseCurrentMoney(5000);
    board->showEndingGame(LevelOutcomeWon);
    step(framesFor(2.f));
    ASSERT_EQ(board->getState(), StateFinished);
    ASSERT_NE(board->getMoneyLabel(), nullptr);
    // Read only after the panel is up, because winning may itself have changed the balance. The
    // later checks are made relative to this figure.
    const int money = store()->currentMoney();
    EXPECT_NE(board->getMoneyLabel()->getString().find(CurrencyConverter::formatThousandSeparator(money)),
              std::string::npos);

    board->showArmory(nullptr);
    step(1);
    ASSERT_EQ(runningId(), ScreenId::Armory);
    confirm(row(2).buy, ArmoryPopUpLayerBase::kYesTag);
    EXPECT_EQ(store()->currentMoney(), money - 2500);
    EXPECT_TRUE(backKey());
    step(1);
    // The same board object must be running again, with its label brought up to date; a label that
    // kept its old text would still show the balance from before the purchase.
    ASSERT_EQ(screen<Gameboard>(), board);
    const std::string shown = board->getMoneyLabel()->getString();
    EXPECT_NE(shown.find(CurrencyConverter::formatThousandSeparator(money - 2500)), std::string::npos)
        << shown;
    EXPECT_EQ(store()->defaultWeapon(), 2) << "the next level plays with it";
}

}  // namespace
