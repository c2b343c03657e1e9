// Splash: the intro (see Splash.h).
#include "menus/Splash.h"

#include <utility>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "bridges/AdsHandler.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "menus/MainMenu.h"
#include "presentation/ShadersHandler.h"
#include "settings/UserSettings.h"
#include "text/LocalizedStrings.h"

using namespace engine;

namespace {
constexpr const char* kIntroMusic = "bgm_intro.ogg";
constexpr int kCaptionZ = 10;
constexpr float kCaptionSideMargin = 50.f;
}  // namespace

Splash* Splash::create() {
    return createAutoreleased<Splash>();
}

Scene* Splash::scene() {
    return ScreenScene::create(ScreenId::Splash, create());
}

bool Splash::init() {
    if (!Layer::init()) return false;
    AdsHandler::hideAds();
    Director* director = Director::getInstance();
    director->setDepthTest(false);
    ShadersHandler::loadShaders();

    const Size win = director->getWinSize();
    caption_ = Label::create(LocalizedStrings::getLocalizedString("splash1"), "splashFont.fnt",
                             win.width - kCaptionSideMargin, TextAlignment::Center);
    caption_->setAnchorPoint(Vec2(0.5f, 0.5f));
    caption_->setPosition(win.width / 2, win.height / 4);
    caption_->setVisible(false);
    addChild(caption_, kCaptionZ);

    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("intro.plist");
    picture_ = Sprite::createWithSpriteFrameName("logo.png");
    picture_->setPosition(win.width / 2, win.height / 2);
    picture_->setOpacity(0);
    addChild(picture_);
    picture_->runAction(Sequence::create(FadeIn::create(kLogoFadeIn), DelayTime::create(kLogoHold),
                                         FadeOut::create(kLogoFadeOut),
                                         CallFunc::create(this, [this] { loadIntro1(); })));

    AudioEngine* audio = AudioEngine::sharedInstance();
    audio->setBackgroundMusic(kIntroMusic);
    audio->preloadBackgroundMusic();
    audio->playBackgroundMusicWithoutLoop();

    setTouchPriority(0);
    setSwallowsTouches(true);
    setTouchEnabled(true);
    return true;
}

// The pending step runs on the layer itself, so stopping the layer's actions
// cancels it.
void Splash::after(float seconds, void (Splash::*step)()) {
    runAction(Sequence::create(DelayTime::create(seconds),
                               CallFunc::create(this, [this, step] { (this->*step)(); })));
}

void Splash::loadIntro1() {
    if (picture_) {
        picture_->stopAllActions();
        picture_->setDisplayFrameWithName("intro1.png");
        picture_->setOpacity(255);
    }
    if (caption_) caption_->setVisible(true);
    after(kFirstPicture, &Splash::showText1);
}

void Splash::showText1() {
    if (caption_) caption_->setVisible(false);
    if (picture_) {
        picture_->stopAllActions();
        picture_->setVisible(false);
    }
    if (caption_) {
        caption_->setString(LocalizedStrings::getLocalizedString("splash2"));
        caption_->setVisible(true);
    }
    after(kSecondCaption, &Splash::loadIntro2);
}

void Splash::loadIntro2() {
    if (caption_) {
        caption_->stopAllActions();
        caption_->removeFromParent();
        caption_ = nullptr;
    }
    if (picture_) {
        picture_->setDisplayFrameWithName("intro2.png");
        picture_->setVisible(true);
    }
    after(kSecondPicture, &Splash::loadMainMenu);
}

void Splash::loadMainMenu() {
    if (leaving_) return;
    leaving_ = true;
    UserSettings::sharedInstance()->setIntroShown(true);
    setTouchEnabled(false);
    stopAllActions();
    // The intro track is meant to be over by now; stopping it makes sure the
    // menu's track is not refused because this one is still playing.
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    if (picture_) {
        picture_->stopAllActions();
        picture_->removeFromParent();
        picture_ = nullptr;
    }
    RenderCaches::purgeUnused();
    // The picture's stopped actions handed it to the autorelease pool, so the
    // purge above still sees the intro page in use; the purge after the
    // scene change drops it, with what the rest of the intro held.
    Director::getInstance()->purgeCachedDataAfterFrame();
    Director::getInstance()->replaceScene(MainMenu::scene());
}

bool Splash::onTouchBegan(Touch*) {
    return true;
}

void Splash::onTouchEnded(Touch*) {
    skip();
}

void Splash::skip() {
    if (leaving_ || !UserSettings::sharedInstance()->introShown()) return;
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    stopAllActions();
    loadMainMenu();
}

// Keys and pad buttons come through the game's control hook while the intro
// runs; the previous hook comes back when it leaves.
void Splash::onEnter() {
    Layer::onEnter();
    previousHook_ = ControlInput::setHook([this](const ControlEvent& event) { return onControl(event); });
    hooked_ = true;
}

void Splash::onExit() {
    if (hooked_) {
        ControlInput::setHook(std::move(previousHook_));
        previousHook_ = nullptr;
        hooked_ = false;
    }
    Layer::onExit();
}

bool Splash::onControl(const ControlEvent& event) {
    if (event.kind != ControlEvent::Kind::Pressed || event.repeat) return false;
    // The first time through nothing skips, and the back key keeps its meaning.
    if (leaving_ || !UserSettings::sharedInstance()->introShown()) return false;
    skip();
    return true;
}
