// TextureCache: loaded pictures by file (see TextureCache.h).
#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/RenderCaches.h"

namespace engine {

// The static local is built on first use, so the purge hook installed by the constructor appears
// only once something asks for the cache.
TextureCache* TextureCache::getInstance() {
    static TextureCache* cache = new TextureCache();  // lives until the process ends
    return cache;
}

TextureCache::TextureCache() {
    RenderCaches::installPurgeHook();
}

// Gives the key to look under: a name that is already a key stays as it is, and a name whose file
// exists becomes its full path. The existence check lets a name with no file come back unchanged,
// so the caller's lookup simply misses.
std::string TextureCache::keyFor(const std::string& name) const {
    if (textures_.count(name)) return name;
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(name)) return name;
    return fu->fullPathForFilename(name);
}

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) {
        logWarning("Texture", "empty picture name");
        return nullptr;
    }
    // This first lookup serves full paths and keys given to addTexture without touching the disk.
    // A search-path name stored under a different full path misses here and is caught by the
    // second lookup, after the read but before the costly decode.
    auto direct = textures_.find(name);
    if (direct != textures_.end()) return direct->second.get();
    FileUtils* fu = FileUtils::getInstance();
    std::string data, fault;
    if (!fu->readFile(name, data, &fault)) {
        logWarning("Texture", "%s: %s", name.c_str(), fault.c_str());
        return nullptr;
    }
    std::string path = fu->fullPathForFilename(name);
    auto it = textures_.find(path);
    if (it != textures_.end()) return it->second.get();
    Image image;
    if (!image.decode(data, &fault)) {
        logWarning("Texture", "%s: %s", name.c_str(), fault.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::createWithImage(std::move(image), name);
    if (!texture) return nullptr;
    texture->setPath(path);
    textures_[path] = texture;
    return texture;
}

void TextureCache::addTexture(Texture2D* texture, const std::string& key) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second.get();
    it = textures_.find(keyFor(name));
    return it != textures_.end() ? it->second.get() : nullptr;
}

// Compares pointers rather than keys and scans the whole table, because addTexture can put one
// texture under several keys.
void TextureCache::removeTexture(Texture2D* texture) {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.get() == texture)
            it = textures_.erase(it);
        else
            ++it;
    }
}

// The exact key wins; the name is resolved to a path only when nothing was stored under it.
void TextureCache::removeTextureForKey(const std::string& name) {
    if (textures_.erase(name)) return;
    textures_.erase(keyFor(name));
}

void TextureCache::removeUnusedTextures() {
    // A texture freed here may have been the last holder of nothing else, so
    // one pass is enough: textures hold no other textures.
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the table's own RefPtr. A texture that one sprite also retains has 2 and
        // stays.
        if (it->second->referenceCount() == 1) {
            logDebug("Texture", "removing unused %s", it->first.c_str());
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Drops only the cache's references. A texture held elsewhere lives on, but a later addImage of
// its file loads a second copy.
void TextureCache::removeAllTextures() {
    textures_.clear();
}

void TextureCache::reloadAllTextures() {
    for (auto& entry : textures_) entry.second->invalidateGL();
}

// Adds up entries, so a texture stored under two keys counts twice.
std::size_t TextureCache::totalBytes() const {
    std::size_t n = 0;
    for (const auto& entry : textures_) n += entry.second->getByteSize();
    return n;
}

std::vector<std::string> TextureCache::keys() const {
    std::vector<std::string> out;
    for (const auto& entry : textures_) out.push_back(entry.first);
    return out;
}

}  // namespace engine
