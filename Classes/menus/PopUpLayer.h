// PopUpLayer: the yes/no question over a screen (the settings screen's
// "erase all progress?"). A dimmed canvas, the pop-up picture hanging from
// the top, the question, and "yes" (tag 1) and "no" (tag 0). Either button
// plays the click and hands the answer to the owner's call-back, once; the
// owner removes the pop-up.
//
// The pop-up does not take the screen's touches itself: the owner switches
// its own menus off while the question is open and on again in its call-back.
//
// PopUpLayerBase holds the logic; PopUpLayer<Owner> binds it to a member
// function of the screen that opens it.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class PopUpLayerBase : public engine::Layer {
  public:
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 0;
    static constexpr float kButtonGap = 30.f;
    static constexpr float kButtonsLift = 30.f;  // above the picture's bottom edge
    static constexpr float kTextSideMargins = 120.f;

    using Closed = std::function<void(PopUpLayerBase* popUp, bool accepted)>;

    static PopUpLayerBase* create(const std::string& text, Closed closed);
    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(const std::string& text, Closed closed);

    // The shared look of the game's pop-ups: a half-black veil over the
    // canvas and "popUpBackground.png" hanging 10 points below the top.
    // Returns the picture.
    static engine::Sprite* addBackdrop(engine::Node* popUp);

    void showBackground();
    void showText(const std::string& text);
    void showButtons();
    // Selector of both buttons: the answer is the sender's tag != 0.
    void close(engine::Ref* sender);

    engine::Sprite* background() const { return background_; }
    engine::Label* textLabel() const { return text_; }
    engine::Menu* buttons() const { return buttons_; }

  private:
    Closed closed_;
    bool answered_ = false;
    engine::Sprite* background_ = nullptr;  // child
    engine::Label* text_ = nullptr;         // child
    engine::Menu* buttons_ = nullptr;       // child
};

template <class Owner>
class PopUpLayer : public PopUpLayerBase {
  public:
    using Callback = void (Owner::*)(PopUpLayer<Owner>* popUp, bool accepted);

    static PopUpLayer<Owner>* create(const std::string& text, Owner* owner, Callback callback) {
        Closed closed = [owner, callback](PopUpLayerBase* base, bool accepted) {
            (owner->*callback)(static_cast<PopUpLayer<Owner>*>(base), accepted);
        };
        return engine::createAutoreleased<PopUpLayer<Owner>>(text, std::move(closed));
    }
};
