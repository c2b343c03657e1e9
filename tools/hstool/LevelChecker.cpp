/*
 * Checks a level's property list, first key by key for type and range, then for relations between
 * keys, and last against a built resource tree when one was given. checkFile reads the text,
 * checkText parses it, and check does the work, collecting faults in a list instead of stopping at
 * the first one. checkKeys fills a set of usable key names, and later steps read a value only
 * after finding it there, so a value of the wrong type is reported but not converted. The creature
 * catalogue loaded by the constructor supplies the kinds and their depth bands. Content keeps
 * folder scans and parsed sheets, and the notes are kept too, so one checker can serve many levels
 * without repeating either.
 */
#include "LevelChecker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/base/Geometry.h"
#include "engine/io/PropertyList.h"

namespace hstool {

namespace {

using engine::PlistValue;
namespace fs = std::filesystem;

// The languages every level carries its sentences in.
const char* const kLanguages[] = {"en", "es", "ca"};

// Upper limit for foot lines and item depths, and also the cap put on a scaled depth band before
// it becomes an int.
constexpr int kLayoutHeight = 640;
// Infinity as a bound makes the range comparison false for every finite value, so an open side
// needs no special case in checkKeys. Only the message asks whether the lower side is open.
constexpr double kUnbounded = std::numeric_limits<double>::infinity();
// The picture name alone decides that an item is a chrysalis; the item loop in check() compares
// "image" with this text exactly.
const char* const kChrysalisFrame = "crisalida.png";
// The chrysalis item keeps the tag -1 whatever its "depth" says; the spawn
// draw still reads it as a (negative) depth.
constexpr int kChrysalisTag = -1;

// Number accepts both integers and reals, while Integer refuses a real even when its value is
// whole.
enum class Want { Integer, Number, Bool, String, Array, Dict };

// Each phrase carries its article because typeIsRight puts it straight after "must be".
const char* wantName(Want want) {
    switch (want) {
        case Want::Integer:
            return "an integer";
        case Want::Number:
            return "a number";
        case Want::Bool:
            return "a boolean";
        case Want::String:
            return "a string";
        case Want::Array:
            return "an array";
        case Want::Dict:
            return "a dictionary";
    }
    // Reached only by a value outside the enumeration. The switch has no default, so compilers can
    // warn when an enumerator is added without a phrase.
    return "?";
}

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// Together with element() this builds the path a fault is reported under:
// element(quoted("monstersType"), 2) followed by member(..., "type") gives
// "monstersType"[2]."type".
std::string member(const std::string& path, const std::string& key) {
    return path + "." + quoted(key);
}

// The index is counted from 0, as in the loops that call this, so the first entry of an array is
// [0].
std::string element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

// Whole numbers print without a fraction: 1.5, 90, -1.
std::string numberText(double v) {
    // The magnitude test must hold before the cast, because converting a double beyond the 64-bit
    // range is undefined. Below 1e15 every whole number is also exact in a double. Infinity passes
    // the floor comparison but fails this test and is left to snprintf.
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<std::int64_t>(v));
    char buf[32];
    // Six significant digits keep messages short: 0.25 prints as it is, while 1234567.5 becomes
    // 1.23457e+06.
    std::snprintf(buf, sizeof buf, "%.6g", v);
    return buf;
}

// Faults in the order found. add() leaves out the third member of LevelFault, the warning flag;
// kindIsCreature in check() pushes to the list directly because it has to set it.
struct Faults {
    std::vector<LevelFault> list;
    void add(const std::string& key, const std::string& message) { list.push_back({key, message}); }
};

// True when v has the wanted type and a usable value; otherwise records why not.
bool typeIsRight(const PlistValue& v, Want want, const std::string& key, Faults& faults) {
    bool right = false;
    switch (want) {
        case Want::Integer:
            right = v.isInteger();
            break;
        case Want::Number:
            right = v.isInteger() || v.isReal();
            break;
        case Want::Bool:
            right = v.isBool();
            break;
        case Want::String:
            right = v.isString();
            break;
        case Want::Array:
            right = v.isArray();
            break;
        case Want::Dict:
            right = v.isDict();
            break;
    }
    if (!right) {
        faults.add(key,
                   std::string("must be ") + wantName(want) + ", found " + PlistValue::typeName(v.type()));
        return false;
    }
    if (want == Want::Integer) {
        std::int64_t i = 0;
        // An integer may have the right type and still not fit: check() reads these values with
        // asInt, so 3000000000 is refused here although it fits 64 bits.
        if (!v.tryInt64(i) || i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
            faults.add(key, "not a usable integer: \"" + v.text() + "\"");
            return false;
        }
    } else if (want == Want::Number) {
        double d = 0;
        // NaN has to be caught here, since both range comparisons in checkKeys are false for it
        // and would let it through. An infinity would likewise pass on an unbounded side.
        if (!v.tryDouble(d) || !std::isfinite(d)) {
            faults.add(key, "not a usable number: \"" + v.text() + "\"");
            return false;
        }
    }
    return true;
}

// A number outside [lo, hi] is refused: beyond what any level needs, it
// would overflow the game's counters or its int() conversions (a health
// factor of 1e30, a pause of 2^31 - 1 ms whose stored maximum is one more).
// The game's level reader refuses the same ranges.
struct KeySpec {
    const char* name;
    Want want;
    bool required;
    // Both bounds are inclusive and are looked at for Integer and Number keys only.
    double lo = -kUnbounded;
    double hi = kUnbounded;
};

// The keys of a level's root dictionary.
const KeySpec kRootKeys[] = {
    {"backgroundMusic", Want::String, true},
    {"lowerPosition", Want::Integer, true},
    {"upperPosition", Want::Integer, true},
    {"minTimeBetweenMonsters", Want::Integer, true, 0, 60000},
    {"maxTimeBetweenMonsters", Want::Integer, true, 0, 60000},
    {"dialogs", Want::Dict, true},
    {"monstersType", Want::Array, true},
    {"bossMode", Want::Bool, true},
    {"prize", Want::Integer, true, 0, 1000000},
    {"darkLevel", Want::Bool, false},
    {"bloodSpots", Want::Bool, false},
    {"runeMode", Want::Bool, false},
    {"crisalida", Want::Bool, false},
    {"playerPoisoned", Want::Bool, false},
    {"fixedSpeed", Want::Bool, false},
    {"timerModeTime", Want::Number, false, -kUnbounded, 3600},
    {"monstersHealthIncrease", Want::Number, false, -kUnbounded, 100},
    {"monstersDamageIncrease", Want::Number, false, -kUnbounded, 100},
    {"monstersScale", Want::Number, false, -kUnbounded, 5},
    {"bossesType", Want::Array, false},
    {"backgroundImage", Want::String, true},
    {"itemsSpriteSheet", Want::String, true},
    {"items", Want::Array, false},
};

// "probability" is a Number here although it must be whole, so that 2.5 passes this table and gets
// the more exact message about the dropped fraction in check().
const KeySpec kMonsterKeys[] = {{"type", Want::Integer, true}, {"probability", Want::Number, true, 0, 10000}};
const KeySpec kScheduledKeys[] = {{"type", Want::Integer, true},
                                  {"positionY", Want::Number, true, 0, kLayoutHeight},
                                  {"delay", Want::Number, true, 0, 3600000}};
// The positions reach beyond the layout, vertically by one layout height on either side (-640 to
// 1280), so scenery may hang over an edge. A depth of -1 passes here for the chrysalis, and
// check() refuses it for other items. Scale may be negative, but check() refuses 0.
const KeySpec kItemKeys[] = {{"image", Want::String, true},
                             {"positionX", Want::Integer, true, -960, 1920},
                             {"positionY", Want::Integer, true, -640, 1280},
                             {"depth", Want::Integer, true, -1, kLayoutHeight},
                             {"scale", Want::Number, true, -10, 10}};

// Checks the keys of one dictionary against its specs: required keys present,
// every key known, every present key of the right type. Returns whether all
// present keys are usable; `usable` lists the ones that are.
template <std::size_t N>
bool checkKeys(const PlistValue& dict, const KeySpec (&specs)[N], const std::string& path, Faults& faults,
               std::set<std::string>& usable) {
    bool allRight = true;
    for (const KeySpec& rule : specs) {
        // The root dictionary is checked with an empty path, so its keys read "prize" and not
        // ."prize".
        const std::string key = path.empty() ? quoted(rule.name) : member(path, rule.name);
        if (!dict.hasKey(rule.name)) {
            // A missing optional key is passed over without a fault. In neither case does the key
            // enter `usable`, so callers treat it as absent and use their default.
            if (rule.required) {
                faults.add(key, "missing required key");
                allRight = false;
            }
            continue;
        }
        const PlistValue& value = dict.get(rule.name);
        if (!typeIsRight(value, rule.want, key, faults)) {
            allRight = false;
        } else if ((rule.want == Want::Integer || rule.want == Want::Number) &&
                   (value.asDouble() < rule.lo || value.asDouble() > rule.hi)) {
            // An out-of-range value stays out of `usable`, just like one of the wrong type, so
            // later checks do not build on it. For example, a "timerModeTime" of 4000 is reported
            // as "out of range: 4000 (at most 3600)" and the level is then handled as having no
            // timer.
            faults.add(key, "out of range: " + numberText(value.asDouble()) + " (" +
                                (rule.lo == -kUnbounded
                                     ? "at most " + numberText(rule.hi)
                                     : "from " + numberText(rule.lo) + " to " + numberText(rule.hi)) +
                                ")");
            allRight = false;
        } else {
            usable.insert(rule.name);
        }
    }
    for (const std::string& key : dict.keys()) {
        bool known = std::any_of(std::begin(specs), std::end(specs),
                                 [&](const KeySpec& rule) { return key == rule.name; });
        // For a misspelt optional key this is the only sign, because its absence alone is no
        // fault. A misspelt required key gives two faults, one missing and one unknown. Unknown
        // keys do not change the return value, which speaks of the specified keys only.
        if (!known) faults.add(path.empty() ? quoted(key) : member(path, key), "unknown key");
    }
    return allRight;
}

// A name the game turns into a file name ("%s.plist", "%s.ogg") must stay a
// plain name inside the resource folders, written without its extension.
bool isPlainName(const std::string& name, const std::string& key, const std::vector<std::string>& extensions,
                 Faults& faults) {
    if (name.empty()) {
        faults.add(key, "must not be empty");
        return false;
    }
    // Both kinds of slash are refused whatever the platform, so a level gets the same verdict
    // everywhere. The cast to unsigned char matters where char is signed: the bytes of a UTF-8
    // letter would be negative there and would count as control characters.
    bool plain =
        name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
        std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
    if (!plain) {
        faults.add(key, "must be a plain file name, without folders: \"" + name + "\"");
        return false;
    }
    for (const std::string& ext : extensions) {
        // The length is compared first because the subtraction is unsigned: for a name shorter
        // than the extension it would wrap to a huge position and compare() would throw.
        if (name.size() > ext.size() && name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
            faults.add(key, "must be written without \"" + ext + "\" (the game adds it): \"" + name + "\"");
            return false;
        }
    }
    return true;
}

// Gives nullopt for a missing path, a folder or a file that cannot be opened. An empty file gives
// an empty string, so it goes on to the parser instead of being taken for a failure. Binary mode
// keeps line ends as they are in the file.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return text;
}

// The footprint of one scenery item as the spawn draw sees it. The depth may be -1, for a
// chrysalis, and such an item still blocks heights: with y 300 and a band of 40, heightIsClear
// refuses 261 to 299.
struct Item {
    int y = 0;
    int depth = 0;
};

// The spawn draw refuses a foot line y when band + y > item y and y < item y
// + depth for some item. Item positions are shifted by (canvas height - 640)
// / 2 and spawn heights by that amount truncated, so on canvases whose height
// differs from 640 by an odd number the items sit half a point higher: a
// height counts as clear only when it is clear in both cases.
bool heightIsClear(int y, int band, const std::vector<Item>& items) {
    for (double shift : {0.0, 0.5}) {
        for (const Item& item : items) {
            const double itemY = item.y + shift;
            // Both comparisons are strict, so a creature may just touch an item's edge. For an
            // item at y 200 with depth 50 and a band of 30, the shift 0 refuses 171 to 249 and the
            // shift 0.5 refuses 171 to 250; together 171 to 250 are blocked, while 170 and 251 are
            // clear.
            if (band + y > itemY && y < itemY + item.depth) return false;
        }
    }
    return true;
}

}  // namespace

// What a built resource tree holds, read on demand and kept.
class LevelChecker::Content {
  public:
    // Only stores the root; the disk is not touched until a question is asked.
    explicit Content(std::string root) : root_(std::move(root)) {}

    const std::string& root() const { return root_; }

    // Whether the tree holds any file of this family yet ("HD", "background_", ".plist").
    bool holdsAny(const std::string& folder, const std::string& prefix, const std::string& ext) {
        // The pattern, such as "HD/background_*.plist", serves as cache key. A negative answer is
        // kept as well, so files built after the first question go unnoticed for the lifetime of
        // this object.
        const std::string cacheKey = folder + "/" + prefix + "*" + ext;
        auto it = holdsAny_.find(cacheKey);
        if (it != holdsAny_.end()) return it->second;
        bool found = false;
        std::error_code ec;
        // The overloads taking an error code do not throw on file system errors: a missing or
        // unreadable folder sets ec, the loop does not run, and the family counts as not built.
        for (fs::directory_iterator d(folder.empty() ? fs::path(root_) : fs::path(root_) / folder, ec), end;
             !ec && d != end; d.increment(ec)) {
            const std::string name = d->path().filename().string();
            // The name must be longer than prefix and extension together, so "bgm_.ogg" with
            // nothing in between does not count, and the two later comparisons cannot overlap.
            if (name.size() > prefix.size() + ext.size() && name.compare(0, prefix.size(), prefix) == 0 &&
                name.compare(name.size() - ext.size(), ext.size(), ext) == 0) {
                found = true;
                break;
            }
        }
        holdsAny_[cacheKey] = found;
        return found;
    }

    // Asks the disk each time, unlike the two cached lookups. An error while asking counts as the
    // file being absent.
    bool fileExists(const std::string& relative) const {
        std::error_code ec;
        return fs::is_regular_file(fs::path(root_) / relative, ec);
    }

    // The frames dictionary of "HD/<sheet>.plist"; null when the sheet is
    // missing or unreadable (*error then says which).
    const PlistValue* sheetFrames(const std::string& sheet, std::string* error) {
        // A failed load is stored like a successful one, so a sheet that several levels name is
        // read and parsed once, and each of them gets the same error text.
        auto it = sheets_.find(sheet);
        if (it == sheets_.end()) {
            Sheet loaded;
            const std::string path = (fs::path(root_) / "HD" / (sheet + ".plist")).string();
            std::optional<std::string> text = readWholeFile(path);
            if (!text) {
                // The error texts are written to follow the file name in the callers' messages, as
                // in "HD/name.plist missing".
                loaded.error = "missing";
            } else {
                PlistValue tree;
                std::string parseError;
                if (!engine::PropertyList::parse(*text, tree, &parseError)) {
                    loaded.error = "unreadable (" + parseError + ")";
                } else if (!tree.get("frames").isDict()) {
                    loaded.error = "without a \"frames\" dictionary";
                } else {
                    loaded.frames = tree.get("frames");
                }
            }
            it = sheets_.emplace(sheet, std::move(loaded)).first;
        }
        if (!it->second.error.empty()) {
            if (error) *error = it->second.error;
            return nullptr;
        }
        // The pointer leads into the map's own node. Nodes of a std::map do not move on insertion,
        // so it stays valid while further sheets are loaded, for as long as this object lives.
        return &it->second.frames;
    }

  private:
    // `frames` has meaning only while `error` is empty; sheetFrames tests the error before handing
    // the frames out.
    struct Sheet {
        PlistValue frames;
        std::string error;
    };

    std::string root_;
    std::map<std::string, bool> holdsAny_;
    std::map<std::string, Sheet> sheets_;
};

// Does not fail on a bad catalogue: the trouble is kept in catalogueFault_, which check() reports
// for each level while still checking everything that needs no creature kinds.
LevelChecker::LevelChecker(std::string resourceDir, std::string cataloguePath) {
    std::error_code ec;
    // With no path given, the catalogue inside the built tree comes first, so that levels are
    // checked against the kinds shipped beside them. The copy in the source tree is used when the
    // built one is missing or no resource folder was given.
    if (cataloguePath.empty()) {
        const fs::path built = fs::path(resourceDir) / CreatureCatalogue::kFileName;
        cataloguePath =
            !resourceDir.empty() && fs::is_regular_file(built, ec) ? built.string() : defaultCataloguePath();
    }
    PlistValue tree;
    std::string error;
    std::optional<std::string> text = readWholeFile(cataloguePath);
    if (!text) {
        catalogueFault_ = "cannot be read";
    } else if (!engine::PropertyList::parse(*text, tree, &error) ||
               !CreatureCatalogue::parse(tree, creatures_, &error)) {
        catalogueFault_ = error;
    }
    if (!catalogueFault_.empty())
        catalogueFault_ =
            "creature catalogue " + cataloguePath + ": " + catalogueFault_ + "; kinds not checked";
    // This comes last because it moves resourceDir away, and the catalogue lookup above still
    // needs it. Without a folder content_ stays null, and check() takes that as the sign to skip
    // the built content.
    if (!resourceDir.empty()) content_ = std::make_unique<Content>(std::move(resourceDir));
}

// Defined here rather than in the header because Content is a complete type only in this source,
// and destroying the object content_ owns needs the complete type.
LevelChecker::~LevelChecker() = default;

// Climbs from tools/hstool/LevelChecker.cpp over three parents to the source root. __FILE__ is
// fixed when the tool is compiled, so the path points at the tree it was built from, wherever the
// tool runs.
std::string LevelChecker::defaultCataloguePath() {
    return (fs::path(__FILE__).parent_path().parent_path().parent_path() / "Resources" /
            CreatureCatalogue::kFileName)
        .string();
}

// Several catalogue entries may share one type, so the widest band among them is taken, and a
// height clear for that is clear for each of them. An unknown kind gives 0; the test comes before
// the cast so that only known values become a MonsterType.
int LevelChecker::depthBandOfKind(int kind) const {
    int band = 0;
    if (isKnownMonsterType(kind))
        for (const CreatureKind* k : creatures_.byType(static_cast<MonsterType>(kind)))
            band = std::max(band, k->depthBand);
    return band;
}

// insert() reports whether the text was new, so a note raised by every level of a run is listed
// once, in the order of first appearance.
void LevelChecker::note(const std::string& text) {
    if (notesSeen_.insert(text).second) notes_.push_back(text);
}

std::vector<LevelFault> LevelChecker::checkFile(const std::string& path) {
    std::error_code ec;
    // Absence is told apart from a path that exists but cannot be read, such as a folder. An empty
    // key means the fault is about the file as a whole.
    if (!fs::exists(path, ec)) return {{"", "no such file"}};
    std::optional<std::string> text = readWholeFile(path);
    if (!text) return {{"", "cannot be read"}};
    return checkText(*text);
}

std::vector<LevelFault> LevelChecker::checkText(const std::string& text) {
    PlistValue root;
    std::string error, warning;
    // Without a tree there is nothing further to check, so a parse error is the only fault
    // returned.
    if (!engine::PropertyList::parse(text, root, &error, &warning)) return {{"", error}};
    std::vector<LevelFault> faults;
    // The reader keeps going past a duplicate key or a number it cannot read;
    // both are authoring mistakes, and its note carries the line.
    if (!warning.empty()) faults.push_back({"", warning});
    std::vector<LevelFault> more = check(root);
    faults.insert(faults.end(), more.begin(), more.end());
    return faults;
}

// The order of the blocks matters. The creature lists must be read before the spawn heights,
// because they raise largestBand, and the items must be read before both the scheduled feet and
// the spawn heights are tested against them.
std::vector<LevelFault> LevelChecker::check(const PlistValue& root) {
    Faults faults;
    if (!root.isDict()) {
        faults.add("",
                   std::string("the root must be a dictionary, found ") + PlistValue::typeName(root.type()));
        return faults.list;
    }
    // Repeated for each level, because otherwise a level with unverified kinds would look fully
    // checked.
    if (!catalogueFault_.empty()) faults.add("", catalogueFault_);
    std::set<std::string> ok;
    checkKeys(root, kRootKeys, "", faults, ok);
    // True only for a key that is present and also passed its type and range check, so the getters
    // below can be used without testing again.
    auto has = [&](const char* key) { return ok.count(key) > 0; };

    const bool bossMode = has("bossMode") && root.get("bossMode").asBool();
    const bool hasTimer = has("timerModeTime");
    const double timer = hasTimer ? root.get("timerModeTime").asDouble() : -1.0;
    // Everything above -1 counts as timed, including values refused further down. 90 is timed, -1
    // is not, 0 is timed and also reported, and -5 is not timed but still reported.
    const bool timed = timer > -1.0;
    const bool runeMode = has("runeMode") && root.get("runeMode").asBool();

    // Sentences: every language, each an array of non-empty strings, all of the same length.
    if (has("dialogs")) {
        const PlistValue& dialogs = root.get("dialogs");
        // The first language with a usable array sets the count the others must match. If "en" is
        // missing, "es" becomes the yardstick and is the one named in the message.
        std::optional<std::size_t> firstCount;
        std::string firstLanguage;
        for (const char* language : kLanguages) {
            const std::string key = member(quoted("dialogs"), language);
            if (!dialogs.hasKey(language)) {
                faults.add(quoted("dialogs"), std::string("missing language \"") + language + "\"");
                continue;
            }
            const PlistValue& sentences = dialogs.get(language);
            if (!typeIsRight(sentences, Want::Array, key, faults)) continue;
            for (std::size_t i = 0; i < sentences.size(); ++i) {
                // The type test must come first, as text() is meant for strings. A sentence of
                // blanks alone counts as empty, just like "".
                if (typeIsRight(sentences.at(i), Want::String, element(key, i), faults) &&
                    sentences.at(i).text().find_first_not_of(" \t\r\n") == std::string::npos) {
                    faults.add(element(key, i), "empty sentence");
                }
            }
            if (!firstCount) {
                firstCount = sentences.size();
                firstLanguage = language;
            } else if (sentences.size() != *firstCount) {
                faults.add(key, std::to_string(sentences.size()) +
                                    (sentences.size() == 1 ? " sentence" : " sentences") + " where \"" +
                                    firstLanguage + "\" has " + std::to_string(*firstCount));
            }
        }
    }

    // Spawn pauses: the draw divides by (maximum + 1 - minimum).
    if (has("minTimeBetweenMonsters") && has("maxTimeBetweenMonsters")) {
        const int lo = root.get("minTimeBetweenMonsters").asInt();
        const int hi = root.get("maxTimeBetweenMonsters").asInt();
        // Equal pauses are fine: 2000 and 2000 give a divisor of 1. With a maximum of 1999 the
        // divisor would be 0, and below that negative.
        if (hi < lo) {
            faults.add(
                quoted("maxTimeBetweenMonsters"),
                "below \"minTimeBetweenMonsters\" (" + std::to_string(hi) + " < " + std::to_string(lo) + ")");
        }
    }

    // Multipliers and the timer.
    for (const char* key : {"monstersHealthIncrease", "monstersDamageIncrease", "monstersScale"}) {
        // The key table leaves the lower side of these factors open on purpose of this test, so
        // that 0 and negative values get the message "must be positive".
        if (has(key) && !(root.get(key).asDouble() > 0)) faults.add(quoted(key), "must be positive");
    }
    if (hasTimer && timer != -1.0 && !(timer > 0)) {
        faults.add(quoted("timerModeTime"), "must be a positive number of seconds, or -1 for no timer");
    }
    if (timed && bossMode) faults.add(quoted("timerModeTime"), "a boss level cannot also be timed");

    const float scale = has("monstersScale") ? root.get("monstersScale").asFloat() : 1.0f;
    int largestBand = 0;
    auto sends = [&](int kind) {
        const float band = depthBandOfKind(kind) * scale;  // the game's float arithmetic
        // The cap is applied to the float before the cast, so a large product never reaches the
        // int conversion. The cast drops the fraction: a band of 45 at scale 1.5 is 67.5 and
        // counts as 67.
        largestBand = std::max(largestBand, band >= kLayoutHeight ? kLayoutHeight : static_cast<int>(band));
    };
    // firstKind and lastKind serve only the range shown in messages, with 0 meaning none seen yet.
    // widestBand is the unscaled maximum over all kinds that have a type, whether or not this
    // level sends them.
    int firstKind = 0, lastKind = 0, widestBand = 0;
    for (const CreatureKind& k : creatures_.kinds()) {
        for (MonsterType t : k.types) {
            firstKind = firstKind == 0 ? t : std::min<int>(firstKind, t);
            lastKind = std::max<int>(lastKind, t);
        }
        if (!k.types.empty()) widestBand = std::max(widestBand, k.depthBand);
    }
    const std::string kindRange = "(" + std::to_string(firstKind) + " to " + std::to_string(lastKind) + ")";
    auto isCreature = [&](int kind) {
        return isKnownMonsterType(kind) && !creatures_.byType(static_cast<MonsterType>(kind)).empty();
    };
    // Casts without asking isKnownMonsterType, so it may be called only after kindIsCreature has
    // accepted the kind. The first figure listed for the type decides.
    auto isHuman = [&](int kind) {
        const auto figures = creatures_.byType(static_cast<MonsterType>(kind));
        return !figures.empty() && figures.front()->human;
    };
    // A random entry of no kind is drawn, counted as sent and never finished:
    // the level could never be won. A scheduled one counts as finished in the
    // game, so the level still ends; it is worth a warning only.
    auto kindIsCreature = [&](const PlistValue& type, const std::string& key, bool warning) {
        const int kind = type.asInt();
        if (catalogueFault_.empty() && !isCreature(kind)) {
            faults.list.push_back({key,
                                   "kind " + std::to_string(kind) + " is not a creature " + kindRange +
                                       (warning ? ": nothing is sent, and it counts as finished" : ""),
                                   warning});
            return false;
        }
        // With an unreadable catalogue no fault is raised for the kind, but the answer is still
        // false, so callers do not look up bands for it.
        return catalogueFault_.empty();
    };

    // The random list: counts in a normal level, weights in boss and timed levels.
    if (has("monstersType")) {
        const PlistValue& list = root.get("monstersType");
        const std::string path = quoted("monstersType");
        int positive = 0;
        // The sum is 64 bits wide because each count may be 10000 and the array has no length
        // limit; an int could overflow before the comparison with its maximum. As an example, 10
        // of a non-human kind and 3 of a human kind give positive 2, inBag 13 and toFight 10.
        std::int64_t inBag = 0;
        std::int64_t toFight = 0;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = element(path, i);
            const PlistValue& entry = list.at(i);
            if (!typeIsRight(entry, Want::Dict, at, faults)) continue;
            std::set<std::string> entryOk;
            checkKeys(entry, kMonsterKeys, at, faults, entryOk);
            if (!entryOk.count("type") || !entryOk.count("probability")) continue;
            const double probability = entry.get("probability").asDouble();
            if (std::floor(probability) != probability) {
                faults.add(member(at, "probability"), "must be a whole number (the game drops the fraction)");
            }
            // Asked before the count is looked at, so an unknown kind is reported even when its
            // probability is 0.
            const bool creature = kindIsCreature(entry.get("type"), member(at, "type"), false);
            // The cast cuts towards zero: 0.5 becomes 0 and the entry is skipped, 2.5 counts as 2.
            // Both have already been reported as not whole.
            const int count = static_cast<int>(probability);
            if (count < 1) continue;
            ++positive;
            inBag += count;
            if (creature) {
                sends(entry.get("type").asInt());
                if (!isHuman(entry.get("type").asInt())) toFight += count;
            }
        }
        if (inBag > std::numeric_limits<int>::max()) {
            faults.add(path, "the counts add up to more than the game's counters hold");
        }
        // In boss and timed levels an entry of positive weight is enough, even a human one. A
        // normal level instead needs at least one creature that is not human.
        if ((bossMode || timed) && positive == 0) {
            faults.add(path, std::string(bossMode ? "a boss level" : "a timed level") +
                                 " needs a kind of positive weight to send between times");
        } else if (!bossMode && !timed && toFight == 0) {
            faults.add(path, "sends no creature to fight: the level would be won at once");
        }
    }

    // The boss schedule. Scheduled creatures are put on their foot line
    // without the spawn draw's check: each is checked against the items below.
    struct ScheduledFoot {
        std::string key;
        int y = 0;
        int kind = 0;
    };
    // Only collected here, since the items they are tested against are read further down.
    std::vector<ScheduledFoot> scheduledFeet;
    if (has("bossesType")) {
        const PlistValue& list = root.get("bossesType");
        const std::string path = quoted("bossesType");
        if (!bossMode && list.size() > 0) faults.add(path, "scheduled creatures only appear in boss levels");
        std::optional<double> previousDelay;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = element(path, i);
            const PlistValue& entry = list.at(i);
            if (!typeIsRight(entry, Want::Dict, at, faults)) continue;
            std::set<std::string> entryOk;
            checkKeys(entry, kScheduledKeys, at, faults, entryOk);
            // The kind is checked before bossMode, so a wrong kind is also reported in a level
            // that should have no schedule. Bands and foot lines are taken over for boss levels
            // only.
            if (entryOk.count("type") && kindIsCreature(entry.get("type"), member(at, "type"), true) &&
                bossMode) {
                sends(entry.get("type").asInt());
                if (entryOk.count("positionY"))
                    scheduledFeet.push_back(
                        {member(at, "positionY"), entry.get("positionY").asInt(), entry.get("type").asInt()});
            }
            if (entryOk.count("delay")) {
                const double delay = entry.get("delay").asDouble();
                if (previousDelay && delay < *previousDelay) {
                    faults.add(member(at, "delay"), "earlier than the entry before it (" + numberText(delay) +
                                                        " < " + numberText(*previousDelay) +
                                                        "): entries are sent in array order");
                }
                // Updated even after a fault, so each delay is compared with its direct
                // predecessor: 5000, 3000, 4000 gives one fault, not two. Equal delays are
                // accepted, and an entry without a usable delay leaves the earlier value standing.
                previousDelay = delay;
            }
        }
    }
    // has() is also false for a schedule of the wrong type, so such a level gets this fault in
    // addition to the one about the type.
    if (bossMode && (!has("bossesType") || root.get("bossesType").size() == 0)) {
        faults.add(quoted("bossesType"), "a boss level needs a schedule of creatures");
    }

    // Scenery items.
    std::vector<Item> items;
    std::vector<std::pair<std::string, std::string>> itemFrames;  // (key, frame) for the content check
    if (has("items")) {
        const PlistValue& list = root.get("items");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string at = element(quoted("items"), i);
            const PlistValue& entry = list.at(i);
            if (!typeIsRight(entry, Want::Dict, at, faults)) continue;
            std::set<std::string> entryOk;
            checkKeys(entry, kItemKeys, at, faults, entryOk);
            const std::string image = entryOk.count("image") ? entry.get("image").text() : std::string();
            if (entryOk.count("image")) {
                if (image.empty()) {
                    faults.add(member(at, "image"), "must not be empty");
                } else {
                    itemFrames.emplace_back(member(at, "image"), image);
                }
            }
            if (entryOk.count("scale") && entry.get("scale").asDouble() == 0) {
                faults.add(member(at, "scale"), "must not be 0 (the item would not show)");
            }
            const bool chrysalis = image == kChrysalisFrame;
            // The game tags an item with its depth, and the tag -1 marks a
            // live chrysalis: no other item may claim it.
            if (!chrysalis && entryOk.count("depth") && entry.get("depth").asInt() < 0) {
                faults.add(member(at, "depth"), "-1 is kept for \"" + std::string(kChrysalisFrame) +
                                                    "\"; other items need 0 or more");
            }
            // A chrysalis needs no usable depth because its tag replaces it. An item whose
            // position or depth is unusable has been reported already and takes no part in the
            // clearance tests.
            if (entryOk.count("positionY") && (chrysalis || entryOk.count("depth"))) {
                items.push_back(
                    {entry.get("positionY").asInt(), chrysalis ? kChrysalisTag : entry.get("depth").asInt()});
            }
        }
    }

    for (const ScheduledFoot& foot : scheduledFeet) {
        // Uses the band of this one kind rather than largestBand, since the foot line belongs to a
        // known creature. The cap and the cut to int must match those in `sends`.
        const float band = depthBandOfKind(foot.kind) * scale;
        const int scaledBand = band >= kLayoutHeight ? kLayoutHeight : static_cast<int>(band);
        if (!heightIsClear(foot.y, scaledBand, items)) {
            faults.add(foot.key,
                       "y " + std::to_string(foot.y) + " is inside an item's footprint (depth band " +
                           std::to_string(scaledBand) + "): the creature would stand on the scenery");
        }
    }

    // Spawn heights: every y from the lower to the upper position may be drawn.
    if (has("lowerPosition") && has("upperPosition")) {
        const int lower = root.get("lowerPosition").asInt();
        const int upper = root.get("upperPosition").asInt();
        // The key table sets no bounds for the two positions, so this flag keeps the search below
        // to at most 641 heights. Without it, extreme values would mean billions of steps and
        // could overflow y.
        bool inLayout = true;
        using Bound = std::pair<const char*, int>;
        for (const auto& [key, value] : {Bound{"lowerPosition", lower}, Bound{"upperPosition", upper}}) {
            if (value < 0 || value > kLayoutHeight) {
                faults.add(quoted(key), "outside the 640-point-high layout (" + std::to_string(value) + ")");
                inLayout = false;
            }
        }
        if (upper < lower) {
            faults.add(quoted("upperPosition"), "below \"lowerPosition\" (" + std::to_string(upper) + " < " +
                                                    std::to_string(lower) + ")");
        } else if (inLayout) {
            auto anyClear = [&](int band) {
                for (int y = lower; y <= upper; ++y) {
                    if (heightIsClear(y, band, items)) return true;
                }
                return false;
            };
            const std::string range =
                "no spawn height from " + std::to_string(lower) + " to " + std::to_string(upper);
            // Testing the largest band covers the smaller ones: a wider band only blocks more
            // heights, so a height clear for the largest is clear for the rest. One clear height
            // in the range is enough.
            if (!anyClear(largestBand)) {
                faults.add(quoted("items"), range + " is clear of the items' bands (largest depth band " +
                                                std::to_string(largestBand) + ")");
            } else if (lower != upper && !anyClear(widestBand)) {
                // The endless mode borrows the scenery and band of any level but a single-line one, and may
                // send any kind there at full size.
                faults.add(quoted("items"), range + " is clear for the widest creature (depth band " +
                                                std::to_string(widestBand) +
                                                "), which the endless mode may send to this scenery");
            }
        }
    }

    // The rune hops to lowerPosition + r mod trunc(upperPosition + 1 - lowerPosition - its height): a
    // band of one height leaves no room for any rune (a band below that is refused above; the content check
    // below compares the picture).
    if (runeMode && has("lowerPosition") && has("upperPosition") &&
        root.get("upperPosition").asInt() == root.get("lowerPosition").asInt()) {
        faults.add(quoted("runeMode"),
                   "the rune needs a spawn band taller than one height (\"upperPosition\" " +
                       std::to_string(root.get("upperPosition").asInt()) + ", \"lowerPosition\" " +
                       std::to_string(root.get("lowerPosition").asInt()) + ")");
    }

    // Names of content files.
    const bool backgroundName =
        has("backgroundImage") && isPlainName(root.get("backgroundImage").text(), quoted("backgroundImage"),
                                              {".plist", ".png"}, faults);
    // The three results decide whether the name is looked up in the built content, so a name
    // containing folders is reported here and not joined to a path.
    const bool sheetName =
        has("itemsSpriteSheet") && isPlainName(root.get("itemsSpriteSheet").text(),
                                               quoted("itemsSpriteSheet"), {".plist", ".png"}, faults);
    const bool musicName = has("backgroundMusic") && isPlainName(root.get("backgroundMusic").text(),
                                                                 quoted("backgroundMusic"), {".ogg"}, faults);

    // Up to here the verdict rests on the level and the catalogue alone; the rest needs a resource
    // folder.
    if (!content_) return faults.list;

    // The built content.
    if (backgroundName) {
        const std::string name = root.get("backgroundImage").text();
        // When not one file of the family exists, that part of the tree is taken as not built yet,
        // which gives a note. Once there is at least one, a missing file is a fault of the level.
        if (!content_->holdsAny("HD", "background_", ".plist")) {
            note("no backgrounds built yet: \"backgroundImage\" not checked");
        } else {
            std::string error;
            const PlistValue* frames = content_->sheetFrames(name, &error);
            if (!frames) {
                faults.add(quoted("backgroundImage"), "no background \"" + name +
                                                          "\" in the built content (HD/" + name + ".plist " +
                                                          error + ")");
            } else if (!frames->hasKey(name + ".png")) {
                // The game's picture carries the sheet's own name, so a level naming
                // "background_x" needs the frame "background_x.png" inside HD/background_x.plist.
                faults.add(quoted("backgroundImage"),
                           "HD/" + name + ".plist holds no frame \"" + name + ".png\"");
            }
        }
    }
    if (sheetName) {
        const std::string sheet = root.get("itemsSpriteSheet").text();
        if (!content_->holdsAny("HD", "items_", ".plist")) {
            note("no item sheets built yet: \"itemsSpriteSheet\" and item frames not checked");
        } else {
            std::string error;
            const PlistValue* frames = content_->sheetFrames(sheet, &error);
            if (!frames) {
                faults.add(quoted("itemsSpriteSheet"), "no item sheet \"" + sheet +
                                                           "\" in the built content (HD/" + sheet +
                                                           ".plist " + error + ")");
            } else {
                // Assigned rather than appended to, so several crucifixes in one level still ask
                // for each body frame once.
                std::vector<std::string> wanted;
                for (const auto& [key, frame] : itemFrames) {
                    if (!frames->hasKey(frame)) faults.add(key, "no frame \"" + frame + "\" in " + sheet);
                    if (frame == "crucifix.png")
                        wanted = {"hellbody1.png", "hellbody2.png", "hellbody3.png", "hellbody4.png"};
                }
                // The crucifix shows its hanging body from the same sheet.
                for (const std::string& frame : wanted) {
                    if (!frames->hasKey(frame)) {
                        faults.add(quoted("items"), "the crucifix needs frame \"" + frame + "\" in " + sheet);
                    }
                }
            }
        }
    }
    if (musicName) {
        const std::string music = root.get("backgroundMusic").text();
        // Music lies directly in the resource root, hence the empty folder name.
        if (!content_->holdsAny("", "bgm_", ".ogg")) {
            note("no music built yet: \"backgroundMusic\" not checked");
        } else if (!content_->fileExists(music + ".ogg")) {
            faults.add(quoted("backgroundMusic"), "no music \"" + music + ".ogg\" in the built content");
        }
    }
    // The rune hops within the spawn band; its own height must fit into it.
    if (runeMode && has("lowerPosition") && has("upperPosition") &&
        root.get("upperPosition").asInt() > root.get("lowerPosition").asInt()) {
        std::string error;
        const PlistValue* frames = content_->sheetFrames("specialWeapons", &error);
        engine::Size size;
        // The order of the conditions matters: the sheet may be null, and the size holds a result
        // only when parseSize succeeds. A failure at any point gives a note, not a fault of the
        // level.
        if (!frames || !frames->get("rune.png").isDict() ||
            !engine::parseSize(frames->get("rune.png").get("sourceSize").asString(), size)) {
            note("no rune picture built yet: the rune's room in \"runeMode\" levels not checked");
        } else {
            // Positions 100 points apart and a rune 80 high give 101 - 80 = 21, so the rune has
            // the offsets 0 to 20. A rune of 100 still leaves 1, while one of 101 gives 0 and is
            // refused.
            const int band = root.get("upperPosition").asInt() - root.get("lowerPosition").asInt();
            // the draw's modulus, in the game's float arithmetic, must be at least 1
            if (static_cast<int>(static_cast<float>(band + 1) - size.height) < 1) {
                faults.add(quoted("runeMode"), "the spawn band (" + std::to_string(band) +
                                                   " points) is lower than the rune (" +
                                                   numberText(size.height) + " points)");
            }
        }
    }
    return faults.list;
}

}  // namespace hstool
