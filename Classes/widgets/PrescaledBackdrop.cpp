// PrescaledBackdrop: the backdrop drawn once per window, then copied (see PrescaledBackdrop.h).
#include "widgets/PrescaledBackdrop.h"

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderCache.h"
#include "widgets/WindowTarget.h"

using engine::AffineTransform;

namespace {
constexpr const char* kTag = "PrescaledBackdrop";
}  // namespace

PrescaledBackdrop* PrescaledBackdrop::create(engine::Sprite* backdrop) {
    return engine::createAutoreleased<PrescaledBackdrop>(backdrop);
}

bool PrescaledBackdrop::init(engine::Sprite* backdrop) {
    if (!Node::init() || !backdrop) return false;
    holder_ = engine::Node::create();
    if (!holder_) return false;
    holder_->setVisible(false);
    addChild(holder_);
    backdrop_ = backdrop;
    holder_->addChild(backdrop);
    program_ = engine::ShaderCache::getInstance()->getProgram(engine::ShaderCache::kPositionTextureColor);
    setBlendFunc(engine::BlendFunc::kDisable);
    return true;
}

std::vector<std::uint32_t> PrescaledBackdrop::signature(const AffineTransform& world) const {
    const WindowTarget::Area area = WindowTarget::current();
    std::vector<std::uint32_t> sig = WindowTarget::record(area, world);
    WindowTarget::append(sig, backdrop_->nodeToParentTransform());
    const engine::Color3B c = backdrop_->getDisplayedColor();
    sig.push_back(std::uint32_t(backdrop_->isVisible()) |
                  std::uint32_t(backdrop_->getDisplayedOpacity()) << 8 | std::uint32_t(c.r) << 16 |
                  std::uint32_t(c.g) << 24);
    sig.push_back(c.b);
    const auto texture = reinterpret_cast<std::uintptr_t>(backdrop_->getTexture());
    sig.push_back(std::uint32_t(texture));
    sig.push_back(std::uint32_t(std::uint64_t(texture) >> 32));
    sig.push_back(std::uint32_t(backdrop_->getChildrenCount()));
    return sig;
}

void PrescaledBackdrop::drawDirectly(engine::Renderer& renderer, const AffineTransform& world) {
    holder_->setVisible(true);
    renderer.visit(holder_, world);
    holder_->setVisible(false);
}

// Draws the backdrop into a fresh window-sized target. Where the context can
// blit, the picture is then copied, rows upside down, into a target in the
// window's channel order, and that copy is what stays: blitted back upside
// down it lands upright, and on Mesa's software rasteriser, whose windows keep
// their rows top row first in BGRA, that blit is a plain memory copy (some
// 0.3 ms at 1920x1080 on two threads, against about 8 ms for a textured quad
// over the window). Elsewhere the first target stays and is drawn as a quad.
bool PrescaledBackdrop::prescale(engine::Renderer& renderer, const AffineTransform& world,
                                 const WindowTarget::Area& area) {
    const int w = area.pixelsWide, h = area.pixelsHigh;
    // The kept target serves again when it has the window's size and the
    // orientation asked for; otherwise a new one is made.
    auto targetFor = [&](bool rowsDown, engine::Texture2D::ChannelOrder order) {
        const engine::RenderTexture* t = target_.get();
        if (t && rowsDown_ == rowsDown && t->getPixelsWide() == w && t->getPixelsHigh() == h &&
            t->getContentSize() == area.points.size)
            return target_;
        return engine::RefPtr<engine::RenderTexture>(
            engine::RenderTexture::createWithPixelSize(area.points.size, w, h, order));
    };
    engine::RefPtr<engine::RenderTexture> drawn = targetFor(false, engine::Texture2D::ChannelOrder::Rgba);
    if (!drawn) {
        engine::logError(kTag, "no %dx%d target: the backdrop is drawn scaled every frame", w, h);
        prescaling_ = false;
        return false;
    }
    drawn->beginWithClear(0, 0, 0, 0);
    if (!drawn->isBegun()) return false;
    const AffineTransform toTarget =
        AffineTransform::translation(-area.points.origin.x, -area.points.origin.y).concat(world);
    drawDirectly(renderer, toTarget);
    drawn->end();
    ++prescales_;

    if (renderer.canBlit()) {
        engine::RefPtr<engine::RenderTexture> copy = targetFor(true, engine::Texture2D::ChannelOrder::Bgra);
        bool copied = false;
        if (copy) {
            copy->begin();
            if (copy->isBegun()) {
                copied = renderer.blit(drawn->getFramebuffer(), {0, 0, w, h}, {0, h, w, 0});
                copy->end();
            }
        }
        if (copied) {
            target_ = copy;
            rowsDown_ = true;
            return true;
        }
    }
    // One texel on each pixel: nearest sampling gives the same picture, and a
    // software rasteriser's filter costs four reads.
    drawn->getTexture()->setAliasTexParameters();
    target_ = drawn;
    rowsDown_ = false;
    return true;
}

void PrescaledBackdrop::draw(engine::Renderer& renderer, const AffineTransform& world) {
    const WindowTarget::Area area = WindowTarget::current();
    if (!prescaling_ || renderer.isDrawingToTarget() || engine::GLContext::currentGeneration() == 0 ||
        !area.usable()) {
        drawDirectly(renderer, world);
        return;
    }
    std::vector<std::uint32_t> sig = signature(world);
    if (sig != drawn_) {
        drawn_.clear();
        if (!prescale(renderer, world, area)) {
            drawDirectly(renderer, world);
            return;
        }
        drawn_ = std::move(sig);
    }
    const int w = area.pixelsWide, h = area.pixelsHigh;
    if (rowsDown_ && displayedOpacity_ == 255 &&
        renderer.blit(target_->getFramebuffer(), {0, 0, w, h}, {0, h, w, 0})) {
        ++blits_;
        return;
    }
    engine::Quad* q = renderer.allocateQuads(target_->getTexture(), program_.get(), blend_, 1);
    if (!q) return;
    WindowTarget::placeQuad(area, 0, w, 0, h, displayedOpacity_, *q);
    if (rowsDown_)
        for (engine::Vertex* v : {&q->bl, &q->br, &q->tl, &q->tr}) v->v = 1.f - v->v;
}
