/*
 * Changes a gauge's width at once, or its colour and scale through tagged actions; the two tags
 * differ, so a tint leaves a running refill alone.
 */
#include "weapons/WeaponGauge.h"

#include "engine/actions/ScaleTo.h"
#include "engine/actions/TintTo.h"
#include "engine/scene/Node.h"

void WeaponGauge::showFraction(engine::Node* gauge, float fraction) {
    // Does not stop a refill in progress, which would go on changing the scale.
    if (gauge) gauge->setScaleX(fraction);
}

void WeaponGauge::tint(engine::Node* gauge, engine::Color3B color) {
    if (!gauge) return;
    gauge->stopActionByTag(kTintActionTag);
    engine::TintTo* action = engine::TintTo::create(0.f, color);
    action->setTag(kTintActionTag);
    gauge->runAction(action);
}

void WeaponGauge::refill(engine::Node* gauge, float seconds) {
    if (!gauge) return;
    gauge->stopActionByTag(kFillActionTag);
    engine::ScaleTo* action = engine::ScaleTo::create(seconds, 1.f, 1.f);
    action->setTag(kFillActionTag);
    gauge->runAction(action);
}
