// RenderCaches: the operations that span every renderer cache (sprite
// frames, bitmap fonts, textures, shader programs), in the order their
// entries hold each other: frames and fonts hold textures.
#pragma once

namespace engine {

class RenderCaches {
  public:
    // Registers purgeUnused with the Director's purge hooks (once).
    static void installPurgeHook();
    // Drops frames, fonts and then textures that nothing outside the caches holds.
    static void purgeUnused();
    // After a lost GL context: textures upload again from their CPU pixels,
    // programs rebuild, the renderer makes its buffers again, all on next use.
    static void contextLost();
};

}  // namespace engine
