// Cross-check of the property-list reader and writer against Python's
// plistlib: the oracle script generates varied files and plistlib's reading of
// each; this test reads them with the engine, writes its reading (and its own
// XML) beside them, and the script reports every difference.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/io/PropertyList.h"

using engine::PlistValue;

namespace {

void appendString(std::string& out, const std::string& s) {
    out += '"';
    // Taken as unsigned because a signed char would make the bytes of UTF-8 text negative, hence
    // below 0x20, and escape them. As it is, they pass through unchanged.
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += char(c);
        }
    }
    out += '"';
}

std::string integerText(const PlistValue& v) {
    std::int64_t i = 0;
    // Going through a number gives one spelling: 012 becomes 12 and +5 becomes 5.
    if (v.tryInt64(i)) return std::to_string(i);
    std::string t = v.text();  // beyond 64 bits: the digits as written
    bool negative = !t.empty() && t[0] == '-';
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) t.erase(0, 1);
    // Strips leading zeros but keeps the last digit, so a text of zeros would still leave one. For
    // -0018446744073709551616 the sign is already gone here, the two zeros go, and the return puts
    // the minus back. On empty text both arguments are the largest size_t and nothing is erased.
    t.erase(0, std::min(t.find_first_not_of('0'), t.size() - 1));
    return (negative ? "-" : "") + t;
}

std::string realText(const PlistValue& v) {
    double d = 0;
    if (!v.tryDouble(d)) return "not a number: " + v.text();
    if (std::isnan(d)) return "nan";
    if (std::isinf(d)) return d > 0 ? "inf" : "-inf";
    char buf[64];
    // Without a format, to_chars writes the shortest text that reads back as the same double, so
    // comparing texts compares values exactly.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, end);
}

// Wraps a value in an object whose single member names its type, so the integer 1, the real 1 and
// the string "1" stay different. Numbers are written as quoted text, which keeps a JSON reader
// from rounding them.
void appendTagged(std::string& out, const PlistValue& v) {
    auto tag = [&](const char* name) {
        out += "{\"";
        out += name;
        out += "\": ";
    };
    switch (v.type()) {
        case PlistValue::Type::None:
            out += "null";
            // Returns without the closing brace, because tag has not opened one.
            return;
        case PlistValue::Type::String:
            tag("string");
            appendString(out, v.text());
            break;
        case PlistValue::Type::Integer:
            tag("integer");
            appendString(out, integerText(v));
            break;
        case PlistValue::Type::Real:
            tag("real");
            appendString(out, realText(v));
            break;
        case PlistValue::Type::Bool:
            tag("bool");
            out += v.asBool() ? "true" : "false";
            break;
        case PlistValue::Type::Date:
            tag("date");
            appendString(out, v.text());
            break;
        case PlistValue::Type::Data:
            tag("data");
            appendString(out, v.text());
            break;
        case PlistValue::Type::Array:
            tag("array");
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                appendTagged(out, v.at(i));
            }
            out += ']';
            break;
        case PlistValue::Type::Dict:
            tag("dict");
            // Written as a list of [key, value] pairs, so that the order of the keys is part of
            // what gets compared.
            out += '[';
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                out += '[';
                appendString(out, v.keyAt(i));
                out += ", ";
                appendTagged(out, v.get(v.keyAt(i)));
                out += ']';
            }
            out += ']';
            break;
    }
    out += '}';
}

// Runs a command, returns its exit status and puts its output in *output.
int run(const std::string& command, std::string* output) {
    // Sends the script's stderr down the same pipe, so its error text appears in the test's
    // failure message.
    std::FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return -1;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0) output->append(buf, n);
    int status = pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, as does a pipe that could not
    // be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(PlistOracle, ReaderAndWriterAgreeWithPlistlib) {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/python3")) GTEST_SKIP() << "no /usr/bin/python3";
    iotest::TempDir tmp;
    const std::string script = std::string(HS_SOURCE_DIR) + "/tests/io/plist_oracle.py";
    std::string output;
    // ASSERT, since without the generated files there is nothing left to check.
    ASSERT_EQ(run("/usr/bin/python3 '" + script + "' generate '" + tmp.path() + "'", &output), 0) << output;

    int files = 0;
    for (const auto& entry : fs::directory_iterator(tmp.path())) {
        if (entry.path().extension() != ".plist") continue;
        // Drops the six characters of .plist, so level.plist gives level.ours.json and
        // level.ours.plist.
        const std::string base = entry.path().string().substr(0, entry.path().string().size() - 6);
        SCOPED_TRACE(entry.path().filename().string());
        PlistValue tree;
        std::string error;
        EXPECT_TRUE(engine::PropertyList::parse(iotest::readAll(entry.path().string()), tree, &error))
            << error;
        std::string json;
        appendTagged(json, tree);
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, well before the script reads it.
        std::ofstream(base + ".ours.json", std::ios::binary) << json;
        std::ofstream(base + ".ours.plist", std::ios::binary) << engine::PropertyList::toXml(tree);
        ++files;
    }
    // Without this, an empty directory would pass, as the loop would have checked nothing.
    EXPECT_GE(files, 50);

    // run appends, so the text of the first call has to go.
    output.clear();
    EXPECT_EQ(run("/usr/bin/python3 '" + script + "' compare '" + tmp.path() + "'", &output), 0) << output;
}

}  // namespace
