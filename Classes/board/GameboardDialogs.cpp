// Gameboard: the sentences before play, the status line and the pause menu.
#include <algorithm>

#include "audio/AudioEngine.h"
#include "board/BoardDim.h"
#include "board/Gameboard.h"
#include "board/GameboardText.h"
#include "bridges/AdsHandler.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "hud/HeadUpDisplay.h"
#include "text/LocalizedStrings.h"
#include "widgets/LabelWithContainer.h"
#include "widgets/MenuItemSpriteLabel.h"
#include "widgets/MenuWithSpritesAndLabels.h"

using namespace engine;

namespace {
// Runs the sentences before play, words the status line and handles the pause menu. init shows the
// first sentence; its button leads to nextDialog, which either redraws on the same overlay or
// removes it and starts play. Pausing halts the Director but leaves state_ at StatePlaying, so a
// non-null pauseMenu_ is what marks a paused game. The gameboardtext helpers supply the localized
// captions, buttons and menus for both.
constexpr const char* kFaceFrame = "playerFace.png";
constexpr const char* kDialogFont = "dialogsFont.fnt";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr float kDialogMargin = 25.f;
constexpr float kPauseSpacing = 20.f;
}  // namespace

namespace gameboardtext {

std::string text(const std::string& key) {
    return LocalizedStrings::getLocalizedString(key);
}

// Takes a string key, not finished text; the caption is looked up through text().
MenuItemSpriteLabel* button(const std::string& key, MenuItem::Callback callback) {
    Sprite* normal = Sprite::createWithSpriteFrameName("menuButton.png");
    Sprite* selected = Sprite::createWithSpriteFrameName("menuButtonSelected.png");
    Label* caption = Label::create(text(key), "buttonsFont.fnt");
    return MenuItemSpriteLabel::create(normal, selected, std::move(callback), caption, 15, 15);
}

MenuWithSpritesAndLabels* menu(const std::vector<MenuItem*>& items) {
    MenuWithSpritesAndLabels* m = MenuWithSpritesAndLabels::createWithArray(items);
    m->setModal(true);
    return m;
}

}  // namespace gameboardtext

// Draws the sentence at dialogIndex_. The first call creates the dimming layer on the display, and
// later calls empty it and fill it again.
void Gameboard::showDialogSentence() {
    const Size win = Director::getInstance()->getWinSize();
    if (overlayLayer_) {
        overlayLayer_->removeAllChildren();
    } else {
        overlayLayer_ = BoardDim::create(Color4B(0, 0, 0, 150));
        hud_->addChild(overlayLayer_, kOverlayZ);
    }
    const std::vector<std::string>& dialogs = levelData_->dialogs;
    // The index is held within the list: with 3 sentences, 5 becomes 2 and -1 becomes 0. An empty
    // list would make size() - 1 wrap round, so callers must ensure there is a sentence.
    const std::size_t index =
        std::min(static_cast<std::size_t>(std::max(dialogIndex_, 0)), dialogs.size() - 1);

    // Stays 0 when the face picture is missing, which moves the sentence left and widens it.
    float faceWidth = 0.f;
    if (Sprite* face = Sprite::createWithSpriteFrameName(kFaceFrame)) {
        face->setAnchorPoint(Vec2(0, 1));
        face->setPosition(kDialogMargin, win.height - kDialogMargin);
        faceWidth = face->getContentSize().width;
        overlayLayer_->addChild(face);
    }
    // The width leaves a margin of 25 on the right. On a 960 wide screen with a face of 100, the
    // text starts at 150, is 785 wide and ends at 935.
    Label* sentence =
        Label::create(dialogs[index], kDialogFont, win.width - 75.f - faceWidth, TextAlignment::Left);
    sentence->setAnchorPoint(Vec2(0, 1));
    sentence->setPosition(faceWidth + 50.f, win.height - kDialogMargin);
    overlayLayer_->addChild(sentence);

    // The final sentence's button reads \"go\" because pressing it starts the level.
    const bool last = index + 1 >= dialogs.size();
    MenuItemSpriteLabel* next =
        gameboardtext::button(last ? "go" : "continue", [this](Ref* sender) { nextDialog(sender); });
    Menu* menu = gameboardtext::menu({next});
    const Size button = next->getContentSize();
    menu->setPosition(win.width - button.width / 2 - 30.f, button.height);
    overlayLayer_->addChild(menu);
}

void Gameboard::nextDialog(Ref*) {
    // A press that arrives after play has begun is ignored, so startPlaying cannot run twice from
    // here.
    if (state_ != StateDialog) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    ++dialogIndex_;
    if (dialogIndex_ < static_cast<int>(levelData_->dialogs.size())) {
        showDialogSentence();
        return;
    }
    if (overlayLayer_) {
        overlayLayer_->removeAllChildren();
        overlayLayer_->removeFromParent(true);
        // The tree owned the layer, so the pointer must be cleared once it is removed;
        // showDialogSentence would otherwise reuse it.
        overlayLayer_ = nullptr;
    }
    startPlaying();
}

// A time limit takes priority over boss mode, and boss mode over the plain count.
void Gameboard::showMonstersLeft() {
    std::string text;
    if (levelData_->isTimed()) {
        // Time below zero shows as zero; 125 s is passed on as 2 minutes and 5 seconds.
        const int seconds = std::max(rules_.timeLeftShown(), 0);
        text = gameboardtext::format("timeleft", seconds / 60, seconds % 60);
    } else if (levelData_->bossMode) {
        // While bosses remain, the line asks for one or for all of them. Afterwards it counts only
        // creatures already sent and not finished.
        const int bossesLeft = rules_.bossesTotal() - rules_.bossesFinished();
        if (bossesLeft <= 0)
            text =
                gameboardtext::format("monstersleft", rules_.monstersSpawned() - rules_.monstersFinished());
        else
            text = gameboardtext::text(bossesLeft == 1 ? "killboss" : "killallbosses");
    } else {
        // Includes creatures still to come: 30 to spawn with 12 finished gives 18.
        text = gameboardtext::format("monstersleft", rules_.monstersToSpawn() - rules_.monstersFinished());
    }
    // Kept apart from the label, so getStatusText() works even when the display has none.
    statusText_ = text;
    if (LabelWithContainer* label = hud_->getInfoLabel()) label->setText(text);
}

void Gameboard::pauseGame(Node*) {
    // The menu test is needed because pausing does not change state_; a second call would stack
    // another menu.
    if (state_ != StatePlaying || pauseMenu_) return;
    hud_->setDisplayedElementsVisibility(false);
    AdsHandler::showAds();
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    Director::getInstance()->pause();

    const Size win = Director::getInstance()->getWinSize();
    MenuItemSpriteLabel* resume =
        gameboardtext::button("resume", [this](Ref* sender) { resumeGame(sender); });
    MenuItemSpriteLabel* exit = gameboardtext::button("exit", [this](Ref* sender) { exitGame(sender); });
    pauseMenu_ = gameboardtext::menu({resume, exit});
    pauseMenu_->alignItemsVerticallyWithPadding(kPauseSpacing);
    pauseMenu_->setPosition(win.width / 2, win.height / 2);
    hud_->addChild(pauseMenu_, kPauseMenuZ);
}

// Undoes pauseGame step by step. Clearing pauseMenu_ is what allows the next pause.
void Gameboard::resumeGame(Ref*) {
    if (!pauseMenu_) return;
    AdsHandler::hideAds();
    hud_->setDisplayedElementsVisibility(true);
    pauseMenu_->removeFromParent(true);
    pauseMenu_ = nullptr;
    Director::getInstance()->resume();
}

void Gameboard::exitGame(Ref* sender) {
    // Leaving StatePlaying before the Director resumes keeps update() from stepping the rules, and
    // escapes from costing life, while the main menu takes over.
    state_ = StateEnding;
    Director::getInstance()->resume();
    goToMainMenu(sender);
}
