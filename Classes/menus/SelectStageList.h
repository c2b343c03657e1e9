// SelectStageList: the stage list "stageselection.plist", read for the stage
// strip and the level grid's backdrop: the icon frame of each stage (its
// "stageIcon" in the sheet "stages.plist"), in stage order.
//
// The game has four stages whatever the file says. A missing or broken list,
// one that does not hold four stages, or an entry without an icon gives the
// built-in names ("stage1.png" ... "stage4.png") where the file fails, with a
// logged message, so the strip is never empty and every stage stays reachable.
#pragma once

#include <string>
#include <vector>

class SelectStageList {
  public:
    static constexpr const char* kFile = "stageselection.plist";
    static constexpr const char* kSheet = "stages.plist";
    static constexpr int kStages = 4;

    // kStages icon frame names.
    static std::vector<std::string> stageIcons();
    // The built-in icon of a stage (0-based).
    static std::string defaultIcon(int stage);
};
