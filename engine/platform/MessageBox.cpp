#include "engine/platform/MessageBox.h"

#include <SDL.h>

#include <cstring>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "MessageBox";

MessageBox::Hook& hook() {
    static MessageBox::Hook h;
    return h;
}

SDL_Window*& parentWindow() {
    static SDL_Window* w = nullptr;
    return w;
}

// With no display to show a box on, a modal box would either fail or pop up
// on some other display that happens to be reachable; headless runs log only.
bool headless() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver) driver = SDL_getenv("SDL_VIDEODRIVER");
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

Uint32 sdlFlags(MessageBox::Kind kind) {
    switch (kind) {
        case MessageBox::Kind::Warning:
            return SDL_MESSAGEBOX_WARNING;
        case MessageBox::Kind::Error:
            return SDL_MESSAGEBOX_ERROR;
        case MessageBox::Kind::Information:
            break;
    }
    return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

void MessageBox::show(const std::string& message, const std::string& title, Kind kind) {
    logInfo(kTag, "%s: %s", title.c_str(), message.c_str());
    if (hook()) {
        Hook current = hook();  // the hook may replace itself while it runs
        current(title, message, kind);
        return;
    }
    if (headless()) return;
    if (SDL_ShowSimpleMessageBox(sdlFlags(kind), title.c_str(), message.c_str(), parentWindow()) != 0) {
        logWarning(kTag, "cannot show the message box (%s)", SDL_GetError());
    }
}

MessageBox::Hook MessageBox::setHook(Hook h) {
    Hook previous = std::move(hook());
    hook() = std::move(h);
    return previous;
}

void MessageBox::setParentWindow(SDL_Window* window) {
    parentWindow() = window;
}

}  // namespace engine
