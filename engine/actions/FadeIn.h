// FadeIn: fades a node to fully opaque from its opacity at the start (set the
// opacity to 0 first for a fade from nothing). Its reverse is a FadeOut.
#pragma once

#include "engine/actions/FadeTo.h"

namespace engine {

class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);

    FadeIn* clone() const override;
    FadeTo* reverse() const override;
};

}  // namespace engine
