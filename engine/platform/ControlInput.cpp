#include "engine/platform/ControlInput.h"

namespace engine {

namespace {

// The two hooks the hosts deliver to, in the order they are asked.
struct Hooks {
    ControlInput::Hook game;
    ControlInput::Hook fallback;
};

Hooks& hooks() {
    static Hooks h;
    return h;
}

// A copy runs: a hook may replace itself while it runs.
bool ask(const ControlInput::Hook& hook, const ControlEvent& event) {
    if (!hook) return false;
    ControlInput::Hook current = hook;
    return current(event);
}

}  // namespace

ControlInput::Hook ControlInput::setHook(Hook h) {
    Hook previous = std::move(hooks().game);
    hooks().game = std::move(h);
    return previous;
}

ControlInput::Hook ControlInput::setFallback(Hook h) {
    Hook previous = std::move(hooks().fallback);
    hooks().fallback = std::move(h);
    return previous;
}

bool ControlInput::hasFallback() {
    return static_cast<bool>(hooks().fallback);
}

bool ControlInput::deliver(const ControlEvent& event) {
    return ask(hooks().game, event) || ask(hooks().fallback, event);
}

}  // namespace engine
