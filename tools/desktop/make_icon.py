#!/usr/bin/env python3
"""The desktop icon: a crosshair over a dusk-red disc, drawn at each size the
hicolor theme gets (so small sizes stay sharp instead of being scaled down).

    make_icon.py OUT_DIR SIZE...   writes OUT_DIR/<SIZE>x<SIZE>/hollowstrike.png
"""
import math
import os
import sys

import cairo


def draw(size):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, size, size)
    c = cairo.Context(surface)
    c.scale(size / 256.0, size / 256.0)
    cx = cy = 128.0

    # The disc: dark rim, warm centre.
    glow = cairo.RadialGradient(cx, cy - 20, 10, cx, cy, 120)
    glow.add_color_stop_rgb(0.0, 0.86, 0.36, 0.18)
    glow.add_color_stop_rgb(0.7, 0.42, 0.08, 0.06)
    glow.add_color_stop_rgb(1.0, 0.16, 0.03, 0.04)
    c.arc(cx, cy, 120, 0, 2 * math.pi)
    c.set_source(glow)
    c.fill_preserve()
    c.set_source_rgb(0.07, 0.02, 0.02)
    c.set_line_width(8)
    c.stroke()

    # The crosshair: a ring, four ticks with a gap in the middle, a dot.
    c.set_source_rgb(0.97, 0.95, 0.88)
    c.set_line_cap(cairo.LINE_CAP_ROUND)
    c.set_line_width(14 if size >= 48 else 20)
    c.arc(cx, cy, 66, 0, 2 * math.pi)
    c.stroke()
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        c.move_to(cx + dx * 30, cy + dy * 30)
        c.line_to(cx + dx * 98, cy + dy * 98)
        c.stroke()
    c.arc(cx, cy, 10, 0, 2 * math.pi)
    c.fill()
    return surface


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__)
        return 2
    out = argv[1]
    for text in argv[2:]:
        size = int(text)
        folder = os.path.join(out, "%dx%d" % (size, size))
        os.makedirs(folder, exist_ok=True)
        draw(size).write_to_png(os.path.join(folder, "hollowstrike.png"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
