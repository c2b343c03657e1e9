// SelectStage: the stage strip (see SelectStage.h).
#include "menus/SelectStage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "menus/SelectStageList.h"
#include "menus/SelectStageParts.h"
#include "menus/SelectStageTileMenu.h"
#include "settings/UserSettings.h"

using namespace engine;

namespace {
// Lays the stage icons out on one strip node and moves that node, so dragging, snapping and key
// focus all come down to changing the strip's position. loadStages builds the icons, padlocks and
// key tiles once; current_ then names the centred stage and changes only through
// moveLevelsMenuToIndex. A touch is followed from began to ended or cancelled by its id, and tap_
// decides whether the release opens a stage or snaps the strip. Taps and Enter meet in
// loadSelectLevel, which reads the icon's tag to refuse locked stages.
constexpr const char* kTag = "SelectStage";
constexpr const char* kPadlock = "stagePadlock.png";
}  // namespace

SelectStage* SelectStage::create(int stage) {
    return createAutoreleased<SelectStage>(stage);
}

Scene* SelectStage::scene(int stage) {
    return ScreenScene::create(ScreenId::SelectStage, create(stage));
}

bool SelectStage::init(int stage) {
    if (!Layer::init()) return false;
    // Stored as given; loadStages ends with moveLevelsMenuToIndex, which brings it into the range
    // of the icons.
    current_ = stage;
    startAudio();
    showBackground();
    showMenu();
    loadStages();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void SelectStage::startAudio() {
    SelectStageParts::startAudio();
}

void SelectStage::showBackground() {
    SelectStageParts::showBackground(this);
}

void SelectStage::showMenu() {
    SelectStageParts::CornerMenus corners = SelectStageParts::showCornerButtons(
        this, [this](Ref* sender) { goBack(sender); }, [this](Ref* sender) { goToEquipment(sender); },
        [this](Ref* sender) { showTutorial(sender); });
    backMenu_ = corners.back;
    armoryMenu_ = corners.armory;
    tutorialMenu_ = corners.tutorial;
}

void SelectStage::loadStages() {
    const Size win = Director::getInstance()->getWinSize();
    const std::vector<std::string> names = SelectStageList::stageIcons();
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SelectStageList::kSheet))
        logError(kTag, "no \"%s\": the stage icons are empty", SelectStageList::kSheet);

    strip_ = Node::create();
    strip_->setPosition(win.width / 2, win.height / 2);
    for (const std::string& name : names) {
        Sprite* icon = Sprite::createWithSpriteFrameName(name);
        // Each icon starts as open; the second loop changes the tag of the locked ones.
        icon->setTag(kOpenTag);
        icons_.push_back(icon);
        // Icons are expected to share one size; the widest sets the spacing,
        // so a missing picture cannot pile the others on top of each other.
        spacing_ = std::max(spacing_, static_cast<int>(icon->getContentSize().width));
    }
    // This is compared with icon indices: at 1, stages 0 and 1 stay open while 2 and 3 get a
    // padlock and kLockedTag.
    const int maxUnlocked = UserSettings::sharedInstance()->maxStageUnlocked();
    keys_ = SelectStageTileMenu::create([this](int index, bool focused) { showIconFocus(index, focused); },
                                        [this](int index) { loadSelectLevel(index); });
    extent_ = 0;
    // A second loop is needed because positions depend on spacing_, which is final only when the
    // width of every icon has been seen.
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        Sprite* icon = icons_[i];
        const Size size = icon->getContentSize();
        icon->setPosition(static_cast<float>(i) * (spacing_ + kIconGap), 0.f);
        strip_->addChild(icon);
        // The distance from the first icon's centre to the last one's: four icons 200 wide give 3
        // * (200 + 80) = 840. snapStrip uses it as the strip's left limit.
        if (i > 0) extent_ += spacing_ + static_cast<int>(kIconGap);
        if (maxUnlocked < static_cast<int>(i)) {
            Sprite* padlock = Sprite::createWithSpriteFrameName(kPadlock);
            padlock->setPosition(size.width / 2, size.height / 2);
            icon->addChild(padlock);
            icon->setTag(kLockedTag);
        }
        // The box is in strip coordinates, and keys_ is a child of the strip, so it moves along
        // with the icons. Locked stages are added like open ones; loadSelectLevel turns them away.
        keys_->addTile(static_cast<int>(i),
                       Rect(icon->getPositionX() - size.width / 2, -size.height / 2, size.width, size.height),
                       true);
    }
    strip_->addChild(keys_);
    addChild(strip_);
    moveLevelsMenuToIndex(current_, false);
}

void SelectStage::moveLevelsMenuToIndex(int index, bool animated) {
    if (!strip_ || icons_.empty()) return;
    index = std::clamp(index, 0, static_cast<int>(icons_.size()) - 1);
    const float width = Director::getInstance()->getWinSize().width;
    // Icon 0 sits at the strip's origin, so the strip moves left one step per stage. With a screen
    // 960 wide and a step of 280, stage 2 puts the strip at 480 - 560 = -80.
    const Vec2 target(width / 2 - index * (spacing_ + kIconGap), strip_->getPositionY());
    current_ = index;
    // A snap move still running would go on pulling the strip towards its old target.
    strip_->stopAllActions();
    if (animated)
        strip_->runAction(EaseElasticOut::create(MoveTo::create(kSnapTime, target), kSnapPeriod));
    else
        strip_->setPosition(target);
}

void SelectStage::loadSelectLevel(int index) {
    if (leaving_ || index < 0 || index >= static_cast<int>(icons_.size())) return;
    if (icons_[index]->getTag() != kOpenTag) return;
    if (!ScreenGraph::available(ScreenId::SelectLevel)) {
        logWarning(kTag, "%s is not part of the game yet: staying here",
                   ScreenGraph::name(ScreenId::SelectLevel));
        return;
    }
    // SelectMode passes this value back as the stage to centre when the strip is next opened from
    // there.
    UserSettings::sharedInstance()->setLastStagePlayed(index);
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    setTouchEnabled(false);
    // The grid uses this screen's backdrop and sheets again: nothing to drop.
    RefPtr<SelectStage> keep(this);
    // Once the change is accepted, leaving_ makes further Enter or back presses do nothing.
    if (SelectStageParts::leaveFor(this, ScreenId::SelectLevel, {index, 0}, false, kTag)) leaving_ = true;
}

void SelectStage::forgetChildren() {
    leaving_ = true;
    // With the strip null and the icons gone, late touch and focus events fail their checks
    // instead of reaching released nodes.
    strip_ = nullptr;
    icons_.clear();
    keys_ = nullptr;
    backMenu_ = armoryMenu_ = tutorialMenu_ = nullptr;
}

void SelectStage::goBack(Ref*) {
    if (leaving_) return;
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    setTouchEnabled(false);
    RefPtr<SelectStage> keep(this);
    if (SelectStageParts::leaveFor(this, ScreenId::SelectMode, {}, true, kTag)) forgetChildren();
}

void SelectStage::goToEquipment(Ref*) {
    SelectStageParts::pushArmory(kTag);
}

void SelectStage::showTutorial(Ref*) {
    SelectStageParts::pushTutorial(kTag);
}

void SelectStage::keyBackClicked() {
    goBack(nullptr);
}

// --- keys ---

void SelectStage::showIconFocus(int index, bool focused) {
    if (index < 0 || index >= static_cast<int>(icons_.size())) return;
    icons_[index]->setScale(focused ? kFocusScale : 1.f);
    // Moving the focus also moves the strip; the test on current_ avoids restarting the move for a
    // stage already centred.
    if (focused && index != current_) moveLevelsMenuToIndex(index, true);
}

// --- touches ---

int SelectStage::iconAt(Vec2 point) const {
    if (!strip_) return -1;
    for (std::size_t i = 0; i < icons_.size(); ++i) {
        const Size size = icons_[i]->getContentSize();
        // Icon positions are relative to the strip, so adding its present position gives the
        // screen point, even in the middle of a move. Points in the gaps between icons match
        // nothing.
        const Vec2 centre = strip_->getPosition() + icons_[i]->getPosition();
        const Rect rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height);
        if (point.x >= rect.minX() && point.x <= rect.maxX() && point.y >= rect.minY() &&
            point.y <= rect.maxY())
            return static_cast<int>(i);
    }
    return -1;
}

bool SelectStage::onTouchBegan(Touch* touch) {
    // One finger drives the strip; a second one is left alone.
    if (touchId_ != -1 || !strip_) return false;
    touchId_ = touch->getId();
    touchStart_ = touch->getLocation();
    stripStart_ = strip_->getPosition();
    tap_ = true;
    return true;
}

void SelectStage::onTouchMoved(Touch* touch) {
    if (touch->getId() != touchId_ || !strip_) return;
    const float dx = touchStart_.x - touch->getLocation().x;
    // Only sideways travel counts. A finger going from 300 to 292 is still a tap; at 285 the drag
    // begins, and from then on each move is followed, even back inside the slop.
    if (tap_ && std::fabs(dx) <= kTapSlop) return;
    strip_->stopAllActions();
    // Measured from where the touch began, not from the previous move, so errors do not add up.
    strip_->setPositionX(stripStart_.x - dx);
    tap_ = false;
}

void SelectStage::onTouchEnded(Touch* touch) {
    if (touch->getId() != touchId_) return;
    // Freed before any return below, or the next finger would be refused.
    touchId_ = -1;
    if (!strip_) return;
    if (tap_) {
        const int index = iconAt(touch->getLocation());
        // A tap on an icon beside the centred one does nothing; it has to be brought to the centre
        // first.
        if (index >= 0 && index == current_) loadSelectLevel(index);
        return;
    }
    snapStrip();
}

// Callers make sure strip_ is set. Beyond either end the first or last stage is taken; in between,
// the distance is divided by the step and rounded: 300 left of centre with a step of 280 gives
// 1.07, so stage 1.
void SelectStage::snapStrip() {
    const float centre = Director::getInstance()->getWinSize().width / 2;
    const float x = strip_->getPositionX();
    int index;
    if (x > centre)
        index = 0;
    else if (x < centre - extent_)
        index = static_cast<int>(icons_.size()) - 1;
    else
        index = static_cast<int>(std::round(std::fabs(x - centre) / (spacing_ + kIconGap)));
    moveLevelsMenuToIndex(index, true);
}

// Unlike a release, a cancelled tap opens nothing.
void SelectStage::onTouchCancelled(Touch* touch) {
    if (touch->getId() != touchId_) return;
    touchId_ = -1;
    // A strip dragged when the touch was taken away still rests on a stage.
    if (!tap_ && strip_) snapStrip();
}
