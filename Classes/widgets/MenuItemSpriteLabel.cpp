// MenuItemSpriteLabel: a picture button with a fitted caption (see MenuItemSpriteLabel.h).
#include "widgets/MenuItemSpriteLabel.h"

#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "widgets/CaptionFitter.h"

using engine::Color3B;
using engine::Label;
using engine::Node;

// Builds picture buttons with an optional caption and recolours that caption on request. The
// create overloads differ only in which parts the caller supplies: missing ones become null, an
// empty callback or zero, and init receives the full set. init sets up the pictures before the
// caption, whose fit depends on the button's size. The margins are kept so that setText can fit
// new words later.
MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Node* disabled,
                                                 Callback callback) {
    return engine::createAutoreleased<MenuItemSpriteLabel>(normal, selected, disabled, std::move(callback),
                                                           nullptr, 0.f, 0.f, 0.f);
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Callback callback) {
    // The null stands for the disabled picture, and the call goes on to the four-argument
    // overload.
    return create(normal, selected, static_cast<Node*>(nullptr), std::move(callback));
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, Callback());
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Label* label, float leftMargin,
                                                 float rightMargin) {
    // The caption is supplied without a callback here, so init gets an empty one.
    return engine::createAutoreleased<MenuItemSpriteLabel>(normal, selected, nullptr, Callback(), label,
                                                           leftMargin, rightMargin, 0.f);
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Callback callback,
                                                 Label* label, float leftMargin, float rightMargin) {
    return create(normal, selected, std::move(callback), label, leftMargin, rightMargin, 0.f);
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Node* disabled,
                                                 Callback callback, Label* label, float leftMargin,
                                                 float rightMargin) {
    return engine::createAutoreleased<MenuItemSpriteLabel>(normal, selected, disabled, std::move(callback),
                                                           label, leftMargin, rightMargin, 0.f);
}

MenuItemSpriteLabel* MenuItemSpriteLabel::create(Node* normal, Node* selected, Callback callback,
                                                 Label* label, float leftMargin, float rightMargin,
                                                 float yOffset) {
    return engine::createAutoreleased<MenuItemSpriteLabel>(normal, selected, nullptr, std::move(callback),
                                                           label, leftMargin, rightMargin, yOffset);
}

bool MenuItemSpriteLabel::init(Node* normal, Node* selected, Node* disabled, Callback callback, Label* label,
                               float leftMargin, float rightMargin, float yOffset) {
    if (!MenuItemSprite::init()) return false;
    // The pictures must be in place before getContentSize() is read below, because the caption is
    // fitted to that size.
    if (!initWithNormalSprite(normal, selected, disabled, std::move(callback))) return false;
    // Stored even without a caption. yOffset is not kept, as it matters only for the one placement
    // below.
    leftMargin_ = leftMargin;
    rightMargin_ = rightMargin;
    if (label) {
        label_ = label;
        // A caption that already hangs on another node is detached first, so that it can become
        // this button's child.
        if (label->getParent()) label->removeFromParent(false);
        addChild(label, kCaptionZ);
        label->setAlignment(engine::TextAlignment::Center);
        const engine::Size size = getContentSize();
        CaptionFitter::fit(label, size.width, leftMargin, rightMargin);
        CaptionFitter::place(label, size.width, size.height, leftMargin, rightMargin, yOffset);
    }
    return true;
}

void MenuItemSpriteLabel::setText(const std::string& text) {
    if (!label_) return;
    label_->setScaleX(1.f);
    label_->setString(text);
    // Only the horizontal scale is worked out again. With 120 of room, words 160 wide get scale
    // 0.75, and shorter words that follow return to 1.
    CaptionFitter::fit(label_, getContentSize().width, leftMargin_, rightMargin_);
}

// Changes the caption's colour alone; the picture is switched separately through unselected() and
// selected(). Without a caption it does nothing.
void MenuItemSpriteLabel::showNormalState() {
    if (label_) label_->setColor(Color3B(255, 255, 255));
}

void MenuItemSpriteLabel::showPressedState() {
    if (label_) label_->setColor(Color3B(255, 0, 0));
}
