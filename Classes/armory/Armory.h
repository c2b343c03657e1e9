// Armory: the equipment shop, pushed over the screen that opens it (mode,
// stage and level selection, the end of a level) and popped by its back
// button or the back key.
//
// Three tabs list one family each — normal weapons, special weapons, special
// skills — as rows that scroll vertically: the owned items first (upgrade
// button with the next upgrade's price while below level 3, equip button),
// then those for sale (buy button with the price). Each tab shows the
// family's equipped item and its upgrade badge. A buy or upgrade asks first
// in an ArmoryPopUpLayer, which tells the player when the money is short.
//
// A confirmed purchase or upgrade is written to the store as one
// transaction — owned item, equipped item and balance — so a crash never
// keeps the money without the item or the item without paying. While the
// pop-up is open every other action of the screen is ignored.
#pragma once

#include <vector>

#include "armory/ArmoryCatalogue.h"
#include "armory/ArmoryPopUpLayer.h"
#include "engine/base/Geometry.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Node;
class Ref;
class Scene;
class Sprite;
}  // namespace engine
class LabelWithContainer;
class MenuItemSpriteLabel;

class Armory : public engine::Layer {
  public:
    using Family = ArmoryCatalogue::Family;
    static constexpr int kFamilies = 3;

    // Layout on the 960x640 design, from the centre of the canvas.
    static constexpr float kTabsY = 165.f;
    static constexpr float kTabsGap = 46.f;
    static constexpr float kRowsX = -400.f;
    static constexpr float kRowsTop = 42.f;  // first row's top, above the middle
    static constexpr float kRowGap = 36.f;
    static constexpr float kUpgradeX = 530.f;  // button centres, from a row's left edge
    static constexpr float kEquipX = 760.f;
    static constexpr float kBoughtEquipShift = kEquipX - kUpgradeX;  // equip button beside a bought item
    static constexpr float kDragThreshold = 20.f;
    // Buttons whose centre lies this far above the middle are under the top
    // cover and cannot be pressed.
    static constexpr float kCoverLine = 98.f;
    static constexpr int kPopUpZ = 10000;

    static Armory* create();
    static engine::Scene* scene();

    bool init() override;
    void showBackground();
    void showMenu();
    void showCurrentMoney();
    // Takes amount from the balance (the total earned stays) and shows it.
    void decreaseMoney(int amount);
    void addChains();

    // Tab selectors; choosing the shown tab again rebuilds it from the top.
    void loadWeaponsList(engine::Ref* sender);
    void loadSpecialWeaponsList(engine::Ref* sender);
    void loadSpecialSkillsList(engine::Ref* sender);
    void loadList(Family family);

    // The list's buttons (their tag is the item's type).
    void menuBuy(Family family, engine::Ref* button);
    void menuUpgrade(Family family, engine::Ref* button);
    void popUpBuyClosed(ArmoryPopUpLayer<Armory>* popUp, bool accepted, int itemType);
    void popUpUpgradeClosed(ArmoryPopUpLayer<Armory>* popUp, bool accepted, int itemType);
    void buy(Family family, engine::MenuItem* button);
    void upgrade(Family family, engine::MenuItem* button);
    void equip(Family family, engine::Ref* button);

    void goBack(engine::Ref* sender);
    void keyBackClicked() override;

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;

    // --- what the screen shows, for tests ---
    Family shownFamily() const { return family_; }
    bool popUpOpen() const { return popUpOpen_; }
    ArmoryPopUpLayer<Armory>* popUp() const { return popUp_; }
    engine::Label* moneyLabel() const { return moneyLabel_; }
    engine::Node* listContainer() const { return list_; }
    float scrollLimit() const { return scrollLimit_; }
    MenuItemSpriteLabel* tab(Family family) const { return tabs_[index(family)]; }
    engine::Sprite* tabBadge(Family family) const { return tabBadges_[index(family)]; }
    engine::Menu* backMenu() const { return backMenu_; }
    engine::Menu* tabsMenu() const { return tabsMenu_; }
    // One row of the shown list.
    struct Row {
        int type = 0;
        bool owned = false;
        LabelWithContainer* row = nullptr;
        engine::Sprite* badge = nullptr;
        MenuItemSpriteLabel* buy = nullptr;      // for sale
        MenuItemSpriteLabel* upgrade = nullptr;  // owned below the last level
        MenuItemSpriteLabel* equip = nullptr;    // owned
    };
    const std::vector<Row>& rows() const { return rows_; }
    const Row* rowOf(int type) const;
    const std::vector<engine::RefPtr<engine::MenuItem>>& touchableButtons() const { return touchable_; }

  private:
    static int index(Family family) { return static_cast<int>(family); }
    Row* findRow(int type);
    // Adds a row with its top-left corner at cursor (list space); returns its height.
    float addRow(Family family, int type, bool owned, engine::Vec2 cursor);
    // A list button alone in its own MenuScroll, added to the list and to the
    // touchable buttons; the caller places the menu.
    MenuItemSpriteLabel* addUpgradeButton(Family family, int type, int level);
    MenuItemSpriteLabel* addEquipButton(Family family, int type);
    MenuItemSpriteLabel* addPricedButton(const char* key, int price, engine::MenuItem::Callback callback,
                                         int type);
    // Puts a list button alone in its own MenuScroll into the list.
    void addListButton(MenuItemSpriteLabel* button);
    void bringIntoView(engine::MenuItem* item);
    void dropTouchable(engine::MenuItem* button);
    void openPopUp(Family family, engine::Ref* button, bool isUpgrade);
    void closePopUp(ArmoryPopUpLayer<Armory>* popUp);
    // The store writes of equipping; the screen's side is showEquipped.
    static void storeEquipped(Family family, int type, int level);
    void showEquipped(Family family);
    void updateTouchableButtons();

    Family family_ = Family::Weapon;
    engine::Label* moneyLabel_ = nullptr;  // child of the money bar
    engine::Menu* backMenu_ = nullptr;
    engine::Menu* tabsMenu_ = nullptr;
    MenuItemSpriteLabel* tabs_[kFamilies] = {};
    engine::Sprite* tabBadges_[kFamilies] = {};
    engine::Node* list_ = nullptr;  // child; rebuilt with every tab
    float scrollLimit_ = 0;
    float rowPitch_ = 0;  // a row and the gap under it
    std::vector<Row> rows_;
    std::vector<engine::RefPtr<engine::MenuItem>> touchable_;
    engine::Vec2 touchStart_;
    float listStartY_ = 0;
    bool dragging_ = false;
    bool popUpOpen_ = false;
    ArmoryPopUpLayer<Armory>* popUp_ = nullptr;  // child while open
    engine::RefPtr<engine::MenuItem> pending_;   // the button whose pop-up is open
    Family pendingFamily_ = Family::Weapon;
    int pendingLevel_ = -1;  // the item's level when its pop-up opened
    bool left_ = false;
};
