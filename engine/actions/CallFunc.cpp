#include "engine/actions/CallFunc.h"

#include "engine/base/Create.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return create(nullptr, std::move(function));
}

CallFunc* CallFunc::create(Ref* owner, std::function<void()> function) {
    return createAutoreleased<CallFunc>(owner, std::move(function));
}

bool CallFunc::init(Ref* owner, std::function<void()> function) {
    owner_ = owner;
    function_ = std::move(function);
    return true;
}

void CallFunc::update(float) {
    if (!function_) return;
    // The call may stop this action and drop the last other reference to it
    // (and so to the function object being run).
    RefPtr<CallFunc> self(this);
    function_();
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(owner_.get(), function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

}  // namespace engine
