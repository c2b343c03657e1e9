// The main of every test executable: headless drivers unless the caller chose
// others, and engine log lines kept quiet unless HS_LOG_LEVEL asks for them.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

// Under the leak sanitizer: the GL driver (Mesa's software rasteriser) keeps
// allocations for the life of the process, and SDL unloads it at quit, which
// leaves its frames unnamed. The driver libraries are pinned below so their
// frames keep their names, and their allocations are not reported.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:swrast_dri.so\n"
           "leak:kms_swrast_dri.so\n"
           "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:libLLVM\n"
           "leak:libgbm.so\n"
           "leak:libdbus-1.so\n"
           // The Java VM keeps its allocations for its lifetime.
           "leak:libjvm.so\n"
           "leak:libjli.so\n"
           "leak:libjava.so\n";
}

namespace {
void pinGraphicsDriver() {
    const char* libraries[] = {"libEGL_mesa.so.0", "libglapi.so.0", "libgbm.so.1",
                               "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"};
    for (const char* name : libraries) dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
}
}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    pinGraphicsDriver();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
