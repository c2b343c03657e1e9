// ShaderCache: named shader programs (see ShaderCache.h).
#include "engine/render/ShaderCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

// Built on the first call; the static object lives until the process exits, so callers must not
// delete the pointer.
ShaderCache* ShaderCache::getInstance() {
    static ShaderCache cache;
    return &cache;
}

// Chooses the source pair by key and stores the built program in programs_, replacing an entry
// already there. Any other key gives null without a log line, which is left to getProgram.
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
    // create() hands back an auto-released program, so this entry is what keeps it alive. A failed
    // build is not stored, and the next request tries again.
    if (p) programs_[key] = p;
    return p;
}

void ShaderCache::loadDefaultShaders() {
    for (const char* key : {kPositionTextureColor, kPositionColor, kPositionTexture})
        if (!hasProgram(key)) makeStandard(key);
}

// An existing entry is rebuilt inside the same object, so nodes that hold its pointer pick up the
// new GL program without asking again.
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
    // A name the caller chose stays; only an empty or generated one, such as program#12, gives way
    // to the key.
    if (program->getName().empty() || program->getName().rfind("program#", 0) == 0) program->setName(key);
    programs_[key] = program;
}

void ShaderCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

// The results of initWithSources and link are ignored on purpose of the table: a program that
// fails is stored too, so later calls return it without fetching the file again.
ShaderProgram* ShaderCache::getProgramForFragmentFile(const std::string& file) {
    auto it = filePrograms_.find(file);
    if (it != filePrograms_.end()) return it->second.get();
    // The file lookup logs a missing file; an empty source then fails to
    // compile with its own log line, once.
    std::string source = FileUtils::getInstance()->getStringFromFile(file);
    RefPtr<ShaderProgram> program(new ShaderProgram());
    program->release();  // the RefPtr holds the only reference
    program->initWithSources(ShaderProgram::positionTextureColorVertexShader(), source, file);
    // Attribute locations take effect at link time, so these calls must come before link().
    program->addAttribute(ShaderProgram::kAttributeNamePosition, ShaderProgram::kAttribPosition);
    program->addAttribute(ShaderProgram::kAttributeNameColor, ShaderProgram::kAttribColor);
    program->addAttribute(ShaderProgram::kAttributeNameTexCoord, ShaderProgram::kAttribTexCoord);
    program->link();
    filePrograms_[file] = program;
    return program.get();
}

void ShaderCache::purge() {
    programs_.clear();
    filePrograms_.clear();
}

// Makes no GL call and keeps both tables, so held pointers stay valid; isUsable() then rebuilds
// each program on its next use.
void ShaderCache::invalidateAll() {
    for (auto& entry : programs_) entry.second->invalidate();
    for (auto& entry : filePrograms_) entry.second->invalidate();
}

}  // namespace engine
