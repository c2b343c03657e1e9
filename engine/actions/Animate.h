// Animate: plays an Animation on a node that is an AnimationTarget (a Sprite).
// On each frame change it calls setAnimationFrame(frame); frame i of a loop appears on the game frame
// where the elapsed time reaches its start (the summed delays before it).
// The action lasts loops x the loop duration and ends on the last frame, or,
// when the animation asks for it, puts back the frame the node showed before.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationTarget.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    bool init(Animation* animation);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seekTo(double elapsed) override;
    Animate* clone() const override;
    Animate* reverse() const override;

    Animation* getAnimation() const { return animation_.get(); }

  private:
    RefPtr<Animation> animation_;
    AnimationTarget* shows_ = nullptr;  // the target as an animation target, while running
    std::vector<double> starts_;        // start of each frame within a loop, seconds
    RefPtr<Ref> originalFrame_;
    unsigned shownLoop_ = 0;
    std::size_t shownIndex_ = 0;
    bool shown_ = false;
};

}  // namespace engine
