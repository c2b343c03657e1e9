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

namespace hstool {

struct LevelFault {
    std::string key;  // path of the key in the file, "" for the whole file
    std::string message;

    // "\"prize\": missing required key", or the message alone for the whole file.
    std::string text() const { return key.empty() ? message : key + ": " + message; }
};

class LevelChecker {
  public:
    // resourceDir: root of a built resource tree (holding HD/ and the music),
    // or "" to leave the content checks out.
    explicit LevelChecker(std::string resourceDir = "");
    ~LevelChecker();
    LevelChecker(const LevelChecker&) = delete;
    LevelChecker& operator=(const LevelChecker&) = delete;

    std::vector<LevelFault> checkFile(const std::string& path);
    std::vector<LevelFault> checkText(const std::string& text);
    std::vector<LevelFault> check(const engine::PlistValue& root);

    // The content checks skipped so far because the tree lacks that content
    // (each note once, in the order first met).
    const std::vector<std::string>& notes() const { return notes_; }

    // Height of the band above the foot line a creature of this kind keeps
    // clear of scenery at full size; 0 for a value that is no creature.
    static int depthBandOfKind(int kind);

  private:
    class Content;

    void note(const std::string& text);

    std::unique_ptr<Content> content_;  // null without a resource tree
    std::vector<std::string> notes_;
    std::set<std::string> notesSeen_;
};

}  // namespace hstool
