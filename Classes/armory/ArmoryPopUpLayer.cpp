// ArmoryPopUpLayer: confirming a purchase or an upgrade (see ArmoryPopUpLayer.h).
#include "armory/ArmoryPopUpLayer.h"

#include "armory/ArmoryCatalogue.h"
#include "audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "menus/PopUpLayer.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/CurrencyConverter.h"
#include "widgets/MenuItemSpriteLabel.h"

using namespace engine;

namespace {

constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr Color3B kDescriptionColour(255, 255, 0);
constexpr float kDescriptionScale = 0.95f;
constexpr float kCaptionMargin = 15.f;
constexpr float kButtonGap = 28.f;

// Offsets from the centre of the canvas (x) and the pop-up's middle (y).
constexpr float kDescriptionRight = 370.f;
// The picture, the price above it and the question below it are all centred on this x, so moving
// it shifts the whole left column, but not the buttons, which have their own offset.
constexpr float kLeftColumn = -240.f;
constexpr float kQuestionY = -56.f;
constexpr float kPriceY = 160.f;
constexpr float kPictureY = 55.f;
constexpr float kButtonsX = -262.f;
constexpr float kButtonsY = -142.f;

// The text table's "price" format with the amount in place of its "%s": the
// format is ours, but it is filled without printf all the same.
std::string priceText(int price) {
    // Only the first "%s" is replaced, and its two characters make way for the amount: "Cost: %s!"
    // with the amount "750" becomes "Cost: 750!". A format without the placeholder still shows the
    // price, appended after a space.
    std::string format = LocalizedStrings::getLocalizedString("price");
    const std::string amount = CurrencyConverter::formatThousandSeparator(price);
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format + " " + amount;
    return format.replace(at, 2, amount);
}

// Builds one answer button. The key picks the caption from the text table, while the tag is what
// close() reads to tell acceptance from refusal, so a new button needs the right tag whatever its
// caption says.
MenuItemSpriteLabel* miniButton(const char* key, int tag, MenuItem::Callback callback) {
    Label* caption = Label::create(LocalizedStrings::getLocalizedString(key), "buttonsFont.fnt");
    MenuItemSpriteLabel* button =
        MenuItemSpriteLabel::create(Sprite::createWithSpriteFrameName("menuButtonMini.png"),
                                    Sprite::createWithSpriteFrameName("menuButtonMiniSelected.png"),
                                    std::move(callback), caption, kCaptionMargin, kCaptionMargin);
    button->setTag(tag);
    return button;
}

}  // namespace

ArmoryPopUpLayerBase* ArmoryPopUpLayerBase::create(const std::string& text, int price, bool isUpgrade,
                                                   const std::string& pictureFrame, int itemType,
                                                   Closed closed) {
    return createAutoreleased<ArmoryPopUpLayerBase>(text, price, isUpgrade, pictureFrame, itemType,
                                                    std::move(closed));
}

// The order of the steps matters: short_ must be settled before showImage() and showButtons()
// choose their variant, and showBackground() must run before the other three because they place
// everything relative to mid_.
bool ArmoryPopUpLayerBase::init(const std::string& text, int price, bool isUpgrade,
                                const std::string& pictureFrame, int itemType, Closed closed) {
    if (!Layer::init()) return false;
    closed_ = std::move(closed);
    itemType_ = itemType;
    // Strictly less, so a player with exactly the price can buy: 500 against 500 is enough, 499 is
    // short. The result is kept for the pop-up's lifetime; money that changes later does not alter
    // the buttons.
    short_ = UserSettings::sharedInstance()->currentMoney() < price;
    showBackground();
    showText(text);
    showImage(pictureFrame, isUpgrade, price);
    showButtons(price);
    return true;
}

void ArmoryPopUpLayerBase::showBackground() {
    background_ = PopUpLayerBase::addBackdrop(this);
    mid_ = background_->getBoundingBox().midY();
}

void ArmoryPopUpLayerBase::showText(const std::string& text) {
    const float cx = Director::getInstance()->getWinSize().width / 2;
    description_ =
        Label::create(ArmoryCatalogue::localizeDescription(text), "dialogsFont.fnt", 0, TextAlignment::Right);
    // Anchored at the middle of its right edge, so longer lines grow to the left and extra lines
    // spread equally up and down, while the right edge stays at kDescriptionRight.
    description_->setAnchorPoint(Vec2(1, 0.5f));
    description_->setPosition(cx + kDescriptionRight, mid_);
    description_->setScale(kDescriptionScale);
    description_->setColor(kDescriptionColour);
    addChild(description_);
}

void ArmoryPopUpLayerBase::showImage(const std::string& pictureFrame, bool isUpgrade, int price) {
    const float x = Director::getInstance()->getWinSize().width / 2 + kLeftColumn;
    // A shortage takes precedence over isUpgrade. Its wording is a constant and bypasses the text
    // table, unlike the two questions.
    const std::string question =
        short_ ? kNotEnoughMoney : LocalizedStrings::getLocalizedString(isUpgrade ? "upgrade?" : "buy?");
    question_ = Label::create(question, "dialogsFont.fnt", 0, TextAlignment::Center);
    question_->setPosition(x, mid_ + kQuestionY);
    addChild(question_);
    price_ = Label::create(priceText(price), "dialogsFont.fnt", 0, TextAlignment::Center);
    price_->setPosition(x, mid_ + kPriceY);
    addChild(price_);
    picture_ = Sprite::createWithSpriteFrameName(pictureFrame);
    picture_->setPosition(x, mid_ + kPictureY);
    addChild(picture_);
}

void ArmoryPopUpLayerBase::showButtons(int) {
    // Every button shares this handler, and close() tells them apart by the sender's tag. It holds
    // a bare pointer to the pop-up, which is why close() detaches it from the buttons.
    auto onTap = [this](Ref* sender) { close(sender); };
    if (short_)
        buttons_ = Menu::createWithItem(miniButton("ok", kNoTag, onTap));
    else
        buttons_ = Menu::create({miniButton("yes", kYesTag, onTap), miniButton("no", kNoTag, onTap)});
    buttons_->alignItemsHorizontallyWithPadding(kButtonGap);
    buttons_->setPosition(Director::getInstance()->getWinSize().width / 2 + kButtonsX, mid_ + kButtonsY);
    addChild(buttons_);
}

void ArmoryPopUpLayerBase::close(Ref* sender) {
    // One answer per pop-up: a second tap on "yes" must not buy twice.
    if (answered_) return;
    // Set before the owner is called, so a close() reached from within the call-back returns at
    // once.
    answered_ = true;
    // The buttons may outlive the pop-up (a press being delivered, a pointer
    // kept): they must not call back into it once it has answered.
    if (buttons_)
        for (Node* child : buttons_->getChildren())
            if (auto* item = dynamic_cast<engine::MenuItem*>(child)) item->setCallback(nullptr);
    // A null sender, or one that is not a Node, counts as a refusal, so nothing is bought without
    // a tagged button behind it.
    auto* node = dynamic_cast<Node*>(sender);
    const bool accepted = node && node->getTag() != kNoTag;
    if (!accepted) AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // Kept as the last step because the owner removes the pop-up in response; code added after it
    // could not rely on the members still existing.
    if (closed_) closed_(this, accepted, itemType_);
}
