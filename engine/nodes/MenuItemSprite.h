// MenuItemSprite: a menu button drawn with pictures: the normal image, and
// optionally a selected (pressed) and a disabled image. The images are
// children placed at the item's origin; exactly one shows at a time. The
// item's size is the normal image's.
//
// setColor and setOpacity tint every image (not other children, such as a caption).
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/nodes/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr,
                                  Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback);

    virtual bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_.get(); }
    Node* getSelectedImage() const { return selectedImage_.get(); }
    Node* getDisabledImage() const { return disabled_.get(); }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;
    void setColor(Color3B color) override;
    void setOpacity(std::uint8_t opacity) override;

  protected:
    void updateImagesVisibility();
    void replaceImage(RefPtr<Node>& slot, Node* image, int z);

    RefPtr<Node> normal_, selectedImage_, disabled_;
};

}  // namespace engine
