"""Scenery item sheets: one per stage, each also holding the crucifix with its
hanging figure and the chrysalis marker. Items stand on the bottom edge of
their picture (the level places them by the lower-left corner)."""
import math

from hsart import Sheet
from hsart import draw as D
from hsart import palette, style

from .creatures import chrysalis
from .rig import Figure, fk, lerp, lerp2, rad

HIT_FLOOR = {"r": 8}
O = style.OUTLINE


def stone_tex(ctx, x, y, w, h, seed, dark="stone_dark", moss=True):
    """Cracks, speckles and moss inside the current clip."""
    r = D.Rng(seed)
    D.grain(ctx, x, y, w, h, seed, 0.18, "ink")
    for _ in range(3):
        x0, y0 = x + r.uniform(0.1, 0.9) * w, y + r.uniform(0.1, 0.7) * h
        ctx.move_to(x0, y0)
        for _ in range(3):
            x0 += r.uniform(-8, 8)
            y0 += r.uniform(3, 10)
            ctx.line_to(x0, y0)
        style.ink(ctx, 1.3, dark)
    if moss:
        for _ in range(5):
            D.ellipse(ctx, x + r.uniform(0, w), y + h - r.uniform(0, h * 0.35), r.uniform(4, 10), r.uniform(2, 5))
            style.fill(ctx, "moss", 0.8)


def shaded(ctx, path, fill, seed=0, tex=None, w=O, light=True):
    """Fill a path, cel-shade its right side, texture it, outline it."""
    path()
    style.fill(ctx, fill)
    ctx.save()
    path()
    ctx.clip()
    x0, y0, x1, y1 = ctx.clip_extents()
    if tex:
        tex(x0, y0, x1 - x0, y1 - y0)
    g = D.linear(x0, y0, x1, y1, [(0, (1, 1, 1), 0.12 if light else 0), (0.45, (1, 1, 1), 0), (0.62, "ink", 0),
                                   (0.63, "ink", 0.25), (1, "ink", 0.35)])
    ctx.set_source(g)
    ctx.paint()
    ctx.restore()
    path()
    style.ink(ctx, w)


# ---- graveyard ------------------------------------------------------------------------------------

def tombstone(shape, w, h, seed):
    def fn(ctx, scale):
        b = h - 2
        D.ellipse(ctx, w / 2, b - 2, w * 0.5, 5)
        style.fill(ctx, "earth_dark")

        def path():
            if shape == "round":
                ctx.move_to(6, b - 4)
                ctx.line_to(6, 30)
                ctx.arc(w / 2, 30, w / 2 - 6, math.pi, 0)
                ctx.line_to(w - 6, b - 4)
                ctx.close_path()
            elif shape == "tall":
                ctx.move_to(8, b - 4)
                ctx.line_to(10, 24)
                ctx.line_to(w / 2, 4)
                ctx.line_to(w - 10, 24)
                ctx.line_to(w - 8, b - 4)
                ctx.close_path()
            else:  # broken slab lying low
                D.polygon(ctx, [(4, b - 4), (8, 26), (40, 14), (56, 22), (66, 8), (w - 6, 16), (w - 4, b - 4)])

        shaded(ctx, path, "stone", seed, lambda x, y, ww, hh: stone_tex(ctx, x, y, ww, hh, seed))
        # engraving
        if shape != "broken":
            ctx.move_to(w / 2 - 10, 38)
            ctx.line_to(w / 2 + 10, 38)
            ctx.move_to(w / 2, 30)
            ctx.line_to(w / 2, 52)
            style.ink(ctx, 2.2, "stone_dark")
            for k in range(2):
                ctx.move_to(w / 2 - 14, 62 + k * 8)
                ctx.line_to(w / 2 + 14, 62 + k * 8)
            style.ink(ctx, 1.5, "stone_dark")
        else:
            ctx.move_to(20, 40)
            ctx.line_to(60, 36)
            ctx.move_to(24, 48)
            ctx.line_to(70, 44)
            style.ink(ctx, 1.5, "stone_dark")
        # grass tufts at the foot
        grass(ctx, 2, w - 2, b, seed)

    return fn


def grass(ctx, x0, x1, base, seed, color="grass_dead", n=None):
    r = D.Rng(seed + 100)
    n = n or max(3, int((x1 - x0) / 7))
    for _ in range(n):
        x = r.uniform(x0, x1)
        hh = r.uniform(5, 11)
        lean = r.uniform(-4, 4)
        D.polygon(ctx, [(x - 2, base), (x + lean, base - hh), (x + 2, base)])
        style.fill_ink(ctx, color, 1.0)


def cross1(ctx, scale):
    w, h = 60, 120
    b = h - 2

    def path():
        D.polygon(ctx, [(24, b - 2), (24, 44), (6, 44), (6, 30), (24, 30), (24, 6), (36, 6), (36, 30), (54, 30),
                        (54, 44), (36, 44), (36, b - 2)])

    D.ellipse(ctx, 30, b - 2, 22, 4)
    style.fill(ctx, "earth_dark")
    shaded(ctx, path, "wood", 3, lambda x, y, ww, hh: D.grain(ctx, x, y, ww, hh, 3, 0.2, "wood_dark"))
    for y in (20, 60, 90):
        ctx.move_to(27, y)
        ctx.line_to(33, y + 10)
        style.ink(ctx, 1.2, "wood_dark")
    D.circle(ctx, 30, 37, 3)
    style.fill_ink(ctx, "metal", 1.2)
    grass(ctx, 12, 48, b - 1, 5)


def dead_tree(ctx, scale):
    w, h = 180, 260
    b = h - 2
    r = D.Rng(21)

    def branch(x, y, ang, length, width, depth):
        x2, y2 = x + math.sin(rad(ang)) * length, y - math.cos(rad(ang)) * length
        D.capsule(ctx, x, y, x2, y2, width, width * 0.62)
        style.fill_ink(ctx, "wood_dark", O if width > 3 else 1.5)
        if depth > 0:
            for da in (-28 + r.uniform(-10, 10), 24 + r.uniform(-10, 10)):
                branch(x2, y2, ang + da, length * r.uniform(0.6, 0.75), width * 0.62, depth - 1)

    # roots and trunk
    D.polygon(ctx, [(60, b), (76, b - 30), (74, 150), (104, 150), (102, b - 30), (124, b)])
    style.fill_ink(ctx, "wood_dark")
    branch(88, 160, -8, 62, 13, 4)
    branch(90, 190, 38, 46, 8, 3)
    branch(84, 176, -48, 40, 7, 3)
    # bark lines
    for k in range(4):
        ctx.move_to(80 + k * 5, b - 6)
        ctx.curve_to(82 + k * 5, 210, 78 + k * 5, 180, 84 + k * 4, 150)
    style.ink(ctx, 1.2, "ink")
    D.ellipse(ctx, 92, 200, 6, 9)
    style.fill(ctx, "ink")
    grass(ctx, 56, 128, b, 9)


def fence(ctx, scale):
    w, h = 240, 90
    b = h - 2
    for y in (30, 62):
        D.rounded_rect(ctx, 4, y, w - 8, 6, 2)
        style.fill_ink(ctx, "metal_dark", 2)
    for k in range(9):
        x = 12 + k * 27
        tilt = (-3, 2, 0, -2, 4, 0, -4, 1, 2)[k]
        D.polygon(ctx, [(x - 3, b), (x - 3 + tilt, 16), (x + tilt, 6), (x + 3 + tilt, 16), (x + 3, b)])
        style.fill_ink(ctx, "metal", 2)
        D.circle(ctx, x + tilt * 0.8, 34, 4)
        style.fill_ink(ctx, "rust", 1.2)
    grass(ctx, 2, w - 2, b, 13)


def angel_statue(ctx, scale):
    w, h = 90, 170
    b = h - 2
    # plinth
    shaded(ctx, lambda: D.polygon(ctx, [(10, b), (14, b - 34), (76, b - 34), (80, b)]), "stone_dark", 1,
           lambda x, y, ww, hh: stone_tex(ctx, x, y, ww, hh, 2))
    # wings
    for side, z in ((-1, 0), (1, 1)):
        pts = [(45, 52), (45 + side * 40, 26), (45 + side * 42, 50), (45 + side * 36, 80), (45 + side * 14, 96)]
        shaded(ctx, lambda pts=pts: D.smooth_path(ctx, pts, True, 0.4), "stone_light", 5 + z)
        for k in range(3):
            ctx.move_to(45 + side * 10, 60 + k * 10)
            ctx.line_to(45 + side * (30 - k * 4), 40 + k * 14)
        style.ink(ctx, 1.2, "stone_dark")
    # robe
    shaded(ctx, lambda: D.smooth_path(ctx, [(32, 58), (58, 58), (66, b - 34), (24, b - 34)], True, 0.3), "stone", 7,
           lambda x, y, ww, hh: stone_tex(ctx, x, y, ww, hh, 8))
    for k in range(3):
        ctx.move_to(38 + k * 7, 70)
        ctx.line_to(34 + k * 9, b - 36)
    style.ink(ctx, 1.3, "stone_dark")
    # head bowed, hands folded
    D.circle(ctx, 46, 44, 11)
    style.fill_ink(ctx, "stone_light")
    D.ellipse(ctx, 51, 47, 3, 1.5)
    style.fill(ctx, "stone_dark")
    parts_tear = [(50, 50), (51, 62)]
    ctx.move_to(*parts_tear[0])
    ctx.line_to(*parts_tear[1])
    style.ink(ctx, 1.5, "blood_dark")
    D.ellipse(ctx, 48, 74, 7, 5)
    style.fill_ink(ctx, "stone_light", 2)
    grass(ctx, 8, 82, b, 17)


# ---- city ------------------------------------------------------------------------------------------

def car(body, w, h, seed, kind):
    def fn(ctx, scale):
        b = h - 2
        D.ellipse(ctx, w / 2, b - 4, w * 0.48, 6)
        style.fill(ctx, "ink", 0.5)
        roof_y = 26 if kind == 1 else 18
        cab = [(w * 0.24, 54), (w * 0.34, roof_y), (w * 0.68, roof_y), (w * 0.8, 54)]
        if kind == 2:  # van: tall box
            cab = [(w * 0.12, 54), (w * 0.14, roof_y), (w * 0.7, roof_y), (w * 0.86, 56)]
        shaded(ctx, lambda: D.polygon(ctx, cab), palette.shade(body, 0.85), seed)
        # broken windows
        win = [(cab[0][0] + 8, 52), (cab[1][0] + 5, roof_y + 5), (cab[2][0] - 5, roof_y + 5), (cab[3][0] - 8, 52)]
        D.polygon(ctx, win)
        style.fill_ink(ctx, "night", 2)
        ctx.move_to(win[1][0] + 6, win[1][1])
        ctx.line_to(win[1][0] + 20, 50)
        ctx.line_to(win[1][0] + 30, 36)
        style.ink(ctx, 1.3, "fog_light")
        # body
        shaded(ctx, lambda: D.rounded_rect(ctx, 4, 50, w - 8, b - 62, 10), body, seed + 1,
               lambda x, y, ww, hh: (D.grain(ctx, x, y, ww, hh, seed, 0.25, "rust"),
                                     [(D.ellipse(ctx, x + ww * f, y + hh * 0.5, 12, 7), style.fill(ctx, "rust", 0.8))
                                      for f in (0.2, 0.7)]))
        ctx.move_to(10, 72)
        ctx.line_to(w - 10, 72)
        style.ink(ctx, 1.3, "ink_soft")
        # lights: one dead, one smashed
        D.rounded_rect(ctx, w - 16, 58, 10, 8, 2)
        style.fill_ink(ctx, "fog", 1.5)
        D.rounded_rect(ctx, 6, 58, 8, 8, 2)
        style.fill_ink(ctx, "siren_red", 1.5)
        # wheels (one flat)
        for x, flat in ((w * 0.22, 0), (w * 0.78, 1)):
            D.ellipse(ctx, x, b - 12, 16, 16 - 4 * flat)
            style.fill_ink(ctx, "metal_dark")
            D.circle(ctx, x, b - 12, 6)
            style.fill_ink(ctx, "metal", 1.5)
        grass(ctx, 6, w - 6, b, seed, "rubble" if False else "concrete_dark", n=8)

    return fn


def barrel(ctx, scale):
    w, h = 56, 76
    b = h - 2
    shaded(ctx, lambda: D.rounded_rect(ctx, 5, 8, 46, b - 8, 6), "rust", 3,
           lambda x, y, ww, hh: D.grain(ctx, x, y, ww, hh, 4, 0.3, "ink"))
    for y in (22, 50):
        ctx.move_to(5, y)
        ctx.line_to(50, y)
        style.ink(ctx, 2.5, "ink")
    D.ellipse(ctx, 27.5, 10, 22, 5)
    style.fill_ink(ctx, "metal_dark", 2)
    # toxic drip
    D.smooth_path(ctx, [(18, 8), (26, 6), (28, 20), (24, 30), (21, 22)], True, 0.5)
    style.fill_ink(ctx, "toxic", 1.3)
    D.polygon(ctx, [(22, 34), (28, 28), (34, 34), (28, 40)])
    style.fill_ink(ctx, "dress_yellow", 1.3)


def rubble(ctx, scale):
    w, h = 160, 70
    b = h - 2
    r = D.Rng(41)
    rocks = [(30, 46, 28, 20), (72, 34, 36, 30), (118, 44, 30, 22), (52, 54, 20, 12), (100, 56, 22, 12),
             (138, 58, 16, 9)]
    # rebar sticking out
    for x0, ang in ((70, -30), (86, 20)):
        ctx.move_to(x0, 30)
        ctx.line_to(x0 + math.sin(rad(ang)) * 30, 30 - math.cos(rad(ang)) * 26)
        style.ink(ctx, 2.5, "rust")
    for (x, y, rx, ry) in rocks:
        pts = []
        for k in range(7):
            a = 2 * math.pi * k / 7
            pts.append((x + math.cos(a) * rx * r.uniform(0.75, 1.05), min(b, y + math.sin(a) * ry * r.uniform(0.7, 1.0))))
        shaded(ctx, lambda pts=pts: D.polygon(ctx, pts), "concrete", int(x),
               lambda xx, yy, ww, hh: stone_tex(ctx, xx, yy, ww, hh, int(x), "concrete_dark", False))
    ctx.rectangle(64, 22, 34, 6)
    style.fill_ink(ctx, "brick", 2)


def street_lamp(ctx, scale):
    w, h = 60, 260
    b = h - 2
    D.glow(ctx, 40, 34, 24, "bulb", 0.6)
    shaded(ctx, lambda: D.polygon(ctx, [(22, b), (24, b - 20), (36, b - 20), (38, b)]), "metal_dark", 1)
    D.rounded_rect(ctx, 27, 30, 6, b - 48, 3)
    style.fill_ink(ctx, "metal")
    ctx.move_to(30, 34)
    ctx.curve_to(30, 18, 38, 16, 46, 22)
    style.ink(ctx, 8, "ink")
    ctx.move_to(30, 34)
    ctx.curve_to(30, 18, 38, 16, 46, 22)
    style.ink(ctx, 4, "metal")
    D.polygon(ctx, [(38, 22), (56, 22), (52, 32), (42, 32)])
    style.fill_ink(ctx, "metal_dark", 2)
    D.ellipse(ctx, 47, 33, 5, 2.5)
    style.fill(ctx, "bulb")
    # torn poster
    D.polygon(ctx, [(22, 120), (38, 118), (37, 146), (30, 140), (23, 148)])
    style.fill_ink(ctx, "canvas_cream", 1.3)
    ctx.move_to(26, 126)
    ctx.line_to(34, 126)
    style.ink(ctx, 2, "blood")


def hospital_bed(ctx, scale):
    w, h = 180, 90
    b = h - 2
    for x in (16, 160):
        ctx.move_to(x, b - 6)
        ctx.line_to(x, 40)
        style.ink(ctx, 4, "metal_light")
        D.circle(ctx, x, b - 5, 5)
        style.fill_ink(ctx, "metal_dark", 2)
    ctx.move_to(12, 30)
    ctx.line_to(12, 54)
    style.ink(ctx, 5, "metal_light")
    shaded(ctx, lambda: D.rounded_rect(ctx, 8, 46, 164, 12, 3), "metal", 2)
    shaded(ctx, lambda: D.smooth_path(ctx, [(14, 46), (30, 30), (120, 34), (168, 40), (170, 48), (14, 50)], True,
                                      0.35), "hospital_tile", 3)
    D.ellipse(ctx, 34, 36, 16, 8)
    style.fill_ink(ctx, "shirt_white", 2)
    D.ellipse(ctx, 100, 40, 20, 6)
    style.fill(ctx, "blood", 0.9)
    D.ellipse(ctx, 106, 41, 8, 3)
    style.fill(ctx, "blood_dark")
    # sheet hanging over the side
    D.polygon(ctx, [(120, 46), (150, 46), (146, 66), (132, 62), (124, 70)])
    style.fill_ink(ctx, "hospital_tile", 2)


def wheelchair(ctx, scale):
    w, h = 80, 90
    b = h - 2
    D.circle(ctx, 34, b - 24, 22)
    style.ink(ctx, 7, "ink")
    D.circle(ctx, 34, b - 24, 22)
    style.ink(ctx, 3.5, "metal")
    for k in range(6):
        a = k * math.pi / 3
        ctx.move_to(34, b - 24)
        ctx.line_to(34 + math.cos(a) * 20, b - 24 + math.sin(a) * 20)
    style.ink(ctx, 1.2, "metal_light")
    D.circle(ctx, 66, b - 6, 5)
    style.fill_ink(ctx, "metal_dark", 2)
    ctx.move_to(20, 20)
    ctx.line_to(24, 56)
    ctx.line_to(60, 56)
    ctx.line_to(66, b - 10)
    style.ink(ctx, 7, "ink")
    ctx.move_to(20, 20)
    ctx.line_to(24, 56)
    ctx.line_to(60, 56)
    ctx.line_to(66, b - 10)
    style.ink(ctx, 3.5, "metal_light")
    shaded(ctx, lambda: D.polygon(ctx, [(22, 24), (30, 26), (32, 54), (24, 54)]), "hospital_green", 4)
    shaded(ctx, lambda: D.rounded_rect(ctx, 24, 50, 38, 7, 2), "hospital_green", 5)
    D.ellipse(ctx, 40, 52, 6, 2)
    style.fill(ctx, "blood")


def barricade(ctx, scale):
    w, h = 200, 80
    b = h - 2
    for x in (24, 176):
        D.polygon(ctx, [(x - 14, b), (x, 20), (x + 14, b)])
        style.ink(ctx, 7, "ink")
        D.polygon(ctx, [(x - 14, b), (x, 20), (x + 14, b)])
        style.ink(ctx, 3.5, "wood")
    ctx.save()
    D.rounded_rect(ctx, 4, 22, 192, 22, 3)
    ctx.clip()
    style.set_source(ctx, "shirt_white")
    ctx.paint()
    for k in range(-2, 14):
        D.polygon(ctx, [(k * 18, 44), (k * 18 + 9, 44), (k * 18 + 25, 22), (k * 18 + 16, 22)])
    style.fill(ctx, "clown_red")
    D.grain(ctx, 4, 22, 192, 22, 6, 0.2, "ink")
    ctx.restore()
    D.rounded_rect(ctx, 4, 22, 192, 22, 3)
    style.ink(ctx)
    D.circle(ctx, 30, 14, 6)
    style.fill_ink(ctx, "fire_orange", 2)
    # sandbags at the foot
    for k in range(5):
        D.ellipse(ctx, 42 + k * 28, b - 8, 16, 8)
        style.fill_ink(ctx, "canvas_cream", 2)


# ---- carnival --------------------------------------------------------------------------------------

def bulbs(ctx, x0, y0, x1, y1, n, lit=(0, 2)):
    for k in range(n):
        t = k / max(1, n - 1)
        x, y = lerp(x0, x1, t), lerp(y0, y1, t)
        on = k % 3 in lit
        if on:
            D.glow(ctx, x, y, 7, "bulb", 0.55)
        D.circle(ctx, x, y, 2.6)
        style.fill_ink(ctx, "bulb" if on else "metal_dark", 1.2)


def booth(ctx, scale):
    w, h = 200, 180
    b = h - 2
    shaded(ctx, lambda: ctx.rectangle(14, 70, 172, b - 70), "wood", 1,
           lambda x, y, ww, hh: (D.grain(ctx, x, y, ww, hh, 2, 0.2, "wood_dark"),
                                 [(ctx.move_to(x, y + k * 18), ctx.line_to(x + ww, y + k * 18),
                                   style.ink(ctx, 1.2, "wood_dark")) for k in range(1, 6)]))
    # dark opening with glowing eyes
    ctx.rectangle(30, 84, 140, 44)
    style.fill_ink(ctx, "night_deep")
    for x in (64, 72, 130, 138):
        D.ellipse(ctx, x, 104, 2.5, 1.6)
        style.fill(ctx, "fire_yellow")
    D.rounded_rect(ctx, 24, 124, 152, 10, 2)
    style.fill_ink(ctx, "wood_light")
    # striped awning
    ctx.save()
    D.polygon(ctx, [(4, 70), (20, 24), (180, 24), (196, 70)])
    ctx.clip()
    style.set_source(ctx, "canvas_cream")
    ctx.paint()
    for k in range(10):
        D.polygon(ctx, [(4 + k * 20, 70), (20 + k * 16, 24), (28 + k * 16, 24), (14 + k * 20, 70)])
    style.fill(ctx, "canvas_red")
    D.grain(ctx, 0, 20, 200, 52, 9, 0.2, "ink")
    ctx.restore()
    D.polygon(ctx, [(4, 70), (20, 24), (180, 24), (196, 70)])
    style.ink(ctx)
    for k in range(10):
        D.circle(ctx, 14 + k * 19.2, 72, 9.6)
        style.fill_ink(ctx, "canvas_red" if k % 2 else "canvas_cream", 2)
    # sign board
    D.rounded_rect(ctx, 60, 4, 80, 22, 4)
    style.fill_ink(ctx, "carnival_purple")
    bulbs(ctx, 66, 15, 134, 15, 7)


def ticket_booth(ctx, scale):
    w, h = 110, 170
    b = h - 2
    shaded(ctx, lambda: ctx.rectangle(12, 50, 86, b - 50), "carnival_purple", 1,
           lambda x, y, ww, hh: D.grain(ctx, x, y, ww, hh, 3, 0.2, "ink"))
    D.rounded_rect(ctx, 24, 66, 62, 44, 6)
    style.fill_ink(ctx, "night_deep")
    ctx.move_to(30, 68)
    ctx.line_to(80, 108)
    style.ink(ctx, 1.2, "fog")
    D.rounded_rect(ctx, 20, 110, 70, 8, 2)
    style.fill_ink(ctx, "gold")
    D.rounded_rect(ctx, 40, 124, 30, 14, 2)
    style.fill_ink(ctx, "canvas_cream", 2)
    ctx.move_to(44, 131)
    ctx.line_to(66, 131)
    style.ink(ctx, 2, "canvas_red")
    # dome roof
    shaded(ctx, lambda: (ctx.move_to(4, 52), ctx.curve_to(8, 10, 102, 10, 106, 52), ctx.close_path()), "canvas_red", 4)
    D.polygon(ctx, [(52, 16), (55, 2), (58, 16)])
    style.fill_ink(ctx, "gold", 2)
    bulbs(ctx, 8, 50, 102, 50, 9)


def crate(ctx, scale):
    w, h = 80, 70
    b = h - 2
    shaded(ctx, lambda: ctx.rectangle(6, 8, 68, b - 8), "wood_light", 1,
           lambda x, y, ww, hh: D.grain(ctx, x, y, ww, hh, 5, 0.22, "wood_dark"))
    ctx.rectangle(12, 14, 56, b - 20)
    style.ink(ctx, 2, "wood_dark")
    ctx.move_to(12, 14)
    ctx.line_to(68, b - 6)
    ctx.move_to(68, 14)
    ctx.line_to(12, b - 6)
    style.ink(ctx, 4, "wood_dark")
    D.circle(ctx, 40, 36, 9)
    style.fill_ink(ctx, "canvas_red", 2)
    ctx.move_to(35, 32)
    ctx.line_to(45, 40)
    style.ink(ctx, 2, "canvas_cream")


def hay_bale(ctx, scale):
    w, h = 110, 60
    b = h - 2
    hay = palette.mix("dress_yellow", "wood_light", 0.5)
    shaded(ctx, lambda: D.rounded_rect(ctx, 4, 10, 102, b - 10, 10), hay, 1,
           lambda x, y, ww, hh: [(ctx.move_to(x + (k * 37) % ww, y + (k * 13) % hh),
                                  ctx.line_to(x + (k * 37) % ww + 8, y + (k * 13) % hh + 2),
                                  style.ink(ctx, 1, "wood")) for k in range(40)])
    for x in (30, 80):
        ctx.move_to(x, 10)
        ctx.line_to(x, b)
        style.ink(ctx, 3, "wood_dark")
    r = D.Rng(3)
    for _ in range(12):
        x = r.uniform(6, 104)
        ctx.move_to(x, 11)
        ctx.line_to(x + r.uniform(-6, 6), 4)
    style.ink(ctx, 1.2, hay)


def carousel_horse(ctx, scale):
    w, h = 100, 160
    b = h - 2
    # pole through the horse
    D.rounded_rect(ctx, 46, 2, 8, b - 8, 3)
    style.fill_ink(ctx, "gold")
    for y in range(10, b - 10, 12):
        ctx.move_to(46, y)
        ctx.line_to(54, y + 6)
    style.ink(ctx, 1.5, "gold_light")
    # base
    D.rounded_rect(ctx, 30, b - 10, 40, 10, 3)
    style.fill_ink(ctx, "gold")
    # body, legs, head
    for (x0, y0, x1, y1) in ((30, 80, 16, 104), (38, 82, 30, 108), (66, 80, 80, 100), (72, 78, 88, 96)):
        D.capsule(ctx, x0, y0, x1, y1, 4.5, 3.5)
        style.fill_ink(ctx, "clown_white", 2.5)
    shaded(ctx, lambda: D.ellipse(ctx, 50, 70, 30, 15), "clown_white", 1)
    shaded(ctx, lambda: D.smooth_path(ctx, [(68, 64), (78, 34), (94, 36), (96, 44), (82, 52), (78, 68)], True, 0.4),
           "clown_white", 2)
    D.circle(ctx, 86, 40, 2)
    style.fill(ctx, "ink")
    # mane, saddle
    D.smooth_path(ctx, [(70, 40), (76, 30), (70, 58), (64, 62)], True, 0.5)
    style.fill_ink(ctx, "clown_blue", 2)
    D.smooth_path(ctx, [(38, 58), (62, 58), (60, 74), (40, 74)], True, 0.4)
    style.fill_ink(ctx, "canvas_red", 2)
    # peeling paint
    D.ellipse(ctx, 40, 76, 6, 3)
    style.fill(ctx, "wood", 0.9)


def balloons(ctx, scale):
    w, h = 70, 180
    b = h - 2
    # a weight on the ground, strings up to the balloons
    tops = [(20, 40, "clown_red"), (44, 30, "clown_yellow"), (34, 62, "clown_blue"), (54, 60, "clown_green"),
            (14, 76, "carnival_purple")]
    for x, y, _ in tops:
        ctx.move_to(35, b - 10)
        ctx.curve_to(35, b - 60, x + 4, y + 60, x, y + 22)
    style.ink(ctx, 1.2, "fog_light")
    for x, y, c in tops:
        shaded(ctx, lambda x=x, y=y: D.ellipse(ctx, x, y, 14, 18), c, 1)
        D.ellipse(ctx, x - 5, y - 7, 3, 5, -0.5)
        style.fill(ctx, (1, 1, 1), 0.5)
        D.polygon(ctx, [(x - 2.5, y + 20), (x + 2.5, y + 20), (x, y + 17)])
        style.fill_ink(ctx, c, 1.2)
    D.rounded_rect(ctx, 27, b - 12, 16, 12, 3)
    style.fill_ink(ctx, "metal_dark")


def clown_cutout(ctx, scale):
    w, h = 90, 170
    b = h - 2
    # stand-up board with a face hole
    ctx.move_to(40, b)
    ctx.line_to(40, b - 30)
    ctx.move_to(60, b)
    ctx.line_to(60, b - 30)
    style.ink(ctx, 5, "wood_dark")

    def board():
        D.smooth_path(ctx, [(12, b - 20), (8, 60), (22, 40), (20, 14), (45, 4), (70, 14), (68, 40), (82, 60),
                            (78, b - 20)], True, 0.3)

    shaded(ctx, board, "clown_yellow", 1,
           lambda x, y, ww, hh: ([(D.circle(ctx, x + (k * 29) % ww, y + 60 + (k * 23) % (hh - 70), 5),
                                   style.fill(ctx, "clown_red")) for k in range(12)],
                                 D.grain(ctx, x, y, ww, hh, 8, 0.25, "wood_dark")))
    D.circle(ctx, 45, 32, 16)
    style.fill_ink(ctx, "clown_white")
    D.circle(ctx, 45, 34, 10)
    style.fill_ink(ctx, "night_deep")
    for x in (40, 50):
        D.circle(ctx, x, 33, 1.6)
        style.fill(ctx, "fire_yellow")
    D.smooth_path(ctx, [(28, 52), (45, 62), (62, 52), (45, 58)], True, 0.4)
    style.fill_ink(ctx, "clown_red", 2)
    D.polygon(ctx, [(20, 14), (45, -2 + 6), (70, 14)])
    style.fill_ink(ctx, "clown_green", 2)


# ---- hell ------------------------------------------------------------------------------------------

def rock(w, h, seed, pts):
    def fn(ctx, scale):
        D.ellipse(ctx, w / 2, h - 4, w * 0.46, 5)
        style.fill(ctx, "ink", 0.6)
        shaded(ctx, lambda: D.polygon(ctx, pts), "basalt_light", seed,
               lambda x, y, ww, hh: (stone_tex(ctx, x, y, ww, hh, seed, "basalt", False),
                                     _lava_cracks(ctx, x, y, ww, hh, seed)))

    return fn


def _lava_cracks(ctx, x, y, w, h, seed):
    r = D.Rng(seed + 5)
    for _ in range(3):
        x0, y0 = x + r.uniform(0.2, 0.8) * w, y + h * r.uniform(0.3, 0.6)
        ctx.move_to(x0, y0)
        for _ in range(3):
            x0 += r.uniform(-10, 10)
            y0 += r.uniform(4, 10)
            ctx.line_to(x0, y0)
        style.ink(ctx, 2.2, "lava")
        ctx.move_to(x0, y0)


def spikes(ctx, scale):
    w, h = 150, 80
    b = h - 2
    r = D.Rng(5)
    for k in range(9):
        x = 10 + k * 16 + r.uniform(-3, 3)
        hh = r.uniform(40, 74)
        lean = r.uniform(-8, 8)
        shaded(ctx, lambda x=x, hh=hh, lean=lean: D.polygon(ctx, [(x - 8, b), (x + lean, b - hh), (x + 8, b)]),
               "bone" if k % 3 else "basalt_light", k)
        if k % 3 == 1:
            D.ellipse(ctx, x + lean * 0.7, b - hh * 0.7, 3, 6)
            style.fill(ctx, "blood")
    D.rounded_rect(ctx, 2, b - 8, w - 4, 8, 3)
    style.fill_ink(ctx, "basalt")


def bones_pile(ctx, scale):
    w, h = 120, 50
    b = h - 2

    def bone(x0, y0, x1, y1):
        D.capsule(ctx, x0, y0, x1, y1, 3, 3)
        style.fill_ink(ctx, "bone", 2)
        for (x, y) in ((x0, y0), (x1, y1)):
            D.circle(ctx, x - 2, y - 1, 3.5)
            D.circle(ctx, x + 2, y + 1, 3.5)
            style.fill_ink(ctx, "bone", 1.5)

    bone(8, b - 6, 60, b - 12)
    bone(40, b - 4, 100, b - 8)
    bone(70, b - 16, 112, b - 4)
    bone(20, b - 16, 46, b - 26)
    # a skull resting on them
    D.smooth_path(ctx, [(54, b - 14), (54, b - 32), (70, b - 40), (86, b - 32), (84, b - 14)], True, 0.5)
    style.fill_ink(ctx, "bone")
    for x in (63, 76):
        D.ellipse(ctx, x, b - 26, 4, 5)
        style.fill(ctx, "ink")
    D.polygon(ctx, [(68, b - 18), (71, b - 22), (73, b - 18)])
    style.fill(ctx, "ink")


def skull_pile(ctx, scale):
    w, h = 110, 80
    b = h - 2
    spots = [(22, b - 14), (54, b - 14), (86, b - 14), (38, b - 38), (70, b - 38), (54, b - 60)]
    for k, (x, y) in enumerate(spots):
        shaded(ctx, lambda x=x, y=y: D.smooth_path(ctx, [(x - 14, y + 10), (x - 15, y - 6), (x, y - 16), (x + 15, y - 6),
                                                         (x + 13, y + 10)], True, 0.5),
               "bone" if k % 2 == 0 else palette.shade("bone", 0.85), k)
        for dx in (-6, 6):
            D.ellipse(ctx, x + dx, y - 2, 4, 5)
            style.fill(ctx, "ink")
        D.polygon(ctx, [(x - 2, y + 6), (x, y + 2), (x + 2, y + 6)])
        style.fill(ctx, "ink")
        for dx in (-6, -2, 2, 6):
            ctx.move_to(x + dx, y + 8)
            ctx.line_to(x + dx, y + 11)
        style.ink(ctx, 1, "ink")
    D.glow(ctx, 54, b - 62, 8, "fire_orange", 0.7)


def brazier(ctx, scale):
    w, h = 70, 140
    b = h - 2
    D.glow(ctx, 35, 34, 34, "fire_orange", 0.5)
    from .effects import flame_shape

    flame_shape(ctx, 35, 52, 40, 50, 2, 9, 0)
    # bowl and legs
    for x0, x1 in ((20, 10), (50, 60), (35, 35)):
        ctx.move_to(x0, 60)
        ctx.line_to(x1, b)
        style.ink(ctx, 7, "ink")
        ctx.move_to(x0, 60)
        ctx.line_to(x1, b)
        style.ink(ctx, 3.5, "metal_dark")
    shaded(ctx, lambda: (ctx.move_to(8, 48), ctx.curve_to(12, 70, 58, 70, 62, 48), ctx.close_path()), "rust", 2)
    D.ellipse(ctx, 35, 48, 27, 5)
    style.fill_ink(ctx, "ember", 2)
    for k in range(3):
        D.circle(ctx, 24 + k * 11, 48, 2.5)
        style.fill(ctx, "fire_yellow")


def chain_post(ctx, scale):
    w, h = 60, 200
    b = h - 2
    shaded(ctx, lambda: D.polygon(ctx, [(18, b), (22, 14), (30, 4), (38, 14), (42, b)]), "basalt_light", 1,
           lambda x, y, ww, hh: stone_tex(ctx, x, y, ww, hh, 1, "basalt", False))
    # a hanging chain with a hook
    for k in range(8):
        y = 30 + k * 11
        D.ellipse(ctx, 48 if k else 40, y, 4 if k % 2 else 2.5, 6)
        style.ink(ctx, 4.5, "ink")
        D.ellipse(ctx, 48 if k else 40, y, 4 if k % 2 else 2.5, 6)
        style.ink(ctx, 2, "metal")
    ctx.move_to(48, 118)
    ctx.curve_to(48, 132, 58, 130, 56, 120)
    style.ink(ctx, 6, "ink")
    ctx.move_to(48, 118)
    ctx.curve_to(48, 132, 58, 130, 56, 120)
    style.ink(ctx, 3, "metal_light")
    D.ellipse(ctx, 52, 136, 3, 6)
    style.fill(ctx, "blood")
    D.grain(ctx, 0, 0, 2, 2, 1, 0.0)


# ---- shared: crucifix, the tormented figure, chrysalis ------------------------------------------------

CRU_W, CRU_H = 120, 230
POST_X = 60


def crucifix(ctx, scale):
    b = CRU_H - 2
    D.ellipse(ctx, POST_X, b - 3, 34, 5)
    style.fill(ctx, "earth_dark")

    def path():
        D.polygon(ctx, [(POST_X - 7, b), (POST_X - 6, 44), (8, 46), (8, 34), (POST_X - 6, 32), (POST_X - 5, 4),
                        (POST_X + 5, 4), (POST_X + 6, 32), (CRU_W - 8, 34), (CRU_W - 8, 46), (POST_X + 6, 44),
                        (POST_X + 7, b)])

    shaded(ctx, path, "wood_dark", 11, lambda x, y, ww, hh: D.grain(ctx, x, y, ww, hh, 11, 0.25, "ink"))
    for y in (60, 110, 170):
        ctx.move_to(POST_X - 3, y)
        ctx.line_to(POST_X + 2, y + 14)
    style.ink(ctx, 1.3, "ink")
    # old blood down the post
    from .parts import blood_drip

    blood_drip(ctx, POST_X + 2, 150, 30, 3, "blood_dark")
    blood_drip(ctx, POST_X - 3, 170, 20, 2.4, "blood_dark")
    # stones piled at the foot
    for (x, y, r) in ((POST_X - 18, b - 6, 9), (POST_X + 16, b - 5, 8), (POST_X, b - 4, 7)):
        D.circle(ctx, x, y, r)
        style.fill_ink(ctx, "stone_dark", 2)


HB = [
    # (head tilt, body sway, leg kick, mouth open)
    (8, 0, 0, 0.3),
    (-10, -3, 6, 0.8),
    (14, 3, -4, 0.5),
    (0, 0, 10, 1.0),
]


def hellbody(i):
    """The tormented figure bound to the crucifix, drawn in the crucifix's own frame
    (same size, placed at its lower-left corner)."""
    tilt, sway, kick, mouth = HB[i]

    def fn(ctx, scale):
        fig = Figure(silhouette="ink")
        skin = palette.mix("corpse", "skin_shadow", 0.35)
        shx_l, shx_r = POST_X - 16 + sway * 0.3, POST_X + 16 + sway * 0.3
        sh_y = 48
        hip = (POST_X + sway, 118)
        chest = (POST_X + sway * 0.6, 52)
        # arms tied along the crossbar
        for sx, hx in ((shx_l, 16), (shx_r, CRU_W - 16)):
            el = ((sx + hx) / 2, 40 + abs(sway) * 0.2)
            fig.limb((sx, sh_y), el, 5.5, 4.5, skin, 1)
            fig.limb(el, (hx, 39), 4.5, 3.5, skin, 1.01)
            fig.oval(hx, 40, 5, 4, skin, 1.02)
            # rope
            fig.add(lambda c, hx=hx: (c.rectangle(hx + (4 if hx < POST_X else -8), 34, 4, 12)), "rag", 1.03, lw=1.2)
        # torso: ribs showing, loincloth
        from .parts import torso_pts

        tp = torso_pts(hip, chest, 24, 30, belly=-2, hunch=0)

        def ribs(c):
            for k in range(4):
                y = 66 + k * 8
                c.move_to(chest[0] - 10, y)
                c.curve_to(chest[0] - 4, y - 3, chest[0] + 4, y - 3, chest[0] + 10, y)
            style.ink(c, 1.3, "ink_soft")
            for (x, y) in ((chest[0] - 6, 80), (chest[0] + 8, 96)):
                D.ellipse(c, x, y, 3, 5)
                style.fill(c, "blood")
                from .parts import blood_drip

                blood_drip(c, x, y, 12, 2)

        fig.blob(tp, skin, 0, detail=ribs)
        fig.poly([(hip[0] - 14, 108), (hip[0] + 14, 108), (hip[0] + 10, 132), (hip[0], 126), (hip[0] - 10, 134)],
                 "rag", 0.2)
        # legs dangling, feet bound
        for dx, k in ((-6, kick), (6, -kick * 0.5)):
            knee = (hip[0] + dx + k * 0.6, 160)
            foot = (POST_X + dx * 0.5 + k, 196)
            fig.limb((hip[0] + dx, 122), knee, 6.5, 5, skin, 0.1)
            fig.limb(knee, foot, 5, 3.5, skin, 0.11)
            fig.oval(foot[0], foot[1] + 3, 3.5, 6, skin, 0.12)
        # head hanging with an open mouth
        hx, hy = POST_X + sway + tilt * 0.4, 34

        def face(c):
            c.save()
            c.translate(hx, hy)
            c.rotate(rad(tilt))
            for ex in (-4.5, 4.5):
                D.ellipse(c, ex, -1, 2.6, 2.2)
                style.fill(c, "ink")
                D.circle(c, ex, -0.5, 0.8)
                style.fill(c, "fire_yellow")
            D.ellipse(c, 0, 6, 3, 2 + 3 * mouth)
            style.fill(c, "blood_dark")
            c.restore()

        fig.oval(hx, hy, 11, 12, skin, 2, angle=rad(tilt), detail=face)
        fig.blob([(hx - 12, hy - 4), (hx - 8, hy - 13), (hx + 6, hy - 14), (hx + 12, hy - 6), (hx + 4, hy - 10),
                  (hx - 4, hy - 8)], "rag_dark", 2.1, tension=0.4)
        fig.draw(ctx)

    return fn


COMMON = [
    ("crucifix.png", crucifix, CRU_W, CRU_H),
    ("hellbody1.png", hellbody(0), CRU_W, CRU_H),
    ("hellbody2.png", hellbody(1), CRU_W, CRU_H),
    ("hellbody3.png", hellbody(2), CRU_W, CRU_H),
    ("hellbody4.png", hellbody(3), CRU_W, CRU_H),
    ("crisalida.png", chrysalis.item_picture, 80, 120),
]

SHEETS = {
    "items_graveyard": [
        ("tombstone1.png", tombstone("round", 70, 90, 1), 70, 90),
        ("tombstone2.png", tombstone("tall", 60, 110, 2), 60, 110),
        ("tombstone3.png", tombstone("broken", 110, 70, 3), 110, 70),
        ("cross1.png", cross1, 60, 120),
        ("deadTree.png", dead_tree, 180, 260),
        ("fence.png", fence, 240, 90),
        ("angelStatue.png", angel_statue, 90, 170),
    ],
    "items_city": [
        ("wreckedCar1.png", car("rag_blue", 240, 110, 4, 1), 240, 110),
        ("wreckedCar2.png", car("rag_red", 220, 120, 5, 2), 220, 120),
        ("barrel.png", barrel, 56, 76),
        ("rubble.png", rubble, 160, 70),
        ("streetLamp.png", street_lamp, 60, 260),
        ("hospitalBed.png", hospital_bed, 180, 90),
        ("wheelchair.png", wheelchair, 80, 90),
        ("barricade.png", barricade, 200, 80),
    ],
    "items_carnival": [
        ("booth.png", booth, 200, 180),
        ("ticketBooth.png", ticket_booth, 110, 170),
        ("crate.png", crate, 80, 70),
        ("hayBale.png", hay_bale, 110, 60),
        ("carouselHorse.png", carousel_horse, 100, 160),
        ("balloons.png", balloons, 70, 180),
        ("clownCutout.png", clown_cutout, 90, 170),
    ],
    "items_hell": [
        ("rock1.png", rock(140, 90, 1, [(6, 88), (14, 40), (40, 16), (80, 10), (118, 30), (134, 60), (136, 88)]),
         140, 90),
        ("rock2.png", rock(90, 130, 2, [(6, 128), (12, 60), (30, 14), (52, 4), (72, 40), (84, 90), (86, 128)]), 90,
         130),
        ("spikes.png", spikes, 150, 80),
        ("bones.png", bones_pile, 120, 50),
        ("skullPile.png", skull_pile, 110, 80),
        ("brazier.png", brazier, 70, 140),
        ("chainPost.png", chain_post, 60, 200),
    ],
}


def sheets():
    out = []
    for name, items in SHEETS.items():
        sh = Sheet(name, floor=HIT_FLOOR)
        for fname, fn, w, h in items + COMMON:
            sh.add(fname, fn, w, h)
        out.append(sh)
    return out
