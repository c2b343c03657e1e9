// GameApplication: the game's side of the application lifecycle. At launch it
// fits the 960x640 design canvas to the screen, picks the picture set ("SD" or
// "HD"), sets the search paths, the content scale and the frame interval,
// signs in to the leaderboards and runs the intro. Going to the background
// marks the shaders for rebuilding, pauses the director and the music, and
// pauses a level in play; coming back resumes the music and, unless a level
// was in play (the player resumes it from the pause menu), the director.
#pragma once

#include <memory>

#include "app/GameOptions.h"
#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

class AutoPlayer;
class DesktopControls;
class GameboardLifecycle;

class GameApplication : public engine::Application {
  public:
    // A picture set: the canvas size its pictures are drawn for, in pixels,
    // and the resource folder that holds them.
    struct ResourceSet {
        engine::Size size;
        char directory[100];
    };
    static const ResourceSet kSmallResources;  // 480x320, "SD"
    static const ResourceSet kLargeResources;  // 960x640, "HD"

    // Every layout is authored for this canvas and centred on the real one.
    static constexpr float kDesignWidth = 960.f;
    static constexpr float kDesignHeight = 640.f;
    // Frames of screens no taller than this use the small set.
    static constexpr float kSmallSetMaxFrameHeight = 320.f;

    // How a frame of the given size in pixels is fitted.
    struct CanvasFit {
        engine::Size designSize;  // the canvas in points, with the frame's aspect
        bool widthKept = false;   // 960 kept (narrower than 3:2), else 640 kept
        const ResourceSet* resources = nullptr;
        float contentScaleFactor = 1.f;
    };
    static CanvasFit fitCanvas(engine::Size frameSize);

    // What the command line asked for (a level to start, the automatic player).
    void setOptions(const GameOptions& options) { options_ = options; }
    const GameOptions& options() const { return options_; }
    // The process's exit code once the host's loop has ended: 0, or the
    // outcome of an automatic run.
    int exitCode() const { return exitCode_; }
    void setExitCode(int code) { exitCode_ = code; }

    GameApplication();
    ~GameApplication() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // The window changed size: the canvas is fitted to the new frame again.
    // A menu is built anew on the new canvas at once; a level, the intro,
    // the loading screen and a screen pushed over another keep their canvas,
    // shown whole inside the new frame (bands beside it), until the next
    // screen takes over, which gets the new canvas.
    void applicationDidChangeFrameSize() override;

    // The board of the running scene when that scene is a level being played;
    // null otherwise.
    static GameboardLifecycle* boardInPlay();

  private:
    // --autoplay: the automatic player drives the board each frame and the
    // game ends with the level, its outcome as the exit code.
    void autoplayFrame(float dt);
    // Fits the canvas to the frame with the picture set chosen at launch.
    void applyFit(engine::Size frame);
    // Whether the running screen may be built again on a new canvas.
    static bool runningScreenRebuildable();
    // A refit waiting for a screen that can take it, checked every frame.
    void refitWhenPossible();

    // The picture set chosen at launch: the textures in the caches are its.
    const ResourceSet* resources_ = nullptr;
    bool refitPending_ = false;

    std::unique_ptr<AutoPlayer> autoPlayer_;
    // Mouse, keys and gamepads in a level, stepped every frame.
    std::unique_ptr<DesktopControls> desktopControls_;
    GameOptions options_;
    int exitCode_ = 0;
};
