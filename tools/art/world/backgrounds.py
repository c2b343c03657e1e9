"""Backgrounds: "background_01".."background_16", each its own sheet.

Pictures are 1138 x 720 points so that wide (up to 16:9) and tall (960 x 720)
canvases stay covered when the picture is centred. The 960 x 640 layout sits
in the middle: layout y maps to picture y = 40 + (640 - y), so the walking
band (layout y 40..420) is picture y 260..640; the horizon sits just above it.
"""
import math

from hsart import Sheet
from hsart import draw as D
from hsart import palette, style

from .rig import lerp

BW, BH = 1138, 720
HORIZON = 250.0


def ly(y):
    """Picture y of a layout y."""
    return 40 + (640 - y)


# ---- building blocks --------------------------------------------------------------------------------

def sky(ctx, top, bottom, mid=None):
    stops = [(0, top), (1, bottom)] if mid is None else [(0, top), (0.6, mid), (1, bottom)]
    ctx.set_source(D.linear(0, 0, 0, HORIZON + 30, stops))
    ctx.rectangle(0, 0, BW, HORIZON + 40)
    ctx.fill()


def stars(ctx, seed, n=80, alpha=0.8, ymax=HORIZON - 40):
    r = D.Rng(seed)
    for _ in range(n):
        D.circle(ctx, r.uniform(0, BW), r.uniform(0, ymax), r.uniform(0.5, 1.4))
        style.fill(ctx, "moon", r.uniform(0.3, alpha))


def moon(ctx, x, y, r, color="moon", glow="moon_glow", craters=True):
    D.glow(ctx, x, y, r * 5, glow, 0.35)
    D.glow(ctx, x, y, r * 2, glow, 0.5)
    D.circle(ctx, x, y, r)
    style.fill(ctx, color)
    if craters:
        rr = D.Rng(int(x))
        for _ in range(6):
            D.circle(ctx, x + rr.uniform(-r * 0.6, r * 0.6), y + rr.uniform(-r * 0.6, r * 0.6), rr.uniform(r * 0.08, r * 0.2))
            style.fill(ctx, palette.shade(color, 0.85), 0.7)


def ground(ctx, near, far, seed, texture="earth_dark", top=HORIZON):
    ctx.set_source(D.linear(0, top, 0, BH, [(0, far), (0.35, palette.mix(far, near, 0.6)), (1, near)]))
    ctx.rectangle(0, top, BW, BH - top)
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, top, BW, BH - top)
    ctx.clip()
    D.paint_noise(ctx, 0, top, BW, BH - top, seed, texture, 0.45, 5, 5, 1.6)
    ctx.restore()


def clutter(ctx, seed, colors, n=140, top=HORIZON + 20, sizes=(1.5, 6), alpha=0.8):
    """Small stones, tufts and debris scattered in perspective (bigger nearer)."""
    r = D.Rng(seed)
    for _ in range(n):
        y = r.uniform(top, BH)
        k = (y - top) / (BH - top)
        x = r.uniform(0, BW)
        s = lerp(sizes[0], sizes[1], k)
        D.ellipse(ctx, x, y, s * r.uniform(1, 2), s * 0.6)
        style.fill(ctx, r.choice(colors), alpha)


def tufts(ctx, seed, color, n=90, top=HORIZON + 10):
    r = D.Rng(seed)
    for _ in range(n):
        y = r.uniform(top, BH)
        k = (y - top) / (BH - top)
        x = r.uniform(0, BW)
        h = lerp(3, 14, k)
        for j in range(3):
            ctx.move_to(x + j * 2 - 2, y)
            ctx.line_to(x + j * 3 - 3 + r.uniform(-2, 2), y - h * r.uniform(0.6, 1))
        style.ink(ctx, lerp(0.8, 1.8, k), color, 0.9)


def fog(ctx, y, h, seed, color="fog", alpha=0.35):
    """A drifting fog bank, soft at its top and bottom edges."""
    ctx.push_group()
    style.set_source(ctx, color, alpha * 0.8)
    ctx.paint()
    D.paint_noise(ctx, 0, y, BW, h, seed, color, min(1.0, alpha * 1.6), 4, 4, 2.2)
    pat = ctx.pop_group()
    ctx.set_source(pat)
    ctx.mask(D.linear(0, y, 0, y + h, [(0, "ink", 0), (0.5, "ink", 1), (1, "ink", 0)]))


def stain(ctx, cx, cy, rx, ry, seed, color, alpha=0.6):
    """A cloudy stain (blood, soot, moss) fading out at its rim."""
    import cairo

    ctx.push_group()
    D.paint_noise(ctx, cx - rx, cy - ry, 2 * rx, 2 * ry, seed, color, 1.0, 4, 4, 2.5)
    pat = ctx.pop_group()
    m = D.radial(0, 0, 0, rx, [(0, "ink", alpha), (0.6, "ink", alpha * 0.7), (1, "ink", 0)])
    k = rx / ry
    m.set_matrix(cairo.Matrix(1, 0, 0, k, -cx, -cy * k))
    ctx.set_source(pat)
    ctx.mask(m)


def vignette(ctx, strength=0.6):
    g = D.radial(BW / 2, BH * 0.55, BH * 0.35, BW * 0.75, [(0, "ink", 0), (1, "ink", strength)])
    ctx.set_source(g)
    ctx.paint()


def finish(ctx, seed, vig=0.6):
    vignette(ctx, vig)
    D.grain(ctx, 0, 0, BW, BH, seed, 0.06, "ink")


def ridge(ctx, base, amp, seed, color, step=40, jag=0.5, top_fn=None):
    """A silhouette ridge (hills, mountains, rooftops) filled down to the horizon."""
    r = D.Rng(seed)
    ctx.move_to(0, base + 60)
    x = -20
    while x < BW + 40:
        y = base - amp * (0.5 + 0.5 * math.sin(x * 0.007 + seed)) * r.uniform(1 - jag, 1)
        ctx.line_to(x, y)
        x += step * r.uniform(0.6, 1.4)
    ctx.line_to(BW + 40, base + 60)
    ctx.close_path()
    style.fill(ctx, color)


def tree_sil(ctx, x, base, h, color, seed, w=1.0):
    r = D.Rng(seed)

    def br(x0, y0, ang, L, wd, d):
        x1, y1 = x0 + math.sin(math.radians(ang)) * L, y0 - math.cos(math.radians(ang)) * L
        D.capsule(ctx, x0, y0, x1, y1, wd, wd * 0.6)
        style.fill(ctx, color)
        if d:
            for da in (-30 + r.uniform(-12, 12), 26 + r.uniform(-12, 12)):
                br(x1, y1, ang + da, L * r.uniform(0.55, 0.75), wd * 0.6, d - 1)

    D.polygon(ctx, [(x - 10 * w, base), (x - 3 * w, base - h * 0.4), (x + 3 * w, base - h * 0.4), (x + 10 * w, base)])
    style.fill(ctx, color)
    br(x, base - h * 0.35, r.uniform(-8, 8), h * 0.4, 5 * w, 4)


def grave_row(ctx, y, seed, color, n=16, scale=1.0):
    r = D.Rng(seed)
    for k in range(n):
        x = r.uniform(0, BW)
        s = scale * r.uniform(0.7, 1.2)
        kind = r.randint(0, 2)
        if kind == 0:
            ctx.rectangle(x - 3 * s, y - 30 * s, 6 * s, 30 * s)
            ctx.rectangle(x - 11 * s, y - 24 * s, 22 * s, 6 * s)
        elif kind == 1:
            ctx.move_to(x - 10 * s, y)
            ctx.line_to(x - 10 * s, y - 16 * s)
            ctx.arc(x, y - 16 * s, 10 * s, math.pi, 0)
            ctx.line_to(x + 10 * s, y)
            ctx.close_path()
        else:
            D.polygon(ctx, [(x - 8 * s, y), (x - 7 * s, y - 20 * s), (x, y - 26 * s), (x + 7 * s, y - 20 * s), (x + 8 * s, y)])
        style.fill(ctx, color)


def light_shaft(ctx, x, y, w0, w1, length, color, alpha=0.25, ang=0.0):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(math.radians(ang))
    g = D.linear(0, 0, 0, length, [(0, color, alpha), (1, color, 0)])
    ctx.set_source(g)
    D.polygon(ctx, [(-w0 / 2, 0), (w0 / 2, 0), (w1 / 2, length), (-w1 / 2, length)])
    ctx.fill()
    ctx.restore()


def windows(ctx, x, y, w, h, seed, lit_color="bulb", p_lit=0.3, cell=(14, 18)):
    r = D.Rng(seed)
    cw, ch = cell
    for yy in range(int(y + 10), int(y + h - 10), ch):
        for xx in range(int(x + 8), int(x + w - 10), cw):
            if r.chance(0.85):
                lit = r.chance(p_lit)
                ctx.rectangle(xx, yy, cw * 0.5, ch * 0.55)
                style.fill(ctx, lit_color if lit else "night_deep", 0.9 if lit else 0.8)


def building(ctx, x, w, top, base, color, seed, lit="bulb", p_lit=0.25, broken=True):
    r = D.Rng(seed)
    ctx.move_to(x, base)
    ctx.line_to(x, top)
    if broken:
        xx = x
        while xx < x + w:
            xx = min(x + w, xx + r.uniform(10, 30))
            ctx.line_to(xx, top + r.uniform(-8, 18))
    else:
        ctx.line_to(x + w, top)
    ctx.line_to(x + w, base)
    ctx.close_path()
    style.fill(ctx, color)
    windows(ctx, x, top + 10, w, base - top - 10, seed, lit, p_lit)


def city_row(ctx, r, widths, heights, gaps, base, color, seed, lit, p_lit):
    """Buildings side by side across the picture from x = -20, standing on base: each one's width, height
    above the horizon and the gap after it drawn from r within the given (low, high) ranges."""
    x = -20
    while x < BW:
        w = r.uniform(*widths)
        building(ctx, x, w, HORIZON - r.uniform(*heights), base, color, int(x) + seed, lit, p_lit)
        x += w + r.uniform(*gaps)


def flames_row(ctx, x0, x1, base, h, seed, alpha=0.9):
    from .effects import flame_shape

    r = D.Rng(seed)
    x = x0
    while x < x1:
        D.glow(ctx, x, base - h * 0.4, h * 1.2, "fire_orange", 0.25)
        flame_shape(ctx, x, base, h * 0.6 * r.uniform(0.7, 1.2), h * r.uniform(0.7, 1.1), r.uniform(-6, 6), int(x), 0)
        x += r.uniform(h * 0.35, h * 0.7)


# ---- stage 1: graveyard ----------------------------------------------------------------------------

def bg01(ctx, s):
    sky(ctx, "night_deep", "night_blue", "night")
    stars(ctx, 1)
    moon(ctx, 820, 110, 58)
    ridge(ctx, HORIZON - 10, 40, 2, palette.mix("night", "night_blue", 0.4), 60)
    for k in range(7):
        tree_sil(ctx, 60 + k * 170 + (k % 2) * 40, HORIZON + 5, 150 + (k % 3) * 30, palette.shade("night", 0.8), k)
    ground(ctx, "earth_dark", palette.mix("grass_night", "night_blue", 0.3), 3, "night_deep")
    # the gate: stone pillars and an arched iron gate, standing open
    gx = 560
    for px in (gx - 150, gx + 150):
        ctx.rectangle(px - 22, 80, 44, HORIZON - 60)
        style.fill_ink(ctx, palette.mix("stone_dark", "night", 0.4), 3)
        D.polygon(ctx, [(px - 28, 80), (px, 56), (px + 28, 80)])
        style.fill_ink(ctx, palette.mix("stone", "night", 0.5), 3)
    ctx.move_to(gx - 128, 110)
    ctx.curve_to(gx - 60, 60, gx + 60, 60, gx + 128, 110)
    style.ink(ctx, 5, "ink")
    for k in range(9):
        x = gx - 120 + k * 8
        ctx.move_to(x, HORIZON + 18)
        ctx.line_to(x - k * 4, 110 + abs(k - 4) * 3)
    for k in range(9):
        x = gx + 120 - k * 8
        ctx.move_to(x, HORIZON + 18)
        ctx.line_to(x + k * 4, 110 + abs(k - 4) * 3)
    style.ink(ctx, 3, "ink")
    # walls of the cemetery on both sides
    for x0, x1 in ((0, gx - 172), (gx + 172, BW)):
        ctx.rectangle(x0, HORIZON - 36, x1 - x0, 54)
        style.fill(ctx, palette.mix("stone_dark", "night", 0.5))
        for x in range(int(x0), int(x1), 36):
            ctx.rectangle(x, HORIZON - 36, 34, 12)
        style.ink(ctx, 1.2, "ink_soft")
    grave_row(ctx, HORIZON + 30, 4, palette.mix("stone_dark", "night", 0.35), 14, 1.1)
    fog(ctx, HORIZON - 20, 120, 5, "fog", 0.35)
    # a path through the gate
    ctx.move_to(gx - 60, HORIZON + 18)
    ctx.line_to(gx + 60, HORIZON + 18)
    ctx.line_to(gx + 300, BH)
    ctx.line_to(gx - 300, BH)
    ctx.close_path()
    style.fill(ctx, "earth", 0.5)
    clutter(ctx, 6, ["stone_dark", "earth_light", "grass_dead"])
    tufts(ctx, 7, "grass_dead")
    light_shaft(ctx, 820, 110, 40, 420, 600, "moon_glow", 0.08, 25)
    finish(ctx, 8)


def bg02(ctx, s):
    sky(ctx, "night_deep", palette.mix("night_blue", "fog", 0.3), "night")
    stars(ctx, 11, 50)
    moon(ctx, 220, 90, 40)
    ridge(ctx, HORIZON - 20, 50, 12, palette.mix("night_blue", "fog", 0.25), 50)
    # yews: dark rounded cones
    r = D.Rng(13)
    for k in range(9):
        x = r.uniform(0, BW)
        h = r.uniform(90, 150)
        D.smooth_path(ctx, [(x - 26, HORIZON + 10), (x - 20, HORIZON - h * 0.5), (x, HORIZON - h), (x + 20, HORIZON - h * 0.5),
                            (x + 26, HORIZON + 10)], True, 0.5)
        style.fill(ctx, palette.mix("grass_night", "night", 0.5))
    # chapel ruins: a broken gothic wall with arched windows
    cx = 640
    col = palette.mix("stone_dark", "night_blue", 0.35)
    D.polygon(ctx, [(cx - 200, HORIZON + 20), (cx - 200, 120), (cx - 150, 90), (cx - 120, 130), (cx - 60, 40), (cx, 10),
                    (cx + 40, 60), (cx + 70, 50), (cx + 110, 110), (cx + 160, 100), (cx + 200, 160),
                    (cx + 200, HORIZON + 20)])
    style.fill_ink(ctx, col, 3)
    for k, wx in enumerate((cx - 140, cx - 40, cx + 60, cx + 150)):
        top = 120 if k in (0, 3) else 80
        ctx.move_to(wx - 22, HORIZON)
        ctx.line_to(wx - 22, top + 22)
        ctx.curve_to(wx - 22, top, wx, top - 16, wx, top - 16)
        ctx.curve_to(wx, top - 16, wx + 22, top, wx + 22, top + 22)
        ctx.line_to(wx + 22, HORIZON)
        ctx.close_path()
        style.fill(ctx, palette.mix("fog", "night_blue", 0.5), 0.9)
    D.paint_noise(ctx, cx - 200, 10, 400, HORIZON, 14, "ink", 0.35, 4, 8, 2)
    ground(ctx, "earth_dark", palette.mix("moss", "fog", 0.3), 15, "night_deep")
    grave_row(ctx, HORIZON + 26, 16, palette.mix("stone", "fog", 0.35), 12, 1.0)
    fog(ctx, HORIZON - 60, 200, 17, "fog_light", 0.45)
    fog(ctx, HORIZON + 140, 160, 18, "fog", 0.25)
    clutter(ctx, 19, ["stone_dark", "moss", "earth_light"])
    tufts(ctx, 20, "moss")
    finish(ctx, 21, 0.55)


def bg03(ctx, s):
    sky(ctx, palette.mix("night_deep", "blood_dark", 0.3), palette.mix("moon_red", "night", 0.6), "night")
    stars(ctx, 31, 40, 0.6)
    moon(ctx, 560, 130, 70, "moon_red", "blood_bright")
    # hillside with graves climbing it
    ctx.move_to(0, HORIZON + 30)
    ctx.curve_to(300, HORIZON - 120, 600, HORIZON - 40, BW, HORIZON - 100)
    ctx.line_to(BW, HORIZON + 40)
    ctx.close_path()
    style.fill(ctx, palette.mix("earth_dark", "blood_dark", 0.3))
    r = D.Rng(32)
    for k in range(26):
        x = r.uniform(0, BW)
        t = x / BW
        y = HORIZON + 30 - 150 * math.sin(t * 2.2) * 0.7 + r.uniform(0, 40)
        s2 = r.uniform(0.6, 1.0)
        ctx.rectangle(x - 3 * s2, y - 26 * s2, 6 * s2, 26 * s2)
        ctx.rectangle(x - 10 * s2, y - 20 * s2, 20 * s2, 5 * s2)
        style.fill(ctx, palette.mix("ink", "blood_dark", 0.4))
    for x, h in ((120, 220), (930, 250), (420, 160)):
        tree_sil(ctx, x, HORIZON + 40, h, "ink", int(x), 1.3)
    ground(ctx, palette.mix("earth_dark", "blood_dark", 0.2), palette.mix("earth", "moon_red", 0.25), 33, "ink")
    fog(ctx, HORIZON - 10, 110, 34, palette.mix("fog", "moon_red", 0.4), 0.3)
    clutter(ctx, 35, ["stone_dark", "earth_light", "bone_dark"])
    tufts(ctx, 36, palette.mix("grass_dead", "ink", 0.4))
    light_shaft(ctx, 560, 130, 60, 500, 620, "moon_red", 0.07)
    finish(ctx, 37, 0.65)


def bg04(ctx, s):
    sky(ctx, palette.mix("night", "fog", 0.35), palette.mix("fog_light", "stone", 0.3), palette.mix("fog", "night", 0.4))
    # dawn-grey sun behind clouds
    D.glow(ctx, 300, HORIZON - 40, 260, "fog_light", 0.45)
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 41, "stone_dark", 0.35, 4, 3, 1.8)
    ridge(ctx, HORIZON - 10, 30, 42, palette.mix("stone_dark", "fog", 0.45), 70)
    # a row of mausoleums with columns and pediments
    col = palette.mix("stone_dark", "fog", 0.2)
    for k, x in enumerate(range(40, BW, 220)):
        w, top = 150, HORIZON - 130 + (k % 2) * 24
        ctx.rectangle(x, top, w, HORIZON + 14 - top)
        style.fill_ink(ctx, col, 3)
        D.polygon(ctx, [(x - 10, top), (x + w / 2, top - 40), (x + w + 10, top)])
        style.fill_ink(ctx, palette.shade(col, 1.15), 3)
        for c in range(4):
            cx = x + 16 + c * 40
            ctx.rectangle(cx, top + 10, 10, HORIZON + 4 - top - 10)
            style.fill_ink(ctx, palette.shade(col, 1.25), 1.5)
        ctx.rectangle(x + w / 2 - 20, top + 40, 40, HORIZON + 14 - top - 40)
        style.fill(ctx, "night_deep")
        D.paint_noise(ctx, x, top - 40, w, HORIZON + 14 - top + 40, 43 + k, "moss", 0.35, 3, 4, 2)
    ground(ctx, palette.mix("earth_dark", "stone_dark", 0.4), palette.mix("stone", "fog", 0.4), 44, "ink")
    # gravel path along the row
    ctx.move_to(0, HORIZON + 40)
    ctx.line_to(BW, HORIZON + 30)
    ctx.line_to(BW, HORIZON + 110)
    ctx.line_to(0, HORIZON + 130)
    ctx.close_path()
    style.fill(ctx, "stone", 0.25)
    fog(ctx, HORIZON - 30, 140, 45, "fog_light", 0.4)
    clutter(ctx, 46, ["stone", "stone_dark", "moss"], 200)
    tufts(ctx, 47, "grass_dead")
    finish(ctx, 48, 0.5)


# ---- stage 2: city and hospital ---------------------------------------------------------------------

def bg05(ctx, s):
    sky(ctx, palette.mix("city_sky", "ink", 0.3), palette.mix("city_glow", "city_sky", 0.4), "city_sky")
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 51, "smoke", 0.6, 4, 3, 1.8)
    r = D.Rng(52)
    city_row(ctx, r, (90, 160), (120, 220), (-10, 10), HORIZON + 20, palette.mix("concrete_dark", "city_sky", 0.4), 3,
             "fire_orange", 0.2)
    # shops at street level: broken shop fronts
    for k, x in enumerate(range(0, BW, 190)):
        ctx.rectangle(x + 6, HORIZON - 70, 178, 90)
        style.fill_ink(ctx, palette.mix("brick", "city_sky", 0.3), 3)
        ctx.rectangle(x + 20, HORIZON - 50, 150, 60)
        style.fill(ctx, "night_deep")
        if k % 2 == 0:
            flames_row(ctx, x + 40, x + 160, HORIZON + 10, 60, 53 + k)
        ctx.rectangle(x + 6, HORIZON - 82, 178, 16)
        style.fill_ink(ctx, ("clown_red", "clown_blue", "clown_green", "dress_yellow", "carnival_purple", "rust")[k % 6],
                       2)
    ground(ctx, "concrete_dark", palette.mix("concrete", "city_glow", 0.25), 54, "ink")
    # road markings in perspective
    for k in range(8):
        y = HORIZON + 80 + k * k * 6
        ctx.rectangle(100 + k * 150, y, 60 + k * 8, 4 + k)
        style.fill(ctx, "dress_yellow", 0.35)
    clutter(ctx, 55, ["concrete", "brick", "metal_dark"], 180)
    flames_row(ctx, 980, 1120, HORIZON + 200, 90, 56)
    D.glow(ctx, 1050, HORIZON + 150, 260, "fire_orange", 0.25)
    finish(ctx, 57, 0.6)


def bg06(ctx, s):
    sky(ctx, "night_deep", palette.mix("night_blue", "city_glow", 0.2), "night")
    stars(ctx, 61, 30, 0.5)
    r = D.Rng(62)
    city_row(ctx, r, (70, 140), (100, 200), (0, 20), HORIZON + 10, palette.mix("concrete_dark", "night", 0.5), 7,
             "bulb", 0.12)
    # collapsed overpass: a deck broken in the middle, one end fallen into the water
    deck = palette.mix("concrete", "night", 0.4)
    for px in (120, 380, 760, 1000):
        ctx.rectangle(px - 16, 120, 32, HORIZON - 110)
        style.fill_ink(ctx, deck, 3)
    D.polygon(ctx, [(0, 100), (480, 100), (500, 122), (0, 124)])
    style.fill_ink(ctx, deck, 3)
    D.polygon(ctx, [(560, 190), (1138, 100), (1138, 124), (580, 212)])
    style.fill_ink(ctx, deck, 3)
    for k in range(6):
        ctx.move_to(490 + k * 8, 122)
        ctx.line_to(496 + k * 10, 160 + k * 6)
    style.ink(ctx, 2, "rust")
    # flood water with reflections, then the drier near ground
    ctx.set_source(D.linear(0, HORIZON, 0, HORIZON + 150, [(0, palette.mix("night_blue", "fog", 0.3)),
                                                           (1, "night_deep")]))
    ctx.rectangle(0, HORIZON, BW, 150)
    ctx.fill()
    for k in range(30):
        y = HORIZON + 8 + k * 5
        ctx.rectangle(r.uniform(0, BW), y, r.uniform(20, 90), 1.5)
        style.fill(ctx, "fog_light", 0.25)
    ctx.save()
    ctx.rectangle(0, HORIZON + 120, BW, BH)
    ctx.clip()
    ground(ctx, "concrete_dark", palette.mix("concrete", "night_blue", 0.3), 63, "ink", HORIZON + 120)
    ctx.restore()
    ctx.move_to(0, HORIZON + 130)
    for x in range(0, BW + 40, 40):
        ctx.line_to(x, HORIZON + 124 + (x % 80) * 0.1)
    ctx.line_to(BW, HORIZON + 150)
    ctx.line_to(0, HORIZON + 150)
    ctx.close_path()
    style.fill(ctx, "fog", 0.25)
    clutter(ctx, 64, ["concrete", "metal_dark", "rust"], 160, HORIZON + 140)
    fog(ctx, HORIZON - 30, 100, 65, "fog", 0.25)
    finish(ctx, 66, 0.6)


def bg07(ctx, s):
    sky(ctx, "night_deep", palette.mix("night", "hospital_green", 0.3), "night")
    stars(ctx, 71, 30, 0.5)
    # the hospital block with a red cross sign
    hx, hw = 300, 560
    ctx.rectangle(hx, 40, hw, HORIZON - 20)
    style.fill_ink(ctx, palette.mix("hospital_tile", "night", 0.55), 3)
    windows(ctx, hx, 60, hw, HORIZON - 60, 72, palette.mix("hospital_green", "bulb", 0.3), 0.25, (28, 30))
    ctx.rectangle(hx + hw / 2 - 40, HORIZON - 60, 80, 80)
    style.fill_ink(ctx, "night_deep", 3)
    D.rounded_rect(ctx, hx + hw / 2 - 30, 6, 60, 60, 6)
    style.fill_ink(ctx, "shirt_white", 3)
    ctx.rectangle(hx + hw / 2 - 8, 14, 16, 44)
    ctx.rectangle(hx + hw / 2 - 22, 28, 44, 16)
    style.fill(ctx, "siren_red")
    D.glow(ctx, hx + hw / 2, 36, 80, "siren_red", 0.3)
    for x in (0, 880):
        building(ctx, x, 260, 110, HORIZON + 10, palette.mix("concrete_dark", "night", 0.5), x + 1, "bulb", 0.1)
    ground(ctx, "concrete_dark", palette.mix("concrete", "night", 0.4), 73, "ink")
    # parking bays
    for k in range(-6, 7):
        ctx.move_to(BW / 2 + k * 60, HORIZON + 40)
        ctx.line_to(BW / 2 + k * 260, BH)
    ctx.move_to(0, HORIZON + 40)
    ctx.line_to(BW, HORIZON + 40)
    style.ink(ctx, 3, "shirt_white", 0.18)
    # the ambulance with its lights painting the ground
    ax = 860
    D.glow(ctx, ax + 40, HORIZON - 14, 220, "siren_red", 0.3)
    D.glow(ctx, ax + 90, HORIZON - 14, 220, "siren_blue", 0.25)
    D.rounded_rect(ctx, ax, HORIZON - 70, 160, 80, 8)
    style.fill_ink(ctx, "shirt_white")
    D.polygon(ctx, [(ax + 160, HORIZON - 40), (ax + 200, HORIZON - 30), (ax + 200, HORIZON + 10), (ax + 160, HORIZON + 10)])
    style.fill_ink(ctx, "shirt_white")
    ctx.rectangle(ax, HORIZON - 30, 200, 10)
    style.fill(ctx, "siren_red")
    for x in (ax + 40, ax + 160):
        D.circle(ctx, x, HORIZON + 10, 14)
        style.fill_ink(ctx, "metal_dark")
    D.rounded_rect(ctx, ax + 40, HORIZON - 80, 20, 10, 3)
    style.fill_ink(ctx, "siren_red", 2)
    D.rounded_rect(ctx, ax + 90, HORIZON - 80, 20, 10, 3)
    style.fill_ink(ctx, "siren_blue", 2)
    light_shaft(ctx, ax + 50, HORIZON - 75, 10, 300, 420, "siren_red", 0.08, -50)
    light_shaft(ctx, ax + 100, HORIZON - 75, 10, 300, 420, "siren_blue", 0.07, 40)
    clutter(ctx, 74, ["concrete", "metal_dark", "shirt_white"], 150)
    finish(ctx, 75, 0.6)


def bg08(ctx, s):
    """A hospital corridor seen down its length: walls, doors, tiled floor, flickering lights."""
    vx, vy = BW / 2, HORIZON - 40
    wall = palette.mix("hospital_green", "night", 0.45)
    ceil = palette.mix("hospital_tile", "night", 0.7)
    ctx.set_source(D.linear(0, 0, 0, vy, [(0, ceil), (1, palette.mix(ceil, "fog", 0.3))]))
    ctx.rectangle(0, 0, BW, vy)
    ctx.fill()
    # side walls
    for side in (-1, 1):
        x_edge = 0 if side < 0 else BW
        D.polygon(ctx, [(x_edge, -40), (vx + side * 120, vy - 90), (vx + side * 120, vy + 40), (x_edge, BH)])
        style.fill(ctx, wall)
    D.rounded_rect(ctx, vx - 120, vy - 90, 240, 130, 2)
    style.fill(ctx, palette.mix("night_deep", "hospital_green", 0.2))
    # doors along the walls, in perspective
    for side in (-1, 1):
        for k in range(4):
            t0 = 0.12 + k * 0.2
            t1 = t0 + 0.08
            def pt(t, h):
                x_edge = 0 if side < 0 else BW
                xx = lerp(x_edge, vx + side * 120, t)
                top = lerp(-40, vy - 90, t)
                bot = lerp(BH, vy + 40, t)
                return xx, lerp(bot, top, h)
            D.polygon(ctx, [pt(t0, 0.0), pt(t0, 0.62), pt(t1, 0.62), pt(t1, 0.0)])
            style.fill_ink(ctx, palette.mix("wood", "night", 0.4) if k % 2 else "hospital_tile", 2)
            D.polygon(ctx, [pt(t0 + 0.015, 0.45), pt(t0 + 0.015, 0.58), pt(t1 - 0.015, 0.58), pt(t1 - 0.015, 0.45)])
            style.fill(ctx, "night_deep")
    # floor: tiles in perspective
    ctx.set_source(D.linear(0, vy + 40, 0, BH, [(0, palette.mix("hospital_tile", "night", 0.5)), (1, "concrete_dark")]))
    D.polygon(ctx, [(vx - 120, vy + 40), (vx + 120, vy + 40), (BW + 600, BH + 40), (-600, BH + 40)])
    ctx.fill()
    for k in range(-12, 13):
        ctx.move_to(vx + k * 20, vy + 40)
        ctx.line_to(vx + k * 160, BH)
    for k in range(12):
        t = (k / 12) ** 2
        y = lerp(vy + 40, BH, t)
        ctx.move_to(0, y)
        ctx.line_to(BW, y)
    style.ink(ctx, 1.2, "ink", 0.3)
    # blood smear down the corridor
    stain(ctx, vx + 40, vy + 300, 260, 110, 81, "blood_dark", 0.8)
    # ceiling lights: some lit, one flickering dim
    for k, t in enumerate((0.15, 0.4, 0.62, 0.8)):
        y = lerp(0, vy - 90, t)
        w = lerp(260, 50, t)
        on = k != 1
        D.rounded_rect(ctx, vx - w / 2, y, w, lerp(14, 4, t), 3)
        style.fill_ink(ctx, "bulb" if on else "metal_dark", 2)
        if on:
            light_shaft(ctx, vx, y + 6, w, w * 2.2, lerp(520, 160, t), "fog_light", 0.12)
    fog(ctx, vy - 60, 140, 82, "hospital_green", 0.2)
    finish(ctx, 83, 0.75)


# ---- stage 3: carnival ------------------------------------------------------------------------------

def ferris_wheel(ctx, cx, cy, r, color, seed, bulbs=True, haze=None):
    """A dark wheel silhouette; `haze` lights the sky behind it so that it reads against the night."""
    if haze:
        D.glow(ctx, cx, cy, r * 1.6, haze, 0.4)
    ctx.move_to(cx - r * 0.6, HORIZON + 20)
    ctx.line_to(cx, cy)
    ctx.line_to(cx + r * 0.6, HORIZON + 20)
    style.ink(ctx, 8, color)
    for k in range(16):
        a = 2 * math.pi * k / 16 + 0.1
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
    style.ink(ctx, 2.2, color)
    D.circle(ctx, cx, cy, r)
    style.ink(ctx, 7, color)
    D.circle(ctx, cx, cy, r * 0.85)
    style.ink(ctx, 3, color)
    D.circle(ctx, cx, cy, 11)
    style.fill(ctx, color)
    # a faint rim light on the upper left keeps the edge crisp against the haze
    if haze:
        ctx.arc(cx, cy, r + 3, math.pi * 1.05, math.pi * 1.6)
        style.ink(ctx, 1.5, haze, 0.6)
    for k in range(0, 16, 2):
        a = 2 * math.pi * k / 16 + 0.1
        gx, gy = cx + math.cos(a) * r, cy + math.sin(a) * r
        D.rounded_rect(ctx, gx - 10, gy, 20, 15, 3)
        style.fill(ctx, color)
    if bulbs:
        # a few bulbs along the rim still burn; the rest are dead
        rr = D.Rng(seed)
        for k in range(24):
            a = 2 * math.pi * (k + 0.5) / 24
            bx, by = cx + math.cos(a) * r, cy + math.sin(a) * r
            if rr.chance(0.5):
                D.glow(ctx, bx, by, 9, "bulb", 0.45)
                D.circle(ctx, bx, by, 2.4)
                style.fill(ctx, "bulb")
            else:
                D.circle(ctx, bx, by, 2.0)
                style.fill(ctx, "metal_dark", 0.8)


def tent_sil(ctx, x, w, h, base, color, stripe=None):
    D.polygon(ctx, [(x, base), (x + w * 0.1, base - h * 0.55), (x + w / 2, base - h), (x + w * 0.9, base - h * 0.55),
                    (x + w, base)])
    style.fill(ctx, color)
    if stripe:
        for k in range(1, 6):
            ctx.move_to(x + w / 2, base - h)
            ctx.line_to(x + w * k / 6, base)
        style.ink(ctx, 5, stripe, 0.5)
    ctx.move_to(x + w / 2, base - h)
    ctx.line_to(x + w / 2, base - h - 24)
    style.ink(ctx, 2, color)
    D.polygon(ctx, [(x + w / 2, base - h - 24), (x + w / 2 + 16, base - h - 19), (x + w / 2, base - h - 14)])
    style.fill(ctx, color)


def bg09(ctx, s):
    sky(ctx, "night_deep", palette.mix("carnival_sky", "carnival_purple", 0.3), "carnival_sky")
    stars(ctx, 91, 60)
    moon(ctx, 160, 80, 30)
    ferris_wheel(ctx, 820, 138, 116, palette.mix("ink", "carnival_purple", 0.3), 92,
                 haze=palette.mix("carnival_green", "fog", 0.5))
    tent_sil(ctx, 60, 260, 130, HORIZON + 10, palette.mix("canvas_red", "night", 0.55), "canvas_cream")
    # the midway: two rows of dark booths with strings of bulbs
    for k, x in enumerate(range(-40, BW, 150)):
        top = HORIZON - 70
        ctx.rectangle(x, top, 130, 90)
        style.fill_ink(ctx, palette.mix(("carnival_purple", "canvas_red", "wood")[k % 3], "night", 0.5), 3)
        ctx.rectangle(x + 14, top + 24, 102, 50)
        style.fill(ctx, "night_deep")
        D.polygon(ctx, [(x - 6, top), (x + 65, top - 34), (x + 136, top)])
        style.fill_ink(ctx, palette.mix("canvas_cream", "night", 0.5), 3)
    for k in range(0, BW, 300):
        ctx.move_to(k, HORIZON - 120)
        ctx.curve_to(k + 100, HORIZON - 80, k + 200, HORIZON - 80, k + 300, HORIZON - 120)
        style.ink(ctx, 1.5, "ink")
        from .items import bulbs as bulb_row

        for j in range(10):
            t = j / 9
            x = k + 300 * t
            y = HORIZON - 120 + 40 * 4 * t * (1 - t) * 0.75
            on = j % 3 != 1
            if on:
                D.glow(ctx, x, y, 9, "bulb", 0.5)
            D.circle(ctx, x, y, 2.6)
            style.fill(ctx, "bulb" if on else "metal_dark")
    ground(ctx, palette.mix("earth_dark", "carnival_sky", 0.3), palette.mix("earth", "carnival_green", 0.15), 93, "ink")
    # scattered tickets, popcorn and straw
    clutter(ctx, 94, ["canvas_cream", "clown_red", "dress_yellow", "earth_light"], 160, sizes=(1.2, 4.5), alpha=0.45)
    fog(ctx, HORIZON - 10, 90, 95, palette.mix("fog", "carnival_green", 0.3), 0.2)
    finish(ctx, 96, 0.6)


def bg10(ctx, s):
    """Inside the big top: striped canvas walls, rings, stands, spotlights."""
    ctx.set_source(D.linear(0, 0, 0, HORIZON, [(0, palette.mix("canvas_red", "ink", 0.75)),
                                               (1, palette.mix("canvas_red", "night", 0.5))]))
    ctx.rectangle(0, 0, BW, HORIZON + 40)
    ctx.fill()
    # canvas stripes converging to the centre pole
    for k in range(-10, 11):
        ctx.move_to(BW / 2, -60)
        ctx.line_to(BW / 2 + k * 110, HORIZON + 40)
        ctx.line_to(BW / 2 + k * 110 + 55, HORIZON + 40)
        ctx.close_path()
        style.fill(ctx, palette.mix("canvas_cream", "night", 0.6), 0.5)
    ctx.rectangle(BW / 2 - 10, 0, 20, HORIZON + 20)
    style.fill_ink(ctx, "wood_dark", 3)
    # stands full of empty seats
    for row in range(5):
        y = HORIZON - 90 + row * 20
        ctx.rectangle(0, y, BW, 12)
        style.fill(ctx, palette.mix("wood", "night", 0.5 - row * 0.05))
        for x in range(0, BW, 24):
            ctx.rectangle(x + 4, y - 10, 14, 10)
        style.fill(ctx, palette.mix("canvas_red", "night", 0.6))
    # the ring
    ground(ctx, palette.mix("earth_dark", "canvas_red", 0.15), palette.mix("wood_light", "earth", 0.5), 101, "ink",
           HORIZON + 30)
    D.ellipse(ctx, BW / 2, HORIZON + 200, 520, 150)
    style.ink(ctx, 18, palette.mix("canvas_red", "night", 0.2))
    D.ellipse(ctx, BW / 2, HORIZON + 200, 520, 150)
    style.ink(ctx, 4, "gold")
    D.ellipse(ctx, BW / 2, HORIZON + 200, 500, 140)
    style.fill(ctx, palette.mix("wood_light", "dress_yellow", 0.2), 0.25)
    # spotlights sweeping down
    for x, ang, c in ((160, 30, "bulb"), (980, -28, "bulb"), (560, 4, "fire_white")):
        light_shaft(ctx, x, 20, 20, 260, 600, c, 0.16, ang)
        D.circle(ctx, x, 22, 10)
        style.fill_ink(ctx, "metal_dark", 2)
    D.ellipse(ctx, 380, HORIZON + 260, 140, 40)
    style.fill(ctx, "bulb", 0.12)
    D.ellipse(ctx, 560, HORIZON + 200, 120, 36)
    style.fill(ctx, "fire_white", 0.1)
    clutter(ctx, 102, ["wood_light", "canvas_cream", "earth_light"], 120, HORIZON + 40)
    finish(ctx, 103, 0.7)


def bg11(ctx, s):
    """Hall of mirrors: a facade of arched mirrors, ticket gates in front."""
    sky(ctx, "night_deep", palette.mix("carnival_purple", "night", 0.4), "carnival_sky")
    stars(ctx, 111, 40)
    fac = palette.mix("carnival_purple", "night", 0.45)
    ctx.rectangle(60, 40, BW - 120, HORIZON - 20)
    style.fill_ink(ctx, fac, 3)
    D.polygon(ctx, [(40, 44), (BW / 2, -10), (BW - 40, 44)])
    style.fill_ink(ctx, palette.shade(fac, 1.2), 3)
    D.rounded_rect(ctx, BW / 2 - 160, 10, 320, 40, 8)
    style.fill_ink(ctx, "gold", 3)
    for j in range(16):
        x = BW / 2 - 150 + j * 20
        D.circle(ctx, x, 30, 3)
        style.fill(ctx, "bulb" if j % 2 else "clown_red")
    # mirrors: warped reflections of the night
    for k in range(8):
        x = 90 + k * 122
        ctx.move_to(x, HORIZON)
        ctx.line_to(x, 110)
        ctx.curve_to(x, 70, x + 90, 70, x + 90, 110)
        ctx.line_to(x + 90, HORIZON)
        ctx.close_path()
        g = D.linear(x, 80, x + 90, HORIZON, [(0, palette.mix("fog_light", "carnival_purple", 0.4)),
                                              (0.5, palette.mix("night", "carnival_green", 0.3)),
                                              (1, palette.mix("fog", "night", 0.5))])
        ctx.set_source(g)
        ctx.fill_preserve()
        style.ink(ctx, 5, "gold")
        # a warped figure in each mirror
        D.ellipse(ctx, x + 45, 170 + (k % 3) * 10, 12 + (k % 3) * 8, 40 - (k % 3) * 8)
        style.fill(ctx, "ink", 0.3)
    ground(ctx, palette.mix("concrete_dark", "carnival_purple", 0.2), palette.mix("concrete", "carnival_purple", 0.3),
           112, "ink")
    # ticket gates: turnstiles in a row
    for k in range(6):
        x = 140 + k * 170
        ctx.rectangle(x, HORIZON + 10, 14, 60)
        style.fill_ink(ctx, "metal", 2)
        for a in (-30, 30, 90):
            ctx.move_to(x + 7, HORIZON + 30)
            ctx.line_to(x + 7 + math.cos(math.radians(a)) * 34, HORIZON + 30 + math.sin(math.radians(a)) * 10)
            style.ink(ctx, 3, "metal_light")
    # checkered floor in front of the hall
    for row in range(6):
        y = HORIZON + 90 + row * row * 8
        hgt = 6 + row * 6
        for k in range(-2, 30):
            if (k + row) % 2:
                ctx.rectangle(k * 48 - row * 8, y, 48, hgt)
        style.fill(ctx, "ink", 0.25)
    clutter(ctx, 113, ["canvas_cream", "clown_red", "concrete"], 100, sizes=(1.2, 4.5), alpha=0.45)
    finish(ctx, 114, 0.65)


def bg12(ctx, s):
    sky(ctx, palette.mix("carnival_sky", "ink", 0.4), palette.mix("toxic", "carnival_sky", 0.55), "carnival_sky")
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 121, "carnival_green", 0.35, 4, 3, 1.8)
    D.glow(ctx, 700, HORIZON - 50, 300, "toxic", 0.25)
    # roller-coaster: a track on trestles, broken with a car hanging
    col = palette.mix("ink", "carnival_sky", 0.25)

    def track_y(x):
        return 90 + 60 * math.sin(x * 0.009) + 30 * math.sin(x * 0.023)

    xs = list(range(-20, BW + 40, 10))
    for off in (0, 10):
        ctx.move_to(xs[0], track_y(xs[0]) + off)
        for x in xs:
            if 620 < x < 690:
                ctx.move_to(x, track_y(x) + off)
                continue
            ctx.line_to(x, track_y(x) + off)
        style.ink(ctx, 4, col)
    for x in range(0, BW, 50):
        if 620 < x < 690:
            continue
        ctx.move_to(x, track_y(x) + 10)
        ctx.line_to(x - 10, HORIZON + 20)
        ctx.move_to(x, track_y(x) + 10)
        ctx.line_to(x + 10, HORIZON + 20)
        style.ink(ctx, 3, col)
        ctx.move_to(x - 8, (track_y(x) + HORIZON) / 2)
        ctx.line_to(x + 8, (track_y(x) + HORIZON) / 2 + 20)
        style.ink(ctx, 1.5, col)
    # the car dangling from the broken end
    cx, cy = 700, track_y(700) + 40
    ctx.move_to(695, track_y(695))
    ctx.line_to(cx, cy - 16)
    style.ink(ctx, 2, col)
    D.rounded_rect(ctx, cx - 26, cy - 16, 52, 28, 6)
    style.fill(ctx, col)
    ridge(ctx, HORIZON + 5, 30, 122, palette.mix("ink", "carnival_sky", 0.4), 40, 0.8)
    ground(ctx, palette.mix("earth_dark", "carnival_green", 0.15), palette.mix("grass_dead", "toxic", 0.3), 123, "ink")
    # wreckage of a crashed car
    D.polygon(ctx, [(180, HORIZON + 70), (240, HORIZON + 40), (300, HORIZON + 52), (290, HORIZON + 84), (190, HORIZON + 90)])
    style.fill_ink(ctx, palette.mix("clown_red", "night", 0.5), 3)
    fog(ctx, HORIZON - 20, 120, 124, palette.mix("fog", "toxic", 0.5), 0.25)
    clutter(ctx, 125, ["metal_dark", "rust", "grass_dead"], 160)
    tufts(ctx, 126, palette.mix("grass_dead", "toxic", 0.3))
    finish(ctx, 127, 0.6)


# ---- stage 4: hell ----------------------------------------------------------------------------------

# crack looks: (width far, extra width near, colour, alpha) from the wide glow to the core
HOT_CRACK = ((26, 30, "lava", 0.12), (9, 10, "fire_orange", 0.3), (2.5, 4, "fire_yellow", 1.0))
# cooled seams for the walking ground: a dull red line without glow, so that the creatures stay the
# brightest things on it
COOL_CRACK = ((8, 6, "lava_dark", 0.08), (3, 2.5, "ember", 0.3), (1.0, 1.0, "hell_red", 0.22))


def lava_cracks(ctx, seed, n=5, top=HORIZON + 20, starts=(HORIZON + 20, BH - 40), layers=HOT_CRACK,
                length=(300, 700)):
    """Cracks in the rock: random walks that widen nearer the viewer, with side branches.

    They start at picture y in `starts` and never climb above `top`."""
    r = D.Rng(seed)

    def crack(x, y, ang, length, depth):
        pts = [(x, y)]
        for _ in range(int(length / 18)):
            ang += r.uniform(-35, 35)
            ang = max(-160, min(-20, ang)) if ang < 0 else max(20, min(160, ang))
            x += math.sin(math.radians(ang)) * 18
            y += math.cos(math.radians(ang)) * 18 * 0.35
            pts.append((x, max(top, y)))
        k = max(0.0, (y - HORIZON) / (BH - HORIZON))
        for w0, w1, col, a in layers:
            ctx.move_to(*pts[0])
            for p in pts[1:]:
                ctx.line_to(*p)
            ctx.set_line_width((w0 + w1 * k) * (0.6 if depth else 1.0))
            style.set_source(ctx, col, a)
            ctx.set_line_join(1)
            ctx.set_line_cap(1)
            ctx.stroke()
        if depth < 1:
            for p in pts[2::3]:
                crack(p[0], p[1], r.choice([-1, 1]) * r.uniform(50, 130), length * 0.35, depth + 1)

    for i in range(n):
        crack(r.uniform(-40, BW), r.uniform(*starts), r.choice([-1, 1]) * r.uniform(60, 120), r.uniform(*length), 0)


def horizon_lava(ctx, seed, y=HORIZON + 1, h=12):
    """A far river of lava along the foot of the mountains: the heat of the stage stays on the horizon."""
    r = D.Rng(seed)
    # its light on the rock above
    ctx.set_source(D.linear(0, y - 80, 0, y, [(0, "lava", 0), (1, "lava", 0.3)]))
    ctx.rectangle(0, y - 80, BW, 80)
    ctx.fill()
    xs = list(range(-20, BW + 41, 28))
    banks = [(x, y - h / 2 + r.uniform(-3, 1.5)) for x in xs]
    banks += [(x, y + h / 2 + r.uniform(-1.5, 2)) for x in reversed(xs)]
    D.polygon(ctx, banks)
    ctx.set_source(D.linear(0, y - h / 2 - 3, 0, y + h / 2 + 2, [(0, "lava_dark"), (0.35, "fire_yellow"),
                                                                   (0.7, "lava"), (1, "lava_dark")]))
    ctx.fill()
    # crusts drifting on it
    for _ in range(22):
        D.ellipse(ctx, r.uniform(0, BW), y + r.uniform(-1.5, 2.5), r.uniform(6, 24), r.uniform(1.0, 2.2))
        style.fill(ctx, "basalt", 0.85)
    # a little of its light spills on the near bank and dies out before the walking ground
    ctx.set_source(D.linear(0, y + h / 2, 0, y + h / 2 + 16, [(0, "lava_dark", 0.45), (1, "lava_dark", 0)]))
    ctx.rectangle(0, y + h / 2 - 2, BW, 18)
    ctx.fill()


def bottom_lava(ctx, seed, n=3):
    """Hot cracks along the very bottom edge, below the walking band, fading in from above."""
    top = ly(40) + 4
    ctx.push_group()
    lava_cracks(ctx, seed, n, top, (top + 24, BH + 10), HOT_CRACK, (260, 520))
    pat = ctx.pop_group()
    ctx.set_source(pat)
    ctx.mask(D.linear(0, top, 0, top + 40, [(0, "ink", 0), (1, "ink", 1)]))


def lava_ground(ctx, seed, near="basalt", far="basalt_light", rivers=2, river=True):
    """Dark rock with dim cooled seams in the walking band, lava at the bottom edge and (with `river`)
    along the horizon."""
    ground(ctx, near, palette.mix(far, "hell_red", 0.22), seed, "ink")
    lava_cracks(ctx, seed + 1, 2 + rivers * 2, HORIZON + 20, (HORIZON + 24, ly(40)), COOL_CRACK)
    D.paint_noise(ctx, 0, HORIZON, BW, BH - HORIZON, seed + 2, "ember", 0.2, 4, 6, 2)
    if river:
        horizon_lava(ctx, seed + 3)
    bottom_lava(ctx, seed + 4, 1 + rivers)


def bg13(ctx, s):
    sky(ctx, "hell_sky", palette.mix("lava", "hell_red", 0.5), palette.mix("hell_red", "hell_sky", 0.5))
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 131, "smoke", 0.5, 4, 3, 1.8)
    ridge(ctx, HORIZON - 40, 150, 132, "basalt", 45, 0.7)
    ridge(ctx, HORIZON - 5, 70, 133, palette.mix("basalt", "ink", 0.5), 35, 0.7)
    # volcano glow on a peak
    D.glow(ctx, 330, HORIZON - 150, 120, "lava", 0.45)
    lava_ground(ctx, 134)
    clutter(ctx, 135, ["basalt_light", "ember", "ink"], 160)
    # sparks rising from the far lava; over the walking band only a few faint ones
    r = D.Rng(136)
    for _ in range(40):
        y = r.uniform(0, BH)
        a = r.uniform(0.4, 0.9)
        if ly(420) < y < ly(40):
            a *= 0.3
        D.circle(ctx, r.uniform(0, BW), y, r.uniform(1, 2.5))
        style.fill(ctx, "fire_orange", a)
    finish(ctx, 137, 0.6)


def bg14(ctx, s):
    sky(ctx, "hell_sky", palette.mix("fire_red", "hell_sky", 0.4))
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 141, "smoke", 0.45, 4, 3, 1.8)
    ridge(ctx, HORIZON - 80, 90, 142, "basalt", 50, 0.6)
    # the chasm of fire between the far cliffs and the bridge, all of it above the walking band
    top, deck = HORIZON - 84, HORIZON + 8
    ctx.set_source(D.linear(0, top, 0, deck, [(0, "fire_yellow"), (0.4, "lava"), (1, "lava_dark")]))
    ctx.rectangle(0, top, BW, deck - top + 2)
    ctx.fill()
    flames_row(ctx, -20, BW + 20, deck - 2, 56, 143)
    # the bone bridge across it: a deck of ribs and vertebrae
    ctx.save()
    ctx.rectangle(0, deck, BW, BH)
    ctx.clip()
    ground(ctx, palette.mix("bone_dark", "basalt", 0.5), "bone_shadow", 144, "ink", deck)
    ctx.restore()
    for x in range(-20, BW + 40, 38):
        D.ellipse(ctx, x, deck + 3, 18, 8)
        style.fill_ink(ctx, "bone", 2)
    for x in range(0, BW, 76):
        for w, col in ((9, "ink"), (5, "bone_shadow")):
            ctx.move_to(x, deck + 3)
            ctx.curve_to(x - 20, deck - 60, x + 20, deck - 80, x + 10, deck - 104)
            style.ink(ctx, w, col)
    D.paint_noise(ctx, 0, deck + 20, BW, BH - deck - 20, 145, "bone_dark", 0.4, 4, 6, 2)
    clutter(ctx, 146, ["bone", "bone_shadow", "basalt"], 140, deck + 30)
    D.glow(ctx, BW / 2, top + 30, 500, "lava", 0.2)
    finish(ctx, 147, 0.6)


def bg15(ctx, s):
    """A cathedral of flesh: ribbed arches of meat, hanging chains, an altar glow."""
    ctx.set_source(D.linear(0, 0, 0, HORIZON + 40, [(0, "flesh_wall_dark"), (1, palette.mix("flesh_wall", "hell_red", 0.3))]))
    ctx.rectangle(0, 0, BW, HORIZON + 40)
    ctx.fill()
    D.paint_noise(ctx, 0, 0, BW, HORIZON + 40, 151, "blood_dark", 0.55, 4, 5, 2)
    D.glow(ctx, BW / 2, HORIZON - 40, 260, "rune_glow", 0.35)
    for k in range(7):
        x = BW / 2 + (k - 3) * 180
        w = 140 - abs(k - 3) * 10
        ctx.move_to(x - w / 2, HORIZON + 30)
        ctx.line_to(x - w / 2, 100)
        ctx.curve_to(x - w / 2, 20, x, -10, x, -10)
        ctx.curve_to(x, -10, x + w / 2, 20, x + w / 2, 100)
        ctx.line_to(x + w / 2, HORIZON + 30)
        style.ink(ctx, 26, "ink")
        ctx.move_to(x - w / 2, HORIZON + 30)
        ctx.line_to(x - w / 2, 100)
        ctx.curve_to(x - w / 2, 20, x, -10, x, -10)
        ctx.curve_to(x, -10, x + w / 2, 20, x + w / 2, 100)
        ctx.line_to(x + w / 2, HORIZON + 30)
        style.ink(ctx, 18, "flesh_wall")
        for j in range(8):
            y = 110 + j * 18
            ctx.move_to(x - w / 2 - 8, y)
            ctx.line_to(x - w / 2 + 8, y + 4)
            ctx.move_to(x + w / 2 - 8, y + 4)
            ctx.line_to(x + w / 2 + 8, y)
        style.ink(ctx, 2, "flesh_wall_dark")
    # chains hanging from the vault
    r = D.Rng(152)
    for k in range(10):
        x = r.uniform(0, BW)
        L = r.uniform(60, 200)
        for j in range(int(L / 10)):
            D.ellipse(ctx, x, 10 + j * 10, 3 if j % 2 else 1.5, 6)
            style.ink(ctx, 2.5, "ink")
        D.polygon(ctx, [(x - 4, 10 + L), (x + 4, 10 + L), (x, 24 + L)])
        style.fill(ctx, "metal_dark")
    ground(ctx, "flesh_wall_dark", palette.mix("flesh_wall", "basalt", 0.4), 153, "blood_dark")
    D.paint_noise(ctx, 0, HORIZON + 60, BW, BH - HORIZON, 154, "blood", 0.3, 3, 6, 2.5)
    # altar steps
    for k in range(3):
        D.rounded_rect(ctx, BW / 2 - 200 + k * 40, HORIZON - 10 - k * 14, 400 - k * 80, 18, 3)
        style.fill_ink(ctx, palette.mix("basalt_light", "flesh_wall", 0.3), 2)
    clutter(ctx, 155, ["bone", "blood_dark", "flesh_wall"], 120)
    finish(ctx, 156, 0.7)


def bg16(ctx, s):
    sky(ctx, "ink", palette.mix("hell_red", "hell_sky", 0.3), "hell_sky")
    D.paint_noise(ctx, 0, 0, BW, HORIZON, 161, "hell_red", 0.5, 5, 3, 2.2)
    # lightning forks in the red storm
    r = D.Rng(162)
    for x0 in (200, 860):
        x, y = x0, 0
        ctx.move_to(x, y)
        while y < HORIZON - 40:
            x += r.uniform(-30, 30)
            y += r.uniform(20, 40)
            ctx.line_to(x, y)
        style.ink(ctx, 5, "fire_orange", 0.5)
        ctx.move_to(x0, 0)
        style.ink(ctx, 0.01, "fire_orange")
    ridge(ctx, HORIZON - 30, 90, 163, "basalt", 40, 0.8)
    lava_ground(ctx, 164, "basalt", "basalt_light", 1, river=False)
    # the pit, far off on the horizon: a long crater whose inner wall glows from the lava below
    tx, py, prx, pry = BW / 2, HORIZON - 3, 360, 15
    D.glow(ctx, tx, py - 10, 380, "lava", 0.3)
    D.ellipse(ctx, tx, py, prx, pry)
    ctx.set_source(D.linear(0, py - pry, 0, py + pry, [(0, "fire_yellow"), (0.3, "lava"), (0.7, "lava_dark"),
                                                       (1, "ink")]))
    ctx.fill_preserve()
    style.ink(ctx, 3, "lava")
    # its near lip, dark against the glow
    ctx.save()
    D.ellipse(ctx, tx, py, prx + 2, pry + 2)
    ctx.clip()
    D.ellipse(ctx, tx, py + pry * 1.15, prx * 1.02, pry * 0.75)
    style.fill(ctx, "basalt")
    ctx.restore()
    # the throne on a pinnacle rising out of the pit
    D.polygon(ctx, [(tx - 140, py + 4), (tx - 60, HORIZON - 70), (tx + 60, HORIZON - 70), (tx + 140, py + 4)])
    style.fill_ink(ctx, "basalt", 3)
    D.polygon(ctx, [(tx - 50, HORIZON - 70), (tx - 46, HORIZON - 200), (tx - 30, HORIZON - 230), (tx - 20, HORIZON - 180),
                    (tx, HORIZON - 250), (tx + 20, HORIZON - 180), (tx + 30, HORIZON - 230), (tx + 46, HORIZON - 200),
                    (tx + 50, HORIZON - 70)])
    style.fill_ink(ctx, palette.mix("basalt", "ink", 0.4), 3)
    ctx.rectangle(tx - 30, HORIZON - 120, 60, 50)
    style.fill(ctx, "ink")
    for dx in (-12, 12):
        D.circle(ctx, tx + dx, HORIZON - 150, 4)
        style.fill(ctx, "fire_yellow")
    D.glow(ctx, tx, HORIZON - 150, 60, "fire_red", 0.4)
    # lava light licking the pinnacle's foot
    ctx.set_source(D.linear(0, py - 40, 0, py + 4, [(0, "lava", 0), (1, "lava", 0.45)]))
    D.polygon(ctx, [(tx - 140, py + 4), (tx - 60, HORIZON - 70), (tx + 60, HORIZON - 70), (tx + 140, py + 4)])
    ctx.fill()
    clutter(ctx, 165, ["basalt_light", "bone", "ember"], 150, alpha=0.6)
    finish(ctx, 166, 0.7)


PAINTERS = [bg01, bg02, bg03, bg04, bg05, bg06, bg07, bg08, bg09, bg10, bg11, bg12, bg13, bg14, bg15, bg16]


def sheets():
    out = []
    for n, fn in enumerate(PAINTERS, 1):
        name = "background_%02d" % n
        sh = Sheet(name, trim=False)
        sh.add(name + ".png", fn, BW, BH)
        out.append(sh)
    return out
