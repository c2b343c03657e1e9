"""The skeleton: a rattling walk; its death collapses it into a heap of bones
(played backwards, the same frames put it together again)."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose, solve
from ..rig import Figure, foot_cycle, lerp, lerp2, rad, smooth, wave
from .common import kind, strip

W, H = 100, 150
DEATH_W = 120
G = H - 3
KIND = kind("skeleton")
WALK_N = len(KIND.frames("walk"))
DEATH_N = 4  # the death is staged in this many poses
NOMINAL_STEP = 19.0
HX = 40.0
B = Build(thigh=32, shin=32, torso=42, neck=9, head=12, upper=25, fore=23, foot=11)
FAR = palette.shade("bone", 0.72)


def bones(j):
    """(kind, centre, angle, length, colour, z) for every bone of the solved pose."""
    out = []

    def seg(kind, a, b, col, z):
        c = lerp2(a, b, 0.5)
        ang = math.degrees(math.atan2(b[1] - a[1], b[0] - a[0]))
        out.append((kind, c, ang, math.hypot(b[0] - a[0], b[1] - a[1]), col, z))

    seg("long", j.hip, j.knee_b, FAR, -3)
    seg("long", j.knee_b, j.ankle_b, FAR, -3.1)
    seg("foot", j.ankle_b, j.toe_b, FAR, -3.2)
    seg("long", j.shoulder, j.elbow_b, FAR, -2)
    seg("long", j.elbow_b, j.hand_b, FAR, -2.1)
    seg("spine", j.hip, j.neck, "bone", -0.5)
    seg("pelvis", j.hip, lerp2(j.hip, j.chest, 0.25), "bone", 0)
    seg("ribs", lerp2(j.hip, j.chest, 0.45), j.chest, "bone", 0.2)
    seg("skull", j.neck, (j.head[0] + (j.head[0] - j.neck[0]) * 0.6, j.head[1] + (j.head[1] - j.neck[1]) * 0.6),
        "bone", 0.8)
    seg("long", j.hip, j.knee_f, "bone", 1)
    seg("long", j.knee_f, j.ankle_f, "bone", 1.1)
    seg("foot", j.ankle_f, j.toe_f, "bone", 1.2)
    seg("long", j.shoulder, j.elbow_f, "bone", 2)
    seg("long", j.elbow_f, j.hand_f, "bone", 2.1)
    seg("hand", j.hand_f, (j.hand_f[0] + 1, j.hand_f[1] + 8), "bone", 2.2)
    seg("hand", j.hand_b, (j.hand_b[0] + 1, j.hand_b[1] + 8), FAR, -2.2)
    return out


def _ends(c, ang, L):
    a = rad(ang)
    dx, dy = math.cos(a) * L / 2, math.sin(a) * L / 2
    return (c[0] - dx, c[1] - dy), (c[0] + dx, c[1] + dy)


def add_bone(fig, kind, c, ang, L, col, z, dead=False):
    a, b = _ends(c, ang, L)

    def framed(draw):
        # draw(ctx) works in the bone's own frame: origin at its centre, y running along the bone
        def fn(ctx):
            ctx.save()
            ctx.translate(*c)
            ctx.rotate(rad(ang + 90))
            draw(ctx)
            ctx.restore()

        return fn

    if kind == "long":
        fig.limb(a, b, 2.8, 2.4, col, z, lw=1.2, shade=0.2)
        fig.add(lambda ctx, a=a, b=b: (D.circle(ctx, a[0], a[1], 4.2), D.circle(ctx, b[0], b[1], 3.8)), col, z + 0.01,
                lw=1.2, shade=0.2)
    elif kind == "foot":
        fig.limb(a, b, 3.2, 2.2, col, z, lw=1.2, shade=0.2)
    elif kind == "hand":
        for k in (-2.2, 0, 2.2):
            fig.limb((a[0] + k * 0.5, a[1]), (b[0] + k, b[1]), 1.4, 1.1, col, z, lw=1.0, shade=0)
    elif kind == "spine":
        n = 7
        for i in range(n):
            p = lerp2(a, b, (i + 0.5) / n)
            fig.oval(p[0], p[1], 3.6, 2.6, col, z, angle=rad(ang + 90), lw=1.0, shade=0.15)
    elif kind == "pelvis":
        def path(ctx):
            D.smooth_path(ctx, [(-11, -5), (0, -9), (11, -5), (8, 5), (0, 3), (-8, 5)], True, 0.5)

        def det(ctx):
            D.ellipse(ctx, 0, -1, 3.5, 3)
            style.fill(ctx, "ink")

        fig.add(framed(path), col, z, detail=framed(det), lw=1.3)
    elif kind == "ribs":
        def path(ctx):
            s = L / 24.0
            D.smooth_path(ctx, [(-12 * s, 10 * s), (-13 * s, -4 * s), (-6 * s, -13 * s), (7 * s, -12 * s),
                                (14 * s, -2 * s), (12 * s, 10 * s), (0, 13 * s)], True, 0.5)

        def det(ctx):
            s = L / 24.0
            for k in range(4):
                y = (-8 + k * 5.5) * s
                D.ellipse(ctx, 1 * s, y + 1.8 * s, 9 * s, 1.7 * s)
                style.fill(ctx, "ink")

        fig.add(framed(path), col, z, detail=framed(det), lw=1.4)
    elif kind == "skull":
        def path(ctx):
            D.smooth_path(ctx, [(-11, 2), (-10, -9), (0, -13), (10, -8), (13, 0), (11, 5), (6, 10), (-4, 9)], True,
                          0.5)

        def det(ctx):
            D.ellipse(ctx, 5, -2, 3.8, 4.2)
            style.fill(ctx, "ink")
            if not dead:
                D.circle(ctx, 5.5, -1.5, 1.4)
                style.fill(ctx, "fire_orange")
            D.polygon(ctx, [(10, 2), (12, 5), (9.5, 5)])
            style.fill(ctx, "ink")
            ctx.move_to(1, 8)
            ctx.line_to(11, 6)
            style.ink(ctx, 1.2, "ink")
            for x in (3, 6, 9):
                ctx.move_to(x, 6)
                ctx.line_to(x, 10)
            style.ink(ctx, 0.9, "ink")
            ctx.move_to(-8, -7)
            ctx.line_to(-3, -3)
            ctx.line_to(-5, 1)
            style.ink(ctx, 0.9, "bone_dark")

        fig.add(framed(path), col, z, detail=framed(det), lw=1.5)


def figure(bone_list, dead=False):
    fig = Figure(silhouette="ink")
    for kind, c, ang, L, col, z in bone_list:
        add_bone(fig, kind, c, ang, L, col, z, dead)
    return fig


def walk_pose(t):
    ff = foot_cycle(t, NOMINAL_STEP * 1.2, 8, 0.55, 0.0)
    fb = foot_cycle(t, NOMINAL_STEP * 1.2, 8, 0.55, 0.5)
    hip = (HX, G - 62 + 2.5 * abs(wave(t)))
    return Pose(hip=hip, torso=10 + 3 * wave(t), neck=10, head_tilt=6 * wave(t, 0.2),
                foot_f=(HX + 4 + ff[0], G - 4 + ff[1]), foot_b=(HX + 4 + fb[0], G - 4 + fb[1]),
                toe_f=90 + (20 if ff[1] < -1 else 0), toe_b=90 + (20 if fb[1] < -1 else 0),
                arm_f=45 + 15 * wave(t, 0.25), fore_f=80 + 10 * wave(t, 0.3),
                arm_b=35 - 15 * wave(t, 0.25), fore_b=70 - 10 * wave(t, 0.3))


def pile(bone_list):
    """Where each bone ends up in the heap: lying flat near the feet."""
    r = D.Rng(77)
    out = []
    for n, (kind, c, ang, L, col, z) in enumerate(bone_list):
        x = HX + 8 + r.uniform(-34, 30)
        if kind == "skull":
            x, y, a = HX + 14, G - 20, 15.0
        elif kind == "ribs":
            x, y, a = HX + 2, G - 11, 80.0
        elif kind == "pelvis":
            x, y, a = HX + 30, G - 9, -100.0
        elif kind == "spine":
            x, y, a = HX + 6, G - 4, 3.0
        else:
            y = G - 4 - r.uniform(0, 6)
            a = r.choice([0.0, 180.0]) + r.uniform(-20, 20)
        out.append((kind, (x, y), a, L, col, z if kind != "skull" else 3))
    return out


def collapse(k):
    start = bones(solve(B, walk_pose(0.0)))
    end = pile(start)
    out = []
    for (kind, c0, a0, L, col, z0), (_, c1, a1, _, _, z1) in zip(start, end):
        # bones drop with gravity: slow at first then fast; the skull bounces last
        f = smooth(k) if kind != "skull" else smooth(max(0.0, (k - 0.15) / 0.85))
        fy = f * f * (3 - 2 * f)
        jitter = (1 - f) * f * 8
        da = ((a1 - a0 + 180) % 360) - 180
        out.append((kind, (lerp(c0[0], c1[0], f) + jitter, lerp(c0[1], c1[1], fy)), a0 + da * f, L, col,
                    z0 if f < 0.5 else z1))
    return out


def draw_walk(i):
    def fn(ctx, scale):
        j = solve(B, walk_pose(i / WALK_N))
        D.shadow_ellipse(ctx, HX + 4, G - 1, 22, 3.5, 0.45)
        figure(bones(j)).draw(ctx)

    return fn


DEATH_K = (0.12, 0.45, 0.75, 1.0)


def draw_death(i):
    def fn(ctx, scale):
        k = DEATH_K[i]
        D.shadow_ellipse(ctx, HX + 6, G - 1, 22 + 14 * k, 3.5, 0.45)
        figure(collapse(k), dead=i == DEATH_N - 1).draw(ctx)
        if i > 0:
            r = D.Rng(90 + i)
            for _ in range(3 + i * 2):
                D.ellipse(ctx, HX + r.uniform(-30, 40), G - r.uniform(0, 3 + 6 * (1 - k)), r.uniform(2, 5), 1.6)
                style.fill(ctx, "bone_shadow", 0.8)

    return fn


def frames():
    return strip(KIND.frames("walk"), draw_walk, W, H) + strip(KIND.frames("death"), draw_death, DEATH_W, H,
                                                         stages=DEATH_N)
