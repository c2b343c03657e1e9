// hollowstrike in a web page. The page's query string holds the same game
// options as the desktop command line (?level=1-3&autoplay=7 is
// --level 1-3 --autoplay 7); the page and its tests read the game's state
// through the few functions exported below.
#include <emscripten.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "app/ScreenGraph.h"
#include "engine/base/Log.h"
#include "engine/platform/BrowserHost.h"
#include "settings/UserSettings.h"

namespace {

// The packed resources sit here in the page's file system.
constexpr const char* kResourceFolder = "/resources";

GameApplication* gApp = nullptr;

// clang-format off
// "?level=1-3&autoplay=7&endless" -> "--level", "1-3", "--autoplay", "7", "--endless".
EM_JS(char*, hs_query_arguments, (), {
    var out = [];
    new URLSearchParams(location.search).forEach(function(value, key) {
        out.push("--" + key);
        if (value !== "") out.push(value);
    });
    var text = out.join("\n");
    var size = lengthBytesUTF8(text) + 1;
    var copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});
// clang-format on

std::vector<std::string> queryArguments() {
    std::vector<std::string> args;
    char* text = hs_query_arguments();
    std::string all = text ? text : "";
    std::free(text);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string::npos) end = all.size();
        args.push_back(all.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace

extern "C" {

// The running screen (ScreenId), or -1 before the first or between screens.
EMSCRIPTEN_KEEPALIVE int hs_screen() {
    ScreenScene* scene = ScreenGraph::running();
    return scene ? static_cast<int>(scene->screenId()) : -1;
}

// The game's exit status once it has ended (an automatic run: 10 won, 11 died, 12 human killed).
EMSCRIPTEN_KEEPALIVE int hs_exit_code() {
    return gApp ? gApp->exitCode() : 1;
}

// What the saves hold for one level (stage and level from 1): its stars.
EMSCRIPTEN_KEEPALIVE int hs_level_stars(int stage, int level) {
    return UserSettings::sharedInstance()->starsForLevel(stage - 1, level - 1);
}

EMSCRIPTEN_KEEPALIVE int hs_levels_completed() {
    return UserSettings::sharedInstance()->totalLevelsCompleted();
}

// Frames the host has run (frame rates are measured with it).
EMSCRIPTEN_KEEPALIVE int hs_frames() {
    engine::BrowserHost* host = engine::BrowserHost::current();
    return host ? static_cast<int>(host->framesRun()) : 0;
}

EMSCRIPTEN_KEEPALIVE int hs_saves_written() {
    engine::BrowserHost* host = engine::BrowserHost::current();
    return host ? static_cast<int>(host->savesWritten()) : 0;
}

}  // extern "C"

int main() {
    std::vector<std::string> args = queryArguments();
    GameOptions options;
    std::string error;
    if (!options.take(args, &error)) {
        engine::logError("Page", "%s", error.c_str());
        return 2;
    }
    for (const std::string& a : args) engine::logWarning("Page", "option '%s' is not used in a browser", a.c_str());

    // Both live as long as the page.
    gApp = new GameApplication();
    gApp->setOptions(options);
    engine::HostOptions host;
    host.resourceRoot = kResourceFolder;
    auto* browser = new engine::BrowserHost(host);
    browser->setLaunchGate([](engine::Size frame) {
        // The HD pictures are only fetched for a canvas that uses them.
        const GameApplication::CanvasFit fit = GameApplication::fitCanvas(frame);
        return EM_ASM_INT({ return Module.hsNeedPictures(UTF8ToString($0)) ? 1 : 0; },
                          fit.resources->directory) != 0;
    });
    browser->start(*gApp);
    return 0;
}
