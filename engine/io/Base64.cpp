/*
 * Converts between bytes and Base64 text, three bytes to four characters, by shifting them through
 * an unsigned accumulator.
 */
#include "engine/io/Base64.h"

namespace engine {

namespace {

const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::string encodeBase64(const std::string& bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        unsigned v =
            (unsigned char)bytes[i] << 16 | (unsigned char)bytes[i + 1] << 8 | (unsigned char)bytes[i + 2];
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    // One or two bytes are left over and missing ones count as zero bits: "M" (0x4D) gives sextets
    // 19 and 16, hence "TQ==".
    if (i < bytes.size()) {
        unsigned v = (unsigned char)bytes[i] << 16;
        if (i + 1 < bytes.size()) v |= (unsigned char)bytes[i + 1] << 8;
        out += kAlphabet[v >> 18];
        out += kAlphabet[(v >> 12) & 63];
        out += (i + 1 < bytes.size()) ? kAlphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

bool decodeBase64(const std::string& text, std::string& bytes) {
    bytes.clear();
    unsigned acc = 0;
    int bits = 0;
    int count = 0;    // alphabet characters seen
    int padding = 0;  // '=' seen
    for (char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        if (c == '=') {
            ++padding;
            continue;
        }
        int s = sextet(c);
        if (s < 0 || padding > 0) return false;
        // Old bits shift out at the top unharmed, as fewer than eight are still unused. Four
        // characters leave 6, 4, 2 and 0 bits over, giving a byte at the second, third and fourth.
        acc = (acc << 6) | unsigned(s);
        bits += 6;
        ++count;
        if (bits >= 8) {
            bits -= 8;
            bytes += char((acc >> bits) & 0xFF);
        }
    }
    int rest = count % 4;
    if (rest == 1) return false;  // six bits cannot end a byte
    // Padding, when present, must fill the last group exactly: "TQ" and "TQ==" pass, "TQ=" and
    // "TWFu=" fail. On failure bytes keeps what was decoded so far.
    if (padding > 0 && (rest == 0 || rest + padding != 4)) return false;
    return true;
}

}  // namespace engine
