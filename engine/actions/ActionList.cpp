/*
 * Turns a raw list of parts into RefPtrs, in order and without the nulls.
 */
#include "engine/actions/ActionList.h"

#include "engine/base/Log.h"

namespace engine {

std::vector<RefPtr<FiniteTimeAction>> collectParts(const std::vector<FiniteTimeAction*>& parts,
                                                   const char* owner) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    // For {a, null, b, null} the last null is dropped silently and the inner one is logged as part
    // 2.
    std::size_t last = parts.size();
    while (last > 0 && !parts[last - 1]) --last;  // trailing terminators
    for (std::size_t i = 0; i < last; ++i) {
        if (parts[i]) {
            kept.emplace_back(parts[i]);
        } else {
            logWarning("Actions", "%s: part %zu is null and is skipped", owner, i + 1);
        }
    }
    return kept;
}

}  // namespace engine
