// Gameboard: construction, the frame loop and the creatures' bookkeeping (see Gameboard.h).
#include "board/Gameboard.h"

#include <algorithm>

#include "app/ScreenGraph.h"
#include "audio/AudioEngine.h"
#include "bridges/AdsHandler.h"
#include "engine/actions/Actions.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "hud/HeadUpDisplay.h"
#include "level/EndlessLevel.h"
#include "monsters/Chrysalis.h"
#include "monsters/Monster.h"
#include "monsters/MonsterFactory.h"
#include "presentation/SpriteOrderZ.h"
#include "settings/UserSettings.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"
#include "widgets/LabelWithContainer.h"

using namespace engine;

namespace {

// Builds a level and drives it frame by frame. scene() makes the display first and hands it to the
// board, whose init reads the level record before setting up whatever depends on it, then goes
// either to the opening sentences or straight into play. Each frame, update() advances the
// display, asks the rules for decisions and carries them out on the scene. Creatures report back
// through the MonsterHost call-backs, which pass the event to the rules and refresh the status
// line. The shared state_ is the gate: rule steps and button presses have no effect outside
// StatePlaying.
constexpr const char* kTag = "Gameboard";

// Sounds of a level besides its music and the weapon's own.
const char* const kLevelSounds[] = {
    "fx_skull_button.ogg", "fx_level_button.ogg", "fx_reload.ogg",     "fx_grenade_explosion.ogg",
    "fx_time_grenade.ogg", "fx_bombing.ogg",      "fx_no_bullets.ogg",
};
// Cached by init before the first sentence is shown, because sprites are created by frame name
// alone.
const char* const kMenuSheets[] = {"menus.plist", "armory.plist", "gameOver.plist"};
constexpr const char* kFacesSheet = "faces.plist";

// The rune glows between two reds, rests 5 s, then hops in 0.2 s.
constexpr float kRuneGlow = 1.5f;
constexpr float kRuneRest = 5.f;
constexpr float kRuneHop = 0.2f;

// Levels whose single shots use the narrow impact picture.
bool narrowShotLevel(int stage, int level) {
    // Both indices count from 0, while loadLevel adds 1 to each when it logs: stage 1, level 8 is
    // reported there as level 2-9.
    return (stage == 1 && (level == 8 || level == 18)) || (stage == 2 && (level == 12 || level == 18));
}

}  // namespace

// The display has to exist first because init refuses a null one and writes to its gauges and
// labels while setting up.
Scene* Gameboard::scene(int stage, int level) {
    HeadUpDisplay* hud = HeadUpDisplay::create();
    if (!hud) {
        logError(kTag, "the head-up display could not be built");
        return nullptr;
    }
    Gameboard* board = create(stage, level, hud);
    if (!board) return nullptr;
    ScreenScene* scene = ScreenScene::create(ScreenId::Gameboard, board);
    scene->addChild(hud, 1);
    return scene;
}

// Construction has two steps because init can fail. A failed board has not yet been given to the
// autorelease pool, so it is deleted directly; after autorelease() a delete would free it twice.
Gameboard* Gameboard::create(int stage, int level, HeadUpDisplay* hud) {
    auto* board = new Gameboard();
    if (board->init(stage, level, hud)) {
        board->autorelease();
        return board;
    }
    delete board;
    return nullptr;
}

Gameboard::Gameboard() = default;

// The display is reference counted and may outlive the board, so its pointer back is cleared, but
// only if it still names this board. hud_ is null when init stopped before storing it.
Gameboard::~Gameboard() {
    if (hud_ && hud_->getDelegate() == this) hud_->setDelegate(nullptr);
    // The creatures keep no pointer back once the board is gone.
    monsters_.clear();
    // Cleared after the creatures on purpose. Members are destroyed in reverse order of
    // declaration, which would let the scenery go before the creatures.
    items_.clear();
}

// A false result makes create() delete the board. levelData_ and rules_ are filled by loadLevel,
// so the set-up calls must stay below it.
bool Gameboard::init(int stage, int level, HeadUpDisplay* hud) {
    if (!Layer::init() || !hud) return false;
    AdsHandler::hideAds();
    hud_ = hud;

    // Loaded ahead of the level because creatures() hands out this member to whoever receives the
    // board as a host, and loadLevel passes the board on.
    creatures_ = CreatureCatalogue::loadFile();
    if (!loadLevel(stage, level)) return false;

    const Size win = Director::getInstance()->getWinSize();
    state_ = StateLoading;
    crosshairPosition_ = Vec2(win.width / 2, win.height / 2);
    triggerHeld_ = false;
    autoFireElapsed_ = 0.f;
    // The board registers only after the level has loaded, so a level that fails never receives
    // input.
    hud_->setDelegate(this);
    monstersFrozen_ = false;
    pauseMenu_ = nullptr;

    placeChrysalises();

    // The label has no parent yet; the RefPtr keeps it alive once the autorelease pool is drained.
    announcementLabel_ = Label::create("", "levelCompletedFont.fnt");

    // The equipment goes before setUpShotSprite, which asks the weapon for its shot pattern.
    setUpEquipment();
    showMonstersLeft();
    setUpShotSprite();
    setUpEffects();
    setUpRune();
    for (const char* sheet : kMenuSheets) SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);

    // This test also protects showDialogSentence, which needs at least one sentence. With
    // sentences, music, rune hops and rule steps all wait until nextDialog has passed the last
    // one.
    if (!levelData_->dialogs.empty()) {
        SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kFacesSheet);
        state_ = StateDialog;
        hud_->setDisplayedElementsVisibility(false);
        dialogIndex_ = 0;
        showDialogSentence();
    } else {
        startPlaying();
    }
    setKeypadEnabled(true);
    scheduleUpdate();
    return true;
}

// Fills levelData_, items_ and the spawn tables, then starts the rules with them. The endless
// branch needs both numbers negative and gets its tables from the generator; a normal level
// derives them from the record just read.
bool Gameboard::loadLevel(int stage, int level) {
    levelData_ = LevelData::create();
    UserSettings* settings = UserSettings::sharedInstance();
    const std::string language = settings->language();
    std::string error;
    SpawnTables tables;
    if (stage < 0 && level < 0) {
        endlessMode_ = true;
        if (!EndlessLevel::generate(*levelData_, tables, this, items_, *settings, &error)) {
            logError(kTag, "no endless level could be made: %s", error.c_str());
            return false;
        }
        endlessHumans_ = tables.endlessHumans;
    } else {
        endlessMode_ = false;
        if (!levelData_->loadLevel(stage, level, this, items_, language, &error)) {
            logError(kTag, "level %d-%d cannot be played: %s", stage + 1, level + 1, error.c_str());
            return false;
        }
        tables = SpawnTables::fromLevel(*levelData_);
    }
    // Read back from the record rather than from the arguments, which are negative for an endless
    // level.
    stage_ = levelData_->stage;
    level_ = levelData_->level;
    // The tables are moved away here, so anything needed from them, such as endlessHumans, must be
    // copied earlier.
    rules_.start(*levelData_, std::move(tables), settings->playerHealth());
    // The sheets must be cached before placeChrysalises and setUpEquipment run, both of which come
    // after this call in init.
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kMonstersSheet);
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSpecialWeaponsSheet);
    return true;
}

// Scenery items tagged as chrysalises mark where a living one stands. The creature joins monsters_
// directly, without passing through showNewMonster or its report to the rules.
void Gameboard::placeChrysalises() {
    for (const RefPtr<SpriteOrderZ>& item : items_) {
        if (item->getTag() != LevelData::kChrysalisTag) continue;
        // The item is hidden only when its creature was made; otherwise the picture stays as plain
        // scenery. It remains in items_ either way.
        if (Monster* chrysalis = Chrysalis::createInGameboard(this, levelData_.get(), item->getPosition())) {
            monsters_.emplace_back(chrysalis);
            item->setVisible(false);
        }
    }
}

// Creates the three pieces chosen in the settings. The members are plain pointers, and addChild
// gives the tree ownership.
void Gameboard::setUpEquipment() {
    UserSettings* settings = UserSettings::sharedInstance();
    weapon_ = Weapon::createWithType(static_cast<WeaponType>(settings->defaultWeapon()),
                                     settings->defaultWeaponUpgrade());
    addChild(weapon_);
    weapon_->setGauge(hud_->getReloadBar());

    specialWeapon_ =
        SpecialWeapon::createWithType(static_cast<SpecialWeaponType>(settings->defaultSpecialWeapon()),
                                      settings->defaultSpecialWeaponUpgrade());
    addChild(specialWeapon_);
    // With no special weapon chosen there is still an object to call, but the display's gauge and
    // count stay untouched.
    if (specialWeapon_->getType() != SpecialWeaponTypeNone) {
        specialWeapon_->setGauge(hud_->getSpecialWeaponReloadBar());
        if (Label* count = hud_->getSpecialWeaponCountLabel())
            count->setString(std::to_string(specialWeapon_->getAmmunition()));
    }
    specialSkill_ =
        SpecialSkill::createWithType(static_cast<SpecialSkillType>(settings->defaultSpecialSkill()),
                                     settings->defaultSpecialSkillUpgrade());
    addChild(specialSkill_);
}

// A single-target weapon gets the narrow picture on the listed levels or in an endless level with
// humans, and the \"A\" picture elsewhere. Other patterns keep the extended one. For example, a
// single-target weapon at stage 1, level 8 uses bullet.png, and at level 9 bulletA.png.
void Gameboard::setUpShotSprite() {
    const char* frame = "bulletExtendedA.png";
    if (weapon_->getShotPattern() == Weapon::kSingleTarget)
        frame = narrowShotLevel(stage_, level_) || (endlessMode_ && endlessHumans_) ? "bullet.png"
                                                                                    : "bulletA.png";
    shotSprite_ = Sprite::createWithSpriteFrameName(frame);
    // The level goes on without the picture, so code that uses shotSprite_ must allow for null.
    if (!shotSprite_) {
        logError(kTag, "the impact picture \"%s\" is missing: shots hit nothing", frame);
        return;
    }
    shotSprite_->setVisible(false);
    addChild(shotSprite_);
}

void Gameboard::setUpEffects() {
    if (levelData_->darkLevel) hud_->showDarknessLayer();
    if (levelData_->bloodSpots) hud_->enableBloodSpotsEffect();
    if (levelData_->playerPoisoned) hud_->playerIsPoisoned();
}

// Without rune mode or without the picture rune_ stays null, which startPlaying and
// calculateRuneNewPosition both test. The glow begins here, but the hops wait for startPlaying.
void Gameboard::setUpRune() {
    rune_ = nullptr;
    if (!levelData_->runeMode) return;
    const Size win = Director::getInstance()->getWinSize();
    rune_ = Sprite::createWithSpriteFrameName(kRuneFrame);
    if (!rune_) {
        logError(kTag, "the rune picture \"%s\" is missing: the level runs without its rune", kRuneFrame);
        return;
    }
    rune_->setColor(Color3B(255, 0, 0));
    rune_->setPosition(win.width / 2, win.height / 2);
    addChild(rune_, kRuneZ);
    // Each tint takes 1.5 s, so a full pulse from bright to dark and back lasts 3 s.
    rune_->runAction(RepeatForever::create(
        Sequence::create(TintTo::create(kRuneGlow, 150, 0, 0), TintTo::create(kRuneGlow, 255, 0, 0))));
}

// Old effects are unloaded first; doing it after the preloads would drop the sounds this level
// needs. A weapon without a sound has an empty name and is skipped.
void Gameboard::startAudio() {
    AudioEngine* audio = AudioEngine::sharedInstance();
    audio->unloadAllFXSounds();
    audio->setBackgroundMusic(levelData_->backgroundMusic);
    audio->preloadBackgroundMusic();
    audio->playBackgroundMusic();
    if (!weapon_->getSoundName().empty()) audio->preloadFXSound(weapon_->getSoundName());
    for (const char* sound : kLevelSounds) audio->preloadFXSound(sound);
}

// Reached once per board, from init or after the last sentence. Setting StatePlaying is what lets
// update() step the rules.
void Gameboard::startPlaying() {
    state_ = StatePlaying;
    hud_->setDisplayedElementsVisibility(true);
    startAudio();
    // One call is enough, as each hop schedules the next. A second call would start a parallel
    // chain of moves.
    if (rune_) calculateRuneNewPosition();
}

// The prize counts only for a won level: with 120 earned and a prize of 50, the label gets 170
// after a win and 120 after a loss. On the first entry the state is not StateFinished, so nothing
// is written.
void Gameboard::onEnter() {
    Layer::onEnter();
    // Back from the Armory pushed from the end panel: the balance may have changed.
    if (state_ == StateFinished && moneyLabel_)
        moneyLabel_->setString(moneyText(
            outcome_ == LevelOutcomeWon ? rules_.moneyEarned() + levelData_->prize : rules_.moneyEarned()));
}

// The cast picks an overload, since a bare nullptr would fit both the Ref and the Node version.
// Pressing back again while paused does nothing.
void Gameboard::keyBackClicked() {
    pauseGame(static_cast<Node*>(nullptr));
}

void Gameboard::update(float dt) {
    // On the final picture the display has been emptied: it has no frame work.
    if (state_ == StateCongratulations) return;
    // The display keeps running during sentences and the ending, so this stays above the
    // StatePlaying test.
    hud_->update(dt);
    if (state_ != StatePlaying) return;

    // Decisions are carried out in the order given. End returns at once, dropping the rest of the
    // list and this frame's automatic fire.
    for (const LevelRules::Decision& d : rules_.step(dt)) {
        switch (d.kind) {
            case LevelRules::Decision::SendRandom:
                showNewMonster(-1);
                break;
            case LevelRules::Decision::SendScheduled:
                showNewMonster(d.index);
                break;
            case LevelRules::Decision::StatusChanged:
                showMonstersLeft();
                break;
            case LevelRules::Decision::End:
                showEndingGame(d.outcome);
                return;
        }
    }

    // The press fired the first shot; holding an automatic weapon fires on.
    if (weapon_->isAutomatic() && triggerHeld_) {
        // Time adds up only while the trigger is held, and at most one shot leaves per frame here.
        // Counting from 0 with an interval of 0.1 s and frames of 0.04 s, the shot falls on the
        // third frame, at 0.12 s.
        autoFireElapsed_ += dt;
        if (autoFireElapsed_ >= weapon_->getAutoFireInterval()) shootNormalWeapon();
    }
}

// An index of 0 or more takes the type from the schedule; a negative one draws it from the rules'
// bag, which uses up a draw even if no creature results.
Monster* Gameboard::showNewMonster(int scheduledIndex) {
    MonsterType type = MonsterTypeNone;
    const bool scheduled = scheduledIndex >= 0;
    if (scheduled)
        type = rules_.scheduled(scheduledIndex).type;
    else
        type = rules_.drawFromBag();

    Monster* monster = MonsterFactory::create(type, this, levelData_.get());
    // Reported before the null return, so the rules also learn of a scheduled creature that could
    // not be made.
    if (scheduled) rules_.scheduledSent(monster != nullptr);
    if (!monster) return nullptr;

    if (scheduled) {
        // Scheduled heights are authored on the 640-high layout and move with
        // the walking band on taller canvases.
        SpriteOrderZ* body = monster->getSprite();
        // For example, an authored height of 200 with a shift of 60 places the body at 260.
        body->setPositionY(rules_.scheduled(scheduledIndex).positionY +
                           static_cast<float>(levelData_->verticalShift));
        // The draw order is brought up to date after the move, because the height has just
        // changed.
        body->updateOrderZ();
    }
    // Scheduled creatures are the bosses; those drawn at random are not.
    monster->setBoss(scheduled);
    monsters_.emplace_back(monster);
    return monster;
}

// Erasing may release the last reference, so callers that go on using the creature hold their own.
// It also invalidates iterators, so it must not be called from inside a loop over monsters_. An
// unlisted creature is ignored.
void Gameboard::removeMonster(Monster* monster) {
    auto it = std::find_if(monsters_.begin(), monsters_.end(),
                           [monster](const RefPtr<Monster>& m) { return m.get() == monster; });
    if (it != monsters_.end()) monsters_.erase(it);
}

void Gameboard::monsterHasLeftScreen(Monster* monster) {
    RefPtr<Monster> keep(monster);  // it may be the last reference
    // Outside play an escape costs nothing, yet the creature is still taken off the list and the
    // screen.
    if (state_ == StatePlaying) {
        if (!monster->isHuman()) hud_->showHurted();
        // The rules must handle the escape before the life bar and status line are written, as
        // both read their new values. Humans cause no hurt effect or life bar update.
        rules_.creatureEscaped(monster->isHuman(), monster->isBoss(), monster->getDamage());
        if (!monster->isHuman()) hud_->showLifePercentage(rules_.lifeFraction());
    }
    showMonstersLeft();
    removeMonster(monster);
    monster->removeFromScreen();
}

// Unlike an escape, a kill is passed to the rules in any state. The creature leaves the list here
// but is not taken off the screen by this method.
void Gameboard::monsterHasBeenKilled(Monster* monster) {
    RefPtr<Monster> keep(monster);
    if (levelData_->bloodSpots) {
        // The stain goes to the middle of the body: a box at (100, 40) sized 60 by 80 gives (130,
        // 80).
        const Rect box = monster->getSprite()->getBoundingBox();
        hud_->showBloodstainInPosition(
            Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
    }
    rules_.creatureKilled(monster->isHuman(), monster->isBoss(), monster->getReward());
    removeMonster(monster);
    showMonstersLeft();
}

// Takes in creatures made outside showNewMonster. The rules are not told here; a split is reported
// separately through monsterHasSplit.
void Gameboard::addMonsterToArray(Monster* monster) {
    if (monster) monsters_.emplace_back(monster);
}

void Gameboard::monsterHasSplit(Monster*) {
    rules_.creatureSplit();
    showMonstersLeft();
}

void Gameboard::removeNodeFromParent(Node* node) {
    if (!node) return;
    // Actions are stopped first, so a node still referenced elsewhere has none left to run.
    node->stopAllActions();
    node->removeFromParent(true);
}

void Gameboard::resumeAllMonstersActions() {
    // Creatures can read this flag through monstersFrozen(), so it is cleared along with resuming
    // them.
    monstersFrozen_ = false;
    for (const RefPtr<Monster>& m : monsters_) m->getSprite()->resumeSchedulerAndActions();
}

// Picks a random centre that keeps the whole rune on the screen and inside the walking band. With
// a width of 960 and a rune 60 wide, the offset is drawn below 900 and shifted by 30, giving 30 to
// 929.
void Gameboard::calculateRuneNewPosition() {
    if (!rune_) return;
    const Size win = Director::getInstance()->getWinSize();
    const Size rune = rune_->getBoundingBox().size;
    // The level reader refuses a band no taller than the rune; the guards
    // keep the draw defined whatever reaches here.
    const auto spanX = static_cast<std::uint32_t>(std::max(1.f, win.width - rune.width));
    // With a band from 100 to 300 and a rune 40 high the span is 160, so the centre lies between
    // 120 and 279.
    const float bandSpan =
        static_cast<float>(levelData_->upperPosition - levelData_->lowerPosition) - rune.height;
    const auto spanY = static_cast<std::uint32_t>(std::max(1.f, bandSpan));
    runeTarget_ = Vec2(static_cast<float>(Random::below(spanX)) + rune.width / 2,
                       static_cast<float>(Random::below(spanY)) +
                           static_cast<float>(levelData_->lowerPosition) + rune.height / 2);
    // The last step calls this method again, which makes an endless chain of one hop every 5.2 s.
    // runeTarget_ already holds the new place during the 5 s rest.
    rune_->runAction(Sequence::create(DelayTime::create(kRuneRest), MoveTo::create(kRuneHop, runeTarget_),
                                      CallFunc::create(this, [this] { calculateRuneNewPosition(); })));
}

// --- input from the display ---

void Gameboard::crosshairMove(Vec2 point) {
    crosshairPosition_ = point;
}

void Gameboard::actionButtonPressed(ActionButtonType button) {
    if (state_ != StatePlaying) return;
    switch (button) {
        case ActionButtonShoot:
            shootNormalWeapon();
            // Set after the first shot; from then on update() repeats the fire if the weapon is
            // automatic.
            triggerHeld_ = true;
            break;
        case ActionButtonSpecialWeapon:
            shootSpecialWeapon();
            break;
        case ActionButtonSpecialSkill:
            shootSpecialSkill();
            break;
    }
}

void Gameboard::actionButtonReleased(ActionButtonType button) {
    if (state_ != StatePlaying) return;
    switch (button) {
        case ActionButtonShoot:
            triggerHeld_ = false;
            weapon_->triggerLeft();
            break;
        case ActionButtonSpecialWeapon:
            // A used-up special weapon or skill is disabled on release, not on the press that
            // spent it.
            if (specialWeapon_->getAmmunition() == 0) hud_->disableSpecialWeapon();
            break;
        case ActionButtonSpecialSkill:
            if (specialSkill_->getUses() == 0) hud_->disableSpecialSkill();
            break;
    }
}

void Gameboard::deviceIsBeingShaken() {
    // A paused level is still in StatePlaying, so the pause menu has to be tested separately.
    if (state_ == StatePlaying && levelData_->bloodSpots && !pauseMenu_) hud_->removeBloodstains();
}

void Gameboard::deviceHasStoppedShaking() {}

void Gameboard::allButtonsReleased() {
    // The ending waits in StateEnding until the buttons are let go, then finishes with the stored
    // outcome.
    if (state_ == StateEnding) finishedGame(outcome_);
}

void Gameboard::touchingScreenEnded() {
    if (state_ == StateCongratulations) goToMainMenu(nullptr);
}

void Gameboard::pauseGame(Ref* sender) {
    // The cast selects the Node version, which does the work; without it this method would call
    // itself.
    pauseGame(static_cast<Node*>(sender));
}

Monster* Gameboard::frontMostCreatureAt(Vec2 point) const {
    Monster* best = nullptr;
    for (const RefPtr<Monster>& m : monsters_) {
        if (m->isDead()) continue;
        const Rect box = m->getSprite()->getBoundingBox();
        if (!box.containsPoint(point)) continue;
        // The smaller y wins: of two bodies at 120 and 80, the one at 80 is returned. On equal
        // heights the one earlier in the list stays.
        if (!best || m->getSprite()->getPositionY() < best->getSprite()->getPositionY()) best = m.get();
    }
    return best;
}
