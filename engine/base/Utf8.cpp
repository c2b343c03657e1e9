/*
 * Decodes UTF-8 one sequence at a time, reading the length from the lead byte and checking the
 * result before it is appended.
 */
#include "engine/base/Utf8.h"

namespace engine {

bool decodeUtf8(const std::string& text, std::vector<std::uint32_t>& out) {
    // Smallest code point each length may carry, indexed by len: C0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    static const std::uint32_t kMinimum[5] = {0, 0, 0x80, 0x800, 0x10000};
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    bool valid = true;
    out.reserve(out.size() + n);
    for (std::size_t i = 0; i < n;) {
        const unsigned c = p[i];
        const int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        bool ok = len != 0 && i + std::size_t(len) <= n;
        std::uint32_t cp = 0;
        if (ok) {
            cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
            for (int k = 1; k < len; ++k) {
                const unsigned cc = p[i + std::size_t(k)];
                ok = ok && (cc & 0xC0) == 0x80;
                cp = (cp << 6) | (cc & 0x3F);
            }
            ok = ok && cp >= kMinimum[len] && cp <= 0x10FFFF && !(cp >= 0xD800 && cp <= 0xDFFF);
        }
        if (!ok) {
            out.push_back(kReplacementCharacter);
            valid = false;
            // Step one byte, not len, so a good character after a bad lead survives; a truncated
            // E2 82 gives two replacements.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(len);
    }
    return valid;
}

}  // namespace engine
