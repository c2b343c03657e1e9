// KeypadDispatcher: hands the device's back and menu keys to the delegates
// that enabled them.
//
// Contracts:
// - Every registered delegate gets the key, in order of registration. Layers
//   register only while they are in the running scene, so the key reaches the
//   screen that is showing (and any keypad-enabled layer on top of it).
// - Registering or withdrawing during a dispatch is safe: a withdrawn
//   delegate gets nothing more, one added starts with the next key.
// - Delegates that are Ref objects are retained while they run; otherwise
//   delegates are not retained and withdraw before they die.
#pragma once

#include <vector>

namespace engine {

class KeypadDelegate;
class Ref;

class KeypadDispatcher {
  public:
    enum class Key { Back, Menu };

    void addDelegate(KeypadDelegate* delegate);  // a second registration is ignored
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    std::size_t delegateCount() const;

    // Fed by the host; false when nobody took the key.
    bool dispatchKey(Key key);
    bool dispatchBackClicked() { return dispatchKey(Key::Back); }
    bool dispatchMenuClicked() { return dispatchKey(Key::Menu); }

  private:
    struct Entry {
        KeypadDelegate* delegate;
        Ref* ref;
        bool removed = false;
    };
    void compact();

    std::vector<Entry> entries_;
    std::vector<Entry> pendingAdds_;
    int dispatching_ = 0;
};

}  // namespace engine
