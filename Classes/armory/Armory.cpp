// Armory: the equipment shop (see Armory.h).
#include "armory/Armory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/MenuNavigator.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackButton.h"
#include "widgets/BackdropCover.h"
#include "widgets/CurrencyConverter.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuScroll.h"

using namespace engine;

namespace {

constexpr const char* kTag = "Armory";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr const char* kEquipSound = "fx_armory_button.ogg";
constexpr Color3B kChosen(255, 255, 255);
constexpr Color3B kNotChosen(100, 100, 100);
// Wide enough for any balance until the first showCurrentMoney().
constexpr const char* kMoneyPlaceholder = "1234567890,1234567890,";
constexpr float kMoneyBarX = 429.f, kMoneyBarY = 258.f;
constexpr float kMoneyRight = 355.f;
constexpr float kMoneyScaleX = 1.3f;
constexpr float kCaptionMargin = 15.f;
constexpr float kTabCaptionLeft = 79.f, kTabCaptionRight = 29.f, kTabCaptionLift = 10.f;
constexpr float kRowCaptionLeft = 124.f, kRowCaptionRight = 46.f, kRowCaptionLift = 10.f;
constexpr float kPictureJut = 10.f;
constexpr float kPriceRight = 40.f;
constexpr float kChainWidth = 64.f;

using Family = ArmoryCatalogue::Family;
// Used for steps that touch each tab. The tab arrays in showMenu() list the families in this same
// order.
constexpr Family kAllFamilies[] = {Family::Weapon, Family::SpecialWeapon, Family::SpecialSkill};

// --- the store, by family ---

int ownedLevel(Family family, int type) {
    // The answer is the upgrade level: 0 is owned without upgrades and a negative number means not
    // owned. Buying, upgrading, equipping and the sorting of the list all depend on that sign.
    UserSettings* s = UserSettings::sharedInstance();
    switch (family) {
        case Family::Weapon:
            return s->getWeaponUpgrade(type);
        case Family::SpecialWeapon:
            return s->getSpecialWeaponUpgrade(type);
        case Family::SpecialSkill:
            return s->getSpecialSkillUpgrade(type);
    }
    // Reached only by a value outside the enum, which then counts as not owned.
    return -1;
}

// Records ownership and level together: buy() passes level 0, upgrade() the next level. No money
// moves here.
void recordOwned(Family family, int type, int level) {
    UserSettings* s = UserSettings::sharedInstance();
    switch (family) {
        case Family::Weapon:
            s->setNewWeaponOrUpgradeObtained(type, level);
            break;
        case Family::SpecialWeapon:
            s->setNewSpecialWeaponOrUpgradeObtained(type, level);
            break;
        case Family::SpecialSkill:
            s->setNewSpecialSkillOrUpgradeObtained(type, level);
            break;
    }
}

// Type 0 stands for nothing equipped; showEquipped() then hides the badge.
int equippedType(Family family) {
    UserSettings* s = UserSettings::sharedInstance();
    switch (family) {
        case Family::Weapon:
            return s->defaultWeapon();
        case Family::SpecialWeapon:
            return s->defaultSpecialWeapon();
        case Family::SpecialSkill:
            return s->defaultSpecialSkill();
    }
    return 0;
}

int equippedLevel(Family family) {
    UserSettings* s = UserSettings::sharedInstance();
    switch (family) {
        case Family::Weapon:
            return s->defaultWeaponUpgrade();
        case Family::SpecialWeapon:
            return s->defaultSpecialWeaponUpgrade();
        case Family::SpecialSkill:
            return s->defaultSpecialSkillUpgrade();
    }
    return 0;
}

// A stored level outside 0-3 (a damaged save) is drawn as the nearest one.
int shownLevel(int level) {
    return std::clamp(level, 0, ArmoryCatalogue::kMaxUpgradeLevel);
}

// Fills the level into the frame name after clamping it, so a stored 7 asks for "bigUpgrade3.png"
// and not for a frame outside the set.
std::string badgeFrame(const char* format, int level) {
    char name[32];
    std::snprintf(name, sizeof name, format, shownLevel(level));
    return name;
}

std::string text(const std::string& key) {
    return LocalizedStrings::getLocalizedString(key);
}

// Buttons carry their item's type as the node tag. A sender that is not a node gives 0, which is
// below the first type in the list, 1.
int typeOf(Ref* sender) {
    auto* node = dynamic_cast<Node*>(sender);
    return node ? node->getTag() : 0;
}

}  // namespace

Armory* Armory::create() {
    return createAutoreleased<Armory>();
}

Scene* Armory::scene() {
    return ScreenScene::create(ScreenId::Armory, create());
}

// The order matters: showMenu() creates the tabs, which loadWeaponsList() then colours, and
// popUpOpen_ must be false or loading the list would return at once.
bool Armory::init() {
    if (!Layer::init()) return false;
    popUpOpen_ = false;
    showBackground();
    showMenu();
    touchable_.clear();
    loadWeaponsList(nullptr);
    // Claims the touches it accepts without swallowing them: the list's
    // buttons see the same touch, so a tap and a drag may start on one spot.
    setSwallowsTouches(false);
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

// The z values make the list scroll behind the stone: backdrop 0, shop 1, list 20, top stone 50,
// money bar and back button 51, tabs 60.
void Armory::showBackground() {
    const Size win = Director::getInstance()->getWinSize();
    const Vec2 c(win.width / 2, win.height / 2);
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png", 0);
    // Loaded before the sprites below, which look their frames up by name.
    frames->addSpriteFramesWithFile("armory.plist");
    Sprite* shop = Sprite::createWithSpriteFrameName("armoryBackground.png");
    shop->setPosition(c);
    addChild(shop, 1);
    Sprite* cover = Sprite::createWithSpriteFrameName("topStone.png");
    cover->setPosition(c);
    addChild(cover, 50);
}

void Armory::showMenu() {
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    Sprite* bar = Sprite::createWithSpriteFrameName("moneyBar.png");
    bar->setAnchorPoint(Vec2(1, 0.5f));
    bar->setPosition(cx + kMoneyBarX, cy + kMoneyBarY);
    addChild(bar, 51);
    moneyLabel_ = Label::create(kMoneyPlaceholder, "bpricesFont.fnt", 0, TextAlignment::Right);
    moneyLabel_->setAnchorPoint(Vec2(1, 0.5f));
    moneyLabel_->setPosition(kMoneyRight, bar->getContentSize().height / 2);
    moneyLabel_->setScaleX(kMoneyScaleX);
    // Hidden while it holds the placeholder; showCurrentMoney() below sets the real balance and
    // shows it.
    moneyLabel_->setVisible(false);
    bar->addChild(moneyLabel_);
    showCurrentMoney();

    backMenu_ = BackButton::addTopLeft(
        this, [this](Ref* sender) { goBack(sender); }, 51);

    const char* tabFrames[kFamilies] = {"weaponButton.png", "specialWeaponButton.png",
                                        "specialSkillButton.png"};
    // Kept in step with tabFrames: the same position in both arrays belongs to the same family.
    MenuItem::Callback selectors[kFamilies] = {
        [this](Ref* s) { loadWeaponsList(s); },
        [this](Ref* s) { loadSpecialWeaponsList(s); },
        [this](Ref* s) { loadSpecialSkillsList(s); },
    };
    std::vector<MenuItem*> items;
    for (int i = 0; i < kFamilies; ++i) {
        // The dash is replaced by the equipped item's name when showEquipped() runs at the end of
        // this method.
        Label* caption = Label::create("-", "armoryFontMini.fnt");
        // Both states use the same frame, since the chosen tab is marked by the colour loadList()
        // sets.
        tabs_[i] = MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName(tabFrames[i]),
                                               Sprite::createWithSpriteFrameName(tabFrames[i]), selectors[i],
                                               caption, kTabCaptionLeft, kTabCaptionRight, kTabCaptionLift);
        tabBadges_[i] = Sprite::createWithSpriteFrameName("upgrade0.png");
        tabBadges_[i]->setAnchorPoint(Vec2(0, 0));
        tabBadges_[i]->setPosition(0, 0);
        tabs_[i]->addChild(tabBadges_[i], 1);
        items.push_back(tabs_[i]);
    }
    tabsMenu_ = Menu::createWithArray(items);
    tabsMenu_->alignItemsHorizontallyWithPadding(kTabsGap);
    tabsMenu_->setPosition(cx, cy + kTabsY);
    addChild(tabsMenu_, 60);
    for (Family f : kAllFamilies) showEquipped(f);
}

void Armory::showCurrentMoney() {
    if (!moneyLabel_) return;
    moneyLabel_->setString(
        CurrencyConverter::formatThousandSeparator(UserSettings::sharedInstance()->currentMoney()));
    moneyLabel_->setVisible(true);
}

// Does not check the balance; buy() and upgrade() do so before they call it. The label is
// refreshed here, so callers need not do it.
void Armory::decreaseMoney(int amount) {
    UserSettings::sharedInstance()->increaseCurrentMoney(-amount);
    showCurrentMoney();
}

// --- the lists ---

void Armory::loadWeaponsList(Ref*) {
    loadList(Family::Weapon);
}
void Armory::loadSpecialWeaponsList(Ref*) {
    loadList(Family::SpecialWeapon);
}
void Armory::loadSpecialSkillsList(Ref*) {
    loadList(Family::SpecialSkill);
}

// Throws the old list away and builds the family's rows from the store, then the chain and the
// enabled state of the buttons. Reloading is also what moves a newly bought item up among the
// owned ones, as buy() changes its row in place.
void Armory::loadList(Family family) {
    // While a pop-up is open, its pending button belongs to the list on screen, so the list must
    // not be swapped.
    if (popUpOpen_ || left_) return;
    family_ = family;
    for (Family f : kAllFamilies) {
        const Color3B colour = f == family ? kChosen : kNotChosen;
        tabs_[index(f)]->setColor(colour);
        tabBadges_[index(f)]->setColor(colour);
    }
    const Size win = Director::getInstance()->getWinSize();

    touchable_.clear();
    // The entries point at nodes of the old list without owning them, so they are dropped before
    // that list is removed.
    rows_.clear();
    if (list_) {
        list_->removeAllChildren();
        list_->removeFromParent();
    }
    list_ = Node::create();
    // The list's origin lies at the middle of the canvas top and its rows hang below it at
    // negative y. Moving the node up scrolls to later rows.
    list_->setPosition(win.width / 2, win.height);
    addChild(list_, 20);

    // Owned rows first, then those for sale, each in ascending type order (the
    // store keeps its owned lists in that order).
    Vec2 cursor(kRowsX, kRowsTop - win.height / 2);
    float lastRowHeight = 0;
    const int rowsInTable = ArmoryCatalogue::rowCount(family);
    for (int pass = 0; pass < 2; ++pass) {
        const bool owned = pass == 0;
        // Type 0 is skipped: it is the entry that names an empty slot on a tab.
        for (int type = 1; type < rowsInTable; ++type) {
            if ((ownedLevel(family, type) >= 0) != owned) continue;
            lastRowHeight = addRow(family, type, owned, cursor);
            cursor.y -= lastRowHeight + kRowGap;
            // Remembered for bringIntoView(), which keeps one row's room around a focused button.
            rowPitch_ = lastRowHeight + kRowGap;
        }
    }
    // The highest y the list may scroll to. The cursor now stands one gap below the last row. With
    // a cursor at -1500, a canvas 640 high and rows of 120, the limit is 1500 + 320 - 120 = 1700,
    // which puts the cursor's place at 1700 - 1500 = 200 on the canvas.
    scrollLimit_ = std::floor(std::floor(std::fabs(cursor.y)) + win.height / 2 - lastRowHeight);
    // Comes after the scroll limit, which sets the chain's length.
    addChains();
    updateTouchableButtons();
}

// Builds one row with its picture, badge and buttons at the cursor and returns the row's height,
// from which loadList() works out the next position. The entry in rows_ lets buy() and upgrade()
// change the row later without reloading the list.
float Armory::addRow(Family family, int type, bool owned, Vec2 cursor) {
    Row entry;
    entry.type = type;
    entry.owned = owned;
    Label* name = Label::create(text(ArmoryCatalogue::nameKey(family, type)), "armoryFont.fnt");
    entry.row = new LabelWithContainer(name, Sprite::createWithSpriteFrameName("bigWeaponButton.png"),
                                       kRowCaptionLeft, kRowCaptionRight, kRowCaptionLift);
    entry.row->setAnchorPoint(Vec2(0, 1));
    entry.row->setPosition(cursor);
    list_->addChild(entry.row);
    entry.row->release();  // the list holds it now
    const Size rowSize = entry.row->getContainer()->getContentSize();

    Sprite* picture = Sprite::createWithSpriteFrameName(ArmoryCatalogue::sprite(family, type));
    picture->setAnchorPoint(Vec2(0, 0.5f));
    picture->setPosition(-kPictureJut, rowSize.height / 2);
    entry.row->addChildToContainer(picture, 2);

    // A row for sale gets the level 0 badge too, only hidden, so that buy() merely has to show it.
    const int level = owned ? ownedLevel(family, type) : 0;
    entry.badge = Sprite::createWithSpriteFrameName(badgeFrame("bigUpgrade%d.png", level));
    entry.badge->setAnchorPoint(Vec2(0, 0));
    entry.badge->setPosition(0, 0);
    entry.badge->setVisible(owned);
    entry.row->addChildToContainer(entry.badge, 1);

    // The buttons hang beside the row, their tops on its top.
    auto hang = [&cursor](MenuItem* button, float x) {
        // Moves the parent, because addListButton() wraps the button in a menu of its own, and
        // that menu is what has a place in the list.
        button->getParent()->setPosition(cursor.x + x, cursor.y - button->getContentSize().height / 2);
    };
    if (owned) {
        // An item at the last level gets no upgrade button, just the one for equipping.
        if (level < ArmoryCatalogue::kMaxUpgradeLevel) {
            entry.upgrade = addUpgradeButton(family, type, level);
            hang(entry.upgrade, kUpgradeX);
        }
        entry.equip = addEquipButton(family, type);
        hang(entry.equip, kEquipX);
    } else {
        // Buy takes the place of the upgrade button. When the purchase succeeds, buy() puts the
        // new upgrade button exactly there.
        entry.buy = addPricedButton(
            "buy", ArmoryCatalogue::purchasePrice(family, type),
            [this, family](Ref* b) { menuBuy(family, b); }, type);
        hang(entry.buy, kUpgradeX);
    }
    rows_.push_back(entry);
    return rowSize.height;
}

// Makes the button shared by buying and upgrading, with its price bar below. The type goes into
// the tag, where the callbacks read it back, while the family travels in the callback itself. The
// button is already in the list when it is returned, so the caller has only to place its menu.
MenuItemSpriteLabel* Armory::addPricedButton(const char* key, int price, MenuItem::Callback callback,
                                             int type) {
    Label* caption = Label::create(text(key), "buttonsBigFont.fnt");
    MenuItemSpriteLabel* button =
        MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName("menuButtonBig.png"),
                                    Sprite::createWithSpriteFrameName("menuButtonBigSelected.png"),
                                    std::move(callback), caption, kCaptionMargin, kCaptionMargin);
    button->setTag(type);
    Sprite* bar = Sprite::createWithSpriteFrameName("priceBar.png");
    bar->setAnchorPoint(Vec2(0, 1));
    bar->setPosition(0, 0);
    button->addChild(bar);
    const Size barSize = bar->getContentSize();
    Label* amount = Label::create(CurrencyConverter::formatThousandSeparator(price), "pricesFont.fnt", 0,
                                  TextAlignment::Right);
    amount->setAnchorPoint(Vec2(1, 0.5f));
    amount->setPosition(barSize.width - kPriceRight, barSize.height / 2);
    bar->addChild(amount);
    addListButton(button);
    return button;
}

MenuItemSpriteLabel* Armory::addUpgradeButton(Family family, int type, int level) {
    // The price asked is that of the step up from the given level, so a button made for level 1
    // shows what level 2 costs.
    return addPricedButton(
        "upgrade", ArmoryCatalogue::upgradePrice(family, type, level),
        [this, family](Ref* b) { menuUpgrade(family, b); }, type);
}

MenuItemSpriteLabel* Armory::addEquipButton(Family family, int type) {
    Label* caption = Label::create(text("equip"), "buttonsBigFont.fnt");
    MenuItemSpriteLabel* button = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName("menuButtonEquip.png"),
        Sprite::createWithSpriteFrameName("menuButtonEquipSelected.png"),
        [this, family](Ref* b) { equip(family, b); }, caption, kCaptionMargin, kCaptionMargin);
    button->setTag(type);
    addListButton(button);
    return button;
}

// Each button sits in a separate menu so it can be placed freely and scroll along with the list.
// Adding it to touchable_ puts it under the control of updateTouchableButtons(); a button left out
// would stay pressable beneath the top stone.
void Armory::addListButton(MenuItemSpriteLabel* button) {
    MenuScroll* menu = MenuScroll::createWithItem(button);
    menu->setFocusHook([this](MenuItem* item, bool focused) {
        if (focused) bringIntoView(item);
    });
    list_->addChild(menu);
    touchable_.emplace_back(button);
}

void Armory::addChains() {
    Texture2D* texture = TextureCache::getInstance()->addImage("chains.png");
    // The chain is only decoration, so the list goes on working without it.
    if (!texture) {
        logWarning(kTag, "chains.png is missing: the list hangs without its chain");
        return;
    }
    texture->setAntiAliasTexParameters();
    // Repeating lets the rectangle below be taller than the picture: the chain is tiled down its
    // whole length.
    texture->setRepeat(true);
    // A negative limit, possible with a very short list, becomes a height of 0.
    Sprite* chain = Sprite::createWithTexture(texture, Rect(0, 0, kChainWidth, std::max(scrollLimit_, 0.f)));
    chain->setAnchorPoint(Vec2(0, 1));
    // Half the 960 design width to the left of the list's middle.
    chain->setPosition(-480, 0);
    list_->addChild(chain);
}

// --- scrolling ---

bool Armory::onTouchBegan(Touch* touch) {
    // Refusing the touch here keeps the list still while a pop-up is open or the screen is being
    // left.
    if (popUpOpen_ || left_ || !list_) return false;
    touchStart_ = touch->getLocation();
    // Drags are measured from where the touch and the list began, not from the last move, so
    // rounding does not add up.
    listStartY_ = list_->getPositionY();
    dragging_ = false;
    return true;
}

void Armory::onTouchMoved(Touch* touch) {
    if (popUpOpen_ || !list_) return;
    const float dy = touch->getLocation().y - touchStart_.y;
    // Small movements still count as a tap on a button. Once the threshold is passed the list
    // follows freely, even when the finger returns close to its start.
    if (!dragging_ && std::fabs(dy) <= kDragThreshold) return;
    dragging_ = true;
    // The list's top stays between the canvas top and the scroll limit; a
    // list shorter than the canvas is held at its limit.
    const float height = Director::getInstance()->getWinSize().height;
    // The limit is applied last and so wins. With a height of 640 and a limit of 1700, a list at
    // 640 dragged by 100 goes to 740, and dragged by -50 stays at 640. With a limit of 500 it is
    // held at 500.
    const float y = std::min(std::max(listStartY_ + dy, height), scrollLimit_);
    list_->setPositionY(y);
    updateTouchableButtons();
}

// A button the keys or the pad focus is scrolled into view, with a row's
// room above it under the cover line and below it at the canvas bottom, so
// the next press up finds its neighbour enabled and the next press down sees
// it coming. The pointer's hover never scrolls: it would pull the button
// away from under the pointer.
void Armory::bringIntoView(MenuItem* item) {
    if (!list_ || dragging_ || popUpOpen_ || MenuNavigator::getInstance()->isFocusFromPointer()) return;
    const float height = Director::getInstance()->getWinSize().height;
    const float coverLine = height / 2 + kCoverLine;
    // The button's lower left corner in canvas coordinates plus half its height, the same measure
    // updateTouchableButtons() uses.
    const float centre = item->convertToWorldSpace(Vec2(0, 0)).y + item->getContentSize().height / 2;
    const float highest = coverLine - rowPitch_;
    // When the space under the cover line is less than two rows, the lower bound is pulled down to
    // the upper one so that the two cannot cross.
    const float lowest = std::min(rowPitch_, highest);
    // For example, with the cover line at 500 and a pitch of 130 the centre must lie between 130
    // and 370. A centre at 420 moves the list by -50, one at 40 by +90.
    float dy = 0;
    if (centre > highest)
        dy = highest - centre;
    else if (centre < lowest)
        dy = lowest - centre;
    if (dy == 0) return;
    // Clamped just as a drag is, so a button near either end may stop short of the wanted place.
    list_->setPositionY(std::min(std::max(list_->getPositionY() + dy, height), scrollLimit_));
    updateTouchableButtons();
}

// Disables buttons whose centre has gone above the cover line, where the stone hides them, and
// enables the rest. It has to run after each move of the list and whenever buttons are added,
// since a new button knows nothing of its place.
void Armory::updateTouchableButtons() {
    const float coverLine = Director::getInstance()->getWinSize().height / 2 + kCoverLine;
    for (const RefPtr<MenuItem>& button : touchable_) {
        const float centre = button->convertToWorldSpace(Vec2(0, 0)).y + button->getContentSize().height / 2;
        button->setEnabled(centre <= coverLine);
    }
}

// --- buying and upgrading ---

void Armory::menuBuy(Family family, Ref* button) {
    openPopUp(family, button, false);
}

void Armory::menuUpgrade(Family family, Ref* button) {
    openPopUp(family, button, true);
}

// Checks the request, opens the confirmation and remembers what it is about; no money moves until
// the answer arrives in popUpBuyClosed() or popUpUpgradeClosed().
void Armory::openPopUp(Family family, Ref* sender, bool isUpgrade) {
    if (popUpOpen_ || left_) return;
    auto* button = dynamic_cast<MenuItem*>(sender);
    if (!button) return;
    const int type = button->getTag();
    const int level = ownedLevel(family, type);
    // Only what the row offers: a purchase of an item not owned, an upgrade
    // of one owned below the last level.
    if (isUpgrade ? (level < 0 || !ArmoryCatalogue::hasNextUpgrade(level)) : level >= 0) {
        logWarning(kTag, "no %s for type %d (level %d): ignored", isUpgrade ? "upgrade" : "purchase", type,
                   level);
        return;
    }
    // Column 0 of the catalogue is the purchase and column n the upgrade to level n, so an item at
    // level 1 asks for column 2.
    const int column = isUpgrade ? level + 1 : 0;
    auto callback = isUpgrade ? &Armory::popUpUpgradeClosed : &Armory::popUpBuyClosed;
    ArmoryPopUpLayer<Armory>* popUp = ArmoryPopUpLayer<Armory>::create(
        ArmoryCatalogue::dialog(family, type, column), ArmoryCatalogue::price(family, type, column),
        isUpgrade, ArmoryCatalogue::sprite(family, type), type, this, callback);
    if (!popUp) {
        logWarning(kTag, "the confirmation could not be built: nothing bought");
        return;
    }
    // Set only once the pop-up exists, so a failed build leaves the shop usable. The reference
    // keeps the button alive until the answer.
    pending_ = button;
    pendingFamily_ = family;
    // upgrade() compares this with the stored level before it charges anything.
    pendingLevel_ = level;
    popUpOpen_ = true;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    popUp_ = popUp;
    addChild(popUp_, kPopUpZ);
}

// Runs first in both answers, whether accepted or not, so that the list, the tabs and the back
// button respond again.
void Armory::closePopUp(ArmoryPopUpLayer<Armory>* popUp) {
    if (popUp) popUp->removeFromParent();
    if (popUp == popUp_) popUp_ = nullptr;
    popUpOpen_ = false;
}

void Armory::popUpBuyClosed(ArmoryPopUpLayer<Armory>* popUp, bool accepted, int) {
    closePopUp(popUp);
    // The button moves into a local reference, which keeps it alive while buy() works with it.
    RefPtr<MenuItem> button = std::move(pending_);
    if (accepted && button) buy(pendingFamily_, button.get());
}

void Armory::popUpUpgradeClosed(ArmoryPopUpLayer<Armory>* popUp, bool accepted, int) {
    closePopUp(popUp);
    RefPtr<MenuItem> button = std::move(pending_);
    if (accepted && button) upgrade(pendingFamily_, button.get());
}

// Checks again, pays and records the item, then turns the sale row into an owned one in place. A
// purchase also equips the item at level 0.
void Armory::buy(Family family, MenuItem* button) {
    const int type = button->getTag();
    const int price = ArmoryCatalogue::purchasePrice(family, type);
    UserSettings* settings = UserSettings::sharedInstance();
    // The state is read afresh from the store and not taken from when the pop-up opened. A balance
    // equal to the price is enough.
    if (ownedLevel(family, type) >= 0 || settings->currentMoney() < price) {
        logWarning(kTag, "purchase of type %d refused: already owned or %d short of %d", type,
                   settings->currentMoney(), price);
        return;
    }
    {
        // Paid and owned in one transaction.
        UserSettings::Batch batch;
        recordOwned(family, type, 0);
        storeEquipped(family, type, 0);
        decreaseMoney(price);
        // A failed commit is only logged: the purchase holds in memory, so the row is updated all
        // the same.
        if (!batch.commit())
            logWarning(kTag, "purchase of type %d kept in memory until the store can write", type);
    }
    Row* row = findRow(type);
    Node* pressedMenu = button->getParent();
    // Read from the pressed button's menu, so the new buttons appear at the right height for this
    // row wherever the list is scrolled.
    const Vec2 at = pressedMenu ? pressedMenu->getPosition() : Vec2();
    MenuItemSpriteLabel* up = addUpgradeButton(family, type, 0);
    up->getParent()->setPosition(at);
    MenuItemSpriteLabel* eq = addEquipButton(family, type);
    eq->getParent()->setPosition(at.x + kBoughtEquipShift, at.y);
    // Must come before disabling: updateTouchableButtons() at the end would otherwise enable the
    // hidden Buy button again. The button stays in the list unseen until the list is next rebuilt.
    dropTouchable(button);
    button->setVisible(false);
    button->setEnabled(false);
    if (row) {
        row->owned = true;
        // The row must no longer point at the used button; from here on it offers upgrading and
        // equipping.
        row->buy = nullptr;
        row->upgrade = up;
        row->equip = eq;
        row->badge->setDisplayFrameWithName(badgeFrame("bigUpgrade%d.png", 0));
        row->badge->setVisible(true);
    }
    AudioEngine::sharedInstance()->playFXSound(kEquipSound);
    showEquipped(family);
    updateTouchableButtons();
}

// Works like buy(), but moves an owned item up one level and equips it. From level 1 it charges
// the price of the step to 2, stores 2, and swaps the button for one showing the price of level 3.
void Armory::upgrade(Family family, MenuItem* button) {
    const int type = button->getTag();
    const int level = ownedLevel(family, type);
    UserSettings* settings = UserSettings::sharedInstance();
    // The level the pop-up was opened for: an answer that arrives twice
    // upgrades once.
    if (level != pendingLevel_ || level < 0 || !ArmoryCatalogue::hasNextUpgrade(level)) {
        logWarning(kTag, "upgrade of type %d from level %d refused (now %d)", type, pendingLevel_, level);
        return;
    }
    const int next = level + 1;
    const int price = ArmoryCatalogue::upgradePrice(family, type, level);
    if (settings->currentMoney() < price) {
        logWarning(kTag, "upgrade of type %d refused: %d short of %d", type, settings->currentMoney(), price);
        return;
    }
    {
        UserSettings::Batch batch;
        recordOwned(family, type, next);
        storeEquipped(family, type, next);
        decreaseMoney(price);
        if (!batch.commit())
            logWarning(kTag, "upgrade of type %d kept in memory until the store can write", type);
    }
    Row* row = findRow(type);
    MenuItemSpriteLabel* up = nullptr;
    // At the last level up stays null, which also clears the row's upgrade pointer below.
    if (ArmoryCatalogue::hasNextUpgrade(next)) {
        Node* pressedMenu = button->getParent();
        up = addUpgradeButton(family, type, next);
        up->getParent()->setPosition(pressedMenu ? pressedMenu->getPosition() : Vec2());
    }
    // Dropped before it is disabled, for the same reason as in buy().
    dropTouchable(button);
    button->setVisible(false);
    button->setEnabled(false);
    if (row) {
        row->upgrade = up;
        row->badge->setDisplayFrameWithName(badgeFrame("bigUpgrade%d.png", next));
        row->badge->setVisible(true);
    }
    AudioEngine::sharedInstance()->playFXSound(kEquipSound);
    showEquipped(family);
    updateTouchableButtons();
}

// Changes the equipped item without payment or confirmation. The level is read from the store,
// since the button carries only the type.
void Armory::equip(Family family, Ref* sender) {
    if (popUpOpen_ || left_) return;
    const int type = typeOf(sender);
    const int level = ownedLevel(family, type);
    if (level < 0) {
        logWarning(kTag, "type %d is not owned: not equipped", type);
        return;
    }
    AudioEngine::sharedInstance()->playFXSound(kEquipSound);
    storeEquipped(family, type, level);
    showEquipped(family);
}

// Type and level are separate settings and must be written together: showEquipped() reads both,
// and a new type with the old level would show the wrong badge.
void Armory::storeEquipped(Family family, int type, int level) {
    UserSettings* s = UserSettings::sharedInstance();
    switch (family) {
        case Family::Weapon:
            s->setDefaultWeapon(type);
            s->setDefaultWeaponUpgrade(level);
            break;
        case Family::SpecialWeapon:
            s->setDefaultSpecialWeapon(type);
            s->setDefaultSpecialWeaponUpgrade(level);
            break;
        case Family::SpecialSkill:
            s->setDefaultSpecialSkill(type);
            s->setDefaultSpecialSkillUpgrade(level);
            break;
    }
}

// Reads the choice back from the store and writes it on the family's tab. With type 0, or a type
// the catalogue does not know, the tab shows the name of entry 0 and hides its badge.
void Armory::showEquipped(Family family) {
    const int type = equippedType(family);
    const bool known = type != 0 && ArmoryCatalogue::isKnownType(family, type);
    tabs_[index(family)]->setText(text(ArmoryCatalogue::nameKey(family, known ? type : 0)));
    Sprite* badge = tabBadges_[index(family)];
    badge->setDisplayFrameWithName(badgeFrame("upgrade%d.png", equippedLevel(family)));
    badge->setVisible(known);
}

// Compares by address and leaves the list unchanged when the button is not in it. This gives up
// one reference; the button's menu still holds it.
void Armory::dropTouchable(MenuItem* button) {
    touchable_.erase(std::remove_if(touchable_.begin(), touchable_.end(),
                                    [button](const RefPtr<MenuItem>& b) { return b.get() == button; }),
                     touchable_.end());
}

// Types are unique within the family on show, so the first match is the row. The pointer is good
// only until rows_ is next changed; null means the list has no such type.
Armory::Row* Armory::findRow(int type) {
    for (Row& row : rows_)
        if (row.type == type) return &row;
    return nullptr;
}

const Armory::Row* Armory::rowOf(int type) const {
    for (const Row& row : rows_)
        if (row.type == type) return &row;
    return nullptr;
}

// --- leaving ---

void Armory::goBack(Ref*) {
    if (popUpOpen_ || left_) return;
    // Set before anything else, so a second press during the change of scene does not pop another
    // one. Lists, pop-ups, equipping and new touches are refused from now on.
    left_ = true;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    setTouchEnabled(false);
    Director* director = Director::getInstance();
    // Pushed over the screen that opened it; opened any other way (nothing
    // underneath), popping would end the game, so it goes to the main menu.
    if (director->getSceneCount() > 1) {
        director->popScene();
        return;
    }
    logWarning(kTag, "nothing under the Armory: going to the main menu");
    if (Scene* menu = ScreenGraph::build(ScreenId::MainMenu)) director->replaceScene(menu);
}

void Armory::keyBackClicked() {
    // Takes the same path as the back button, so the key too does nothing while a pop-up is open.
    goBack(nullptr);
}
