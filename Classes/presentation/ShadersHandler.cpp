// ShadersHandler: the game's programs in the shared cache (see ShadersHandler.h).
#include "presentation/ShadersHandler.h"

#include "engine/base/Log.h"
#include "engine/render/ShaderCache.h"

using engine::ShaderCache;

namespace {

constexpr const char* kTag = "Shaders";

struct ShaderFile {
    const char* file;
    const char* cacheName;
};

// In loading order. The light black and white deliberately lands under the
// same name as the plain one and replaces it in the cache; sprites that want
// the plain look ask the cache for the file's program.
constexpr ShaderFile kShaderFiles[] = {
    {"MonochromeFilter.fsh", ShadersHandler::kBlackAndWhite},
    {"LightMonochromeFilter.fsh", ShadersHandler::kBlackAndWhite},
    {"RuneFilter.fsh", ShadersHandler::kRune},
    {"HurtedFilter.fsh", ShadersHandler::kHurted},
};

bool gShadersLoaded = false;

}  // namespace

void ShadersHandler::loadShaders() {
    engine::logDebug(kTag, "Load SHADERS");
    gShadersLoaded = true;
    ShaderCache* cache = ShaderCache::getInstance();
    // The named entries are the cache's programs for the files, the same
    // ones filtered sprites draw with. A missing file is logged by the cache;
    // the renderer then draws its users with the standard program.
    for (const ShaderFile& entry : kShaderFiles)
        cache->addProgram(cache->getProgramForFragmentFile(entry.file), entry.cacheName);
}

void ShadersHandler::setShadersUnloaded() {
    gShadersLoaded = false;
}

void ShadersHandler::resetShaders() {
    if (gShadersLoaded) return;
    ShaderCache* cache = ShaderCache::getInstance();
    cache->purge();
    cache->loadDefaultShaders();
    loadShaders();
}

bool ShadersHandler::shadersLoaded() {
    return gShadersLoaded;
}

void ShadersHandler::resetForTests() {
    gShadersLoaded = false;
}
