/*
 * Keeps a property list as a tree of typed values, with each scalar held as text and each array or
 * dictionary owning its children in a heap-allocated Container. The make functions build values,
 * push() and set() fill the containers, and text is parsed only when a caller asks for a number or
 * a boolean. Numeric reads go through tryInt64() and tryDouble(), and the as functions turn their
 * failures into the caller's default. Lookups that find nothing return a shared static value
 * instead of a null, so calls can be chained. Copies are deep, so two values do not share
 * children.
 */
#include "engine/io/PlistValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <unordered_map>

#include "engine/io/Base64.h"

namespace engine {

// The names carry their article so that they fit straight into a message such as "expected a
// string". The last return is reached only by a number outside the enum.
const char* PlistValue::typeName(Type type) {
    switch (type) {
        case Type::None:
            return "nothing";
        case Type::String:
            return "a string";
        case Type::Integer:
            return "an integer";
        case Type::Real:
            return "a real";
        case Type::Bool:
            return "a boolean";
        case Type::Date:
            return "a date";
        case Type::Data:
            return "data";
        case Type::Array:
            return "an array";
        case Type::Dict:
            return "a dictionary";
    }
    return "?";
}

// For a dictionary, keys[i] names items[i] and index maps that key to i, so the three must grow
// together. The two vectors keep insertion order, which the hash map alone would lose. An array
// leaves keys and index empty.
struct PlistValue::Container {
    std::vector<PlistValue> items;  // array items, or dict values in key order
    std::vector<std::string> keys;  // dicts only
    std::unordered_map<std::string, std::size_t> index;
};

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The result points into the caller's characters, so it must not outlive them.
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

enum class IntParse { Ok, NotNumber, OutOfRange };

// Tells text that is no integer from an integer too big for 64 bits, because tryInt64() tries the
// first again as a real but gives up on the second. On any result but Ok, out keeps its old value.
IntParse parseInt64(std::string_view text, std::int64_t& out) {
    std::string_view s = trimmed(text);
    // from_chars does not accept a leading plus sign.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || (s.front() == '-' && s.size() == 1)) return IntParse::NotNumber;
    // from_chars stops quietly at the first character it cannot use, so "12.5" would give 12.
    // Checking every character first makes it NotNumber, and the caller can then read it as a
    // real.
    for (std::size_t i = (s.front() == '-') ? 1 : 0; i < s.size(); ++i) {
        if (s[i] < '0' || s[i] > '9') return IntParse::NotNumber;
    }
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    if (ec == std::errc::result_out_of_range) return IntParse::OutOfRange;
    return (ec == std::errc() && end == s.data() + s.size()) ? IntParse::Ok : IntParse::NotNumber;
}

// The whole trimmed text must be a number. On false, out may already hold the value of a valid
// start, as with "1.5x", so callers must test the result before using it.
bool parseDouble(std::string_view text, double& out) {
    std::string_view s = trimmed(text);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && s.front() == '-') return false;
    }
    if (s.empty()) return false;
#ifdef __EMSCRIPTEN__
    // Its C++ library has no floating-point from_chars: strtod, without the
    // hexadecimal form that from_chars' general format refuses.
    if (s.find_first_of("xX") != std::string_view::npos) return false;
    // strtod needs a terminating zero, which a string_view does not promise.
    const std::string copy(s);
    char* end = nullptr;
    out = std::strtod(copy.c_str(), &end);
    return end == copy.c_str() + copy.size();
#else
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // Overflow reads as infinity and underflow as zero, as strtod does.
        out = std::strtod(std::string(s).c_str(), nullptr);
        return true;
    }
    return ec == std::errc() && end == s.data() + s.size();
#endif
}

std::string lowered(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char above 127 can be.
    for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

// Copying the Container copies its items through this same constructor, so the whole subtree is
// duplicated, one level of recursion per level of nesting.
PlistValue::PlistValue(const PlistValue& other)
    : type_(other.type_), text_(other.text_), bytes_(other.bytes_) {
    if (other.container_) container_ = std::make_unique<Container>(*other.container_);
}

PlistValue& PlistValue::operator=(const PlistValue& other) {
    if (this != &other) {
        // The copy is complete before the old contents are released, so a value can be assigned
        // from one of its own children.
        PlistValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

// These are defaulted here and not in the class because destroying the unique_ptr needs the full
// definition of Container.
PlistValue::PlistValue() = default;
PlistValue::PlistValue(Type type, std::string text) : type_(type), text_(std::move(text)) {}
PlistValue::PlistValue(PlistValue&& other) noexcept = default;
PlistValue& PlistValue::operator=(PlistValue&& other) noexcept = default;
PlistValue::~PlistValue() = default;

PlistValue PlistValue::makeString(std::string text) {
    return PlistValue(Type::String, std::move(text));
}
PlistValue PlistValue::makeInteger(std::int64_t value) {
    return PlistValue(Type::Integer, std::to_string(value));
}
// The text is kept exactly as given and not checked. If it is no number, that shows only on
// reading, when the caller's default is returned.
PlistValue PlistValue::makeIntegerText(std::string text) {
    return PlistValue(Type::Integer, std::move(text));
}

PlistValue PlistValue::makeReal(double value) {
    if (std::isnan(value)) return PlistValue(Type::Real, "nan");
    if (std::isinf(value)) return PlistValue(Type::Real, value > 0 ? "inf" : "-inf");
    char buf[64];
#ifdef __EMSCRIPTEN__
    // No floating-point to_chars there: the fewest digits that read back exactly.
    for (int digits = 1; digits <= 17; ++digits) {
        // Seventeen significant digits are enough for any finite double, so the loop ends with
        // text that reads back exactly; 0.1 already stops at one digit.
        std::snprintf(buf, sizeof buf, "%.*g", digits, value);
        if (std::strtod(buf, nullptr) == value) break;
    }
    std::string text(buf);
#else
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);  // shortest text that reads back exactly
    std::string text(buf, ec == std::errc() ? end : buf);
#endif
    // A whole number comes out without a point, so 3.0 gives "3" and becomes "3.0" here, which
    // keeps it recognisable as a real. Text with an exponent is left alone.
    if (text.find_first_of(".eE") == std::string::npos) text += ".0";
    return PlistValue(Type::Real, text);
}

PlistValue PlistValue::makeRealText(std::string text) {
    return PlistValue(Type::Real, std::move(text));
}
PlistValue PlistValue::makeBool(bool value) {
    return PlistValue(Type::Bool, value ? "true" : "false");
}
PlistValue PlistValue::makeDate(std::string isoText) {
    return PlistValue(Type::Date, std::move(isoText));
}

PlistValue PlistValue::makeData(std::string bytes) {
    // The encoding must come before the move on the next line, which empties bytes. The value
    // holds both forms: asString() gives the Base64 text, while bytes_ has the raw data.
    PlistValue v(Type::Data, encodeBase64(bytes));
    v.bytes_ = std::move(bytes);
    return v;
}

PlistValue PlistValue::makeArray() {
    PlistValue v(Type::Array, "");
    // Even an empty array gets a Container, because the accessors check only the type before they
    // dereference it.
    v.container_ = std::make_unique<Container>();
    return v;
}

PlistValue PlistValue::makeDict() {
    PlistValue v(Type::Dict, "");
    v.container_ = std::make_unique<Container>();
    return v;
}

bool PlistValue::tryInt64(std::int64_t& out) const {
    switch (type_) {
        case Type::Bool:
            out = (text_ == "true");
            return true;
        case Type::String:
        case Type::Integer:
        case Type::Real: {
            // The integer parse comes first because a double cannot hold every 64-bit integer:
            // 9007199254740993 would come back as 9007199254740992.
            IntParse r = parseInt64(text_, out);
            if (r != IntParse::NotNumber) return r == IntParse::Ok;
            double d = 0;
            if (!parseDouble(text_, d) || !std::isfinite(d)) return false;
            // Fractions drop toward zero, so "2.9" gives 2 and "-2.9" gives -2, while "1e3" gives
            // 1000.
            d = std::trunc(d);
            // 2^63 is exactly representable; anything at or beyond it does not fit.
            if (d >= 9223372036854775808.0 || d < -9223372036854775808.0) return false;
            out = static_cast<std::int64_t>(d);
            return true;
        }
        default:
            return false;
    }
}

bool PlistValue::tryDouble(double& out) const {
    switch (type_) {
        case Type::Bool:
            out = (text_ == "true") ? 1.0 : 0.0;
            return true;
        case Type::String:
        case Type::Integer:
        case Type::Real:
            return parseDouble(text_, out);
        default:
            return false;
    }
}

std::int64_t PlistValue::asInt64(std::int64_t def) const {
    std::int64_t v = 0;
    return tryInt64(v) ? v : def;
}

// A number outside int is not clamped: 3000000000 gives def.
int PlistValue::asInt(int def) const {
    std::int64_t v = 0;
    if (!tryInt64(v) || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return def;
    return static_cast<int>(v);
}

double PlistValue::asDouble(double def) const {
    double d = 0;
    return tryDouble(d) ? d : def;
}

float PlistValue::asFloat(float def) const {
    double d = 0;
    if (!tryDouble(d)) return def;
    // Beyond float's range the conversion is undefined: such text reads as
    // the infinity of its sign, as strtof gives, for the caller's range check.
    if (d > std::numeric_limits<float>::max()) return std::numeric_limits<float>::infinity();
    if (d < -std::numeric_limits<float>::max()) return -std::numeric_limits<float>::infinity();
    // NaN fails both comparisons above and passes through as NaN.
    return static_cast<float>(d);
}

bool PlistValue::asBool(bool def) const {
    switch (type_) {
        case Type::Bool:
            return text_ == "true";
        case Type::String:
        case Type::Integer:
        case Type::Real: {
            // Words match in any letter case and with surrounding blanks. Other text counts as a
            // number, so "0.0" is false and "2" is true, while "maybe" and "nan" give def.
            std::string t = lowered(trimmed(text_));
            if (t == "true" || t == "yes") return true;
            if (t == "false" || t == "no") return false;
            double d = 0;
            if (parseDouble(t, d) && !std::isnan(d)) return d != 0.0;
            return def;
        }
        default:
            return def;
    }
}

std::string PlistValue::asString(const std::string& def) const {
    switch (type_) {
        case Type::None:
        case Type::Array:
        case Type::Dict:
            return def;
        default:
            return text_;
    }
}

std::size_t PlistValue::size() const {
    return container_ ? container_->items.size() : 0;
}

const PlistValue& PlistValue::none() {
    static const PlistValue value;
    return value;
}

// Works for arrays only. To walk a dictionary by position, take keyAt(i) and pass it to get().
const PlistValue& PlistValue::at(std::size_t index) const {
    if (!isArray() || index >= container_->items.size()) return none();
    return container_->items[index];
}

const PlistValue& PlistValue::get(const std::string& key) const {
    if (!isDict()) return none();
    auto it = container_->index.find(key);
    return it == container_->index.end() ? none() : container_->items[it->second];
}

// Unlike get(), this tells a missing key from one whose stored value is itself empty.
bool PlistValue::hasKey(const std::string& key) const {
    return isDict() && container_->index.count(key) != 0;
}

std::vector<std::string> PlistValue::keys() const {
    return isDict() ? container_->keys : std::vector<std::string>();
}

const std::string& PlistValue::keyAt(std::size_t index) const {
    static const std::string empty;
    if (!isDict() || index >= container_->keys.size()) return empty;
    return container_->keys[index];
}

// A missing key and a value of another type both give the shared empty array, so a caller can loop
// over the result without checking.
const PlistValue& PlistValue::arrayForKey(const std::string& key) const {
    static const PlistValue emptyArray = makeArray();
    const PlistValue& v = get(key);
    return v.isArray() ? v : emptyArray;
}

const PlistValue& PlistValue::dictForKey(const std::string& key) const {
    static const PlistValue emptyDict = makeDict();
    const PlistValue& v = get(key);
    return v.isDict() ? v : emptyDict;
}

// Growing the vector can move its items, so references and pointers from at() or mutableAt() must
// not be kept across a push. On anything but an array the call does nothing.
void PlistValue::push(PlistValue value) {
    if (isArray()) container_->items.push_back(std::move(value));
}

void PlistValue::set(const std::string& key, PlistValue value) {
    if (!isDict()) return;
    auto it = container_->index.find(key);
    if (it != container_->index.end()) {
        // A repeated key replaces the value but keeps its first position in the order.
        container_->items[it->second] = std::move(value);
        return;
    }
    // The size is read before the item is appended, so it is the position the new item will take.
    container_->index.emplace(key, container_->items.size());
    container_->keys.push_back(key);
    container_->items.push_back(std::move(value));
}

PlistValue* PlistValue::mutableAt(std::size_t index) {
    if (!isArray() || index >= container_->items.size()) return nullptr;
    return &container_->items[index];
}

PlistValue* PlistValue::mutableGet(const std::string& key) {
    if (!isDict()) return nullptr;
    auto it = container_->index.find(key);
    return it == container_->index.end() ? nullptr : &container_->items[it->second];
}

bool PlistValue::operator==(const PlistValue& other) const {
    // Scalars compare by their text, so the reals "1.0" and "1.00" differ although they read as
    // the same number.
    if (type_ != other.type_ || text_ != other.text_ || bytes_ != other.bytes_) return false;
    if (!container_ || !other.container_) return !container_ && !other.container_;
    // Keys are compared in order, so two dictionaries with the same entries inserted in a
    // different order are unequal. The index follows from the keys and needs no check.
    return container_->keys == other.container_->keys && container_->items == other.container_->items;
}

}  // namespace engine
