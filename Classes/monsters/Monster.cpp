// Monster: the shared state and reactions of every creature (see Monster.h).
#include "monsters/Monster.h"

#include <algorithm>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "level/LevelData.h"
#include "monsters/MonsterHost.h"

using engine::Animate;
using engine::CallFunc;
using engine::DelayTime;
using engine::RefPtr;
using engine::Sequence;
using engine::Vec2;

namespace {
constexpr const char* kTag = "Monster";
constexpr float kDesignWidth = 960.f;

// Health bar: red over black, its top edge 10 points under the feet.
constexpr engine::Color3B kBarRed{200, 0, 0};
constexpr engine::Color3B kBarBlack{0, 0, 0};
constexpr float kBarDrop = -10.f;
constexpr float kBarShrink = 0.2f;
constexpr float kBarRedHold = 1.0f;
// Equals the red bar's 0.2 s shrink plus its 1.0 s hold, so both bars' timers end together. Change
// the three figures as a set.
constexpr float kBarBlackHold = 1.2f;

constexpr float kBlinkTime = 0.1f;

// Blood splash: ten frames, turned between -104 and -15 degrees.
constexpr int kBloodFrames = 10;
constexpr float kBloodDelay = 0.045f;
constexpr engine::Vec2 kBloodAnchor{0.148f, 0.18f};

// Points per walk cycle: the kind's base plus its drawn part, or the figure a
// fixed-speed or timer level puts in its place; widened with the canvas.
float drawStep(const CreatureStep& s, const LevelData& level, float width) {
    // A timed level's figure wins over a fixed-speed one, and a negative figure means the kind has
    // none. Otherwise base 40 with random 20 draws 40 to 59. With widthScaled, a step of 40 on a
    // canvas 1200 wide becomes 40 * 1200 / 960 = 50.
    float value;
    if (s.timerLevel >= 0.f && level.isTimed())
        value = s.timerLevel;
    else if (s.fixedSpeed >= 0.f && level.fixedSpeed)
        value = s.fixedSpeed;
    else
        value = s.base + static_cast<float>(s.random > 0 ? engine::Random::below(s.random) : 0);
    return s.widthScaled ? value * width / kDesignWidth : value;
}
}  // namespace

Monster::Monster() = default;
Monster::~Monster() = default;

// A kind that overrides neither of these ignores hits and calls to kill.
void Monster::hurt(int, Vec2) {}
void Monster::kill() {}

// --- creation ---

const CreatureKind* Monster::findKind(MonsterHost* board, const std::string& className) {
    if (!board) {
        engine::logError(kTag, "%s: no board to stand on; nothing created", className.c_str());
        return nullptr;
    }
    const CreatureKind* kind = board->creatures().byClass(className);
    if (!kind)
        engine::logError(kTag, "the creature catalogue has no kind of class %s; nothing created",
                         className.c_str());
    return kind;
}

bool Monster::initBody(MonsterHost* board, LevelData* levelData, const CreatureKind& kind,
                       const std::string& firstFrame) {
    if (!Node::init()) return false;
    // The caller's level data wins over the board's own. The board must not be null here; findKind
    // is where that is checked.
    if (!levelData) levelData = board->levelData();
    if (!levelData) {
        engine::logError(kTag, "%s: no level data; nothing created", kind.name.c_str());
        return false;
    }
    gameboard_ = board;
    levelData_ = levelData;
    // Only the address is kept, so the catalogue entry must outlive this creature.
    kind_ = &kind;

    sprite_ = SpriteOrderZ::createWithSpriteFrameName(firstFrame);
    if (!sprite_) {
        engine::logError(kTag, "%s: body frame %s is missing; nothing created", kind.name.c_str(),
                         firstFrame.c_str());
        return false;
    }
    // The sprite's position is therefore its lower left corner: y is the foot line, and x is the
    // edge that the entry and off-screen tests work with.
    sprite_->setAnchorPoint(Vec2(0.f, 0.f));

    dead_ = false;
    // The casts drop the fraction: a factor of 1.5 turns a damage of 5 into 7, not 8. Health is
    // cut the same way.
    damage_ = static_cast<int>(levelData->monstersDamageIncrease * static_cast<float>(kind.damage));
    health_ = static_cast<int>(levelData->monstersHealthIncrease * static_cast<float>(kind.health));
    step_ = drawStep(kind.step, *levelData, canvasWidth());
    depthBand_ = kind.depthBand;
    reward_ = kind.reward;
    isHuman_ = kind.human;

    sprite_->setScale(levelData->monstersScale);
    // The footprint grows with the picture, so that getCorrectPosition keeps a larger creature
    // further from the scenery. A band of 15 at scale 1.5 becomes 22.
    depthBand_ = static_cast<int>(static_cast<float>(depthBand_) * levelData->monstersScale);
    if (kind.healthBar) {
        // Taken after the level's factor, so a full bar stands for the raised health. It stays 0
        // for kinds without a bar.
        maxHealth_ = health_;
        prepareHealthBar();
    }
    return true;
}

bool Monster::loadAnimation(const std::string& name, RefPtr<engine::Animation>& out) {
    const CreatureAnimation* animation = kind_ ? kind_->animation(name) : nullptr;
    if (!animation || animation->frames.empty()) {
        engine::logError(kTag, "%s: no %s animation in the creature catalogue",
                         kind_ ? kind_->name.c_str() : "?", name.c_str());
        return false;
    }
    std::vector<engine::Ref*> frames;
    frames.reserve(animation->frames.size());
    auto* cache = engine::SpriteFrameCache::getInstance();
    for (const std::string& frameName : animation->frames) {
        engine::SpriteFrame* frame = cache->findSpriteFrame(frameName);
        if (!frame) {
            engine::logError(kTag, "%s: frame %s of the %s animation is missing", kind_->name.c_str(),
                             frameName.c_str(), name.c_str());
            return false;
        }
        frames.push_back(frame);
    }
    // The zombie pace: a drawn delay, except on fixed-speed levels, which
    // keep the catalogue's (fastest) one.
    float delay = animation->delay;
    // With a delay of 0.05, 4 random steps and a step of 0.01, the result is 0.05, 0.06, 0.07 or
    // 0.08 s per frame. It is drawn once per load, so one creature keeps its pace.
    if (animation->randomSteps > 0 && !levelData_->fixedSpeed)
        delay += static_cast<float>(engine::Random::below(animation->randomSteps)) * animation->randomStep;
    // A wider canvas shortens the frame time: at 1200 points the delay is multiplied by 0.8, so
    // each walk cycle ends sooner.
    if (animation->widthScaled) delay *= kDesignWidth / canvasWidth();
    out = engine::Animation::create(frames, delay);
    return out != nullptr;
}

float Monster::offLeftEdgeX() const {
    // At scale 1, a body 120 wide starts at x = -120 with its right edge exactly on the canvas
    // border.
    return -sprite_->getContentSize().width;
}

void Monster::enterBoard(Vec2 candidate, bool drawHeight) {
    Vec2 position = drawHeight ? getCorrectPosition(this, candidate, levelData_, gameboard_) : candidate;
    sprite_->setPosition(position);
    // Must follow setPosition, because the drawing depth is taken from where the sprite stands at
    // this moment.
    sprite_->updateOrderZ();
    if (engine::Node* board = gameboard_->boardNode()) board->addChild(sprite_.get());
}

engine::Vec2 Monster::getCorrectPosition(Monster* monster, Vec2 candidate, LevelData* levelData,
                                         MonsterHost* board) {
    if (!levelData) return candidate;
    const int lower = levelData->lowerPosition;
    // The upper position itself is never drawn: a band from 20 to 120 gives a span of 100 and
    // heights 20 to 119.
    const int span = levelData->upperPosition - lower;
    if (span <= 0) {
        engine::logWarning(kTag, "empty walking band (%d to %d): spawning on its lowest line", lower,
                           levelData->upperPosition);
        return Vec2(candidate.x, static_cast<float>(lower));
    }
    const float band = monster ? static_cast<float>(monster->depthBand_) : 0.f;
    auto admissible = [&](int y) {
        if (!board) return true;
        const float fy = static_cast<float>(y);
        for (const RefPtr<SpriteOrderZ>& item : board->items()) {
            if (!item) continue;
            const float itemY = item->getPositionY();
            const float itemDepth = static_cast<float>(item->getTag());
            // The item's tag holds its depth, and the two footprints may touch but not overlap.
            // For an item at 100 with depth 30 and a creature band of 15, heights 86 to 129 are
            // refused, while 85 and 130 pass.
            if (band + fy > itemY && fy < itemY + itemDepth) return false;
        }
        return true;
    };
    // Drawing again keeps the heights varied, whereas the scan below would always pick the lowest
    // clear one. The limit ends the loop when nothing is clear.
    for (int attempt = 0; attempt < kSpawnAttempts; ++attempt) {
        const int y = lower + static_cast<int>(engine::Random::below(static_cast<std::uint32_t>(span)));
        if (admissible(y)) return Vec2(candidate.x, static_cast<float>(y));
    }
    // The scenery may leave no clear line at all; the walk must start anyway.
    for (int y = lower; y < lower + span; ++y)
        if (admissible(y)) return Vec2(candidate.x, static_cast<float>(y));
    engine::logWarning(kTag, "no spawn height clear of the scenery between %d and %d: spawning on %d", lower,
                       levelData->upperPosition, lower);
    return Vec2(candidate.x, static_cast<float>(lower));
}

// --- walking ---

void Monster::runStepWalk(engine::Animation* walk) {
    // The frames show the figure advancing; the body catches up at the end of the cycle.
    sprite_->runAction(engine::RepeatForever::create(
        Sequence::create(Animate::create(walk), engine::MoveBy::create(0.f, Vec2(step_, 0.f)))));
}

void Monster::runGlide(engine::Animation* walk) {
    // The move lasts exactly one animation cycle, so picture and movement stay in step on every
    // repeat. A step of 60 over a 1.5 s cycle gives 40 points a second.
    const float cycle = static_cast<float>(walk->getLoopDuration());
    sprite_->runAction(engine::RepeatForever::create(
        engine::Spawn::create(Animate::create(walk), engine::MoveBy::create(cycle, Vec2(step_, 0.f)))));
}

// --- reactions ---

void Monster::standardHurt(int damage, Vec2 hitPoint, bool withBlood) {
    // A dead body takes no more hits: a second kill would be counted twice.
    if (dead_ || runeProtected_ || damage == 0) return;
    health_ -= damage;
    // Runs before the death test, so the bar also empties on the last hit. health_ may be below
    // zero here; showHealthTo clamps it.
    showHealthTo(health_);
    if (health_ > 0) {
        if (withBlood) showBlood(hitPoint);
        blinkToWhite();
    } else {
        // Virtual, so the kind decides what running out of health means; GlidingMonster plays the
        // standard death, for example.
        kill();
    }
}

void Monster::standardDeath(engine::Animation* death) {
    if (dead_) return;
    RefPtr<Monster> keep(this);  // the board drops its reference below
    dead_ = true;
    // Ends the walk and also the periodic check, which is an action on the same body. A dead
    // creature is therefore not reported as having left the screen.
    sprite_->stopAllActions();
    // The stop above may have cut a blink before the step that restores the shader, so it is
    // restored here.
    setDefaultShader();
    sprite_->runAction(
        Sequence::create(Animate::create(death), CallFunc::create(this, [this] { removeFromScreen(); })));
    // Comes last, so the host finds the creature already marked dead with its death animation
    // running.
    gameboard_->monsterHasBeenKilled(this);
}

void Monster::innocentHurt(int damage, Vec2 hitPoint) {
    // runeProtected_ is not consulted, unlike in standardHurt.
    if (dead_ || damage == 0) return;
    health_ -= damage;
    if (health_ > 0) {
        showBlood(hitPoint);
        blinkToWhite();
    } else {
        kill();
    }
}

void Monster::innocentDeath(engine::Animation* death) {
    if (dead_) return;
    // Holds this object through monsterHasBeenKilled, as in standardDeath, in case the host lets
    // go of its reference there.
    RefPtr<Monster> keep(this);
    dead_ = true;
    sprite_->stopAllActions();
    setDefaultShader();
    sprite_->runAction(
        Sequence::create(Animate::create(death), CallFunc::create(this, [this] { removeFromScreen(); })));
    gameboard_->monsterHasBeenKilled(this);
}

// --- health bar ---

void Monster::prepareHealthBar() {
    auto* cache = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = cache->findSpriteFrame(kHealthBarFrame);
    if (!frame) {
        engine::logWarning(kTag, "%s: frame %s is missing; no health bar", kind_ ? kind_->name.c_str() : "?",
                           kHealthBarFrame);
        return;
    }
    healthBarBackground_ = engine::Sprite::createWithSpriteFrame(frame);
    healthBar_ = engine::Sprite::createWithSpriteFrame(frame);
    const float barWidth = healthBar_->getContentSize().width;
    // Stretches the bar to the body's unscaled width: a body of 120 over a bar frame of 60 gives
    // 2. As a child of the body, the bar takes on the body's own scale as well. A frame of zero
    // width falls back to 1.
    healthBarScale_ = barWidth > 0.f ? sprite_->getContentSize().width / barWidth : 1.f;
    // The black bar is added first so that the red one lies over it.
    for (engine::Sprite* bar : {healthBarBackground_.get(), healthBar_.get()}) {
        // Anchored at the top left, so scaling x pulls in the right end while the left end stays
        // put.
        bar->setAnchorPoint(Vec2(0.f, 1.f));
        bar->setPosition(Vec2(0.f, kBarDrop));
        bar->setColor(bar == healthBar_.get() ? kBarRed : kBarBlack);
        bar->setScaleX(healthBarScale_);
        bar->setVisible(false);
        sprite_->addChild(bar);
    }
}

void Monster::showHealthTo(int newHealth) {
    if (boardEnding() || !healthBar_ || maxHealth_ <= 0) return;
    // With 30 of 120 health left and a bar scale of 2, the target is 0.5. Without the clamp, a hit
    // beyond zero would give a negative scale and mirror the bar.
    const float target =
        static_cast<float>(std::max(newHealth, 0)) / static_cast<float>(maxHealth_) * healthBarScale_;
    // Drops the shrink and the hide left from an earlier hit; otherwise the old timer would hide
    // the bar too soon after this one.
    healthBar_->stopAllActions();
    healthBar_->setVisible(true);
    healthBar_->runAction(Sequence::create(engine::ScaleTo::create(kBarShrink, target, 1.f),
                                           DelayTime::create(kBarRedHold),
                                           CallFunc::create(this, [this] { hideHealthBar(); })));
    healthBarBackground_->stopAllActions();
    healthBarBackground_->setVisible(true);
    healthBarBackground_->runAction(Sequence::create(DelayTime::create(kBarBlackHold),
                                                     CallFunc::create(this, [this] { hideHealthBar(); })));
}

void Monster::hideHealthBar() {
    if (boardEnding() || !healthBar_) return;
    // Both bars' timers end up here, and whichever comes second finds them already hidden.
    healthBar_->setVisible(false);
    healthBarBackground_->setVisible(false);
    if (healthBar_->getScaleX() <= 0.f) healthBar_->setScaleX(1.f);
}

// --- hit feedback ---

void Monster::showBlood(Vec2 hitPoint) {
    if (boardEnding()) return;
    // Dropped only when neither coordinate is positive: (0, 0) and (-5, 0) give no splash, while
    // (0, 40) does.
    if (!(hitPoint.x > 0.f) && !(hitPoint.y > 0.f)) return;  // explosions and strikes want no splash
    std::vector<engine::Ref*> frames;
    auto* cache = engine::SpriteFrameCache::getInstance();
    // All frames are looked up before anything is added to the board, so one missing frame means
    // no splash rather than a broken one.
    for (int i = 1; i <= kBloodFrames; ++i) {
        const std::string name = "blood" + std::to_string(i) + ".png";
        engine::SpriteFrame* frame = cache->findSpriteFrame(name);
        if (!frame) {
            engine::logWarning(kTag, "blood frame %s is missing; no splash", name.c_str());
            return;
        }
        frames.push_back(frame);
    }
    // The cast back is valid because the loop above put only SpriteFrame pointers into the vector.
    SpriteOrderZ* splash =
        SpriteOrderZ::createWithSpriteFrame(static_cast<engine::SpriteFrame*>(frames.front()));
    if (!splash || !gameboard_->boardNode()) return;
    splash->setAnchorPoint(kBloodAnchor);
    splash->setRotation(-static_cast<float>(engine::Random::below(90)) - 15.f);
    gameboard_->boardNode()->addChild(splash);
    // Drawn just in front of this creature, wherever the hit landed.
    splash->setPosition(Vec2(sprite_->getPositionX(), sprite_->getPositionY() - 1.f));
    // Fixes the depth from the temporary position. The move to hitPoint has to stay after it, or
    // the splash would be sorted by the height of the wound and not by the creature's feet.
    splash->updateOrderZ();
    splash->setPosition(hitPoint);
    // Ten frames of 0.045 s play for 0.45 s, then the splash is removed. The board node owns it as
    // a child; this class keeps no reference.
    splash->runAction(Sequence::create(Animate::create(engine::Animation::create(frames, kBloodDelay)),
                                       CallFunc::create(this, [this, splash] { removeBlood(splash); })));
}

void Monster::removeBlood(engine::Node* splash) {
    if (boardEnding() || !splash) return;
    splash->stopAllActions();
    splash->removeFromParent(true);
}

void Monster::showHurtedShader() {
    if (boardEnding()) return;
    sprite_->initProgram(kHurtShader);
}

void Monster::setDefaultShader() {
    if (boardEnding()) return;
    sprite_->setDefaultProgram();
}

void Monster::blinkToWhite() {
    if (boardEnding()) return;
    // Runs beside the walk, so the creature keeps moving while it blinks.
    sprite_->runAction(Sequence::create(CallFunc::create(this, [this] { showHurtedShader(); }),
                                        DelayTime::create(kBlinkTime),
                                        CallFunc::create(this, [this] { setDefaultShader(); })));
}

// --- periodic check and removal ---

void Monster::startSchedules() {
    // Kept as an action on the body, so stopAllActions ends it too. The delay comes first: the
    // first check is made 0.5 s after the start.
    sprite_->runAction(engine::RepeatForever::create(Sequence::create(
        DelayTime::create(kCheckInterval), CallFunc::create(this, [this] { checkOffScreen(); }))));
}

void Monster::checkOffScreen() {
    if (boardEnding()) return;
    // x is the left edge, so the whole body has passed the right border by now. The return below
    // spares a creature just reported gone the rune check.
    if (sprite_->getPositionX() > canvasWidth()) {
        gameboard_->monsterHasLeftScreen(this);
        return;
    }
    engine::Sprite* rune = gameboard_->rune();
    if (!rune || isHuman_) return;
    const engine::Rect body = sprite_->getBoundingBox();
    // The middle of the foot line: a body at x = 100 whose scaled box is 80 wide stands at 140.
    const Vec2 feet(sprite_->getPositionX() + body.size.width / 2.f, sprite_->getPositionY());
    const float radius = rune->getBoundingBox().size.width / 2.f;
    const float d = feet.distance(rune->getPosition());
    // The flag is tested too, so the shader changes only on crossing the circle and not at every
    // check. At a distance equal to the radius neither branch runs and the state stays as it was.
    if (d < radius && !runeProtected_) {
        // From here on standardHurt ignores hits until a later check finds the creature outside
        // the circle.
        runeProtected_ = true;
        sprite_->initProgram(kRuneShader);
    } else if (d > radius && runeProtected_) {
        runeProtected_ = false;
        setDefaultShader();
    }
}

void Monster::removeFromScreen() {
    if (boardEnding()) return;
    // Clears whatever still runs on the body, so a walk cannot carry it on while it lies waiting
    // to fade.
    sprite_->stopAllActions();
    sprite_->runAction(Sequence::create(DelayTime::create(kRemovalDelay),
                                        engine::FadeOut::create(kRemovalFade),
                                        CallFunc::create(this, [this] { removeFromScreen2(); })));
}

void Monster::removeFromScreen2() {
    if (boardEnding()) return;
    // prepareHealthBar makes both bars or neither, so testing one is enough.
    if (healthBar_) {
        for (engine::Sprite* bar : {healthBar_.get(), healthBarBackground_.get()}) {
            // Pending hide call-backs retain this creature, so they are dropped along with the
            // bar.
            bar->stopAllActions();
            bar->removeFromParent(true);
        }
    }
    sprite_->stopAllActions();
    // The scene lets go of the body, but sprite_ still holds it, so getSprite keeps returning it.
    sprite_->removeFromParent(true);
}

// --- helpers ---

bool Monster::boardEnding() const {
    // Reads false as long as no board is set.
    return gameboard_ && gameboard_->boardState() == StateEnding;
}

float Monster::canvasWidth() const {
    const float width = engine::Director::getInstance()->getWinSize().width;
    return width > 0.f ? width : kDesignWidth;  // no canvas yet: the design width, never a division by 0
}
