// Drawable: program and blend function of a drawing node (see Drawable.h).
#include "engine/nodes/Drawable.h"

#include "engine/render/ShaderCache.h"

namespace engine {

void Drawable::setShaderProgram(ShaderProgram* program) {
    program_ = program ? program : defaultShaderProgram();
}

ShaderProgram* Drawable::defaultShaderProgram() const {
    return ShaderCache::getInstance()->getProgram(ShaderCache::kPositionTextureColor);
}

}  // namespace engine
