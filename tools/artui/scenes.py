"""Painted scenery for the interface illustrations: skies, skylines, silhouettes, figures and comic shading.

The stage icons, the intro story, the main menu, the backdrop of the menus and the final
picture are all composed from these, so the four settings look the same wherever they appear.
"""
import math

import cairo

import uikit as K
from uikit import C, Rng, circle, ellipse, ink, linear, polygon, radial, rounded_rect, set_source, shade
from hsart import draw
from hsart.draw import smooth_path


def sky(ctx, x, y, w, h, stops):
    ctx.rectangle(x, y, w, h)
    ctx.set_source(linear(0, y, 0, y + h, stops))
    ctx.fill()


def moon(ctx, cx, cy, r, color="moon", glow="moon_glow", seed=1):
    draw.glow(ctx, cx, cy, r * 3.2, glow, 0.45)
    circle(ctx, cx, cy, r)
    ctx.set_source(radial(cx - r * 0.3, cy - r * 0.3, 0, r * 1.1, [(0, shade(color, 1.2)), (0.7, C(color)),
                                                                   (1, shade(color, 0.8))]))
    ctx.fill()
    rng = Rng(seed)
    ctx.save()
    circle(ctx, cx, cy, r)
    ctx.clip()
    for _ in range(7):
        ellipse(ctx, cx + rng.uniform(-0.7, 0.7) * r, cy + rng.uniform(-0.7, 0.7) * r, r * rng.uniform(0.08, 0.22),
                r * rng.uniform(0.06, 0.18))
        set_source(ctx, shade(color, 0.75), 0.5)
        ctx.fill()
    ctx.restore()


def ridge(ctx, x, y_base, w, bottom, seed, amp, n=10, color="ink", alpha=1.0, jag=False):
    """A silhouette ridge (hills or mountains) across w, filled down to `bottom`."""
    rng = Rng(seed)
    pts = [(x - 10, bottom)]
    for i in range(n + 1):
        px = x + w * i / float(n)
        py = y_base - amp * (0.3 + 0.7 * rng.uniform(0, 1)) * (1.0 if not jag or i % 2 else 0.45)
        pts.append((px, py))
    pts.append((x + w + 10, bottom))
    if jag:
        K.polygon(ctx, pts)
    else:
        smooth_path(ctx, pts[1:-1], close=False)
        ctx.line_to(x + w + 10, bottom)
        ctx.line_to(x - 10, bottom)
        ctx.close_path()
    set_source(ctx, color, alpha)
    ctx.fill()


def fog(ctx, x, y, w, h, seed, color="fog", alpha=0.35):
    ctx.save()
    ctx.rectangle(x, y, w, h)
    ctx.clip()
    draw.paint_noise(ctx, x, y, w, h, seed, color, alpha=alpha, base=5, contrast=1.6)
    ctx.restore()


def halftone(ctx, x, y, w, h, spacing, color="ink", alpha=0.5, fade="down"):
    """Comic halftone dots growing along `fade` (down: bigger towards the bottom)."""
    ctx.save()
    set_source(ctx, color, alpha)
    row = 0
    yy = y
    while yy < y + h:
        t = (yy - y) / float(h)
        if fade == "up":
            t = 1 - t
        r = spacing * 0.5 * t
        if r > 0.3:
            off = spacing / 2.0 if row % 2 else 0
            xx = x + off
            while xx < x + w:
                ctx.new_sub_path()
                ctx.arc(xx, yy, r, 0, 2 * math.pi)
                xx += spacing
        ctx.fill()
        yy += spacing * 0.866
        row += 1
    ctx.restore()


# --- silhouettes ----------------------------------------------------------------------------------

def tombstone(ctx, x, ground, w, h, color, kind=0, tilt=0.0):
    ctx.save()
    ctx.translate(x, ground)
    ctx.rotate(tilt)
    if kind == 0:
        ctx.move_to(-w / 2, 0)
        ctx.line_to(-w / 2, -h + w / 2)
        ctx.arc(0, -h + w / 2, w / 2, math.pi, 2 * math.pi)
        ctx.line_to(w / 2, 0)
        ctx.close_path()
    elif kind == 1:
        t = w * 0.28
        K.polygon(ctx, [(-t / 2, 0), (-t / 2, -h * 0.62), (-w / 2, -h * 0.62), (-w / 2, -h * 0.8), (-t / 2, -h * 0.8),
                        (-t / 2, -h), (t / 2, -h), (t / 2, -h * 0.8), (w / 2, -h * 0.8), (w / 2, -h * 0.62),
                        (t / 2, -h * 0.62), (t / 2, 0)])
    else:
        K.polygon(ctx, [(-w / 2, 0), (-w / 2, -h * 0.8), (-w * 0.3, -h), (w * 0.3, -h), (w / 2, -h * 0.8), (w / 2, 0)])
    set_source(ctx, color)
    ctx.fill()
    ctx.restore()


def dead_tree(ctx, x, ground, h, seed, color="ink", width=None):
    rng = Rng(seed)
    width = width or h * 0.07

    def branch(px, py, ang, L, wd, depth):
        ex, ey = px + math.cos(ang) * L, py + math.sin(ang) * L
        draw.capsule(ctx, px, py, ex, ey, wd, wd * 0.62)
        set_source(ctx, color)
        ctx.fill()
        if depth <= 0 or L < 6:
            return
        for _ in range(rng.randint(2, 3)):
            branch(ex, ey, ang + rng.uniform(-0.75, 0.75), L * rng.uniform(0.55, 0.75), wd * 0.62, depth - 1)
    # roots
    for s in (-1, 1):
        draw.capsule(ctx, x, ground - width, x + s * width * 2.2, ground, width * 0.9, width * 0.3)
        set_source(ctx, color)
        ctx.fill()
    branch(x, ground, -math.pi / 2 + rng.uniform(-0.1, 0.1), h * 0.42, width, 5)


def walker(ctx, x, ground, h, seed, color="ink", rim=None, arms="forward", lean=0.15, facing=1):
    """A shambling figure silhouette standing on (x, ground), height h; rim = light edge colour."""
    rng = Rng(seed)
    k = h / 100.0
    ph = rng.uniform(0, 1)
    hx, a1, a2 = rng.uniform(-1, 1), rng.uniform(-4, 4), rng.uniform(-4, 4)

    def body():
        ctx.save()
        ctx.translate(x, ground)
        ctx.scale(facing * k, k)
        ctx.rotate(lean)
        # legs
        sw = 9 * math.sin(ph * 6.28)
        draw.capsule(ctx, -3, -48, -6 - sw, -2, 6, 4.5)
        ctx.fill()
        draw.capsule(ctx, 3, -48, 6 + sw, -2, 6, 4.5)
        ctx.fill()
        # torso and head
        ctx.move_to(-11, -50)
        ctx.curve_to(-14, -66, -10, -80, 0, -82)
        ctx.curve_to(10, -80, 14, -66, 11, -50)
        ctx.close_path()
        ctx.fill()
        circle(ctx, 3 + hx, -89, 8.5)
        ctx.fill()
        # arms
        if arms == "forward":
            draw.capsule(ctx, 4, -76, 30, -70 + a1, 4.5, 3.5)
            ctx.fill()
            draw.capsule(ctx, -2, -74, 26, -64 + a2, 4.5, 3.5)
            ctx.fill()
        elif arms == "up":
            draw.capsule(ctx, 4, -76, 14, -104, 4.5, 3.5)
            ctx.fill()
            draw.capsule(ctx, -4, -76, -14, -102, 4.5, 3.5)
            ctx.fill()
        else:
            draw.capsule(ctx, 6, -76, 12, -48, 4.5, 3.5)
            ctx.fill()
            draw.capsule(ctx, -6, -76, -10, -50, 4.5, 3.5)
            ctx.fill()
        ctx.restore()
    rim_lit(ctx, lambda c: body(), color, rim, 1.8 * k, -1.0 * k, 0.9)
    # eyes
    ctx.save()
    ctx.translate(x, ground)
    ctx.scale(facing * k, k)
    ctx.rotate(lean)
    for ex in (1.5, 6.5):
        circle(ctx, ex, -90, 1.4)
    set_source(ctx, "fire_yellow", 0.9)
    ctx.fill()
    ctx.restore()


def grave_hand(ctx, x, ground, h, seed, color="ink", rim=None, tilt=0.0):
    """A clawing hand and forearm breaking out of the ground at (x, ground), height h."""
    rng = Rng(seed)
    k = h / 100.0
    curls = [rng.uniform(0.1, 0.6) for _ in range(4)]

    def shape(c):
        c.save()
        c.translate(x, ground)
        c.rotate(tilt)
        c.scale(k, k)
        draw.capsule(c, 0, 10, 2, -58, 9, 7.5)
        c.fill()
        ellipse(c, 2, -66, 12, 13)
        c.fill()
        for i, cu in enumerate(curls):
            fx = -8 + i * 5.5
            ang = -math.pi / 2 + (i - 1.5) * 0.22
            mx, my = fx + math.cos(ang) * 14, -74 + math.sin(ang) * 14
            draw.capsule(c, fx, -74, mx, my, 3.4, 3.0)
            c.fill()
            ang2 = ang + cu * (1 if i > 1 else -1)
            draw.capsule(c, mx, my, mx + math.cos(ang2) * 11, my + math.sin(ang2) * 11, 3.0, 2.2)
            c.fill()
        draw.capsule(c, -9, -62, -20, -74, 3.6, 2.6)
        c.fill()
        # clods of earth thrown up around the wrist
        c.restore()
        c.save()
        c.translate(x, ground)
        for j in range(5):
            ellipse(c, (j - 2) * 9 * k, -2 * k, 6 * k, 3.5 * k)
            c.fill()
        c.restore()
    rim_lit(ctx, shape, color, rim, 1.5 * k, -1.0 * k, 0.9)


def horde(ctx, x0, x1, ground, h, seed, n, color="ink", rim=None, facing=1):
    rng = Rng(seed)
    items = []
    for i in range(n):
        items.append((rng.uniform(x0, x1), ground + rng.uniform(-0.15, 0.15) * h, h * rng.uniform(0.8, 1.15),
                      rng.randint(1, 10 ** 6), rng.choice(["forward", "forward", "down", "up"])))
    items.sort(key=lambda t: t[1])
    for x, g, hh, sd, arms in items:
        walker(ctx, x, g, hh, sd, color, rim, arms, lean=rng.uniform(0.05, 0.3) * facing, facing=facing)


def rim_lit(ctx, shape, color, rim, dx, dy, rim_alpha=0.95):
    """Fill `shape(ctx)` (which fills its own parts) in `color`, with a crescent of `rim` light on the
    edge facing (dx, dy): the silhouette minus itself shifted away from the light."""
    set_source(ctx, color)
    shape(ctx)
    if not rim:
        return
    ctx.push_group()
    set_source(ctx, rim, rim_alpha)
    shape(ctx)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_DEST_OUT)
    ctx.translate(-dx, -dy)
    set_source(ctx, (0, 0, 0), 1.0)
    shape(ctx)
    ctx.restore()
    ctx.pop_group_to_source()
    ctx.paint()


def survivor(ctx, x, ground, h, color="ink", rim="fire_orange", facing=1, aim=0.0, light=(-1, -0.6)):
    """The player's figure: a survivor in a long tattered coat shouldering a rifle, rim-lit."""
    k = h / 100.0

    def shape(c):
        c.save()
        c.translate(x, ground)
        c.scale(facing * k, k)
        # legs apart, boots
        draw.capsule(c, -3, -44, -12, -4, 5.2, 4.2)
        c.fill()
        draw.capsule(c, 4, -44, 12, -4, 5.2, 4.2)
        c.fill()
        polygon(c, [(-18, 0), (-16, -6), (-8, -7), (-6, 0)])
        c.fill()
        polygon(c, [(8, -7), (16, -6), (21, 0), (8, 0)])
        c.fill()
        # long coat, its tattered hem blown back
        c.move_to(-9, -84)
        c.curve_to(-13, -70, -16, -52, -26, -30)
        c.line_to(-22, -26)
        c.line_to(-18, -31)
        c.line_to(-14, -25)
        c.line_to(-10, -32)
        c.line_to(-4, -36)
        c.line_to(4, -36)
        c.curve_to(8, -52, 10, -70, 10, -84)
        c.curve_to(4, -88, -4, -88, -9, -84)
        c.close_path()
        c.fill()
        # scarf tails
        c.move_to(-3, -86)
        c.curve_to(-12, -86, -18, -84, -26, -78)
        c.line_to(-22, -84)
        c.line_to(-28, -86)
        c.curve_to(-18, -92, -10, -92, -2, -90)
        c.close_path()
        c.fill()
        # head, messy hair
        circle(c, 1.5, -92, 6.8)
        c.fill()
        polygon(c, [(-6, -93), (-9, -96), (-5, -97.5), (-4, -100), (0, -99), (3, -100.5), (5, -98.5), (9, -97),
                    (8, -93)])
        c.fill()
        c.restore()
        # rifle shouldered, both arms on it
        c.save()
        c.translate(x, ground)
        c.scale(facing * k, k)
        c.translate(3, -80)
        c.rotate(-aim)
        polygon(c, [(-10, -2), (-4, -4), (6, -3), (12, -5), (50, -5), (50, -2.5), (22, -1.5), (16, 4), (10, 4),
                    (8, 1), (-2, 2), (-10, 5)])
        c.fill()
        c.rectangle(12, -9, 14, 3.5)
        c.fill()
        draw.capsule(c, -6, 4, 10, 1, 4.2, 3.4)
        c.fill()
        draw.capsule(c, -4, 2, 26, -1, 3.8, 3.2)
        c.fill()
        c.restore()
    rim_lit(ctx, shape, color, rim, light[0] * 2.4 * k / 3.8 * facing, light[1] * 2.4 * k / 3.8)


def skyline(ctx, x, w, ground, seed, hmin, hmax, color="ink", windows="fire_yellow", burning=0.0):
    rng = Rng(seed)
    bx = x
    while bx < x + w:
        bw = rng.uniform(30, 80)
        bh = rng.uniform(hmin, hmax)
        top = ground - bh
        pts = [(bx, ground), (bx, top)]
        if rng.chance(0.4):  # broken top
            for i in range(1, 4):
                pts.append((bx + bw * i / 4.0, top + rng.uniform(0, bh * 0.2)))
        pts += [(bx + bw, top + rng.uniform(0, bh * 0.1)), (bx + bw, ground)]
        K.polygon(ctx, pts)
        set_source(ctx, color)
        ctx.fill()
        if rng.chance(0.35):
            ctx.rectangle(bx + bw * 0.3, top - 14, 2, 14)
            set_source(ctx, color)
            ctx.fill()
        for wy in range(int(top + 8), int(ground - 8), 12):
            for wx in range(int(bx + 5), int(bx + bw - 6), 10):
                if rng.chance(0.12):
                    ctx.rectangle(wx, wy, 4, 6)
                    set_source(ctx, windows, rng.uniform(0.4, 0.9))
                    ctx.fill()
        if burning and rng.chance(burning):
            K.flame(ctx, bx + bw / 2, top + 4, bw * 0.6, bw * 0.8, seed=rng.randint(0, 999), alpha=0.85)
        bx += bw + rng.uniform(-4, 6)


def ferris_wheel(ctx, cx, cy, r, color="ink", bulbs="bulb", seed=3):
    rng = Rng(seed)
    ctx.save()
    circle(ctx, cx, cy, r)
    ink(ctx, r * 0.04, color)
    circle(ctx, cx, cy, r * 0.88)
    ink(ctx, r * 0.02, color)
    for i in range(12):
        a = i * math.pi / 6
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
    ink(ctx, r * 0.02, color)
    K.polygon(ctx, [(cx, cy), (cx - r * 0.55, cy + r * 1.25), (cx - r * 0.45, cy + r * 1.25), (cx, cy + r * 0.1),
                    (cx + r * 0.45, cy + r * 1.25), (cx + r * 0.55, cy + r * 1.25)])
    set_source(ctx, color)
    ctx.fill()
    for i in range(12):
        a = i * math.pi / 6 + 0.1
        px, py = cx + math.cos(a) * r, cy + math.sin(a) * r
        rounded_rect(ctx, px - r * 0.07, py, r * 0.14, r * 0.12, 2)
        set_source(ctx, color)
        ctx.fill()
    for i in range(36):
        if rng.chance(0.6):
            a = i * math.pi / 18
            circle(ctx, cx + math.cos(a) * r, cy + math.sin(a) * r, max(1.2, r * 0.018))
            set_source(ctx, bulbs, rng.uniform(0.5, 1.0))
            ctx.fill()
    ctx.restore()


def tent(ctx, cx, ground, w, h, c1="canvas_red", c2="canvas_cream", line="ink"):
    ctx.save()
    K.polygon(ctx, [(cx - w / 2, ground), (cx - w * 0.42, ground - h * 0.55), (cx, ground - h),
                    (cx + w * 0.42, ground - h * 0.55), (cx + w / 2, ground)])
    path = ctx.copy_path()
    set_source(ctx, c1)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    n = 8
    for i in range(n):
        if i % 2:
            x0 = cx - w / 2 + w * i / n
            K.polygon(ctx, [(cx, ground - h), (x0, ground), (x0 + w / n, ground)])
            set_source(ctx, c2)
            ctx.fill()
    ctx.set_source(linear(cx - w / 2, 0, cx + w / 2, 0, [(0, "ink", 0.6), (0.5, "ink", 0.0), (1, "ink", 0.7)]))
    ctx.paint()
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, K.OUTLINE, line)
    ctx.move_to(cx, ground - h)
    ctx.line_to(cx, ground - h - h * 0.15)
    ink(ctx, 3, line)
    K.polygon(ctx, [(cx, ground - h * 1.15), (cx + h * 0.12, ground - h * 1.1), (cx, ground - h * 1.05)])
    set_source(ctx, "blood_bright")
    ctx.fill()
    ctx.restore()


# --- the four settings, as full scenes filling (0, 0, w, h) ----------------------------------------

def scene_graveyard(ctx, w, h, seed=11, figures=True, with_moon=True):
    sky(ctx, 0, 0, w, h, [(0, "night_deep"), (0.55, "night"), (1, "night_blue")])
    if with_moon:
        moon(ctx, w * 0.72, h * 0.28, h * 0.13, seed=seed)
    ridge(ctx, 0, h * 0.62, w, h, seed, h * 0.12, n=7, color=shade("night_blue", 0.55))
    fog(ctx, 0, h * 0.45, w, h * 0.3, seed + 1, "fog", 0.3)
    ridge(ctx, 0, h * 0.74, w, h, seed + 2, h * 0.06, n=9, color=shade("night", 0.6))
    rng = Rng(seed + 3)
    dead_tree(ctx, w * 0.14, h * 0.78, h * 0.6, seed + 4, color=shade("night_deep", 0.8))
    for i in range(9):
        x = w * (0.08 + 0.11 * i) + rng.uniform(-10, 10)
        s = h * rng.uniform(0.09, 0.15)
        tombstone(ctx, x, h * 0.8 + rng.uniform(-4, 8), s * 0.6, s, shade("night_deep", 0.9), rng.randint(0, 2),
                  rng.uniform(-0.15, 0.15))
    ctx.rectangle(0, h * 0.8, w, h * 0.2)
    ctx.set_source(linear(0, h * 0.8, 0, h, [(0, shade("grass_night", 0.7)), (1, "earth_dark")]))
    ctx.fill()
    if figures:
        horde(ctx, w * 0.05, w * 0.55, h * 0.93, h * 0.3, seed + 5, 6, color="ink", rim="moon_glow")
    fog(ctx, 0, h * 0.82, w, h * 0.18, seed + 6, "fog_light", 0.25)


def scene_city(ctx, w, h, seed=21, figures=True):
    sky(ctx, 0, 0, w, h, [(0, "ink"), (0.5, "city_sky"), (0.85, shade("city_glow", 0.7)), (1, "city_glow")])
    draw.glow(ctx, w * 0.6, h * 0.85, w * 0.5, "fire_orange", 0.35)
    skyline(ctx, -20, w + 40, h * 0.78, seed, h * 0.2, h * 0.45, color=shade("city_sky", 0.6), windows="fire_orange",
            burning=0.2)
    skyline(ctx, -20, w + 40, h * 0.84, seed + 1, h * 0.1, h * 0.3, color="ink", windows="fire_yellow", burning=0.0)
    # hospital sign: a red cross on the nearest block
    cx, cy = w * 0.78, h * 0.6
    for (rw, rh) in ((h * 0.12, h * 0.04), (h * 0.04, h * 0.12)):
        ctx.rectangle(cx - rw / 2, cy - rh / 2, rw, rh)
    set_source(ctx, "siren_red", 0.9)
    ctx.fill()
    draw.glow(ctx, cx, cy, h * 0.12, "siren_red", 0.4)
    ctx.rectangle(0, h * 0.84, w, h * 0.16)
    ctx.set_source(linear(0, h * 0.84, 0, h, [(0, "concrete_dark"), (1, "ink")]))
    ctx.fill()
    if figures:
        horde(ctx, w * 0.05, w * 0.6, h * 0.95, h * 0.3, seed + 5, 6, color="ink", rim="fire_orange")
    fog(ctx, 0, h * 0.6, w, h * 0.4, seed + 6, "smoke_light", 0.25)


def scene_carnival(ctx, w, h, seed=31, figures=True):
    sky(ctx, 0, 0, w, h, [(0, "ink"), (0.6, "carnival_sky"), (1, shade("carnival_green", 0.45))])
    moon(ctx, w * 0.2, h * 0.22, h * 0.08, color="toxic", glow="carnival_green", seed=seed)
    ferris_wheel(ctx, w * 0.68, h * 0.42, h * 0.3, color=shade("carnival_sky", 0.4), seed=seed)
    tent(ctx, w * 0.3, h * 0.82, w * 0.38, h * 0.42, "canvas_red", "canvas_cream")
    tent(ctx, w * 0.9, h * 0.84, w * 0.25, h * 0.26, "carnival_purple", "canvas_cream")
    # bulb strings
    for (x0, x1, y) in ((0, w * 0.3, h * 0.45), (w * 0.3, w * 0.9, h * 0.52)):
        ctx.move_to(x0, y)
        ctx.curve_to(x0 + (x1 - x0) * 0.3, y + h * 0.08, x0 + (x1 - x0) * 0.7, y + h * 0.08, x1, y)
        ink(ctx, 1.5, "ink")
        for i in range(1, 12):
            t = i / 12.0
            bx = x0 + (x1 - x0) * t
            by = y + h * 0.08 * 0.75 * 4 * t * (1 - t)
            circle(ctx, bx, by + 2, max(1.5, h * 0.008))
            set_source(ctx, "bulb", 0.9 if i % 3 else 0.3)
            ctx.fill()
    ctx.rectangle(0, h * 0.82, w, h * 0.18)
    ctx.set_source(linear(0, h * 0.82, 0, h, [(0, shade("earth", 0.6)), (1, "ink")]))
    ctx.fill()
    if figures:
        horde(ctx, w * 0.05, w * 0.55, h * 0.94, h * 0.3, seed + 5, 5, color="ink", rim="carnival_green")
    fog(ctx, 0, h * 0.7, w, h * 0.3, seed + 6, "carnival_green", 0.2)


def scene_hell(ctx, w, h, seed=41, figures=True):
    sky(ctx, 0, 0, w, h, [(0, "ink"), (0.45, "hell_sky"), (0.8, "hell_red"), (1, "lava")])
    draw.glow(ctx, w * 0.5, h * 0.95, w * 0.6, "lava", 0.45)
    ridge(ctx, 0, h * 0.55, w, h, seed, h * 0.35, n=9, color="basalt", jag=True)
    ridge(ctx, 0, h * 0.72, w, h, seed + 1, h * 0.15, n=13, color=shade("basalt", 0.6), jag=True)
    # lava river
    ctx.move_to(0, h * 0.84)
    ctx.curve_to(w * 0.3, h * 0.78, w * 0.6, h * 0.92, w, h * 0.82)
    ctx.line_to(w, h * 0.9)
    ctx.curve_to(w * 0.6, h * 0.98, w * 0.3, h * 0.86, 0, h * 0.92)
    ctx.close_path()
    ctx.set_source(linear(0, h * 0.8, 0, h * 0.95, [(0, "fire_yellow"), (0.5, "lava"), (1, "lava_dark")]))
    ctx.fill()
    ctx.rectangle(0, h * 0.92, w, h * 0.08)
    set_source(ctx, "basalt")
    ctx.fill()
    rng = Rng(seed + 3)
    for i in range(5):
        K.flame(ctx, rng.uniform(0, w), h * 0.8 + rng.uniform(0, h * 0.1), h * 0.08, h * 0.16, seed=i, alpha=0.85)
    if figures:
        horde(ctx, w * 0.05, w * 0.6, h * 0.97, h * 0.32, seed + 5, 5, color="ink", rim="lava")
    fog(ctx, 0, h * 0.3, w, h * 0.5, seed + 6, "smoke", 0.3)


SCENES = [scene_graveyard, scene_city, scene_carnival, scene_hell]
