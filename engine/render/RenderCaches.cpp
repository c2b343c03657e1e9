// RenderCaches: cross-cache purge and context-loss handling (see RenderCaches.h).
#include "engine/render/RenderCaches.h"

#include "engine/render/BitmapFont.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"

namespace engine {

void RenderCaches::installPurgeHook() {
    // Function-local flag, never reset: later calls return before addPurgeHook, so one purge does
    // not run purgeUnused several times.
    static bool installed = false;
    if (installed) return;
    installed = true;
    Director::getInstance()->addPurgeHook([] { purgeUnused(); });
}

void RenderCaches::purgeUnused() {
    SpriteFrameCache::getInstance()->removeUnusedSpriteFrames();
    BitmapFont::removeUnusedFonts();
    // Goes last: a texture held only by a frame or font dropped above would otherwise survive
    // until the next purge.
    TextureCache::getInstance()->removeUnusedTextures();
}

void RenderCaches::contextLost() {
    TextureCache::getInstance()->reloadAllTextures();
    ShaderCache::getInstance()->invalidateAll();
    // Zeroes the generation and forgets bound state without GL calls; quads still queued are
    // discarded, not drawn.
    Renderer::getInstance()->onContextLost();
}

}  // namespace engine
