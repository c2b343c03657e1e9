// ScreenGraph: the table of screens (see ScreenGraph.h).
#include "app/ScreenGraph.h"

#include <array>

#include "armory/Armory.h"
#include "board/Gameboard.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "menus/Credits.h"
#include "menus/KeyBindingsScreen.h"
#include "menus/Loading.h"
#include "menus/MainMenu.h"
#include "menus/MoreOptions.h"
#include "menus/Scores.h"
#include "menus/SelectLevel.h"
#include "menus/SelectMode.h"
#include "menus/SelectStage.h"
#include "menus/Settings.h"
#include "menus/Splash.h"
#include "menus/Tutorial.h"

namespace {

constexpr const char* kTag = "ScreenGraph";

// The name is used for log lines whether or not the screen can be built, so it is filled in even
// for a row without a builder.
struct Row {
    const char* name;
    ScreenGraph::Builder build;  // empty: not part of the game yet
};
using Table = std::array<Row, kScreenCount>;

// One row per screen, in ScreenId order. A screen joins the game by filling
// its row.
Table builtIn() {
    // Rows are found by position, so their order must match ScreenId. Too many rows fail to
    // compile, but a forgotten last one would leave a null name and an empty builder.
    return Table{{
        {"the intro", [](const ScreenArgs&) { return Splash::scene(); }},
        {"the main menu", [](const ScreenArgs&) { return MainMenu::scene(); }},
        {"mode selection", [](const ScreenArgs&) { return SelectMode::scene(); }},
        {"stage selection", [](const ScreenArgs& a) { return SelectStage::scene(a.stage); }},
        {"level selection", [](const ScreenArgs& a) { return SelectLevel::scene(a.stage); }},
        {"the loading screen", [](const ScreenArgs& a) { return Loading::scene(a.stage, a.level); }},
        {"the game board", [](const ScreenArgs& a) { return Gameboard::scene(a.stage, a.level); }},
        {"the Armory", [](const ScreenArgs&) { return Armory::scene(); }},
        {"the settings screen", [](const ScreenArgs&) { return Settings::scene(); }},
        {"the credits", [](const ScreenArgs&) { return Credits::scene(); }},
        {"the tutorial", [](const ScreenArgs& a) { return Tutorial::scene(a.stage, a.level); }},
        {"more options", [](const ScreenArgs&) { return MoreOptions::scene(); }},
        {"the key bindings", [](const ScreenArgs&) { return KeyBindingsScreen::scene(); }},
        {"the scores", [](const ScreenArgs&) { return Scores::scene(); }},
        {"the gamepad bindings",
         [](const ScreenArgs&) { return KeyBindingsScreen::scene(InputDevice::Pad); }},
    }};
}

// Built on first use, so it does not depend on the order in which files initialise their globals.
// The reference is writable, which the test functions use.
Table& table() {
    static Table t = builtIn();
    return t;
}

// The id is used as an index without a range check; it must be one of the enumerators.
Row& row(ScreenId id) {
    return table()[static_cast<std::size_t>(id)];
}

}  // namespace

ScreenScene* ScreenScene::create(ScreenId id, engine::Node* screen) {
    ScreenScene* scene = engine::createAutoreleased<ScreenScene>();
    if (!scene) return nullptr;
    scene->id_ = id;
    // A plain pointer: addChild() below is what keeps the layer alive with the scene.
    scene->screen_ = screen;
    if (screen) scene->addChild(screen);
    return scene;
}

void ScreenScene::onEnter() {
    engine::Scene::onEnter();
    engine::logInfo(kTag, "showing %s", ScreenGraph::name(id_));
}

const char* ScreenGraph::name(ScreenId id) {
    return row(id).name;
}

// An empty std::function converts to false, so this tells whether build() has something to call.
bool ScreenGraph::available(ScreenId id) {
    return static_cast<bool>(row(id).build);
}

engine::Scene* ScreenGraph::build(ScreenId id, const ScreenArgs& args) {
    const Row& r = row(id);
    if (!r.build) {
        engine::logWarning(kTag, "%s is not part of the game yet", r.name);
        return nullptr;
    }
    engine::Scene* scene = r.build(args);
    // The arguments are stored on the scene so that the application can later build the same
    // screen again on a new canvas.
    if (!scene)
        engine::logWarning(kTag, "%s could not be built (stage %d, level %d)", r.name, args.stage,
                           args.level);
    else if (auto* screen = dynamic_cast<ScreenScene*>(scene))
        screen->setArgs(args);
    return scene;
}

// The cast turns both cases, no running scene and a scene of another class, into null.
ScreenScene* ScreenGraph::running() {
    return dynamic_cast<ScreenScene*>(engine::Director::getInstance()->getRunningScene());
}

// The name stays as it was, so log lines still fit the row.
void ScreenGraph::replaceForTests(ScreenId id, Builder builder) {
    row(id).build = std::move(builder);
}

void ScreenGraph::resetForTests() {
    // Replaces the whole table, undoing any number of replaced rows at once.
    table() = builtIn();
}
