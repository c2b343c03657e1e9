// SpriteFrameCache: frames by name, loaded from sheets (see SpriteFrameCache.h).
#include "engine/render/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PropertyList.h"
#include "engine/render/Image.h"
#include "engine/render/RenderCaches.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

// Keeps the trailing slash so that a file name can be appended directly: "ui/menu.plist" gives
// "ui/", and a path without a slash gives an empty string.
std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

std::string withExtension(const std::string& path, const std::string& ext) {
    std::size_t slash = path.find_last_of('/');
    std::size_t dot = path.find_last_of('.');
    // A dot before the last slash belongs to a folder name, so with ".png" the path "v1.2/sheet"
    // becomes "v1.2/sheet.png" and not "v1.png".
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
    return path.substr(0, dot) + ext;
}

// Offsets and source sizes beyond a page side are authoring slips; bounding
// them keeps every later sum and int conversion inside its type.
constexpr float kMaxExtent = float(Image::kMaxSide);

bool withinExtent(float v) {
    // NaN fails both comparisons, so it is refused along with values that are too large.
    return v >= -kMaxExtent && v <= kMaxExtent;
}

// Entries are collected in these plain structs first, so a fault in a later entry is found before
// frames_ has been touched.
struct ParsedFrame {
    std::string name;
    Rect rect;
    Vec2 offset;
    Size sourceSize;
};

// Checks one frame entry; on a fault returns false with the reason.
bool parseFrame(const std::string& name, const PlistValue& entry, ParsedFrame& out, std::string& fault) {
    if (!entry.isDict()) {
        fault = "frame '" + name + "' is not a dict";
        return false;
    }
    out.name = name;
    // The far edges are not tested here, because the page size is known only once the texture is
    // loaded; addSheet compares them then.
    if (!parseRect(entry.stringForKey("frame"), out.rect) || out.rect.size.width <= 0 ||
        out.rect.size.height <= 0 || out.rect.origin.x < 0 || out.rect.origin.y < 0) {
        fault = "frame '" + name + "' has no valid \"frame\" rect ('" + entry.stringForKey("frame") + "')";
        return false;
    }
    // addSheet passes false for rotated when it creates the frames and relies on this refusal.
    if (entry.boolForKey("rotated", false)) {
        fault = "frame '" + name + "' is rotated (rotated frames are not supported)";
        return false;
    }
    out.offset = Vec2();
    if (entry.hasKey("offset") && (!parseVec2(entry.stringForKey("offset"), out.offset) ||
                                   !withinExtent(out.offset.x) || !withinExtent(out.offset.y))) {
        fault = "frame '" + name + "' has a malformed \"offset\" ('" + entry.stringForKey("offset") + "')";
        return false;
    }
    // Without a sourceSize the rect's own size stands in, which describes an untrimmed picture.
    out.sourceSize = out.rect.size;
    if (entry.hasKey("sourceSize") &&
        (!parseSize(entry.stringForKey("sourceSize"), out.sourceSize) || out.sourceSize.width <= 0 ||
         out.sourceSize.height <= 0 || !withinExtent(out.sourceSize.width) ||
         !withinExtent(out.sourceSize.height))) {
        fault = "frame '" + name + "' has a malformed \"sourceSize\" ('" + entry.stringForKey("sourceSize") +
                "')";
        return false;
    }
    return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
    static SpriteFrameCache* cache = new SpriteFrameCache();  // lives until the process ends
    return cache;
}

SpriteFrameCache::SpriteFrameCache() {
    RenderCaches::installPurgeHook();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) {
    return addSheet(plist, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return addSheet(plist, &textureFile);
}

// Works in two stages. Parsing, loading the page and checking the frames against it can each fail
// with no frame stored; only then are framesOfFile_ and frames_ filled. A null textureOverride
// leaves the choice of page to the plist.
bool SpriteFrameCache::addSheet(const std::string& plist, const std::string* textureOverride) {
    auto loaded = framesOfFile_.find(plist);
    // The shortcut needs each listed name to be present still, because removeSpriteFrameByName and
    // removeUnusedSpriteFrames erase frames but leave these lists alone. An explicit page skips
    // the shortcut, since the list does not record which page was used.
    if (loaded != framesOfFile_.end() && !textureOverride) {
        bool complete = true;
        for (const std::string& n : loaded->second) complete = complete && frames_.count(n);
        if (complete) return true;
    }
    std::string text, fault;
    if (!FileUtils::getInstance()->readFile(plist, text, &fault)) {
        logWarning("SpriteFrames", "%s: %s; no frames added", plist.c_str(), fault.c_str());
        return false;
    }
    PlistValue root;
    if (!PropertyList::parse(text, root, &fault)) {
        logWarning("SpriteFrames", "%s: %s; no frames added", plist.c_str(), fault.c_str());
        return false;
    }
    const PlistValue& framesDict = root.get("frames");
    if (!root.isDict() || !framesDict.isDict()) {
        logWarning("SpriteFrames", "%s: no \"frames\" dict; no frames added", plist.c_str());
        return false;
    }
    const PlistValue& metadata = root.get("metadata");
    int format = metadata.intForKey("format", 2);
    if (format != 2) {
        logWarning("SpriteFrames", "%s: unsupported format %d; no frames added", plist.c_str(), format);
        return false;
    }
    std::string page;
    // An override is used as given, without the plist's folder. Otherwise, for "ui/menu.plist", a
    // textureFileName of "page.png" gives "ui/page.png", and an empty one gives "ui/menu.png".
    if (textureOverride) {
        page = *textureOverride;
    } else {
        std::string textureFile = metadata.stringForKey("textureFileName");
        page = textureFile.empty() ? withExtension(plist, ".png") : folderOf(plist) + textureFile;
    }

    std::vector<ParsedFrame> parsed;
    parsed.reserve(framesDict.size());
    for (std::size_t i = 0; i < framesDict.size(); ++i) {
        ParsedFrame f;
        const std::string& name = framesDict.keyAt(i);
        if (!parseFrame(name, framesDict.get(name), f, fault)) {
            logWarning("SpriteFrames", "%s: %s; no frames added", plist.c_str(), fault.c_str());
            return false;
        }
        parsed.push_back(f);
    }
    // Loaded only after the entries have parsed, so a malformed sheet costs no texture load.
    Texture2D* texture = TextureCache::getInstance()->addImage(page);
    if (!texture) {
        logWarning("SpriteFrames", "%s: page '%s' cannot be loaded; no frames added", plist.c_str(),
                   page.c_str());
        return false;
    }
    for (const ParsedFrame& f : parsed) {
        // The far edges are exclusive, so a frame may end exactly on the page border: on a page
        // 256 wide, x 200 with width 56 gives 256 and passes.
        if (f.rect.maxX() > texture->getPixelsWide() || f.rect.maxY() > texture->getPixelsHigh()) {
            logWarning("SpriteFrames", "%s: frame '%s' %s lies outside the %dx%d page; no frames added",
                       plist.c_str(), f.name.c_str(), toString(f.rect).c_str(), texture->getPixelsWide(),
                       texture->getPixelsHigh());
            return false;
        }
    }
    // The page itself is the truth; a declared size only earns a warning.
    if (metadata.hasKey("size")) {
        const std::string text = metadata.stringForKey("size");
        const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
        Size declared;
        if (!parseSize(text, declared) || !withinExtent(declared.width) || !withinExtent(declared.height))
            logWarning("SpriteFrames", "%s: metadata \"size\" '%s' is not a size; the page's %dx%d is used",
                       plist.c_str(), text.c_str(), w, h);
        else if (declared.width != float(w) || declared.height != float(h))
            logWarning("SpriteFrames", "%s: metadata size %s differs from the page's %dx%d", plist.c_str(),
                       toString(declared).c_str(), w, h);
    }

    // No step from here on returns false, so the list and the frames are updated together.
    // Clearing the list first keeps a repeated load from listing names twice.
    std::vector<std::string>& names = framesOfFile_[plist];
    names.clear();
    for (const ParsedFrame& f : parsed) {
        names.push_back(f.name);
        auto it = frames_.find(f.name);
        // Textures are compared by pointer, so a page that was loaded again as a new object gives
        // new frames even where the rects are unchanged.
        if (it != frames_.end() && it->second->getTexture() == texture &&
            it->second->getRectInPixels() == f.rect)
            continue;  // still loaded: keep the frame sprites already show
        // The result is used without a null check because init refuses only a null texture, which
        // was ruled out above. The RefPtr in frames_ then keeps the autoreleased frame alive.
        SpriteFrame* frame = SpriteFrame::create(texture, f.rect, false, f.offset, f.sourceSize);
        frame->setName(f.name);
        frames_[f.name] = frame;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    // A frame keeps the first name it was given. Adding it again under another name makes a second
    // key for the same object.
    if (frame->getName().empty()) frame->setName(name);
    frames_[name] = frame;
}

SpriteFrame* SpriteFrameCache::findSpriteFrame(const std::string& name) const {
    auto it = frames_.find(name);
    // The pointer is borrowed from the cache; a caller that needs the frame beyond its removal
    // must hold its own reference.
    return it != frames_.end() ? it->second.get() : nullptr;
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    SpriteFrame* f = findSpriteFrame(name);
    if (!f) logWarning("SpriteFrames", "frame '%s' is not in the cache", name.c_str());
    return f;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    frames_.erase(name);
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    auto it = framesOfFile_.find(plist);
    if (it == framesOfFile_.end()) return;
    // Goes by name alone, whichever sheet supplied the frame last, so a name listed by two sheets
    // disappears for both. Names already erased are skipped without effect.
    for (const std::string& n : it->second) frames_.erase(n);
    framesOfFile_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 is the reference held by frames_ itself. A frame created just before can
        // still be held by the autorelease pool and then survives this pass.
        if (it->second->referenceCount() == 1)
            it = frames_.erase(it);
        else
            ++it;
    }
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    // With the lists gone too, the next load of a sheet reads its plist again.
    framesOfFile_.clear();
}

std::vector<std::string> SpriteFrameCache::frameNamesOfFile(const std::string& plist) const {
    auto it = framesOfFile_.find(plist);
    // Returns a copy, so a caller may add or remove sheets while walking it. It can hold names
    // whose frames have been removed one by one since the load.
    return it != framesOfFile_.end() ? it->second : std::vector<std::string>();
}

}  // namespace engine
