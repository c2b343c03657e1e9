// Layer: a full-canvas node that takes input. While it is in the running
// scene it receives, if enabled, targeted touches (at its priority, claiming
// what onTouchBegan accepts, swallowing on request), the back and menu keys,
// and accelerometer samples at its interval. Its origin (not its anchor) sits
// at its position, like a scene's.
//
// Screens derive from Layer and override the input hooks; registration with
// the dispatchers follows the running state (onEnter/onExit) by itself.
#pragma once

#include "engine/runtime/AccelerometerDelegate.h"
#include "engine/runtime/KeypadDelegate.h"
#include "engine/runtime/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

class Layer : public Node, public TouchDelegate, public KeypadDelegate, public AccelerometerDelegate {
  public:
    static Layer* create();
    Layer();
    ~Layer() override;
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // --- touches ---
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setTouchPriority(int priority);  // lower runs first; default 0
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);  // default true
    bool isSwallowsTouches() const { return swallowsTouches_; }
    // Registers this layer with the touch dispatcher; override to register
    // differently (another delegate, another priority).
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    bool onTouchBegan(Touch* touch) override { return false; }
    void onTouchMoved(Touch* touch) override {}
    void onTouchEnded(Touch* touch) override {}
    void onTouchCancelled(Touch* touch) override {}

    // --- keys ---
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    void keyBackClicked() override {}
    void keyMenuClicked() override {}

    // --- accelerometer ---
    void setAccelerometerEnabled(bool enabled);
    bool isAccelerometerEnabled() const { return accelerometerEnabled_; }
    void setAccelerometerInterval(double seconds);  // default 0: every sample
    double getAccelerometerInterval() const { return accelerometerInterval_; }
    void didAccelerate(const Acceleration& acceleration) override {}

  private:
    void unregisterAll();

    bool touchEnabled_ = false;
    int touchPriority_ = 0;
    bool swallowsTouches_ = true;
    bool touchRegistered_ = false;
    bool keypadEnabled_ = false;
    bool accelerometerEnabled_ = false;
    double accelerometerInterval_ = 0;
};

}  // namespace engine
