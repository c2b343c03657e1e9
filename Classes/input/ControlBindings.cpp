// ControlBindings: the desktop's key and gamepad bindings (see ControlBindings.h).
#include "input/ControlBindings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "engine/base/Log.h"
#include "settings/UserSettings.h"

namespace {

// Holds a table of input names by action, device and slot, and turns it into one line of store
// text and back. bind() is the guarded way in: it turns down unusable, reserved and already held
// names, so actionFor() can stop at its first match. defaults() and fromText() write slots
// directly; fromText() therefore checks the finished table with clashes() and drops it as a whole
// if a name occurs twice on a device. load() and save() pass the text through the shared
// UserSettings.
constexpr const char* kTag = "ControlBindings";
constexpr const char* kKeyPrefix = "key:";
constexpr const char* kPadPrefix = "pad:";
// '%' has to be in this set because it starts an escape: otherwise a name holding a literal "%3B"
// would read back as ";".
constexpr const char* kEscaped = "%;=|";

// Indexed by the enum's value, so the order must follow ControlAction. The words also go into the
// store text: after a rename, fromText() ignores entries saved under the old word.
constexpr std::array<const char*, kControlActionCount> kIds = {
    "aimup", "aimdown", "aimleft", "aimright", "fire", "specialweapon", "specialskill", "pause"};

// clashes(), toText() and fromText() use 0 for keys and 1 for the pad directly, so these numbers
// must change together.
std::size_t index(InputDevice device) {
    return device == InputDevice::Key ? 0 : 1;
}

std::string escape(const std::string& name) {
    std::string out;
    for (char c : name) {
        // strchr also finds the terminating zero, so a zero byte is escaped as well. The unsigned
        // cast keeps UTF-8 bytes, negative where char is signed, out of the control range.
        if (std::strchr(kEscaped, c) || static_cast<unsigned char>(c) < 0x20) {
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", static_cast<unsigned char>(c));
            out += buffer;
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<std::string> unescape(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Both digits must lie inside the text: "%3B" passes with i + 2 = 2 and size 3, "%3" gives
        // nullopt. Testing them first also keeps stoi from throwing.
        if (i + 2 >= text.size() || !std::isxdigit(static_cast<unsigned char>(text[i + 1])) ||
            !std::isxdigit(static_cast<unsigned char>(text[i + 2])))
            return std::nullopt;
        out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
        i += 2;
    }
    return out;
}

// A name a device could send: printable, not blank, not overlong.
bool usableName(const std::string& name) {
    // The limit counts bytes, so an accented letter in UTF-8 uses up more than one.
    if (name.empty() || name.size() > ControlBindings::kMaxNameLength) return false;
    bool visible = false;
    for (char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
        if (c != ' ') visible = true;
    }
    return visible;
}

}  // namespace

const char* ControlBindings::id(ControlAction action) {
    return kIds[static_cast<std::size_t>(action)];
}

bool ControlBindings::isReservedKey(const std::string& name) {
    return name == "Escape" || name == "F11" || name == "Return" || name == "AC Back";
}

bool ControlBindings::isReservedPadControl(const std::string& name) {
    return name == "b" || name == "back" || name == "guide";
}

bool ControlBindings::isReserved(InputDevice device, const std::string& name) {
    return device == InputDevice::Key ? isReservedKey(name) : isReservedPadControl(name);
}

ControlBindings ControlBindings::defaults() {
    ControlBindings b;
    // Assigns without bind()'s checks, so the names below must not repeat within a device.
    // fromText() also returns this table as its fallback.
    auto set = [&b](ControlAction a, std::array<std::string, kSlots> keys,
                    std::array<std::string, kSlots> pad) {
        b.at(a)[index(InputDevice::Key)] = std::move(keys);
        b.at(a)[index(InputDevice::Pad)] = std::move(pad);
    };
    set(ControlAction::AimUp, {"Up", "W"}, {"dpup", ""});
    set(ControlAction::AimDown, {"Down", "S"}, {"dpdown", ""});
    set(ControlAction::AimLeft, {"Left", "A"}, {"dpleft", ""});
    set(ControlAction::AimRight, {"Right", "D"}, {"dpright", ""});
    set(ControlAction::Fire, {"Space", "J"}, {"righttrigger", "a"});
    set(ControlAction::SpecialWeapon, {"E", "K"}, {"lefttrigger", "x"});
    set(ControlAction::SpecialSkill, {"Q", "L"}, {"y", "rightshoulder"});
    set(ControlAction::Pause, {"P", ""}, {"start", ""});
    return b;
}

// A position in the result is not a slot number: with only the second slot filled, its name comes
// first.
std::vector<std::string> ControlBindings::names(ControlAction action, InputDevice device) const {
    std::vector<std::string> out;
    for (const std::string& n : at(action)[index(device)])
        if (!n.empty()) out.push_back(n);
    return out;
}

const std::string& ControlBindings::name(ControlAction action, InputDevice device, int slot) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kNone;
    if (slot < 0 || slot >= kSlots) return kNone;
    return at(action)[index(device)][static_cast<std::size_t>(slot)];
}

std::optional<ControlAction> ControlBindings::actionFor(InputDevice device, const std::string& name) const {
    // Empty slots hold "", so an empty name would otherwise match the first free slot.
    if (name.empty()) return std::nullopt;
    for (int a = 0; a < kControlActionCount; ++a)
        for (const std::string& n : slots_[static_cast<std::size_t>(a)][index(device)])
            if (n == name) return static_cast<ControlAction>(a);
    return std::nullopt;
}

ControlBindings::BindResult ControlBindings::bind(ControlAction action, InputDevice device, int slot,
                                                  const std::string& name, ControlAction* holder) {
    if (slot < 0 || slot >= kSlots) return BindResult::Invalid;
    std::string& target = at(action)[index(device)][static_cast<std::size_t>(slot)];
    // Clearing comes before usableName(), which would turn the empty name down.
    if (name.empty()) {
        target.clear();
        return BindResult::Bound;
    }
    if (!usableName(name)) return BindResult::Invalid;
    if (isReserved(device, name)) return BindResult::Reserved;
    // Must precede actionFor(), which would find this very slot and report InUse. The same name in
    // the action's other slot does end as InUse, with *holder set to the action itself.
    if (target == name) return BindResult::Bound;
    if (std::optional<ControlAction> other = actionFor(device, name)) {
        if (holder) *holder = *other;
        return BindResult::InUse;
    }
    target = name;
    return BindResult::Bound;
}

bool ControlBindings::clashes() const {
    for (std::size_t d = 0; d < 2; ++d) {
        // A fresh list for each device: a key and a pad control may share a name.
        std::vector<std::string> seen;
        for (const Slots& action : slots_)
            for (const std::string& n : action[d]) {
                if (n.empty()) continue;
                for (const std::string& s : seen)
                    if (s == n) return true;
                seen.push_back(n);
            }
    }
    return false;
}

std::string ControlBindings::toText() const {
    std::string out;
    // Each action gets an entry even with nothing bound: "pause=" reads back as no inputs, while a
    // missing entry would bring the defaults back.
    for (int a = 0; a < kControlActionCount; ++a) {
        if (!out.empty()) out += ';';
        out += id(static_cast<ControlAction>(a));
        out += '=';
        bool first = true;
        for (std::size_t d = 0; d < 2; ++d)
            for (const std::string& n : slots_[static_cast<std::size_t>(a)][d]) {
                // Slot numbers are not stored: a name in the second slot beside an empty first one
                // reads back into the first.
                if (n.empty()) continue;
                if (!first) out += '|';
                first = false;
                out += d == 0 ? kKeyPrefix : kPadPrefix;
                out += escape(n);
            }
    }
    return out;
}

ControlBindings ControlBindings::fromText(const std::string& text) {
    const ControlBindings fallback = defaults();
    ControlBindings b = fallback;
    if (text.empty()) return b;
    for (const std::string& entry : UserSettings::split(text, ";")) {
        if (entry.empty()) continue;
        const std::size_t eq = entry.find('=');
        const std::string actionId = entry.substr(0, eq);
        int action = -1;
        for (int a = 0; a < kControlActionCount; ++a)
            if (actionId == kIds[static_cast<std::size_t>(a)]) action = a;
        // Tested before eq + 1 is used below: npos + 1 wraps to 0 and would take the whole entry
        // as the list.
        if (eq == std::string::npos || action < 0) {
            engine::logWarning(kTag, "the binding entry \"%s\" names no action; it is ignored",
                               entry.c_str());
            continue;
        }
        // Filled aside and copied only when the whole list was good, so a damaged entry cannot
        // leave half its inputs behind. A later entry for the same action replaces an earlier one.
        Slots slots{};
        std::array<int, 2> used{0, 0};
        bool damaged = false;
        const std::string list = entry.substr(eq + 1);
        if (!list.empty()) {
            for (const std::string& input : UserSettings::split(list, "|")) {
                const bool key = input.rfind(kKeyPrefix, 0) == 0;
                const bool pad = input.rfind(kPadPrefix, 0) == 0;
                std::optional<std::string> name;
                // Both prefixes are four characters long. With neither, name stays empty and the
                // test below ends the entry.
                if (key || pad) name = unescape(input.substr(4));
                const std::size_t d = key ? 0 : 1;
                // !name must come first, as it guards the dereferences after it. used[d] >= kSlots
                // catches a third input for one device.
                if (!name || !usableName(*name) || used[d] >= kSlots ||
                    isReserved(key ? InputDevice::Key : InputDevice::Pad, *name)) {
                    damaged = true;
                    break;
                }
                slots[d][static_cast<std::size_t>(used[d]++)] = *name;
            }
        }
        if (damaged) {
            engine::logWarning(kTag, "the binding entry \"%s\" is damaged; %s keeps its default keys",
                               entry.c_str(), actionId.c_str());
            continue;
        }
        b.slots_[static_cast<std::size_t>(action)] = slots;
    }
    // Needed even when each entry was good by itself: with "fire=key:W" stored and no aimup entry,
    // AimUp keeps its default W and both actions hold it.
    if (b.clashes()) {
        engine::logWarning(kTag,
                           "the stored bindings give one key to two actions; the default bindings are used");
        return fallback;
    }
    return b;
}

ControlBindings ControlBindings::load() {
    return fromText(UserSettings::sharedInstance()->controlBindings());
}

void ControlBindings::save() const {
    UserSettings::sharedInstance()->setControlBindings(toText());
}
