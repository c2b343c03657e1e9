/*
 * Sets the canvas size and frame rate, then hands the director a scene holding a single opaque
 * colour layer; entering the background pauses the director and the music, and returning resumes
 * both.
 */
#include "PlaceholderApplication.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/LayerColor.h"
#include "engine/platform/GLView.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"

bool PlaceholderApplication::applicationDidFinishLaunching() {
    engine::GLView::getInstance()->setDesignResolutionSize(960.f, 640.f, engine::ResolutionPolicy::NoBorder);
    engine::Director* director = engine::Director::getInstance();
    // The interval is in seconds, about 0.0167 for 60 frames a second.
    director->setAnimationInterval(1.0 / 60.0);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(engine::Color4B(24, 20, 32, 255)));
    director->runWithScene(scene);
    return true;
}

void PlaceholderApplication::applicationDidEnterBackground() {
    engine::Director::getInstance()->pause();
    engine::AudioPlayer::getInstance()->pauseBackgroundMusic();
}

void PlaceholderApplication::applicationWillEnterForeground() {
    engine::Director::getInstance()->resume();
    engine::AudioPlayer::getInstance()->resumeBackgroundMusic();
}
