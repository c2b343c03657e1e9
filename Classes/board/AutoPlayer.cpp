// AutoPlayer: a seeded player for tests, balance runs and --autoplay (see AutoPlayer.h).
#include "board/AutoPlayer.h"

#include <algorithm>
#include <cmath>

#include "board/Gameboard.h"
#include "board/LevelRules.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "fight/BlastRules.h"
#include "hud/HeadUpDisplay.h"
#include "level/LevelData.h"
#include "monsters/Monster.h"
#include "monsters/MonsterType.h"
#include "presentation/SpriteOrderZ.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"
#include "weapons/Weapon.h"

using engine::Rect;
using engine::Vec2;

namespace {

// Where the figure is drawn: the middle of the frame's opaque part (packed
// frames are trimmed to it), a little below its centre, as a person aims.
// Walking frames move the figure across its picture before the body
// catches up, so the picture's own middle is often beside the figure.
Vec2 centreOf(const Monster& m) {
    const engine::Sprite* body = m.getSprite();
    const Rect box = body->getBoundingBox();
    Vec2 centre(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    float height = box.size.height;
    if (const engine::SpriteFrame* frame = body->displayFrame()) {
        const Vec2 offset = frame->getOffset();
        const engine::Size original = frame->getOriginalSize();
        if (original.width > 0 && original.height > 0) {
            const float sx = box.size.width / original.width, sy = box.size.height / original.height;
            // A mirrored body shows the offset mirrored.
            centre.x += (body->getScaleX() < 0 ? -offset.x : offset.x) * sx;
            centre.y += offset.y * sy;
            height = frame->getRect().size.height * sy;
        }
    }
    return Vec2(centre.x, centre.y - height * 0.05f);
}

// How far inside the screen's edges the figure's middle must be to aim at it.
constexpr float kScreenMargin = 12.f;

// Creatures worth an explosive: the big ones, or a crowd.
bool isHeavy(const Monster& m) {
    return m.getMaxHealth() >= 300;
}

// A target counts as clear of people when its middle is this many spreads of
// the aim (on top of the impact picture) from every innocent: about one shot
// in forty strays that far on one axis.
constexpr float kClearSpreads = 2.f;
// Points creatures walk between two beats of an automatic weapon.
constexpr float kStepSlack = 8.f;
// Points a second a person may walk while a projectile flies (the quickest
// walk, with room to spare).
constexpr float kPeopleWalk = 90.f;
// The widest person's picture.
constexpr float kPersonWidth = 100.f;
// Seconds to hold fire on a target an innocent stands by before looking for
// another.
constexpr float kBlockedPatience = 0.4f;

// The air strike: worth calling on this many creatures at once, or on a big
// one past this share of the screen, or on fewer when they are the last of
// the level or the player is hurt this much.
constexpr int kStrikeCrowd = 8;
constexpr float kStrikeHeavyReach = 0.55f;
constexpr int kStrikeFewest = 2;
constexpr float kStrikeHurt = 0.5f;     // fraction of health left
constexpr int kStrikeLastSeconds = 15;  // of a survival level

// A special weapon that reaches every creature (the time grenade) waits for
// this many in sight, or for fewer with the front one this far across.
constexpr int kFreezeCrowd = 6;
constexpr int kFreezeFewest = 3;
constexpr float kFreezeFront = 0.8f;

bool levelSendsPeople(const Gameboard& board) {
    const LevelData* level = board.levelData();
    if (board.isEndlessMode()) return board.isEndlessHumans();
    if (level->crisalida || level->hasChrysalisItem) return true;
    for (const MonsterEntry& e : level->monstersType)
        if (e.type == MonsterTypeHuman && e.count > 0) return true;
    for (const ScheduledMonster& e : level->bossesType)
        if (e.type == MonsterTypeHuman) return true;
    return false;
}

}  // namespace

AutoPlayer::AutoPlayer(std::uint64_t seed) : AutoPlayer(seed, AimModel{}) {}

AutoPlayer::AutoPlayer(std::uint64_t seed, const AimModel& model) : model_(model), state_(seed * 2 + 1) {}

AutoPlayer::~AutoPlayer() = default;

std::uint32_t AutoPlayer::next() {
    state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<std::uint32_t>(state_ >> 32);
}

float AutoPlayer::uniform() {
    return static_cast<float>(next() >> 8) / 16777216.f;
}

float AutoPlayer::gaussian() {
    // Box-Muller; one value per call is plenty here.
    const float u1 = std::max(uniform(), 1e-6f);
    const float u2 = uniform();
    return std::sqrt(-2.f * std::log(u1)) * std::cos(6.2831853f * u2);
}

Monster* AutoPlayer::pickTarget(Gameboard& board, float spread) const {
    const float width = engine::Director::getInstance()->getWinSize().width;
    // A careful player takes a creature it can shoot without an innocent in
    // the way, and follows one next to a person only when there is no other.
    Monster* best = nullptr;
    Monster* bestClear = nullptr;
    float bestX = -1e9f, bestClearX = -1e9f;
    for (const engine::RefPtr<Monster>& m : board.getMonsters()) {
        if (m->isDead() || m->isHuman() || m->isRuneProtected()) continue;
        const Rect box = m->getSprite()->getBoundingBox();
        const float x = box.origin.x + box.size.width;
        if (x < box.size.width * 0.3f || box.origin.x > width) continue;  // not on screen yet
        const Vec2 figure = centreOf(*m);
        if (figure.x < kScreenMargin || figure.x > width - kScreenMargin) continue;  // the figure is not
        // Nearest the player first; the big ones count as a bit nearer.
        const float score = x + (isHeavy(*m) ? width * 0.15f : 0.f);
        if (score > bestX) {
            bestX = score;
            best = m.get();
        }
        if (score > bestClearX && !innocentInFront(board, figure, m.get(), kClearSpreads * spread)) {
            bestClearX = score;
            bestClear = m.get();
        }
    }
    return bestClear ? bestClear : best;
}

bool AutoPlayer::innocentInFront(Gameboard& board, Vec2 point, const Monster* target, float margin) const {
    // The shot takes the front-most body under its whole impact picture, not
    // under one point: an innocent whose body comes within half the picture
    // of the point may take it, in front of the target or behind a miss. A
    // few points more cover the creatures' step before an automatic weapon's
    // next beat.
    Vec2 half(kStepSlack, kStepSlack);
    if (const engine::Sprite* shot = board.getShotSprite()) {
        const Rect area = shot->getBoundingBox();
        half.x += area.size.width / 2;
        half.y += area.size.height / 2;
    }
    for (const engine::RefPtr<Monster>& m : board.getMonsters()) {
        if (m->isDead() || !m->isHuman() || m.get() == target) continue;
        Rect box = m->getSprite()->getBoundingBox();
        box.origin.x -= half.x + margin;
        box.origin.y -= half.y + margin;
        box.size.width += 2 * (half.x + margin);
        box.size.height += 2 * (half.y + margin);
        if (box.containsPoint(point)) return true;
    }
    return false;
}

bool AutoPlayer::innocentInBlast(Gameboard& board, Vec2 aim, const SpecialWeapon& special) const {
    // The projectile lands at the aim taken into the walking band, off by up
    // to its scatter, and hurts what the board's blast rule reaches from
    // there; people keep walking while it flies.
    const LevelData* level = board.levelData();
    const Vec2 landing(aim.x, std::clamp(aim.y, static_cast<float>(level->lowerPosition),
                                         static_cast<float>(level->upperPosition)));
    const float reach = special.getRadius() + static_cast<float>(special.getScatter()) +
                        kPeopleWalk * special.getFlightTime() + kStepSlack;
    // People come in at the left edge, unseen until they do.
    if (landing.x < reach + kPersonWidth && levelSendsPeople(board)) return true;
    for (const engine::RefPtr<Monster>& m : board.getMonsters()) {
        if (m->isDead() || !m->isHuman()) continue;
        const SpriteOrderZ* body = m->getSprite();
        if (blastrules::explosionReaches(body->getPosition(), body->getBoundingBox().size.width, landing,
                                         reach))
            return true;
    }
    return false;
}

void AutoPlayer::aimAt(Gameboard& board, Vec2 point) {
    board.getHud()->moveCrosshair(point, true);
    board.crosshairMove(point);
}

void AutoPlayer::releaseAll(Gameboard& board) {
    if (triggerDown_) {
        board.actionButtonReleased(ActionButtonShoot);
        triggerDown_ = false;
    }
}

// The strike is once a level and does most on a big crowd: called on five
// in sight, or on the first big creature, it was spent before the hell
// levels' worst waves and lost one play in five of them. So it waits for a
// crowd or a big creature half way in, and is not kept past the point where
// it can still pay: the last creatures of the level, or the player badly
// hurt. It reaches the whole band, so never with an innocent on the board,
// and a burning one, whose flames stay, never on a level that sends people
// (they may walk into the fire).
bool AutoPlayer::strikePays(Gameboard& board, int crowd, bool heavyClose, bool anyInnocent) const {
    SpecialSkill* skill = board.getSpecialSkill();
    if (!skill || skill->getUses() <= 0 || skill->isBusy() || anyInnocent || crowd == 0) return false;
    if (skill->getFireDuration() > 0.f && levelSendsPeople(board)) return false;
    if (crowd >= kStrikeCrowd || heavyClose) return true;
    if (crowd < kStrikeFewest) return false;
    const LevelRules& rules = board.rules();
    if (rules.playerMaxHealth() > 0 &&
        static_cast<float>(rules.playerHealth()) < kStrikeHurt * static_cast<float>(rules.playerMaxHealth()))
        return true;
    if (rules.normalBag()) return rules.monstersToSpawn() - rules.monstersFinished() <= crowd;
    if (rules.bossMode()) return rules.bossesSpawned() >= rules.bossesTotal();
    return rules.timed() && rules.timeLeftShown() <= kStrikeLastSeconds;
}

void AutoPlayer::useSpecials(Gameboard& board) {
    if (specialCooldown_ > 0.f) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    bool anyInnocent = false;
    int crowd = 0;
    Monster* heavy = nullptr;
    bool heavyClose = false;
    float front = 0.f;  // the right edge of the creature nearest the player
    for (const engine::RefPtr<Monster>& m : board.getMonsters()) {
        if (m->isDead()) continue;
        if (m->isHuman()) {
            anyInnocent = true;
            continue;
        }
        const Rect box = m->getSprite()->getBoundingBox();
        if (box.origin.x + box.size.width <= 0.f || box.origin.x >= win.width) continue;  // not in sight
        ++crowd;
        front = std::max(front, box.origin.x + box.size.width);
        if (!isHeavy(*m)) continue;
        heavyClose = heavyClose || m->getSprite()->getPositionX() > win.width * kStrikeHeavyReach;
        if (m->getSprite()->getPositionX() > win.width * 0.25f) heavy = m.get();
    }

    if (strikePays(board, crowd, heavyClose, anyInnocent)) {
        board.actionButtonPressed(ActionButtonSpecialSkill);
        board.actionButtonReleased(ActionButtonSpecialSkill);
        specialCooldown_ = 1.f;
        return;
    }

    SpecialWeapon* special = board.getSpecialWeapon();
    if (!special || special->getAmmunition() <= 0 || special->isBusy()) return;
    Monster* target = heavy;
    if (special->affectsAll()) {
        // It reaches every creature wherever it lands, innocents too: it pays
        // on a big crowd, or when the front ones are about to get through.
        if (anyInnocent) return;
        const bool pressed = front > win.width * kFreezeFront && crowd >= kFreezeFewest;
        if (crowd < kFreezeCrowd && !heavyClose && !pressed) return;
        target = pickTarget(board, 0.f);
    } else if (!target && crowd >= 4) {
        target = pickTarget(board, 0.f);
    }
    if (!target) return;
    const Vec2 point = centreOf(*target);
    if (innocentInBlast(board, point, *special)) return;
    // Flames stay after the blast: never where people may walk into them.
    if (special->getFireDuration() > 0.f && levelSendsPeople(board)) return;
    aimAt(board, point);
    board.actionButtonPressed(ActionButtonSpecialWeapon);
    board.actionButtonReleased(ActionButtonSpecialWeapon);
    specialCooldown_ = 1.5f;
}

void AutoPlayer::tallyShots(Gameboard& board) {
    Weapon* weapon = board.getWeapon();
    if (!weapon || watchedAmmo_ < 0) return;
    // At most one shot leaves between two looks: a press, or one beat of a
    // held automatic weapon (a reload may have refilled the load meanwhile).
    const int ammo = weapon->getAmmo();
    const int magazine = weapon->getMagazine();
    const bool shot = ammo == watchedAmmo_ - 1 || (watchedAmmo_ == 0 && magazine > 1 && ammo == magazine - 1);
    if (shot) {
        ++weaponShots_;
        for (const Watched& w : watched_) {
            if (w.creature->isDead() || w.creature->getHealth() < w.health) {
                ++weaponHits_;
                break;
            }
        }
    }
    watchedAmmo_ = -1;
    watched_.clear();
}

void AutoPlayer::watch(Gameboard& board) {
    Weapon* weapon = board.getWeapon();
    watchedAmmo_ = weapon ? weapon->getAmmo() : -1;
    watched_.clear();
    for (const engine::RefPtr<Monster>& m : board.getMonsters())
        if (!m->isDead() && !m->isHuman()) watched_.push_back({m, m->getHealth()});
}

void AutoPlayer::step(Gameboard& board, float dt) {
    if (board.getState() != StatePlaying || board.getPauseMenu()) {
        watchedAmmo_ = -1;
        watched_.clear();
        play(board, dt);
        return;
    }
    playSeconds_ += dt;
    const float width = engine::Director::getInstance()->getWinSize().width;
    for (const engine::RefPtr<Monster>& m : board.getMonsters()) {
        if (m->isDead() || m->isHuman()) continue;
        const Rect box = m->getSprite()->getBoundingBox();
        if (box.origin.x + box.size.width > 0.f && box.origin.x < width) creatureSeconds_ += dt;
    }
    tallyShots(board);
    play(board, dt);
    watch(board);
}

void AutoPlayer::play(Gameboard& board, float dt) {
    waited_ += dt;
    sinceTap_ += dt;
    specialCooldown_ = std::max(0.f, specialCooldown_ - dt);
    switch (board.getState()) {
        case StateDialog:
            if (waited_ >= model_.sentencePause) {
                waited_ = 0.f;
                board.nextDialog(nullptr);
            }
            return;
        case StatePlaying:
            break;
        default:
            releaseAll(board);
            return;
    }
    if (board.getPauseMenu()) return;

    useSpecials(board);

    // Keep the target while it lives; otherwise pick a new one and take the
    // time to get the crosshair onto it.
    bool stillThere = false;
    for (const engine::RefPtr<Monster>& m : board.getMonsters())
        if (m.get() == target_ && !m->isDead()) stillThere = true;
    Weapon* weapon = board.getWeapon();
    float spread = model_.error;
    if (board.levelData()->darkLevel) spread *= model_.darkFactor;
    if (board.levelData()->playerPoisoned) spread *= model_.poisonFactor;
    if (!stillThere || blocked_ > kBlockedPatience) {
        releaseAll(board);
        const Monster* previous = stillThere ? target_ : nullptr;
        target_ = pickTarget(board, spread);
        blocked_ = 0.f;
        if (target_ != previous) waited_ = 0.f;
        if (!target_) {
            idleSeconds_ += dt;
            return;
        }
    }
    const Monster* target = target_;
    const Vec2 centre = centreOf(*target);

    if (waited_ < model_.reaction) {
        // Following the target on the way there.
        aimAt(board, centre);
        return;
    }
    const Vec2 point(centre.x + gaussian() * spread, centre.y + gaussian() * spread);
    if (innocentInFront(board, point, target, 0.f)) {
        releaseAll(board);
        blocked_ += dt;
        return;
    }
    blocked_ = 0.f;
    aimAt(board, point);
    if (weapon->isReloading()) {
        releaseAll(board);
        return;
    }
    if (weapon->isAutomatic()) {
        if (!triggerDown_) {
            watch(board);
            board.actionButtonPressed(ActionButtonShoot);
            tallyShots(board);
            triggerDown_ = true;
            ++shots_;
        }
        return;
    }
    // Single shots: press, release on the next frame, and no faster than a
    // thumb taps again.
    if (triggerDown_) {
        releaseAll(board);
        return;
    }
    if (sinceTap_ < model_.tapInterval) return;
    sinceTap_ = 0.f;
    watch(board);
    board.actionButtonPressed(ActionButtonShoot);
    tallyShots(board);
    triggerDown_ = true;
    ++shots_;
}
