// LevelData: reads a level file into the record and puts its scenery on the board.
#include "level/LevelData.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <utility>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/RepeatForever.h"
#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/runtime/Director.h"
#include "presentation/SpriteOrderZ.h"
#include "widgets/BackdropCover.h"
#include "widgets/PrescaledBackdrop.h"

using engine::PlistValue;

namespace {

// Turns a property-list level file into a checked record, and the record into sprites. readLevel()
// parses the file and hands its tree to readRecord(), where one Reader looks up the keys and keeps
// the first fault; the false it returns runs back up through the || chains, so reading stops
// there. Only a record without a fault is copied into the LevelData. placeScenery() builds from
// that record and so must follow a successful read, an order loadLevel() keeps. Both steps centre
// the layout on the canvas size the director reports at that moment.
constexpr const char* kTag = "LevelData";

// The size the files' coordinates are written for; half the difference to the canvas is added to
// them.
constexpr float kLayoutWidth = 960.f;
constexpr float kLayoutHeight = 640.f;

// Bounds past which a number is an authoring slip, not a level: they keep
// every later sum, shift and conversion of the board inside its types.
constexpr double kCoordinateLimit = 10000;  // points, either side of the layout
constexpr double kMaxPauseMs = 3600000;     // an hour between two creatures
constexpr double kMaxTimerSeconds = 86400;  // a day of survival
constexpr double kMaxDelayMs = 86400000;    // a scheduled creature a day in
constexpr double kMaxFactor = 100;          // health, damage, creature and item scale
// Held as a double, which represents each int exactly, so a sum can be compared with it before it
// is converted.
constexpr double kMaxCount = std::numeric_limits<int>::max();

// The ten frames below at this delay make a loop of 2.5 seconds.
constexpr float kCrucifixFrameDelay = 0.25f;
const char* const kCrucifixBodyFrames[] = {"hellbody1.png", "hellbody2.png", "hellbody3.png", "hellbody4.png",
                                           "hellbody1.png", "hellbody4.png", "hellbody1.png", "hellbody2.png",
                                           "hellbody4.png", "hellbody2.png"};

std::string quoted(const std::string& key) {
    return "\"" + key + "\"";
}

// Builds the place named in a fault: just the quoted key at the root, or a nested one such as
// "items"[2]."scale".
std::string member(const std::string& path, const std::string& key) {
    return path.empty() ? quoted(key) : path + "." + quoted(key);
}

std::string element(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
}

std::string numberText(double v) {
    char text[32];
    // %g gives six significant digits, so the delay limit prints as 8.64e+07.
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

// Reads typed values out of one file's tree and keeps the first fault, as
// "lvl_0_3.plist: "prize": missing required key".
class Reader {
  public:
    explicit Reader(std::string file) : file_(std::move(file)) {}

    const std::string& fault() const { return fault_; }
    // The fault text doubles as the failure flag. It cannot be empty after fail(), which always
    // puts at least ": " after the file name.
    bool failed() const { return !fault_.empty(); }

    // Returns false so that a caller can report and give up in one return statement. A later fault
    // does not replace the first.
    bool fail(const std::string& key, const std::string& message) {
        if (fault_.empty()) fault_ = file_ + ": " + (key.empty() ? message : key + ": " + message);
        return false;
    }
    // Only logs: reading goes on and failed() stays as it was.
    void warn(const std::string& key, const std::string& message) const {
        engine::logWarning(kTag, "%s: %s: %s", file_.c_str(), key.c_str(), message.c_str());
    }

    // The value under name, or null (and a fault when required) when absent.
    const PlistValue* find(const PlistValue& dict, const std::string& path, const char* name, bool required) {
        if (dict.hasKey(name)) return &dict.get(name);
        if (required) fail(member(path, name), "missing required key");
        return nullptr;
    }

    // Integers: <integer>, or a <real> truncated toward zero.
    bool integer(const PlistValue& dict, const std::string& path, const char* name, bool required, int def,
                 double lo, double hi, int& out) {
        double value = def;
        // The bounds are tested on the double before the cast, because converting a double outside
        // int's range is undefined. Callers must therefore pass bounds that fit an int. Within
        // them, 7.9 gives 7.
        if (!number(dict, path, name, required, def, lo, hi, value)) return false;
        out = static_cast<int>(value);
        return true;
    }

    bool number(const PlistValue& dict, const std::string& path, const char* name, bool required, double def,
                double lo, double hi, double& out) {
        const PlistValue* v = find(dict, path, name, required);
        if (!v) {
            out = def;
            // False for a missing required key, where find() has just set the fault, and also for
            // an optional one once an earlier fault exists. The default itself is not tested
            // against lo and hi.
            return !failed();
        }
        return numberValue(*v, member(path, name), lo, hi, out);
    }

    bool numberValue(const PlistValue& v, const std::string& key, double lo, double hi, double& out) {
        // A number written as a string in the file is refused, not converted.
        if (!v.isInteger() && !v.isReal()) return wrongKind(v, key, "a number");
        double value = 0;
        // NaN has to be caught here: both comparisons of the range test below are false for it, so
        // it would pass.
        if (!v.tryDouble(value) || !std::isfinite(value)) {
            return fail(key, "not a usable number: \"" + v.text() + "\"");
        }
        if (value < lo || value > hi) {
            return fail(key, numberText(value) + " is outside " + numberText(lo) + " to " + numberText(hi));
        }
        out = value;
        return true;
    }

    bool boolean(const PlistValue& dict, const char* name, bool required, bool& out) {
        const PlistValue* v = find(dict, "", name, required);
        // An absent optional key leaves out untouched, so the value the record was created with
        // stands.
        if (!v) return !failed();
        if (!v->isBool()) return wrongKind(*v, quoted(name), "a boolean");
        out = v->asBool();
        return true;
    }

    bool string(const PlistValue& dict, const std::string& path, const char* name, std::string& out) {
        const PlistValue* v = find(dict, path, name, true);
        if (!v) return false;
        if (!v->isString()) return wrongKind(*v, member(path, name), "a string");
        if (v->text().empty()) return fail(member(path, name), "must not be empty");
        out = v->text();
        return true;
    }

    // A container under name, or null when absent (optional) or faulty.
    const PlistValue* container(const PlistValue& dict, const char* name, bool required, bool array) {
        const PlistValue* v = find(dict, "", name, required);
        // Null covers two cases, an absent optional container and a fault; callers with optional
        // lists tell them apart by failed().
        if (!v) return nullptr;
        if (array ? !v->isArray() : !v->isDict()) {
            wrongKind(*v, quoted(name), array ? "an array" : "a dictionary");
            return nullptr;
        }
        return v;
    }

    bool wrongKind(const PlistValue& v, const std::string& key, const char* wanted) {
        return fail(key, std::string("must be ") + wanted + ", found " + PlistValue::typeName(v.type()));
    }

  private:
    std::string file_;
    std::string fault_;
};

// The canvas as the director has it now; the layouts are centred on it.
engine::Size canvasSize() {
    return engine::Director::getInstance()->getWinSize();
}

// A layout y shifted to the canvas, truncated toward zero.
int shiftedHeight(int layoutY, float canvasHeight) {
    // On a canvas 720 high the shift is 40, so layout height 100 becomes 140.
    return static_cast<int>(layoutY + (canvasHeight - kLayoutHeight) / 2.f);
}

bool readDialogs(Reader& in, const PlistValue& root, const std::string& language,
                 std::vector<std::string>& out) {
    const PlistValue* dialogs = in.container(root, "dialogs", true, false);
    if (!dialogs) return false;
    std::string chosen = language;
    // A missing language costs only a warning when the fallback is there. A language that is
    // present but not an array of strings is a fault, with no second try in the fallback.
    if (!dialogs->hasKey(chosen)) {
        if (!dialogs->hasKey(LevelData::kFallbackLanguage)) {
            return in.fail(quoted("dialogs"), "no sentences in \"" + language + "\" nor in \"" +
                                                  LevelData::kFallbackLanguage + "\"");
        }
        in.warn(quoted("dialogs"), "no sentences in \"" + language + "\": showing the \"" +
                                       LevelData::kFallbackLanguage + "\" ones");
        chosen = LevelData::kFallbackLanguage;
    }
    const std::string path = member(quoted("dialogs"), chosen);
    const PlistValue& sentences = dialogs->get(chosen);
    if (!sentences.isArray()) return in.wrongKind(sentences, path, "an array");
    // An empty array passes and gives a level without sentences.
    out.clear();
    for (std::size_t i = 0; i < sentences.size(); ++i) {
        if (!sentences.at(i).isString()) return in.wrongKind(sentences.at(i), element(path, i), "a string");
        out.push_back(sentences.at(i).text());
    }
    return true;
}

// The random list: counts (normal levels) or weights (boss and timed levels).
bool readMonsters(Reader& in, const PlistValue& root, std::vector<MonsterEntry>& out) {
    const PlistValue* list = in.container(root, "monstersType", true, true);
    if (!list) return false;
    const std::string path = quoted("monstersType");
    // A double, so that two counts of 2000000000 add up to 4000000000 and are caught below instead
    // of overflowing an int.
    double total = 0;
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = element(path, i);
        const PlistValue& entry = list->at(i);
        if (!entry.isDict()) return in.wrongKind(entry, at, "a dictionary");
        int type = 0;
        double probability = 0;
        // The whole int range is let through here, so that a wrong kind gets the more telling
        // message of the isKnownMonsterType() test.
        if (!in.integer(entry, at, "type", true, 0, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), type) ||
            !in.number(entry, at, "probability", true, 0, 0, kMaxCount, probability)) {
            return false;
        }
        // Every entry ends up in the bag's total, so a kind that creates
        // nothing would be drawn and never sent.
        if (!isKnownMonsterType(type)) {
            return in.fail(member(at, "type"),
                           "kind " + std::to_string(type) + " is not a creature (1 to 11)");
        }
        MonsterEntry monster;
        monster.type = static_cast<MonsterType>(type);
        // Cuts the fraction off: 0.9 becomes 0, which readRecord() does not count as a positive
        // weight in a boss or timed level.
        monster.count = static_cast<int>(probability);
        total += monster.count;
        if (total > kMaxCount)
            return in.fail(path, "the counts add up to more than the game's counters hold");
        out.push_back(monster);
    }
    return true;
}

bool readSchedule(Reader& in, const PlistValue& root, std::vector<ScheduledMonster>& out) {
    const PlistValue* list = in.container(root, "bossesType", false, true);
    // No list is fine and leaves the schedule empty; null after a fault makes the whole read fail.
    if (!list) return !in.failed();
    const std::string path = quoted("bossesType");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = element(path, i);
        const PlistValue& entry = list->at(i);
        if (!entry.isDict()) return in.wrongKind(entry, at, "a dictionary");
        int type = 0;
        double positionY = 0, delay = 0;
        if (!in.integer(entry, at, "type", true, 0, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), type) ||
            !in.number(entry, at, "positionY", true, 0, -kCoordinateLimit, kCoordinateLimit, positionY) ||
            !in.number(entry, at, "delay", true, 0, 0, kMaxDelayMs, delay)) {
            return false;
        }
        // Kept, so the schedule keeps its order; the board counts it as sent
        // and finished, and the level can still be won.
        if (!isKnownMonsterType(type)) {
            in.warn(member(at, "type"),
                    "kind " + std::to_string(type) + " is not a creature: nothing is sent");
        }
        ScheduledMonster scheduled;
        scheduled.type = isKnownMonsterType(type) ? static_cast<MonsterType>(type) : MonsterTypeNone;
        // Kept as the file has it: unlike the walking band, no canvas shift is added here.
        scheduled.positionY = static_cast<float>(positionY);
        // Milliseconds in the file, seconds in the record: 2500 becomes 2.5.
        scheduled.delay = static_cast<float>(delay / 1000.0);
        out.push_back(scheduled);
    }
    return true;
}

bool readItems(Reader& in, const PlistValue& root, std::vector<ItemEntry>& out, bool& hasChrysalis) {
    const PlistValue* list = in.container(root, "items", false, true);
    if (!list) return !in.failed();
    const std::string path = quoted("items");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const std::string at = element(path, i);
        const PlistValue& entry = list->at(i);
        if (!entry.isDict()) return in.wrongKind(entry, at, "a dictionary");
        ItemEntry item;
        double scale = 1;
        if (!in.string(entry, at, "image", item.image) ||
            !in.integer(entry, at, "positionX", true, 0, -kCoordinateLimit, kCoordinateLimit,
                        item.positionX) ||
            !in.integer(entry, at, "positionY", true, 0, -kCoordinateLimit, kCoordinateLimit,
                        item.positionY) ||
            !in.integer(entry, at, "depth", true, 0, std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max(), item.depth) ||
            !in.number(entry, at, "scale", true, 1, -kMaxFactor, kMaxFactor, scale)) {
            return false;
        }
        // Zero lies inside the range just tested, so it needs a check of its own. Negative values
        // pass: placeScenery() mirrors such an item sideways.
        if (scale == 0) return in.fail(member(at, "scale"), "must not be 0 (the item would not show)");
        // The chrysalis may have any depth, because placeScenery() gives it kChrysalisTag in place
        // of the depth.
        const bool chrysalis = item.image == LevelData::kChrysalisItem;
        // The tag carries the depth, and the tag -1 means "a live chrysalis
        // stands here": a scenery item must not claim it by its depth.
        if (!chrysalis && (item.depth < 0 || item.depth > kCoordinateLimit)) {
            return in.fail(member(at, "depth"),
                           std::to_string(item.depth) + " is outside 0 to " + numberText(kCoordinateLimit));
        }
        hasChrysalis = hasChrysalis || chrysalis;
        item.scale = static_cast<float>(scale);
        out.push_back(item);
    }
    return true;
}

// The keys of the file in the order of its format table.
bool readRecord(Reader& in, const PlistValue& root, const std::string& language, float canvasHeight,
                LevelRecord& out) {
    // Read into locals so that the band and the pauses are compared as the file states them; the
    // record gets the adjusted values further down.
    int lower = 0, upper = 0, minPause = 0, maxPause = 0;
    if (!in.string(root, "", "backgroundMusic", out.backgroundMusic) ||
        !in.integer(root, "", "lowerPosition", true, 0, -kCoordinateLimit, kCoordinateLimit, lower) ||
        !in.integer(root, "", "upperPosition", true, 0, -kCoordinateLimit, kCoordinateLimit, upper) ||
        !in.integer(root, "", "minTimeBetweenMonsters", true, 0, 0, kMaxPauseMs, minPause) ||
        !in.integer(root, "", "maxTimeBetweenMonsters", true, 0, 0, kMaxPauseMs, maxPause)) {
        return false;
    }
    // The file names the track without its extension.
    out.backgroundMusic += ".ogg";
    // Creatures' feet are drawn from [lower, upper]; lower == upper is a
    // single line (a conga level).
    if (upper < lower) {
        return in.fail(quoted("upperPosition"), "below \"lowerPosition\" (" + std::to_string(upper) + " < " +
                                                    std::to_string(lower) + "): no height to walk at");
    }
    // The pause draw divides by max + 1 - min.
    if (maxPause < minPause) {
        return in.fail(quoted("maxTimeBetweenMonsters"), "below \"minTimeBetweenMonsters\" (" +
                                                             std::to_string(maxPause) + " < " +
                                                             std::to_string(minPause) + ")");
    }
    out.verticalShift = static_cast<int>((canvasHeight - kLayoutHeight) / 2.f);
    out.lowerPosition = shiftedHeight(lower, canvasHeight);
    // One past the last height, so the stored band is half open: lower 100 and upper 300 on a
    // canvas 640 high give 100 and 301. A single line is stored with a width of 1, not 0.
    out.upperPosition = shiftedHeight(upper, canvasHeight) + 1;
    out.minTimeBetweenMonsters = minPause;
    // One past the end here too: a file value of 1000 is stored as 1001, so the stored maximum
    // minus the minimum is at least 1.
    out.maxTimeBetweenMonsters = maxPause + 1;

    // || stops at the first reader that returns false, so the reported fault is the earliest in
    // this order, not in the order of the file.
    if (!readDialogs(in, root, language, out.dialogs) || !readMonsters(in, root, out.monstersType) ||
        !in.boolean(root, "bossMode", true, out.bossMode) ||
        !in.integer(root, "", "prize", true, 0, 0, std::numeric_limits<int>::max(), out.prize) ||
        !in.boolean(root, "darkLevel", false, out.darkLevel) ||
        !in.boolean(root, "bloodSpots", false, out.bloodSpots) ||
        !in.boolean(root, "runeMode", false, out.runeMode) ||
        !in.boolean(root, "crisalida", false, out.crisalida) ||
        !in.boolean(root, "playerPoisoned", false, out.playerPoisoned) ||
        !in.boolean(root, "fixedSpeed", false, out.fixedSpeed)) {
        return false;
    }
    double timer = -1, health = 1, damage = 1, scale = 1;
    if (!in.number(root, "", "timerModeTime", false, -1, -1, kMaxTimerSeconds, timer) ||
        !in.number(root, "", "monstersHealthIncrease", false, 1, 0, kMaxFactor, health) ||
        !in.number(root, "", "monstersDamageIncrease", false, 1, 0, kMaxFactor, damage) ||
        !in.number(root, "", "monstersScale", false, 1, 0, kMaxFactor, scale)) {
        return false;
    }
    // The range test also lets in values between -1 and 0. This leaves only -1 itself and positive
    // times; 0 and -0.5 are refused.
    if (timer != -1 && timer <= 0) {
        return in.fail(quoted("timerModeTime"), "must be a positive number of seconds, or -1 for no timer");
    }
    for (const auto& [key, value] : {std::pair<const char*, double>{"monstersHealthIncrease", health},
                                     {"monstersDamageIncrease", damage},
                                     {"monstersScale", scale}}) {
        // The ranges above begin at 0 inclusive, so a factor of 0 gets this far and is refused
        // here.
        if (value <= 0) return in.fail(quoted(key), "must be positive");
    }
    out.timerModeTime = static_cast<float>(timer);
    out.monstersHealthIncrease = static_cast<float>(health);
    out.monstersDamageIncrease = static_cast<float>(damage);
    out.monstersScale = static_cast<float>(scale);

    if (!readSchedule(in, root, out.bossesType) ||
        !in.string(root, "", "backgroundImage", out.backgroundImage) ||
        !in.string(root, "", "itemsSpriteSheet", out.itemsSpriteSheet) ||
        !readItems(in, root, out.itemEntries, out.hasChrysalisItem)) {
        return false;
    }

    // Boss and timed levels draw by weight whenever they send at random.
    if (out.bossMode || out.isTimed()) {
        // Has to come after the timer, the boss flag and the list are stored in out. One kind with
        // a count above 0 is enough; with all weights 0 there would be nothing to draw from.
        bool weighted = false;
        for (const MonsterEntry& entry : out.monstersType) weighted = weighted || entry.count > 0;
        if (!weighted) {
            return in.fail(quoted("monstersType"),
                           std::string(out.bossMode ? "a boss level" : "a timed level") +
                               " needs a kind of positive weight to send between times");
        }
    }
    if (out.runeMode) {
        // Follows the storing of the shifted band, which bandHoldsRune() measures. A height of 0
        // means no picture was found; the level is then accepted with a warning, since a missing
        // picture is no fault of the level file.
        const engine::Size rune = LevelData::runeSize();
        if (rune.height <= 0) {
            in.warn(quoted("runeMode"), "no rune picture: the rune's room in the band is not checked");
        } else if (!out.bandHoldsRune(rune.height)) {
            return in.fail(quoted("runeMode"), "the walking band (" + std::to_string(upper - lower) +
                                                   " points) is not taller than the rune (" +
                                                   numberText(rune.height) + " points)");
        }
    }
    return true;
}

// An item's sprite; a picture missing from its sheet gives an empty sprite
// that keeps the item's place, tag and footprint.
SpriteOrderZ* itemSprite(const std::string& image) {
    if (SpriteOrderZ* sprite = SpriteOrderZ::createWithSpriteFrameName(image)) return sprite;
    return engine::createAutoreleased<SpriteOrderZ>();
}

// Hangs the animated body on the item as a child at its lower left corner, so it moves and scales
// with the item.
void addCrucifixBody(SpriteOrderZ* item) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    engine::Sprite* body = engine::Sprite::createWithSpriteFrameName(kCrucifixBodyFrames[0]);
    body->setAnchorPoint(engine::Vec2(0.f, 0.f));
    body->setPosition(0.f, 0.f);
    item->addChild(body, 1);
    std::vector<engine::Ref*> animation;
    for (const char* name : kCrucifixBodyFrames) {
        // A frame that is not found is left out, which shortens the loop instead of stopping it.
        if (engine::SpriteFrame* frame = frames->getSpriteFrameByName(name)) animation.push_back(frame);
    }
    if (animation.empty()) return;  // nothing to animate; the missing frames were logged
    body->runAction(engine::RepeatForever::create(
        engine::Animate::create(engine::Animation::create(animation, kCrucifixFrameDelay))));
}

}  // namespace

LevelData* LevelData::create() {
    return engine::createAutoreleased<LevelData>();
}

std::string LevelData::fileName(int stage, int level) {
    char name[48];
    // The buffer has room to spare: two int minimums of 11 characters each make a name of 33
    // characters.
    std::snprintf(name, sizeof name, "lvl_%d_%d.plist", stage, level);
    return name;
}

engine::Size LevelData::runeSize() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The sheet is loaded only when the frame is not cached yet, so repeated calls do not read it
    // again.
    if (!frames->hasSpriteFrame(kRuneFrame)) frames->addSpriteFramesWithFile(kRuneSheet);
    engine::SpriteFrame* frame = frames->findSpriteFrame(kRuneFrame);
    // An empty size stands for a missing picture; readRecord() recognises it by height <= 0.
    return frame ? frame->getOriginalSize() : engine::Size();
}

bool LevelRecord::bandHoldsRune(float runeHeight) const {
    // Measures the stored, half-open band. For 100 and 301 it is 201 wide: a rune 200 high leaves
    // 1 and fits, one 200.5 high leaves 0.5, cut to 0, and does not. readRecord() refuses the file
    // on false, while the endless draw just goes without the rune.
    return static_cast<int>(static_cast<float>(upperPosition - lowerPosition) - runeHeight) >= 1;
}

bool LevelData::readLevel(int stage, int level, const std::string& language, std::string* error) {
    const std::string file = fileName(stage, level);
    Reader in(file);
    std::string text, fault;
    PlistValue root;
    // Each step runs only if the one before it worked. The empty key makes fail() put the message
    // right after the file name.
    if (!engine::FileUtils::getInstance()->readFile(file, text, &fault)) {
        in.fail("", fault);
    } else if (!engine::PropertyList::parse(text, root, &fault)) {
        in.fail("", fault);
    } else if (!root.isDict()) {
        in.fail("", "the root must be a dictionary");
    }
    // Filled aside so that a refused file leaves the record as it was.
    LevelRecord read;
    // The band is shifted for the canvas height of this moment and does not follow a later change
    // of size. The result can be ignored because each false return leaves a fault behind.
    if (!in.failed()) readRecord(in, root, language, canvasSize().height, read);
    if (in.failed()) {
        if (error) {
            *error = in.fault();
        } else {
            engine::logWarning(kTag, "%s", in.fault().c_str());
        }
        return false;
    }
    read.stage = stage;
    read.level = level;
    // Assigns only the LevelRecord part of the object, and only after the last check, so a caller
    // never sees a half-read level.
    static_cast<LevelRecord&>(*this) = std::move(read);
    return true;
}

// Also works with a null board: the sprites are made and put into items, but attached to nothing.
void LevelData::placeScenery(engine::Node* board, std::vector<engine::RefPtr<SpriteOrderZ>>& items) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    const engine::Size canvas = canvasSize();

    // The sheet's frames have to be in the cache before a sprite can be made from one of them by
    // name.
    frames->addSpriteFramesWithFile(backgroundImage + ".plist");
    engine::Sprite* background = engine::Sprite::createWithSpriteFrameName(backgroundImage + ".png");
    if (background) {
        background->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        background->setPosition(canvas.width / 2.f, canvas.height / 2.f);
        // The backdrop is opaque and drawn first: blending it would read back
        // every pixel of the canvas for nothing.
        background->setBlendFunc(engine::BlendFunc::kDisable);
        // Comes before the prescaled backdrop is created, because that is made from this sprite
        // and should start from its extended form.
        BackdropCover::extend(background, BackdropCover::coverArea(canvas));
        if (board) {
            // On a null result the plain sprite is added instead, so the board gets one backdrop
            // either way.
            PrescaledBackdrop* prescaled = PrescaledBackdrop::create(background);
            if (prescaled)
                board->addChild(prescaled, kBackgroundZOrder);
            else
                board->addChild(background, kBackgroundZOrder);
        }
    } else {
        engine::logError(kTag, "%s: the background picture \"%s.png\" is missing: the level plays on black",
                         fileName(stage, level).c_str(), backgroundImage.c_str());
    }

    frames->addSpriteFramesWithFile(itemsSpriteSheet + ".plist");
    // Drops the sprites of the level before. After the loop, items[i] belongs to itemEntries[i].
    items.clear();
    const engine::Vec2 offset((canvas.width - kLayoutWidth) / 2.f, (canvas.height - kLayoutHeight) / 2.f);
    for (const ItemEntry& entry : itemEntries) {
        SpriteOrderZ* item = itemSprite(entry.image);
        item->setPosition(entry.positionX + offset.x, entry.positionY + offset.y);
        item->setTag(entry.image == kChrysalisItem ? kChrysalisTag : entry.depth);
        if (entry.image == kCrucifixItem) addCrucifixBody(item);
        // The sign mirrors the picture sideways only; the height takes the absolute value, so the
        // item stays upright. As the anchor is the lower left corner, a mirrored item reaches to
        // the left of its position.
        item->setScaleX(entry.scale);
        item->setScaleY(std::fabs(entry.scale));
        item->setAnchorPoint(engine::Vec2(0.f, 0.f));
        if (board) board->addChild(item);
        // Takes no arguments and so can go only by the item's own state: position, tag, scale and
        // parent are set before it.
        item->updateOrderZ();
        // The list shares ownership of the item. Without a board it is the only lasting owner, as
        // the sprite was created autoreleased.
        items.emplace_back(item);
    }
}

bool LevelData::loadLevel(int stage, int level, engine::Node* board,
                          std::vector<engine::RefPtr<SpriteOrderZ>>& items, const std::string& language,
                          std::string* error) {
    // A refused file returns before board or items are touched, so the scenery already there
    // stays.
    if (!readLevel(stage, level, language, error)) return false;
    placeScenery(board, items);
    return true;
}
