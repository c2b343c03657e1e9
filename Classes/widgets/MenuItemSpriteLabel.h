// MenuItemSpriteLabel: the game's usual button — pictures for the normal,
// pressed and (optionally) disabled looks, with a bitmap-font caption kept
// inside the button's width between a left and a right margin. The caption
// is white normally and red while the button is pressed (menus that track
// presses, such as MenuWithSpritesAndLabels, switch it).
//
// The caption is centred between the margins on creation; setText changes
// the words and fits them again without moving the caption.
#pragma once

#include <string>

#include "engine/nodes/MenuItemSprite.h"

namespace engine {
class Label;
}

class MenuItemSpriteLabel : public engine::MenuItemSprite {
  public:
    static constexpr int kCaptionZ = 1;  // above the pictures

    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                       Callback callback);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, Callback callback);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, engine::Label* label,
                                       float leftMargin, float rightMargin);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, Callback callback,
                                       engine::Label* label, float leftMargin, float rightMargin);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, engine::Node* disabled,
                                       Callback callback, engine::Label* label, float leftMargin,
                                       float rightMargin);
    static MenuItemSpriteLabel* create(engine::Node* normal, engine::Node* selected, Callback callback,
                                       engine::Label* label, float leftMargin, float rightMargin,
                                       float yOffset);

    using engine::MenuItemSprite::init;  // the node's own, not hidden by this one
    bool init(engine::Node* normal, engine::Node* selected, engine::Node* disabled, Callback callback,
              engine::Label* label, float leftMargin, float rightMargin, float yOffset);

    // New words for the caption, squeezed again when they do not fit.
    void setText(const std::string& text);
    void showNormalState();   // caption white
    void showPressedState();  // caption red

    engine::Label* getLabel() const { return label_; }
    float getLeftMargin() const { return leftMargin_; }
    float getRightMargin() const { return rightMargin_; }

  private:
    engine::Label* label_ = nullptr;  // child, or none
    float leftMargin_ = 0;
    float rightMargin_ = 0;
};
