#include "engine/platform/ControlInput.h"

namespace engine {

namespace {

ControlInput::Hook& hook() {
    static ControlInput::Hook h;
    return h;
}

}  // namespace

ControlInput::Hook ControlInput::setHook(Hook h) {
    Hook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

bool ControlInput::deliver(const ControlEvent& event) {
    if (!hook()) return false;
    Hook current = hook();  // the hook may replace itself while it runs
    return current(event);
}

}  // namespace engine
