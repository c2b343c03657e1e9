// Scores: the leaderboards kept on this machine (see Scores.h).
#include "menus/Scores.h"

#include <cstdio>
#include <ctime>
#include <string>

#include "audio/AudioEngine.h"
#include "bridges/GameCenterHandler.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItemSprite.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scene.h"
#include "text/LocalizedStrings.h"
#include "widgets/BackButton.h"
#include "widgets/BackdropCover.h"

using namespace engine;

namespace {

// Shows the locally kept boards as they stand when the screen is built; nothing refreshes them
// later. init walks kColumns once, fetches each board and writes its lines through line, which
// squeezes words that are too wide. The back button calls keyBackClicked, so button and key share
// one way out, guarded by left_.
constexpr const char* kTag = "Scores";
constexpr const char* kButtonSound = "fx_level_button.ogg";
constexpr float kTitleY = 250.f;  // from the canvas centre
constexpr float kHeaderY = 150.f;
constexpr float kBestY = 100.f;
constexpr float kFirstEntryY = 45.f;
constexpr float kEntryStep = 40.f;
constexpr float kEntryScale = 0.75f;

struct Column {
    const char* board;
    const char* title;
};
// The order here is the column order and so the index into best_. That array holds three and the x
// formula in init centres three, so a fourth board would need both changed.
constexpr Column kColumns[] = {{GameCenterHandler::kMonstersKilled, "scoreskilled"},
                               {GameCenterHandler::kStarsObtained, "scoresstars"},
                               {GameCenterHandler::kLevelsCompleted, "scoreslevels"}};

std::string text(const char* key) {
    return LocalizedStrings::getLocalizedString(key);
}

// Day and time of a report, as a local date (digits read the same in every language).
std::string when(long long seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "-";
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return buffer;
}

// scale is the wanted size and room the greatest width. Only the x scale shrinks, so the height
// stays the same: a text 400 wide at 0.75 takes 300, and with room for 290 its x scale becomes
// 0.75 * 290 / 300 = 0.725.
Label* line(Node* parent, const std::string& words, float x, float y, float scale, float room) {
    Label* label = Label::create(words, "buttonsFont.fnt");
    label->setPosition(x, y);
    label->setScale(scale);
    const float natural = label->getContentSize().width * scale;
    if (natural > room) label->setScaleX(scale * room / natural);
    parent->addChild(label);
    return label;
}

}  // namespace

Scores* Scores::create() {
    return createAutoreleased<Scores>();
}

Scene* Scores::scene() {
    return ScreenScene::create(ScreenId::Scores, create());
}

bool Scores::init() {
    if (!Layer::init()) return false;
    const Size win = Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;
    BackdropCover::addCentred(this, "selectStage.plist", "selectStage.png");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile("menus.plist");

    backMenu_ = BackButton::addTopLeft(this, [this](Ref*) { keyBackClicked(); });

    line(this, text("scores"), cx, cy + kTitleY, 1.f, 480.f);
    for (std::size_t c = 0; c < std::size(kColumns); ++c) {
        // The columns are centred at cx - 310, cx and cx + 310: 290 wide with 20 between.
        const float x = cx + (static_cast<float>(c) - 1.f) * (kColumnWidth + 20.f);
        const GameCenterHandler::Board board = GameCenterHandler::localBoard(kColumns[c].board);
        line(this, text(kColumns[c].title), x, cy + kHeaderY, 1.f, kColumnWidth);
        char best[64];
        // The localized text is the format string, so each translation has to carry one conversion
        // that fits board.best. Longer results are cut to 63 characters.
        std::snprintf(best, sizeof best, text("scoresbest").c_str(), board.best);
        best_[c] = line(this, best, x, cy + kBestY, 1.f, kColumnWidth);
        // Without reports the best line above still stands, and one note takes the first entry's
        // place.
        if (board.history.empty()) {
            line(this, text("scoresnone"), x, cy + kFirstEntryY, kEntryScale, kColumnWidth);
            continue;
        }
        int shown = 0;
        // Reads from the back, where the latest reports are, and stops after six: from 45 above
        // the centre down to 45 - 5 * 40 = -155.
        for (auto e = board.history.rbegin(); e != board.history.rend() && shown < kShownEntries;
             ++e, ++shown)
            line(this, std::to_string(e->score) + "   " + when(e->time), x,
                 cy + kFirstEntryY - kEntryStep * static_cast<float>(shown), kEntryScale, kColumnWidth);
    }
    setKeypadEnabled(true);
    return true;
}

void Scores::keyBackClicked() {
    if (left_) return;
    AudioEngine::sharedInstance()->playFXSound(kButtonSound);
    // A failed build returns with left_ still false and nothing removed, so the player can press
    // again.
    Scene* next = ScreenGraph::build(ScreenId::MainMenu);
    if (!next) {
        logWarning(kTag, "the main menu is not available: staying on the scores");
        return;
    }
    left_ = true;
    RefPtr<Scene> keep(next);
    removeAllChildren();
    backMenu_ = nullptr;
    best_.fill(nullptr);
    RenderCaches::purgeUnused();
    Director::getInstance()->replaceScene(next);
}
