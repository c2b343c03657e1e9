"""Drawing primitives shared by the art generators. All sizes are in points."""
import math

import cairo
import numpy as np

from . import palette
from .style import set_source


def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry, angle=0.0):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    ctx.scale(max(rx, 1e-3), max(ry, 1e-3))
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)


def polygon(ctx, pts, close=True):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    if close:
        ctx.close_path()


def smooth_path(ctx, pts, close=True, tension=0.5):
    """A Catmull-Rom spline through pts, as cubic Beziers."""
    n = len(pts)
    if n < 3:
        polygon(ctx, pts, close)
        return
    ctx.move_to(*pts[0])
    rng = range(n) if close else range(n - 1)
    for i in rng:
        p0 = pts[(i - 1) % n] if (close or i > 0) else pts[i]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (close or i + 2 < n) else pts[(i + 1) % n]
        t = tension / 3.0 * 2.0
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 2.0, p1[1] + (p2[1] - p0[1]) * t / 2.0)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 2.0, p2[1] - (p3[1] - p1[1]) * t / 2.0)
        ctx.curve_to(c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])
    if close:
        ctx.close_path()


def capsule(ctx, x0, y0, x1, y1, r0, r1=None):
    """A limb: a tapered capsule from (x0,y0) radius r0 to (x1,y1) radius r1."""
    if r1 is None:
        r1 = r0
    dx, dy = x1 - x0, y1 - y0
    d = math.hypot(dx, dy)
    if d < 1e-6:
        circle(ctx, x0, y0, max(r0, r1))
        return
    a = math.atan2(dy, dx)
    # angle offset so the side lines are tangent to both circles
    s = max(-1.0, min(1.0, (r0 - r1) / d))
    off = math.acos(s)
    ctx.new_sub_path()
    ctx.arc(x1, y1, r1, a - off, a + off)
    ctx.arc(x0, y0, r0, a + off, a - off + 2 * math.pi)
    ctx.close_path()


def linear(x0, y0, x1, y1, stops):
    """A linear gradient; stops = [(offset, colour[, alpha]), ...]."""
    g = cairo.LinearGradient(x0, y0, x1, y1)
    _stops(g, stops)
    return g


def radial(cx, cy, r0, r1, stops, cx1=None, cy1=None):
    g = cairo.RadialGradient(cx, cy, r0, cx if cx1 is None else cx1, cy if cy1 is None else cy1, r1)
    _stops(g, stops)
    return g


def _stops(g, stops):
    for s in stops:
        off, c = s[0], palette.col(s[1])
        a = s[2] if len(s) > 2 else (c[3] if len(c) > 3 else 1.0)
        g.add_color_stop_rgba(off, c[0], c[1], c[2], a)


def glow(ctx, cx, cy, r, color, alpha=0.8, core=0.0):
    """A soft radial glow fading to transparent at radius r."""
    ctx.save()
    ctx.set_source(radial(cx, cy, r * core, r, [(0, color, alpha), (0.4, color, alpha * 0.45), (1, color, 0.0)]))
    circle(ctx, cx, cy, r)
    ctx.fill()
    ctx.restore()


def noise_surface(w, h, seed, lo=0.0, hi=1.0, color=(0, 0, 0), cell=1):
    """An ARGB32 surface of w x h random-alpha pixels of one colour (fixed seed)."""
    rng = np.random.default_rng(int(seed) % (1 << 32))
    gw, gh = max(1, (w + cell - 1) // cell), max(1, (h + cell - 1) // cell)
    a = rng.uniform(lo, hi, (gh, gw))
    if cell > 1:
        a = np.kron(a, np.ones((cell, cell)))[:h, :w]
    return argb_surface(_tinted(color, (a * 255).astype(np.uint32)))


def _tinted(color, a8):
    """Premultiplied 0xAARRGGBB pixels of one colour under the 0..255 alpha array a8."""
    r, g, b = [int(round(c * 255)) for c in palette.col(color)[:3]]
    pre = lambda c: ((c * a8 + 127) // 255).astype(np.uint32)
    return (a8 << 24) | (pre(r) << 16) | (pre(g) << 8) | pre(b)


def argb_surface(px):
    """An ARGB32 surface holding the premultiplied 0xAARRGGBB pixels of the (h, w) uint32 array px."""
    h, w = px.shape
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    stride = surf.get_stride() // 4
    arr = np.zeros((h, stride), dtype=np.uint32)
    arr[:, :w] = px
    surf.get_data()[:] = arr.astype("=u4").tobytes()
    surf.mark_dirty()
    return surf


def device_scale(ctx):
    """Device pixels per point of the context (the density the picture is drawn at)."""
    sx, _ = ctx.user_to_device_distance(1.0, 1.0)
    return abs(sx)


def paint_device(ctx, x, y, surf, scale):
    """Paint a surface made at device resolution with its top left corner at (x, y) in points."""
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1.0 / scale, 1.0 / scale)
    ctx.set_source_surface(surf, 0, 0)
    ctx.paint()
    ctx.restore()


def grain(ctx, x, y, w, h, seed, amount=0.12, color="ink", cell_pts=1.0, clip_to_path=False):
    """Speckle grain over a rectangle (or over the current path with clip_to_path).

    The grain is built in device pixels so it stays crisp at each density;
    the seed makes it the same on every run.
    """
    ctx.save()
    if clip_to_path:
        ctx.clip()
    scale = device_scale(ctx)
    pw, ph = max(1, int(math.ceil(w * scale))), max(1, int(math.ceil(h * scale)))
    cell = max(1, int(round(cell_pts * scale)))
    paint_device(ctx, x, y, noise_surface(pw, ph, seed, 0.0, amount, color, cell), scale)
    ctx.restore()


def value_noise(w, h, seed, octaves=4, base=8):
    """Smooth fractal noise in 0..1 as a (h, w) float array, fixed seed."""
    rng = np.random.default_rng(int(seed) % (1 << 32))
    out = np.zeros((h, w))
    amp, tot = 1.0, 0.0
    for o in range(octaves):
        cells = base * (2 ** o)
        gw, gh = cells + 2, max(2, int(cells * h / max(w, 1)) + 2)
        grid = rng.uniform(0, 1, (gh, gw))
        ys = np.linspace(0, gh - 2, h)
        xs = np.linspace(0, gw - 2, w)
        y0, x0 = ys.astype(int), xs.astype(int)
        fy, fx = ys - y0, xs - x0
        fy = fy * fy * (3 - 2 * fy)
        fx = fx * fx * (3 - 2 * fx)
        a = grid[y0][:, x0]
        b = grid[y0][:, x0 + 1]
        c = grid[y0 + 1][:, x0]
        d = grid[y0 + 1][:, x0 + 1]
        top = a + (b - a) * fx[None, :]
        bot = c + (d - c) * fx[None, :]
        out += amp * (top + (bot - top) * fy[:, None])
        tot += amp
        amp *= 0.5
    return out / tot


def paint_noise(ctx, x, y, w, h, seed, color, alpha=0.3, octaves=4, base=6, contrast=1.0):
    """Cloudy value noise of one colour over a rectangle (fog, stains, texture)."""
    scale = device_scale(ctx)
    pw, ph = max(1, int(math.ceil(w * scale))), max(1, int(math.ceil(h * scale)))
    n = value_noise(pw, ph, seed, octaves, base)
    n = np.clip((n - 0.5) * contrast + 0.5, 0, 1) * alpha
    paint_device(ctx, x, y, argb_surface(_tinted(color, (n * 255).astype(np.uint32))), scale)


def shadow_ellipse(ctx, cx, cy, rx, ry, alpha=0.35):
    """A soft contact shadow on the ground."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(1.0, ry / max(rx, 1e-3))
    ctx.set_source(radial(0, 0, 0, rx, [(0, "ink", alpha), (0.7, "ink", alpha * 0.6), (1, "ink", 0)]))
    circle(ctx, 0, 0, rx)
    ctx.fill()
    ctx.restore()


class Rng:
    """A small deterministic random source for placing details (not numpy, cheap to make)."""

    def __init__(self, seed):
        self._r = np.random.default_rng(int(seed) % (1 << 32))

    def uniform(self, a=0.0, b=1.0):
        return float(self._r.uniform(a, b))

    def randint(self, a, b):
        """Integer in [a, b] inclusive."""
        return int(self._r.integers(a, b + 1))

    def choice(self, seq):
        return seq[int(self._r.integers(0, len(seq)))]

    def chance(self, p):
        return float(self._r.uniform()) < p
