/*
 * Turns XML property-list text into a PlistValue tree and a tree back into text, with file access
 * around both. For reading, pugixml builds a DOM, TreeReader walks it recursively, and the result
 * reaches the caller's value only when the whole walk succeeds. A fault travels up as false with
 * its message held in the reader; a milder remark is held apart as a warning. The parse overload
 * that fills an error string does not log, so the functions taking a name decide which single line
 * to log. Writing appends recursively to one string, which goes to a temporary file that is then
 * renamed.
 */
#include "engine/io/PropertyList.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"

namespace engine {

namespace {

const char* kTag = "Plist";

// Knows just the four XML whitespace characters and stops at the first NUL; an empty string counts
// as blank.
bool isBlank(const char* s) {
    for (; *s; ++s) {
        if (*s != ' ' && *s != '\t' && *s != '\n' && *s != '\r') return false;
    }
    return true;
}

std::string trimmedCopy(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t\n\r");
    // All-blank input has to leave here, because the subtraction below needs two real positions.
    // For " 42\n", b is 1 and e is 2, so two characters are copied.
    if (b == std::string::npos) return "";
    std::size_t e = s.find_last_not_of(" \t\n\r");
    return s.substr(b, e - b + 1);
}

// Turns a pugixml DOM into PlistValues, stopping at the first fault.
class TreeReader {
  public:
    explicit TreeReader(const std::string& text) : text_(text) {}

    // Checks the two outer levels, one <plist> root holding one value element, before any value is
    // built. The value may be of any type; a caller that needs a dict must test for it afterwards.
    bool readDocument(const pugi::xml_document& doc, PlistValue& out) {
        pugi::xml_node root;
        for (pugi::xml_node n = doc.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) {
                if (root) return fail(n, "more than one root element");
                root = n;
            } else if ((n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) &&
                       !isBlank(n.value())) {
                return fail(n, "text outside the root element");
            }
        }
        if (!root) return fail(doc, "no root element");
        if (std::string(root.name()) != "plist") {
            return fail(root, "root element <" + std::string(root.name()) + "> is not <plist>");
        }
        pugi::xml_node value;
        for (pugi::xml_node n = root.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_element) {
                if (value) return fail(n, "<plist> holds more than one value");
                value = n;
            } else if (!textIsBlank(n)) {
                return fail(n, "text inside <plist>");
            }
        }
        if (!value) return fail(root, "empty <plist>");
        return readValue(value, 0, out);
    }

    const std::string& error() const { return error_; }
    const std::string& warning() const { return warning_; }

  private:
    // Dispatches on the element name. The depth passed in counts the containers around this node,
    // so the root value gets 0 and a container passes its own level, one higher, to its children.
    // On failure out may hold a partly built container, which is why parse hands in a local value.
    bool readValue(pugi::xml_node node, int depth, PlistValue& out) {
        const std::string name = node.name();
        if (name == "dict") return readDict(node, depth + 1, out);
        if (name == "array") return readArray(node, depth + 1, out);
        if (name == "key") return fail(node, "<key> outside a <dict>");
        static const char* const kLeaves[] = {"string", "integer", "real", "true", "false", "date", "data"};
        // Tested before the text is collected, so that an unknown element with children is
        // reported by its own name and not as a leaf with an element inside.
        if (std::find(std::begin(kLeaves), std::end(kLeaves), name) == std::end(kLeaves)) {
            return fail(node, "unknown element <" + name + ">");
        }
        std::string text;
        if (!leafText(node, text)) return false;
        if (name == "string") {
            // Strings are not trimmed, unlike the numbers and dates below, because their
            // whitespace is content.
            out = PlistValue::makeString(text);
        } else if (name == "integer") {
            out = PlistValue::makeIntegerText(trimmedCopy(text));
            checkInteger(node, out);
        } else if (name == "real") {
            out = PlistValue::makeRealText(trimmedCopy(text));
            double d = 0;
            if (!out.tryDouble(d)) warn(node, "<real> '" + out.text() + "' is not a number");
        } else if (name == "true" || name == "false") {
            // Whitespace between the tags is accepted, so a <true> element holding just a line
            // break still reads as true.
            if (!isBlank(text.c_str())) return fail(node, "<" + name + "/> with content");
            out = PlistValue::makeBool(name == "true");
        } else if (name == "date") {
            out = PlistValue::makeDate(trimmedCopy(text));
        } else if (name == "data") {
            std::string bytes;
            if (!decodeBase64(text, bytes)) return fail(node, "<data> is not valid base64");
            out = PlistValue::makeData(std::move(bytes));
        }
        return true;
    }

    // Pairs keys with values in one pass over the children. pendingKey is the state: set while a
    // key waits for its value, null otherwise. The node is the flag, not the key text, so an empty
    // key name works too.
    bool readDict(pugi::xml_node node, int depth, PlistValue& out) {
        // Levels start at 1 for the outermost container, so 256 nested containers pass and the
        // 257th is refused. This also bounds the recursion between readValue, readDict and
        // readArray.
        if (depth > PropertyList::kMaxDepth) return fail(node, "nesting deeper than 256 levels");
        out = PlistValue::makeDict();
        pugi::xml_node pendingKey;
        std::string key;
        for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) {
                if (!textIsBlank(n)) return fail(n, "text inside <dict>");
                continue;
            }
            if (std::string(n.name()) == "key") {
                // Must come before leafText overwrites key. For <key>a</key><key>b</key> the
                // message then names 'a' and gives the line of the first key, the one left without
                // a value.
                if (pendingKey) return fail(pendingKey, "<key> '" + key + "' without a value");
                if (!leafText(n, key)) return false;
                pendingKey = n;
                continue;
            }
            if (!pendingKey) return fail(n, "<" + std::string(n.name()) + "> without a <key> in <dict>");
            PlistValue value;
            if (!readValue(n, depth, value)) return false;
            // The lookup has to precede set, after which the key would be present in any case.
            if (out.hasKey(key)) warn(pendingKey, "duplicate key '" + key + "' (the last value is kept)");
            out.set(key, std::move(value));
            pendingKey = pugi::xml_node();
        }
        // A key that is the last element of the dict has no following element to expose it, so it
        // is caught after the loop.
        if (pendingKey) return fail(pendingKey, "<key> '" + key + "' without a value");
        return true;
    }

    bool readArray(pugi::xml_node node, int depth, PlistValue& out) {
        if (depth > PropertyList::kMaxDepth) return fail(node, "nesting deeper than 256 levels");
        out = PlistValue::makeArray();
        for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
            if (n.type() != pugi::node_element) {
                if (!textIsBlank(n)) return fail(n, "text inside <array>");
                continue;
            }
            if (std::string(n.name()) == "key") return fail(n, "<key> inside an <array>");
            PlistValue value;
            if (!readValue(n, depth, value)) return false;
            out.push(std::move(value));
        }
        return true;
    }

    // Character data of a leaf element; an element inside it is a fault.
    bool leafText(pugi::xml_node node, std::string& text) {
        text.clear();
        for (pugi::xml_node n = node.first_child(); n; n = n.next_sibling()) {
            if (n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) {
                text += n.value();
            } else if (n.type() == pugi::node_element) {
                return fail(n, "element <" + std::string(n.name()) + "> inside <" + node.name() + ">");
            }
        }
        return true;
    }

    // Adds a remark and leaves the value alone. The digits are checked here first because tryInt64
    // also accepts real text: "3.7" would convert to 3 although it is no integer. "-12" passes
    // with i at 1, a lone "-" fails because no digit follows, and 9223372036854775808 passes the
    // digit test but does not fit.
    void checkInteger(pugi::xml_node node, const PlistValue& v) {
        const std::string& t = v.text();
        std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
        bool digits = i < t.size() && t.find_first_not_of("0123456789", i) == std::string::npos;
        std::int64_t n = 0;
        if (!digits) {
            warn(node, "<integer> '" + t + "' is not a decimal number");
        } else if (!v.tryInt64(n)) {
            warn(node, "<integer> " + t + " does not fit in 64 bits");
        }
    }

    // Nodes that are not character data count as blank, so callers can ask this about whatever
    // non-element node they meet.
    static bool textIsBlank(pugi::xml_node n) {
        return !(n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata) || isBlank(n.value());
    }

    int lineOf(pugi::xml_node node) const {
        std::ptrdiff_t offset = node.offset_debug();
        return offset < 0 ? 0 : lineAt(text_, std::size_t(offset));
    }

    // Returns false so that callers can write "return fail(...)". They pass the false straight up
    // without calling fail again, so the message from the deepest level survives.
    bool fail(pugi::xml_node node, const std::string& what) {
        error_ = "line " + std::to_string(lineOf(node)) + ": " + what;
        return false;
    }

    void warn(pugi::xml_node node, const std::string& what) {
        // Keeps the first remark and drops later ones. The line number is worked out inside the
        // test, so the scan of the text is made at most once for warnings, however many odd values
        // a file holds.
        if (warning_.empty()) warning_ = "line " + std::to_string(lineOf(node)) + ": " + what;
    }

  public:
    static int lineAt(const std::string& text, std::size_t offset) {
        int line = 1;
        for (std::size_t i = 0; i < offset && i < text.size(); ++i) line += text[i] == '\n';
        return line;
    }

  private:
    // A reference, not a copy: the text must outlive the reader.
    const std::string& text_;
    std::string error_;
    std::string warning_;
};

// Works one character at a time on the source, so the ampersand of an escape just written is not
// escaped again. Quotes stay as they are, since this text goes between tags and not into
// attributes.
void escapeInto(std::string& out, const std::string& text) {
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;  // a raw CR would read back as a line feed
            default:
                out += c;
        }
    }
}

// Appends v at the given tab depth and ends with a line feed. Whitespace is put around elements
// but not inside a leaf, because the reader would keep it as part of a string.
void writeValue(std::string& out, const PlistValue& v, int indent) {
    std::string pad(std::size_t(indent), '\t');
    auto leaf = [&](const char* tag, const std::string& text) {
        out += pad + "<" + tag + ">";
        escapeInto(out, text);
        out += std::string("</") + tag + ">\n";
    };
    switch (v.type()) {
        // A none value therefore does not survive a round trip as none: it is read back as a
        // string.
        case PlistValue::Type::None:  // nothing to say: an empty string keeps the file valid
        case PlistValue::Type::String:
            leaf("string", v.text());
            break;
        case PlistValue::Type::Integer:
            leaf("integer", v.text());
            break;
        case PlistValue::Type::Real:
            leaf("real", v.text());
            break;
        case PlistValue::Type::Date:
            leaf("date", v.text());
            break;
        case PlistValue::Type::Data:
            leaf("data", encodeBase64(v.bytes()));
            break;
        case PlistValue::Type::Bool:
            out += pad + (v.asBool() ? "<true/>\n" : "<false/>\n");
            break;
        case PlistValue::Type::Array:
            if (v.size() == 0) {
                out += pad + "<array/>\n";
                break;
            }
            out += pad + "<array>\n";
            for (std::size_t i = 0; i < v.size(); ++i) writeValue(out, v.at(i), indent + 1);
            out += pad + "</array>\n";
            break;
        case PlistValue::Type::Dict:
            if (v.size() == 0) {
                out += pad + "<dict/>\n";
                break;
            }
            out += pad + "<dict>\n";
            for (std::size_t i = 0; i < v.size(); ++i) {
                out += pad + "\t<key>";
                escapeInto(out, v.keyAt(i));
                out += "</key>\n";
                writeValue(out, v.get(v.keyAt(i)), indent + 1);
            }
            out += pad + "</dict>\n";
            break;
    }
}

}  // namespace

bool PropertyList::parse(const std::string& text, PlistValue& out, std::string* error, std::string* warning) {
    // Set before any check so that each early return below leaves the empty dict in place. *error,
    // in contrast, is written on failure alone and keeps its old content on success.
    out = PlistValue::makeDict();
    if (warning) warning->clear();
    // isBlank stops at a NUL, so text containing one is left to the parser. Big-endian UTF-16
    // without a byte order mark, for example, starts with a zero byte and would otherwise pass for
    // an empty file.
    if (isBlank(text.c_str()) && text.find('\0') == std::string::npos) {
        if (error) *error = "empty file";
        return false;
    }
    pugi::xml_document doc;
    // parse_ws_pcdata keeps text nodes made of whitespace alone; without it a string of two spaces
    // would read as empty. It also lets the indentation between elements through, hence the
    // blank-text tests in TreeReader.
    unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_eol | pugi::parse_ws_pcdata;
    pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_auto);
    if (!result) {
        if (error) {
            *error = "line " + std::to_string(TreeReader::lineAt(text, std::size_t(result.offset))) +
                     ": not well-formed XML (" + result.description() + ")";
        }
        return false;
    }
    TreeReader reader(text);
    PlistValue value;
    if (!reader.readDocument(doc, value)) {
        if (error) *error = reader.error();
        return false;
    }
    out = std::move(value);
    if (warning) *warning = reader.warning();
    return true;
}

PlistValue PropertyList::parse(const std::string& text, const std::string& nameForLog) {
    PlistValue out;
    std::string error, warning;
    if (!parse(text, out, &error, &warning)) {
        // A failed parse has left the empty dict in out, so returning it needs no further step.
        // One branch at most runs, which keeps it to one line per source.
        logWarning(kTag, "%s: %s", nameForLog.c_str(), error.c_str());
    } else if (!warning.empty()) {
        logWarning(kTag, "%s: %s", nameForLog.c_str(), warning.c_str());
    }
    return out;
}

PlistValue PropertyList::readFile(const std::string& name) {
    std::string text, fault;
    if (!FileUtils::getInstance()->readFile(name, text, &fault)) {
        logWarning(kTag, "%s: %s", name.c_str(), fault.c_str());
        return PlistValue::makeDict();
    }
    return parse(text, name);
}

PlistValue PropertyList::readDictionary(const std::string& name) {
    std::string text, fault;
    if (!FileUtils::getInstance()->readFile(name, text, &fault)) {
        logWarning(kTag, "%s: %s", name.c_str(), fault.c_str());
        return PlistValue::makeDict();
    }
    PlistValue out;
    std::string error, warning;
    // Uses the overload that does not log, since the line to log depends on the root type checked
    // next. A root that is not a dict is reported in place of any milder warning.
    if (!parse(text, out, &error, &warning)) {
        logWarning(kTag, "%s: %s", name.c_str(), error.c_str());
        return out;
    }
    if (!out.isDict()) {
        logWarning(kTag, "%s: the root value is not a <dict>", name.c_str());
        return PlistValue::makeDict();
    }
    if (!warning.empty()) logWarning(kTag, "%s: %s", name.c_str(), warning.c_str());
    return out;
}

std::string PropertyList::toXml(const PlistValue& value) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
    writeValue(out, value, 0);
    out += "</plist>\n";
    return out;
}

bool PropertyList::writeFile(const PlistValue& value, const std::string& path) {
    // The temporary file sits beside the target, so the rename stays within one directory. If
    // writing fails, whatever was at path has not been touched.
    const std::string temp = path + ".tmp";
    {
        std::ofstream file(temp, std::ios::binary | std::ios::trunc);
        const std::string xml = toXml(value);
        file.write(xml.data(), std::streamsize(xml.size()));
        // Closing flushes the buffer, so the test below also sees errors that appear only then. A
        // file that could not be opened is caught by the same test.
        file.close();
        if (!file) {
            logWarning(kTag, "%s: cannot be written", path.c_str());
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        logWarning(kTag, "%s: cannot be written (rename failed)", path.c_str());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
