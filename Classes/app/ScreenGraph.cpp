// ScreenGraph: the scene builders of the screens that follow (see ScreenGraph.h).
#include "app/ScreenGraph.h"

namespace {

struct Entries {
    ScreenGraph::SceneFactory selectMode;
    ScreenGraph::SceneFactory settings;
    ScreenGraph::LevelSceneFactory gameboard;
};

// The screens the game has so far; the ones still to come stay empty.
Entries builtIn() {
    return Entries{};
}

Entries& entries() {
    static Entries e = builtIn();
    return e;
}

}  // namespace

const ScreenGraph::SceneFactory& ScreenGraph::selectMode() {
    return entries().selectMode;
}
void ScreenGraph::setSelectMode(SceneFactory factory) {
    entries().selectMode = std::move(factory);
}

const ScreenGraph::SceneFactory& ScreenGraph::settings() {
    return entries().settings;
}
void ScreenGraph::setSettings(SceneFactory factory) {
    entries().settings = std::move(factory);
}

const ScreenGraph::LevelSceneFactory& ScreenGraph::gameboard() {
    return entries().gameboard;
}
void ScreenGraph::setGameboard(LevelSceneFactory factory) {
    entries().gameboard = std::move(factory);
}

void ScreenGraph::resetForTests() {
    entries() = builtIn();
}
