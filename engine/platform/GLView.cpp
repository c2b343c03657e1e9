// GLView: design canvas onto the framebuffer (see GLView.h).
#include "engine/platform/GLView.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/platform/GLContext.h"
#include "engine/runtime/Director.h"

namespace engine {

GLView* GLView::getInstance() {
    static GLView view;
    return &view;
}

// Assigning a fresh object keeps the singleton's address, so pointers from getInstance() stay
// valid. The Director is told nothing here; the next accepted size brings it in step.
void GLView::resetForTests() {
    *getInstance() = GLView();
}

GLView::GLView() = default;

void GLView::setFrameSize(float width, float height) {
    // Written as a negated test so that NaN is refused too. A zero size would make the scale zero,
    // and the conversions divide by it.
    if (!(width > 0) || !(height > 0)) {
        logWarning("GLView", "frame size %gx%g refused", width, height);
        return;
    }
    frameSize_ = Size(width, height);
    // Until a design resolution is given the canvas follows the frame, which keeps both scales at
    // 1.
    if (!hasDesign_) requestedSize_ = frameSize_;
    update();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (!(width > 0) || !(height > 0)) {
        logWarning("GLView", "design resolution %gx%g refused", width, height);
        return;
    }
    requestedSize_ = Size(width, height);
    policy_ = policy;
    hasDesign_ = true;
    update();
}

void GLView::update() {
    float sx = frameSize_.width / requestedSize_.width;
    float sy = frameSize_.height / requestedSize_.height;
    // Starts from the size as requested, not from designSize_, so repeated resizes do not build on
    // an already grown canvas.
    Size canvas = requestedSize_;
    switch (policy_) {
        case ResolutionPolicy::ExactFit:
            break;
        case ResolutionPolicy::NoBorder:
            // A 480x320 canvas in a 1200x640 frame gives ratios 2.5 and 2. Taking 2.5 makes the
            // viewport 1200x800 at y -80, so canvas rows 32 to 288 are on screen.
            sx = sy = std::max(sx, sy);
            break;
        case ResolutionPolicy::ShowAll:
            // The same sizes take 2 here: the viewport is 960x640 at x 120, and the visible rect
            // is 600 points wide from x -60.
            sx = sy = std::min(sx, sy);
            break;
        case ResolutionPolicy::FixedHeight:
            sx = sy;
            // Rounding up keeps the canvas from falling short of the frame: 1001 pixels at scale 2
            // give 501 points, and the viewport overhangs by half a pixel on each side.
            canvas.width = std::ceil(frameSize_.width / sx);
            break;
        case ResolutionPolicy::FixedWidth:
            sy = sx;
            canvas.height = std::ceil(frameSize_.height / sy);
            break;
    }
    designSize_ = canvas;
    scaleX_ = sx;
    scaleY_ = sy;
    float vw = designSize_.width * sx, vh = designSize_.height * sy;
    viewport_ = Rect((frameSize_.width - vw) * 0.5f, (frameSize_.height - vh) * 0.5f, vw, vh);

    Director* director = Director::getInstance();
    // Comes last because the visible origin and size are computed from the canvas and scales
    // stored above.
    director->setWinSize(designSize_);
    director->setVisibleRect(getVisibleOrigin(), getVisibleSize());
}

Size GLView::getVisibleSize() const {
    if (policy_ == ResolutionPolicy::NoBorder || policy_ == ResolutionPolicy::ShowAll)
        return Size(frameSize_.width / scaleX_, frameSize_.height / scaleY_);
    return designSize_;
}

Vec2 GLView::getVisibleOrigin() const {
    if (policy_ == ResolutionPolicy::NoBorder || policy_ == ResolutionPolicy::ShowAll) {
        Size v = getVisibleSize();
        return Vec2((designSize_.width - v.width) * 0.5f, (designSize_.height - v.height) * 0.5f);
    }
    return Vec2();
}

Vec2 GLView::convertFramePixelToCanvas(Vec2 framePixel) const {
    // Flips y before removing the viewport offset, which is measured from the bottom.
    float yUp = frameSize_.height - framePixel.y;
    return Vec2((framePixel.x - viewport_.origin.x) / scaleX_, (yUp - viewport_.origin.y) / scaleY_);
}

Vec2 GLView::convertCanvasToFramePixel(Vec2 p) const {
    float yUp = p.y * scaleY_ + viewport_.origin.y;
    return Vec2(p.x * scaleX_ + viewport_.origin.x, frameSize_.height - yUp);
}

Rect GLView::getViewportInPoints() const {
    if (policy_ == ResolutionPolicy::ShowAll) return Rect(getVisibleOrigin(), getVisibleSize());
    return Rect(0.f, 0.f, designSize_.width, designSize_.height);
}

void GLView::applyViewport() const {
    if (!GLContext::current()) return;
    if (policy_ == ResolutionPolicy::ShowAll) {
        // The whole frame: the bands beside the canvas show the scene too.
        glViewport(0, 0, GLsizei(std::lround(frameSize_.width)), GLsizei(std::lround(frameSize_.height)));
        return;
    }
    glViewport(GLint(std::lround(viewport_.origin.x)), GLint(std::lround(viewport_.origin.y)),
               GLsizei(std::lround(viewport_.size.width)), GLsizei(std::lround(viewport_.size.height)));
}

void GLView::setViewportInPoints(float x, float y, float width, float height) const {
    if (!GLContext::current()) return;
    // Points are canvas points, so the canvas's own offset in the frame is added to the origin but
    // not to the size.
    glViewport(GLint(std::lround(x * scaleX_ + viewport_.origin.x)),
               GLint(std::lround(y * scaleY_ + viewport_.origin.y)), GLsizei(std::lround(width * scaleX_)),
               GLsizei(std::lround(height * scaleY_)));
}

}  // namespace engine
