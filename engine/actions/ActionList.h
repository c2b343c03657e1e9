// Helpers shared by the composite actions (Sequence, Spawn): collecting a
// list of parts from a create(...) call.
#pragma once

#include <vector>

#include "engine/actions/FiniteTimeAction.h"
#include "engine/base/RefPtr.h"

namespace engine {

// Keeps the non-null parts; a null before the last part (a failed create)
// is reported under `owner`, a null at the end is a terminator.
std::vector<RefPtr<FiniteTimeAction>> collectParts(const std::vector<FiniteTimeAction*>& parts,
                                                   const char* owner);

}  // namespace engine
