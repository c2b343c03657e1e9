// BackdropCover: makes a screen's backdrop reach every edge of the canvas,
// whatever the window's aspect. The pictures are drawn for a 16:9 canvas at
// most; on a wider or taller one the backdrop is continued past its edges by
// mirrored copies of itself (left and right, above and below, and the
// corners), so the art meets itself at the seams and nothing else moves: the
// widgets and scenery laid out over the backdrop stay where they were.
#pragma once

#include "engine/base/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

namespace BackdropCover {

// Adds to the backdrop, as its children, the mirrored copies needed to cover
// the rectangle (in the coordinates of the backdrop's parent, which the
// screens keep at the canvas origin). Takes the backdrop's position, anchor,
// scale and blend function as they are when called. Returns the number of
// copies added (0 when the backdrop already covers the rectangle).
int extend(engine::Sprite* backdrop, const engine::Rect& area);

// What a backdrop covers on a canvas of the given size: the canvas and a
// canvas's width and height around it, for a window that keeps a screen's
// canvas and shows more than it (resized while a level plays).
engine::Rect coverArea(engine::Size canvas);

// extend() over the coverArea() of the canvas (the Director's win size).
int extendToCanvas(engine::Sprite* backdrop);

// The usual screen backdrop: frame (from sheet) centred on the canvas,
// extended to it and added to screen at depth z. Null, with a log line, when
// the picture is missing: the screen then stands on black.
engine::Sprite* addCentred(engine::Node* screen, const char* sheet, const char* frame, int z = 0);

}  // namespace BackdropCover
