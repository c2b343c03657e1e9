// Base64: the standard alphabet with '=' padding, as used by <data> in
// property lists.
#pragma once

#include <string>

namespace engine {

std::string encodeBase64(const std::string& bytes);
// Whitespace is ignored and the final padding may be left out; any other
// character outside the alphabet, or padding in the middle, fails.
bool decodeBase64(const std::string& text, std::string& bytes);

}  // namespace engine
