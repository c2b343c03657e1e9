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
        if (!target_ || target_->getPixelsWide() != area.pixelsWide ||
            target_->getPixelsHigh() != area.pixelsHigh || target_->getContentSize() != area.points.size) {
            target_ = engine::RenderTexture::createWithPixelSize(area.points.size, area.pixelsWide,
                                                                 area.pixelsHigh);
            if (!target_) {
                engine::logError(kTag, "no %dx%d target: the backdrop is drawn scaled every frame",
                                 area.pixelsWide, area.pixelsHigh);
                prescaling_ = false;
                drawDirectly(renderer, world);
                return;
            }
            // One texel on each pixel: nearest sampling gives the same
            // picture, and a software rasteriser's filter costs four reads.
            target_->getTexture()->setAliasTexParameters();
        }
        target_->beginWithClear(0, 0, 0, 0);
        if (!target_->isBegun()) {
            drawDirectly(renderer, world);
            return;
        }
        const AffineTransform toTarget =
            AffineTransform::translation(-area.points.origin.x, -area.points.origin.y).concat(world);
        drawDirectly(renderer, toTarget);
        target_->end();
        ++prescales_;
        drawn_ = std::move(sig);
    }
    engine::Quad* q = renderer.allocateQuads(target_->getTexture(), program_.get(), blend_, 1);
    if (q) WindowTarget::placeQuad(area, 0, area.pixelsWide, 0, area.pixelsHigh, displayedOpacity_, *q);
}
