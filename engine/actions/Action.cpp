/*
 * Gives actions their default behaviour: done at once, steps that do nothing, and a start and stop
 * that rebind the target and bump the epoch.
 */
#include "engine/actions/Action.h"

#include <cxxabi.h>

#include <cstdlib>
#include <string>
#include <typeinfo>

#include "engine/base/Log.h"

namespace engine {

Action::~Action() = default;

Action* Action::reverse() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : mangled;
    // The demangler allocates its result with malloc; name already holds a copy, and freeing null
    // is harmless.
    std::free(readable);
    logWarning("Actions", "%s has no reverse action", name.c_str());
    return nullptr;
}

bool Action::isDone() const {
    return true;
}

void Action::startWithTarget(Node* target) {
    ++runEpoch_;
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() {
    ++runEpoch_;
    target_ = nullptr;
}

void Action::step(float) {}

void Action::update(float) {}

}  // namespace engine
