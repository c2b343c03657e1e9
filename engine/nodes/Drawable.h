// Drawable: what every node that puts pixels on screen carries besides its
// Node state: the shader program it draws with and its blend function.
// Sprite, SpriteBatchNode, LayerColor and Label mix it in.
//
// The default program is the standard one for the node's kind (set by the
// node); the default blend is premultiplied alpha (ONE, ONE_MINUS_SRC_ALPHA),
// matching the premultiplied textures. Changing either only changes what the
// renderer batches the node with.
#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderProgram.h"

namespace engine {

class Drawable {
  public:
    virtual ~Drawable() = default;

    // Null restores the node's standard program.
    virtual void setShaderProgram(ShaderProgram* program);
    ShaderProgram* getShaderProgram() const { return program_.get(); }

    virtual void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    void setBlendFunc(std::uint32_t src, std::uint32_t dst) { setBlendFunc(BlendFunc{src, dst}); }
    BlendFunc getBlendFunc() const { return blend_; }

  protected:
    // The program a node of this kind uses by default.
    virtual ShaderProgram* defaultShaderProgram() const;

    RefPtr<ShaderProgram> program_;
    BlendFunc blend_ = BlendFunc::kAlphaPremultiplied;
};

}  // namespace engine
