// PngWriter: writes 8-bit RGBA pixels as a PNG file (screenshots, contact
// sheets). The file appears complete or not at all: it is written beside the
// target and renamed over it.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class PngWriter {
  public:
    // rgba holds height rows of width * 4 bytes; the first row is the top one
    // unless bottomRowFirst (as GL reads it back). With keepAlpha false the
    // file is RGB (a window has no meaningful alpha).
    static bool write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                      bool bottomRowFirst = false, bool keepAlpha = true);
};

}  // namespace engine
