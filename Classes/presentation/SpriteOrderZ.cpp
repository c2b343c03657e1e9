// SpriteOrderZ: depth-ordered field sprite with its own filter (see SpriteOrderZ.h).
#include "presentation/SpriteOrderZ.h"

#include <cmath>
#include <limits>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/NotificationCenter.h"
#include "presentation/ShadersHandler.h"

using engine::ShaderProgram;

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

    // A missing file or a compile error is logged by the file lookup and the
    // program; the renderer then draws the sprite with the standard program.
    std::string source = engine::FileUtils::getInstance()->getStringFromFile(file);
    ShaderProgram* program = new ShaderProgram();
    program->initWithSources(ShaderProgram::positionTextureColorVertexShader(), source, file);
    program->addAttribute(ShaderProgram::kAttributeNamePosition, ShaderProgram::kAttribPosition);
    program->addAttribute(ShaderProgram::kAttributeNameColor, ShaderProgram::kAttribColor);
    program->addAttribute(ShaderProgram::kAttributeNameTexCoord, ShaderProgram::kAttribTexCoord);
    program->link();
    program->updateUniforms();
    setShaderProgram(program);
    program->release();  // the sprite holds the only reference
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
    engine::logDebug(kTag, "back to the foreground: rebuilding the sprite's program");
    ShadersHandler::resetShaders();
    if (hasCustomProgram_) {
        std::string file = programFile_;
        setShaderProgram(nullptr);
        initProgram(file);
    }
}
