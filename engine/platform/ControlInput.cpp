#include "engine/platform/ControlInput.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

namespace {

// The two hooks the hosts deliver to, in the order they are asked.
struct Hooks {
    ControlInput::Hook game;
    ControlInput::Hook fallback;
    bool pointerVisible = true;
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

void ControlInput::setPointerVisible(bool visible) {
    hooks().pointerVisible = visible;
    // Without video there is no pointer to change; the choice waits for a window.
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool ControlInput::isPointerVisible() {
    return hooks().pointerVisible;
}

bool ControlInput::rumble(int deviceId, float strength, float seconds) {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return false;
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(deviceId);
    if (!pad) return false;
    const auto level = static_cast<Uint16>(std::clamp(strength, 0.f, 1.f) * 0xFFFF);
    const auto ms = static_cast<Uint32>(std::max(0.f, seconds) * 1000.f);
    return SDL_GameControllerRumble(pad, level, level, ms) == 0;
}

}  // namespace engine
