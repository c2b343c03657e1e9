// Splash: the intro shown at start. The logo fades in and out, then two story
// pictures with their captions play to the intro music, and the main menu
// follows. Every step starts the next one by a timed call; once the intro has
// been seen through, a touch, any key or any gamepad button skips straight to
// the main menu.
//
// Timeline: logo 3 s (fade in 0.3, hold 1.7, fade out 1) -> first picture with
// the first caption 6.5 s -> the second caption alone 3 s -> second picture
// 1.8 s -> main menu; 14.3 s in all.
#pragma once

#include "engine/platform/ControlInput.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Scene;
class Sprite;
class Touch;
}  // namespace engine

class Splash : public engine::Layer {
  public:
    static constexpr float kLogoFadeIn = 0.3f;
    static constexpr float kLogoHold = 1.7f;
    static constexpr float kLogoFadeOut = 1.f;
    static constexpr float kFirstPicture = 6.5f;
    static constexpr float kSecondCaption = 3.f;
    static constexpr float kSecondPicture = 1.8f;

    static Splash* create();
    static engine::Scene* scene();

    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The steps of the intro, in order.
    void loadIntro1();
    void showText1();
    void loadIntro2();
    void loadMainMenu();

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    // A key or pad button pressed: skips as a touch does; true when it did.
    bool onControl(const engine::ControlEvent& event);

    engine::Sprite* picture() const { return picture_; }
    engine::Label* caption() const { return caption_; }

  private:
    void after(float seconds, void (Splash::*step)());
    void skip();

    engine::Sprite* picture_ = nullptr;  // child: the logo, then the story pictures
    engine::Label* caption_ = nullptr;   // child
    bool leaving_ = false;
    engine::ControlInput::Hook previousHook_;  // given back on exit
    bool hooked_ = false;
};
