// ShaderCache: named shader programs (see ShaderCache.h).
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"

namespace engine {

ShaderCache* ShaderCache::getInstance() {
    static ShaderCache cache;
    return &cache;
}

ShaderProgram* ShaderCache::makeStandard(const std::string& key) {
    const char* vs = nullptr;
    const char* fs = nullptr;
    if (key == kPositionTextureColor) {
        vs = ShaderProgram::positionTextureColorVertexShader();
        fs = ShaderProgram::positionTextureColorFragmentShader();
    } else if (key == kPositionColor) {
        vs = ShaderProgram::positionColorVertexShader();
        fs = ShaderProgram::positionColorFragmentShader();
    } else if (key == kPositionTexture) {
        vs = ShaderProgram::positionTextureVertexShader();
        fs = ShaderProgram::positionTextureFragmentShader();
    } else {
        return nullptr;
    }
    ShaderProgram* p = ShaderProgram::create(vs, fs, key);
    if (p) programs_[key] = p;
    return p;
}

void ShaderCache::loadDefaultShaders() {
    for (const char* key : {kPositionTextureColor, kPositionColor, kPositionTexture})
        if (!hasProgram(key)) makeStandard(key);
}

void ShaderCache::reloadDefaultShaders() {
    for (const char* key : {kPositionTextureColor, kPositionColor, kPositionTexture}) {
        auto it = programs_.find(key);
        if (it == programs_.end())
            makeStandard(key);
        else
            it->second->reload();
    }
}

ShaderProgram* ShaderCache::getProgram(const std::string& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    ShaderProgram* p = makeStandard(key);
    if (!p) logWarning("Shader", "no program named '%s' in the cache", key.c_str());
    return p;
}

void ShaderCache::addProgram(ShaderProgram* program, const std::string& key) {
    if (!program) {
        logWarning("Shader", "null program not added under '%s'", key.c_str());
        return;
    }
    if (program->getName().empty() || program->getName().rfind("program#", 0) == 0) program->setName(key);
    programs_[key] = program;
}

void ShaderCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

void ShaderCache::purge() {
    programs_.clear();
}

void ShaderCache::invalidateAll() {
    for (auto& entry : programs_) entry.second->invalidate();
}

}  // namespace engine
