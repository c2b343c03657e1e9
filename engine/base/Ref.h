// Ref: the reference-counted base of every engine object.
//
// Ownership model: an object starts with one reference held by its creator.
// `autorelease()` hands that reference to the AutoreleasePool, which releases
// it when the pool drains at the end of the frame. Anything that keeps an
// object beyond the current frame retains it, usually through a RefPtr.
#pragma once

#include <cstdint>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();                                     // adds a reference
    void release();                                    // drops a reference; deletes at zero
    Ref* autorelease();                                // the pool releases this at the next drain
    unsigned referenceCount() const { return refCount_; }
    std::uint32_t objectId() const { return objectId_; } // unique per process, for logs and handles

protected:
    Ref();
    virtual ~Ref();

private:
    unsigned refCount_ = 1;
    std::uint32_t objectId_;
};

}  // namespace engine
