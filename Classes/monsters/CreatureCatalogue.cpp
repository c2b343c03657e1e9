// CreatureCatalogue: reading "creatures.plist" (see CreatureCatalogue.h).
#include "monsters/CreatureCatalogue.h"

#include <cmath>
#include <cstdlib>
#include <set>

#include "engine/base/Log.h"
#include "engine/io/PlistValue.h"
#include "engine/io/PropertyList.h"

using engine::PlistValue;

namespace {

// Turns a property-list tree into a checked list of creature kinds and answers lookups on it.
// loadFile reads the tree and hands it to parse, which runs readKind on the entries in order;
// readKind pulls fields through a Reader and has frame patterns spelled out by expandFrames. The
// first fault ends the parse, so one bad kind rejects the whole catalogue, and its message goes
// back through the error pointer for loadFile to log. Lookups return pointers into the catalogue,
// so they must not outlive it.
constexpr const char* kTag = "CreatureCatalogue";
constexpr int kMaxFramesPerRange = 1000;

// Each reader below fills one field or says what is wrong with it.
struct Reader {
    // Held by reference, so the tree must outlive the Reader.
    const PlistValue& dict;
    std::string where;  // "kind 3 (skeleton)"
    std::string* error;

    // Always returns false, so a caller can report and leave in one statement; a null error
    // pointer just drops the message.
    bool fail(const std::string& key, const std::string& what) {
        if (error) *error = where + ", \"" + key + "\": " + what;
        return false;
    }
    // An absent optional key leaves out at its default, but a key that is present and empty is a
    // fault even when optional.
    bool string(const char* key, std::string& out, bool required = true) {
        const PlistValue& v = dict.get(key);
        if (v.isNone() && !required) return true;
        if (!v.isString() || v.text().empty()) return fail(key, "a non-empty string is needed");
        out = v.text();
        return true;
    }
    // Both bounds are inclusive, and out is written only once the value has passed.
    bool number(const PlistValue& v, const std::string& key, double lo, double hi, double& out) {
        double d = 0;
        if (!(v.isInteger() || v.isReal()) || !v.tryDouble(d)) return fail(key, "a number is needed");
        if (!std::isfinite(d) || d < lo || d > hi) return fail(key, "out of range");
        out = d;
        return true;
    }
    bool integer(const char* key, int& out, int lo, int hi, bool required = true) {
        const PlistValue& v = dict.get(key);
        if (v.isNone() && !required) return true;
        double d = 0;
        if (!number(v, key, lo, hi, d)) return false;
        // The range was checked first, so the cast below cannot overflow int; 2.0 is accepted and
        // 2.5 refused.
        if (d != std::floor(d)) return fail(key, "a whole number is needed");
        out = static_cast<int>(d);
        return true;
    }
    bool real(const char* key, float& out, double lo, double hi, bool required = true) {
        const PlistValue& v = dict.get(key);
        if (v.isNone() && !required) return true;
        double d = 0;
        if (!number(v, key, lo, hi, d)) return false;
        out = static_cast<float>(d);
        return true;
    }
    bool boolean(const char* key, bool& out) {
        const PlistValue& v = dict.get(key);
        // An absent flag is no fault and keeps the struct's default, so healthBar stays true
        // unless the file says otherwise.
        if (v.isNone()) return true;
        if (!v.isBool()) return fail(key, "true or false is needed");
        out = v.asBool();
        return true;
    }
};

bool readWalking(const std::string& text, WalkingStyle& out) {
    if (text == "step")
        out = WalkingStyle::Step;
    else if (text == "glide")
        out = WalkingStyle::Glide;
    else if (text == "fold")
        out = WalkingStyle::Fold;
    else if (text == "idle")
        out = WalkingStyle::Idle;
    else
        return false;
    return true;
}

// The animations each walking style plays.
std::vector<const char*> requiredAnimations(WalkingStyle style) {
    switch (style) {
        case WalkingStyle::Step:
        case WalkingStyle::Glide:
            return {"walk", "death"};
        case WalkingStyle::Fold:
            return {"unfold", "move", "fold", "death"};
        case WalkingStyle::Idle:
            return {"idle", "death"};
    }
    return {};
}

bool readKind(const PlistValue& dict, std::size_t index, CreatureKind& kind, std::string* error) {
    Reader r{dict, "kind " + std::to_string(index), error};
    if (!dict.isDict()) return r.fail("kinds", "each kind is a dictionary");
    if (!r.string("name", kind.name)) return false;
    // The name is read before the other fields so that their fault messages can carry it.
    r.where += " (" + kind.name + ")";
    std::string walking;
    if (!r.string("class", kind.className) || !r.string("sheet", kind.sheet) ||
        !r.string("firstFrame", kind.firstFrame) ||
        !r.string("risingFirstFrame", kind.risingFirstFrame, false) || !r.string("walking", walking))
        return false;
    if (!readWalking(walking, kind.walking)) return r.fail("walking", "step, glide, fold or idle");

    const PlistValue& types = dict.get("types");
    if (!types.isArray()) return r.fail("types", "an array of level-file numbers is needed");
    // An empty array passes and leaves a kind that byType never returns. Each number is
    // range-checked before it is cast to the enum.
    for (std::size_t i = 0; i < types.size(); ++i) {
        std::int64_t t = 0;
        if (!types.at(i).tryInt64(t) || t < kFirstMonsterType || t > kLastMonsterType)
            return r.fail("types", "not a creature number (1 to 11)");
        kind.types.push_back(static_cast<MonsterType>(t));
    }

    if (!r.integer("damage", kind.damage, 0, 1000000) || !r.integer("health", kind.health, 0, 1000000) ||
        !r.integer("depthBand", kind.depthBand, 0, 640) || !r.integer("reward", kind.reward, 0, 1000000) ||
        !r.boolean("human", kind.human) || !r.boolean("healthBar", kind.healthBar) ||
        !r.integer("revives", kind.revives, 0, 100, false) ||
        !r.real("reviveDelay", kind.reviveDelay, 0, 60, false) ||
        !r.integer("splits", kind.splits, 0, 10, false))
        return false;

    const PlistValue& step = dict.get("step");
    if (!step.isDict()) return r.fail("step", "a dictionary is needed");
    // Starts from r.where, so a fault in here still names the kind. fixedSpeed and timerLevel may
    // be absent and then stay at -1, a value the lower bound of 0 keeps the file from setting, so
    // unset remains distinguishable from 0.
    Reader s{step, r.where + ", step", error};
    if (!s.real("base", kind.step.base, 0, 1000) || !s.integer("random", kind.step.random, 0, 1000) ||
        !s.boolean("widthScaled", kind.step.widthScaled) ||
        !s.real("fixedSpeed", kind.step.fixedSpeed, 0, 1000, false) ||
        !s.real("timerLevel", kind.step.timerLevel, 0, 1000, false))
        return false;

    const PlistValue& animations = dict.get("animations");
    if (!animations.isDict()) return r.fail("animations", "a dictionary is needed");
    for (std::size_t i = 0; i < animations.size(); ++i) {
        const std::string& name = animations.keyAt(i);
        const PlistValue& a = animations.get(name);
        Reader ar{a, r.where + ", animation \"" + name + "\"", error};
        if (!a.isDict()) return ar.fail(name, "a dictionary is needed");
        CreatureAnimation anim;
        std::string frames;
        if (!ar.string("frames", frames)) return false;
        // A pattern of nothing but spaces expands successfully to no frames, hence the separate
        // test for empty.
        if (!CreatureCatalogue::expandFrames(frames, anim.frames) || anim.frames.empty())
            return ar.fail("frames", "not a list of frame names (\"name{1..8}.png other.png\")");
        if (!ar.real("delay", anim.delay, 0.001, 10) || !ar.boolean("widthScaled", anim.widthScaled) ||
            !ar.integer("randomSteps", anim.randomSteps, 0, 1000, false) ||
            !ar.real("randomStep", anim.randomStep, 0, 10, false))
            return false;
        kind.animations[name] = std::move(anim);
    }
    // Checked after the loop, when all animations are in the map. Extra ones, such as "rise" on a
    // stepping kind, are accepted without being required.
    for (const char* needed : requiredAnimations(kind.walking))
        if (!kind.animation(needed))
            return r.fail("animations", std::string("the \"") + needed + "\" animation is missing");
    return true;
}

}  // namespace

// The pointer refers to the map entry inside this kind and is valid only while that entry exists.
const CreatureAnimation* CreatureKind::animation(const std::string& name) const {
    auto it = animations.find(name);
    return it == animations.end() ? nullptr : &it->second;
}

std::vector<std::string> CreatureKind::allFrames() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& f) {
        // The set decides whether a name is new while the vector keeps the order of first use. The
        // empty test skips an absent risingFirstFrame.
        if (!f.empty() && seen.insert(f).second) out.push_back(f);
    };
    add(firstFrame);
    add(risingFirstFrame);
    // The map iterates by name, so "death" frames come before "walk" frames whatever the file's
    // order.
    for (const auto& entry : animations)
        for (const std::string& f : entry.second.frames) add(f);
    return out;
}

bool CreatureCatalogue::expandFrames(const std::string& pattern, std::vector<std::string>& out) {
    // Names gather here and are appended to out only at the end, so a malformed later token leaves
    // out untouched.
    std::vector<std::string> result;
    std::size_t pos = 0;
    while (pos < pattern.size()) {
        while (pos < pattern.size() && pattern[pos] == ' ') ++pos;
        if (pos >= pattern.size()) break;
        std::size_t end = pattern.find(' ', pos);
        if (end == std::string::npos) end = pattern.size();
        const std::string token = pattern.substr(pos, end - pos);
        pos = end;
        const std::size_t open = token.find('{');
        if (open == std::string::npos) {
            if (token.find('}') != std::string::npos) return false;
            result.push_back(token);
            continue;
        }
        const std::size_t close = token.find('}', open);
        const std::size_t dots = token.find("..", open);
        // For "zombie{1..8}.png", open is 6, dots 8 and close 11, giving "1" and "8". Refusing
        // dots beyond close keeps the substring lengths below from wrapping around.
        if (close == std::string::npos || dots == std::string::npos || dots > close) return false;
        const std::string first = token.substr(open + 1, dots - open - 1);
        const std::string last = token.substr(dots + 2, close - dots - 2);
        auto isNumber = [](const std::string& s) {
            // At most five digits are allowed, so atoi cannot overflow.
            return !s.empty() && s.size() < 6 && s.find_first_not_of("0123456789") == std::string::npos;
        };
        if (!isNumber(first) || !isNumber(last)) return false;
        const int a = std::atoi(first.c_str());
        const int b = std::atoi(last.c_str());
        // The range includes both ends: {1..1000} has a difference of 999 and passes with 1000
        // names, while {1..1001} is refused. Equal ends give one name.
        if (b < a || b - a >= kMaxFramesPerRange) return false;
        const std::string prefix = token.substr(0, open);
        const std::string suffix = token.substr(close + 1);
        if (suffix.find('{') != std::string::npos) return false;
        // Numbers are written without padding, so {01..03} yields 1, 2 and 3.
        for (int i = a; i <= b; ++i) result.push_back(prefix + std::to_string(i) + suffix);
    }
    out.insert(out.end(), result.begin(), result.end());
    return true;
}

bool CreatureCatalogue::parse(const PlistValue& root, CreatureCatalogue& out, std::string* error) {
    // Cleared before any check, so every failure leaves out empty; the kinds are built in a local
    // catalogue and moved over only when all have passed.
    out.kinds_.clear();
    const PlistValue& kinds = root.get("kinds");
    if (!root.isDict() || !kinds.isArray() || kinds.size() == 0) {
        if (error) *error = "\"kinds\": a non-empty array of creature kinds is needed";
        return false;
    }
    CreatureCatalogue parsed;
    std::set<std::string> names;
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        CreatureKind kind;
        if (!readKind(kinds.at(i), i, kind, error)) return false;
        // byName stops at its first match, so a second kind with the same name could never be
        // found by it.
        if (!names.insert(kind.name).second) {
            if (error)
                *error = "kind " + std::to_string(i) + ": the name \"" + kind.name + "\" is used twice";
            return false;
        }
        parsed.kinds_.push_back(std::move(kind));
    }
    out = std::move(parsed);
    return true;
}

CreatureCatalogue CreatureCatalogue::loadFile(const std::string& name) {
    CreatureCatalogue catalogue;
    const PlistValue root = engine::PropertyList::readDictionary(name);
    std::string error;
    // The catalogue is returned even after a failure; being empty, it makes byName and byClass
    // give null and byType an empty list.
    if (!parse(root, catalogue, &error))
        engine::logError(kTag, "%s: %s; no creature can be created", name.c_str(), error.c_str());
    return catalogue;
}

const CreatureKind* CreatureCatalogue::byName(const std::string& name) const {
    for (const CreatureKind& k : kinds_)
        if (k.name == name) return &k;
    return nullptr;
}

std::vector<const CreatureKind*> CreatureCatalogue::byType(MonsterType type) const {
    std::vector<const CreatureKind*> out;
    for (const CreatureKind& k : kinds_)
        for (MonsterType t : k.types)
            if (t == type) {
                out.push_back(&k);
                // Leaves the inner loop, so a kind that lists the same number twice is still
                // returned once.
                break;
            }
    return out;
}

// Only names are checked for uniqueness, so several kinds may share a class; the earliest in the
// file wins.
const CreatureKind* CreatureCatalogue::byClass(const std::string& className) const {
    for (const CreatureKind& k : kinds_)
        if (k.className == className) return &k;
    return nullptr;
}
