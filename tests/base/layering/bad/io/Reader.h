// An io file reaching up into the renderer.
#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"
