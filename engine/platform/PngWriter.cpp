/*
 * Encodes 8-bit RGBA pixels as PNG through libpng. write() checks its input, builds a table of row
 * pointers in top-to-bottom order and opens the partial file, then encode() feeds those rows to
 * libpng. Closing and renaming come last, and a failure in encoding, closing or renaming removes
 * the partial file and returns false with one warning.
 */
#include "engine/platform/PngWriter.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

constexpr const char* kTag = "Png";

// libpng reports errors by longjmp; everything with a destructor lives
// outside the function that calls setjmp.
bool encode(std::FILE* file, const std::vector<png_bytep>& rows, int width, int height, bool keepAlpha) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // An error in any libpng call below jumps back here, so this branch does the cleanup for all
    // of them. info is null when its own creation failed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 keepAlpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (!keepAlpha) png_set_filler(png, 0, PNG_FILLER_AFTER);  // drops the fourth byte of each pixel
    png_write_image(png, const_cast<png_bytepp>(rows.data()));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool PngWriter::write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                      bool bottomRowFirst, bool keepAlpha) {
    if (!rgba || width <= 0 || height <= 0) {
        logWarning(kTag, "%s: nothing to write (%dx%d)", path.c_str(), width, height);
        return false;
    }
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // With height 3 and bottomRowFirst, output rows 0, 1, 2 point at source rows 2, 1, 0; no
        // pixels are copied.
        int source = bottomRowFirst ? height - 1 - y : y;
        rows[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + stride * static_cast<std::size_t>(source));
    }

    const std::string partial = path + ".partial";
    std::FILE* file = std::fopen(partial.c_str(), "wb");
    if (!file) {
        logWarning(kTag, "%s: cannot be written", path.c_str());
        return false;
    }
    bool ok = encode(file, rows, width, height, keepAlpha);
    // fclose() stands first so that the file is closed even after a failed encode; its final flush
    // can also be what reveals a write error.
    ok = (std::fclose(file) == 0) && ok;
    std::error_code ec;
    if (ok) std::filesystem::rename(partial, path, ec);
    if (!ok || ec) {
        std::filesystem::remove(partial, ec);
        logWarning(kTag, "%s: writing failed", path.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
