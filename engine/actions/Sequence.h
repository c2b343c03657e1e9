// Sequence: runs actions one after another on the same node. Any number of
// steps, nested freely; its duration is the sum of theirs.
//
// Time that is left over when a step ends within a frame goes to the next
// step in that same frame, so chains of delays do not drift; an instant step
// (call-back, show, place) runs in the frame its turn comes, together with
// any further steps whose turn comes in that frame.
//
//   node->runAction(Sequence::create(DelayTime::create(5), MoveBy::create(0.2f, {10, 0}),
//                                    CallFunc::create([] { ... })));
//
// A null in the list (an action whose create failed) is skipped with a log
// line; a trailing null terminator is accepted silently.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
  public:
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    void seekTo(double elapsed) override;
    Sequence* clone() const override;
    Sequence* reverse() const override;

    std::size_t size() const { return actions_.size(); }

  private:
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<double> starts_;  // start time of each step
    std::size_t current_ = 0;     // step in progress (size() once all are done)
    bool currentStarted_ = false;
};

}  // namespace engine
