// ScreenGraph: the one table from screen to scene builder. A screen leads on
// by naming its target (ScreenGraph::build(ScreenId::SelectMode)); a row with
// no builder is a screen that is not part of the game yet, and the caller
// stays where it is (or goes back to the main menu) with a log line.
//
// Every scene the table builds is a ScreenScene, which carries its ScreenId
// and its main layer, so the application shell finds the running screen by
// identifier instead of by numeric tags. Tests replace single rows with
// stand-ins and put the table back afterwards.
#pragma once

#include <functional>

#include "engine/scene/Scene.h"

namespace engine {
class Node;
}

enum class ScreenId {
    Splash,
    MainMenu,
    SelectMode,
    SelectStage,
    SelectLevel,
    Loading,
    Gameboard,
    Armory,
    Settings,
    Credits,
    Tutorial,
    MoreOptions,
    KeyBindings,
    Scores,
    PadBindings,
};
constexpr int kScreenCount = static_cast<int>(ScreenId::PadBindings) + 1;

// What a screen is opened with: the level address, for the screens that take
// one ((-1, -1) endless mode, (-2, -2) a tutorial opened from a menu).
struct ScreenArgs {
    int stage = 0;
    int level = 0;
};

// A scene holding one screen.
class ScreenScene : public engine::Scene {
  public:
    // screen may be null (its init failed): the scene is then empty.
    static ScreenScene* create(ScreenId id, engine::Node* screen);

    ScreenId screenId() const { return id_; }
    // What the screen was opened with, when the table built it.
    const ScreenArgs& args() const { return args_; }
    void setArgs(const ScreenArgs& args) { args_ = args; }
    engine::Node* screen() const { return screen_; }
    template <class T>
    T* screenAs() const {
        return dynamic_cast<T*>(screen_);
    }

    // Logs the screen shown ("showing the main menu"): a player's log, or a
    // test driving the game from outside, reads where the game is.
    void onEnter() override;

  private:
    ScreenId id_ = ScreenId::Splash;
    ScreenArgs args_;
    engine::Node* screen_ = nullptr;  // a child of this scene
};

class ScreenGraph {
  public:
    using Builder = std::function<engine::Scene*(const ScreenArgs&)>;

    // The screen's name for log lines ("mode selection").
    static const char* name(ScreenId id);
    // True when the screen is part of the game.
    static bool available(ScreenId id);
    // A new scene of the screen, or null (after a log line) when the screen is
    // not part of the game yet or could not be built.
    static engine::Scene* build(ScreenId id, const ScreenArgs& args = {});

    // The running scene when it is a screen of the table, else null.
    static ScreenScene* running();

    // Tests: one row replaced (an empty builder removes the screen), then the
    // table as the game has it.
    static void replaceForTests(ScreenId id, Builder builder);
    static void resetForTests();
};
