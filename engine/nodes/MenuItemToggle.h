// MenuItemToggle: a button that cycles through sub-items (e.g. "music on" /
// "music off"). Each tap shows the next sub-item, then runs the call-back,
// which reads getSelectedIndex() to learn the new state. Only the selected
// sub-item is a child (centred on the toggle); the toggle takes its size.
#pragma once

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* create(Callback callback, const std::vector<MenuItem*>& items);
    static MenuItemToggle* create(MenuItem* item);

    virtual bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);
    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return subItems_; }

    // Out-of-range indices are ignored (logged).
    void setSelectedIndex(std::size_t index);
    std::size_t getSelectedIndex() const { return selectedIndex_; }
    MenuItem* selectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(Color3B color) override;
    void setOpacity(std::uint8_t opacity) override;

  private:
    std::vector<RefPtr<MenuItem>> subItems_;
    std::size_t selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // the sub-item that is our child now
};

}  // namespace engine
