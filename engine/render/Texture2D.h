// Texture2D: a picture on the GPU, with its pixels kept on the CPU side.
//
// Contracts:
// - Pixels are stored premultiplied (RGBA8, top row first) and uploaded the
//   same way, so every texture draws with the blend ONE, ONE_MINUS_SRC_ALPHA.
//   getPixels()/getPixel() give exactly what the GPU samples, for pixel-exact
//   hit tests on the CPU.
// - Upload is lazy: getName() creates the GL texture in the current context
//   the first time it is needed (and again after the context changed or was
//   lost), so textures load and nodes work without GL.
// - Linear filtering and clamp-to-edge by default. setRepeat(true) tiles the
//   picture; a non-power-of-two picture is then resampled to the next power
//   of two on upload when the GL lacks NPOT repeat (texture coordinates are
//   unchanged, the tiles keep their size).
// - Render-target textures (createEmpty) have no CPU pixels.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Image.h"

namespace engine {

class Texture2D : public Ref {
  public:
    struct TexParams {
        std::uint32_t minFilter, magFilter, wrapS, wrapT;  // GL enums
    };

    // Takes the image's pixels (premultiplying them when they are straight).
    static Texture2D* createWithImage(Image image, const std::string& nameForLog = "");
    // How a render target keeps its channels in memory. Bgra matches the
    // windows of Mesa's drivers, so a copy from such a target onto the window
    // can be a plain memory copy; it needs GL_EXT_texture_format_BGRA8888 and
    // falls back to Rgba without it. Sampling and reading back are the same.
    enum class ChannelOrder { Rgba, Bgra };
    // A texture with GL storage only (render targets); null for sizes outside 1..Image::kMaxSide.
    static Texture2D* createEmpty(int pixelsWide, int pixelsHigh, const std::string& nameForLog = "",
                                  ChannelOrder order = ChannelOrder::Rgba);

    bool initWithImage(Image image, const std::string& nameForLog);
    bool initEmpty(int pixelsWide, int pixelsHigh, const std::string& nameForLog,
                   ChannelOrder order = ChannelOrder::Rgba);

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSizeInPixels() const { return Size(float(width_), float(height_)); }
    Size getContentSize() const;  // in points (pixels / content scale factor)
    bool hasPremultipliedAlpha() const { return true; }

    // The GL texture name in the current context (0 without a context).
    std::uint32_t getName() {
        if (name_ && generation_ == GLContext::currentGeneration()) return name_;
        return nameAfterUpload();
    }
    // Forgets the GL texture without touching GL (the context was lost).
    void invalidateGL();

    void setTexParameters(const TexParams& params);
    const TexParams& getTexParameters() const { return params_; }
    void setAntiAliasTexParameters();  // linear filtering
    void setAliasTexParameters();      // nearest filtering
    void setRepeat(bool repeat);       // wrap REPEAT on both axes, else CLAMP_TO_EDGE
    bool isRepeat() const;

    // Called by the renderer with the texture bound: a linearly filtered
    // texture is sampled nearest for quads that sit exactly one texel per
    // pixel (identical pixels, less work).
    void useNearestForDraw(bool nearest);

    bool hasPixelData() const { return !pixels_.empty(); }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Premultiplied texel at (x, y) counted from the top-left; transparent black outside.
    Color4B getPixel(int x, int y) const;

    // The part of a picture that draws anything, as bands of texel rows: each
    // band runs from its first to its last column holding a texel that is not
    // fully transparent, one texel wider on every side (linear filtering
    // reaches that far), and bands with nothing in reach are left out. Null
    // when the picture's rectangle is not worth cutting up (small, or mostly
    // drawn anyway), the texture keeps no pixels, or it repeats. Worked out
    // once per rectangle.
    struct TexelRect {
        int x0, y0, x1, y1;  // texels, y down, ends excluded
    };
    const std::vector<TexelRect>* visibleBands(const Rect& rectInPixels);

    const std::string& getPath() const { return path_; }
    void setPath(const std::string& path) { path_ = path; }
    std::size_t getByteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }

    Texture2D();
    ~Texture2D() override;

  private:
    std::uint32_t nameAfterUpload();
    bool upload();
    void applyParams();

    std::string path_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint8_t> pixels_;
    TexParams params_;
    std::uint32_t name_ = 0;
    std::uint32_t generation_ = 0;
    bool uploadFailed_ = false;
    bool drawNearest_ = false;  // the GL filter is NEAREST in place of LINEAR
    ChannelOrder order_ = ChannelOrder::Rgba;
    // visibleBands by rectangle; an empty list stands for "not worth it".
    std::map<std::tuple<int, int, int, int>, std::vector<TexelRect>> bands_;
};

}  // namespace engine
