"""The "specialWeapons" sheet: projectiles in flight, explosion and flame frames,
the air-strike missile, the plasma tracer and the rune.

The hidden shot areas ("bullet.png", "bulletA.png", "bulletExtendedA.png",
"bullet100pts.png") live in the HUD sheet, which is loaded before the board
asks for them; they are not repeated here so that one name means one picture.
"""
import math

from hsart import Sheet
from hsart import draw as D
from hsart import palette, style

from .rig import lerp, smooth


def _body_shine(ctx, cx, cy, r):
    D.ellipse(ctx, cx - r * 0.35, cy - r * 0.4, r * 0.35, r * 0.22, -0.6)
    style.fill(ctx, (1, 1, 1), 0.35)


def grenade(body, band, symbol=None):
    def fn(ctx, scale):
        cx, cy, r = 24, 27, 15
        # lever and ring on top
        D.polygon(ctx, [(19, 10), (30, 9), (37, 24), (34, 26), (27, 13), (19, 14)])
        style.fill_ink(ctx, "metal_light", 2)
        D.circle(ctx, 15, 9, 5)
        style.ink(ctx, 2.5, "ink")
        D.circle(ctx, 15, 9, 5)
        style.ink(ctx, 1.2, "metal_light")
        D.rounded_rect(ctx, 18, 9, 12, 7, 2)
        style.fill_ink(ctx, "metal", 2)
        D.ellipse(ctx, cx, cy, r, r * 1.12)
        style.fill_ink(ctx, body, style.OUTLINE)
        ctx.save()
        D.ellipse(ctx, cx, cy, r, r * 1.12)
        ctx.clip()
        ctx.rectangle(cx - r, cy - 3, 2 * r, 6)
        style.fill(ctx, band)
        if symbol == "segments":
            for k in (-8, 0, 8):
                ctx.move_to(cx + k, cy - r * 1.2)
                ctx.line_to(cx + k, cy + r * 1.2)
            ctx.move_to(cx - r, cy - 9)
            ctx.line_to(cx + r, cy - 9)
            ctx.move_to(cx - r, cy + 9)
            ctx.line_to(cx + r, cy + 9)
            style.ink(ctx, 1.3, "ink_soft")
        ctx.restore()
        if symbol == "flame":
            D.smooth_path(ctx, [(cx - 5, cy + 8), (cx - 6, cy + 1), (cx - 1, cy - 7), (cx + 1, cy - 1), (cx + 4, cy - 4),
                                (cx + 6, cy + 3), (cx + 5, cy + 8)], True, 0.5)
            style.fill_ink(ctx, "fire_yellow", 1.2)
        elif symbol == "clock":
            D.circle(ctx, cx, cy, 8)
            style.fill_ink(ctx, "shirt_white", 1.5)
            ctx.move_to(cx, cy)
            ctx.line_to(cx, cy - 6)
            ctx.move_to(cx, cy)
            ctx.line_to(cx + 4, cy + 2)
            style.ink(ctx, 1.5, "ink")
        elif symbol == "nuke":
            D.circle(ctx, cx, cy, 9)
            style.fill(ctx, "ink")
            for k in range(3):
                a0 = math.radians(-90 + k * 120 - 30)
                ctx.move_to(cx, cy)
                ctx.arc(cx, cy, 8, a0, a0 + math.radians(60))
                ctx.close_path()
            style.fill(ctx, "dress_yellow")
            D.circle(ctx, cx, cy, 2)
            style.fill(ctx, "dress_yellow")
        _body_shine(ctx, cx, cy, r)

    return fn


def pmissile(ctx, scale):
    """The launcher's rocket seen from behind as it flies away: nozzle, fins, flame."""
    cx = 30
    D.glow(ctx, cx, 82, 26, "fire_orange", 0.7)
    D.smooth_path(ctx, [(cx - 8, 66), (cx, 100), (cx + 8, 66)], True, 0.5)
    style.fill(ctx, "fire_yellow")
    D.smooth_path(ctx, [(cx - 4, 66), (cx, 86), (cx + 4, 66)], True, 0.5)
    style.fill(ctx, "fire_white")
    for side in (-1, 1):
        D.polygon(ctx, [(cx + side * 9, 40), (cx + side * 24, 64), (cx + side * 9, 60)])
        style.fill_ink(ctx, "clown_red")
    D.rounded_rect(ctx, cx - 10, 12, 20, 54, 8)
    style.fill_ink(ctx, "metal_light")
    D.smooth_path(ctx, [(cx - 10, 22), (cx, 4), (cx + 10, 22)], True, 0.4)
    style.fill_ink(ctx, "clown_red")
    ctx.rectangle(cx - 10, 44, 20, 5)
    style.fill(ctx, "ink_soft")
    D.rounded_rect(ctx, cx - 7, 62, 14, 6, 2)
    style.fill_ink(ctx, "metal_dark", 2)


def missile(ctx, scale):
    """The air-strike missile, nose to the right (its anchor is the nose)."""
    y = 16
    # exhaust
    D.glow(ctx, 22, y, 18, "fire_orange", 0.8)
    D.smooth_path(ctx, [(30, y - 5), (2, y), (30, y + 5)], True, 0.5)
    style.fill(ctx, "fire_yellow")
    for s in (-1, 1):
        D.polygon(ctx, [(32, y + s * 5), (28, y + s * 12), (44, y + s * 12), (50, y + s * 5)])
        style.fill_ink(ctx, "metal")
    D.smooth_path(ctx, [(30, y - 6), (98, y - 6), (116, y), (98, y + 6), (30, y + 6)], True, 0.2)
    style.fill_ink(ctx, "metal_light")
    ctx.rectangle(86, y - 6, 4, 12)
    style.fill(ctx, "clown_red")
    ctx.rectangle(30, y - 2, 60, 2)
    style.fill(ctx, (1, 1, 1), 0.4)
    D.polygon(ctx, [(56, y - 6), (66, y - 13), (72, y - 13), (70, y - 6)])
    style.fill_ink(ctx, "metal", 2)


def plasma(ctx, scale):
    D.glow(ctx, 20, 20, 20, "plasma", 0.9)
    D.circle(ctx, 20, 20, 7)
    style.fill(ctx, "plasma_core")
    D.glow(ctx, 20, 20, 10, "plasma_core", 0.9)


def explosion(i, n=12):
    def fn(ctx, scale):
        t = (i + 0.5) / n
        c = 128
        r = D.Rng(7)
        grow = smooth(min(1.0, t * 2.2))
        if t < 0.2:
            D.glow(ctx, c, c, 40 + 300 * t, "fire_white", 1.0)
        # smoke: grey puffs that rise and spread as the fire dies
        smoke_a = max(0.0, min(1.0, (t - 0.25) * 2.5)) * max(0.0, 1 - (t - 0.6) / 0.4 if t > 0.6 else 1)
        if smoke_a > 0:
            for k in range(12):
                a = r.uniform(0, 2 * math.pi)
                d = r.uniform(20, 70) * (0.5 + t)
                rr = r.uniform(18, 34) * (0.6 + t)
                x, y = c + math.cos(a) * d, c + math.sin(a) * d * 0.7 - 30 * t
                x = max(rr, min(256 - rr, x))
                y = max(rr, min(256 - rr, y))
                D.circle(ctx, x, y, rr)
                style.fill(ctx, "smoke_light" if k % 3 else "smoke", 0.75 * smoke_a)
        # fireball: billows of fire, hot in the middle, shrinking as it burns out
        fire_a = 1.0 if t < 0.55 else max(0.0, 1 - (t - 0.55) / 0.35)
        if fire_a > 0:
            R = 30 + 80 * grow
            r2 = D.Rng(11)
            for layer, col, fr in (("outer", "fire_red", 1.0), ("mid", "fire_orange", 0.78), ("core", "fire_yellow", 0.5)):
                for k in range(10):
                    a = r2.uniform(0, 2 * math.pi)
                    d = r2.uniform(0, 0.55) * R * fr
                    rr = r2.uniform(0.35, 0.55) * R * fr * (1.2 - 0.5 * max(0, t - 0.5))
                    D.circle(ctx, c + math.cos(a) * d, c + math.sin(a) * d - 10 * t, rr)
                    style.fill(ctx, col, fire_a)
            if t < 0.45:
                D.glow(ctx, c, c, R * 0.6, "fire_white", 0.9 * fire_a)
        # flying sparks and debris
        r3 = D.Rng(13)
        for k in range(18):
            a = r3.uniform(0, 2 * math.pi)
            d = (40 + r3.uniform(20, 80)) * grow
            x, y = c + math.cos(a) * d, c + math.sin(a) * d + 40 * t * t
            if 4 < x < 252 and 4 < y < 252:
                sz = r3.uniform(1.5, 3.5) * (1.2 - t)
                D.circle(ctx, x, y, max(0.6, sz))
                style.fill(ctx, "fire_yellow" if k % 2 else "ember", max(0.0, 1 - t * 1.1))

    return fn


def flame_shape(ctx, cx, base, w, h, lean, seed, k):
    """One flame: three nested tongues, red outside, yellow inside."""
    r = D.Rng(seed)
    for col, s, a in (("fire_red", 1.0, 0.95), ("fire_orange", 0.75, 1.0), ("fire_yellow", 0.48, 1.0),
                      ("fire_white", 0.22, 0.9)):
        hh = h * s
        ww = w * s
        tips = []
        n = 3
        for j in range(n):
            tx = cx + (j - 1) * ww * 0.32 + lean * s + r.uniform(-3, 3)
            th = hh * (0.7 + 0.3 * r.uniform()) * (1.0 if j == 1 else 0.75)
            tips.append((tx, base - th))
        pts = [(cx - ww / 2, base - 2), (cx - ww * 0.55, base - hh * 0.3), tips[0],
               (cx - ww * 0.12, base - hh * 0.45), tips[1], (cx + ww * 0.18, base - hh * 0.5), tips[2],
               (cx + ww * 0.55, base - hh * 0.32), (cx + ww / 2, base - 2), (cx, base + 3)]
        D.smooth_path(ctx, pts, True, 0.55)
        style.fill(ctx, col, a)


def fire(i):
    def fn(ctx, scale):
        D.glow(ctx, 40, 100, 40, "fire_orange", 0.35)
        flame_shape(ctx, 40, 114, 56, 96 - 8 * (i % 2), (-6, 5, -2)[i], 30 + i, i)
        D.ellipse(ctx, 40, 114, 24, 4)
        style.fill(ctx, "ember")

    return fn


def fire_vanish(i, n=6):
    def fn(ctx, scale):
        k = (i + 1) / n
        h = 96 * (1 - k) ** 1.3
        if h > 8:
            flame_shape(ctx, 40, 114, 56 * (1 - 0.6 * k), h, 4 - 8 * k, 50 + i, i)
        # smoke curling up
        r = D.Rng(70)
        for j in range(5):
            rr = 6 + j * 2 + 6 * k
            y = max(rr + 2, 100 - j * 18 - 20 * k)
            x = 40 + math.sin(j * 1.3 + k * 3) * 8
            D.circle(ctx, x, y, rr)
            style.fill(ctx, "smoke_light", 0.55 * min(1.0, k * 2) * (1 - k * 0.6))
        D.ellipse(ctx, 40, 114, 24 * (1 - 0.5 * k), 4)
        style.fill(ctx, "ember", 1 - k * 0.7)
        for j in range(4):
            D.circle(ctx, 30 + j * 7, 112 - r.uniform(0, 4), 1.6)
            style.fill(ctx, "fire_orange", 1 - k * 0.8)

    return fn


def rune(ctx, scale):
    """A glyph circle lying on the ground; drawn pale, the game tints it red."""
    cx, cy, rx, ry = 100, 50, 96, 46

    def ring(sx, sy, w, a=1.0):
        D.ellipse(ctx, cx, cy, sx, sy)
        style.ink(ctx, w, (1, 1, 1), a)

    D.ellipse(ctx, cx, cy, rx, ry)
    ctx.set_source(D.radial(0, 0, 0, 1, [(0, (1, 1, 1), 0.35), (0.7, (1, 1, 1), 0.12), (1, (1, 1, 1), 0.0)]))
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    D.circle(ctx, 0, 0, 1)
    ctx.restore()
    ctx.fill()
    ring(rx - 4, ry - 3, 3)
    ring(rx - 14, ry - 8, 1.5)
    # a five-pointed star inscribed in the ellipse
    pts = []
    for k in range(5):
        a = -math.pi / 2 + k * 4 * math.pi / 5
        pts.append((cx + math.cos(a) * (rx - 16), cy + math.sin(a) * (ry - 9)))
    D.polygon(ctx, pts)
    style.ink(ctx, 2.5, (1, 1, 1), 0.95)
    # glyphs around the ring
    for k in range(12):
        a = 2 * math.pi * k / 12
        x, y = cx + math.cos(a) * (rx - 9), cy + math.sin(a) * (ry - 5.5)
        ctx.save()
        ctx.translate(x, y)
        ctx.scale(1, ry / rx)
        ctx.rotate(a + math.pi / 2)
        ctx.move_to(-3, -3)
        ctx.line_to(0, 3)
        ctx.line_to(3, -3)
        if k % 2:
            ctx.move_to(0, -3)
            ctx.line_to(0, 0)
        ctx.restore()
        style.ink(ctx, 1.4, (1, 1, 1))


def frames():
    out = [
        ("grenade.png", grenade("moss", "rot_dark", "segments"), 48, 48),
        ("napalmGrenade.png", grenade("clown_red", "fire_orange", "flame"), 48, 48),
        ("timeGrenade.png", grenade("clown_blue", "plasma", "clock"), 48, 48),
        ("nuclearGrenade.png", grenade("dress_yellow", "ink_soft", "nuke"), 48, 48),
        ("pmissile.png", pmissile, 60, 104),
        ("missile.png", missile, 120, 32),
        ("plasma.png", plasma, 40, 40),
        ("rune.png", rune, 200, 100),
    ]
    out += [("explosion%d.png" % (i + 1), explosion(i), 256, 256) for i in range(12)]
    out += [("fire%d.png" % (i + 1), fire(i), 80, 120) for i in range(3)]
    out += [("fireVanish%d.png" % (i + 1), fire_vanish(i), 80, 120) for i in range(6)]
    return out


def sheets():
    sh = Sheet("specialWeapons")
    for name, fn, w, h in frames():
        sh.add(name, fn, w, h)
    return [sh]
