"""The deformed: a swollen mass of flesh with extra eyes, on two unequal legs."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..rig import Figure, fk, foot_cycle, lerp, lerp2, rad, two_bone, wave
from .common import clawed_arm, kind, strip

W, H = 130, 140
DEATH_W = 160
G = H - 3
KIND = kind("deformed")
WALK_N = len(KIND.frames("walk"))
DEATH_N = 4  # the death is staged in this many poses
NOMINAL_STEP = 15.0
FLESH = palette.mix("flesh_wall", "skin", 0.4)
FLESH_D = palette.shade(FLESH, 0.7)
FLESH_L = palette.shade(FLESH, 1.25)


def blob_pts(cx, cy, rx, ry, t, seed=3, n=14, wob=0.06, squash=0.0):
    r = D.Rng(seed)
    amps = [r.uniform(0.85, 1.12) for _ in range(n)]
    ph = [r.uniform(0, 1) for _ in range(n)]
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        k = amps[i] * (1 + wob * math.sin(2 * math.pi * (t + ph[i])))
        pts.append((cx + math.cos(a) * rx * k * (1 + squash), cy + math.sin(a) * ry * k * (1 - squash)))
    return pts


def eye(ctx, x, y, r, look=0.3, closed=False):
    D.ellipse(ctx, x, y, r, r * 0.8)
    style.fill(ctx, "bone")
    if closed:
        ctx.move_to(x - r, y)
        ctx.line_to(x + r, y)
        style.ink(ctx, 1.2, "ink")
        return
    D.circle(ctx, x + r * look, y, r * 0.5)
    style.fill(ctx, "blood_dark")
    D.circle(ctx, x + r * look, y, r * 0.22)
    style.fill(ctx, "ink")
    D.ellipse(ctx, x, y, r, r * 0.8)
    style.ink(ctx, 1.2, "ink")


def leg(fig, hip, foot, l1, l2, r, col, z):
    knee, foot = two_bone(hip, foot, l1, l2)
    fig.limb(hip, knee, r, r * 0.8, col, z)
    fig.limb(knee, foot, r * 0.8, r * 0.6, col, z + 0.01)
    parts.foot(fig, foot, (foot[0] + r * 1.8, foot[1] + 2), palette.shade(col, 0.85), z + 0.02, h=r * 0.9)


def figure(p, closed=False):
    fig = Figure(silhouette="ink")
    cx, cy, t = p["c"][0], p["c"][1], p["t"]
    sq = p.get("squash", 0.0)
    # far leg (thin) and the dragging long arm behind
    leg(fig, (cx - 8, cy + 22), p["foot_b"], 24, 22, 6, palette.shade(FLESH_D, 0.8), -3)
    clawed_arm(fig, (cx + 4, cy - 18), p["arm_b"][0], p["arm_b"][1], (30, 32), (7, 6, 4), 8, FLESH_D, -2, dz=-0.01)
    # the mass
    pts = blob_pts(cx, cy, 38, 36, t, squash=sq)

    def det(ctx):
        r = D.Rng(8)
        # veins and bruises
        for k in range(5):
            x, y = cx + r.uniform(-25, 25), cy + r.uniform(-22, 22)
            D.ellipse(ctx, x, y, r.uniform(5, 10), r.uniform(4, 7))
            style.fill(ctx, "bruise", 0.45)
        for k in range(4):
            x, y = cx + r.uniform(-28, 10), cy + r.uniform(-25, 20)
            ctx.move_to(x, y)
            ctx.curve_to(x + 6, y + 4, x + 4, y + 10, x + 12, y + 14)
            style.ink(ctx, 1.2, "blood_dark", 0.8)
        # extra eyes in the flesh
        for (ex, ey, er) in ((-14, -14, 5), (6, -26, 3.5), (18, 4, 4.5), (-22, 6, 3), (-2, 14, 3.5)):
            eye(ctx, cx + ex, cy + ey, er, 0.35 * math.sin(2 * math.pi * t + ex), closed)
        # a grinning mouth in the belly
        ctx.move_to(cx + 8, cy + 18)
        ctx.curve_to(cx + 14, cy + 26, cx + 26, cy + 24, cx + 30, cy + 14)
        ctx.curve_to(cx + 24, cy + 18, cx + 16, cy + 20, cx + 8, cy + 18)
        style.fill(ctx, "blood_dark")
        parts.teeth(ctx, cx + 11, cy + 19, cx + 27, 5, 3)

    fig.blob(pts, FLESH, 0, detail=det, shade=0.3)
    # a tumour growth on the back
    g = blob_pts(cx - 26, cy - 22, 16, 14, t + 0.3, seed=9, n=9, wob=0.1)
    fig.blob(g, FLESH_L, -0.5, detail=lambda ctx: eye(ctx, cx - 30, cy - 24, 3, -0.3, closed))
    # the small human head sunk into the front
    hx, hy = cx + 30 + p.get("head_dx", 0), cy - 24 + p.get("head_dy", 0)

    def hdet(ctx):
        eye(ctx, hx + 4, hy - 2, 3, 0.4, closed)
        D.ellipse(ctx, hx + 6, hy + 6, 3.5, 2.5 + 2 * abs(math.sin(2 * math.pi * t)))
        style.fill(ctx, "blood_dark")
        ctx.move_to(hx - 6, hy - 9)
        ctx.line_to(hx + 8, hy - 10)
        style.ink(ctx, 1.2, "ink")

    fig.oval(hx, hy, 12, 12.5, palette.mix(FLESH_L, "corpse", 0.5), 0.5, detail=hdet)
    # near leg (thick, short) and a stump arm
    leg(fig, (cx + 8, cy + 24), p["foot_f"], 20, 20, 11, FLESH, 1)
    sh = (cx + 22, cy - 4)
    stump = fk(sh, p["stump"], 18)
    fig.limb(sh, stump, 8, 7, FLESH, 2, detail=lambda ctx: (D.circle(ctx, stump[0], stump[1], 4.5),
                                                            style.fill(ctx, "blood")))
    return fig


def pose_walk(t):
    ff = foot_cycle(t, NOMINAL_STEP * 1.2, 7, 0.6, 0.0)
    fb = foot_cycle(t, NOMINAL_STEP * 1.2, 9, 0.6, 0.5)
    lurch = abs(wave(t))
    c = (56.0, G - 62 + 5 * lurch)
    return dict(c=c, t=t, squash=0.05 * wave(t, 0.25), foot_f=(c[0] + 14 + ff[0], G - 4 + ff[1]),
                foot_b=(c[0] - 4 + fb[0], G - 4 + fb[1]), arm_b=(60 + 10 * wave(t), 20 + 15 * wave(t, 0.2)),
                stump=60 + 20 * wave(t, 0.5), head_dx=2 * wave(t, 0.4), head_dy=2 * wave(t, 0.1))


def pose_death(k):
    c = (60.0 + 12 * k, G - 62 + 40 * k * k)
    return dict(c=c, t=0.2, squash=0.35 * k, foot_f=(c[0] + 20 + 10 * k, G - 4), foot_b=(c[0] - 14 - 10 * k, G - 4),
                arm_b=(60 - 30 * k, 40 - 20 * k), stump=90 + 30 * k, head_dx=10 * k, head_dy=8 * k)


def draw_walk(i):
    def fn(ctx, scale):
        p = pose_walk(i / WALK_N)
        D.shadow_ellipse(ctx, p["c"][0] + 4, G - 1, 40, 5, 0.45)
        figure(p).draw(ctx)

    return fn


def draw_death(i):
    def fn(ctx, scale):
        k = i / (DEATH_N - 1)
        p = pose_death(k)
        D.ellipse(ctx, p["c"][0] + 6, G - 1, 30 + 24 * k, 4 + 2 * k)
        style.fill(ctx, "blood_dark" if i else "ink", 0.9 if i else 0.4)
        figure(p, closed=i == DEATH_N - 1).draw(ctx)
        # bursting wounds
        if i >= 1:
            r = D.Rng(60 + i)
            for _ in range(2 + i * 2):
                x, y = p["c"][0] + r.uniform(-24, 24), p["c"][1] + r.uniform(-20, 16)
                D.circle(ctx, x, y, r.uniform(2.5, 5))
                style.fill(ctx, "blood")
                parts.blood_drip(ctx, x, y, r.uniform(5, 12), 2.2)

    return fn


def frames():
    return strip(KIND.frames("walk"), draw_walk, W, H) + strip(KIND.frames("death"), draw_death, DEATH_W, H,
                                                         stages=DEATH_N)
