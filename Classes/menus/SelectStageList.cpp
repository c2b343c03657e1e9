// SelectStageList: the stage list with its fallback (see SelectStageList.h).
#include "menus/SelectStageList.h"

#include "engine/base/Log.h"
#include "engine/io/PropertyList.h"

namespace {
// Starts from a full set of built-in icon names and overwrites them one by one with those found in
// the property list, so each way out returns exactly kStages names.
constexpr const char* kTag = "SelectStageList";
}  // namespace

std::string SelectStageList::defaultIcon(int stage) {
    // Stages count from 0 but picture names from 1: stage 0 gives "stage1.png".
    return "stage" + std::to_string(stage + 1) + ".png";
}

std::vector<std::string> SelectStageList::stageIcons() {
    std::vector<std::string> icons;
    for (int i = 0; i < kStages; ++i) icons.push_back(defaultIcon(i));

    // A missing or malformed file has been reported by the reader already.
    const engine::PlistValue list = engine::PropertyList::readDictionary(kFile);
    const engine::PlistValue& stages = list.get("stages");
    if (!stages.isArray() || stages.size() == 0) {
        engine::logWarning(kTag, "\"%s\" has no \"stages\" list: showing the %d built-in stages", kFile,
                           kStages);
        return icons;
    }
    if (stages.size() != static_cast<std::size_t>(kStages))
        engine::logWarning(kTag, "\"%s\" lists %zu stages, the game has %d: the built-in ones fill in", kFile,
                           stages.size(), kStages);
    // Bounded by both sizes: a list of two leaves stages 2 and 3 built-in, and in a list of six
    // the last two are ignored.
    for (int i = 0; i < kStages && static_cast<std::size_t>(i) < stages.size(); ++i) {
        std::string icon = stages.at(i).get("stageIcon").asString();
        if (icon.empty()) {
            engine::logWarning(kTag, "\"%s\": stage %d has no \"stageIcon\": showing \"%s\"", kFile, i + 1,
                               icons[i].c_str());
            // Skipping keeps the built-in name in this slot, so later icons do not shift to
            // another stage.
            continue;
        }
        icons[i] = icon;
    }
    return icons;
}
