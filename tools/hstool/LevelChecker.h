// LevelChecker: finds the faults of a level file ("lvl_S_L.plist") before the
// game meets them: required keys and their types, the three languages of the
// sentences, spawn heights left clear of the scenery, spawn pauses, boss and
// timed rules, creature kinds, and (given a built resource tree) the
// background, item sheet, item frames and music the file names.
//
// Every fault names the key it is about, written as a path into the file:
// "prize", "items"[2]."image", "dialogs"."es". A fault about the file as a
// whole (unreadable, malformed) has an empty key.
//
// Creature kinds, their depth bands and which of them are human come from the
// creature catalogue ("creatures.plist"): the built tree's when there is one,
// else the source tree's.
//
// Content checks need a built tree. A kind of content the tree holds nothing
// of yet (no background sheets at all, say) is skipped and a note says so;
// without a tree no content check runs.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/io/PlistValue.h"
#include "monsters/CreatureCatalogue.h"

namespace hstool {

struct LevelFault {
    std::string key;  // path of the key in the file, "" for the whole file
    std::string message;
    // Worth a look, but the game copes: the level still loads and can be won.
    bool warning = false;

    // "\"prize\": missing required key", or the message alone for the whole
    // file; a warning starts with "warning: ".
    std::string text() const {
        return (warning ? "warning: " : "") + (key.empty() ? message : key + ": " + message);
    }
};

class LevelChecker {
  public:
    // resourceDir: root of a built resource tree (holding HD/ and the music),
    // or "" to leave the content checks out. cataloguePath: the creature
    // catalogue; "" = the tree's, else defaultCataloguePath().
    explicit LevelChecker(std::string resourceDir = "", std::string cataloguePath = "");
    ~LevelChecker();
    LevelChecker(const LevelChecker&) = delete;
    LevelChecker& operator=(const LevelChecker&) = delete;

    std::vector<LevelFault> checkFile(const std::string& path);
    std::vector<LevelFault> checkText(const std::string& text);
    std::vector<LevelFault> check(const engine::PlistValue& root);

    // The content checks skipped so far because the tree lacks that content
    // (each note once, in the order first met).
    const std::vector<std::string>& notes() const { return notes_; }

    // Height of the band above the foot line a creature of this level-file
    // number keeps clear of scenery at full size (the widest of its figures);
    // 0 for a number that names no creature.
    int depthBandOfKind(int kind) const;

    // The catalogue in the source tree the tool was built from.
    static std::string defaultCataloguePath();

  private:
    class Content;

    void note(const std::string& text);

    std::unique_ptr<Content> content_;  // null without a resource tree
    CreatureCatalogue creatures_;
    std::string catalogueFault_;  // why the catalogue could not be read, "" when it was
    std::vector<std::string> notes_;
    std::set<std::string> notesSeen_;
};

}  // namespace hstool
