// Sprite: a textured quad node (see Sprite.h).
#include "engine/nodes/Sprite.h"

#include <cmath>
#include <utility>
#include <vector>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/runtime/Director.h"

namespace engine {

namespace {

// Shows a rectangle of a texture as a quad, tinted by the node's displayed colour and opacity. The
// texture, rectangle, trim offset and untrimmed size are the source state, kept in pixels; setters
// change them and mark the quad dirty, and its corners and texture coordinates are worked out when
// next drawn or queried. Vertex colours take a separate path and are rewritten as soon as the
// displayed colour or opacity changes. Drawing transforms a copy of the local quad into the
// renderer's storage, either whole or as bands, while pixel queries map a point back through the
// same quad to a texel.
float contentScale() {
    float csf = Director::getInstance()->getContentScaleFactor();
    return csf > 0 ? csf : 1.f;
}

// Multiplies two 0..255 values as fractions of 255, rounding to nearest: 200 and 128 give (25600 +
// 127) / 255 = 100. Multiplying by 255 returns the other value unchanged.
std::uint8_t mul8(unsigned a, unsigned b) {
    return std::uint8_t((a * b + 127) / 255);
}

}  // namespace

Sprite* Sprite::create() {
    return createAutoreleased<Sprite>();
}

// A file that cannot be loaded still yields a sprite, just an empty one, so a non-null result does
// not prove that the picture loaded.
Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->initWithFile(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rectInPoints) {
    Sprite* s = create();
    if (!s) return nullptr;
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (t) s->initWithTexture(t, rectInPoints);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture);
    return s;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    Sprite* s = create();
    if (s) s->initWithTexture(texture, rectInPoints);
    return s;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrame(frame);
    return s;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    Sprite* s = create();
    if (s) s->initWithSpriteFrameName(frameName);
    return s;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A program that is already set is kept. The init methods below also take a non-null program_
    // as the sign that init() has run, so that using them again on a live sprite does not reset
    // its anchor.
    if (!program_) program_ = defaultShaderProgram();
    updateQuadColor();
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) {
        logWarning("Sprite", "initWithTexture: no texture; the sprite stays empty");
        return false;
    }
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints) {
    return initWithTexture(texture, rectInPoints, false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rectInPoints, bool rotated) {
    if (!program_) init();
    // Forgets the earlier frame, as the picture now comes from a plain texture and rectangle.
    frame_ = nullptr;
    setTexture(texture);
    setTextureRect(rectInPoints, rotated, rectInPoints.size);
    // A null texture still leaves the rectangle and content size applied; only the result reports
    // that there is nothing to draw.
    return texture != nullptr;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!program_) init();
    if (!frame) {
        logWarning("Sprite", "initWithSpriteFrame: no frame; the sprite stays empty");
        return false;
    }
    setDisplayFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        // The sprite is initialised even when the lookup fails, so it can be placed in the scene
        // and given a picture later.
        if (!program_) init();
        return false;
    }
    return initWithSpriteFrame(frame);
}

bool Sprite::initWithFile(const std::string& file) {
    Texture2D* t = TextureCache::getInstance()->addImage(file);
    if (!t) {
        if (!program_) init();
        return false;  // logged by the cache
    }
    return initWithTexture(t);
}

// --- picture ---

void Sprite::setTexture(Texture2D* texture) {
    texture_ = texture;
    // Only a sprite that never had a rectangle takes the whole texture. Later texture swaps keep
    // the current rectangle and content size, so a texture with another layout needs
    // setTextureRect() too.
    if (texture && !rectSet_) setTextureRect(Rect(Vec2(), texture->getContentSize()));
    quadDirty_ = true;
}

void Sprite::setTextureRect(const Rect& rectInPoints) {
    setTextureRect(rectInPoints, false, rectInPoints.size);
}

void Sprite::setTextureRect(const Rect& rectInPoints, bool rotated, Size untrimmedSizeInPoints) {
    float s = contentScale();
    // Stored in pixels, as sprite frames are, so both sources share the same quad and texel
    // arithmetic.
    rectInPixels_ = Rect(rectInPoints.origin * s, rectInPoints.size * s);
    // Drops the trim offset of an earlier frame, which would otherwise shift the new rectangle.
    offsetInPixels_ = Vec2();
    untrimmedInPixels_ = untrimmedSizeInPoints * s;
    rectSet_ = true;
    setContentSize(untrimmedSizeInPoints);
    quadDirty_ = true;
}

Rect Sprite::getTextureRect() const {
    float s = contentScale();
    return Rect(rectInPixels_.origin / s, rectInPixels_.size * (1.f / s));
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) {
        logWarning("Sprite", "setDisplayFrame: null frame ignored");
        return;
    }
    // The pointer alone is not enough: setTexture() or setTextureRect() may have changed the
    // picture while frame_ stayed, and the frame itself may have been altered. Any difference
    // applies the frame again.
    if (frame == frame_.get() && frame->getTexture() == texture_.get() &&
        frame->getRectInPixels() == rectInPixels_ && frame->getOffsetInPixels() == offsetInPixels_ &&
        frame->getOriginalSizeInPixels() == untrimmedInPixels_)
        return;  // already shown (animations set the same frame every tick)
    frame_ = frame;
    texture_ = frame->getTexture();
    rectInPixels_ = frame->getRectInPixels();
    offsetInPixels_ = frame->getOffsetInPixels();
    untrimmedInPixels_ = frame->getOriginalSizeInPixels();
    rectSet_ = true;
    // The node takes the untrimmed size, so frames of one animation trimmed by different amounts
    // keep the same box and do not jump about the anchor.
    setContentSize(frame->getOriginalSize());
    quadDirty_ = true;
}

bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    if (frame == frame_.get()) return true;
    // Another frame object counts as shown when it names the same texture and rectangle; trim
    // offset and original size are not compared.
    return frame->getTexture() == texture_.get() && frame->getRectInPixels() == rectInPixels_;
}

void Sprite::setDisplayFrameWithName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    // An unknown name leaves the current picture in place.
    if (frame) setDisplayFrame(frame);
}

void Sprite::setAnimationFrame(Ref* frame) {
    // The cast yields null for a null pointer or an object of another type, and the picture then
    // stays as it was.
    if (auto* f = dynamic_cast<SpriteFrame*>(frame)) setDisplayFrame(f);
}

void Sprite::setFlipX(bool flip) {
    if (flip != flipX_) quadDirty_ = true;
    flipX_ = flip;
}

void Sprite::setFlipY(bool flip) {
    if (flip != flipY_) quadDirty_ = true;
    flipY_ = flip;
}

// --- colour ---

void Sprite::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The base class must run first, since it refreshes the displayed value that the vertex
    // colours are computed from.
    Node::updateDisplayedOpacity(parentOpacity);
    updateQuadColor();
}

void Sprite::updateDisplayedColor(Color3B parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateQuadColor();
}

// Writes premultiplied colours: each channel is scaled by the opacity, so red 200 at opacity 128
// is stored as 100 with alpha 128. The quad need not be marked dirty, because updateQuad() leaves
// colours alone.
void Sprite::updateQuadColor() {
    unsigned a = displayedOpacity_;
    Color4B c(mul8(displayedColor_.r, a), mul8(displayedColor_.g, a), mul8(displayedColor_.b, a),
              std::uint8_t(a));
    quadColor_ = c;
    for (Vertex* v : {&quad_.bl, &quad_.br, &quad_.tl, &quad_.tr}) {
        v->r = c.r;
        v->g = c.g;
        v->b = c.b;
        v->a = c.a;
    }
}

// --- drawing ---

void Sprite::updateQuad() const {
    quadDirty_ = false;
    float s = contentScale();
    float rw = rectInPixels_.size.width / s, rh = rectInPixels_.size.height / s;
    float uw = untrimmedInPixels_.width / s, uh = untrimmedInPixels_.height / s;
    // The offset is measured between the centres of the trimmed and untrimmed boxes. At scale 1, a
    // 60 pixel wide part of a 100 pixel picture with offset 5 starts at 5 + (100 - 60) / 2 = 25
    // and ends at 85.
    float x0 = offsetInPixels_.x / s + (uw - rw) * 0.5f;
    float y0 = offsetInPixels_.y / s + (uh - rh) * 0.5f;
    float x1 = x0 + rw, y1 = y0 + rh;
    // Mirrors the part within the untrimmed box, not about its own centre, so uneven trimming
    // moves to the other side: 25..85 in a width of 100 becomes 15..75. The picture inside it is
    // mirrored further down by swapping texture coordinates; a flip needs both.
    if (flipX_) {
        float m0 = uw - x1, m1 = uw - x0;
        x0 = m0;
        x1 = m1;
    }
    if (flipY_) {
        float m0 = uh - y1, m1 = uh - y0;
        y0 = m0;
        y1 = m1;
    }
    float u0 = 0, u1 = 0, vTop = 0, vBottom = 0;
    if (texture_ && texture_->getPixelsWide() > 0 && texture_->getPixelsHigh() > 0) {
        float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
        u0 = rectInPixels_.origin.x / tw;
        u1 = (rectInPixels_.origin.x + rectInPixels_.size.width) / tw;
        // Rectangles count rows from the top of the texture, so origin.y belongs to the top edge
        // of the quad even though node y grows upwards.
        vTop = rectInPixels_.origin.y / th;
        vBottom = (rectInPixels_.origin.y + rectInPixels_.size.height) / th;
    }
    if (flipX_) std::swap(u0, u1);
    if (flipY_) std::swap(vTop, vBottom);
    quad_.bl.x = x0;
    quad_.bl.y = y0;
    quad_.bl.u = u0;
    quad_.bl.v = vBottom;
    quad_.br.x = x1;
    quad_.br.y = y0;
    quad_.br.u = u1;
    quad_.br.v = vBottom;
    quad_.tl.x = x0;
    quad_.tl.y = y1;
    quad_.tl.u = u0;
    quad_.tl.v = vTop;
    quad_.tr.x = x1;
    quad_.tr.y = y1;
    quad_.tr.u = u1;
    quad_.tr.v = vTop;
}

const Quad& Sprite::getLocalQuad() const {
    if (quadDirty_) updateQuad();
    return quad_;
}

namespace {
// Shared by all sprites; switching it off makes each later draw use the whole quad.
bool gDrawVisibleBands = true;
}  // namespace

void Sprite::setDrawingVisibleBands(bool on) {
    gDrawVisibleBands = on;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    if (!texture_ || rectInPixels_.size.width <= 0 || rectInPixels_.size.height <= 0) return;
    if (quadDirty_) updateQuad();
    // A large ragged picture is drawn as the bands of it that show: the
    // texels left out are fully transparent, and a transparent texel leaves
    // the screen as it is under every blend whose destination factor is ONE
    // or ONE_MINUS_SRC_ALPHA. Filling them was half of a busy board's work.
    // Only upright (or mirrored) pictures: bands of a turned one meet along
    // slanted edges with different ends, where a pixel can fall to both
    // bands or to neither.
    const std::vector<Texture2D::TexelRect>* bands = nullptr;
    // A program other than the standard one might give transparent texels a visible colour, so it
    // gets the whole quad. So does a sprite for which the texture returns no band list.
    if (gDrawVisibleBands && m.b == 0.f && m.c == 0.f &&
        (blend_.dst == BlendFunc::kAlphaPremultiplied.dst || blend_.dst == BlendFunc::kAdditive.dst) &&
        blend_ != BlendFunc::kDisable && program_ && program_->isStandardTextureColor())
        bands = texture_->visibleBands(rectInPixels_);
    const std::size_t count = bands ? bands->size() : 1;
    // The request covers all bands at once, and the loop below fills one consecutive quad for
    // each. Without storage the sprite is skipped for this draw.
    Quad* q = renderer.allocateQuads(texture_.get(), program_.get(), blend_, count);
    if (!q) return;
    auto place = [&m](Vertex& v, float x, float y) {
        v.x = m.a * x + m.c * y + m.tx;
        v.y = m.b * x + m.d * y + m.ty;
    };
    if (!bands) {
        *q = quad_;
        place(q->bl, quad_.bl.x, quad_.bl.y);
        place(q->br, quad_.br.x, quad_.br.y);
        place(q->tl, quad_.tl.x, quad_.tl.y);
        place(q->tr, quad_.tr.x, quad_.tr.y);
        return;
    }
    // The quad is affine in its texture coordinates: u runs along its bottom
    // edge, v up its left edge (either may run backwards when flipped).
    const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
    const float du = quad_.br.u - quad_.bl.u, dv = quad_.tl.v - quad_.bl.v;
    const float ex = quad_.br.x - quad_.bl.x, ey = quad_.br.y - quad_.bl.y;
    const float fx = quad_.tl.x - quad_.bl.x, fy = quad_.tl.y - quad_.bl.y;
    for (const Texture2D::TexelRect& band : *bands) {
        float u0 = float(band.x0) / tw, u1 = float(band.x1) / tw;
        float v0 = float(band.y1) / th, v1 = float(band.y0) / th;  // bottom and top rows
        // Turns texture coordinates into fractions along the quad's edges. In a texture 100 wide
        // showing texels 20..60, a band over 30..40 gives (0.3 - 0.2) / 0.4 = 0.25 and 0.5.
        // Flipped, du is -0.4 and the same band gives 0.75 and 0.5, which the swap below puts in
        // rising order together with their texture coordinates.
        float s0 = (u0 - quad_.bl.u) / du, s1 = (u1 - quad_.bl.u) / du;
        float t0 = (v0 - quad_.bl.v) / dv, t1 = (v1 - quad_.bl.v) / dv;
        // Corners keep the quad's own order (and so its winding).
        if (s0 > s1) {
            std::swap(s0, s1);
            std::swap(u0, u1);
        }
        if (t0 > t1) {
            std::swap(t0, t1);
            std::swap(v0, v1);
        }
        *q = quad_;
        Vertex* corners[4] = {&q->bl, &q->br, &q->tl, &q->tr};
        // The four arrays share one corner order: bottom left, bottom right, top left, top right.
        const float ss[4] = {s0, s1, s0, s1}, ts[4] = {t0, t0, t1, t1};
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) {
            place(*corners[i], quad_.bl.x + ss[i] * ex + ts[i] * fx, quad_.bl.y + ss[i] * ey + ts[i] * fy);
            corners[i]->u = us[i];
            corners[i]->v = vs[i];
        }
        ++q;
    }
}

// --- pixels ---

bool Sprite::texelAt(Vec2 p, Color4B& out) const {
    out = Color4B(0, 0, 0, 0);
    if (!texture_ || !texture_->hasPixelData()) return false;
    const Quad& q = getLocalQuad();
    float x0 = q.bl.x, x1 = q.br.x, y0 = q.bl.y, y1 = q.tl.y;
    // The right and top edges are excluded, so a point on the border of two adjoining quads
    // belongs to one of them. An empty quad fails here too, which keeps the divisions below from
    // dividing by zero.
    if (!(p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1)) return false;
    float fx = (p.x - x0) / (x1 - x0);  // 0..1 across the quad, left to right
    float fy = (y1 - p.y) / (y1 - y0);  // 0..1 down from the top
    if (flipX_) fx = 1.f - fx;
    if (flipY_) fy = 1.f - fy;
    int tx = int(std::floor(rectInPixels_.origin.x + fx * rectInPixels_.size.width));
    int ty = int(std::floor(rectInPixels_.origin.y + fy * rectInPixels_.size.height));
    // A flipped point on the left edge has fx = 1, one texel too far: with origin 10 and width 20
    // it gives 30, which is brought back to 29, the last column of the rectangle.
    tx = std::min(tx, int(rectInPixels_.maxX()) - 1);
    ty = std::min(ty, int(rectInPixels_.maxY()) - 1);
    out = texture_->getPixel(tx, ty);
    return true;
}

bool Sprite::containsOpaquePixelAt(Vec2 worldPoint, std::uint8_t minAlpha) const {
    Color4B c;
    // The second test matters when minAlpha is 0: a fully transparent texel still does not count.
    // The alpha is the texture's own, so a sprite faded out by its opacity can still be hit.
    return texelAt(convertToNodeSpace(worldPoint), c) && c.a >= minAlpha && c.a > 0;
}

}  // namespace engine
