// The picture decoders on hand-built files: every PNG colour type and depth
// the game may meet decodes to the right RGBA pixels, and damaged or lying
// files (checksums, short palettes, sizes the data cannot hold) are refused
// with their reason.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/render/Image.h"

using engine::Image;

namespace {

// Most significant byte first, as PNG stores its integers: 4000 is 0x0FA0 and becomes 00 00 0F A0.
// The braces build a string of exactly four characters, so zero bytes are kept.
std::string be32(std::uint32_t v) {
    return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
}

// The length field counts the data alone, while the CRC covers type and data. An empty IEND is
// therefore 4 + 4 + 0 + 4 = 12 bytes, the amount the missing IEND case cuts off.
std::string chunk(const std::string& type, const std::string& data) {
    std::string body = type + data;
    uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()));
    return be32(std::uint32_t(data.size())) + body + be32(std::uint32_t(crc));
}

// compressBound gives the largest size the output can need, and compress then sets n to the size
// used. Without the final resize, padding would follow the stream and its last byte would no
// longer belong to the checksum.
std::string zlibOf(const std::string& raw) {
    uLongf n = compressBound(uLong(raw.size()));
    std::string z(n, '\0');
    compress(reinterpret_cast<Bytef*>(&z[0]), &n, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    z.resize(n);
    return z;
}

// A non-interlaced PNG from its rows of packed samples (filter byte 0 added).
struct PngParts {
    // Written to the header as given and not compared with rows, which is how the tests build
    // headers that claim more than the data holds.
    std::uint32_t width, height;
    // Bits per sample and the PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey with alpha, 6
    // RGBA.
    int depth, colour;
    std::vector<std::string> rows;
    // An empty string leaves the chunk out of the file.
    std::string plte, trns;
};

std::string idatOf(const PngParts& p) {
    std::string raw;
    for (const std::string& row : p.rows) raw += '\0' + row;
    return zlibOf(raw);
}

// Takes the compressed stream separately from the parts, so a test can pass in a damaged or short
// one and still get correct chunk CRCs around it. PLTE, tRNS and IDAT follow in the order PNG
// requires.
std::string assemble(const PngParts& p, const std::string& idat) {
    // 13 bytes: width, height, depth and colour type, then zeros for compression, filter and
    // interlace method, the last meaning not interlaced.
    std::string ihdr = be32(p.width) + be32(p.height) + char(p.depth) + char(p.colour) + '\0' + '\0' + '\0';
    std::string png = "\x89PNG\r\n\x1a\n" + chunk("IHDR", ihdr);
    if (!p.plte.empty()) png += chunk("PLTE", p.plte);
    if (!p.trns.empty()) png += chunk("tRNS", p.trns);
    return png + chunk("IDAT", idat) + chunk("IEND", "");
}

std::string pngOf(const PngParts& p) {
    return assemble(p, idatOf(p));
}

// An Adam7-interlaced RGB picture through libpng's writer.
std::string interlacedRGB(int w, int h, const std::vector<std::uint8_t>& rgb) {
    std::string out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here. The empty string returned then fails to decode
    // in the test that uses it.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return "";
    }
    // Sends libpng's output to the string out, which comes back through the io pointer. No flush
    // function is needed for memory.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<char*>(data), n);
        },
        nullptr);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_ADAM7,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows(static_cast<std::size_t>(h));
    // Points into rgb without copying; row y starts at y * w * 3, so row 2 of a picture 9 wide
    // starts at byte 54. The rows must be set before png_write_png, which takes them from info.
    for (int y = 0; y < h; ++y) rows[std::size_t(y)] = const_cast<png_bytep>(&rgb[std::size_t(y * w * 3)]);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<std::uint8_t> rgba(std::initializer_list<std::uint8_t> bytes) {
    return bytes;
}

}  // namespace

TEST(PictureDecode, EveryColourTypeReadsAsStraightRGBA) {
    std::vector<std::uint8_t> rgb;
    std::vector<std::uint8_t> expectedInterlaced;
    // Adam7 works in 8x8 tiles, so 9x9 also exercises the partly filled tiles at the right and
    // bottom. The products stay within a byte: at most 160 and 200.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x) {
            std::uint8_t r = std::uint8_t(x * 20), g = std::uint8_t(y * 25), b = std::uint8_t(x ^ y);
            rgb.insert(rgb.end(), {r, g, b});
            expectedInterlaced.insert(expectedInterlaced.end(), {r, g, b, 255});
        }
    // In the palette case the row holds indices 1 and 0, giving blue, then red. The single tRNS
    // byte covers entry 0, so red gets alpha 128 and blue stays opaque. The 1-bit row 0xa0 starts
    // with the bits 1, 0, 1: white, black, white. The 16-bit sample 0x8000 comes down to 128.
    struct Case {
        const char* name;
        std::string bytes;
        int width, height;
        std::vector<std::uint8_t> pixels;
    } cases[] = {
        {"palette with tRNS",
         pngOf({2, 1, 8, 3, {std::string("\x01\x00", 2)}, std::string("\xff\0\0\0\0\xff", 6), "\x80"}), 2, 1,
         rgba({0, 0, 255, 255, 255, 0, 0, 128})},
        {"1-bit grey", pngOf({3, 1, 1, 0, {"\xa0"}, "", ""}), 3, 1,
         rgba({255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255})},
        {"16-bit grey and alpha", pngOf({1, 1, 16, 4, {std::string("\x80\x00\xff\xff", 4)}, "", ""}), 1, 1,
         rgba({128, 128, 128, 255})},
        {"RGB", pngOf({1, 2, 8, 2, {"\x01\x02\x03", "\x04\x05\x06"}, "", ""}), 1, 2,
         rgba({1, 2, 3, 255, 4, 5, 6, 255})},
        {"RGBA", pngOf({1, 1, 8, 6, {"\x0a\x0b\x0c\x0d"}, "", ""}), 1, 1, rgba({10, 11, 12, 13})},
        {"interlaced", interlacedRGB(9, 9, rgb), 9, 9, expectedInterlaced},
    };
    for (const Case& c : cases) {
        Image img;
        std::string fault;
        // Stops the test here on failure, as the size and pixel checks below need a decoded
        // picture.
        ASSERT_TRUE(img.decode(c.bytes, &fault)) << c.name << ": " << fault;
        EXPECT_EQ(img.width, c.width) << c.name;
        EXPECT_EQ(img.height, c.height) << c.name;
        EXPECT_EQ(img.pixels, c.pixels) << c.name;
    }
}

TEST(PictureDecode, DamagedOrLyingFilesAreRefusedWithTheirReason) {
    // Four rows of 12 bytes: 4 pixels of 3 channels.
    PngParts red{4, 4, 8, 2, std::vector<std::string>(4, std::string(12, '\x7f')), "", ""};
    std::string good = pngOf(red);
    // The IDAT chunk's data intact, its CRC broken.
    std::string badCrc = good;
    std::size_t idat = good.find("IDAT");
    // Skips the four type letters and the compressed data to reach the first CRC byte. Compressing
    // the same parts again gives the same length.
    badCrc[idat + 4 + idatOf(red).size()] ^= 0x01;
    // The zlib stream's own checksum (its last four bytes) broken, chunk CRC fixed up.
    std::string stream = idatOf(red);
    // assemble computes the chunk CRC over the altered stream, so the damage shows up in zlib's
    // check and not in the chunk's.
    stream.back() ^= 0x01;
    std::string badAdler = assemble(red, stream);
    // Index 5 in a two-colour palette.
    std::string shortPalette = pngOf({2, 1, 8, 3, {std::string("\x00\x05", 2)}, std::string(6, '\x40'), ""});
    // Headers that claim a page the data cannot hold.
    std::string hugePng = assemble({16384, 16384, 8, 6, {}, "", ""}, zlibOf(std::string(32, '\0')));
    // 4000 is within the size limit, so the data length has to give it away: one row needs 1 +
    // 4000 * 4 = 16001 bytes, and the stream unpacks to 4001 in total.
    std::string lyingPng = assemble({4000, 4000, 8, 6, {}, "", ""}, zlibOf(std::string(4001, '\0')));
    // The explicit length 8 keeps the zero bytes inside the literal. The last field is the
    // unpacked size; for 16384 x 16384 it is 2^30, which still fits in 32 bits.
    auto containerHeader = [](std::uint32_t w, std::uint32_t h) {
        return std::string("HSCZ\0\1\0\1", 8) + be32(w) + be32(h) + be32(w * h * 4);
    };
    std::string hugeContainer = containerHeader(16384, 16384) + std::string(12, '\0');
    std::string lyingContainer = containerHeader(4000, 4000) + zlibOf(std::string(1000, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        // A piece of text the reported reason must contain, so a file refused for a different
        // reason fails the test.
        const char* fault;
    } cases[] = {
        {"chunk CRC", badCrc, "CRC"},
        {"zlib checksum", badAdler, "check"},
        {"short palette", shortPalette, "palette index"},
        {"PNG 16384 x 16384", hugePng, "outside 1..4096"},
        {"PNG 4000 x 4000 in a few bytes", lyingPng, "too short"},
        {"missing IEND", good.substr(0, good.size() - 12), "truncated"},
        {"container 16384 x 16384", hugeContainer, "outside 1..4096"},
        {"container 4000 x 4000 in a few bytes", lyingContainer, "cannot hold"},
    };
    for (const Case& c : cases) {
        Image img;
        std::string fault;
        EXPECT_FALSE(img.decode(c.bytes, &fault)) << c.name;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.name << ": " << fault;
        // A refused file must leave no size or partial pixels behind in the image.
        EXPECT_TRUE(img.empty() && img.pixels.empty()) << c.name;
    }
    Image img;
    // Shows that the damage caused the refusals above, since the broken variants derive from this
    // file. It also decodes without a string for the reason.
    EXPECT_TRUE(img.decode(good)) << "the undamaged original";
}
