// Keeps to its layer.
#include "engine/actions/Action.h"
#include "engine/base/Ref.h"
