// KeypadDelegate: what receives the device's keys (the back key, the menu key).
#pragma once

namespace engine {

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;

    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
