// MenuItemToggle: a button cycling through sub-items (see MenuItemToggle.h).
#include "engine/nodes/MenuItemToggle.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

// Holds a list of sub-items and shows one of them as its child. Index changes go through
// setSelectedIndex, which swaps the child and adopts its size; activate advances the index and
// then runs the toggle's own call-back, not the sub-item's. The pressed state goes to the current
// sub-item only, while enabled state, colour and opacity go to the whole list.
MenuItemToggle* MenuItemToggle::create(Callback callback, const std::vector<MenuItem*>& items) {
    MenuItemToggle* t = createAutoreleased<MenuItemToggle>();
    if (t) t->initWithItems(std::move(callback), items);
    return t;
}

MenuItemToggle* MenuItemToggle::create(MenuItem* item) {
    return create(nullptr, item ? std::vector<MenuItem*>{item} : std::vector<MenuItem*>{});
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    initWithCallback(std::move(callback));
    for (MenuItem* item : items) addSubItem(item);
    // The check keeps an empty list from logging an out-of-range warning.
    if (!subItems_.empty()) setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    subItems_.push_back(item);
    // The first sub-item is shown at once, which gives the toggle its size.
    if (subItems_.size() == 1) setSelectedIndex(0);
}

MenuItem* MenuItemToggle::selectedItem() const {
    return selectedIndex_ < subItems_.size() ? subItems_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(std::size_t index) {
    if (index >= subItems_.size()) {
        logWarning("MenuItem", "toggle index %zu out of range (%zu items); ignored", index, subItems_.size());
        return;
    }
    selectedIndex_ = index;
    MenuItem* item = subItems_[index].get();
    // The index is already stored here, so one item listed at two indices still counts as two
    // states.
    if (item == shown_) return;
    // subItems_ still holds a reference, so the removed sub-item survives and can be shown again.
    if (shown_) removeChild(shown_, false);
    shown_ = item;
    if (item->getParent()) item->removeFromParent(false);
    addChild(item);
    Size s = item->getContentSize();
    setContentSize(s);
    // Centres a sub-item with the default (0.5, 0.5) anchor: size 80 x 40 puts it at (40, 20).
    item->setPosition(s.width * 0.5f, s.height * 0.5f);
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // The remainder wraps round: with 3 sub-items index 2 goes to 0, and a single one stays at 0.
    if (!subItems_.empty()) setSelectedIndex((selectedIndex_ + 1) % subItems_.size());
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = selectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = selectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden sub-items are updated too, so one shown later already matches.
    for (auto& item : subItems_) item->setEnabled(enabled);
}

void MenuItemToggle::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (auto& item : subItems_) item->setColor(color);
}

void MenuItemToggle::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (auto& item : subItems_) item->setOpacity(opacity);
}

}  // namespace engine
