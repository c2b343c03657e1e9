// SelectLevel: the level grid (see SelectLevel.h).
#include "menus/SelectLevel.h"

#include <algorithm>
#include <string>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/Touch.h"
#include "engine/scene/Scene.h"
#include "menus/SelectStageList.h"
#include "menus/SelectStageParts.h"
#include "menus/SelectStageTileMenu.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"

using namespace engine;

namespace {

// Builds the tiles of one stage and starts the level the player picks. Two inputs lead to
// loadGameboard: a touch, through the tag of the tile under it, and the keys, through keys_, which
// reports a tile's index. Once the screen is being left, leaving_ refuses further requests to
// start a level or go back.
constexpr const char* kTag = "SelectLevel";
constexpr const char* kSheet = "levelButton.plist";
constexpr const char* kTile = "levelButton.png";
constexpr const char* kLockedTile = "levelPadlock.png";
constexpr const char* kStarOn = "starOK.png";
constexpr const char* kStarOff = "starKO.png";
constexpr const char* kNumberFont = "dialogsFont.fnt";
constexpr float kNumberLift = 8.f;
const Color3B kFocusTint(255, 214, 140);

// The three stars inside a tile: left, right, then the middle one on top.
struct StarPlace {
    int needs;  // stars earned to light it
    float dx, y, rotation;
};
// With two stars the left and the middle one light up and the right one stays dark, since it needs
// three.
constexpr StarPlace kStars[] = {{1, -30.f, 8.f, -20.f}, {3, 30.f, 8.f, 20.f}, {2, 0.f, 15.f, 0.f}};

}  // namespace

SelectLevel* SelectLevel::create(int stage) {
    return createAutoreleased<SelectLevel>(stage);
}

Scene* SelectLevel::scene(int stage) {
    return ScreenScene::create(ScreenId::SelectLevel, create(stage));
}

bool SelectLevel::init(int stage) {
    if (!Layer::init()) return false;
    // A stage out of range is pulled to the nearest one instead of failing: -1 becomes 0. The
    // steps below read stage_, so it is set before them.
    const int clamped = std::clamp(stage, 0, UserSettings::kStages - 1);
    if (clamped != stage) logWarning(kTag, "no stage %d: showing stage %d", stage + 1, clamped + 1);
    stage_ = clamped;
    startAudio();
    showBackground();
    showStageBackground();
    showMenu();
    showLevels();
    setTouchEnabled(true);
    setKeypadEnabled(true);
    return true;
}

void SelectLevel::startAudio() {
    SelectStageParts::startAudio();
}

void SelectLevel::showBackground() {
    SelectStageParts::showBackground(this);
}

void SelectLevel::showStageBackground() {
    const Size win = Director::getInstance()->getWinSize();
    const std::vector<std::string> icons = SelectStageList::stageIcons();
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(SelectStageList::kSheet))
        logError(kTag, "no \"%s\": the stage's picture is missing", SelectStageList::kSheet);
    backdrop_ = SpriteOrderZ::createWithSpriteFrameName(icons[static_cast<std::size_t>(stage_)]);
    // A missing picture costs just the backdrop: init goes on with the buttons and levels.
    if (!backdrop_) return;
    backdrop_->setPosition(win.width / 2, win.height / 2);
    backdrop_->setScale(kBackdropScale);
    backdrop_->initProgram(kBackdropShader);
    addChild(backdrop_);
}

void SelectLevel::showMenu() {
    SelectStageParts::CornerMenus corners = SelectStageParts::showCornerButtons(
        this, [this](Ref* sender) { goBack(sender); }, [this](Ref* sender) { goToEquipment(sender); },
        [this](Ref* sender) { showTutorial(sender); });
    backMenu_ = corners.back;
    armoryMenu_ = corners.armory;
    tutorialMenu_ = corners.tutorial;
}

void SelectLevel::showLevels() {
    const Size win = Director::getInstance()->getWinSize();
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet))
        logError(kTag, "no \"%s\": the level tiles are empty", kSheet);
    const UserSettings* settings = UserSettings::sharedInstance();

    // Made before the tiles because the loop registers each one with it. The first function
    // follows the focus, the second starts the chosen level.
    keys_ = SelectStageTileMenu::create([this](int index, bool focused) { showTileFocus(index, focused); },
                                        [this](int index) { loadGameboard(stage_, index); });
    float w = 0, h = 0;
    const float gridWidthGaps = (kColumns - 1) * kColumnGap, gridHeightGaps = (kRows - 1) * kRowGap;
    float left = 0, top = 0;
    for (int level = 0; level < kColumns * kRows; ++level) {
        const bool open = settings->levelUnlockedForLevel(stage_, level);
        Sprite* tile = Sprite::createWithSpriteFrameName(open ? kTile : kLockedTile);
        if (level == 0) {
            // The grid's size comes from the first tile.
            w = tile->getContentSize().width;
            h = tile->getContentSize().height;
            // Half the grid's size back from the canvas centre. Four columns of 100 with gaps of
            // 20, say, make 460, so left is 230 before the centre.
            left = win.width / 2 - (kColumns * w + gridWidthGaps) / 2;
            top = win.height / 2 + (kRows * h + gridHeightGaps) / 2;
        }
        const int row = level / kColumns, column = level % kColumns;
        // The tile's lower left corner; h comes off because row 0 hangs below the grid's upper
        // edge. With five columns, level 7 would be row 1, column 2.
        const Vec2 at(left + column * (w + kColumnGap), top - h - row * (h + kRowGap));
        tile->setAnchorPoint(Vec2(0.f, 0.f));
        tile->setPosition(at);
        if (open) {
            const int stars = settings->starsForLevel(stage_, level);
            for (const StarPlace& place : kStars) {
                Sprite* star = Sprite::createWithSpriteFrameName(stars >= place.needs ? kStarOn : kStarOff);
                star->setPosition(w / 2 + place.dx, place.y);
                star->setRotation(place.rotation);
                tile->addChild(star);
            }
            // A touch later hands this tag to loadGameboard: the level for an open tile,
            // kLockedTag for the others.
            tile->setTag(level);
            Label* number = Label::create(std::to_string(level + 1), kNumberFont);
            number->setAnchorPoint(Vec2(0.5f, 0.5f));
            number->setPosition(w / 2, h / 2 + kNumberLift);
            tile->addChild(number);
        } else {
            tile->setTag(kLockedTag);
        }
        addChild(tile);
        // The index in both lists is the level, which showTileFocus counts on, so locked tiles go
        // in as well.
        levels_.push_back(tile);
        tilePositions_.push_back(at);
        keys_->addTile(level, Rect(at.x, at.y, w, h), open);
    }
    addChild(keys_);
}

// Compares with the tile's present box, edges included, so an enlarged tile also takes touches on
// its rim. Where boxes overlap, the lower level wins.
Sprite* SelectLevel::getLevelSpriteTouched(Touch* touch) const {
    const Vec2 p = touch->getLocation();
    for (Sprite* tile : levels_) {
        const Rect box = tile->getBoundingBox();
        if (p.x >= box.minX() && p.x <= box.maxX() && p.y >= box.minY() && p.y <= box.maxY()) return tile;
    }
    return nullptr;
}

void SelectLevel::loadGameboard(int stage, int level) {
    if (leaving_ || level < 0) return;
    // As long as the tutorial has not been shown, a level leads there first; stage and level go
    // along either way.
    const ScreenId target =
        UserSettings::sharedInstance()->tutorialShown() ? ScreenId::Loading : ScreenId::Tutorial;
    // Asked before sound, touches and music are changed, so a refusal leaves the screen as it was.
    if (!ScreenGraph::available(target)) {
        logWarning(kTag, "%s is not part of the game yet: staying here", ScreenGraph::name(target));
        return;
    }
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    setTouchEnabled(false);
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    // The change of scene may drop the last other reference to this layer; keep holds it so that
    // forgetChildren still has an object to work on.
    RefPtr<SelectLevel> keep(this);
    if (SelectStageParts::leaveFor(this, target, {stage, level}, true, kTag)) forgetChildren();
}

// Used by the exit that clears the screen. Emptying levels_ also makes a late touch find no tile
// and a late focus change fail its index check.
void SelectLevel::forgetChildren() {
    leaving_ = true;
    levels_.clear();
    tilePositions_.clear();
    backdrop_ = nullptr;
    keys_ = nullptr;
    backMenu_ = armoryMenu_ = tutorialMenu_ = nullptr;
}

void SelectLevel::goBack(Ref*) {
    if (leaving_) return;
    AudioEngine::sharedInstance()->playFXSound(SelectStageParts::kButtonSound);
    setTouchEnabled(false);
    // The strip uses this screen's backdrop and sheets again: nothing to drop.
    RefPtr<SelectLevel> keep(this);
    // The children stay on this path, so the pointers are kept and just leaving_ is set.
    if (SelectStageParts::leaveFor(this, ScreenId::SelectStage, {stage_, 0}, false, kTag)) leaving_ = true;
}

void SelectLevel::goToEquipment(Ref*) {
    SelectStageParts::pushArmory(kTag);
}

void SelectLevel::showTutorial(Ref*) {
    SelectStageParts::pushTutorial(kTag);
}

void SelectLevel::keyBackClicked() {
    goBack(nullptr);
}

// --- keys ---

void SelectLevel::showTileFocus(int index, bool focused) {
    if (index < 0 || index >= static_cast<int>(levels_.size())) return;
    Sprite* tile = levels_[index];
    const Size size = tile->getContentSize();
    // The tile grows about its centre while its anchor stays at the corner.
    const float grow = focused ? kFocusScale : 1.f;
    tile->setScale(grow);
    // Shifts the corner by half the growth: at scale 1.1 a 100 by 100 tile moves 5 left and 5
    // down. It counts from the stored position, not the current one, so repeated calls do not
    // drift and a scale of 1 puts the tile back exactly.
    tile->setPosition(tilePositions_[index] - Vec2(size.width, size.height) * ((grow - 1.f) / 2));
    tile->setColor(focused ? kFocusTint : Color3B(255, 255, 255));
}

// --- touches ---

bool SelectLevel::onTouchBegan(Touch*) {
    return true;
}

void SelectLevel::onTouchEnded(Touch* touch) {
    // The place where the finger lifts decides: sliding from one tile to another picks the second,
    // and a gap picks none.
    Sprite* tile = getLevelSpriteTouched(touch);
    if (!tile) return;
    logDebug(kTag, "LEVEL: %d - %d", stage_, tile->getTag());
    loadGameboard(stage_, tile->getTag());
}
