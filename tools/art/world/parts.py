"""Body parts shared by the figures: torsos, heads, hands, feet, cloth."""
import math

from hsart import draw as D
from hsart import palette, style

from .rig import fk, lerp2, rad


def torso_pts(hip, chest, w_hip, w_chest, belly=0.0, hunch=0.0):
    """Outline points of a torso between hip and chest joints (side view)."""
    ax, ay = chest[0] - hip[0], chest[1] - hip[1]
    L = math.hypot(ax, ay) or 1.0
    ux, uy = ax / L, ay / L          # along the spine, upwards
    nx, ny = -uy, ux                 # normal: towards the front when walking right
    if nx < 0:
        nx, ny = -nx, -ny

    def at(t, side):
        w = w_hip + (w_chest - w_hip) * t
        bx, by = hip[0] + ax * t, hip[1] + ay * t
        if side > 0:
            w += belly * math.sin(math.pi * min(1.0, t * 1.4))
        else:
            w += hunch * math.sin(math.pi * t)
        return (bx + nx * w * side / 2.0, by + ny * w * side / 2.0)

    front = [at(t, 1) for t in (0.0, 0.35, 0.7, 1.0)]
    back = [at(t, -1) for t in (1.0, 0.7, 0.35, 0.0)]
    top = (chest[0] + ux * 4, chest[1] + uy * 4)
    bottom = (hip[0] - ux * 5, hip[1] - uy * 5)
    return front + [top] + back + [bottom]


def head_oval(fig, c, rx, ry, angle, fill, z, detail=None, **kw):
    fig.add(lambda ctx: D.ellipse(ctx, c[0], c[1], rx, ry, rad(angle)), fill, z, detail=detail, **kw)


def hand(fig, wrist, angle, size, fill, z, claws=False, fist=False, **kw):
    """A simple mitten hand; claws add three hooked points."""
    tip = fk(wrist, angle, size * 1.4)
    mid = lerp2(wrist, tip, 0.5)
    a = rad(angle)
    nx, ny = math.cos(a), -math.sin(a)
    if fist:
        fig.add(lambda ctx: D.circle(ctx, mid[0], mid[1], size * 0.75), fill, z, **kw)
        return
    pts = [
        (wrist[0] + nx * size * 0.5, wrist[1] + ny * size * 0.5),
        (mid[0] + nx * size * 0.7, mid[1] + ny * size * 0.7),
        tip,
        (mid[0] - nx * size * 0.6, mid[1] - ny * size * 0.6),
        (wrist[0] - nx * size * 0.45, wrist[1] - ny * size * 0.45),
    ]
    fig.blob(pts, fill, z, **kw)
    if claws:
        for k in (-0.5, 0.0, 0.5):
            base = (tip[0] + nx * size * k * 0.9, tip[1] + ny * size * k * 0.9)
            t2 = fk(base, angle + 25, size * 0.8)
            side = (base[0] + nx * 2.2, base[1] + ny * 2.2)
            fig.poly([(base[0] - nx * 2.2, base[1] - ny * 2.2), t2, side], "bone", z + 0.01, lw=1.0)


def foot(fig, ankle, toe, fill, z, h=7.0, **kw):
    """A shoe or bare foot from ankle to toe."""
    ax, ay = ankle
    tx, ty = toe
    dx, dy = tx - ax, ty - ay
    L = math.hypot(dx, dy) or 1.0
    ux, uy = dx / L, dy / L
    nx, ny = uy, -ux  # up side of the foot
    pts = [
        (ax - ux * 4 + nx * h * 0.6, ay - uy * 4 + ny * h * 0.6),
        (ax - ux * 5, ay - uy * 5 + 1),
        (tx + ux * 2, ty + uy * 2 + 0.5),
        (tx + nx * h * 0.5, ty + ny * h * 0.5),
        (ax + ux * L * 0.4 + nx * h, ay + uy * L * 0.4 + ny * h),
    ]
    fig.blob(pts, fill, z, tension=0.3, **kw)


def tear(ctx, x, y, w, h, color="ink_soft", seed=0):
    """A jagged tear mark: a zig-zag hole in cloth."""
    from hsart.draw import Rng

    r = Rng(seed)
    pts = []
    n = 5
    for i in range(n + 1):
        t = i / n
        pts.append((x + w * t, y + (h if i % 2 else 0) * r.uniform(0.6, 1.0)))
    D.polygon(ctx, pts + [(x + w, y - 1), (x, y - 1)])
    style.fill(ctx, color)


def stitches(ctx, a, b, n=4, color="ink", w=1.0):
    ax, ay = a
    bx, by = b
    L = math.hypot(bx - ax, by - ay) or 1.0
    nx, ny = -(by - ay) / L * 3, (bx - ax) / L * 3
    ctx.move_to(ax, ay)
    ctx.line_to(bx, by)
    for i in range(n):
        t = (i + 0.5) / n
        px, py = ax + (bx - ax) * t, ay + (by - ay) * t
        ctx.move_to(px - nx, py - ny)
        ctx.line_to(px + nx, py + ny)
    style.ink(ctx, w, color)


def blood_drip(ctx, x, y, length, width=2.5, color="blood"):
    ctx.move_to(x - width / 2, y)
    ctx.line_to(x + width / 2, y)
    ctx.line_to(x + width * 0.35, y + length)
    ctx.arc(x, y + length, width * 0.5, 0, math.pi)
    ctx.close_path()
    style.fill(ctx, color)


def eye_socket(ctx, x, y, r, glow="fire_yellow", pupil=0.35):
    D.ellipse(ctx, x, y, r, r * 0.85)
    style.fill(ctx, "ink")
    D.circle(ctx, x + r * 0.15, y + r * 0.05, r * pupil)
    style.fill(ctx, glow)


def teeth(ctx, x0, y0, x1, n=5, h=3.0, color="bone"):
    w = (x1 - x0) / n
    for i in range(n):
        D.polygon(ctx, [(x0 + i * w, y0), (x0 + (i + 1) * w, y0), (x0 + (i + 0.5) * w, y0 + h)])
    style.set_source(ctx, color)
    ctx.fill()


def ground_mound(ctx, cx, ground, w, h, seed=0, fill="earth", crack=True):
    """A heap of dug earth with clods."""
    from hsart.draw import Rng

    r = Rng(seed)
    pts = [(cx - w / 2, ground)]
    n = 7
    for i in range(1, n):
        t = i / n
        hh = h * math.sin(math.pi * t) * r.uniform(0.75, 1.1)
        pts.append((cx - w / 2 + w * t, ground - hh))
    pts.append((cx + w / 2, ground))
    D.smooth_path(ctx, pts, True, 0.4)
    style.fill_ink(ctx, fill)
    for i in range(6):
        x = cx + r.uniform(-w * 0.4, w * 0.4)
        y = ground - r.uniform(1, h * 0.6)
        D.ellipse(ctx, x, y, r.uniform(2, 4), r.uniform(1.5, 3))
        style.fill(ctx, "earth_light" if i % 2 else "earth_dark")
