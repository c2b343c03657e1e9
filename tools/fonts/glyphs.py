"""Glyph rendering with a baked outline and drop shadow, and page packing.

Glyphs are rendered by FreeType through PIL, one character at a time. The
fill is light (white, optionally shaded down to a light grey) so that labels
can tint it; outline and shadow are the game's dark ink, so a tinted caption
stays readable over any picture. Pixels are straight (not premultiplied)
alpha, like every picture of the game.
"""

from dataclasses import dataclass

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

INK = (26, 11, 18)  # the outline colour of the whole game


@dataclass
class Glyph:
    char: str
    pixels: np.ndarray  # (h, w, 4) uint8, straight alpha; empty for blank glyphs
    xoffset: int        # left edge of the pixels from the pen position
    ytop: int           # top edge of the pixels from the baseline (negative = above)
    advance: int

    @property
    def width(self):
        return 0 if self.pixels is None else self.pixels.shape[1]

    @property
    def height(self):
        return 0 if self.pixels is None else self.pixels.shape[0]


@dataclass
class Style:
    outline: int = 2
    shadow: tuple = (0, 2)      # drop shadow offset in pixels (x right, y down)
    shadow_alpha: float = 0.55
    shadow_blur: float = 0.0
    fill_top: int = 255          # fill grey at the cap height ...
    fill_bottom: int = 255       # ... and at the baseline
    tracking: int = 0            # extra advance added to every character


def load_face(path, size):
    return ImageFont.truetype(path, size, layout_engine=ImageFont.Layout.BASIC)


def cap_height(face):
    box = face.getbbox("H", anchor="ls")
    return max(1, -box[1])


def _masks(face, text, outline, pad):
    """Fill and outline masks of `text` on a canvas with the pen origin at (ox, oy)."""
    box = face.getbbox(text, anchor="ls", stroke_width=outline)
    w = box[2] - box[0] + 2 * pad
    h = box[3] - box[1] + 2 * pad
    ox, oy = pad - box[0], pad - box[1]
    fill = Image.new("L", (w, h), 0)
    ImageDraw.Draw(fill).text((ox, oy), text, font=face, anchor="ls", fill=255)
    stroke = Image.new("L", (w, h), 0)
    ImageDraw.Draw(stroke).text((ox, oy), text, font=face, anchor="ls", fill=255,
                                stroke_width=outline, stroke_fill=255)
    return fill, stroke, ox, oy


def _over(top_c, top_a, bot_c, bot_a):
    """Straight-alpha 'over': colours (h, w, 3) floats, alphas (h, w) in 0..1."""
    out_a = top_a + bot_a * (1.0 - top_a)
    safe = np.where(out_a > 0, out_a, 1.0)[..., None]
    out_c = (top_c * top_a[..., None] + bot_c * (bot_a * (1.0 - top_a))[..., None]) / safe
    return out_c, out_a


def _compose(fill, stroke, oy, style, cap):
    """Shadow, outline and shaded fill composed into RGBA pixels."""
    h, w = fill.size[1], fill.size[0]
    fa = np.asarray(fill, dtype=np.float32) / 255.0
    sa = np.asarray(stroke, dtype=np.float32) / 255.0
    sa = np.maximum(sa, fa)
    ink = np.empty((h, w, 3), np.float32)
    ink[...] = np.array(INK, np.float32) / 255.0

    # Fill shading: fill_top at the cap height down to fill_bottom at the baseline.
    rows = (np.arange(h, dtype=np.float32) - oy + cap) / cap
    rows = np.clip(rows, 0.0, 1.0)
    grey = (style.fill_top + (style.fill_bottom - style.fill_top) * rows) / 255.0
    fill_c = np.repeat(grey[:, None, None], w, axis=1).repeat(3, axis=2)

    colour, alpha = _over(fill_c, fa, ink, sa)
    dx, dy = style.shadow
    if style.shadow_alpha > 0 and (dx or dy):
        shadow = stroke
        if style.shadow_blur > 0:
            shadow = shadow.filter(ImageFilter.GaussianBlur(style.shadow_blur))
        sh = np.zeros((h, w), np.float32)
        src = np.asarray(shadow, dtype=np.float32) / 255.0
        sh[max(dy, 0):h + min(dy, 0), max(dx, 0):w + min(dx, 0)] = \
            src[max(-dy, 0):h - max(dy, 0), max(-dx, 0):w - max(dx, 0)]
        colour, alpha = _over(colour, alpha, ink, sh * style.shadow_alpha)

    rgba = np.empty((h, w, 4), np.uint8)
    rgba[..., :3] = np.clip(np.rint(colour * 255.0), 0, 255).astype(np.uint8)
    rgba[..., 3] = np.clip(np.rint(alpha * 255.0), 0, 255).astype(np.uint8)
    rgba[rgba[..., 3] == 0] = 0
    return rgba


def _crop(rgba, ox, oy):
    ys, xs = np.nonzero(rgba[..., 3])
    if ys.size == 0:
        return None, 0, 0
    y0, y1, x0, x1 = ys.min(), ys.max() + 1, xs.min(), xs.max() + 1
    return np.ascontiguousarray(rgba[y0:y1, x0:x1]), int(x0 - ox), int(y0 - oy)


def render(face, char, style, cap, source=None, transform=None):
    """One glyph. `source`/`transform` build a missing quote from a comma:
    transform "raise" lifts it to the cap height, "turn" also turns it upside down."""
    text = source or char
    advance = int(round(face.getlength(text))) + style.tracking
    if not text.strip() or char in ("\u00A0",):
        return Glyph(char, None, 0, 0, advance)
    pad = style.outline + max(abs(style.shadow[0]), abs(style.shadow[1])) + 3
    fill, stroke, ox, oy = _masks(face, text, style.outline, pad)
    if transform is not None:
        fill, stroke, oy = _reshape_quote(fill, stroke, oy, cap, transform)
    rgba = _compose(fill, stroke, oy, style, cap)
    pixels, xoff, ytop = _crop(rgba, ox, oy)
    return Glyph(char, pixels, xoff, ytop, advance)


def _reshape_quote(fill, stroke, oy, cap, transform):
    """Moves a comma up so that its top meets the cap height (turned for opening quotes)."""
    if transform == "turn":
        fill = fill.rotate(180)
        stroke = stroke.rotate(180)
    box = fill.getbbox()
    if box is None:
        return fill, stroke, oy
    top = box[1]
    # New baseline row such that the ink top sits at cap height above it.
    return fill, stroke, top + cap


def pack(glyphs, spacing=2, border=1):
    """Shelf packing, tallest first, deterministic. Returns (width, height, {char: (x, y)})."""
    items = sorted((g for g in glyphs if g.width), key=lambda g: (-g.height, -g.width, ord(g.char)))
    area = sum((g.width + spacing) * (g.height + spacing) for g in items)
    best = None
    for width in (128, 256, 512, 1024, 2048):
        if items and max(g.width for g in items) + 2 * border > width:
            continue
        if width * width * 4 < area:
            continue
        places, x, y, shelf = {}, border, border, 0
        for g in items:
            if x + g.width + border > width:
                x, y, shelf = border, y + shelf + spacing, 0
            places[g.char] = (x, y)
            x += g.width + spacing
            shelf = max(shelf, g.height)
        used = y + shelf + border
        height = 64
        while height < used:
            height *= 2
        if height > 2048:
            continue
        key = (width * height, abs(width - height), width)
        if best is None or key < best[0]:
            best = (key, width, height, places)
    if best is None:
        raise RuntimeError("glyphs do not fit on a 2048 x 2048 page")
    return best[1], best[2], best[3]


def page_image(glyphs, width, height, places):
    page = np.zeros((height, width, 4), np.uint8)
    for g in glyphs:
        if g.char in places:
            x, y = places[g.char]
            page[y:y + g.height, x:x + g.width] = g.pixels
    return Image.fromarray(page, "RGBA")
