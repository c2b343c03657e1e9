// Loading: the short "Loading..." screen between a menu and a level. The
// previous screen is gone (and its pictures released) before the board's long
// construction starts; the pause lets the "Loading..." frame reach the screen
// first.
#pragma once

#include <cstdint>

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

class Loading : public engine::Layer {
  public:
    static constexpr float kDelay = 0.1f;  // seconds shown before the board is built

    // (stage, level) as the board takes them; (-1, -1) for endless mode.
    static Loading* create(int stage, int level);
    static engine::Scene* scene(int stage, int level);

    using engine::Layer::init;  // the base's own, not hidden by this one
    bool init(int stage, int level);
    void onEnter() override;

    // Replaces the scene with the game board for (stage, level).
    void loadGameboard();

    int stage() const { return stage_; }
    int level() const { return level_; }

  private:
    int stage_ = 0;
    int level_ = 0;
    std::uint64_t enteredFrame_ = 0;
    bool loaded_ = false;
};
