// Utf8: UTF-8 text to Unicode code points, shared by the labels, the content
// checks and the tests that hold texts against fonts.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

constexpr std::uint32_t kReplacementCharacter = 0xFFFD;

// Appends the code points of text to out. A malformed sequence (bad lead or
// continuation byte, truncated, overlong, surrogate, beyond U+10FFFF) becomes
// U+FFFD, one per bad byte. Returns false when any sequence was malformed.
bool decodeUtf8(const std::string& text, std::vector<std::uint32_t>& out);

}  // namespace engine
