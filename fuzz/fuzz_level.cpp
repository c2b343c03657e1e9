// Fuzz target: the game's level reader and the authors' level checker on
// the same file. Neither may crash; a refusal gives its reason, a record it takes holds drawable numbers, and
// a file the checker passes (no fault, warnings aside) the reader must take too.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "LevelChecker.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "level/LevelData.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    static hstool::LevelChecker* checker = [] {
        engine::FileUtils::getInstance()->setResourceRoot(fuzzsupport::scratchDir());
        return new hstool::LevelChecker();  // lives until the process ends
    }();
    const std::string file = LevelData::fileName(0, 0);
    fuzzsupport::writeFile(fuzzsupport::scratchDir() + "/" + file, data, size);
    engine::FileUtils::getInstance()->purgeCachedEntries();

    engine::RefPtr<LevelData> level = LevelData::create();
    std::string error;
    const bool read = level->readLevel(0, 0, "en", &error);
    if (!read && error.empty()) std::abort();  // a refusal says why
    if (!read && std::getenv("HS_FUZZ_LOG")) std::fprintf(stderr, "level reader: %s\n", error.c_str());
    if (read) {
        if (level->maxTimeBetweenMonsters <= level->minTimeBetweenMonsters) std::abort();
        for (float v : {level->monstersScale, level->monstersHealthIncrease, level->monstersDamageIncrease,
                        level->timerModeTime})
            if (!std::isfinite(v)) std::abort();
        for (const auto& item : level->itemEntries)
            if (!std::isfinite(item.scale) || item.scale == 0) std::abort();
    }

    bool faults = false;
    for (const hstool::LevelFault& f :
         checker->checkText(std::string(reinterpret_cast<const char*>(data), size)))
        faults = faults || !f.warning;
    if (!faults && !read) std::abort();  // the checker passed a file the game refuses
    engine::AutoreleasePool::shared().drain();
    return 0;
}
