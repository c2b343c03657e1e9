// MenuItemSprite: a picture button (see MenuItemSprite.h).
#include "engine/nodes/MenuItemSprite.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"

namespace engine {

// Keeps up to three images as children and shows the one that fits the enabled and selected flags.
// The image setters swap a slot through replaceImage, and they and the state changes all finish in
// updateImagesVisibility, which alone decides what is seen. Colour and opacity are passed on to
// each image held at that moment.
MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    MenuItemSprite* item = createAutoreleased<MenuItemSprite>();
    if (item) item->initWithNormalSprite(normal, selected, disabled, std::move(callback));
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Callback callback) {
    // Runs first because it resets the enabled and selected flags, which the image setters read
    // when choosing what to show.
    initWithCallback(std::move(callback));
    if (!normal) logWarning("MenuItem", "a sprite item without a normal image shows nothing");
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(RefPtr<Node>& slot, Node* image, int z) {
    if (image == slot.get()) return;
    if (slot) removeChild(slot.get(), true);
    // The slot takes its reference before the image leaves its old parent, which may have held the
    // last one.
    slot = image;
    if (image) {
        if (image->getParent()) image->removeFromParent(false);
        // A zero anchor and position put the image's corner on the item's origin, so the normal
        // image exactly covers the content rectangle.
        image->setAnchorPoint(Vec2());
        image->setPosition(Vec2());
        addChild(image, z);
    }
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, 0);
    // Only the normal image sets the size, and with it the touch area; null makes it zero, so
    // touches miss the item.
    setContentSize(image ? image->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, 0);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    // The normal image is the fallback for a state that has no image of its own. A disabled item
    // never shows the selected image, even while selected_ is true.
    Node* shown = normal_.get();
    if (!enabled_ && disabled_)
        shown = disabled_.get();
    else if (enabled_ && selected_ && selectedImage_)
        shown = selectedImage_.get();
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::setColor(Color3B color) {
    MenuItem::setColor(color);
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setColor(color);
}

void MenuItemSprite::setOpacity(std::uint8_t opacity) {
    MenuItem::setOpacity(opacity);
    for (Node* image : {normal_.get(), selectedImage_.get(), disabled_.get()})
        if (image) image->setOpacity(opacity);
}

}  // namespace engine
