// Gameboard: the normal weapon's shot. The weapon decides whether a shot
// leaves it (ammunition, reload, trigger); ShotHitTest decides, pixel by
// pixel, whom it reaches; the creatures take the hit.
#include "audio/AudioEngine.h"
#include "board/Gameboard.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Sprite.h"
#include "engine/runtime/Director.h"
#include "fight/ShotHitTest.h"
#include "hud/HeadUpDisplay.h"
#include "monsters/Monster.h"
#include "presentation/SpriteOrderZ.h"
#include "weapons/Weapon.h"

using namespace engine;

namespace {
constexpr const char* kPlasmaTracer = "plasma.png";
constexpr float kTracerTime = 0.07f;
}  // namespace

void Gameboard::shootNormalWeapon() {
    if (!weapon_ || !weapon_->shoot()) return;
    weapon_->playShotSound();
    autoFireElapsed_ = 0.f;
    if (!shotSprite_) return;
    shotSprite_->setPosition(crosshairPosition_);

    if (weapon_->getType() == WeaponTypePlasmaGun) {
        // The tracer shows where the shot went; it has no part in the hit.
        if (Sprite* tracer = Sprite::createWithSpriteFrameName(kPlasmaTracer)) {
            const Size win = Director::getInstance()->getWinSize();
            tracer->setScale(10.f);
            tracer->setOpacity(128);
            tracer->setPosition(win.width / 2, 0);
            hud_->addChild(tracer, 3000);
            tracer->runAction(Sequence::create(Spawn::create(MoveTo::create(kTracerTime, crosshairPosition_),
                                                             ScaleTo::create(kTracerTime, 1.f)),
                                               RemoveSelf::create()));
        }
    }

    // A snapshot of the living creatures: the verdict is complete before the
    // first hurt, which may kill, split or remove creatures from the list.
    std::vector<RefPtr<Monster>> living;
    std::vector<const Sprite*> bodies;
    for (const RefPtr<Monster>& m : monsters_) {
        if (m->isDead() || !m->getSprite()) continue;
        living.push_back(m);
        bodies.push_back(m->getSprite());
    }
    if (living.empty()) return;
    std::vector<const Sprite*> covers;
    covers.reserve(items_.size());
    for (const RefPtr<SpriteOrderZ>& item : items_)
        if (item->isVisible()) covers.push_back(item.get());

    const bool spread = weapon_->getShotPattern() != Weapon::kSingleTarget;
    const ShotResult result = ShotHitTest().resolve(*shotSprite_, bodies, covers,
                                                    spread ? ShotMode::Spread : ShotMode::SingleTarget);
    for (int index : result.hits) {
        Monster* target = living[static_cast<std::size_t>(index)].get();
        if (target->isDead()) continue;
        if (spread) {
            const Rect box = target->getSprite()->getBoundingBox();
            target->hurt(weapon_->getDamage(),
                         Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2));
        } else {
            target->hurt(weapon_->getDamage(), crosshairPosition_);
        }
    }
}
