// SpriteFrameCache: the process-wide table of sprite frames by name, filled
// from sprite sheets (a .plist of frames plus its page picture).
//
// Sheet format (property list, root dict):
//   frames    dict: frame name ("zombie1.png") -> dict with
//               frame            "{{x,y},{w,h}}" rect in the page, pixels, y down
//               offset           "{ox,oy}" trimmed centre minus untrimmed centre, y up
//               rotated          <false/> (rotated frames are refused)
//               sourceColorRect  "{{x,y},{w,h}}" trimmed rect inside the untrimmed picture
//               sourceSize       "{w,h}" untrimmed size
//   metadata  dict: format 2, textureFileName (page file, relative to the
//             plist's folder), size "{W,H}"
//
// Contracts:
// - A sheet is taken whole or not at all: a missing or malformed plist, a
//   missing page, or any malformed frame (bad rect, a rect outside the page,
//   a rotated frame) logs the file and the fault and adds nothing.
// - Adding a sheet again re-adds only what is missing (after a purge);
//   frames still in use keep their identity.
// - getSpriteFrameByName: null and a log line when the name is unknown.
// - removeUnusedSpriteFrames drops frames only the cache holds.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

class PlistValue;

class SpriteFrameCache {
  public:
    static SpriteFrameCache* getInstance();

    // True when the sheet's frames are in the cache afterwards.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same with an explicit page picture (the plist's textureFileName is ignored).
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);

    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null + log when missing
    SpriteFrame* findSpriteFrame(const std::string& name) const;       // null, no log
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) != 0; }

    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();  // all

    std::size_t count() const { return frames_.size(); }
    // Frame names of a loaded sheet, in file order.
    std::vector<std::string> frameNamesOfFile(const std::string& plist) const;

  private:
    SpriteFrameCache();
    bool addSheet(const std::string& plist, const std::string* textureOverride);

    std::unordered_map<std::string, RefPtr<SpriteFrame>> frames_;
    std::unordered_map<std::string, std::vector<std::string>> framesOfFile_;
};

}  // namespace engine
