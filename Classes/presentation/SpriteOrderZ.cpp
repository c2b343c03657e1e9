// SpriteOrderZ: depth-ordered field sprite with its own filter (see SpriteOrderZ.h).
#include "presentation/SpriteOrderZ.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/NotificationCenter.h"
#include "presentation/ShadersHandler.h"

namespace {
constexpr const char* kTag = "SpriteOrderZ";
}

SpriteOrderZ* SpriteOrderZ::createWithSpriteFrameName(const std::string& name) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->findSpriteFrame(name);
    if (!frame) {
        engine::logWarning(kTag, "Invalid spriteFrameName: %s", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

SpriteOrderZ* SpriteOrderZ::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    SpriteOrderZ* sprite = new SpriteOrderZ();
    if (!sprite->initWithSpriteFrame(frame)) {
        delete sprite;
        return nullptr;
    }
    sprite->autorelease();
    return sprite;
}

SpriteOrderZ::~SpriteOrderZ() {
    if (hasCustomProgram_)
        engine::NotificationCenter::getInstance()->removeObserver(this, kForegroundNotification);
}

void SpriteOrderZ::updateOrderZ() {
    float z = -getPositionY();
    // Positions far off the field (or not a number) must not overflow the int.
    constexpr float kLimit = 1e9f;
    if (!(z > -kLimit)) z = -kLimit;
    if (z > kLimit) z = kLimit;
    setLocalZOrder(static_cast<int>(z));
}

void SpriteOrderZ::initProgram(const std::string& file) {
    if (!hasCustomProgram_) {
        engine::NotificationCenter::getInstance()->addObserver(
            this, kForegroundNotification, [this](engine::Ref* sender) { listenBackToForeground(sender); });
    }
    programFile_ = file;
    hasCustomProgram_ = true;

    // The cache builds one program per file and shares it, so filtered
    // sprites batch; a missing file or a compile error is logged there and the
    // renderer then draws the sprite with the standard program.
    setShaderProgram(engine::ShaderCache::getInstance()->getProgramForFragmentFile(file));
}

void SpriteOrderZ::setDefaultProgram() {
    if (hasCustomProgram_)
        engine::NotificationCenter::getInstance()->removeObserver(this, kForegroundNotification);
    programFile_.clear();
    hasCustomProgram_ = false;
    setShaderProgram(
        engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::kPositionTextureColor));
}

void SpriteOrderZ::listenBackToForeground(engine::Ref*) {
    engine::logDebug(kTag, "back to the foreground: taking the sprite's program from the cache again");
    ShadersHandler::resetShaders();
    // The reset may have rebuilt the cache; the cache's current program for
    // the file is the one every other sprite with this look uses.
    if (hasCustomProgram_)
        setShaderProgram(engine::ShaderCache::getInstance()->getProgramForFragmentFile(programFile_));
}
