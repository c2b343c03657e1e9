// hollowstrike: the game on the desktop. Run with --help for the options.
#include <cstdio>
#include <string>
#include <vector>

#include "app/GameApplication.h"
#include "app/GameOptions.h"
#include "engine/platform/DesktopHost.h"
#include "engine/platform/HostOptions.h"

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

    GameApplication app;
    app.setOptions(options);
    std::vector<char*> rest{argv[0]};
    std::vector<std::string> keep = args;  // the host reads these
    for (std::string& a : keep) rest.push_back(a.data());
    const int code =
        engine::DesktopHost::main(static_cast<int>(rest.size()), rest.data(), app, HS_RESOURCE_DIR);
    return code == 0 ? app.exitCode() : code;
}
