// GLView: maps the design canvas (points) onto the window's framebuffer
// (pixels). Holds the frame size, the design resolution and its policy, and
// from them the scale, the viewport and the part of the canvas on screen; it
// keeps the Director's canvas size and visible rect in step.
//
// Policies:
//   ExactFit    stretch each axis to the frame (aspect may change)
//   NoBorder    one scale = max(frameW/designW, frameH/designH): fills the
//               frame, keeps the aspect, crops what sticks out (centred)
//   ShowAll     one scale = min(...): all of the canvas visible, centred; the
//               rest of the frame shows what the scene draws past the
//               canvas's edges (the visible rect is larger than the canvas)
//   FixedHeight/FixedWidth  keep one axis; the canvas grows on the other
//
// Coordinates: canvas points have their origin at the bottom-left, y up. Window
// pixels (what SDL reports for the mouse, once scaled to framebuffer pixels)
// have their origin at the top-left, y down. The content scale factor lives
// in the Director (points to pixels of the picture set) and does not change
// the mapping here.
//
// Needs no GL context except for applyViewport().
#pragma once

#include "engine/base/Geometry.h"

namespace engine {

enum class ResolutionPolicy { ExactFit, NoBorder, ShowAll, FixedHeight, FixedWidth };

class GLView {
  public:
    static GLView* getInstance();
    static void resetForTests();  // frame 960x640, no design resolution

    // Framebuffer size in pixels (set by the host on start and on resize);
    // re-applies the design resolution.
    void setFrameSize(float width, float height);
    Size getFrameSize() const { return frameSize_; }

    // Sets the canvas the game lays out on. Also sets the Director's win size
    // and visible rect. Zero or negative sizes are refused with a log line.
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }

    float getScaleX() const { return scaleX_; }  // framebuffer pixels per canvas point
    float getScaleY() const { return scaleY_; }
    // Where the canvas lands in the framebuffer, in pixels, origin bottom-left
    // (may exceed the frame under NoBorder).
    Rect getViewportRect() const { return viewport_; }
    Size getVisibleSize() const;    // canvas points on screen (more than the canvas under ShowAll)
    Vec2 getVisibleOrigin() const;  // canvas point at the frame's bottom-left (negative under ShowAll)

    // Window pixel (top-left origin, y down) -> canvas point (y up), and back.
    Vec2 convertFramePixelToCanvas(Vec2 framePixel) const;
    Vec2 convertCanvasToFramePixel(Vec2 canvasPoint) const;

    // glViewport for the window framebuffer; a sub-rectangle of the canvas
    // can be given in points.
    void applyViewport() const;
    // The rectangle of canvas points that the viewport applyViewport sets
    // spans: the whole canvas, or under ShowAll the visible rect around it.
    Rect getViewportInPoints() const;
    void setViewportInPoints(float x, float y, float width, float height) const;

    GLView();

  private:
    void update();

    Size frameSize_{960.f, 640.f};
    Size requestedSize_{960.f, 640.f};  // as given to setDesignResolutionSize
    Size designSize_{960.f, 640.f};     // the canvas (grows on one axis for FixedHeight/Width)
    ResolutionPolicy policy_ = ResolutionPolicy::ExactFit;
    bool hasDesign_ = false;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    Rect viewport_{0, 0, 960, 640};
};

}  // namespace engine
