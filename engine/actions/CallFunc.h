// CallFunc: calls a function when its turn comes (at once when run alone,
// or as a step of a sequence). An owner object may be given: it is retained
// as long as the action exists, so a call-back into that object cannot
// outlive it.
#pragma once

#include <functional>

#include "engine/actions/ActionInstant.h"
#include "engine/base/RefPtr.h"

namespace engine {

class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    static CallFunc* create(Ref* owner, std::function<void()> function);
    bool init(Ref* owner, std::function<void()> function);

    void update(float t) override;
    CallFunc* clone() const override;
    CallFunc* reverse() const override;  // a call-back has no direction: the same call

  private:
    std::function<void()> function_;
    RefPtr<Ref> owner_;
};

}  // namespace engine
