// RandomScenes: seeded random shot scenes from the real sheets, the same for
// the hit-test suite and the hit-test benchmark: creatures (frames, flips,
// scales, opacity, tints, a showing health bar), scenery in front and behind
// (some rotated), the three shot pictures, crosshairs up to the canvas edges.
// The sheets (monsters, hud, items_*) must be loaded.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "fight/ShotHitTest.h"

namespace fighttest {

struct RandomScene {
    engine::RefPtr<engine::Node> board;  // owns every sprite below
    engine::Sprite* shot = nullptr;
    std::vector<engine::Sprite*> bodies;
    std::vector<engine::Sprite*> items;
    ShotMode mode = ShotMode::SingleTarget;

    std::vector<const engine::Sprite*> constBodies() const { return {bodies.begin(), bodies.end()}; }
    std::vector<const engine::Sprite*> constItems() const { return {items.begin(), items.end()}; }
};

class RandomScenes {
  public:
    RandomScenes(unsigned seed, engine::Size canvasPoints);
    RandomScene next();

  private:
    float uniform(float lo, float hi) { return lo + (hi - lo) * float(rng_() >> 8) / 16777216.f; }
    bool chance(float p) { return uniform(0, 1) < p; }
    const std::string& pick(const std::vector<std::string>& v) { return v[rng_() % v.size()]; }
    engine::Sprite* place(engine::Node* board, const std::string& frame);

    std::mt19937 rng_;
    engine::Size canvas_;
    std::vector<std::string> monsters_;
    std::vector<std::vector<std::string>> itemSheets_;
};

// Loads the creature, HUD and scenery sheets of the current picture set and
// samples them nearest, as both tests read them; false (and a log line) when
// one is missing.
bool loadSheets();
// Frame names of a sheet's plist, sorted.
std::vector<std::string> sheetFrames(const std::string& plist);

}  // namespace fighttest
