// Image: PNG and container decoders (see Image.h).
#include "engine/render/Image.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool fail(std::string* fault, const std::string& why) {
    if (fault) *fault = why;
    return false;
}

std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}
std::uint16_t be16(const std::uint8_t* p) {
    return std::uint16_t((p[0] << 8) | p[1]);
}

void putBe32(std::string& s, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) s.push_back(char((v >> shift) & 0xFF));
}

}  // namespace

bool Image::decode(const std::string& bytes, std::string* fault) {
    static const unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPngSignature, 8) == 0) return decodePNG(bytes, fault);
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "HSCZ", 4) == 0) return decodeContainer(bytes, fault);
    *this = Image();
    return fail(fault, bytes.empty() ? "empty file" : "not a PNG or .pvr.ccz file");
}

namespace {

// Deflate cannot pack more than 1032 bytes into one; data shorter than the
// declared pixels need at that ratio is truncated or lying about its size.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
constexpr std::uint64_t kDeflateSlack = 1024;

bool tooShortFor(std::uint64_t compressed, std::uint64_t raw) {
    return raw > compressed * kMaxDeflateRatio + kDeflateSlack;
}

std::string sizeFault(std::uint64_t w, std::uint64_t h) {
    return "size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
           std::to_string(Image::kMaxPictureSide);
}

// Total length of the IDAT chunks; a malformed chunk list ends the count
// (libpng reports it).
std::uint64_t idatBytes(const std::string& bytes) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    std::uint64_t total = 0;
    for (std::size_t at = 8; bytes.size() - at >= 12;) {
        std::uint64_t length = be32(p + at);
        if (std::memcmp(p + at + 4, "IDAT", 4) == 0) total += length;
        if (length > bytes.size() - at - 12) break;
        at += std::size_t(length) + 12;
    }
    return total;
}

struct PngSource {
    const std::string* bytes;
    std::size_t at;
    std::string fault;
};

void pngRead(png_structp png, png_bytep out, png_size_t n) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    if (src->bytes->size() - src->at < n) png_error(png, "file truncated");
    std::memcpy(out, src->bytes->data() + src->at, n);
    src->at += n;
}

void pngError(png_structp png, png_const_charp message) {
    static_cast<PngSource*>(png_get_error_ptr(png))->fault = message;
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}  // what is left after a warning is usable

// Turns one index per byte into RGBA8, with the tRNS alphas; false when an
// index lies beyond the palette.
bool expandPalette(PngSource& src, png_structp png, png_infop info, std::vector<std::uint8_t>& out) {
    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    png_bytep alphas = nullptr;
    int alphaCount = 0;
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    std::uint8_t table[256][4] = {};
    for (int i = 0; i < count; ++i) {
        table[i][0] = colours[i].red;
        table[i][1] = colours[i].green;
        table[i][2] = colours[i].blue;
        table[i][3] = i < alphaCount ? alphas[i] : 0xFF;
    }
    std::vector<std::uint8_t> expanded(out.size() * 4);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (out[i] >= count) {
            src.fault = "palette index " + std::to_string(out[i]) + " beyond the " + std::to_string(count) +
                        "-colour palette";
            return false;
        }
        std::memcpy(&expanded[i * 4], table[out[i]], 4);
    }
    out = std::move(expanded);
    return true;
}

// Reads the rows into out, RGBA8 top first (one index per byte for palette
// pictures); false with src.fault set on any
// error. Kept apart from decodePNG so nothing of its frame is live across the
// library's longjmp but the two arguments.
bool readPngRows(PngSource& src, png_structp png, png_infop info, std::vector<std::uint8_t>& out,
                 png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) return false;
    // A checksum failure anywhere, in a chunk or in the zlib stream, means
    // the file is damaged: an error, as the benign errors (a palette index
    // beyond the palette among them) are.
    png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
    png_set_benign_errors(png, 0);
    png_set_check_for_invalid_index(png, 1);
    png_set_read_fn(png, &src, pngRead);
    png_set_sig_bytes(png, 0);
    png_read_info(png, info);
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colour, &interlace, nullptr, nullptr);
    if (width == 0 || height == 0 || width > png_uint_32(Image::kMaxPictureSide) ||
        height > png_uint_32(Image::kMaxPictureSide)) {
        src.fault = sizeFault(width, height);
        return false;
    }
    int channels = png_get_channels(png, info);
    std::uint64_t packed = (std::uint64_t(width) * std::uint64_t(channels) * std::uint64_t(depth) + 7) / 8;
    if (tooShortFor(idatBytes(*src.bytes), packed * height)) {
        src.fault = "compressed data too short for " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // Palette pictures are read as indices and expanded here, so an index
    // beyond a short palette is refused rather than drawn black.
    const bool palette = colour == PNG_COLOR_TYPE_PALETTE;
    if (palette) png_set_packing(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (!palette && png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_scale_16(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!palette) png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t stride = std::size_t(width) * (palette ? 1 : 4);
    if (passes == 1) {
        // The page grows with the rows actually decoded.
        for (png_uint_32 y = 0; y < height; ++y) {
            out.resize(out.size() + stride);
            png_read_row(png, &out[out.size() - stride], nullptr);
        }
    } else {
        out.resize(stride * height);
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y) rows[y] = &out[stride * y];
        png_read_image(png, rows.data());
    }
    png_read_end(png, nullptr);
    return !palette || expandPalette(src, png, info, out);
}

}  // namespace

bool Image::decodePNG(const std::string& bytes, std::string* fault) {
    *this = Image();
    PngSource src{&bytes, 0, ""};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &src, pngError, pngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return fail(fault, "PNG: out of memory");
    }
    std::vector<std::uint8_t> out;
    png_uint_32 w = 0, h = 0;
    bool ok = readPngRows(src, png, info, out, w, h);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return fail(fault, "PNG: " + src.fault);
    width = int(w);
    height = int(h);
    pixels = std::move(out);
    return true;
}

bool Image::decodeContainer(const std::string& bytes, std::string* fault) {
    *this = Image();
    const auto* p = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (bytes.size() < 20 || std::memcmp(p, "HSCZ", 4) != 0)
        return fail(fault, "container: header too short");
    std::uint16_t version = be16(p + 4), format = be16(p + 6);
    std::uint32_t w = be32(p + 8), h = be32(p + 12), count = be32(p + 16);
    if (version != 1) return fail(fault, "container: unknown version " + std::to_string(version));
    if (format != 1) return fail(fault, "container: unknown pixel format " + std::to_string(format));
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxPictureSide) || h > std::uint32_t(kMaxPictureSide))
        return fail(fault, "container: " + sizeFault(w, h));
    std::uint64_t expected = std::uint64_t(w) * h * 4;
    if (count != expected)
        return fail(fault, "container: byte count " + std::to_string(count) +
                               " is not width*height*4 = " + std::to_string(expected));
    if (tooShortFor(bytes.size() - 20, expected))
        return fail(fault, "container: pixel data truncated (" + std::to_string(bytes.size() - 20) +
                               " compressed bytes cannot hold " + std::to_string(expected) + ")");
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return fail(fault, "container: zlib init failed");
    z.next_in = const_cast<Bytef*>(p + 20);
    z.avail_in = uInt(bytes.size() - 20);
    // The page grows with the data inflated, a quarter of a megabyte first,
    // so a stream that ends early never costs the whole declared page.
    std::vector<std::uint8_t> out;
    std::size_t produced = 0;
    int rc = Z_OK;
    while (rc == Z_OK) {
        std::size_t grown = std::min<std::size_t>(expected, std::max<std::size_t>(out.size() * 2, 1 << 18));
        if (grown == out.size()) {
            std::uint8_t extra;  // room for one more byte tells a longer stream from a complete one
            z.next_out = &extra;
            z.avail_out = 1;
            rc = inflate(&z, Z_FINISH);
            if (z.avail_out == 0) rc = Z_BUF_ERROR, produced = expected + 1;
            break;
        }
        out.resize(grown);
        z.next_out = out.data() + produced;
        z.avail_out = uInt(out.size() - produced);
        rc = inflate(&z, Z_NO_FLUSH);
        produced = out.size() - z.avail_out;
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // input ended inside the stream
        if (rc == Z_BUF_ERROR) rc = Z_OK;                 // output full: grow and go on
    }
    const char* msg = z.msg;
    inflateEnd(&z);
    if (produced > expected) return fail(fault, "container: more pixel data than declared");
    if (rc != Z_STREAM_END && rc != Z_BUF_ERROR)
        return fail(fault, std::string("container: corrupt zlib stream (") + (msg ? msg : "error") + ")");
    if (rc == Z_BUF_ERROR || produced != expected)
        return fail(fault, "container: pixel data truncated after " + std::to_string(produced) + " bytes");
    width = int(w);
    height = int(h);
    pixels = std::move(out);
    return true;
}

bool Image::encodePNG(const std::uint8_t* rgba, int width, int height, std::string& out) {
    out.clear();
    if (!rgba || width <= 0 || height <= 0) return false;
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    img.width = png_uint_32(width);
    img.height = png_uint_32(height);
    img.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&img, nullptr, &size, 0, rgba, 0, nullptr)) return false;
    out.resize(size);
    if (!png_image_write_to_memory(&img, &out[0], &size, 0, rgba, 0, nullptr)) {
        out.clear();
        return false;
    }
    out.resize(size);
    return true;
}

bool Image::writePNG(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    std::string data;
    if (!encodePNG(rgba, width, height, data)) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

std::string Image::encodeContainer(const std::uint8_t* rgba, int width, int height) {
    std::string out = "HSCZ";
    out.push_back(0);
    out.push_back(1);  // version
    out.push_back(0);
    out.push_back(1);  // RGBA8888
    std::uint32_t count = std::uint32_t(width) * std::uint32_t(height) * 4;
    putBe32(out, std::uint32_t(width));
    putBe32(out, std::uint32_t(height));
    putBe32(out, count);
    uLongf bound = compressBound(count);
    std::string z(bound, '\0');
    if (compress2(reinterpret_cast<Bytef*>(&z[0]), &bound, rgba, count, 9) != Z_OK) return "";
    z.resize(bound);
    return out + z;
}

void Image::premultiply() {
    if (premultiplied) return;
    std::uint8_t* p = pixels.data();
    for (std::size_t i = 0, n = pixels.size(); i + 3 < n; i += 4) {
        unsigned a = p[i + 3];
        if (a == 255) continue;
        p[i] = std::uint8_t((p[i] * a + 127) / 255);
        p[i + 1] = std::uint8_t((p[i + 1] * a + 127) / 255);
        p[i + 2] = std::uint8_t((p[i + 2] * a + 127) / 255);
    }
    premultiplied = true;
}

}  // namespace engine
