// UTF-8 decoding: the texts of three languages and the malformed sequences
// that must not be mistaken for characters.
#include <gtest/gtest.h>

#include "engine/base/Utf8.h"

using engine::decodeUtf8;
using engine::kReplacementCharacter;

TEST(Utf8, DecodesAccentsPunctuationAndReplacesEveryBadByte) {
    struct Case {
        const char* text;
        std::vector<std::uint32_t> expected;
        bool valid;
    } cases[] = {
        {"Ca\xC3\xA7", {'C', 'a', 0xE7}, true},                       // ç
        {"\xC2\xBFl\xC2\xB7l?", {0xBF, 'l', 0xB7, 'l', '?'}, true},   // ¿l·l?
        {"\xE2\x80\x99\xE2\x82\xAC", {0x2019, 0x20AC}, true},         // ’€
        {"\xF0\x9F\x92\x80", {0x1F480}, true},                        // four bytes
        {"a\x80" "b", {'a', kReplacementCharacter, 'b'}, false},      // stray continuation
        {"\xC3", {kReplacementCharacter}, false},                     // truncated
        {"\xC0\xAF", {kReplacementCharacter, kReplacementCharacter}, false},  // overlong
        {"\xED\xA0\x80", {kReplacementCharacter, kReplacementCharacter, kReplacementCharacter}, false},  // surrogate
        {"", {}, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint32_t> out;
        EXPECT_EQ(decodeUtf8(c.text, out), c.valid) << c.text;
        EXPECT_EQ(out, c.expected) << c.text;
    }
}
