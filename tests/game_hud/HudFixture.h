// HudFixture: a head-up display in a running scene on a canvas fitted like the
// game's, a delegate that records every report, and finger helpers that go
// through the engine's touch dispatcher.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "engine/io/FileUtils.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/GLView.h"
#include "engine/runtime/Accelerometer.h"
#include "engine/runtime/TouchDispatcher.h"
#include "engine/scene/Scene.h"
#include "game_app/GameAppFixture.h"
#include "hud/HeadUpDisplay.h"
#include "hud/HeadUpDisplayDelegate.h"
#include "settings/UserSettings.h"

namespace hudtest {

// Every report as one line: "move 480,320", "press 0", "release 2", "shake",
// "calm", "released", "pause", "ended".
class RecordingDelegate : public HeadUpDisplayDelegate {
  public:
    void crosshairMove(engine::Vec2 p) override {
        char line[64];
        std::snprintf(line, sizeof line, "move %g,%g", p.x, p.y);
        reports.emplace_back(line);
    }
    void actionButtonPressed(ActionButtonType b) override { reports.push_back("press " + std::to_string(b)); }
    void actionButtonReleased(ActionButtonType b) override {
        reports.push_back("release " + std::to_string(b));
    }
    void deviceIsBeingShaken() override { reports.emplace_back("shake"); }
    void deviceHasStoppedShaking() override { reports.emplace_back("calm"); }
    void allButtonsReleased() override { reports.emplace_back("released"); }
    void pauseGame(engine::Node*) override { reports.emplace_back("pause"); }
    void touchingScreenEnded() override { reports.emplace_back("ended"); }

    // The reports since the last call.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(reports);
        return out;
    }
    std::vector<std::string> reports;
};

struct Equipment {
    bool leftHanded = false;
    int specialWeapon = SpecialWeaponTypeGrenade;
    int specialSkill = SpecialSkillTypeBombardment;
};

class HudFixture : public gameapptest::GameAppFixture {
  protected:
    // The canvas the game would fit to a frame of that many pixels.
    void useFrame(int width, int height) {
        const GameApplication::CanvasFit fit = GameApplication::fitCanvas(engine::Size(width, height));
        engine::GLView::getInstance()->setFrameSize(width, height);
        engine::GLView::getInstance()->setDesignResolutionSize(fit.designSize.width, fit.designSize.height,
                                                               engine::ResolutionPolicy::NoBorder);
        engine::FileUtils::getInstance()->setSearchPaths({fit.resources->directory, "Shaders"});
        director()->setContentScaleFactor(fit.contentScaleFactor);
    }

    HeadUpDisplay* start(const Equipment& e = Equipment()) {
        UserSettings* s = UserSettings::sharedInstance();
        s->setLeftHanded(e.leftHanded);
        s->setDefaultSpecialWeapon(e.specialWeapon);
        s->setDefaultSpecialSkill(e.specialSkill);
        engine::Scene* scene = engine::Scene::create();
        hud = HeadUpDisplay::create();
        EXPECT_NE(hud, nullptr);
        hud->setDelegate(&delegate);
        scene->addChild(hud);
        if (director()->getRunningScene())
            director()->replaceScene(scene);
        else
            director()->runWithScene(scene);
        step(1);
        return hud;
    }

    static engine::TouchDispatcher* touches() { return director()->getTouchDispatcher(); }
    static void down(int id, engine::Vec2 p) { touches()->touchesBegan({{id, p}}); }
    static void move(int id, engine::Vec2 p) { touches()->touchesMoved({{id, p}}); }
    static void up(int id, engine::Vec2 p = engine::Vec2()) { touches()->touchesEnded({{id, p}}); }
    static void cancel(int id, engine::Vec2 p = engine::Vec2()) { touches()->touchesCancelled({{id, p}}); }
    // The middle of a control.
    static engine::Vec2 centre(const engine::Node* n) {
        const engine::Rect r = n->getBoundingBox();
        return {r.midX(), r.midY()};
    }
    static engine::Size win() { return director()->getWinSize(); }
    // The newest temporary light (lights are the layer's children at depth 0).
    engine::Sprite* newestLight() const {
        engine::Sprite* light = nullptr;
        for (engine::Node* n : hud->getChildren())
            if (n->getLocalZOrder() == 0)
                if (auto* s = dynamic_cast<engine::Sprite*>(n)) light = s;
        return light;
    }

    HeadUpDisplay* hud = nullptr;
    RecordingDelegate delegate;
};

}  // namespace hudtest
