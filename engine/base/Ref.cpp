/*
 * Counts references in plain, unlocked integers: release() deletes the object at zero, so nothing
 * may touch it after that, and autorelease() adds no reference of its own.
 */
#include "engine/base/Ref.h"

#include <cassert>

#include "engine/base/AutoreleasePool.h"

namespace engine {

namespace {
std::uint32_t g_nextObjectId = 1;
}

Ref::Ref() : objectId_(g_nextObjectId++) {}

Ref::~Ref() = default;

void Ref::retain() {
    assert(refCount_ > 0 && "retain on a dead object");
    ++refCount_;
}

void Ref::release() {
    assert(refCount_ > 0 && "release on a dead object");
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::shared().add(this);
    return this;
}

}  // namespace engine
