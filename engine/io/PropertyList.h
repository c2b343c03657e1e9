// PropertyList: reads and writes XML property lists (the format of level
// files, the stage list and sprite-sheet frame lists) as a tree of PlistValue
// (engine/io/PlistValue.h).
//
// Reader decisions (each one logs a line naming the file and the line):
// - Malformed: the whole file is refused, the result is an empty dict and
//   exactly one warning is logged. Malformed means: not well-formed XML, an
//   empty file, a root element other than <plist>, a <plist> holding anything
//   but one value, an unknown element, a <key> outside a dict, a <key> without
//   a value, a value without a <key> inside a dict, text between elements of
//   a container, elements inside a leaf, content inside <true/>/<false/>,
//   <data> that is not base64, nesting deeper than kMaxDepth containers.
// - Kept with a warning (at most one per file): an <integer> or <real> whose
//   text is not a number, or an integer beyond 64 bits (the text stays as
//   written; accessors give their default, asString gives the text), and a
//   duplicate key (the last value wins, at the position of the first key).
// - <string> text is kept exactly, whitespace included; numbers and dates
//   have surrounding whitespace removed; <data> keeps the decoded bytes and,
//   as its text, their canonical base64 (no whitespace, padded). Dates are
//   kept as text, unchecked.
#pragma once

#include <string>

#include "engine/io/PlistValue.h"

namespace engine {

class PropertyList {
  public:
    static constexpr int kMaxDepth = 256;  // nested arrays and dicts

    // Reads a file found through FileUtils. Missing or malformed: an empty
    // dict and one warning naming the file and the fault.
    static PlistValue readFile(const std::string& name);
    // Like readFile, and also refuses (empty dict + warning) a root that is not a dict.
    static PlistValue readDictionary(const std::string& name);
    // Parses text; nameForLog names the source in log lines.
    static PlistValue parse(const std::string& text, const std::string& nameForLog);
    // Parses text without logging: on failure returns false, leaves an empty
    // dict in out and the fault ("line 12: <key> without a value") in *error.
    // *warning (when given) receives the first non-fatal remark, if any.
    static bool parse(const std::string& text, PlistValue& out, std::string* error,
                      std::string* warning = nullptr);

    // XML text of a value: the XML declaration, then <plist version="1.0">.
    static std::string toXml(const PlistValue& value);
    // Writes toXml(value) to a path (through a temporary file and a rename);
    // false and a log line on failure.
    static bool writeFile(const PlistValue& value, const std::string& path);
};

}  // namespace engine
