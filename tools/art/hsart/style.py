"""Line style shared by every picture.

Widths are in points: at HD one point is one pixel, at SD the drawing
context is scaled by 0.5 so every line comes out at half width by itself.
"""
import math

import cairo

from . import palette

# Outline widths in points (HD pixels).
OUTLINE = 3.0        # silhouettes of creatures, items, buttons
OUTLINE_BOLD = 4.0   # big figures (boss, large scenery)
OUTLINE_THIN = 1.5   # inner details: creases, teeth, stitches
DETAIL = 1.0         # hairlines


def width(kind="outline"):
    return {"outline": OUTLINE, "bold": OUTLINE_BOLD, "thin": OUTLINE_THIN, "detail": DETAIL}[kind]


def set_source(ctx, c, a=None):
    c = palette.col(c)
    if a is None:
        a = c[3] if len(c) > 3 else 1.0
    ctx.set_source_rgba(c[0], c[1], c[2], a)


def ink(ctx, w=OUTLINE, color="ink", alpha=1.0):
    """Stroke the current path with the ink line (round joins and caps)."""
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_width(w)
    set_source(ctx, color, alpha)
    ctx.stroke()


def fill_ink(ctx, fill, w=OUTLINE, line="ink", alpha=1.0):
    """Fill the current path with `fill` (colour or cairo pattern), then outline it."""
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        set_source(ctx, fill, alpha)
    ctx.fill_preserve()
    if w and w > 0:
        ink(ctx, w, line)
    else:
        ctx.new_path()


def fill(ctx, fill, alpha=1.0):
    if isinstance(fill, cairo.Pattern):
        ctx.set_source(fill)
    else:
        set_source(ctx, fill, alpha)
    ctx.fill()


def line(ctx, pts, w=OUTLINE_THIN, color="ink_soft", alpha=1.0):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ink(ctx, w, color, alpha)


def deg(a):
    return a * math.pi / 180.0
