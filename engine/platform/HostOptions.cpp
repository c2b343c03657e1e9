/*
 * Reads the desktop command line into the fields of HostOptions. The argv overload copies the
 * arguments and hands them to the vector overload, which walks them once from left to right and
 * stops at the first bad one. Fields are written as they are read, so those set before a failure
 * keep their new values. The frame default depends on two options and is settled after the walk.
 */
#include "engine/platform/HostOptions.h"

#include <charconv>

namespace engine {

namespace {

constexpr int kMaxSide = 16384;      // beyond any screen and any GL implementation's limit
constexpr int kMaxFrames = 1 << 24;  // a few days at 60 frames a second
constexpr int kDefaultScreenshotFrames = 60;

bool parseInt(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, out);
    // The whole text must be a number: "60x", "+60" and an empty string fail, and so does a value
    // too big for int. Negative numbers pass, so callers check the range.
    return result.ec == std::errc() && result.ptr == end;
}

bool parseSize(const std::string& text, int& w, int& h) {
    // Splits at the first x only, so "480x320x2" is refused because "320x2" is not a number.
    std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    return parseInt(text.substr(0, x), w) && parseInt(text.substr(x + 1), h) && w > 0 && h > 0 &&
           w <= kMaxSide && h <= kMaxSide;
}

}  // namespace

const char* HostOptions::usage() {
    return "options:\n"
           "  --size WxH          window size in pixels (default 960x640), e.g. 480x320, 1024x768\n"
           "  --fullscreen        fill the desktop\n"
           "  --resources DIR     the resource tree\n"
           "  --headless          no window on screen (SDL offscreen video)\n"
           "  --fixed-step        advance the game by the frame interval every frame\n"
           "  --screenshot FILE   write a PNG of the window after --frames frames and quit\n"
           "  --frames N          number of frames to run (default 60 with --screenshot)\n"
           "  --help              this list\n";
}

bool HostOptions::parse(const std::vector<std::string>& args, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return false;
    };
    bool framesGiven = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            // Moves i past the value so that the loop does not read it as an option. A value that
            // begins with dashes is accepted as it stands.
            out = args[++i];
            return true;
        };
        std::string text;
        if (arg == "--size") {
            if (!value(text) || !parseSize(text, width, height)) {
                return fail("--size needs WIDTHxHEIGHT in pixels, each 1.." + std::to_string(kMaxSide));
            }
            sizeGiven = true;
        } else if (arg == "--fullscreen") {
            fullscreen = true;
        } else if (arg == "--resources") {
            if (!value(resourceRoot) || resourceRoot.empty()) return fail("--resources needs a folder");
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--fixed-step") {
            fixedStep = true;
        } else if (arg == "--screenshot") {
            if (!value(screenshotPath) || screenshotPath.empty())
                return fail("--screenshot needs a file name");
        } else if (arg == "--frames") {
            if (!value(text) || !parseInt(text, frames) || frames < 1 || frames > kMaxFrames) {
                return fail("--frames needs a number from 1 to " + std::to_string(kMaxFrames));
            }
            framesGiven = true;
        } else if (arg == "--help" || arg == "-h") {
            // Parsing goes on, so a bad option after --help still fails.
            help = true;
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    // Done after the loop so that the order of the two options does not matter: --frames 10 counts
    // before or after --screenshot.
    if (!screenshotPath.empty() && !framesGiven) frames = kDefaultScreenshotFrames;
    return true;
}

bool HostOptions::parse(int argc, char** argv, std::string* error) {
    std::vector<std::string> args;
    // Skips argv[0], the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse(args, error);
}

}  // namespace engine
