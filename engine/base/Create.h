// Two-phase creation: allocate, run init(args...), hand the object to the
// autorelease pool when init succeeds, delete it and return null when it fails.
//
//   static MyLayer* create() { return engine::createAutoreleased<MyLayer>(); }
//
// T needs a default constructor reachable from here (public, or befriend
// engine::createAutoreleased) and a bool init(...) taking args.
#pragma once

#include <new>
#include <utility>

namespace engine {

template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
    T* object = new (std::nothrow) T();
    if (object && object->init(std::forward<Args>(args)...)) {
        object->autorelease();
        return object;
    }
    delete object;
    return nullptr;
}

}  // namespace engine
