// hollowstrike: the game on the desktop. Run with --help for the options.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "engine/base/Log.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostOptions.h"
#include "settings/UserSettings.h"

namespace {

// The resource tree when --resources is not given: an installed game reads the
// one beside it (<prefix>/share/hollowstrike/Resources from <prefix>/bin), so
// it starts from any folder and the prefix can move; a game run from its build
// folder reads the tree that build generated.
std::string defaultResources() {
#ifdef HS_RESOURCES_FROM_BINDIR
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = (self.parent_path() / HS_RESOURCES_FROM_BINDIR).lexically_normal();
        if (fs::is_directory(installed, ec)) {
            engine::logInfo("Game", "resources: %s", installed.c_str());
            return installed.string();
        }
    }
#endif
    return HS_RESOURCE_DIR;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "hollowstrike";
    std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    GameOptions options;
    std::string error;
    if (!options.take(args, &error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    for (const std::string& a : args)
        if (a == "--help") {
            std::printf("usage: %s [options]\n%s%s", program, engine::HostOptions::usage(),
                        GameOptions::usage());
            return 0;
        }

    bool resourcesGiven = false;
    for (const std::string& a : args) resourcesGiven = resourcesGiven || a == "--resources";

    GameApplication app;
    app.setOptions(options);
    std::vector<char*> rest{argv[0]};
    std::vector<std::string> keep = args;  // the host reads these
    for (std::string& a : keep) rest.push_back(a.data());
    // The window opens as the player left it, unless the command line says
    // otherwise; runs that write pictures or have no window keep theirs.
    auto prepare = [](engine::HostOptions& host) {
        if (host.headless || !host.screenshotPath.empty()) return;
        const UserSettings* saved = UserSettings::sharedInstance();
        if (!host.sizeGiven && saved->windowPlace().width > 0) {
            host.width = saved->windowPlace().width;
            host.height = saved->windowPlace().height;
            host.x = saved->windowPlace().x;
            host.y = saved->windowPlace().y;
        }
        if (!host.sizeGiven) host.fullscreen = host.fullscreen || saved->fullscreen();
    };
    auto closing = [](const engine::DesktopHost& host) {
        if (host.options().headless || !host.options().screenshotPath.empty()) return;
        const engine::DesktopHost::WindowPlace place = host.windowPlace();
        UserSettings* settings = UserSettings::sharedInstance();
        UserSettings::Batch batch;
        settings->setFullscreen(place.fullscreen);
        settings->setWindowPlace({place.x, place.y, place.width, place.height});
    };
    const int code = engine::DesktopHost::main(static_cast<int>(rest.size()), rest.data(), app,
                                               resourcesGiven ? std::string() : defaultResources(),
                                               prepare, closing);
    return code == 0 ? app.exitCode() : code;
}
