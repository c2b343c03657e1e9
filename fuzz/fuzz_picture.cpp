// Fuzz target: the PNG and .pvr.ccz decoders. Whatever the bytes, a decode
// either fails with a reason and an empty image, or gives a picture within
// the size limit whose pixels match its size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzSupport.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::quietLog();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    engine::Image image;
    std::string fault;
    if (!image.decode(bytes, &fault)) {
        if (fault.empty() || !image.empty() || !image.pixels.empty()) std::abort();
        return 0;
    }
    if (image.width < 1 || image.height < 1 || image.width > engine::Image::kMaxPictureSide ||
        image.height > engine::Image::kMaxPictureSide ||
        image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    image.premultiply();
    return 0;
}
