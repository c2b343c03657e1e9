// TouchDelegate: what a targeted touch handler implements. onTouchBegan
// decides whether the handler claims the touch; only a claimed touch brings
// its moves and its end or cancel to the handler.
#pragma once

namespace engine {

class Touch;

class TouchDelegate {
  public:
    virtual ~TouchDelegate() = default;

    virtual bool onTouchBegan(Touch* touch) { return false; }  // true claims the touch
    virtual void onTouchMoved(Touch* touch) {}
    virtual void onTouchEnded(Touch* touch) {}
    virtual void onTouchCancelled(Touch* touch) {}
};

}  // namespace engine
