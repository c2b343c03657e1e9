// Spawn: runs actions at the same time on the same node. Its duration is the
// longest of theirs; each part finishes (and applies its end value) on its
// own frame, and the group is done when the last one is.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
  public:
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seekTo(double elapsed) override;
    Spawn* clone() const override;
    Spawn* reverse() const override;

    std::size_t size() const { return actions_.size(); }

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<char> running_;  // per part: started and not finished yet
};

}  // namespace engine
