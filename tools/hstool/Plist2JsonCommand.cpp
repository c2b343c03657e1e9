// plist2json FILE: prints a property list as JSON, the way the engine reads it.
// Strings stay strings, integers and reals become numbers when their text is
// a number (otherwise strings with the text as written), data becomes its
// base64 text, dates their text; dict order is kept.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Command.h"
#include "engine/io/PropertyList.h"

namespace {

using engine::PlistValue;

// Appends a JSON string; bytes that are not valid UTF-8 become U+FFFD.
void appendJsonString(std::string& out, const std::string& s) {
    // Bytes below 0x80 are handled one at a time; anything higher is decoded as a UTF-8 sequence
    // and copied unchanged only when the whole sequence is valid.
    out += '"';
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            switch (c) {
                case '"':
                    out += "\\\"";
                    break;
                case '\\':
                    out += "\\\\";
                    break;
                case '\b':
                    out += "\\b";
                    break;
                case '\f':
                    out += "\\f";
                    break;
                case '\n':
                    out += "\\n";
                    break;
                case '\r':
                    out += "\\r";
                    break;
                case '\t':
                    out += "\\t";
                    break;
                default:
                    if (c < 0x20) {
                        char buf[8];
                        std::snprintf(buf, sizeof buf, "\\u%04x", c);
                        out += buf;
                    } else {
                        out += char(c);
                    }
            }
            ++i;
            continue;
        }
        // The lead byte gives the sequence length; 0 marks a stray continuation byte (0x80 to
        // 0xBF), which cannot start a character. The bounds test below must come before the loop,
        // which reads up to s[i + len - 1].
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
        bool valid = len > 0 && c <= 0xF4 && i + len <= s.size();
        // Keeps the payload bits of the lead byte, then each continuation byte adds six. For E2 82
        // AC the mask is 0x0F, so cp goes 0x2, 0x82, 0x20AC.
        unsigned cp = c & (0xFF >> (len + 1));
        for (std::size_t k = 1; valid && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            valid = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Smallest code point that needs each length, indexed by len. It rejects overlong forms
        // such as C0 80, which decodes to 0 although two bytes must encode at least 0x80.
        // Surrogates are refused as well.
        const unsigned minimum[] = {0, 0, 0x80, 0x800, 0x10000};
        valid = valid && cp >= minimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        if (valid) {
            out.append(s, i, len);
            i += len;
        } else {
            out += "\\ufffd";
            // Skips one byte, not len, so a valid character right after a broken lead byte is
            // still found. A sequence cut short after E2 82 therefore yields two replacement
            // characters.
            ++i;
        }
    }
    out += '"';
}

// Digits of an integer too big for 64 bits, as a JSON number ("" if not digits).
std::string bigIntegerText(const std::string& t) {
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) negative = t[i++] == '-';
    if (i == t.size() || t.find_first_not_of("0123456789", i) != std::string::npos) return "";
    // JSON allows neither a plus sign nor leading zeros. With nothing but zeros the search gives
    // npos, and the minimum keeps the last digit: "+007" becomes "7", "-000" becomes "0" without
    // its sign.
    i = std::min(t.find_first_not_of('0', i), t.size() - 1);
    return (negative && t.substr(i) != "0" ? "-" : "") + t.substr(i);
}

// The order matters: 64-bit integers first, then longer digit strings, then finite reals. Whatever
// is left, including infinities and NaN, which JSON numbers cannot express, goes out as a string.
void appendNumberOrText(std::string& out, const PlistValue& v) {
    std::int64_t i = 0;
    double d = 0;
    if (v.isInteger() && v.tryInt64(i)) {
        out += std::to_string(i);
    } else if (v.isInteger() && !bigIntegerText(v.text()).empty()) {
        out += bigIntegerText(v.text());
    } else if (v.isReal() && v.tryDouble(d) && std::isfinite(d)) {
        char buf[64];
        // Gives the shortest text that reads back as the same double, whatever the locale.
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
        std::string text(buf, end);
        // A whole real such as 3 would print like an integer, so it becomes 3.0; 1e+22 already has
        // its exponent and stays.
        if (text.find_first_of(".e") == std::string::npos) text += ".0";
        out += text;
    } else {
        appendJsonString(out, v.text());
    }
}

// Recursive; the caller has already written the indentation or key before the value, so only the
// lines inside a container and its closing bracket are padded here. At indent 0 entries get two
// spaces and the bracket none.
void appendJson(std::string& out, const PlistValue& v, int indent) {
    const std::string pad(std::size_t(indent + 1) * 2, ' ');
    const std::string closePad(std::size_t(indent) * 2, ' ');
    switch (v.type()) {
        case PlistValue::Type::None:
            out += "null";
            break;
        case PlistValue::Type::Bool:
            out += v.asBool() ? "true" : "false";
            break;
        case PlistValue::Type::Integer:
        case PlistValue::Type::Real:
            appendNumberOrText(out, v);
            break;
        case PlistValue::Type::String:
        case PlistValue::Type::Date:
        case PlistValue::Type::Data:
            appendJsonString(out, v.text());
            break;
        case PlistValue::Type::Array:
            if (v.size() == 0) {
                out += "[]";
                break;
            }
            out += "[\n";
            for (std::size_t k = 0; k < v.size(); ++k) {
                out += pad;
                appendJson(out, v.at(k), indent + 1);
                out += k + 1 < v.size() ? ",\n" : "\n";
            }
            out += closePad + "]";
            break;
        case PlistValue::Type::Dict:
            if (v.size() == 0) {
                out += "{}";
                break;
            }
            out += "{\n";
            for (std::size_t k = 0; k < v.size(); ++k) {
                out += pad;
                appendJsonString(out, v.keyAt(k));
                out += ": ";
                appendJson(out, v.get(v.keyAt(k)), indent + 1);
                out += k + 1 < v.size() ? ",\n" : "\n";
            }
            out += closePad + "}";
            break;
    }
}

// Declared ahead of its body because the command object below takes its address.
int run(const std::vector<std::string>& args);
const hstool::Command command("plist2json", "FILE", "print a property list as JSON (dict order kept)", &run);

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) return command.usageError();
    const std::string& path = args[0];
    std::error_code ec;
    // The error_code overload reports failure as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "plist2json: %s: %s\n", path.c_str(),
                     std::filesystem::exists(path, ec) ? "not a regular file" : "no such file");
        return 1;
    }
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // An empty file passes this test and is left to the parser to judge.
    if (!in.is_open() || in.bad()) {
        std::fprintf(stderr, "plist2json: %s: cannot be read\n", path.c_str());
        return 1;
    }
    PlistValue tree;
    std::string error, warning;
    if (!engine::PropertyList::parse(text, tree, &error, &warning)) {
        std::fprintf(stderr, "plist2json: %s: %s\n", path.c_str(), error.c_str());
        return 1;
    }
    // Diagnostics go to stderr so that stdout holds nothing but JSON; a warning does not stop the
    // output.
    if (!warning.empty())
        std::fprintf(stderr, "plist2json: %s: warning: %s\n", path.c_str(), warning.c_str());
    std::string out;
    appendJson(out, tree, 0);
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    // Flushing here lets a write error that surfaces only when the buffer empties turn the exit
    // status into 1.
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace
