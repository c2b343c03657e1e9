// Texture2D: CPU pixels and their lazily uploaded GL texture (see Texture2D.h).
#include "engine/render/Texture2D.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

bool isPowerOfTwo(int v) {
    // A power of two has a single bit set, which v & (v - 1) clears: 64 & 63 is 0, while 48 & 47
    // leaves 32.
    return v > 0 && (v & (v - 1)) == 0;
}

// A value that already is a power of two is returned unchanged: 48 gives 64, and 64 stays 64.
int nextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Bilinear resample with wrap-around sampling, so the tile's edges stay seamless.
std::vector<std::uint8_t> resampleWrapped(const std::vector<std::uint8_t>& src, int sw, int sh, int dw,
                                          int dh) {
    std::vector<std::uint8_t> dst(std::size_t(dw) * dh * 4);
    for (int y = 0; y < dh; ++y) {
        // Maps the centre of a target row to source rows; the half-texel shifts keep both pictures
        // aligned. From 3 rows to 4, row 0 lands at -0.125, so y0 is -1 and ty 0.875: one eighth
        // of row 2 and seven eighths of row 0.
        float fy = (y + 0.5f) * sh / dh - 0.5f;
        int y0 = int(std::floor(fy));
        float ty = fy - y0;
        // The remainder of a negative number is negative in C++, so sh is added before a second
        // remainder: with sh 3, -1 becomes 2, the last row.
        int ya = (y0 % sh + sh) % sh, yb = ((y0 + 1) % sh + sh) % sh;
        for (int x = 0; x < dw; ++x) {
            float fx = (x + 0.5f) * sw / dw - 0.5f;
            int x0 = int(std::floor(fx));
            float tx = fx - x0;
            int xa = (x0 % sw + sw) % sw, xb = ((x0 + 1) % sw + sw) % sw;
            for (int c = 0; c < 4; ++c) {
                float p00 = src[(std::size_t(ya) * sw + xa) * 4 + c],
                      p10 = src[(std::size_t(ya) * sw + xb) * 4 + c];
                float p01 = src[(std::size_t(yb) * sw + xa) * 4 + c],
                      p11 = src[(std::size_t(yb) * sw + xb) * 4 + c];
                float v = (p00 * (1 - tx) + p10 * tx) * (1 - ty) + (p01 * (1 - tx) + p11 * tx) * ty;
                // Adding 0.5 turns the truncating conversion into rounding to nearest, and the cap
                // keeps the sum within a byte.
                dst[(std::size_t(y) * dw + x) * 4 + c] = std::uint8_t(std::min(255.f, v + 0.5f));
            }
        }
    }
    return dst;
}

}  // namespace

Texture2D::Texture2D() : params_{GL_LINEAR, GL_LINEAR, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE} {}

Texture2D::~Texture2D() {
    // After a context change the same number may name someone else's texture, so the name is
    // deleted only in the generation that made it.
    if (name_ && generation_ == GLContext::currentGeneration()) glDeleteTextures(1, &name_);
}

Texture2D* Texture2D::createWithImage(Image image, const std::string& nameForLog) {
    auto* t = new Texture2D();
    if (!t->initWithImage(std::move(image), nameForLog)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createEmpty(int pixelsWide, int pixelsHigh, const std::string& nameForLog,
                                  ChannelOrder order) {
    auto* t = new Texture2D();
    if (!t->initEmpty(pixelsWide, pixelsHigh, nameForLog, order)) {
        t->release();
        return nullptr;
    }
    t->autorelease();
    return t;
}

bool Texture2D::initWithImage(Image image, const std::string& nameForLog) {
    path_ = nameForLog;
    // The byte count must match the size exactly, because getPixel, visibleBands and the upload
    // index the buffer by width and height alone.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4) {
        logWarning("Texture", "%s: no pixels to make a texture of", path_.c_str());
        return false;
    }
    // Has to come before the pixels are moved out. Resampling also depends on it: blending
    // premultiplied texels keeps the colour of transparent ones from bleeding into the edges.
    image.premultiply();
    width_ = image.width;
    height_ = image.height;
    pixels_ = std::move(image.pixels);
    return true;
}

bool Texture2D::initEmpty(int pixelsWide, int pixelsHigh, const std::string& nameForLog, ChannelOrder order) {
    path_ = nameForLog;
    order_ = order;
    if (pixelsWide <= 0 || pixelsHigh <= 0 || pixelsWide > Image::kMaxSide || pixelsHigh > Image::kMaxSide) {
        logWarning("Texture", "%s: size %dx%d refused", path_.c_str(), pixelsWide, pixelsHigh);
        return false;
    }
    // pixels_ stays empty, which makes upload reserve storage without data and makes getPixel and
    // visibleBands report nothing.
    width_ = pixelsWide;
    height_ = pixelsHigh;
    return true;
}

Size Texture2D::getContentSize() const {
    float csf = Director::getInstance()->getContentScaleFactor();
    // Written as a negated comparison so that NaN falls back to 1 as well.
    if (!(csf > 0)) csf = 1.f;
    return Size(width_ / csf, height_ / csf);
}

// The slow path of getName, taken when there is no name yet or the context generation has moved
// on.
std::uint32_t Texture2D::nameAfterUpload() {
    std::uint32_t current = GLContext::currentGeneration();
    if (name_ && generation_ == current) return name_;
    // Generation 0 means no context. Nothing is changed, so a later call can still upload once a
    // context exists.
    if (current == 0) return 0;
    if (generation_ != current) {
        name_ = 0;  // a name from another context is never deleted here
        uploadFailed_ = false;
    }
    if (!uploadFailed_ && !upload()) uploadFailed_ = true;
    return name_;
}

// Only the bookkeeping is reset; the CPU pixels and the cached bands stay valid. The next getName
// uploads the pixels again, while a render target gets new storage whose contents are undefined
// until it is drawn to.
void Texture2D::invalidateGL() {
    name_ = 0;
    drawNearest_ = false;
    generation_ = 0;
    uploadFailed_ = false;
}

bool Texture2D::upload() {
    GLint previous = 0;
    // An upload can happen in the middle of drawing, so the caller's binding is saved here and put
    // back on both the success and the failure path.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    // Clears errors left by earlier GL calls, which the checks below would otherwise blame on this
    // upload.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const std::uint8_t* data = pixels_.empty() ? nullptr : pixels_.data();
    int w = width_, h = height_;
    // Declared outside the branch because data may point into it until glTexImage2D has copied the
    // texels.
    std::vector<std::uint8_t> resampled;
    bool repeat = params_.wrapS == GL_REPEAT || params_.wrapT == GL_REPEAT;
    // Plain OpenGL ES 2.0 cannot repeat a texture whose sides are not powers of two. A 100x60
    // picture is stored as 128x64, while width_ and height_ keep 100 and 60, so content sizes do
    // not change.
    if (repeat && data && (!isPowerOfTwo(w) || !isPowerOfTwo(h)) &&
        !(GLContext::current() && GLContext::current()->hasExtension("GL_OES_texture_npot"))) {
        int pw = nextPowerOfTwo(w), ph = nextPowerOfTwo(h);
        logInfo("Texture", "%s: %dx%d tiles, resampled to %dx%d for repeat wrapping", path_.c_str(), w, h, pw,
                ph);
        resampled = resampleWrapped(pixels_, w, h, pw, ph);
        data = resampled.data();
        w = pw;
        h = ph;
    }
    bool stored = false;
    // Limited to textures without data: the CPU pixels are in RGBA order and would show red and
    // blue swapped in BGRA storage.
    if (order_ == ChannelOrder::Bgra && !data && GLContext::current() &&
        GLContext::current()->hasExtension("GL_EXT_texture_format_BGRA8888")) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, w, h, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE, nullptr);
        const GLenum bgraErr = glGetError();
        stored = bgraErr == GL_NO_ERROR;
        if (!stored)
            logInfo("Texture", "%s: no BGRA storage (GL error 0x%04x), RGBA instead", path_.c_str(), bgraErr);
    }
    // Also the fallback after a refused BGRA attempt. That error was already consumed by
    // glGetError above, so the check below judges this call alone.
    if (!stored) glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        logError("Texture", "%s: upload of %dx%d failed (GL error 0x%04x)", path_.c_str(), w, h, err);
        glDeleteTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, GLuint(previous));
        return false;
    }
    // Name and generation are recorded only after a successful upload. applyParams acts on the
    // bound texture and so has to run before the old binding returns.
    name_ = name;
    generation_ = GLContext::currentGeneration();
    applyParams();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
    return true;
}

void Texture2D::useNearestForDraw(bool nearest) {
    // A texture set to other filters keeps them: applyParams has left drawNearest_ false, so
    // forcing nearest to false ends in the early return below.
    if (params_.minFilter != GL_LINEAR || params_.magFilter != GL_LINEAR) nearest = false;
    // Skipping calls that change nothing spares the GL state changes when many quads in a row want
    // the same filter.
    if (nearest == drawNearest_ || !name_) return;
    GLint filter = nearest ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    drawNearest_ = nearest;
}

void Texture2D::applyParams() {
    // The real filters are written to the bound texture next, which ends a temporary switch to
    // nearest.
    drawNearest_ = false;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GLint(params_.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GLint(params_.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GLint(params_.wrapS));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GLint(params_.wrapT));
}

void Texture2D::setTexParameters(const TexParams& params) {
    bool wasRepeat = isRepeat();
    // Stored before the check for a live GL texture, so parameters set without a context take
    // effect at the later upload.
    params_ = params;
    if (!name_ || generation_ != GLContext::currentGeneration()) return;
    if (wasRepeat != isRepeat()) {
        // the resampling decision depends on the wrap mode: upload again
        glDeleteTextures(1, &name_);
        // Without a name getName misses its shortcut and goes through upload, which decides anew
        // about resampling and applies the new parameters.
        name_ = 0;
        getName();
        return;
    }
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glBindTexture(GL_TEXTURE_2D, name_);
    applyParams();
    glBindTexture(GL_TEXTURE_2D, GLuint(previous));
}

void Texture2D::setAntiAliasTexParameters() {
    // Starts from the current parameters so that a change of filter leaves the wrap modes alone.
    TexParams p = params_;
    p.minFilter = p.magFilter = GL_LINEAR;
    setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
    TexParams p = params_;
    p.minFilter = p.magFilter = GL_NEAREST;
    setTexParameters(p);
}

void Texture2D::setRepeat(bool repeat) {
    TexParams p = params_;
    p.wrapS = p.wrapT = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    setTexParameters(p);
}

bool Texture2D::isRepeat() const {
    return params_.wrapS == GL_REPEAT || params_.wrapT == GL_REPEAT;
}

// Finds the visible columns of each row, joins rows into bands and caches the outcome by rounded
// rectangle. The returned pointer leads into bands_, a std::map whose entries do not move when
// others are added; it must not outlive the texture.
const std::vector<Texture2D::TexelRect>* Texture2D::visibleBands(const Rect& rectInPixels) {
    // Bands of this many rows; pictures smaller than this on either side are
    // drawn whole, and cutting has to spare this share of the rectangle.
    constexpr int kBandRows = 8;
    constexpr int kMinSide = 32;
    constexpr float kMinSaving = 0.2f;
    // The edges are rounded and then compared with the originals, so float noise passes but real
    // fractions do not: 10.5 rounds to 11, is off by 0.5, and the picture is drawn whole.
    const int x0 = int(std::lround(rectInPixels.origin.x)), y0 = int(std::lround(rectInPixels.origin.y));
    const int x1 = int(std::lround(rectInPixels.origin.x + rectInPixels.size.width));
    const int y1 = int(std::lround(rectInPixels.origin.y + rectInPixels.size.height));
    // Bands end on whole texels inside the picture: a rectangle that does not
    // would get bands short of what its quad shows (clamped edge texels) or
    // reaching past its own edges.
    const bool whole = std::fabs(rectInPixels.origin.x - float(x0)) < 1e-3f &&
                       std::fabs(rectInPixels.origin.y - float(y0)) < 1e-3f &&
                       std::fabs(rectInPixels.origin.x + rectInPixels.size.width - float(x1)) < 1e-3f &&
                       std::fabs(rectInPixels.origin.y + rectInPixels.size.height - float(y1)) < 1e-3f &&
                       x0 >= 0 && y0 >= 0 && x1 <= width_ && y1 <= height_;
    if (!whole || pixels_.empty() || isRepeat() || x1 - x0 < kMinSide || y1 - y0 < kMinSide) return nullptr;
    auto found = bands_.find({x0, y0, x1, y1});
    if (found == bands_.end()) {
        // Per row, the first and last column with any alpha.
        const int rows = y1 - y0;
        // The start values lie outside the rectangle on opposite sides, so an empty row does not
        // affect the min and max taken later.
        std::vector<int> first(std::size_t(rows), x1), last(std::size_t(rows), x0 - 1);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* row = pixels_.data() + (std::size_t(y) * std::size_t(width_)) * 4;
            int& f = first[std::size_t(y - y0)];
            int& l = last[std::size_t(y - y0)];
            for (int x = x0; x < x1; ++x)
                if (row[std::size_t(x) * 4 + 3]) {
                    f = std::min(f, x);
                    // Columns are walked left to right, so the last one written is the rightmost.
                    l = x;
                }
        }
        std::vector<TexelRect> bands;
        long drawn = 0;
        for (int b = y0; b < y1; b += kBandRows) {
            const int e = std::min(b + kBandRows, y1);
            // The rows one above and one below count too: filtering reaches them.
            int f = x1, l = x0 - 1;
            // Clamped to the rectangle so that neighbours on a sheet do not count. Inside a tall
            // picture, the band of rows 8 to 15 looks at rows 7 to 16.
            for (int y = std::max(b - 1, y0); y < std::min(e + 1, y1); ++y) {
                f = std::min(f, first[std::size_t(y - y0)]);
                l = std::max(l, last[std::size_t(y - y0)]);
            }
            if (l < f) continue;
            // One texel of margin on each side, kept inside the rectangle. The right end is
            // exclusive, hence l + 2: visible columns 10 to 20 give 9 to 22.
            const TexelRect band{std::max(f - 1, x0), b, std::min(l + 2, x1), e};
            TexelRect* previous = bands.empty() ? nullptr : &bands.back();
            // Touching bands with the same columns are joined, which leaves fewer pieces to draw.
            if (previous && previous->y1 == b && previous->x0 == band.x0 && previous->x1 == band.x1)
                previous->y1 = e;
            else
                bands.push_back(band);
            drawn += long(band.x1 - band.x0) * long(e - b);
        }
        const long whole = long(x1 - x0) * long(y1 - y0);
        // A 64x64 picture has 4096 texels, so more than about 3276 drawn ones empty the list. The
        // empty list is cached too, which spares another scan. A fully transparent picture also
        // ends up empty and returns null.
        if (float(drawn) > (1.f - kMinSaving) * float(whole)) bands.clear();
        found = bands_.emplace(std::make_tuple(x0, y0, x1, y1), std::move(bands)).first;
    }
    return found->second.empty() ? nullptr : &found->second;
}

Color4B Texture2D::getPixel(int x, int y) const {
    // The bounds are tested before the index is formed, because x equal to width_ would otherwise
    // read the first texel of the next row. A render target has no CPU pixels and reads as
    // transparent everywhere.
    if (pixels_.empty() || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const std::uint8_t* p = pixels_.data() + (std::size_t(y) * width_ + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

}  // namespace engine
