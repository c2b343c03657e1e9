// SelectStageParts: what the three selection screens (mode, stage, level)
// share: the backdrop, the three corner buttons (back, Armory, tutorial),
// the menu music, opening the Armory or the tutorial on top of the screen,
// and leaving for the next screen.
//
// A screen that is not part of the game yet (its row of the screen table is
// empty) is never reached: the caller logs and stays where it is.
#pragma once

#include <functional>

#include "app/ScreenGraph.h"

namespace engine {
class Menu;
class Node;
class Ref;
}  // namespace engine

class SelectStageParts {
  public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr const char* kButtonSound = "fx_level_button.ogg";
    static constexpr const char* kMenuMusic = "bgm_mainMenu.ogg";
    static constexpr const char* kBackgroundPlist = "selectStage.plist";
    static constexpr const char* kMenusPlist = "menus.plist";
    static constexpr const char* kButtonsFont = "buttonsFont.fnt";
    static constexpr float kCaptionMargin = 15.f;
    static constexpr float kCornerMargin = 30.f;
    // Layouts are authored on the 960x640 reference, relative to the centre.
    static constexpr float kHalfWidth = 480.f;
    static constexpr float kHalfHeight = 320.f;

    struct CornerMenus {
        engine::Menu* back = nullptr;      // top left
        engine::Menu* armory = nullptr;    // top right
        engine::Menu* tutorial = nullptr;  // top centre
    };

    // The menu backdrop "selectStage.png", centred.
    static void showBackground(engine::Node* screen);
    // Back, Armory and tutorial buttons, each in its own menu, added to screen.
    static CornerMenus showCornerButtons(engine::Node* screen, Callback back, Callback armory,
                                         Callback tutorial);
    // The menu music, kept when it already plays; "fx_level_button.ogg" preloaded.
    static void startAudio();

    // Pushes the Armory, or the tutorial opened from a menu (-2, -2), with the
    // button sound. False (logged) when that screen is not there.
    static bool pushArmory(const char* from);
    static bool pushTutorial(const char* from);

    // Replaces the running scene with target's. With clear, the screen's
    // children go and the pictures nothing uses any more are dropped before
    // the target loads its own. False (logged, nothing changed) when the
    // target is not part of the game; a target that fails to build gives the
    // main menu.
    static bool leaveFor(engine::Node* screen, ScreenId target, const ScreenArgs& args, bool clear,
                         const char* from);
};
