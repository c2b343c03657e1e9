// ShadersHandler: the game's programs in the shared cache (see ShadersHandler.h).
#include "presentation/ShadersHandler.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"

using engine::ShaderCache;
using engine::ShaderProgram;

namespace {

constexpr const char* kTag = "Shaders";

struct ShaderFile {
    const char* file;
    const char* cacheName;
};

// In loading order. The light black and white deliberately lands under the
// same name as the plain one and replaces it in the cache; sprites that want
// the plain look compile their own program from the file.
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
    for (const ShaderFile& entry : kShaderFiles) {
        // A missing file reads as empty; the program then logs its failure
        // and the renderer draws its users with the standard program.
        std::string source = engine::FileUtils::getInstance()->getStringFromFile(entry.file);
        ShaderProgram* program = new ShaderProgram();
        program->initWithSources(ShaderProgram::positionTextureColorVertexShader(), source, entry.cacheName);
        cache->addProgram(program, entry.cacheName);
        program->addAttribute(ShaderProgram::kAttributeNamePosition, ShaderProgram::kAttribPosition);
        program->addAttribute(ShaderProgram::kAttributeNameTexCoord, ShaderProgram::kAttribTexCoord);
        program->link();
        program->updateUniforms();
        program->release();  // the cache holds it
    }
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
