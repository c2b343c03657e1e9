// ArmoryPopUpLayer: the Armory's confirmation of a purchase or an upgrade.
// The item's picture and price on the left, the catalogue's description (in
// the player's language) on the right, and either the question ("Buy?",
// "Upgrade?") with "yes" (tag 1) and "no" (tag 0), or, when the money is
// short, "Not enough money" with a single "ok" (tag 0).
//
// A button hands (accepted = tag != 0, the item's type) to the owner's
// call-back, once; the owner removes the pop-up. "no" and "ok" click, "yes"
// stays silent (the purchase that follows has its own sound).
//
// ArmoryPopUpLayerBase holds the logic; ArmoryPopUpLayer<Owner> binds it to a
// member function of the screen that opens it.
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

class ArmoryPopUpLayerBase : public engine::Layer {
  public:
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 0;
    // The same English words in every language.
    static constexpr const char* kNotEnoughMoney = "Not enough money";

    using Closed = std::function<void(ArmoryPopUpLayerBase* popUp, bool accepted, int itemType)>;

    static ArmoryPopUpLayerBase* create(const std::string& text, int price, bool isUpgrade,
                                        const std::string& pictureFrame, int itemType, Closed closed);
    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(const std::string& text, int price, bool isUpgrade, const std::string& pictureFrame,
              int itemType, Closed closed);

    void showBackground();
    void showText(const std::string& text);
    void showImage(const std::string& pictureFrame, bool isUpgrade, int price);
    void showButtons(int price);
    void close(engine::Ref* sender);

    int itemType() const { return itemType_; }
    bool moneyIsShort() const { return short_; }
    engine::Sprite* background() const { return background_; }
    engine::Label* description() const { return description_; }
    engine::Label* question() const { return question_; }
    engine::Label* priceLabel() const { return price_; }
    engine::Sprite* picture() const { return picture_; }
    engine::Menu* buttons() const { return buttons_; }

  private:
    Closed closed_;
    int itemType_ = 0;
    bool short_ = false;
    bool answered_ = false;
    float mid_ = 0;  // vertical middle of the pop-up picture
    engine::Sprite* background_ = nullptr;
    engine::Label* description_ = nullptr;
    engine::Label* question_ = nullptr;
    engine::Label* price_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::Menu* buttons_ = nullptr;
};

template <class Owner>
class ArmoryPopUpLayer : public ArmoryPopUpLayerBase {
  public:
    using Callback = void (Owner::*)(ArmoryPopUpLayer<Owner>* popUp, bool accepted, int itemType);

    static ArmoryPopUpLayer<Owner>* create(const std::string& text, int price, bool isUpgrade,
                                           const std::string& pictureFrame, int itemType, Owner* owner,
                                           Callback callback) {
        Closed closed = [owner, callback](ArmoryPopUpLayerBase* base, bool accepted, int type) {
            (owner->*callback)(static_cast<ArmoryPopUpLayer<Owner>*>(base), accepted, type);
        };
        return engine::createAutoreleased<ArmoryPopUpLayer<Owner>>(text, price, isUpgrade, pictureFrame,
                                                                   itemType, std::move(closed));
    }
};
