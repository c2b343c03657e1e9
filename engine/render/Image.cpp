// Image: PNG and container decoders (see Image.h).
#include "engine/render/Image.h"

#include <png.h>
#include <zlib.h>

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

bool Image::decodePNG(const std::string& bytes, std::string* fault) {
    *this = Image();
    png_image img;
    std::memset(&img, 0, sizeof img);
    img.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&img, bytes.data(), bytes.size()))
        return fail(fault, std::string("PNG: ") + img.message);
    if (img.width == 0 || img.height == 0 || img.width > kMaxSide || img.height > kMaxSide) {
        std::string why = "PNG: size " + std::to_string(img.width) + "x" + std::to_string(img.height) +
                          " outside 1.." + std::to_string(kMaxSide);
        png_image_free(&img);
        return fail(fault, why);
    }
    img.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> out(PNG_IMAGE_SIZE(img));
    if (!png_image_finish_read(&img, nullptr, out.data(), 0, nullptr)) {
        std::string why = std::string("PNG: ") + img.message;
        png_image_free(&img);
        return fail(fault, why);
    }
    // Warnings (a bad CRC in an ancillary chunk...) leave a usable picture.
    width = int(img.width);
    height = int(img.height);
    pixels = std::move(out);
    png_image_free(&img);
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
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide))
        return fail(fault, "container: size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
                               std::to_string(kMaxSide));
    std::uint64_t expected = std::uint64_t(w) * h * 4;
    if (count != expected)
        return fail(fault, "container: byte count " + std::to_string(count) +
                               " is not width*height*4 = " + std::to_string(expected));
    std::vector<std::uint8_t> out(expected);
    z_stream z;
    std::memset(&z, 0, sizeof z);
    if (inflateInit(&z) != Z_OK) return fail(fault, "container: zlib init failed");
    z.next_in = const_cast<Bytef*>(p + 20);
    z.avail_in = uInt(bytes.size() - 20);
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    int rc = inflate(&z, Z_FINISH);
    std::size_t produced = out.size() - z.avail_out;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        if (rc == Z_BUF_ERROR && z.avail_out == 0)
            return fail(fault, "container: more pixel data than declared");
        if (rc == Z_BUF_ERROR)
            return fail(fault,
                        "container: pixel data truncated after " + std::to_string(produced) + " bytes");
        return fail(fault, std::string("container: corrupt zlib stream (") + (z.msg ? z.msg : "error") + ")");
    }
    if (produced != expected) return fail(fault, "container: pixel data truncated");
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
