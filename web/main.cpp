// hollowstrike in a web page. The page's query string holds the same game
// options as the desktop command line (?level=1-3&autoplay=7 is
// --level 1-3 --autoplay 7); the page and its tests read the game's state
// through the few functions exported below.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "app/ScreenGraph.h"
#include "board/Gameboard.h"
#include "engine/base/Log.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/BrowserHost.h"
#include "engine/platform/GLView.h"
#include "engine/runtime/Director.h"
#include "hud/HeadUpDisplay.h"
#include "settings/UserSettings.h"
#include "weapons/Weapon.h"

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

// The board of the running scene, if it is one.
Gameboard* runningBoard() {
    ScreenScene* scene = ScreenGraph::running();
    return scene && scene->screenId() == ScreenId::Gameboard ? scene->screenAs<Gameboard>() : nullptr;
}

// Rounds the weapon has fired on the running board, counted every frame from
// its magazine: a page reading the magazine now and then misses a shot
// whose reload was over before it looked.
struct RoundCounter {
    const Gameboard* board = nullptr;
    int ammo = 0;
    int fired = 0;

    void frame() {
        const Gameboard* now = runningBoard();
        const int left = now && now->getWeapon() ? now->getWeapon()->getAmmo() : 0;
        if (now != board) {
            board = now;
            fired = 0;
        } else if (left < ammo) {
            fired += ammo - left;
        }
        ammo = left;
    }
};
RoundCounter gRounds;

// A canvas point as a page (CSS) pixel, y down.
engine::Vec2 pagePixel(engine::Vec2 canvasPoint) {
    const engine::Vec2 frame = engine::GLView::getInstance()->convertCanvasToFramePixel(canvasPoint);
    const double ratio = emscripten_get_device_pixel_ratio();
    return engine::Vec2(static_cast<float>(frame.x / ratio), static_cast<float>(frame.y / ratio));
}

// A node's box as a page rectangle: "[left, top, right, bottom]".
std::string pageRect(const engine::Node* node) {
    if (!node || !node->getParent()) return "null";
    const engine::Rect box = node->getBoundingBox();
    const engine::Node* parent = node->getParent();
    const engine::Vec2 a = pagePixel(parent->convertToWorldSpace(box.origin));
    const engine::Vec2 b = pagePixel(parent->convertToWorldSpace(engine::Vec2(box.maxX(), box.maxY())));
    char text[96];
    std::snprintf(text, sizeof text, "[%.1f,%.1f,%.1f,%.1f]", a.x, b.y, b.x, a.y);
    return text;
}

// The first item of a menu: the button of a sentence, "resume" in the pause menu.
const engine::Node* firstItem(const engine::Node* menu) {
    return menu && menu->getChildrenCount() > 0 ? menu->getChildren()[0] : nullptr;
}

// The menu of the sentence shown over the board, if any.
const engine::Node* sentenceMenu(const Gameboard* board) {
    const engine::Node* overlay = board->getOverlayLayer();
    if (!overlay) return nullptr;
    for (const engine::Node* child : overlay->getChildren())
        if (dynamic_cast<const engine::Menu*>(child)) return child;
    return nullptr;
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

// The level on the board, as JSON (page pixels, y down), or null: where its
// pad and fire button are, where the crosshair is, the rounds left in the
// magazine and fired on this board, whether the game's clock is stopped, and where the buttons of a
// sentence or of the pause menu ("resume") are while one is up.
EMSCRIPTEN_KEEPALIVE const char* hs_board() {
    static std::string json;
    Gameboard* board = runningBoard();
    HeadUpDisplay* hud = board ? board->getHud() : nullptr;
    if (!hud) return "null";
    const engine::Vec2 crosshair = pagePixel(hud->convertToWorldSpace(hud->getCrosshairPosition()));
    char head[256];
    std::snprintf(
        head, sizeof head,
        "{\"state\":%d,\"clockStopped\":%s,\"ammo\":%d,\"roundsFired\":%d,"
        "\"crosshair\":[%.1f,%.1f],",
        static_cast<int>(board->getState()), engine::Director::getInstance()->isPaused() ? "true" : "false",
        board->getWeapon() ? board->getWeapon()->getAmmo() : -1, gRounds.fired, crosshair.x, crosshair.y);
    json = head;
    json += "\"pad\":" + pageRect(hud->getControlPad());
    json += ",\"fire\":" + pageRect(hud->getShootButton());
    json += ",\"sentenceButton\":" + pageRect(firstItem(sentenceMenu(board)));
    json += ",\"resumeButton\":" + pageRect(firstItem(board->getPauseMenu())) + "}";
    return json.c_str();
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
    for (const std::string& a : args)
        engine::logWarning("Page", "option '%s' is not used in a browser", a.c_str());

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
    browser->setFrameObserver([] { gRounds.frame(); });
    browser->start(*gApp);
    return 0;
}
