// Image: decoded pixels in memory, RGBA8, top row first, and the decoders of
// the picture files the game ships:
//   PNG        any colour type or depth libpng reads, converted to RGBA8
//   .pvr.ccz   the engine's compressed container (below)
//
// Container layout (all integers big-endian):
//   0-3   "HSCZ"
//   4-5   version, 1
//   6-7   pixel format, 1 = RGBA8888 straight alpha
//   8-11  width in pixels
//   12-15 height in pixels
//   16-19 uncompressed byte count, width * height * 4
//   20-   one zlib stream of the rows, top row first
//
// Files carry straight alpha; premultiply() turns the pixels into the
// premultiplied form the renderer blends with.
//
// Damaged files are refused, never drawn with wrong pixels: a failed chunk
// CRC or zlib checksum, a palette index beyond a short palette, data that
// ends early. Neither decoder trusts a declared size with memory: a picture
// wider or taller than kMaxPictureSide is refused, one whose compressed data
// is too short to hold its declared pixels is refused before any allocation,
// and the page grows with the data actually decoded.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
  public:
    static constexpr int kMaxSide = 16384;  // render targets beyond this are refused
    // Decoded pictures beyond this are refused: the largest texture every
    // device we target can bind (our largest page is 2048 wide).
    static constexpr int kMaxPictureSide = 4096;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;  // width * height * 4 bytes
    bool premultiplied = false;

    bool empty() const { return width <= 0 || height <= 0; }

    // Decodes by content (PNG signature or container magic). On failure the
    // image is left empty and *fault says why ("not a PNG or .pvr.ccz file",
    // "PNG: ...", "container: ...").
    bool decode(const std::string& bytes, std::string* fault = nullptr);
    bool decodePNG(const std::string& bytes, std::string* fault = nullptr);
    bool decodeContainer(const std::string& bytes, std::string* fault = nullptr);

    // Encoders, for tests, tools and screenshots (straight alpha in, as given).
    static bool encodePNG(const std::uint8_t* rgba, int width, int height, std::string& out);
    static bool writePNG(const std::string& path, const std::uint8_t* rgba, int width, int height);
    static std::string encodeContainer(const std::uint8_t* rgba, int width, int height);

    void premultiply();
};

}  // namespace engine
