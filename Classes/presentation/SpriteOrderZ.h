// SpriteOrderZ: the sprite of everything that stands on the playing field
// (creatures, scenery, missiles, fires, blood, explosions). Its depth among its
// siblings follows its height on the screen — what stands lower, nearer the
// player, is drawn later and covers what stands higher — and it can carry a
// custom fragment shader, the engine shader cache's program for that file,
// which it takes from the cache again after the app returns to the foreground.
//
// The depth is not automatic: the owner calls updateOrderZ() after each move.
// While a custom program is in use the sprite observes the foreground
// notification; it stops observing when it returns to the default look or dies.
#pragma once

#include <string>

#include "engine/nodes/Sprite.h"

namespace engine {
class SpriteFrame;
}

class SpriteOrderZ : public engine::Sprite {
  public:
    // Posted when the app is back in the foreground with a usable GL context.
    static constexpr const char* kForegroundNotification = "event_come_to_foreground";

    // Null (after "Invalid spriteFrameName: <name>") when the frame is not cached.
    static SpriteOrderZ* createWithSpriteFrameName(const std::string& name);
    // Null when frame is null.
    static SpriteOrderZ* createWithSpriteFrame(engine::SpriteFrame* frame);

    SpriteOrderZ() = default;
    ~SpriteOrderZ() override;

    // z-order = -y, truncated toward zero.
    void updateOrderZ();

    // Draws with the program for file (a fragment shader found through the
    // search paths, compiled once by the shader cache with the standard sprite
    // vertex shader and shared by every sprite with that look).
    void initProgram(const std::string& file);
    // Back to the standard textured, vertex-coloured program.
    void setDefaultProgram();
    // Foreground notification: rebuilds the shared cache if needed, then takes
    // the file's program from it again.
    void listenBackToForeground(engine::Ref* sender);

    const std::string& programFile() const { return programFile_; }
    bool hasCustomProgram() const { return hasCustomProgram_; }

  private:
    std::string programFile_;
    bool hasCustomProgram_ = false;
};
