"""hsart: the shared toolkit of the picture generators.

Import it by putting tools/art on sys.path:

    sys.path.insert(0, "<repo>/tools/art")
    from hsart import Sheet, build_sheets, palette, style, draw

Everything is drawn as vectors in *points*: HD pictures are for the 960 x 640
layout (1 point = 1 HD pixel), SD pictures are the same drawing at scale 0.5.
Each picture is drawn twice (never downsampled), so draw functions must only
depend on their arguments.

palette
    rgb(name), rgba(name, a), mix(a, b, t), shade(c, f), col(c); COLORS dict.
    One palette for the whole game ("ink" is the outline of creatures and
    items, "ink_human" the light outline of living humans, etc.).

style
    OUTLINE = 3.0, OUTLINE_BOLD = 4.0, OUTLINE_THIN = 1.5, DETAIL = 1.0 points
    (halved automatically at SD since the context is scaled).
    set_source(ctx, colour, a), ink(ctx, w, colour) strokes the current path,
    fill_ink(ctx, fill, w, line) fills (colour or cairo pattern) then outlines,
    fill(ctx, fill), line(ctx, pts, w, colour), deg(a).

draw
    rounded_rect, ellipse, circle, polygon, smooth_path (Catmull-Rom through
    points), capsule (tapered limb between two joints), linear/radial
    gradients with [(offset, colour[, alpha])] stops, glow, grain (pixel
    speckle with a fixed seed), paint_noise / value_noise (cloudy fractal
    noise, fixed seed), shadow_ellipse, Rng (deterministic random helper).

canvas
    Canvas(w, h, scale): .ctx (already scaled to points), .rgba() straight
    alpha (H, W, 4) uint8 array, .save_png(path). write_png(path, rgba) writes
    a PNG with no metadata; argb32_to_rgba / rgba_to_surface convert.

sheet
    Sheet(name, floor=None, trim=True, pot=True, max_size=4096, container="png")
        floor: minimum channel values for every visible pixel, e.g.
        {"r": 8} for pictures the pixel-exact hit test reads (red) or
        {"g": 8} for hit-area pictures (green); applied after antialiasing
        and verified again on the packed page (ChannelFloorError otherwise).
    sheet.add(frame_name, draw_fn, w, h, trim=None, floor=None)
        draw_fn(ctx, scale) draws a w x h point picture; scale is 1 (HD) or
        0.5 (SD) for code that wants to snap to pixels. Pixel size is
        ceil(w * scale) x ceil(h * scale): keep point sizes even where HD must
        be exactly twice SD.
    sheet.write(out_dir_HD, out_dir_SD, container="png"|"ccz")
        renders both densities, trims transparent borders (sourceSize stays
        the untrimmed size, offsets stay whole pixels), packs with a skyline
        packer (fixed order, 2 px padding, power-of-two page by default) and
        writes name.plist plus name.png or name.pvr.ccz.
    build_sheets(sheets, out_dir_HD, out_dir_SD, jobs=N)
        the same for many sheets on N forked worker processes; output bytes
        do not depend on N.

pvr
    encode_ccz / decode_ccz / write_ccz: the ".pvr.ccz" container
    ("HSCZ", version 1, RGBA8888 straight, w, h, byte count, zlib rows).
"""
from . import canvas, draw, palette, pvr, style  # noqa: F401
from .canvas import Canvas, write_png  # noqa: F401
from .sheet import ChannelFloorError, Sheet, build_sheets, pack  # noqa: F401
