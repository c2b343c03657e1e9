// BoardFixture: a real level on the real content, reached the way a player
// reaches it (the application launched straight into a level through the
// loading screen), with helpers to get past the sentences, drive the
// display's controls with touches and step the virtual clock.
#pragma once

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/ScreenGraph.h"
#include "board/Gameboard.h"
#include "engine/runtime/TouchDispatcher.h"
#include "game_app/GameAppFixture.h"
#include "hud/HeadUpDisplay.h"
#include "monsters/Monster.h"

namespace boardtest {

class BoardFixture : public gameapptest::GameAppFixture {
  protected:
    // Launches on a frame of width x height pixels into (stage, level)
    // ((-1, -1) endless) and waits for the board. Null when none came.
    Gameboard* startLevel(int stage, int level, int width = 960, int height = 640) {
        engine::GLView::getInstance()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        GameOptions options;
        options.startLevel = true;
        options.stage = stage;
        options.level = level;
        app.setOptions(options);
        if (!app.applicationDidFinishLaunching()) return nullptr;
        step(framesFor(0.2f));
        return board();
    }
    static Gameboard* board() {
        ScreenScene* scene = ScreenGraph::running();
        return scene && scene->screenId() == ScreenId::Gameboard ? scene->screenAs<Gameboard>() : nullptr;
    }
    // Confirms every sentence: the board is then playing.
    static void skipSentences(Gameboard* b) {
        while (b->getState() == StateDialog) b->nextDialog(nullptr);
    }
    // Lets the creatures through one by one until the level is lost.
    static void letCreaturesThroughToTheEnd(Gameboard* b) {
        while (b->getState() == StatePlaying) {
            if (!b->getMonsters().empty()) {
                engine::RefPtr<Monster> m = b->getMonsters().front();
                b->monsterHasLeftScreen(m.get());
            }
            step(1);
        }
    }
    static void touch(int id, engine::Vec2 p, int phase) {
        engine::TouchDispatcher* d = director()->getTouchDispatcher();
        if (phase == 0) d->touchesBegan({{id, p}});
        if (phase == 1) d->touchesMoved({{id, p}});
        if (phase == 2) d->touchesEnded({{id, p}});
    }
    static void tap(engine::Vec2 p, int id = 1) {
        touch(id, p, 0);
        touch(id, p, 2);
    }
    static engine::Vec2 centreOf(const engine::Node* n) {
        const engine::Rect box = n->getBoundingBox();
        engine::Vec2 p(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
        return n->getParent() ? n->getParent()->convertToWorldSpace(p) : p;
    }

    GameApplication app;
};

}  // namespace boardtest
