// Fuzz target: the sprite-sheet reader on arbitrary sheet text over a fixed
// 16 x 16 page. A sheet is taken whole or not at all, and every frame it
// adds lies inside the page with finite numbers.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    // Runs on the first input only: the page and the resource root must be in place before a sheet
    // is read, and they stay the same for later inputs.
    static const bool ready = [] {
        const std::string& dir = fuzzsupport::scratchDir();
        std::vector<std::uint8_t> rgba(16 * 16 * 4, 0x80);
        std::string png;
        if (!engine::Image::encodePNG(rgba.data(), 16, 16, png)) std::abort();
        fuzzsupport::writeFile(dir + "/page.png", png.data(), png.size());
        engine::FileUtils::getInstance()->setResourceRoot(dir);
        return true;
    }();
    (void)ready;
    const std::string& dir = fuzzsupport::scratchDir();
    fuzzsupport::writeFile(dir + "/sheet.plist", data, size);
    // Each input overwrites the same sheet.plist, so what the file layer cached for the previous
    // one is dropped before the read.
    engine::FileUtils::getInstance()->purgeCachedEntries();

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    const bool added = frames->addSpriteFramesWithFile("sheet.plist");
    const std::vector<std::string> names = frames->frameNamesOfFile("sheet.plist");
    // The cache was emptied after the previous input, so a count above zero here means a refused
    // sheet left frames behind.
    if (!added && frames->count() != 0) std::abort();
    for (const std::string& name : names) {
        engine::SpriteFrame* f = frames->findSpriteFrame(name);
        if (!f) std::abort();
        const engine::Rect r = f->getRectInPixels();
        const engine::Vec2 o = f->getOffsetInPixels();
        // NaN compares false with everything and would slip past the bounds, hence the finite
        // checks. A right edge at 16 passes, 17 aborts.
        if (!finite(r.origin.x) || !finite(r.origin.y) || !finite(o.x) || !finite(o.y) || r.origin.x < 0 ||
            r.origin.y < 0 || r.maxX() > 16 || r.maxY() > 16)
            std::abort();
    }
    // The cache outlives this call; leftover frames would break the next input's zero count.
    frames->removeSpriteFrames();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
