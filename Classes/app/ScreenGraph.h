// ScreenGraph: where the screens that lead on from the intro, the main menu
// and the loading screen are found. Each entry builds the target's scene; an
// empty entry means that screen is not part of the game yet, and the caller
// stays where it is (or goes back to the main menu) with a log line.
//
// The real screens take their entries here as they join the game; tests put
// stand-ins in their place.
#pragma once

#include <functional>

namespace engine {
class Scene;
}

class ScreenGraph {
  public:
    using SceneFactory = std::function<engine::Scene*()>;
    using LevelSceneFactory = std::function<engine::Scene*(int stage, int level)>;

    // Mode selection (the main menu's play button).
    static const SceneFactory& selectMode();
    static void setSelectMode(SceneFactory factory);
    // The settings screen (the main menu's settings button).
    static const SceneFactory& settings();
    static void setSettings(SceneFactory factory);
    // The game board for (stage, level), (-1, -1) for endless mode (the loading screen).
    static const LevelSceneFactory& gameboard();
    static void setGameboard(LevelSceneFactory factory);

    // Back to the screens the game has built in.
    static void resetForTests();
};
