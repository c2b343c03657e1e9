// HostOptions: the desktop host's command line.
//
//   --size WxH          window size in pixels (default 960x640); any phone or
//                       tablet size: 480x320, 800x480, 1024x768, 1920x1080...
//   --fullscreen        fill the desktop (the frame size is the desktop's)
//   --resources DIR     the resource tree (default: the built one)
//   --headless          SDL's offscreen video driver; no window on screen
//   --fixed-step        advance the game by the frame interval every frame
//                       instead of by the real clock
//   --screenshot FILE   after --frames frames (default 60) write a PNG of the
//                       window and quit; implies --fixed-step
//   --frames N          how many frames to run (also without --screenshot)
//   --help              the list above
#pragma once

#include <string>
#include <vector>

namespace engine {

struct HostOptions {
    int width = 960;
    int height = 640;
    bool fullscreen = false;
    std::string resourceRoot;
    bool headless = false;
    bool fixedStep = false;
    std::string screenshotPath;
    int frames = 0;  // 0: run until the window closes or the game ends
    bool help = false;
    bool sizeGiven = false;  // --size was on the command line
    // Where the window opens, in screen coordinates (not on the command line:
    // a game hands back the place it saved); kCentred lets the desktop decide.
    static constexpr int kCentred = -2147483647 - 1;
    int x = kCentred;
    int y = kCentred;

    // Parses argv[1..]; false (with a message in *error) on a bad option.
    bool parse(const std::vector<std::string>& args, std::string* error);
    bool parse(int argc, char** argv, std::string* error);

    // True when every frame advances by the frame interval.
    bool usesFixedStep() const { return fixedStep || headless || !screenshotPath.empty(); }

    static const char* usage();
};

}  // namespace engine
