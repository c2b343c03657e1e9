// PlistValue: one node of a property-list tree, a value type: none, string,
// integer, real, bool, date, data, array or dict. Leaves keep their text as written in the file; the typed
// accessors convert on demand and return the caller's default when the text
// does not convert. Dicts keep their keys in file order.
//
// Accessor rules:
// - asInt/asInt64: decimal text, surrounding whitespace and a sign allowed;
//   "012" is twelve (a leading zero is not octal); "0x1F", "12abc" and ""
//   give the default; real text ("3.7", "1e3") is truncated toward zero;
//   a value outside the target type's range gives the default.
// - asFloat/asDouble: integer or real text ("inf" and "nan" included), read
//   the same whatever the process locale; anything else gives the default.
// - asBool: <true/>/<false/>; text "true"/"yes" (any case) or a non-zero
//   number is true, "false"/"no" or zero is false; other text gives the default.
// - asString: the leaf's text (bools read "true"/"false", data its base64
//   text); arrays, dicts and none give the default.
// - at(i) and get(key) return a shared none value when out of range or
//   missing, so lookups chain safely: v.get("a").get("b").asInt(3).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { None, String, Integer, Real, Bool, Date, Data, Array, Dict };

    PlistValue();  // none
    PlistValue(const PlistValue& other);
    PlistValue(PlistValue&& other) noexcept;
    PlistValue& operator=(const PlistValue& other);
    PlistValue& operator=(PlistValue&& other) noexcept;
    ~PlistValue();

    // Builders (for tools, tests and the reader).
    static PlistValue makeString(std::string text);
    static PlistValue makeInteger(std::int64_t value);
    static PlistValue makeIntegerText(std::string text);  // kept as written
    static PlistValue makeReal(double value);
    static PlistValue makeRealText(std::string text);  // kept as written
    static PlistValue makeBool(bool value);
    static PlistValue makeDate(std::string isoText);  // "2024-01-31T12:00:00Z"
    static PlistValue makeData(std::string bytes);    // text: their base64
    static PlistValue makeArray();
    static PlistValue makeDict();

    Type type() const { return type_; }
    // "a string", "an integer", "a dictionary", ... for messages about what a
    // file holds where something else was wanted.
    static const char* typeName(Type type);
    bool isNone() const { return type_ == Type::None; }
    bool isString() const { return type_ == Type::String; }
    bool isInteger() const { return type_ == Type::Integer; }
    bool isReal() const { return type_ == Type::Real; }
    bool isBool() const { return type_ == Type::Bool; }
    bool isDate() const { return type_ == Type::Date; }
    bool isData() const { return type_ == Type::Data; }
    bool isArray() const { return type_ == Type::Array; }
    bool isDict() const { return type_ == Type::Dict; }
    bool isContainer() const { return isArray() || isDict(); }

    const std::string& text() const { return text_; }    // leaf text ("" for containers)
    const std::string& bytes() const { return bytes_; }  // <data>: the decoded bytes

    int asInt(int def = 0) const;
    std::int64_t asInt64(std::int64_t def = 0) const;
    float asFloat(float def = 0.0f) const;
    double asDouble(double def = 0.0) const;
    bool asBool(bool def = false) const;
    std::string asString(const std::string& def = "") const;
    // The conversions behind asInt64/asDouble, telling whether they succeeded.
    bool tryInt64(std::int64_t& out) const;
    bool tryDouble(double& out) const;

    // Containers: size is 0 for leaves.
    std::size_t size() const;
    const PlistValue& at(std::size_t index) const;
    const PlistValue& get(const std::string& key) const;
    bool hasKey(const std::string& key) const;
    std::vector<std::string> keys() const;              // in file order
    const std::string& keyAt(std::size_t index) const;  // dicts: the index-th key

    int intForKey(const std::string& key, int def = 0) const { return get(key).asInt(def); }
    float floatForKey(const std::string& key, float def = 0.0f) const { return get(key).asFloat(def); }
    double doubleForKey(const std::string& key, double def = 0.0) const { return get(key).asDouble(def); }
    bool boolForKey(const std::string& key, bool def = false) const { return get(key).asBool(def); }
    std::string stringForKey(const std::string& key, const std::string& def = "") const {
        return get(key).asString(def);
    }
    // The value under key when it is an array (dict), else a shared empty one.
    const PlistValue& arrayForKey(const std::string& key) const;
    const PlistValue& dictForKey(const std::string& key) const;

    // Editing: push appends to an array; set adds or replaces a dict entry
    // (a replaced entry keeps its position). Both do nothing on other types.
    void push(PlistValue value);
    void set(const std::string& key, PlistValue value);
    PlistValue* mutableAt(std::size_t index);
    PlistValue* mutableGet(const std::string& key);

    bool operator==(const PlistValue& other) const;  // same types, texts, bytes and order
    bool operator!=(const PlistValue& other) const { return !(*this == other); }

    static const PlistValue& none();

  private:
    struct Container;
    PlistValue(Type type, std::string text);

    Type type_ = Type::None;
    std::string text_;
    std::string bytes_;
    std::unique_ptr<Container> container_;
};

}  // namespace engine
