"""The "monsters" sheet: every creature's frames, the blood splash and the health bar."""
import importlib
import math

from hsart import Sheet
from hsart import draw as D
from hsart import style

KINDS = ["zombie", "werewolf", "bosszombie", "skeleton", "humans", "nurse", "deformed", "contortionist", "clown",
         "demon", "chrysalis"]

# Red floor: the pixel-exact hit test only counts pixels with a non-zero red channel.
HIT_FLOOR = {"r": 8}


def energy_bar(ctx, scale):
    # drawn light so that the game's tint (red bar, black background) gives the colour
    D.rounded_rect(ctx, 1, 1, 78, 8, 3)
    style.fill(ctx, (0.92, 0.92, 0.92))
    D.rounded_rect(ctx, 2, 2, 76, 3, 1.5)
    style.fill(ctx, (1, 1, 1))


def blood_frame(i, n=10):
    """Frame i of the splash: drops burst from the anchor (lower left) up and to the right."""
    ax, ay = 120 * 0.148, 120 * (1 - 0.18)

    def fn(ctx, scale):
        t = (i + 1) / n
        r = D.Rng(500)
        grow = min(1.0, t * 2.2)
        fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
        # core burst
        if t < 0.5:
            rr = 6 + 14 * t
            D.circle(ctx, ax + 8 * t, ay - 8 * t, rr)
            style.fill(ctx, "blood_bright", 0.9 * (1 - t * 1.5))
        for k in range(16):
            ang = math.radians(r.uniform(8, 82))
            spd = r.uniform(35, 100)
            size = r.uniform(2.5, 7.5)
            d = spd * (1 - (1 - t) ** 2) * 1.0
            x = ax + math.cos(ang) * d
            y = ay - math.sin(ang) * d + 30 * t * t  # drops fall
            if x > 118 or y > 118 or y < 2:
                continue
            sz = size * (1 - 0.55 * t) * (0.6 + 0.4 * grow)
            # streak behind each drop
            tx, ty = x - math.cos(ang) * sz * 2.2, y + math.sin(ang) * sz * 2.2 - 4 * t
            ctx.move_to(tx, ty)
            ctx.line_to(x, y)
            style.ink(ctx, sz * 0.9, "blood", fade)
            D.circle(ctx, x, y, sz * 0.75)
            style.fill(ctx, "blood_bright" if k % 3 == 0 else "blood", fade)
        if t > 0.3:
            D.ellipse(ctx, ax + 4, ay - 2, 8 * (1 - t) + 2, 5 * (1 - t) + 1.5)
            style.fill(ctx, "blood_dark", fade)

    return fn


def frames():
    out = []
    for k in KINDS:
        try:
            m = importlib.import_module("world.creatures." + k)
        except ModuleNotFoundError:
            continue
        out += m.frames()
    for i in range(10):
        out.append(("blood%d.png" % (i + 1), blood_frame(i), 120, 120))
    out.append(("monsterEnergyBar.png", energy_bar, 80, 10))
    return out


def sheet():
    sh = Sheet("monsters", floor=HIT_FLOOR)
    for name, fn, w, h in frames():
        sh.add(name, fn, w, h)
    return sh
