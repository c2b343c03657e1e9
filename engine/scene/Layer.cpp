/*
 * Ties a layer's touch, key and accelerometer registrations to its running state. The setters
 * store a choice and, while the layer runs, pass it to the dispatcher at once; onEnter registers
 * what is stored, and onExit withdraws it but keeps the stored choices for the next entry.
 * touchRegistered_ records whether the touch registration is in place, so entering, leaving and
 * the touch setters neither repeat it nor withdraw it twice.
 */
#include "engine/scene/Layer.h"

#include "engine/base/Create.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"

namespace engine {

Layer* Layer::create() {
    return createAutoreleased<Layer>();
}

Layer::Layer() = default;

// A layer leaves the dispatchers on exit; this covers one destroyed without
// leaving the tree properly, so no dispatcher keeps a dangling delegate.
Layer::~Layer() {
    unregisterAll();
}

bool Layer::init() {
    if (!Node::init()) return false;
    // The position places the origin, while the centred anchor stays the pivot of rotation and
    // scale: a 480x320 layer at (0,0) turns around (240,160).
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::unregisterAll() {
    Director* d = Director::instanceIfCreated();
    if (!d) return;
    // Calls the dispatcher directly because a virtual call made from the destructor no longer
    // reaches a subclass's override.
    if (TouchDispatcher* t = d->getTouchDispatcher()) t->removeDelegate(this);
    if (KeypadDispatcher* k = d->getKeypadDispatcher()) k->removeDelegate(this);
    if (Accelerometer* a = d->getAccelerometer()) a->removeDelegate(this);
    touchRegistered_ = false;
}

void Layer::onEnter() {
    Node::onEnter();
    // A child's onEnter may have taken this layer out of the scene, and then onExit has already
    // run; registering now would leave a stopped layer receiving input.
    if (!isRunning()) return;
    Director* d = Director::getInstance();
    // The flag can already be set here, since a child's onEnter may have called setTouchEnabled on
    // this running layer. Child layers register during Node::onEnter, so at equal priority this
    // layer is the later one and sees touches before them.
    if (touchEnabled_ && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    }
    if (keypadEnabled_) d->getKeypadDispatcher()->addDelegate(this);
    if (accelerometerEnabled_) d->getAccelerometer()->addDelegate(this, accelerometerInterval_);
}

void Layer::onExit() {
    Director* d = Director::getInstance();
    if (touchRegistered_) {
        unregisterWithTouchDispatcher();
        touchRegistered_ = false;
    }
    d->getKeypadDispatcher()->removeDelegate(this);
    d->getAccelerometer()->removeDelegate(this);
    Node::onExit();
}

// --- touches ---

void Layer::registerWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, touchPriority_,
                                                                       swallowsTouches_);
}

void Layer::unregisterWithTouchDispatcher() {
    Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
}

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled && !touchRegistered_) {
        registerWithTouchDispatcher();
        touchRegistered_ = true;
    } else if (!enabled && touchRegistered_) {
        unregisterWithTouchDispatcher();
        touchRegistered_ = false;
    }
}

// A registered layer re-registers so the new setting takes effect at once.
void Layer::setTouchPriority(int priority) {
    if (touchPriority_ == priority) return;
    touchPriority_ = priority;
    if (touchRegistered_) {
        // Withdrawing comes first because a second registration would keep the old priority. The
        // layer also loses the touches it holds and becomes the newest among its new equals.
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallowsTouches_ == swallows) return;
    swallowsTouches_ = swallows;
    if (touchRegistered_) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

// --- keys ---

void Layer::setKeypadEnabled(bool enabled) {
    if (keypadEnabled_ == enabled) return;
    keypadEnabled_ = enabled;
    if (!isRunning()) return;
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (enabled)
        k->addDelegate(this);
    else
        k->removeDelegate(this);
}

// --- accelerometer ---

void Layer::setAccelerometerEnabled(bool enabled) {
    if (accelerometerEnabled_ == enabled) return;
    accelerometerEnabled_ = enabled;
    if (!isRunning()) return;
    Accelerometer* a = Director::getInstance()->getAccelerometer();
    if (enabled)
        a->addDelegate(this, accelerometerInterval_);
    else
        a->removeDelegate(this);
}

void Layer::setAccelerometerInterval(double seconds) {
    // Negative intervals become 0, which means every sample. A disabled or stopped layer just
    // keeps the value, and addDelegate passes it on later.
    accelerometerInterval_ = seconds < 0 ? 0 : seconds;
    if (accelerometerEnabled_ && isRunning())
        Director::getInstance()->getAccelerometer()->setInterval(this, accelerometerInterval_);
}

}  // namespace engine
