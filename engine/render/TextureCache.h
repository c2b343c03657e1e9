// TextureCache: the process-wide table of loaded pictures, by file.
//
// Contracts:
// - addImage(name) finds the file through FileUtils (search paths, then the
//   root), decodes it (PNG or .pvr.ccz) and keeps the texture under its full
//   path, so "x.png" asked twice, or by two names of one file, loads once.
//   A missing or malformed file gives null and one log line naming the file
//   and the fault.
// - removeUnusedTextures() drops the textures only the cache still holds
//   (nothing else retains them). Registered with the Director's purge hooks.
// - reloadAllTextures() after a lost context: every texture forgets its GL
//   name and uploads again, from its CPU pixels, when next drawn.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache* getInstance();

    Texture2D* addImage(const std::string& name);
    // Adds a texture made elsewhere under key (retains; replaces).
    void addTexture(Texture2D* texture, const std::string& key);
    // The texture of name if it is loaded (no loading, no log).
    Texture2D* getTextureForKey(const std::string& name) const;

    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& name);
    void removeUnusedTextures();
    void removeAllTextures();
    void reloadAllTextures();

    std::size_t count() const { return textures_.size(); }
    std::size_t totalBytes() const;
    std::vector<std::string> keys() const;

  private:
    TextureCache();
    std::string keyFor(const std::string& name) const;

    std::unordered_map<std::string, RefPtr<Texture2D>> textures_;  // by full path (or given key)
};

}  // namespace engine
