// A host reaching the menu layer.
#include "engine/nodes/MenuNavigator.h"
#include "engine/render/Renderer.h"
