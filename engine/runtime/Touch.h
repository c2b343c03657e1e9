// Touch: one finger on the screen, from the moment it lands until it lifts or
// is cancelled. Locations are in canvas points (origin bottom-left, y up).
// The TouchDispatcher owns the touches; a handler may retain one to look at
// it later.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace engine {

class Touch : public Ref {
  public:
    static Touch* create(int id, Vec2 location);  // auto-released

    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previousLocation_; }
    Vec2 getStartLocation() const { return startLocation_; }
    Vec2 getDelta() const { return location_ - previousLocation_; }

    // Called by the dispatcher: a move keeps the old location as the previous one.
    void moveTo(Vec2 location);

    Touch(int id, Vec2 location);

  private:
    int id_;
    Vec2 location_, previousLocation_, startLocation_;
};

}  // namespace engine
