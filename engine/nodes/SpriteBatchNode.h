// SpriteBatchNode: a parent for many sprites of one texture (a sheet page)
// that draws them all in one GL call.
//
// Children must be sprites showing that texture; anything else is refused
// with a log line. Children take the batch's program and blend function, so
// the renderer merges their quads into one batch (z-order among them is kept).
#pragma once

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Drawable.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteBatchNode : public Node, public Drawable {
  public:
    static constexpr std::size_t kDefaultCapacity = 29;

    static SpriteBatchNode* create(const std::string& file, std::size_t capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, std::size_t capacity = kDefaultCapacity);

    SpriteBatchNode();
    bool initWithTexture(Texture2D* texture, std::size_t capacity);
    bool initWithFile(const std::string& file, std::size_t capacity);

    Texture2D* getTexture() const { return texture_.get(); }
    void setTexture(Texture2D* texture) { texture_ = texture; }
    std::size_t getCapacity() const { return capacity_; }

    using Node::addChild;
    void addChild(Node* child, int localZOrder, int tag) override;
    void setBlendFunc(BlendFunc blend) override;
    void setShaderProgram(ShaderProgram* program) override;

  private:
    RefPtr<Texture2D> texture_;
    std::size_t capacity_ = kDefaultCapacity;
};

}  // namespace engine
