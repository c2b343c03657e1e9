// MessageBox: the system's modal message box, for the rare message the player
// must acknowledge. On the desktop it is SDL's simple message box over the
// game window; headless hosts (offscreen or dummy video) only log it, and
// tests install a hook that captures it instead of showing anything.
//
// Every message is also written to the log (tag "MessageBox"). show() returns
// when the player has dismissed the box (at once when it is only logged).
#pragma once

#include <functional>
#include <string>

struct SDL_Window;

namespace engine {

class MessageBox {
  public:
    enum class Kind { Information, Warning, Error };
    using Hook = std::function<void(const std::string& title, const std::string& message, Kind kind)>;

    static void show(const std::string& message, const std::string& title, Kind kind = Kind::Information);

    // Replaces the display with a hook (null restores the system box);
    // returns the previous hook.
    static Hook setHook(Hook hook);
    // The window the box belongs to (the host sets it; null for none).
    static void setParentWindow(SDL_Window* window);
};

}  // namespace engine
