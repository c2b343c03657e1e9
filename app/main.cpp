// hollowstrike: the game on the desktop. Run with --help for the options.
#include "app/GameApplication.h"
#include "engine/platform/DesktopHost.h"

int main(int argc, char** argv) {
    GameApplication app;
    return engine::DesktopHost::main(argc, argv, app, HS_RESOURCE_DIR);
}
