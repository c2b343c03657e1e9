// Loading: the screen before a level (see Loading.h).
#include "menus/Loading.h"

#include "app/ScreenGraph.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "text/LocalizedStrings.h"

using namespace engine;

namespace {
constexpr const char* kTag = "Loading";
constexpr const char* kTimerKey = "loadGameboard";
// The retry has a key of its own because it is set from within the callback of the first timer.
constexpr const char* kRetryKey = "loadGameboardNextFrame";
}  // namespace

Loading* Loading::create(int stage, int level) {
    return createAutoreleased<Loading>(stage, level);
}

Scene* Loading::scene(int stage, int level) {
    return ScreenScene::create(ScreenId::Loading, create(stage, level));
}

bool Loading::init(int stage, int level) {
    if (!Layer::init()) return false;
    stage_ = stage;
    level_ = level;
    const Size win = Director::getInstance()->getWinSize();
    Label* label = Label::create(LocalizedStrings::getLocalizedString("loading"), "dialogsFont.fnt",
                                 win.width, TextAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setPosition(win.width / 2, win.height / 2);
    addChild(label);
    // The wait starts here, but the board is built only from the timer, never from init(): the
    // label has to be drawn first.
    scheduleOnce([this](float) { loadGameboard(); }, kDelay, kTimerKey);
    return true;
}

void Loading::onEnter() {
    Layer::onEnter();
    // The frame count to compare with in loadGameboard(). If the screen enters at 120 and the
    // timer fires while the count is still 120, the build is put off; at 121 it goes ahead.
    enteredFrame_ = Director::getInstance()->getTotalFrames();
}

void Loading::loadGameboard() {
    // Makes a second call harmless once the build has begun; the flag is set before the build, so
    // this holds during it too.
    if (loaded_) return;
    Director* director = Director::getInstance();
    // A first frame longer than the delay must still draw this screen once
    // before the board is built: wait for the next frame.
    if (director->getTotalFrames() == enteredFrame_) {
        scheduleOnce([this](float) { loadGameboard(); }, 0.f, kRetryKey);
        return;
    }
    loaded_ = true;
    Scene* board = ScreenGraph::build(ScreenId::Gameboard, {stage_, level_});
    // This screen has no buttons, so without the fallback the player would be stuck on it.
    if (!board) {
        logWarning(kTag, "no game board for stage %d, level %d: back to the main menu", stage_, level_);
        board = ScreenGraph::build(ScreenId::MainMenu);
    }
    director->replaceScene(board);
}
