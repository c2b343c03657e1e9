"""Drawing helpers of the interface pictures: materials, plates, lettering, splatter and icons.

Everything is in points, on top of the shared toolkit (palette, line style and
primitives), so the interface matches the world art: the same ink outline, the
same colours, the same grain.
"""
import math
import os
import sys

import cairo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "art"))

from hsart import draw, palette  # noqa: E402
from hsart.draw import Rng, circle, ellipse, linear, polygon, radial, rounded_rect, smooth_path  # noqa: E402,F401
from hsart.style import OUTLINE, OUTLINE_BOLD, OUTLINE_THIN, ink, set_source  # noqa: E402,F401

C = palette.rgb
mix = palette.mix
shade = palette.shade

# Lettering faces. The title face is a heavy gothic display face; the fallback keeps the build working
# (with a warning) on a machine where the font package is missing.
TITLE_FACE = "Gamaliel"
FALLBACK_FACE = "DejaVu Sans"

_face_cache = {}


def _face_available(family):
    if family not in _face_cache:
        import subprocess

        try:
            out = subprocess.run(["fc-match", "-f", "%{family}", family], capture_output=True, text=True,
                                 timeout=10).stdout
        except (OSError, subprocess.SubprocessError):
            out = ""
        ok = family.lower() in out.lower()
        if not ok:
            sys.stderr.write("artui: font '%s' not installed, lettering falls back to %s\n" % (family, FALLBACK_FACE))
        _face_cache[family] = ok
    return _face_cache[family]


def text_path(ctx, text, size, x, y, family=TITLE_FACE, align="center", bold=False, spacing=0.0):
    """Append the outline of `text` to the current path; (x, y) is the baseline point given by align."""
    fam = family if _face_available(family) else FALLBACK_FACE
    ctx.select_font_face(fam, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    if spacing:
        widths = [ctx.text_extents(ch).x_advance + spacing for ch in text]
        total = sum(widths) - spacing
    else:
        total = ctx.text_extents(text).x_advance
    if align == "center":
        x0 = x - total / 2.0
    elif align == "right":
        x0 = x - total
    else:
        x0 = x
    if spacing:
        cx = x0
        for ch, wd in zip(text, widths):
            ctx.move_to(cx, y)
            ctx.text_path(ch)
            cx += wd
    else:
        ctx.move_to(x0, y)
        ctx.text_path(text)
    return total


# --- materials ------------------------------------------------------------------------------------

def clip_texture(ctx, x, y, w, h, seed, color, alpha=0.35, base=6, contrast=1.6, grain=0.10, grain_color="ink"):
    """Cloudy stains plus speckle over a rectangle, drawn inside the current clip."""
    draw.paint_noise(ctx, x, y, w, h, seed, color, alpha=alpha, base=base, contrast=contrast)
    if grain:
        draw.grain(ctx, x, y, w, h, seed + 1, amount=grain, color=grain_color)


def cracks(ctx, x, y, w, h, seed, n=4, color="ink", alpha=0.55, width=1.2):
    """Branching hairline cracks inside a rectangle."""
    rng = Rng(seed)
    ctx.save()
    ctx.set_line_cap(cairo.LINE_CAP_ROUND)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    for _ in range(n):
        px, py = x + rng.uniform(0.05, 0.95) * w, y + rng.uniform(0.05, 0.95) * h
        ang = rng.uniform(0, 2 * math.pi)
        ctx.move_to(px, py)
        seg = max(w, h) * 0.06
        for _ in range(rng.randint(3, 6)):
            ang += rng.uniform(-0.8, 0.8)
            px += math.cos(ang) * seg * rng.uniform(0.6, 1.4)
            py += math.sin(ang) * seg * rng.uniform(0.6, 1.4)
            ctx.line_to(px, py)
        set_source(ctx, color, alpha)
        ctx.set_line_width(width)
        ctx.stroke()
    ctx.restore()


def chipped_rect(ctx, x, y, w, h, cut, seed=0, jag=0.0):
    """A rectangle with cut corners; `jag` adds small chips along the edges (stone, iron)."""
    rng = Rng(seed)
    pts = []
    corners = [(x + cut, y), (x + w - cut, y), (x + w, y + cut), (x + w, y + h - cut),
               (x + w - cut, y + h), (x + cut, y + h), (x, y + h - cut), (x, y + cut)]
    for i in range(8):
        a, b = corners[i], corners[(i + 1) % 8]
        pts.append(a)
        if jag > 0:
            L = math.hypot(b[0] - a[0], b[1] - a[1])
            n = int(L / 24)
            for k in range(1, n):
                t = k / float(n)
                nx, ny = (b[1] - a[1]) / L, -(b[0] - a[0]) / L
                d = rng.uniform(-jag, jag * 0.3)
                pts.append((a[0] + (b[0] - a[0]) * t + nx * d, a[1] + (b[1] - a[1]) * t + ny * d))
    polygon(ctx, pts)


def metal_gradient(x, y, h, base="metal", light=1.6, dark=0.45):
    return linear(x, y, x, y + h, [(0, shade(base, light)), (0.45, C(base)), (0.55, shade(base, 0.8)),
                                   (1, shade(base, dark))])


def rivet(ctx, x, y, r=3.5, base="metal_light"):
    ctx.save()
    circle(ctx, x, y, r)
    ctx.set_source(radial(x - r * 0.35, y - r * 0.35, 0, r * 1.2, [(0, shade(base, 1.6)), (0.5, C(base)),
                                                                   (1, shade(base, 0.35))]))
    ctx.fill_preserve()
    ink(ctx, max(0.8, r * 0.35))
    ctx.restore()


def round_bezel(ctx, cx, cy, R, dy, raised, metal="metal", inset=2):
    """The iron rim of a round button of radius R: its drop shadow while it stands raised, then the bezel
    `inset` inside R and dy lower (pushed in)."""
    if raised:
        circle(ctx, cx, cy + 3, R - 1)
        set_source(ctx, "ink", 0.5)
        ctx.fill()
    circle(ctx, cx, cy + dy, R - inset)
    ctx.set_source(metal_gradient(0, cy - R, 2 * R, metal))
    ctx.fill_preserve()
    ink(ctx, OUTLINE_BOLD)


def plate(ctx, x, y, w, h, cut=10, rim="metal", face=None, seed=1, rim_w=5.0, outline=OUTLINE, rivets=True,
          texture=True, glow=None):
    """An iron plate: ink outline, bevelled rim, textured face. Returns the face rectangle."""
    ctx.save()
    chipped_rect(ctx, x, y, w, h, cut)
    ctx.set_source(metal_gradient(x, y, h, rim))
    ctx.fill_preserve()
    ink(ctx, outline)
    ix, iy, iw, ih = x + rim_w, y + rim_w, w - 2 * rim_w, h - 2 * rim_w
    chipped_rect(ctx, ix, iy, iw, ih, max(2, cut - rim_w * 0.6))
    if face is None:
        face = linear(ix, iy, ix, iy + ih, [(0, shade("metal_dark", 1.15)), (1, shade("basalt", 0.9))])
    if isinstance(face, cairo.Pattern):
        ctx.set_source(face)
    else:
        set_source(ctx, face)
    ctx.fill_preserve()
    ctx.save()
    ctx.clip_preserve()
    ctx.new_path()
    if texture:
        clip_texture(ctx, ix, iy, iw, ih, seed, "ink", alpha=0.35, base=5)
    if glow is not None:
        ctx.set_source(radial(ix + iw / 2, iy + ih * 1.1, 0, max(iw, ih) * 0.7, [(0, glow, 0.75), (1, glow, 0)]))
        ctx.paint()
    # inner shadow along the top, light along the bottom lip
    ctx.set_source(linear(0, iy, 0, iy + ih, [(0, "ink", 0.55), (0.25, "ink", 0), (0.85, "ink", 0),
                                              (1, "stone_light", 0.25)]))
    ctx.paint()
    ctx.restore()
    chipped_rect(ctx, ix, iy, iw, ih, max(2, cut - rim_w * 0.6))
    ink(ctx, 1.5, "ink", 0.9)
    # highlight line on the rim
    ctx.move_to(x + cut, y + 1.8)
    ctx.line_to(x + w - cut, y + 1.8)
    ink(ctx, 1.2, shade(rim, 1.9), 0.7)
    if rivets and h >= 40 and w >= 60:
        rr = min(3.5, rim_w * 0.55)
        for (rx, ry) in ((x + cut * 0.9 + 2, y + rim_w * 0.5 + 0.5), (x + w - cut * 0.9 - 2, y + rim_w * 0.5 + 0.5),
                         (x + cut * 0.9 + 2, y + h - rim_w * 0.5 - 0.5),
                         (x + w - cut * 0.9 - 2, y + h - rim_w * 0.5 - 0.5)):
            rivet(ctx, rx, ry, rr)
    ctx.restore()
    return ix, iy, iw, ih


def stone_slab(ctx, x, y, w, h, seed, base="stone", jag=5.0, cut=14):
    """A chipped stone slab with texture, cracks and a bevel."""
    ctx.save()
    chipped_rect(ctx, x, y, w, h, cut, seed, jag)
    path = ctx.copy_path()
    ctx.set_source(linear(0, y, 0, y + h, [(0, shade(base, 1.25)), (0.5, C(base)), (1, shade(base, 0.55))]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    clip_texture(ctx, x, y, w, h, seed, "ink", alpha=0.45, base=7, contrast=1.8, grain=0.14)
    draw.paint_noise(ctx, x, y, w, h, seed + 7, "moss", alpha=0.18, base=4, contrast=2.2)
    cracks(ctx, x, y, w, h, seed + 3, n=max(3, int(w / 120)))
    ctx.set_source(linear(0, y, 0, y + h, [(0, "stone_light", 0.35), (0.08, "stone_light", 0), (0.9, "ink", 0),
                                           (1, "ink", 0.5)]))
    ctx.paint()
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, OUTLINE_BOLD)
    ctx.restore()


# --- blood ----------------------------------------------------------------------------------------

def blob_points(cx, cy, r, rng, n=18, rough=0.35, spikes=0, spike_len=1.8):
    pts = []
    spike_at = set(rng.randint(0, n - 1) for _ in range(spikes))
    for i in range(n):
        a = 2 * math.pi * i / n + rng.uniform(-0.1, 0.1)
        rr = r * (1 + rng.uniform(-rough, rough * 0.6))
        if i in spike_at:
            rr *= rng.uniform(1.3, spike_len)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    return pts


def blood_splat(ctx, cx, cy, r, seed, color="blood", dark="blood_dark", drops=14, spikes=6, alpha=1.0,
                outline=True):
    """A splash of blood: a rough blob with spikes, satellite drops and a darker core."""
    rng = Rng(seed)
    ctx.save()
    pts = blob_points(cx, cy, r, rng, n=22, rough=0.3, spikes=spikes, spike_len=2.0)
    smooth_path(ctx, pts)
    ctx.set_source(radial(cx, cy, 0, r * 1.6, [(0, dark, alpha), (0.55, color, alpha), (1, color, alpha * 0.9)]))
    ctx.fill_preserve()
    if outline:
        ink(ctx, OUTLINE_THIN, "blood_dark", alpha)
    else:
        ctx.new_path()
    for _ in range(drops):
        a = rng.uniform(0, 2 * math.pi)
        d = r * rng.uniform(1.15, 2.1)
        dr = r * rng.uniform(0.03, 0.12)
        x, y = cx + math.cos(a) * d, cy + math.sin(a) * d
        ellipse(ctx, x, y, dr * rng.uniform(1.0, 1.8), dr, a)
        set_source(ctx, color, alpha)
        ctx.fill()
    # wet highlight
    ellipse(ctx, cx - r * 0.3, cy - r * 0.35, r * 0.25, r * 0.1, -0.5)
    set_source(ctx, "blood_bright", 0.35 * alpha)
    ctx.fill()
    ctx.restore()


def drips(ctx, x0, x1, y, seed, max_len=40.0, n=6, width=8.0, color="blood", alpha=1.0):
    """Blood drips hanging down from a horizontal edge at y: a thin run ending in a drop."""
    rng = Rng(seed)
    ctx.save()
    for _ in range(n):
        x = rng.uniform(x0, x1)
        L = rng.uniform(0.3, 1.0) * max_len
        wd = width * rng.uniform(0.6, 1.1)
        run = wd * 0.32
        bulb = wd * 0.55
        ctx.move_to(x - wd, y - 2)
        ctx.curve_to(x - wd * 0.4, y + 2, x - run, y + L * 0.2, x - run, y + L * 0.55)
        ctx.line_to(x - run * 0.9, y + L - bulb * 0.8)
        ctx.curve_to(x - bulb * 1.1, y + L - bulb * 0.3, x - bulb, y + L + bulb, x, y + L + bulb)
        ctx.curve_to(x + bulb, y + L + bulb, x + bulb * 1.1, y + L - bulb * 0.3, x + run * 0.9, y + L - bulb * 0.8)
        ctx.line_to(x + run, y + L * 0.55)
        ctx.curve_to(x + run, y + L * 0.2, x + wd * 0.4, y + 2, x + wd, y - 2)
        ctx.close_path()
        set_source(ctx, color, alpha)
        ctx.fill_preserve()
        ink(ctx, 1.0, "blood_dark", alpha * 0.8)
        circle(ctx, x - bulb * 0.3, y + L + bulb * 0.2, bulb * 0.25)
        set_source(ctx, "blood_bright", 0.55 * alpha)
        ctx.fill()
    ctx.restore()


# --- icons ----------------------------------------------------------------------------------------

def skull(ctx, cx, cy, s, fill="bone", line="ink", eyes="ink", jaw=True, outline=OUTLINE):
    """A cartoon skull of height ~s centred at (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    k = s / 100.0
    ctx.scale(k, k)
    ctx.move_to(-40, -10)
    ctx.curve_to(-44, -50, 44, -50, 40, -10)
    ctx.curve_to(40, 8, 30, 14, 26, 20)
    ctx.line_to(26, 34 if jaw else 26)
    ctx.line_to(-26, 34 if jaw else 26)
    ctx.line_to(-26, 20)
    ctx.curve_to(-30, 14, -40, 8, -40, -10)
    ctx.close_path()
    path = ctx.copy_path()
    ctx.set_source(radial(-10, -25, 2, 60, [(0, shade(fill, 1.3)), (0.6, C(fill)), (1, shade(fill, 0.6))]))
    ctx.fill()
    ctx.append_path(path)
    ink(ctx, outline / k, line)
    for sx in (-1, 1):
        ctx.move_to(sx * 6, -8)
        ctx.curve_to(sx * 8, -24, sx * 30, -24, sx * 28, -6)
        ctx.curve_to(sx * 26, 4, sx * 10, 6, sx * 6, -8)
        ctx.close_path()
        set_source(ctx, eyes)
        ctx.fill()
    polygon(ctx, [(0, 2), (-6, 14), (6, 14)])
    set_source(ctx, eyes)
    ctx.fill()
    if jaw:
        for tx in (-13, 0, 13):
            ctx.move_to(tx, 22)
            ctx.line_to(tx, 34)
        ink(ctx, 3.0 / max(k, 0.3) * k if k < 1 else 3.0, line)
    ctx.restore()


def spokes(ctx, cx, cy, r0, r1):
    """Add the four spokes of a crosshair, from radius r0 out to r1, to the current path."""
    for a in range(4):
        ang = a * math.pi / 2
        ctx.move_to(cx + math.cos(ang) * r0, cy + math.sin(ang) * r0)
        ctx.line_to(cx + math.cos(ang) * r1, cy + math.sin(ang) * r1)


def crosshair_mark(ctx, cx, cy, r, spoke, widths, color="blood_bright", inset=0):
    """A ring of radius r with four spokes from spoke[0] out to spoke[1], each stroked wide in ink
    (widths[0]) and then narrow in `color` (widths[1]); the coloured spokes are `inset` shorter at both ends."""
    circle(ctx, cx, cy, r)
    ink(ctx, widths[0])
    circle(ctx, cx, cy, r)
    ink(ctx, widths[1], color)
    spokes(ctx, cx, cy, spoke[0], spoke[1])
    ink(ctx, widths[0])
    spokes(ctx, cx, cy, spoke[0] + inset, spoke[1] - inset)
    ink(ctx, widths[1], color)


def star_points(cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append((cx + math.cos(a) * r, cy + math.sin(a) * r))
    return pts


def star(ctx, cx, cy, r, lit=True, outline=OUTLINE, seed=0):
    """The reward star: gold and glowing when earned, a cracked stone star when not."""
    ctx.save()
    pts = star_points(cx, cy, r, r * 0.48)
    if lit:
        draw.glow(ctx, cx, cy, r * 1.25, "fire_yellow", 0.45)
    # rounded star via a thick stroke of the same colour
    polygon(ctx, pts)
    if lit:
        g = radial(cx - r * 0.25, cy - r * 0.3, r * 0.05, r * 1.1, [(0, "fire_white"), (0.35, "gold_light"),
                                                                      (0.8, "gold"), (1, shade("gold", 0.6))])
    else:
        g = radial(cx - r * 0.25, cy - r * 0.3, r * 0.05, r * 1.1, [(0, "stone_light"), (0.6, "stone"),
                                                                      (1, "stone_dark")])
    ctx.set_source(g)
    ctx.fill_preserve()
    ink(ctx, outline)
    # facets
    for i in range(0, 10, 2):
        ctx.move_to(cx, cy)
        ctx.line_to(*pts[i])
    ink(ctx, outline * 0.35, "ink", 0.35)
    if lit:
        polygon(ctx, [pts[9], pts[0], (cx, cy)])
        set_source(ctx, "fire_white", 0.45)
        ctx.fill()
    else:
        ctx.save()
        polygon(ctx, pts)
        ctx.clip()
        cracks(ctx, cx - r, cy - r, 2 * r, 2 * r, seed + 11, n=2, alpha=0.7, width=max(1.0, r * 0.04))
        ctx.restore()
    ctx.restore()


def padlock(ctx, cx, cy, s, seed=0):
    """A heavy rusty padlock of height ~s centred at (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    k = s / 100.0
    ctx.scale(k, k)
    # shackle
    ctx.new_sub_path()
    ctx.arc(0, -14, 26, math.pi, 2 * math.pi)
    ctx.line_to(26, 0)
    ctx.line_to(15, 0)
    ctx.line_to(15, -14)
    ctx.arc_negative(0, -14, 15, 2 * math.pi, math.pi)
    ctx.line_to(-15, 0)
    ctx.line_to(-26, 0)
    ctx.close_path()
    ctx.set_source(linear(-26, 0, 26, 0, [(0, shade("metal", 0.6)), (0.3, "metal_light"), (1, "metal_dark")]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.9)
    # body
    rounded_rect(ctx, -36, -6, 72, 56, 9)
    body = ctx.copy_path()
    ctx.set_source(linear(0, -6, 0, 50, [(0, "gold_light"), (0.35, "gold"), (1, shade("rust", 0.7))]))
    ctx.fill()
    ctx.save()
    ctx.append_path(body)
    ctx.clip()
    draw.paint_noise(ctx, -36, -6, 72, 56, seed + 5, "rust", alpha=0.6, base=4, contrast=2.0)
    draw.grain(ctx, -36, -6, 72, 56, seed + 6, amount=0.15)
    ctx.restore()
    ctx.append_path(body)
    ink(ctx, OUTLINE / k)
    # keyhole
    circle(ctx, 0, 14, 7)
    polygon(ctx, [(-4, 16), (4, 16), (6, 34), (-6, 34)])
    set_source(ctx, "ink")
    ctx.fill()
    for sx in (-26, 26):
        rivet(ctx, sx, 4, 3.2, "gold_light")
        rivet(ctx, sx, 40, 3.2, "gold_light")
    ctx.restore()


def gear(ctx, cx, cy, r, teeth=8, fill="metal_light"):
    ctx.save()
    pts = []
    for i in range(teeth * 4):
        a = 2 * math.pi * i / (teeth * 4)
        rr = r if (i % 4) in (1, 2) else r * 0.78
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    polygon(ctx, pts)
    circle(ctx, cx, cy, r * 0.33)
    ctx.set_fill_rule(cairo.FILL_RULE_EVEN_ODD)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.3, 0, r * 1.3, [(0, shade(fill, 1.5)), (0.6, C(fill)),
                                                                    (1, shade(fill, 0.45))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE)
    ctx.restore()


def bullet_icon(ctx, x, y, w, h):
    """An upright cartridge in the box (x, y, w, h)."""
    ctx.save()
    bw = w * 0.55
    bx = x + (w - bw) / 2
    ctx.move_to(bx, y + h)
    ctx.line_to(bx, y + h * 0.42)
    ctx.curve_to(bx, y + h * 0.12, x + w / 2, y, x + w / 2, y)
    ctx.curve_to(x + w / 2, y, bx + bw, y + h * 0.12, bx + bw, y + h * 0.42)
    ctx.line_to(bx + bw, y + h)
    ctx.close_path()
    ctx.set_source(linear(bx, 0, bx + bw, 0, [(0, shade("gold", 0.6)), (0.35, "gold_light"), (1, shade("gold", 0.5))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE_THIN + 0.5)
    ctx.move_to(bx, y + h * 0.45)
    ctx.line_to(bx + bw, y + h * 0.45)
    ink(ctx, OUTLINE_THIN)
    ctx.restore()


def heart(ctx, cx, cy, s, fill="blood_bright"):
    ctx.save()
    ctx.translate(cx, cy)
    k = s / 100.0
    ctx.scale(k, k)
    ctx.move_to(0, 40)
    ctx.curve_to(-60, -5, -40, -50, 0, -22)
    ctx.curve_to(40, -50, 60, -5, 0, 40)
    ctx.close_path()
    ctx.set_source(radial(-15, -20, 2, 60, [(0, shade(fill, 1.5)), (0.5, C(fill)), (1, "blood_dark")]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k)
    ellipse(ctx, -20, -18, 9, 5, -0.6)
    set_source(ctx, "fire_white", 0.6)
    ctx.fill()
    ctx.restore()


def coin(ctx, cx, cy, r):
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.3, 0, r * 1.2, [(0, "fire_white"), (0.3, "gold_light"),
                                                                   (1, shade("gold", 0.55))]))
    ctx.fill_preserve()
    ink(ctx, max(1.5, r * 0.16))
    circle(ctx, cx, cy, r * 0.68)
    ink(ctx, max(1.0, r * 0.09), shade("gold", 0.5))
    skull(ctx, cx, cy + r * 0.05, r * 0.95, fill="gold", eyes=shade("gold", 0.35), line=shade("gold", 0.35),
          outline=max(0.8, r * 0.08), jaw=False)
    ctx.restore()


def grenade_icon(ctx, cx, cy, s, body="rot_dark", band=None):
    """A pineapple grenade of height ~s."""
    ctx.save()
    ctx.translate(cx, cy)
    k = s / 100.0
    ctx.scale(k, k)
    ellipse(ctx, 0, 12, 30, 38)
    path = ctx.copy_path()
    ctx.set_source(radial(-10, 0, 2, 50, [(0, shade(body, 1.6)), (0.6, C(body)), (1, shade(body, 0.4))]))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    for gy in range(-26, 56, 13):
        ctx.move_to(-34, gy)
        ctx.line_to(34, gy)
    for gx in range(-30, 34, 13):
        ctx.move_to(gx, -30)
        ctx.line_to(gx, 54)
    ink(ctx, 1.6 / k if k < 1 else 1.6, "ink", 0.55)
    if band:
        ctx.rectangle(-34, 4, 68, 12)
        set_source(ctx, band)
        ctx.fill()
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, OUTLINE / k)
    # fuse head and lever
    ctx.rectangle(-11, -36, 22, 12)
    ctx.set_source(linear(-11, 0, 11, 0, [(0, "metal_dark"), (0.4, "metal_light"), (1, "metal_dark")]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.8)
    ctx.move_to(8, -34)
    ctx.curve_to(26, -36, 34, -24, 30, 0)
    ctx.line_to(24, 0)
    ctx.curve_to(26, -20, 20, -28, 8, -26)
    ctx.close_path()
    ctx.set_source(linear(0, -36, 0, 0, [(0, "metal_light"), (1, "metal")]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.7)
    circle(ctx, -16, -34, 8)
    ink(ctx, 3.0, "metal_light")
    ctx.restore()


def plane_icon(ctx, cx, cy, s, angle=0.0, body="metal", bombs=True):
    """A bomber seen from above, nose up (+ angle), length ~s."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    k = s / 100.0
    ctx.scale(k, k)
    # wings
    polygon(ctx, [(-4, -14), (-50, 8), (-50, 16), (-4, 8), (4, 8), (50, 16), (50, 8), (4, -14)])
    ctx.set_source(linear(0, -14, 0, 16, [(0, shade(body, 1.4)), (1, shade(body, 0.6))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.8)
    polygon(ctx, [(-3, 32), (-20, 44), (-20, 48), (20, 48), (20, 44), (3, 32)])
    ctx.set_source(linear(0, 32, 0, 48, [(0, shade(body, 1.3)), (1, shade(body, 0.6))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.8)
    # fuselage
    ctx.move_to(0, -50)
    ctx.curve_to(10, -44, 9, -10, 7, 40)
    ctx.line_to(-7, 40)
    ctx.curve_to(-9, -10, -10, -44, 0, -50)
    ctx.close_path()
    ctx.set_source(linear(-9, 0, 9, 0, [(0, shade(body, 0.6)), (0.4, shade(body, 1.5)), (1, shade(body, 0.5))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.8)
    ellipse(ctx, 0, -34, 3.5, 8)
    set_source(ctx, "plasma", 0.9)
    ctx.fill()
    # a red roundel on each wing
    for sx in (-1, 1):
        circle(ctx, sx * 30, 6, 5)
        set_source(ctx, "blood_bright")
        ctx.fill_preserve()
        ink(ctx, 1.5)
    ctx.restore()


def bomb_shape(ctx, cx, cy, s, angle=0.0, body="metal_dark", stripe=None):
    """An aerial bomb, nose pointing along +y rotated by angle, length ~s."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(angle)
    k = s / 100.0
    ctx.scale(k, k)
    ctx.move_to(0, 50)
    ctx.curve_to(18, 42, 18, 10, 16, -14)
    ctx.line_to(8, -30)
    ctx.line_to(-8, -30)
    ctx.line_to(-16, -14)
    ctx.curve_to(-18, 10, -18, 42, 0, 50)
    ctx.close_path()
    ctx.set_source(linear(-18, 0, 18, 0, [(0, shade(body, 0.6)), (0.35, shade(body, 1.9)), (1, shade(body, 0.5))]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k)
    if stripe:
        ctx.rectangle(-17.5, 14, 35, 8)
        set_source(ctx, stripe)
        ctx.fill_preserve()
        ink(ctx, 1.5 / k if k < 1 else 1.5)
    polygon(ctx, [(-8, -30), (-20, -48), (20, -48), (8, -30)])
    ctx.set_source(linear(0, -48, 0, -30, [(0, "metal_light"), (1, "metal")]))
    ctx.fill_preserve()
    ink(ctx, OUTLINE / k * 0.8)
    ctx.restore()


def radiation(ctx, cx, cy, r, fill="fire_yellow", mark="ink"):
    ctx.save()
    circle(ctx, cx, cy, r)
    set_source(ctx, fill)
    ctx.fill_preserve()
    ink(ctx, max(1.0, r * 0.12))
    for i in range(3):
        a0 = -math.pi / 2 + i * 2 * math.pi / 3 - math.pi / 6
        ctx.move_to(cx + math.cos(a0) * r * 0.22, cy + math.sin(a0) * r * 0.22)
        ctx.arc(cx, cy, r * 0.85, a0, a0 + math.pi / 3)
        ctx.arc_negative(cx, cy, r * 0.22, a0 + math.pi / 3, a0)
        ctx.close_path()
        set_source(ctx, mark)
        ctx.fill()
    circle(ctx, cx, cy, r * 0.14)
    set_source(ctx, mark)
    ctx.fill()
    ctx.restore()


def flame(ctx, cx, base_y, w, h, seed=0, alpha=1.0):
    """A licking flame standing on (cx, base_y)."""
    rng = Rng(seed)
    ctx.save()
    for layer, (col, sc) in enumerate((("fire_red", 1.0), ("fire_orange", 0.78), ("fire_yellow", 0.55),
                                       ("fire_white", 0.3))):
        ww, hh = w * sc, h * sc
        ctx.move_to(cx - ww / 2, base_y)
        n = 4
        for i in range(n):
            t0 = i / float(n)
            t1 = (i + 0.5) / n
            px = cx - ww / 2 + ww * t1
            py = base_y - hh * (0.55 + 0.45 * math.sin(math.pi * t1)) * rng.uniform(0.7, 1.05)
            ctx.curve_to(cx - ww / 2 + ww * t0, base_y - hh * 0.4, px - ww * 0.1, py + hh * 0.2, px, py)
            ctx.curve_to(px + ww * 0.05, py + hh * 0.3, cx - ww / 2 + ww * (i + 1) / n, base_y - hh * 0.3,
                         cx - ww / 2 + ww * (i + 1) / n, base_y - hh * 0.25 if i < n - 1 else base_y)
        ctx.close_path()
        set_source(ctx, col, alpha)
        if layer == 0:
            ctx.fill_preserve()
            ink(ctx, OUTLINE_THIN, "ember", alpha)
        else:
            ctx.fill()
    ctx.restore()


def arrow(ctx, x0, y0, x1, y1, w=26.0, head=2.2, fill="bone", outline=OUTLINE_BOLD):
    """A fat comic arrow from (x0, y0) to its tip at (x1, y1)."""
    ctx.save()
    dx, dy = x1 - x0, y1 - y0
    L = math.hypot(dx, dy)
    ctx.translate(x0, y0)
    ctx.rotate(math.atan2(dy, dx))
    hl = w * head
    polygon(ctx, [(0, -w / 2), (L - hl, -w / 2), (L - hl, -w * 1.15), (L, 0), (L - hl, w * 1.15), (L - hl, w / 2),
                  (0, w / 2)])
    ctx.set_source(linear(0, -w, 0, w, [(0, shade(fill, 1.2)), (0.5, C(fill)), (1, shade(fill, 0.6))]))
    ctx.fill_preserve()
    ink(ctx, outline)
    ctx.restore()


def share_icon(ctx, cx, cy, s, fill="shirt_white"):
    """Three linked nodes: the generic share symbol."""
    ctx.save()
    k = s / 100.0
    pts = [(cx + 28 * k, cy - 30 * k), (cx - 30 * k, cy), (cx + 28 * k, cy + 30 * k)]
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    ink(ctx, 16 * k, "ink")
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    ink(ctx, 8 * k, fill)
    for p in pts:
        circle(ctx, p[0], p[1], 15 * k)
        set_source(ctx, fill)
        ctx.fill_preserve()
        ink(ctx, 5 * k)
    ctx.restore()


def vignette(ctx, w, h, alpha=0.8, inner=0.45, color="ink"):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.scale(w / 2, h / 2)
    ctx.set_source(radial(0, 0, inner, 1.45, [(0, color, 0), (1, color, alpha)]))
    ctx.rectangle(-1, -1, 2, 2)
    ctx.fill()
    ctx.restore()


# --- per-pixel fields -----------------------------------------------------------------------------

def paint_field(ctx, x, y, w, h, fn):
    """Paint a computed picture over (x, y, w, h) at device resolution.

    fn(px, py) receives the point coordinates of the pixel centres (2-D numpy arrays, relative to x, y)
    and returns straight-alpha (r, g, b, a) arrays in 0..1.
    """
    import numpy as np

    scale = draw.device_scale(ctx)
    pw, ph = max(1, int(math.ceil(w * scale - 1e-6))), max(1, int(math.ceil(h * scale - 1e-6)))
    ys, xs = np.mgrid[0:ph, 0:pw].astype(np.float64)
    px, py = (xs + 0.5) / scale, (ys + 0.5) / scale
    r, g, b, a = fn(px, py)
    a = np.clip(a, 0, 1)
    ch = [np.clip(c * np.ones_like(a), 0, 1) * a for c in (r, g, b)]
    a8 = np.round(a * 255).astype(np.uint32)
    pre = [np.minimum(np.round(c * 255).astype(np.uint32), a8) for c in ch]
    argb = (a8 << 24) | (pre[0] << 16) | (pre[1] << 8) | pre[2]
    draw.paint_device(ctx, x, y, draw.argb_surface(argb), scale)


def noise_at(shape, seed, octaves=4, base=6):
    """Smooth fractal noise in 0..1 of the given (h, w) pixel shape."""
    return draw.value_noise(shape[1], shape[0], seed, octaves, base)
