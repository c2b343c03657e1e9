// Scores: the three leaderboards this machine keeps (monsters killed, stars,
// levels completed), side by side: each one's best and its latest reports,
// newest first, with their dates. Reached from the main menu; the back
// button and the back key return there.
#pragma once

#include <array>

#include "app/ScreenGraph.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class Scene;
}  // namespace engine

class Scores : public engine::Layer {
  public:
    static constexpr float kColumnWidth = 290.f;
    static constexpr int kShownEntries = 6;

    static Scores* create();
    static engine::Scene* scene();

    bool init() override;
    void keyBackClicked() override;

    engine::Menu* backMenu() const { return backMenu_; }
    // A board's best line ("Best: 120") by column: killed, stars, levels.
    engine::Label* bestLabel(int column) const { return best_[static_cast<std::size_t>(column)]; }

  private:
    engine::Menu* backMenu_ = nullptr;  // child
    std::array<engine::Label*, 3> best_{};
    bool left_ = false;
};
