// Gameboard: the special weapon and the special skill in play — the
// projectile's flight, its explosion and whom it reaches, napalm's burning
// area and flames, the time grenade's freeze, the nuclear blast, and the air
// strike's missiles, strips and burn. The geometry is BlastRules'; the
// creatures take the hits through their own hurt.
#include <cstdio>

#include "audio/AudioEngine.h"
#include "board/Gameboard.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "fight/BlastRules.h"
#include "hud/HeadUpDisplay.h"
#include "monsters/Deformed.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "weapons/SpecialSkill.h"
#include "weapons/SpecialWeapon.h"

using namespace engine;

// The freeze's timer and the air strike's burn run on the special weapon and
// the special skill, children of the board, never on the board itself: a
// board with actions of its own would outlive its display when the level is
// left while they run (the action manager hands its last targets to the
// autorelease pool).

namespace {

constexpr const char* kTag = "Gameboard";

constexpr const char* kExplosionSound = "fx_grenade_explosion.ogg";
constexpr const char* kTimeGrenadeSound = "fx_time_grenade.ogg";
constexpr const char* kBombingSound = "fx_bombing.ogg";
constexpr const char* kLauncherProjectile = "pmissile.png";
constexpr const char* kStrikeMissile = "missile.png";
// Hidden; only its width matters (scaled to the burning area's diameter).
constexpr const char* kBurningAreaFrame = "bullet100pts.png";
constexpr const char* kFireFrame = "fire1.png";
const char* const kFireBurningFrames[] = {"fire1.png", "fire2.png", "fire3.png"};
const char* const kFireVanishFrames[] = {"fireVanish1.png", "fireVanish2.png", "fireVanish3.png",
                                         "fireVanish4.png", "fireVanish5.png", "fireVanish6.png"};

// The scale at the landing: the projectile shrinks to a tenth during its flight.
constexpr float kProjectileScale = 0.1f;
// Applied to thrown projectiles only; the launcher's missile keeps its own angle.
constexpr float kThrowRotation = -45.f;
constexpr float kLaunchEaseRate = 2.f;
constexpr float kArcUpEaseRate = 2.f;
constexpr float kArcDownEaseRate = 3.f;
constexpr float kMissileRotation = 45.f;
// Burning hurts once per tick. Since a tick is one second, a fire duration cut to whole seconds is
// also the number of ticks.
constexpr float kBurnTick = 1.f;
constexpr int kStripFlames = 3;
// Lights: explosions flash wide and briefly, flames glow and fade slowly.
constexpr float kExplosionLightFactor = 2.f;
constexpr float kExplosionLightShrink = 0.1f;
constexpr float kFireLightFactor = 5.f;
constexpr float kFireLightShrink = 0.5f;
constexpr float kTimeGrenadeFlash = 0.5f;
constexpr float kNuclearFlash = 1.f;
// A blast has no single point of impact, so its hits pass this fixed point where the normal weapon
// passes a real one.
const Vec2 kNoHitPoint(0.f, 0.f);

Size winSize() {
    return Director::getInstance()->getWinSize();
}

std::vector<std::string> explosionFrameNames() {
    std::vector<std::string> names;
    char name[32];
    // Frame numbers start at 1 and include kExplosionFrames itself.
    for (int i = 1; i <= Gameboard::kExplosionFrames; ++i) {
        std::snprintf(name, sizeof name, Gameboard::kExplosionFrameFormat, i);
        names.emplace_back(name);
    }
    return names;
}

// The frames that exist, one log line naming those that do not; null when none does.
Animation* animationOf(const std::vector<std::string>& names, float delay) {
    // Missing frames are skipped, so the animation gets shorter instead of failing: six names with
    // two missing give four frames. A null result means the caller has nothing to play.
    std::vector<Ref*> frames;
    std::string missing;
    for (const std::string& name : names) {
        if (SpriteFrame* frame = SpriteFrameCache::getInstance()->findSpriteFrame(name))
            frames.push_back(frame);
        else
            missing += (missing.empty() ? "" : ", ") + name;
    }
    if (!missing.empty()) logError(kTag, "effect frames missing: %s", missing.c_str());
    return frames.empty() ? nullptr : Animation::create(frames, delay);
}

template <std::size_t N>
std::vector<std::string> namesOf(const char* const (&frames)[N]) {
    // The length N is deduced from the array, so adding a frame name to a table needs no other
    // change.
    return std::vector<std::string>(frames, frames + N);
}

// A field sprite of the frame, or null after one log line naming what it was for.
SpriteOrderZ* fieldSprite(const char* frame, const char* purpose) {
    // Asks the cache first, so a missing picture ends in one log line and a null. Explosions and
    // flames are then left out, while projectiles, missiles and the burning area continue as empty
    // nodes.
    if (!SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) {
        logError(kTag, "the %s picture \"%s\" is missing", purpose, frame);
        return nullptr;
    }
    return SpriteOrderZ::createWithSpriteFrameName(frame);
}

}  // namespace

// --- shared by every blast ---

std::vector<RefPtr<Monster>> Gameboard::livingMonsters() const {
    // Returns a copy that owns its creatures, because a hit may change monsters_ while a blast is
    // still going through its targets. Those without a sprite are left out, so callers may use
    // getSprite() without a test.
    std::vector<RefPtr<Monster>> living;
    living.reserve(monsters_.size());
    for (const RefPtr<Monster>& m : monsters_)
        if (!m->isDead() && m->getSprite()) living.push_back(m);
    return living;
}

void Gameboard::hurtEach(const std::vector<RefPtr<Monster>>& targets, int damage) {
    // The snapshot keeps every target alive; one that an earlier hit of the
    // same blast already finished is not hit again.
    for (const RefPtr<Monster>& m : targets)
        if (!m->isDead()) m->hurt(damage, kNoHitPoint);
}

bool Gameboard::explosionAffectsEnemy(Monster* monster, Vec2 centre, float radius) const {
    // A null creature or one without a body is out of reach. Otherwise the body's position and its
    // on-screen width decide, together with the blast's centre and radius.
    const SpriteOrderZ* body = monster ? monster->getSprite() : nullptr;
    if (!body) return false;
    return blastrules::explosionReaches(body->getPosition(), body->getBoundingBox().size.width, centre,
                                        radius);
}

void Gameboard::showExplosion(const std::vector<std::string>& frameNames, Vec2 centre, float frameDelay,
                              float radius) {
    if (frameNames.empty()) return;
    SpriteOrderZ* explosion = fieldSprite(frameNames.front().c_str(), "explosion");
    if (!explosion) return;
    // Stretches the picture to the blast's diameter. With a radius of 150 and a frame 100 wide,
    // the scale is 300 / 100 = 3.
    explosion->setScale(2.f * radius / explosion->getContentSize().width);
    explosion->setAnchorPoint(Vec2(0.5f, 0.5f));
    explosion->setPosition(centre);
    explosion->updateOrderZ();
    addChild(explosion);
    // The first frame is known to exist, since fieldSprite found it above, so there is at least
    // one frame to play.
    Animation* animation = animationOf(frameNames, frameDelay);
    // The sequence runs on the explosion itself and removes it after the last frame.
    explosion->runAction(
        Sequence::create(Animate::create(animation),
                         CallFunc::create(this, [this, explosion] { removeNodeFromParent(explosion); })));
    // The light lasts as long as the full list of frames: 10 frames of 0.05 seconds would give
    // 0.5. Its width is taken after scaling, so it follows the blast's radius.
    hud_->showLightInPosition(centre, static_cast<float>(frameNames.size()) * frameDelay,
                              explosion->getBoundingBox().size.width, kExplosionLightFactor,
                              kExplosionLightShrink);
}

void Gameboard::showFireSpotAtPosition(Vec2 position, int seconds) {
    SpriteOrderZ* flame = fieldSprite(kFireFrame, "flame");
    if (!flame) return;
    // Anchored at the middle of its foot, so the given position is where the flame stands on the
    // ground.
    flame->setAnchorPoint(Vec2(0.5f, 0.f));
    flame->setPosition(position);
    flame->updateOrderZ();
    addChild(flame);

    std::vector<FiniteTimeAction*> steps;
    // The burning part is repeated for the requested seconds, then the vanishing part plays once.
    // With no cycles, or without frames for a part, that part is dropped, but the last step still
    // removes the flame.
    const int cycles = blastrules::flameBurnCycles(seconds);
    if (Animation* burning = animationOf(namesOf(kFireBurningFrames), blastrules::kFlameFrameDelay);
        burning && cycles > 0)
        steps.push_back(Repeat::create(Animate::create(burning), static_cast<unsigned>(cycles)));
    if (Animation* vanish = animationOf(namesOf(kFireVanishFrames), blastrules::kFlameFrameDelay))
        steps.push_back(Animate::create(vanish));
    steps.push_back(CallFunc::create(this, [this, flame] { removeNodeFromParent(flame); }));
    flame->runAction(Sequence::createWithVector(steps));

    const Size size = flame->getBoundingBox().size;
    // The position is the flame's foot, so the light is raised by half the height: 40 for a flame
    // 80 high.
    hud_->showLightInPosition(position + Vec2(0.f, size.height / 2.f), static_cast<float>(seconds),
                              size.width, kFireLightFactor, kFireLightShrink);
}

// --- the special weapon ---

void Gameboard::shootSpecialWeapon() {
    // The weapon itself decides whether it can fire. On a refusal nothing changes, neither the
    // counter nor the field.
    if (!specialWeapon_ || !specialWeapon_->shoot()) return;
    if (Label* count = hud_->getSpecialWeaponCountLabel())
        count->setString(std::to_string(specialWeapon_->getAmmunition()));

    const Size win = winSize();
    const blastrules::WalkingBand band{static_cast<float>(levelData_->lowerPosition),
                                       static_cast<float>(levelData_->upperPosition)};
    const int scatter = specialWeapon_->getScatter();
    // A weapon without scatter draws no random numbers and passes zeros.
    std::uint32_t r1 = 0, r2 = 0;
    if (scatter > 0) {
        r1 = Random::next();
        r2 = Random::next();
    }
    // The landing point is fixed at the launch, so moving the crosshair afterwards does not steer
    // the projectile.
    const Vec2 landing = blastrules::landingPoint(crosshairPosition_, scatter, r1, r2, win.width, band);

    const SpecialWeaponType type = specialWeapon_->getType();
    // The launcher has no case of its own in the switch and keeps this picture.
    const char* frame = kLauncherProjectile;
    switch (type) {
        case SpecialWeaponTypeGrenade:
            frame = "grenade.png";
            break;
        case SpecialWeaponTypeNapalmGrenade:
            frame = "napalmGrenade.png";
            break;
        case SpecialWeaponTypeTimeGrenade:
            frame = "timeGrenade.png";
            break;
        case SpecialWeaponTypeNuclearGrenade:
            frame = "nuclearGrenade.png";
            break;
        default:
            break;
    }
    // Without its picture the projectile still flies (an empty node) and explodes.
    Node* projectile = fieldSprite(frame, "projectile");
    if (!projectile) projectile = Node::create();
    // Starts at the bottom middle of the screen, raised by half its height.
    projectile->setPosition(win.width / 2.f, projectile->getBoundingBox().size.height / 2.f);
    addChild(projectile, 0);

    const float flight = specialWeapon_->getFlightTime();
    FiniteTimeAction* path = nullptr;
    // The launcher's missile goes straight to its target. The others climb to an apex and come
    // down, half the time each: a flight of 1.2 seconds is 0.6 up and 0.6 down.
    if (type == SpecialWeaponTypeMissileLauncher) {
        path = EaseOut::create(MoveTo::create(flight, landing), kLaunchEaseRate);
    } else {
        projectile->setRotation(kThrowRotation);
        const Vec2 apex = blastrules::arcApex(landing, specialWeapon_->getArcHeight());
        path = Sequence::create(EaseOut::create(MoveTo::create(flight / 2.f, apex), kArcUpEaseRate),
                                EaseOut::create(MoveTo::create(flight / 2.f, landing), kArcDownEaseRate));
    }
    // Shrinking and flying take the same time, so the explosion starts exactly at the landing,
    // where specialWeaponExploded reads the projectile's position.
    projectile->runAction(
        Sequence::create(Spawn::create(ScaleTo::create(flight, kProjectileScale), path),
                         CallFunc::create(this, [this, projectile] { specialWeaponExploded(projectile); })));
}

// Runs at the landing: removes the projectile, shows the effect of its type, then deals the
// damage. The position has to be read before the node is removed.
void Gameboard::specialWeaponExploded(Node* projectile) {
    if (!projectile || !specialWeapon_) return;
    const Vec2 centre = projectile->getPosition();
    removeNodeFromParent(projectile);

    AudioEngine* audio = AudioEngine::sharedInstance();
    const float radius = specialWeapon_->getRadius();
    switch (specialWeapon_->getType()) {
        case SpecialWeaponTypeGrenade:
        case SpecialWeaponTypeMissileLauncher:
            audio->playFXSound(kExplosionSound);
            showExplosion(explosionFrameNames(), centre, kExplosionFrameDelay, radius);
            break;
        case SpecialWeaponTypeNapalmGrenade: {
            audio->playFXSound(kExplosionSound);
            // Without its picture the area is an empty node of the same size.
            Node* area = fieldSprite(kBurningAreaFrame, "burning area");
            if (area) {
                // The width becomes the blast's diameter, from which makePermanentDamage works the
                // radius back. With a radius of 120 and a frame 80 wide, the scale is 3, the width
                // 240 and half of it 120 again.
                area->setScale(2.f * radius / area->getContentSize().width);
            } else {
                area = Node::create();
                area->setAnchorPoint(Vec2(0.5f, 0.5f));
                area->setContentSize(Size(2.f * radius, 2.f * radius));
            }
            area->setVisible(false);
            area->setPosition(centre);
            addChild(area);
            std::vector<FiniteTimeAction*> burn;
            // Fractions are cut off: 4.5 seconds give 4 ticks. The delay comes first in each
            // round, so the fire first hurts one second after the explosion. With no ticks the
            // area is removed straight away.
            const int ticks = static_cast<int>(specialWeapon_->getFireDuration());
            if (ticks > 0)
                burn.push_back(Repeat::create(
                    Sequence::create(DelayTime::create(kBurnTick),
                                     CallFunc::create(this, [this, area] { makePermanentDamage(area); })),
                    static_cast<unsigned>(ticks)));
            burn.push_back(CallFunc::create(this, [this, area] { removeNodeFromParent(area); }));
            area->runAction(Sequence::createWithVector(burn));

            showExplosion(explosionFrameNames(), centre, kExplosionFrameDelay, radius);
            const blastrules::WalkingBand band{static_cast<float>(levelData_->lowerPosition),
                                               static_cast<float>(levelData_->upperPosition)};
            // The flames are only the picture of the fire and get the same whole seconds as the
            // area. The damage comes from the hidden node.
            for (int i = 0; i < blastrules::kNapalmFlames; ++i)
                showFireSpotAtPosition(
                    blastrules::napalmFlamePosition(centre, radius, i, Random::next(), band), ticks);
            break;
        }
        case SpecialWeaponTypeTimeGrenade:
            audio->playFXSound(kTimeGrenadeSound);
            hud_->showFlashExposion(kTimeGrenadeFlash);
            break;
        case SpecialWeaponTypeNuclearGrenade:
            audio->playFXSound(kExplosionSound);
            showExplosion(explosionFrameNames(), centre, kExplosionFrameDelay, radius);
            hud_->showFlashExposion(kNuclearFlash);
            break;
        default:
            // An unknown type ends here, with the projectile gone but no effect and no damage.
            return;
    }

    // Checked only after the effects, so a blast that may not hurt is still seen and heard.
    if (!specialsDamageAllowed()) return;
    // A weapon that affects all ignores the radius. This is also the only path that freezes
    // creatures.
    if (specialWeapon_->affectsAll()) {
        hurtAndFreezeAll();
        return;
    }
    // Everyone in reach is chosen before the first hit.
    std::vector<RefPtr<Monster>> reached;
    for (const RefPtr<Monster>& m : livingMonsters())
        if (explosionAffectsEnemy(m.get(), centre, radius)) reached.push_back(m);
    hurtEach(reached, specialWeapon_->getDamage());
}

// Hits every living creature on the board and, when the weapon has a freeze duration, stops the
// survivors until the timer below ends.
void Gameboard::hurtAndFreezeAll() {
    const int damage = specialWeapon_->getDamage();
    const float freeze = specialWeapon_->getFreezeDuration();
    for (const RefPtr<Monster>& m : livingMonsters()) {
        if (m->isDead()) continue;
        auto* deformed =
            m->getKindTag() == Monster::kDeformedTag ? dynamic_cast<Deformed*>(m.get()) : nullptr;
        // Forgets any earlier twin before the hit, so a twin found after it can only come from
        // this hit.
        if (deformed) deformed->clearTwin();
        // A deformed the hit splits gets a twin that is not in the snapshot: it is not hit.
        m->hurt(damage, kNoHitPoint);
        if (freeze <= 0.f) continue;
        monstersFrozen_ = true;
        // Only survivors are stopped; a creature killed by the hit keeps its scheduler and actions
        // running.
        if (!m->isDead()) m->getSprite()->pauseSchedulerAndActions();
        // The twin made by the split was not hurt, but it must stand still like the others. The
        // link is then cleared so that the next blast starts fresh.
        if (deformed && deformed->getTwin()) {
            if (SpriteOrderZ* twinBody = deformed->getTwin()->getSprite())
                twinBody->pauseSchedulerAndActions();
            deformed->clearTwin();
        }
    }
    // One timer wakes everyone, instead of one per creature.
    if (freeze > 0.f)
        specialWeapon_->runAction(Sequence::create(
            DelayTime::create(freeze), CallFunc::create(this, [this] { resumeAllMonstersActions(); })));
}

// One tick of the napalm fire. Reach is worked out anew each time, so creatures that walk in start
// to burn and those that left are spared.
void Gameboard::makePermanentDamage(Node* area) {
    if (!area || !specialWeapon_ || !specialsDamageAllowed()) return;
    const Vec2 centre = area->getPosition();
    const float radius = area->getBoundingBox().size.width / 2.f;
    std::vector<RefPtr<Monster>> reached;
    for (const RefPtr<Monster>& m : livingMonsters())
        if (explosionAffectsEnemy(m.get(), centre, radius)) reached.push_back(m);
    // The fire has its own damage value, separate from that of the explosion.
    hurtEach(reached, specialWeapon_->getFireDamage());
}

// --- the special skill ---

void Gameboard::shootSpecialSkill() {
    if (!specialSkill_ || !specialSkill_->shoot()) return;
    logDebug(kTag, "SS shot!");
    AudioEngine::sharedInstance()->playFXSound(kBombingSound);

    const Size win = winSize();
    const blastrules::WalkingBand band{static_cast<float>(levelData_->lowerPosition),
                                       static_cast<float>(levelData_->upperPosition)};
    const int n = specialSkill_->getMissileCount();
    const SpecialSkillType type = specialSkill_->getType();
    // Only these two types leave a burn; the rest of the strike is the same for every type.
    const bool burns = type == SpecialSkillTypeNapalmBomb || type == SpecialSkillTypeNuclearBomb;
    for (int i = 0; i < n; ++i) {
        // Each missile gets its own target from its index, the count and one random number. Its
        // delay comes from the same index and the launch window, so the launches are spread out.
        const Vec2 target = blastrules::missileTarget(i, n, win.width, Random::next(), band);
        shootMissileFrom(blastrules::missileStart(target, win.height), target,
                         blastrules::missileDelay(i, n, specialSkill_->getLaunchWindow()));
        // The burn is set up once per strike, in the round of the last missile.
        if (!burns || i != n - 1) continue;
        // A new burn replaces a running one and runs its full length; its
        // clock starts at the press, not at the landings.
        if (bombingAction_) specialSkill_->stopAction(bombingAction_.get());
        // The board keeps the burn (bombingAction_), so the burn's steps do
        // not keep the board: that would be a cycle. They run on the special
        // skill, which the board's clean-up stops with it.
        const int ticks = static_cast<int>(specialSkill_->getFireDuration());
        std::vector<FiniteTimeAction*> burn;
        if (ticks > 0)
            burn.push_back(
                Repeat::create(Sequence::create(DelayTime::create(kBurnTick),
                                                CallFunc::create([this] { makePermanentBombingDamage(); })),
                               static_cast<unsigned>(ticks)));
        // Forgets the finished burn, so a later strike does not try to stop an action that has
        // already ended.
        burn.push_back(CallFunc::create([this] { clearBombingAction(); }));
        bombingAction_ = specialSkill_->runAction(Sequence::createWithVector(burn));
    }
}

void Gameboard::shootMissileFrom(Vec2 start, Vec2 target, float delay) {
    const SpecialSkillType type = specialSkill_ ? specialSkill_->getType() : SpecialSkillTypeNone;
    // The range test relies on the enum keeping the strike types together, from bombardment to
    // nuclear bomb. It also rejects the none type used when there is no skill.
    if (type < SpecialSkillTypeBombardment || type > SpecialSkillTypeNuclearBomb) return;
    // Without its picture the missile still flies (an empty node) and lands.
    Node* missile = nullptr;
    if (SpriteOrderZ* sprite = fieldSprite(kStrikeMissile, "missile")) {
        sprite->setAnchorPoint(Vec2(1.f, 0.5f));
        sprite->setRotation(kMissileRotation);
        // Placed on the target just long enough to take the draw order of the landing spot, and
        // then moved to its start below. The missile keeps that order for the whole flight.
        sprite->setPosition(target);
        sprite->updateOrderZ();
        missile = sprite;
    } else {
        missile = Node::create();
        // The same rule by hand: a target at y 240 gets order -240, so lower spots on the field
        // are drawn in front.
        missile->setLocalZOrder(static_cast<int>(-target.y));
    }
    missile->setPosition(start);
    addChild(missile);
    missile->runAction(Sequence::create(
        DelayTime::create(delay), MoveTo::create(specialSkill_->getMissileFlightTime(), target),
        CallFunc::create(this, [this, missile] { showBombingExplosion(missile); })));
}

void Gameboard::showBombingExplosion(Node* missile) {
    if (!missile || !specialSkill_) return;
    // Hidden at once, so it does not show through its explosion. It stays on the board until the
    // last line removes it.
    missile->setVisible(false);
    const Vec2 at = missile->getPosition();
    const float strip = blastrules::stripWidth(winSize().width, specialSkill_->getMissileCount());
    // This radius sets only the size of the picture; who is hurt depends on the strip.
    showExplosion(explosionFrameNames(), at, kExplosionFrameDelay, specialSkill_->getExplosionRadius());

    if (specialsDamageAllowed()) {
        std::vector<RefPtr<Monster>> inStrip;
        // Only the horizontal position counts, so a creature in the missile's strip is hit however
        // near or far it stands on the field.
        for (const RefPtr<Monster>& m : livingMonsters())
            if (blastrules::inStrip(m->getSprite()->getPositionX(), at.x, strip)) inStrip.push_back(m);
        hurtEach(inStrip, specialSkill_->getDamage());
    }

    const SpecialSkillType type = specialSkill_->getType();
    if (type == SpecialSkillTypeNapalmBomb || type == SpecialSkillTypeNuclearBomb) {
        const blastrules::WalkingBand band{static_cast<float>(levelData_->lowerPosition),
                                           static_cast<float>(levelData_->upperPosition)};
        const int seconds = static_cast<int>(specialSkill_->getFireDuration());
        for (int i = 0; i < kStripFlames; ++i) {
            // Drawn in two statements because C++ does not fix the order in which call arguments
            // are evaluated.
            const std::uint32_t rx = Random::next();
            const std::uint32_t ry = Random::next();
            showFireSpotAtPosition(blastrules::stripFlamePosition(at.x, strip, rx, ry, band), seconds);
        }
    }
    removeNodeFromParent(missile);
}

void Gameboard::makePermanentBombingDamage() {
    if (!specialSkill_ || !specialsDamageAllowed()) return;
    // The strike's burn reaches every living creature, wherever it stands; the flames in the
    // strips do not limit it.
    hurtEach(livingMonsters(), specialSkill_->getFireDamage());
}

void Gameboard::clearBombingAction() {
    // Only lets go of the board's reference and stops nothing, as this runs as the burn's own last
    // step.
    bombingAction_ = nullptr;
}
