// SocialPlugin: the social network the game shares itself on, behind an
// interface of the game's own. A phone installs its Facebook plug-in; the
// desktop has no social network and its plug-in says so.
//
// Contracts:
// - Answers come later, on the main thread (from the scheduler or the
//   platform's call-back), never from inside the request: a login through
//   SocialDelegate::fbSessionCallback, a wall post through fbMessageCallback.
//   An answer may also never come.
// - The delegate is not retained. An answer goes to the delegate set when it
//   is delivered, so one that withdraws (setFacebookDelegate(nullptr), or a
//   new delegate) gets no late answer of an earlier request.
// - Result codes are the plug-in's own: a session answer of kSessionOpen means
//   logged in, kSessionPassedOver is an intermediate step to pass over; a post
//   answer of kPostPublished means published. Anything else is a failure,
//   whose message is the plug-in's text for the player.
#pragma once

#include <string>

class SocialDelegate {
  public:
    virtual ~SocialDelegate() = default;
    virtual void fbSessionCallback(int code, const std::string& message) = 0;
    virtual void fbMessageCallback(int code, const std::string& message) = 0;
};

// The six texts of an automatic wall post, in the order the plug-in takes them.
struct SocialWallPost {
    std::string name;
    std::string caption;
    std::string description;
    std::string message;
    std::string picture;
    std::string link;
};

class SocialPlugin {
  public:
    static constexpr int kSessionOpen = 8;
    static constexpr int kSessionPassedOver = 10;
    static constexpr int kPostPublished = 17;
    static constexpr int kNotAvailable = -1;  // the desktop's answer to every request

    virtual ~SocialPlugin() = default;

    virtual void setFacebookDelegate(SocialDelegate* delegate) = 0;
    virtual SocialDelegate* facebookDelegate() const = 0;
    virtual bool isFacebookSessionActive() const = 0;
    virtual void loginWithFacebook(bool allowLoginUI) = 0;
    virtual void autoPostMessageOnFacebookWall(const SocialWallPost& post) = 0;

    // The platform's plug-in: the one the host installed, else the desktop's.
    static SocialPlugin* shared();
    // The host (or a test) puts its plug-in in place; null restores the
    // desktop's. The caller keeps ownership and uninstalls before it goes.
    static void install(SocialPlugin* plugin);
};

// No social network here: every login and post fails, on the next frame,
// with a message that says so. Nothing is posted, paid or stored.
class DesktopSocialPlugin : public SocialPlugin {
  public:
    static constexpr const char* kMessage =
        "Sharing on Facebook is not available in this version of the game.";

    ~DesktopSocialPlugin() override;

    void setFacebookDelegate(SocialDelegate* delegate) override { delegate_ = delegate; }
    SocialDelegate* facebookDelegate() const override { return delegate_; }
    bool isFacebookSessionActive() const override { return false; }
    void loginWithFacebook(bool allowLoginUI) override;
    void autoPostMessageOnFacebookWall(const SocialWallPost& post) override;

  private:
    enum class Answer { Session, Post };
    void answerNextFrame(Answer answer);

    SocialDelegate* delegate_ = nullptr;
    int requests_ = 0;  // names each scheduled answer
};
