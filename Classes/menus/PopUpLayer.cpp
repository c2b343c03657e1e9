// PopUpLayer: the yes/no question (see PopUpLayer.h).
#include "menus/PopUpLayer.h"

#include "audio/AudioEngine.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "text/LocalizedStrings.h"
#include "widgets/MenuItemSpriteLabel.h"

using namespace engine;

namespace {

// Asks one question and reports one answer. init stores the call-back, then builds the backdrop,
// the text and the buttons in that order, since the last two are placed by the picture's bounding
// box. Both buttons lead to close, which tells them apart by tag alone and leaves the layer in
// place.
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr std::uint8_t kVeilOpacity = 128;
constexpr float kBackgroundTopMargin = 10.f;
constexpr float kCaptionMargin = 15.f;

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

PopUpLayerBase* PopUpLayerBase::create(const std::string& text, Closed closed) {
    return createAutoreleased<PopUpLayerBase>(text, std::move(closed));
}

bool PopUpLayerBase::init(const std::string& text, Closed closed) {
    if (!Layer::init()) return false;
    closed_ = std::move(closed);
    showBackground();
    showText(text);
    showButtons();
    return true;
}

// Works on the node it is given, so other pop-ups can share it. The veil is added first and so
// lies under the picture.
Sprite* PopUpLayerBase::addBackdrop(Node* popUp) {
    const Size win = Director::getInstance()->getWinSize();
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");
    popUp->addChild(LayerColor::create(Color4B(0, 0, 0, kVeilOpacity), win.width, win.height));
    Sprite* background = Sprite::createWithSpriteFrameName("popUpBackground.png");
    // Anchored at the middle of its top edge, so the position is where that edge hangs: on a
    // canvas 768 high, at 758.
    background->setAnchorPoint(Vec2(0.5f, 1.f));
    background->setPosition(win.width / 2, win.height - kBackgroundTopMargin);
    popUp->addChild(background);
    return background;
}

void PopUpLayerBase::showBackground() {
    background_ = addBackdrop(this);
}

void PopUpLayerBase::showText(const std::string& text) {
    const Rect box = background_->getBoundingBox();
    // The margin is the total for both sides: a picture 600 wide wraps the text at 480, leaving 60
    // on each side.
    text_ = Label::create(text, "dialogsFont.fnt", box.size.width - kTextSideMargins, TextAlignment::Center);
    text_->setAnchorPoint(Vec2(0.5f, 0.5f));
    text_->setPosition(box.midX(), box.midY());
    addChild(text_);
}

void PopUpLayerBase::showButtons() {
    auto onTap = [this](Ref* sender) { close(sender); };
    MenuItemSpriteLabel* yes = miniButton("yes", kYesTag, onTap);
    MenuItemSpriteLabel* no = miniButton("no", kNoTag, onTap);
    buttons_ = Menu::create({yes, no});
    buttons_->alignItemsHorizontallyWithPadding(kButtonGap);
    const Rect box = background_->getBoundingBox();
    // The position is the buttons' centre, hence the half height: buttons 60 high are centred 30 +
    // 30 = 60 above the picture's bottom edge.
    buttons_->setPosition(box.midX(), box.minY() + kButtonsLift + yes->getContentSize().height / 2);
    addChild(buttons_);
}

void PopUpLayerBase::close(Ref* sender) {
    // One answer per question, however fast the taps come.
    if (answered_) return;
    // Set before the call-back runs, so a call from inside it is refused too. Nothing resets it: a
    // new question needs a new pop-up.
    answered_ = true;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    auto* node = dynamic_cast<Node*>(sender);
    // A null sender, or one that is not a Node, counts as no; an empty closed_ just drops the
    // answer.
    if (closed_) closed_(this, node && node->getTag() != kNoTag);
}
