"""Figure rigs: joints from angles and two-bone IK, and a two-pass figure renderer.

Angles are in degrees. Limb angles are measured from straight down, positive
towards +x (the walking direction, to the right): 0 hangs, 90 points
forward, -90 points backward. Cairo's y axis points down.
"""
import math

import cairo

from hsart import palette, style
from hsart import draw as D


def rad(a):
    return a * math.pi / 180.0


def fk(p, angle, length):
    """The end of a bone of `length` from p at `angle` (0 = down, + = forward)."""
    a = rad(angle)
    return (p[0] + math.sin(a) * length, p[1] + math.cos(a) * length)


def up(p, angle, length):
    """The end of a bone pointing up from p (0 = up, + = forward): spines, necks."""
    a = rad(angle)
    return (p[0] + math.sin(a) * length, p[1] - math.cos(a) * length)


def ik(root, target, l1, l2, bend=1.0):
    """Middle joint of a two-bone chain from root reaching for target.

    bend = +1 puts the joint in front (+x side, knees), -1 behind (elbows of
    hanging arms). The target is pulled in when out of reach.
    """
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    d = max(1e-3, min(d, l1 + l2 - 1e-3))
    a = math.atan2(dy, dx)
    cos_b = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)
    b = math.acos(max(-1.0, min(1.0, cos_b)))
    # the chain direction (mostly downwards) turned towards the bend side
    s = -1.0 if bend > 0 else 1.0
    ang = a + s * b
    return (root[0] + math.cos(ang) * l1, root[1] + math.sin(ang) * l1)


def reach(root, target, l1, l2):
    """Clamp target to the reach of a chain (keeps feet on the ground when the hip rises)."""
    dx, dy = target[0] - root[0], target[1] - root[1]
    d = math.hypot(dx, dy)
    m = l1 + l2 - 1e-2
    if d <= m:
        return target
    return (root[0] + dx / d * m, root[1] + dy / d * m)


def two_bone(root, target, l1, l2, bend=1.0):
    """(middle joint, end) of a two-bone chain from root reaching for target, pulled in when out of reach."""
    end = reach(root, target, l1, l2)
    return ik(root, end, l1, l2, bend), end


def lerp(a, b, t):
    return a + (b - a) * t


def lerp2(p, q, t):
    return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)


def smooth(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def ease_out(t):
    t = max(0.0, min(1.0, t))
    return 1 - (1 - t) * (1 - t)


def ease_in(t):
    t = max(0.0, min(1.0, t))
    return t * t


def wave(phase, offset=0.0):
    """sin over one cycle: phase in [0, 1)."""
    return math.sin(2 * math.pi * (phase + offset))


def foot_cycle(phase, stride, lift, stance=0.6, offset=0.0):
    """Foot position relative to the hip's ground point over one cycle.

    During the stance the foot slides back by `stride` (the body travels
    over it); during the swing it comes forward, raised by up to `lift`.
    Returns (dx, dy) with dy <= 0 (up).
    """
    p = (phase + offset) % 1.0
    if p < stance:
        t = p / stance
        return (stride * (0.5 - t), 0.0)
    t = (p - stance) / (1 - stance)
    st = smooth(t)
    return (stride * (-0.5 + st), -lift * math.sin(math.pi * t))


class Figure:
    """Parts of one figure, drawn in two passes.

    Pass one strokes every part wide in the silhouette colour (the outer
    contour of the whole figure); pass two fills each part in z order and
    draws its inner line. Creatures use the dark ink silhouette, humans a
    light one, so they read apart at a glance.
    """

    def __init__(self, silhouette="ink", width=style.OUTLINE, inner="ink", inner_w=style.OUTLINE_THIN,
                 shade_dir=(1.0, 0.6)):
        self.silhouette, self.width = silhouette, width
        self.inner, self.inner_w = inner, inner_w
        self.parts = []
        self.shade_dir = shade_dir
        self._n = 0

    def add(self, path, fill, z=0, line=None, lw=None, detail=None, shade=0.28, silhouette=True):
        """path(ctx) builds the part's path; fill is a colour or cairo pattern;
        detail(ctx) draws inside the part (clipped) after the fill."""
        self.parts.append((z, self._n, path, fill, line, lw, detail, shade, silhouette))
        self._n += 1
        return self

    def limb(self, a, b, r0, r1, fill, z=0, **kw):
        return self.add(lambda c: D.capsule(c, a[0], a[1], b[0], b[1], r0, r1), fill, z, **kw)

    def blob(self, pts, fill, z=0, tension=0.5, **kw):
        return self.add(lambda c: D.smooth_path(c, pts, True, tension), fill, z, **kw)

    def poly(self, pts, fill, z=0, **kw):
        return self.add(lambda c: D.polygon(c, pts), fill, z, **kw)

    def oval(self, cx, cy, rx, ry, fill, z=0, angle=0.0, **kw):
        return self.add(lambda c: D.ellipse(c, cx, cy, rx, ry, angle), fill, z, **kw)

    def draw(self, ctx):
        parts = sorted(self.parts, key=lambda p: (p[0], p[1]))
        ctx.save()
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        # pass 1: silhouette
        ctx.new_path()
        for z, _, path, fill, line, lw, detail, shade, sil in parts:
            if not sil:
                continue
            path(ctx)
            ctx.new_sub_path()
        style.set_source(ctx, self.silhouette)
        ctx.set_line_width(self.width * 2)
        ctx.stroke_preserve()
        ctx.set_fill_rule(cairo.FILL_RULE_WINDING)
        ctx.fill()
        # pass 2: fills and inner lines
        for z, _, path, fill, line, lw, detail, shade, sil in parts:
            ctx.new_path()
            path(ctx)
            if isinstance(fill, cairo.Pattern):
                ctx.set_source(fill)
            else:
                style.set_source(ctx, fill)
            ctx.fill_preserve()
            if shade or detail:
                ctx.save()
                ctx.clip_preserve()
                if shade:
                    x0, y0, x1, y1 = ctx.fill_extents()
                    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
                    hw = max(x1 - x0, y1 - y0) / 2
                    dx, dy = self.shade_dir
                    g = D.linear(cx - dx * hw, cy - dy * hw, cx + dx * hw, cy + dy * hw,
                                 [(0, "ink", 0), (0.55, "ink", 0), (0.56, "ink", shade), (1, "ink", shade * 1.3)])
                    ctx.set_source(g)
                    ctx.paint()
                if detail:
                    ctx.new_path()
                    detail(ctx)
                ctx.restore()
            w = self.inner_w if lw is None else lw
            if w > 0:
                style.set_source(ctx, line or self.inner)
                ctx.set_line_width(w)
                ctx.stroke()
            ctx.new_path()
        ctx.restore()


def shift(pts, dx, dy=0.0):
    return [(x + dx, y + dy) for x, y in pts]


def angle_of(a, b):
    """Limb angle (0 = down, + = forward) of the bone from a to b."""
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))
