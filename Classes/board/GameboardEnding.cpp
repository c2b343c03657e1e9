// Gameboard: the end of a level — what it records, the defeat menu, the
// victory panel with its stars, the buttons that leave the board and the
// final picture after the last level.
//
// Money is credited once per ending: a win at once, a defeat when its menu
// shows. moneyCredited_ guards both against a second call from any path
// (the last finger lifting twice, the back key, a pushed screen).
#include <algorithm>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "board/BoardDim.h"
#include "board/Gameboard.h"
#include "board/GameboardText.h"
#include "bridges/AdsHandler.h"
#include "bridges/GameCenterHandler.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/TouchDispatcher.h"
#include "hud/HeadUpDisplay.h"
#include "menus/MainMenu.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "widgets/CurrencyConverter.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using namespace engine;

namespace {
constexpr const char* kTag = "Gameboard";
constexpr const char* kButtonSound = "fx_level_button.ogg";
// The defeat pictures and the announcement grow from a tenth of their size to full size in this
// time.
constexpr float kPop = 0.1f;        // scale-in of the defeat pictures
constexpr float kSlide = 0.5f;      // header and panel slides
constexpr float kStarTime = 0.15f;  // each star's flight
constexpr float kButtonSpacing = 40.f;

Vec2 centre() {
    const Size win = Director::getInstance()->getWinSize();
    return Vec2(win.width / 2, win.height / 2);
}

// A picture that pops in from a tenth of its size.
Sprite* popIn(const char* frame, Vec2 at) {
    // Gives null when the frame cannot be made, so each caller tests the result before adding it.
    // The 0.1 set below is the starting point of the ScaleTo.
    Sprite* sprite = Sprite::createWithSpriteFrameName(frame);
    if (!sprite) return nullptr;
    sprite->setPosition(at);
    sprite->setScale(0.1f);
    sprite->runAction(ScaleTo::create(kPop, 1.f));
    return sprite;
}
}  // namespace

// The second number is the wallet as it stands at the call, so the text has to be built after the
// level's money is credited. Both ending paths credit first and make the label afterwards.
std::string Gameboard::moneyText(int earned) const {
    return gameboardtext::format(
        "money", CurrencyConverter::formatThousandSeparator(earned).c_str(),
        CurrencyConverter::formatThousandSeparator(UserSettings::sharedInstance()->currentMoney()).c_str());
}

void Gameboard::showEndingGame(LevelOutcome outcome) {
    // Only the first ending of a level counts. The state goes from playing to ending here, to
    // finished in finishedGame, and after the last level to congratulations.
    if (state_ != StatePlaying) return;
    outcome_ = outcome;
    state_ = StateEnding;
    triggerHeld_ = false;
    hud_->setDisplayedElementsVisibility(false);

    UserSettings* settings = UserSettings::sharedInstance();
    // The total grows before it is reported, because the report reads it back from the settings.
    // The level and star totals below keep the same order.
    settings->increaseTotalMonstersKilled(rules_.monstersKilled());
    GameCenterHandler::reportScore(settings->totalMonstersKilled(), GameCenterHandler::kMonstersKilled);

    const Vec2 c = centre();
    if (outcome != LevelOutcomeWon) {
        announcementLabel_->setString(
            gameboardtext::text(outcome == LevelOutcomePlayerDied ? "youdied" : "dontkillhuman"));
        announcementLabel_->setColor(Color3B(255, 255, 0));
        announcementLabel_->setAlignment(TextAlignment::Center);
        announcementLabel_->setPosition(c.x, c.y + 85);
        // The label pops in like the pictures under it. Its order 3002 puts it above gameOver.png
        // at 3001 and finalBlood.png at 3000.
        announcementLabel_->setScale(0.1f);
        announcementLabel_->runAction(ScaleTo::create(kPop, 1.f));
        hud_->addChild(announcementLabel_.get(), 3002);
        overlayLayer_ = BoardDim::create(Color4B(50, 0, 0, 150));
        hud_->addChild(overlayLayer_, kOverlayZ);
        if (Sprite* blood = popIn("finalBlood.png", c)) hud_->addChild(blood, 3000);
        if (Sprite* over = popIn("gameOver.png", Vec2(c.x, c.y + 180))) hud_->addChild(over, 3001);
        AudioEngine::sharedInstance()->stopBackgroundMusic();
        AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    } else {
        // Turns stage and level, both counted from zero, into one running count from one. If a
        // stage had 10 levels, stage_ 1 and level_ 2 would give 10 + 2 + 1 = 13.
        settings->setMaxLevelCompleted(stage_ * LevelData::kLevelsPerStage + level_ + 1);
        GameCenterHandler::reportScore(settings->totalLevelsCompleted(), GameCenterHandler::kLevelsCompleted);
        overlayLayer_ = BoardDim::create(Color4B(0, 0, 0, 150));
        hud_->addChild(overlayLayer_, kOverlayZ);
        // Stars depend on the health left against its maximum. The result is kept in a member
        // because showArmoryBackground needs it later to choose the star pictures.
        starsObtained_ = LevelRules::starsFor(rules_.playerHealth(), rules_.playerMaxHealth());
        settings->setStarsForLevel(stage_, level_, starsObtained_);
        settings->calculateTotalStars();
        GameCenterHandler::reportScore(settings->totalStarsObtained(), GameCenterHandler::kStarsObtained);
        if (!moneyCredited_) {
            moneyCredited_ = true;
            // A win pays what the level earned plus its prize, while a defeat pays only the
            // earnings. With 300 earned and a prize of 500, a win adds 800 and a defeat 300.
            settings->increaseCurrentMoney(rules_.moneyEarned() + levelData_->prize);
        }
        // The stone starts 295 above the centre and slides down 260 to rest 35 above it. Its order
        // 10 keeps it in front of the panel, which joins the same overlay at 5.
        topStone_ = Sprite::createWithSpriteFrameName("topStone.png");
        if (topStone_) {
            topStone_->setPosition(c.x, c.y + 295);
            overlayLayer_->addChild(topStone_, 10);
            // In endless mode the text must be made before showArmoryBackground raises the endless
            // counter, so that it names the level just finished.
            announcementLabel_->setString(
                endlessMode_ ? gameboardtext::format("levelcompletedn", settings->currentEndlessMode())
                             : gameboardtext::format("levelcompleted", stage_ + 1, level_ + 1));
            announcementLabel_->setAlignment(TextAlignment::Center);
            const Size stone = topStone_->getContentSize();
            // The label is a child of the stone, so this is a point in the stone's own coordinates
            // and the label travels with the slide.
            announcementLabel_->setPosition(stone.width / 2, stone.height / 2 + 210);
            topStone_->addChild(announcementLabel_.get());
            // The panel is built only when the stone has arrived, half a second later. Without the
            // stone picture the branch below builds it at once.
            topStone_->runAction(
                Sequence::create(MoveTo::create(kSlide, Vec2(c.x, c.y + 35)),
                                 CallFunc::create(this, [this] { showArmoryBackground(); })));
        } else {
            showArmoryBackground();
        }
    }

    // The end menu waits for the fingers that are really down; a touch the
    // display never saw end (a lost window, a cancelled gesture) does not hold it.
    const bool fingersDown = Director::getInstance()->getTouchDispatcher()->activeTouchCount() > 0;
    // When neither condition holds, state_ stays StateEnding and finishedGame still accepts a
    // later call.
    if (hud_->isAllControlsReleased() || !fingersDown) finishedGame(outcome);
}

void Gameboard::finishedGame(LevelOutcome outcome) {
    // Needs showEndingGame to have run first. Moving the state on at once turns a second call into
    // a no-op, so the ads call and the defeat menu happen once.
    if (state_ != StateEnding) return;
    state_ = StateFinished;
    AdsHandler::showAds();
    // A win needs nothing more here: its money was credited in showEndingGame, and
    // showArmoryBackground builds its menu.
    if (outcome == LevelOutcomeWon) return;

    UserSettings* settings = UserSettings::sharedInstance();
    logInfo(kTag, "Level money: %d", rules_.moneyEarned());
    if (!moneyCredited_) {
        moneyCredited_ = true;
        settings->increaseCurrentMoney(rules_.moneyEarned());
    }
    logInfo(kTag, "Current money: %d", settings->currentMoney());

    const Vec2 c = centre();
    moneyLabel_ = Label::create(moneyText(rules_.moneyEarned()), "dialogsFont.fnt", 0, TextAlignment::Center);
    moneyLabel_->setAnchorPoint(Vec2(0.5f, 0.5f));
    moneyLabel_->setScale(0.9f);
    moneyLabel_->setPosition(c.x, c.y - 56);
    hud_->addChild(moneyLabel_, 4500);

    MenuItemSpriteLabel* exit = gameboardtext::button("exit", [this](Ref* s) { goToMainMenu(s); });
    MenuItemSpriteLabel* armory = gameboardtext::button("armory", [this](Ref* s) { showArmory(s); });
    MenuItemSpriteLabel* retry = gameboardtext::button("retry", [this](Ref* s) { retryPlay(s); });
    retry->setScale(1.2f);
    endMenu_ = gameboardtext::menu({exit, armory, retry});
    endMenu_->alignItemsHorizontallyWithPadding(kButtonSpacing);
    endMenu_->setPosition(c.x, c.y - 163);
    hud_->addChild(endMenu_, 4000);
}

// Builds the victory panel: money text, stars, unlocks and buttons. It relies on showEndingGame
// having stored starsObtained_, created overlayLayer_ and credited the money.
void Gameboard::showArmoryBackground() {
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    UserSettings* settings = UserSettings::sharedInstance();
    const Vec2 c = centre();

    // The same sum that was credited for the win. The left-middle anchor set below lets longer
    // amounts grow to the right from a fixed edge.
    moneyLabel_ = Label::create(moneyText(rules_.moneyEarned() + levelData_->prize), "dialogsFont.fnt", 0,
                                TextAlignment::Left);
    moneyLabel_->setAnchorPoint(Vec2(0, 0.5f));

    struct StarFlight {
        Vec2 to;
        float wait, turn;
    };
    // Each star waits for the one before it to land: starts at 0, 0.15 and 0.3 seconds, the last
    // landing at 0.45, just before the panel finishes its 0.5 second slide.
    const StarFlight flights[] = {{Vec2(c.x - 180, c.y + 115), 0.f, -20.f},
                                  {Vec2(c.x, c.y + 120), kStarTime, 0.f},
                                  {Vec2(c.x + 180, c.y + 115), 2 * kStarTime, 20.f}};
    for (int i = 0; i < 3; ++i) {
        // With two stars obtained, i = 0 and 1 take the OK picture and i = 2 the KO one.
        Sprite* star =
            Sprite::createWithSpriteFrameName(starsObtained_ > i ? "bigStarOK.png" : "bigStarKO.png");
        if (!star) continue;
        star->setPosition(c);
        star->setScale(0.f);
        hud_->addChild(star, 3000);
        const StarFlight& f = flights[i];
        FiniteTimeAction* flight =
            Spawn::create(MoveTo::create(kStarTime, f.to), ScaleTo::create(kStarTime, 1.f),
                          RotateBy::create(kStarTime, f.turn));
        // The first star has no wait, so its flight runs directly instead of behind a zero delay.
        star->runAction(f.wait > 0 ? static_cast<Action*>(Sequence::create(DelayTime::create(f.wait), flight))
                                   : static_cast<Action*>(flight));
    }

    Sprite* panel = Sprite::createWithSpriteFrameName("armoryBackground.png");
    if (!panel) {
        logError(kTag, "the end panel picture is missing: the level ends on the plain overlay");
        return;
    }
    // Starts 465 above the centre, and the last line of this method slides it down to the centre.
    panel->setPosition(c.x, c.y + 465);
    overlayLayer_->addChild(panel, 5);

    MenuItem::Callback next;
    // Levels count from zero, so the last one has index kLevelsPerStage - 1. Endless mode is left
    // out because it has its own way onward and must not unlock stages.
    const bool lastOfStage = !endlessMode_ && level_ == LevelData::kLevelsPerStage - 1;
    const bool lastOfGame = lastOfStage && stage_ == LevelData::kStages - 1;
    if (endlessMode_) {
        settings->setCurrentEndlessMode(settings->currentEndlessMode() + 1);
        // The stored stage and level go back to -1, the same pair that retryPlay and goToNextLevel
        // hand to the loading screen in endless mode.
        settings->setEndlessModeStage(-1);
        settings->setEndlessModeLevel(-1);
        next = [this](Ref* s) { goToNextLevel(s); };
    } else if (lastOfStage) {
        // Only finishing the newest unlocked stage opens another, so replaying an old one changes
        // nothing. The second test keeps stage_ + 1 a valid index: with 5 stages, stage_ 3 opens 4
        // and stage_ 4 opens none.
        if (settings->maxStageUnlocked() == stage_ && stage_ <= LevelData::kStages - 2) {
            settings->setMaxStageUnlocked(stage_ + 1);
            settings->setLevelLockedValue(stage_ + 1, 0, false);
        }
        if (lastOfGame)
            next = [this](Ref* s) { showCongratulations(s); };
        else
            next = [this](Ref* s) { goToStageSelection(s); };
    } else {
        // level_ + 1 stays inside the stage, since its last level was handled by the branch above.
        settings->setLevelLockedValue(stage_, level_ + 1, false);
        next = [this](Ref* s) { goToNextLevel(s); };
    }

    MenuItemSpriteLabel* nextButton = gameboardtext::button("next", next);
    nextButton->setScale(1.2f);
    std::vector<MenuItem*> items;
    // Three layouts: endless offers no retry, the last level of the game offers only the way to
    // the final picture, and other levels offer all three buttons.
    if (endlessMode_) {
        items = {gameboardtext::button("exit", [this](Ref* s) { goToMainMenu(s); }), nextButton};
    } else if (lastOfGame) {
        items = {nextButton};
    } else {
        items = {gameboardtext::button("retry", [this](Ref* s) { retryPlay(s); }),
                 gameboardtext::button("exit", [this](Ref* s) { goToMainMenu(s); }), nextButton};
    }
    // From here on positions are in the panel's coordinates. The menus, the mask and the money
    // text are its children and slide in with it.
    const Size p = panel->getContentSize();
    endMenu_ = gameboardtext::menu(items);
    endMenu_->alignItemsHorizontallyWithPadding(kButtonSpacing);
    endMenu_->setPosition(p.width / 2, p.height / 2 - 165);
    panel->addChild(endMenu_);

    if (Sprite* mask = Sprite::createWithSpriteFrameName("moneyMask.png")) {
        mask->setPosition(p.width / 2, p.height / 2 - 20);
        panel->addChild(mask);
    }
    moneyLabel_->setScale(0.9f);
    moneyLabel_->setPosition(p.width / 2 - 370, p.height / 2 - 20);
    panel->addChild(moneyLabel_);
    Menu* armory = gameboardtext::menu({gameboardtext::button("armory", [this](Ref* s) { showArmory(s); })});
    armory->setPosition(p.width / 2 + 250, p.height / 2 - 20);
    panel->addChild(armory);

    panel->runAction(MoveTo::create(kSlide, c));
}

// The common way off the board for good. The retry, next level, stage selection and main menu
// buttons all end here.
void Gameboard::leaveBoard(Scene* next, bool stopMusic) {
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    if (stopMusic) AudioEngine::sharedInstance()->stopBackgroundMusic();
    // A screen that could not be built falls back to the main menu, so the player is never left on
    // an emptied board.
    if (!next) next = MainMenu::scene();
    // Holds the new scene through the clean-up below, until the director takes it over.
    RefPtr<Scene> keep(next);
    // Order matters: updates stop before the children and lists they work on go, and the caches
    // are purged after the sprites are released, so that their pictures can count as unused.
    unscheduleUpdate();
    removeAllChildren();
    monsters_.clear();
    items_.clear();
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}

void Gameboard::retryPlay(Ref*) {
    const ScreenArgs args = endlessMode_ ? ScreenArgs{-1, -1} : ScreenArgs{stage_, level_};
    leaveBoard(ScreenGraph::build(ScreenId::Loading, args), true);
}

void Gameboard::goToNextLevel(Ref*) {
    // Outside endless mode this button is offered only when the level is not the last of its
    // stage, so level_ + 1 exists.
    const ScreenArgs args = endlessMode_ ? ScreenArgs{-1, -1} : ScreenArgs{stage_, level_ + 1};
    leaveBoard(ScreenGraph::build(ScreenId::Loading, args), true);
}

void Gameboard::goToStageSelection(Ref*) {
    // The cap keeps the index valid: with 5 stages, stage_ 3 gives 4, and stage_ 4 would also give
    // 4.
    const int stage = std::min(stage_ + 1, LevelData::kStages - 1);
    Scene* next = ScreenGraph::build(ScreenId::SelectStage, {stage, 0});
    // Until the stage strip exists, the next stage's first level.
    if (!next) next = ScreenGraph::build(ScreenId::Loading, {stage, 0});
    leaveBoard(next, true);
}

void Gameboard::goToMainMenu(Ref*) {
    leaveBoard(MainMenu::scene(), true);
}

void Gameboard::showArmory(Ref*) {
    if (!ScreenGraph::available(ScreenId::Armory)) {
        logWarning(kTag, "the Armory is not part of the game yet: staying on the end panel");
        return;
    }
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // Pushed, not replaced: the board stays underneath with its end panel, so nothing is cleaned
    // up here as leaveBoard does.
    if (Scene* armory = ScreenGraph::build(ScreenId::Armory)) Director::getInstance()->pushScene(armory);
}

void Gameboard::showCongratulations(Ref*) {
    // Works only once finishedGame has run, and a second tap finds the new state and does nothing.
    if (state_ != StateFinished) return;
    state_ = StateCongratulations;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    AudioEngine::sharedInstance()->stopBackgroundMusic();
    AdsHandler::hideAds();
    removeAllChildren();
    monsters_.clear();
    items_.clear();
    // The removed nodes must not be reached through old members. The shooting and blast methods
    // test these pointers and return when they are null.
    rune_ = nullptr;
    weapon_ = nullptr;
    specialWeapon_ = nullptr;
    specialSkill_ = nullptr;
    shotSprite_ = nullptr;
    hud_->setContinueOnTouch(true);
    hud_->removeAllChildren();
    // These lived under the display, whose children have just been removed.
    overlayLayer_ = nullptr;
    endMenu_ = nullptr;
    moneyLabel_ = nullptr;
    pauseMenu_ = nullptr;
    const Vec2 c = centre();
    // The sheet is loaded only now, right before its single use. If the picture cannot be made,
    // the closing text still appears.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("lastImage.plist");
    if (Sprite* last = Sprite::createWithSpriteFrameName("lastImage.png")) {
        last->setPosition(c);
        addChild(last);
    }
    Label* end = Label::create(gameboardtext::text("theend"), "splashFont.fnt", 0, TextAlignment::Right);
    // Anchored at its right edge, so the text ends 440 to the right of the centre whatever its
    // length.
    end->setAnchorPoint(Vec2(1, 0.5f));
    end->setScale(0.8f);
    end->setPosition(c.x + 440, c.y);
    addChild(end);
}
