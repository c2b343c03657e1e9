// SpriteBatchNode: one-texture sprite parent (see SpriteBatchNode.h).
#include "engine/nodes/SpriteBatchNode.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"

namespace engine {

// Keeps sprites of one texture under one parent and gives them a shared blend function and shader
// program. Both factories end in initWithTexture, which stores the texture that addChild compares
// each sprite against. Later blend or program changes are pushed down to the children, replacing
// what a sprite had set for itself.
SpriteBatchNode* SpriteBatchNode::create(const std::string& file, std::size_t capacity) {
    SpriteBatchNode* b = createAutoreleased<SpriteBatchNode>();
    if (b) b->initWithFile(file, capacity);
    return b;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, std::size_t capacity) {
    SpriteBatchNode* b = createAutoreleased<SpriteBatchNode>();
    if (b) b->initWithTexture(texture, capacity);
    return b;
}

SpriteBatchNode::SpriteBatchNode() {
    program_ = defaultShaderProgram();
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, std::size_t capacity) {
    texture_ = texture;
    // A capacity of 0 becomes kDefaultCapacity, 29. The number only sizes the reservation: a 30th
    // child still joins.
    capacity_ = capacity ? capacity : kDefaultCapacity;
    children_.reserve(capacity_);
    if (!texture) logWarning("SpriteBatch", "no texture: the batch accepts no sprites");
    return true;
}

bool SpriteBatchNode::initWithFile(const std::string& file, std::size_t capacity) {
    return initWithTexture(TextureCache::getInstance()->addImage(file), capacity);
}

void SpriteBatchNode::addChild(Node* child, int localZOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        logWarning("SpriteBatch", "only sprites can join a sprite batch; child ignored");
        return;
    }
    // Pointers are compared, so two texture objects holding the same picture do not match.
    if (sprite->getTexture() != texture_.get()) {
        logWarning("SpriteBatch", "sprite of texture '%s' refused by the batch of '%s'",
                   sprite->getTexture() ? sprite->getTexture()->getPath().c_str() : "(none)",
                   texture_ ? texture_->getPath().c_str() : "(none)");
        return;
    }
    // Reached only after both checks, so a refused sprite keeps its own blend function and
    // program.
    sprite->setBlendFunc(blend_);
    sprite->Drawable::setShaderProgram(program_.get());
    Node::addChild(child, localZOrder, tag);
}

void SpriteBatchNode::setBlendFunc(BlendFunc blend) {
    Drawable::setBlendFunc(blend);
    // Only direct children are visited; sprites nested deeper are not.
    for (Node* child : children_)
        if (auto* s = dynamic_cast<Sprite*>(child)) s->setBlendFunc(blend);
}

void SpriteBatchNode::setShaderProgram(ShaderProgram* program) {
    Drawable::setShaderProgram(program);
    // The qualified call skips any override in a Sprite subclass, and children get program_ as the
    // base call left it.
    for (Node* child : children_)
        if (auto* s = dynamic_cast<Sprite*>(child)) s->Drawable::setShaderProgram(program_.get());
}

}  // namespace engine
