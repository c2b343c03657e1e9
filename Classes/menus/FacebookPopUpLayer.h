// FacebookPopUpLayer: the share-for-reward offer of the mode selection. Once
// in every 24 hours a post about the game on the player's Facebook wall earns
// 500; the pop-up explains the offer, logs in through the social plug-in if
// needed, posts, pays, records the time of the share and hands
// (accepted = true) to the owner, who removes it. Within 24 hours of the last
// rewarded share it only explains the wait, with an "ok".
//
// States: open -> (share) logging in or posting, buttons off -> paid and
// closed, or open again after the plug-in's failure message. "no" and "ok"
// close at once (accepted = false). The 24-hour window is checked when the
// pop-up opens.
//
// The plug-in's answers reach the pop-up only while it waits for that very
// answer: one that comes after the pop-up has left the scene (the back key
// during a login or a post), or that it is not waiting for, does nothing.
//
// FacebookPopUpLayerBase holds the logic; FacebookPopUpLayer<Owner> binds it
// to a member function of the screen that opens it.
#pragma once

#include <functional>
#include <string>

#include "bridges/SocialPlugin.h"
#include "engine/base/Create.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Ref;
class Sprite;
}  // namespace engine

class FacebookPopUpLayerBase : public engine::Layer, public SocialDelegate {
  public:
    static constexpr int kShareTag = 1;
    static constexpr int kNoTag = 0;
    static constexpr int kReward = 500;
    static constexpr long kShareInterval = 86400;  // seconds: a share is due once more than this has passed
    static constexpr const char* kMessageTitle = "Facebook Message";
    static constexpr const char* kGameLink = "https://hollowstrike.example/";
    static constexpr float kButtonGap = 30.f;
    static constexpr float kButtonsLift = 30.f;
    static constexpr float kTextLift = 60.f;
    static constexpr float kTextSideMargins = 120.f;
    static constexpr float kShareCaptionLeft = 94.f;  // the network's mark on the button keeps its room
    static constexpr float kCaptionMargin = 15.f;
    static constexpr int kPopUpZ = 1000;

    enum class State { Open, LoggingIn, Posting, Rewarded };

    using Closed = std::function<void(FacebookPopUpLayerBase* popUp, bool accepted)>;
    using Clock = std::function<long()>;  // seconds since the epoch

    // A new pop-up over the given plug-in (null: the platform's).
    static FacebookPopUpLayerBase* create(Closed closed, SocialPlugin* plugin = nullptr);
    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(Closed closed, SocialPlugin* plugin);
    ~FacebookPopUpLayerBase() override;

    // The offer for a screen that has no member function to bind: opens the
    // pop-up on top of parent (its menus stay the caller's to switch off)
    // and calls closed when the player is done; closed removes it.
    static FacebookPopUpLayerBase* offer(engine::Node* parent, Closed closed);
    // True when a share would be rewarded now (more than 24 hours since the last).
    static bool shareIsDue();
    static bool shareIsDue(long now, long lastShare) { return now - lastShare > kShareInterval; }

    void showBackground();
    void showText();
    void showButtons();
    void shareInFacebook(engine::Ref* sender);
    void autoPostMessageOnFacebookWall();
    void close(engine::Ref* sender);

    void fbSessionCallback(int code, const std::string& message) override;
    void fbMessageCallback(int code, const std::string& message) override;

    void onEnter() override;
    void onExit() override;

    bool canShare() const { return canShare_; }
    State state() const { return state_; }
    engine::Label* textLabel() const { return text_; }
    engine::Menu* buttons() const { return buttons_; }
    engine::Sprite* background() const { return background_; }

    // Tests: the time the pop-up reads (null: the system's).
    static void setClockForTests(Clock clock);

  private:
    static long now();
    void setButtonsOn(bool on);
    void withdraw();
    void failed(const std::string& message);

    Closed closed_;
    SocialPlugin* plugin_ = nullptr;
    State state_ = State::Open;
    long lastShare_ = 0;
    long openedAt_ = 0;
    bool canShare_ = false;
    bool answered_ = false;
    engine::Sprite* background_ = nullptr;  // child
    engine::Label* text_ = nullptr;         // child
    engine::Menu* buttons_ = nullptr;       // child
};

template <class Owner>
class FacebookPopUpLayer : public FacebookPopUpLayerBase {
  public:
    using Callback = void (Owner::*)(FacebookPopUpLayer<Owner>* popUp, bool accepted);

    static FacebookPopUpLayer<Owner>* create(Owner* owner, Callback callback,
                                             SocialPlugin* plugin = nullptr) {
        Closed closed = [owner, callback](FacebookPopUpLayerBase* base, bool accepted) {
            (owner->*callback)(static_cast<FacebookPopUpLayer<Owner>*>(base), accepted);
        };
        return engine::createAutoreleased<FacebookPopUpLayer<Owner>>(std::move(closed), plugin);
    }
};
