// MenusFixture: the game launched on a canvas of a chosen size, with the
// screens that lie beyond the selection screens (the Armory, the game board,
// the settings) replaced by plain stand-ins, and the ways a player drives the
// screens: taps and drags on buttons and pictures, the back key, arrow keys
// and Enter through the desktop host's input path.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "engine/base/Create.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/MenuItem.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/HostInput.h"
#include "engine/runtime/Director.h"
#include "engine/runtime/KeypadDispatcher.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Layer.h"
#include "game_app/GameAppFixture.h"

namespace menustest {

// A screen of another part of the game: an empty layer whose back key pops
// it when it was pushed.
class StandIn : public engine::Layer {
  public:
    static engine::Scene* scene(ScreenId id, const ScreenArgs& args) {
        auto* layer = engine::createAutoreleased<StandIn>();
        layer->args = args;
        layer->setKeypadEnabled(true);
        return ScreenScene::create(id, layer);
    }
    void keyBackClicked() override {
        if (engine::Director::getInstance()->getSceneCount() > 1) engine::Director::getInstance()->popScene();
    }
    ScreenArgs args;
};

class MenusFixture : public gameapptest::GameAppFixture {
  protected:
    void SetUp() override {
        GameAppFixture::SetUp();
        standIn(ScreenId::Armory);
        standIn(ScreenId::Gameboard);
        standIn(ScreenId::Settings);
    }

    static void standIn(ScreenId id) {
        ScreenGraph::replaceForTests(id, [id](const ScreenArgs& a) { return StandIn::scene(id, a); });
    }

    // Launches the game on a frame of the given size in pixels; the intro runs.
    void launch(float width = 960, float height = 640) {
        engine::GLView::getInstance()->setFrameSize(width, height);
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        step(1);
    }

    // --- touches ---
    // A finger from a to b in a few moves, lifted at b (or held).
    static void drag(engine::Vec2 a, engine::Vec2 b, bool lift = true, int moves = 4) {
        engine::TouchDispatcher* touches = director()->getTouchDispatcher();
        touches->touchesBegan({{1, a}});
        for (int i = 1; i <= moves; ++i) {
            touches->touchesMoved({{1, a + (b - a) * (static_cast<float>(i) / moves)}});
            step(1);
        }
        if (lift) touches->touchesEnded({{1, b}});
    }
    // The world centre of a menu's first item (or of the given item).
    static engine::Vec2 centreOf(const engine::Node* item) {
        engine::Size s = item->getContentSize();
        return item->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    }
    static engine::MenuItem* item(const engine::Menu* menu, std::size_t index = 0) {
        return dynamic_cast<engine::MenuItem*>(menu->getChildren().at(index));
    }
    static void tapButton(const engine::Menu* menu, std::size_t index = 0) {
        tap(centreOf(item(menu, index)));
    }
    static bool backKey() { return director()->getKeypadDispatcher()->dispatchBackClicked(); }

    // --- keys, as the desktop host delivers them ---
    void key(SDL_Keycode sym) {
        for (Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.sym = sym;
            input.handleEvent(e);
        }
    }

    GameApplication app;
    engine::HostInput input{[](float fx, float fy) { return engine::Vec2(fx * 960.f, (1.f - fy) * 640.f); }};
};

}  // namespace menustest
