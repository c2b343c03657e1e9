// SelectStageTileMenu: keys onto the strip and the grid (see SelectStageTileMenu.h).
#include "menus/SelectStageTileMenu.h"

#include "engine/base/Create.h"

using namespace engine;

SelectStageTileMenu* SelectStageTileMenu::create(FocusHook onFocus, PressHook onPress) {
    return createAutoreleased<SelectStageTileMenu>(std::move(onFocus), std::move(onPress));
}

bool SelectStageTileMenu::init(FocusHook onFocus, PressHook onPress) {
    if (!initWithArray({})) return false;
    onFocus_ = std::move(onFocus);
    onPress_ = std::move(onPress);
    // Items are placed in the space of the node this menu is added to.
    setPosition(0.f, 0.f);
    return true;
}

MenuItem* SelectStageTileMenu::addTile(int index, const Rect& rect, bool enabled) {
    MenuItem* item = MenuItem::create([this, index](Ref*) {
        if (onPress_) onPress_(index);
    });
    item->setContentSize(rect.size);
    item->setPosition(rect.origin.x + rect.size.width / 2, rect.origin.y + rect.size.height / 2);
    item->setEnabled(enabled);
    addChild(item, 0, index);
    return item;
}

MenuItem* SelectStageTileMenu::tile(int index) const {
    return dynamic_cast<MenuItem*>(getChildByTag(index));
}

void SelectStageTileMenu::showFocus(MenuItem* item, bool focused) {
    Menu::showFocus(item, focused);
    if (item && onFocus_) onFocus_(item->getTag(), focused);
}
