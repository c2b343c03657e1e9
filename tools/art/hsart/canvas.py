"""Canvas: a cairo ARGB32 surface with conversion to straight-alpha RGBA arrays."""
import math

import cairo
import numpy as np


class Canvas:
    """A drawing surface of w x h points rendered at `scale` pixels per point.

    `ctx` is already scaled, so drawing code works in points whatever the
    output density. Pixel size is ceil(w * scale) x ceil(h * scale).
    """

    def __init__(self, w, h, scale=1.0):
        self.w, self.h, self.scale = w, h, scale
        self.pw = max(1, int(math.ceil(w * scale - 1e-6)))
        self.ph = max(1, int(math.ceil(h * scale - 1e-6)))
        self.surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, self.pw, self.ph)
        self.ctx = cairo.Context(self.surface)
        self.ctx.scale(scale, scale)

    def rgba(self):
        """Straight-alpha RGBA pixels as a (ph, pw, 4) uint8 array."""
        self.surface.flush()
        return argb32_to_rgba(self.surface)

    def save_png(self, path):
        write_png(path, self.rgba())


def argb32_to_rgba(surface):
    """Convert a cairo ARGB32 surface (premultiplied, native endian) to straight RGBA."""
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = buf.reshape(h, w, 4)
    if np.little_endian:
        b, g, r, a = bgra[..., 0], bgra[..., 1], bgra[..., 2], bgra[..., 3]
    else:
        a, r, g, b = bgra[..., 0], bgra[..., 1], bgra[..., 2], bgra[..., 3]
    out = np.empty((h, w, 4), dtype=np.uint8)
    af = a.astype(np.uint32)
    safe = np.where(af == 0, 1, af)
    for i, ch in enumerate((r, g, b)):
        v = (ch.astype(np.uint32) * 255 + safe // 2) // safe
        out[..., i] = np.where(af == 0, 0, np.minimum(v, 255)).astype(np.uint8)
    out[..., 3] = a
    return out


def rgba_to_surface(rgba):
    """Straight RGBA array -> new cairo ARGB32 surface (premultiplied)."""
    h, w = rgba.shape[:2]
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride()
    a = rgba[..., 3].astype(np.uint32)
    pre = [((rgba[..., i].astype(np.uint32) * a + 127) // 255).astype(np.uint8) for i in range(3)]
    arr = np.zeros((h, stride), dtype=np.uint8)
    px = arr[:, : w * 4].reshape(h, w, 4)
    if np.little_endian:
        px[..., 0], px[..., 1], px[..., 2], px[..., 3] = pre[2], pre[1], pre[0], rgba[..., 3]
    else:
        px[..., 0], px[..., 1], px[..., 2], px[..., 3] = rgba[..., 3], pre[0], pre[1], pre[2]
    surf.get_data()[:] = arr.tobytes()
    surf.mark_dirty()
    return surf


def write_png(path, rgba):
    """Write straight RGBA pixels as PNG with no metadata (same bytes every time)."""
    from PIL import Image

    Image.fromarray(np.ascontiguousarray(rgba), "RGBA").save(path, format="PNG", compress_level=6)
