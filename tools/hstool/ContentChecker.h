// ContentChecker: checks a built resource tree against what the game will ask
// of it, before a player meets a missing picture or a hit test that never
// hits. The list of required names and where each must be found is a
// manifest file (content-manifest.txt beside this source); on top of it come
// the names the level files and the game's code use.
//
// What it checks:
// - every named sheet, frame, picture, font, sound, shader, the stage list
//   and the level files exist where the screen asking for them looks: a frame
//   in one of the sheets that screen has loaded, in both SD and HD;
// - sheets are well formed (frames inside their page, page size as the
//   metadata says) and sheets loaded together do not define a frame twice;
// - HD is exactly twice SD: the same sheets and frame names, frame rects and
//   untrimmed sizes doubled, standalone pictures doubled;
// - frames that take each other's place (a button's looks, the frames of
//   one animation, the crucifix's figure) share one untrimmed size;
// - the hit test's colour rules: every opaque pixel of a creature or scenery
//   frame has some red, every opaque pixel of a shot area some green, the
//   areas grow in the listed order, and fixed widths hold;
// - the compressed HUD page decodes (header, size, zlib stream length);
// - the levels' backgrounds, item sheets and frames, music exist, and the
//   fonts their sentences are shown in hold every character;
// - sounds are Ogg Vorbis; shaders compile on a GL ES 2 context.
//
// Every fault names the file (relative to the resource root, or the manifest
// or level file) and the name it is about.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace hstool {

// A resource name the game's code asks for, and the source file asking.
struct CodeName {
    std::string name;    // "mainMenu.plist"
    std::string source;  // "Classes/menus/MainMenu.cpp"
};

struct ContentFault {
    std::string file;  // "HD/monsters.plist", "lvl_0_3.plist", "Shaders/RuneFilter.fsh"
    std::string name;  // frame or other name inside the file; "" for the file itself
    std::string message;

    // "HD/monsters.plist: zombie3.png: message" (the name left out when empty).
    std::string text() const;
};

class ContentChecker {
  public:
    struct Options {
        std::string resourceDir;          // root of the built tree (holding SD/, HD/, Shaders/)
        std::string manifestPath;         // "" = defaultManifestPath()
        std::vector<CodeName> codeNames;  // names the game's code uses ("x.png", "y.plist", ...)
        // Compile the shaders on a GL ES 2 context: the current one, or one made
        // for the check (hidden window, SDL_VIDEODRIVER decides the driver).
        bool compileShaders = true;
    };

    explicit ContentChecker(Options options);
    ~ContentChecker();
    ContentChecker(const ContentChecker&) = delete;
    ContentChecker& operator=(const ContentChecker&) = delete;

    // Runs every check; the faults in a stable order.
    std::vector<ContentFault> run();

    // Checks that could not run (no GL context, say), each once.
    const std::vector<std::string>& notes() const { return notes_; }
    // One line of figures about what was checked, for the summary.
    const std::string& summary() const { return summary_; }

    // The manifest kept with the tool's sources.
    static std::string defaultManifestPath();
    // The game's code in the source tree the tool was built from ("" when it
    // is not there any more).
    static std::string defaultCodeDir();

    // Every quoted resource name ("....png", ".plist", ".fnt", ".ogg", ".fsh",
    // ".pvr.ccz") in the C++ sources under dir, sorted by name, each with the
    // first source using it (relative to dir's parent). Names with a printf
    // placeholder ("bloodspot%d.png") are left out.
    static std::vector<CodeName> namesUsedByCode(const std::string& dir);

  private:
    struct Tree;

    Options options_;
    std::unique_ptr<Tree> tree_;
    std::vector<std::string> notes_;
    std::string summary_;
};

}  // namespace hstool
