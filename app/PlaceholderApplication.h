// PlaceholderApplication: what the desktop executable runs until the game's
// own application takes its place: the 960x640 canvas on the window and one
// plain scene, with the usual background and foreground handling.
#pragma once

#include "engine/platform/Application.h"

class PlaceholderApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
