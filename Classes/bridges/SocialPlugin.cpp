// SocialPlugin: the installed social plug-in and the desktop's (see SocialPlugin.h).
#include "bridges/SocialPlugin.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Scheduler.h"

namespace {

constexpr const char* kTag = "SocialPlugin";

SocialPlugin* gInstalled = nullptr;

DesktopSocialPlugin& desktopPlugin() {
    static DesktopSocialPlugin plugin;
    return plugin;
}

}  // namespace

SocialPlugin* SocialPlugin::shared() {
    return gInstalled ? gInstalled : &desktopPlugin();
}

void SocialPlugin::install(SocialPlugin* plugin) {
    gInstalled = plugin;
}

DesktopSocialPlugin::~DesktopSocialPlugin() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

void DesktopSocialPlugin::loginWithFacebook(bool) {
    engine::logInfo(kTag, "Facebook login asked for: %s", kMessage);
    answerNextFrame(Answer::Session);
}

void DesktopSocialPlugin::autoPostMessageOnFacebookWall(const SocialWallPost&) {
    engine::logInfo(kTag, "Facebook wall post asked for: %s", kMessage);
    answerNextFrame(Answer::Post);
}

void DesktopSocialPlugin::answerNextFrame(Answer answer) {
    // Delivered to whoever is the delegate by then: a pop-up that has closed
    // in the meantime has withdrawn and hears nothing.
    const std::string key = "answer" + std::to_string(++requests_);
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [this, answer](float) {
            if (!delegate_) return;
            if (answer == Answer::Session)
                delegate_->fbSessionCallback(kNotAvailable, kMessage);
            else
                delegate_->fbMessageCallback(kNotAvailable, kMessage);
        },
        this, key, 0.f, false);
}
