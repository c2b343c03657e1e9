// AutoreleasePool: releases, once per frame, the objects handed to it by
// Ref::autorelease(). The Director drains it at the end of every frame; tests
// drain it themselves.
#pragma once

#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
public:
    static AutoreleasePool& shared();      // the process-wide pool

    void add(Ref* object);                 // takes over one reference of object
    void drain();                          // releases every object added so far
    bool contains(const Ref* object) const;
    std::size_t size() const { return objects_.size(); }

private:
    std::vector<Ref*> objects_;
    bool draining_ = false;
};

}  // namespace engine
