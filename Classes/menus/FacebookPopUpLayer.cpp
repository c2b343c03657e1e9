// FacebookPopUpLayer: the share-for-reward offer (see FacebookPopUpLayer.h).
#include "menus/FacebookPopUpLayer.h"

#include <ctime>

#include "audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/MessageBox.h"
#include "engine/runtime/Director.h"
#include "menus/PopUpLayer.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"
#include "widgets/MenuItemSpriteLabel.h"

using namespace engine;

namespace {

// Runs a pop-up that either offers a paid share or, when the last one is too recent, shows a text
// with a single OK button. The choice is made once in init and kept in canShare_. A share moves
// state_ from Open through LoggingIn, if no session is active, to Posting and then Rewarded; a
// failure leads back to Open. The plug-in answers through the two fb callbacks, each of which acts
// only in the state that waits for it. The outcome reaches the owner through closed_, which is
// called with true after a reward.
constexpr const char* kTag = "FacebookPopUp";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr const char* kProductName = "Hollowstrike";
constexpr const char* kProductSubtitle = "Ghouls and Fiends";

// A function-local static holds the replacement clock. While it is empty, now() uses the system
// time, so setting an empty Clock restores normal behaviour.
FacebookPopUpLayerBase::Clock& clockForTests() {
    static FacebookPopUpLayerBase::Clock clock;
    return clock;
}

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

MenuItemSpriteLabel* button(const char* normal, const char* selected, const char* key, const char* font,
                            float leftMargin, int tag, MenuItem::Callback callback) {
    Label* caption = Label::create(text(key), font);
    MenuItemSpriteLabel* item = MenuItemSpriteLabel::create(
        Sprite::createWithSpriteFrameName(normal), Sprite::createWithSpriteFrameName(selected),
        std::move(callback), caption, leftMargin, FacebookPopUpLayerBase::kCaptionMargin);
    item->setTag(tag);
    return item;
}

}  // namespace

FacebookPopUpLayerBase* FacebookPopUpLayerBase::create(Closed closed, SocialPlugin* plugin) {
    return createAutoreleased<FacebookPopUpLayerBase>(std::move(closed), plugin);
}

// Adding the pop-up to parent is what keeps it alive, so the returned pointer is only borrowed.
// With a null parent nothing is created and closed is dropped without being called.
FacebookPopUpLayerBase* FacebookPopUpLayerBase::offer(Node* parent, Closed closed) {
    if (!parent) return nullptr;
    FacebookPopUpLayerBase* popUp = create(std::move(closed));
    if (popUp) parent->addChild(popUp, kPopUpZ);
    return popUp;
}

bool FacebookPopUpLayerBase::shareIsDue() {
    return shareIsDue(now(), UserSettings::sharedInstance()->facebookShare());
}

void FacebookPopUpLayerBase::setClockForTests(Clock clock) {
    clockForTests() = std::move(clock);
}

long FacebookPopUpLayerBase::now() {
    if (clockForTests()) return clockForTests()();
    return static_cast<long>(std::time(nullptr));
}

// The order matters: canShare_ must be settled before showText and showButtons, which both branch
// on it, and both measure background_, so showBackground runs before them. A null plugin selects
// the shared one.
bool FacebookPopUpLayerBase::init(Closed closed, SocialPlugin* plugin) {
    if (!Layer::init()) return false;
    closed_ = std::move(closed);
    plugin_ = plugin ? plugin : SocialPlugin::shared();
    plugin_->setFacebookDelegate(this);
    lastShare_ = UserSettings::sharedInstance()->facebookShare();
    openedAt_ = now();
    canShare_ = shareIsDue(openedAt_, lastShare_);
    showBackground();
    showText();
    showButtons();
    return true;
}

// The layer registers itself as delegate already in init, so one that is destroyed without having
// entered a scene still has to be withdrawn here.
FacebookPopUpLayerBase::~FacebookPopUpLayerBase() {
    withdraw();
}

void FacebookPopUpLayerBase::onEnter() {
    Layer::onEnter();
    // onExit gave up the delegate role, so a layer that enters again has to take it back.
    plugin_->setFacebookDelegate(this);
}

void FacebookPopUpLayerBase::onExit() {
    // Gone from the screen: no late answer of the plug-in may reach it.
    withdraw();
    Layer::onExit();
}

void FacebookPopUpLayerBase::withdraw() {
    // Only its own registration is cleared; if another delegate has taken over since, that one
    // stays connected.
    if (plugin_ && plugin_->facebookDelegate() == this) plugin_->setFacebookDelegate(nullptr);
    // Dropping a pending request back to Open makes both callbacks ignore an answer that still
    // arrives.
    if (state_ == State::LoggingIn || state_ == State::Posting) state_ = State::Open;
}

void FacebookPopUpLayerBase::showBackground() {
    background_ = PopUpLayerBase::addBackdrop(this);
}

void FacebookPopUpLayerBase::showText() {
    const Rect box = background_->getBoundingBox();
    text_ = Label::create(text(canShare_ ? "cansharefb" : "cannotsharefb"), "dialogsFont.fnt",
                          box.size.width - kTextSideMargins, TextAlignment::Center);
    text_->setAnchorPoint(Vec2(0.5f, 0.5f));
    text_->setPosition(box.midX(), box.midY() + kTextLift);
    addChild(text_);
}

void FacebookPopUpLayerBase::showButtons() {
    MenuItemSpriteLabel* first = nullptr;
    if (canShare_) {
        first = button("menuFacebookButton.png", "menuFacebookButtonSelected.png", "sharefb",
                       "buttonsBigFont.fnt", kShareCaptionLeft, kShareTag,
                       [this](Ref* s) { shareInFacebook(s); });
        MenuItemSpriteLabel* no =
            button("menuButtonMini.png", "menuButtonMiniSelected.png", "no", "buttonsFont.fnt",
                   kCaptionMargin, kNoTag, [this](Ref* s) { close(s); });
        buttons_ = Menu::create({first, no});
    } else {
        first = button("menuButtonMini.png", "menuButtonMiniSelected.png", "ok", "buttonsFont.fnt",
                       kCaptionMargin, kNoTag, [this](Ref* s) { close(s); });
        buttons_ = Menu::createWithItem(first);
    }
    buttons_->alignItemsHorizontallyWithPadding(kButtonGap);
    const Rect box = background_->getBoundingBox();
    // Half the first button's height is added because the row is placed by its centre line. With a
    // button 80 high, the centre lies kButtonsLift + 40 above the backdrop's lower edge.
    buttons_->setPosition(box.midX(), box.minY() + kButtonsLift + first->getContentSize().height / 2);
    addChild(buttons_);
}

void FacebookPopUpLayerBase::setButtonsOn(bool on) {
    // Off for touches and for the keyboard focus alike.
    if (!buttons_) return;
    buttons_->setTouchEnabled(on);
    buttons_->setEnabled(on);
}

void FacebookPopUpLayerBase::shareInFacebook(Ref*) {
    if (state_ != State::Open || !canShare_ || answered_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // The buttons go off before the plug-in is asked, so no second request can start during the
    // wait; failed() turns them on again.
    setButtonsOn(false);
    if (plugin_->isFacebookSessionActive()) {
        autoPostMessageOnFacebookWall();
        return;
    }
    // Set before the login call, because an answer delivered during that call would otherwise be
    // ignored by fbSessionCallback.
    state_ = State::LoggingIn;
    plugin_->loginWithFacebook(true);
}

// Reached directly from the share button when a session is active, or from fbSessionCallback after
// a login. Posting is set first so that fbMessageCallback accepts even an immediate answer.
void FacebookPopUpLayerBase::autoPostMessageOnFacebookWall() {
    state_ = State::Posting;
    SocialWallPost post;
    post.name = kProductName;
    post.caption = kProductSubtitle;
    post.description = text("salvaplaneta");
    post.message = text("acabodeconseguir500");
    post.picture = "";
    post.link = kGameLink;
    plugin_->autoPostMessageOnFacebookWall(post);
}

void FacebookPopUpLayerBase::fbSessionCallback(int code, const std::string& message) {
    if (state_ != State::LoggingIn) {
        logInfo(kTag, "session answer %d while not logging in: ignored", code);
        return;
    }
    if (code == SocialPlugin::kSessionOpen) {
        autoPostMessageOnFacebookWall();
    } else if (code != SocialPlugin::kSessionPassedOver) {
        failed(message);
    }
}

void FacebookPopUpLayerBase::fbMessageCallback(int code, const std::string& message) {
    if (state_ != State::Posting) {
        logInfo(kTag, "post answer %d while not posting: ignored", code);
        return;
    }
    if (code != SocialPlugin::kPostPublished) {
        failed(message);
        return;
    }
    // Leaving Posting before the payment means a repeated answer fails the check above, so one
    // post pays once. answered_ also stops close() from reporting a second outcome.
    state_ = State::Rewarded;
    answered_ = true;
    {
        // Paid and dated together: a crash between them must neither pay
        // without starting the 24 hours nor start them without paying.
        UserSettings::Batch batch;
        UserSettings* settings = UserSettings::sharedInstance();
        settings->increaseCurrentMoney(kReward);
        // The time is read afresh, not taken from openedAt_, so the wait counts from the payment
        // however long the pop-up was open.
        settings->setFacebookShare(now());
    }
    MessageBox::show(text("money500msg"), text("money500title"));
    RefPtr<FacebookPopUpLayerBase> keep(this);  // the owner removes it
    if (closed_) closed_(this, true);
}

void FacebookPopUpLayerBase::failed(const std::string& message) {
    // Nothing paid or stored; the player may try again or decline.
    state_ = State::Open;
    MessageBox::show(message, kMessageTitle);
    setButtonsOn(true);
}

void FacebookPopUpLayerBase::close(Ref* sender) {
    // Refused while a login or post is pending, so the pop-up cannot be declined between the
    // request and its answer, nor closed twice.
    if (state_ != State::Open || answered_) return;
    answered_ = true;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    auto* node = dynamic_cast<Node*>(sender);
    // closed_ is a member, so if the owner dropped the last reference inside the call, the running
    // function would be destroyed with the layer. The extra reference delays that until this
    // method ends.
    RefPtr<FacebookPopUpLayerBase> keep(this);
    // Both the "no" and the "ok" button carry kNoTag and so report false, as does a null sender.
    if (closed_) closed_(this, node && node->getTag() != kNoTag);
}
