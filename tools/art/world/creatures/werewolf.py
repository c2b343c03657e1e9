"""The werewolf: a hunched wolf-man on digitigrade legs, loping with its claws low."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..rig import Figure, fk, foot_cycle, lerp, lerp2, rad, up, wave
from .common import clawed_arm, hind_leg, kind, strip

W, H = 150, 140
DEATH_W = 180
G = H - 3
KIND = kind("werewolf")
WALK_N = len(KIND.frames("walk"))
DEATH_N = 5  # the death is staged in this many poses
NOMINAL_STEP = 32.0
FUR, FUR_D, FUR_L = "fur_light", "fur", "bone_shadow"
FAR = palette.shade("fur_light", 0.62)
THIGH, SHIN, META = 26.0, 24.0, 15.0
UPPER, FORE = 26.0, 26.0


def leg(fig, hip, paw, col, z, heel_up=True):
    heel = (paw[0] - 7, paw[1] - 13) if heel_up else (paw[0] - 13, paw[1] - 3)
    hind_leg(fig, hip, heel, paw, (THIGH, SHIN), ((9, 6.5), (7, 4.5), (4.5, 4)), col, z)
    fig.add(lambda c: D.ellipse(c, paw[0] + 3, paw[1] + 1, 7, 3.5), col, z + 0.03)
    for k in (0, 3, 6):
        fig.poly([(paw[0] + 6 + k * 0.6, paw[1] - 1 + k * 0.5), (paw[0] + 12 + k * 0.5, paw[1] + 2 + k * 0.3),
                  (paw[0] + 7 + k * 0.5, paw[1] + 3)], "bone", z + 0.04, lw=0.8)


def arm(fig, shoulder, a1, a2, col, z):
    clawed_arm(fig, shoulder, a1, a2, (UPPER, FORE), (9, 7, 5), 7, col, z)


def head(fig, neck, ang, z, jaw=0.4, dead=False):
    """Wolf head at the neck end; ang = direction of the snout (90 = forward)."""
    c = fk(neck, ang - 20, 8)
    snout_tip = fk(c, ang + 8, 28)
    jaw_tip = fk(c, ang + 8 + 22 * jaw, 24)
    a = rad(ang)
    # ears
    e1 = fk(c, ang - 150, 18)
    fig.poly([fk(c, ang - 120, 7), e1, fk(c, ang - 175, 8)], FUR_D, z - 0.05)
    # lower jaw with teeth
    fig.poly([fk(c, ang + 40, 6), jaw_tip, fk(c, ang + 70, 9)], FUR_D, z - 0.02,
             detail=lambda ctx: parts.teeth(ctx, min(jaw_tip[0], c[0] + 6), jaw_tip[1] - 6, jaw_tip[0], 3, -3))

    def det(ctx):
        # eye, brow, nose, teeth row
        e = fk(c, ang - 40, 7)
        D.polygon(ctx, [(e[0] - 4, e[1] - 3), (e[0] + 5, e[1] - 2), (e[0] + 3, e[1] + 2)])
        style.fill(ctx, "ink")
        if not dead:
            D.circle(ctx, e[0] + 1.5, e[1] - 0.5, 1.6)
            style.fill(ctx, "fire_yellow")
        D.circle(ctx, snout_tip[0] - 1, snout_tip[1] - 1, 3)
        style.fill(ctx, "ink")
        m0 = fk(c, ang + 30, 10)
        ctx.move_to(*m0)
        ctx.line_to(snout_tip[0] - 2, snout_tip[1] + 3)
        style.ink(ctx, 1.4, "ink")
        parts.teeth(ctx, m0[0], m0[1] + 0.5, snout_tip[0] - 3, 4, 3)

    pts = [fk(c, ang - 100, 12), fk(c, ang - 45, 12), fk(snout_tip, ang - 95, 3), snout_tip,
           fk(snout_tip, ang + 95, 3.5), fk(c, ang + 60, 9), fk(c, ang + 150, 11)]
    fig.blob(pts, FUR, z, tension=0.35, detail=det)
    e2 = fk(c, ang - 140, 19)
    fig.poly([fk(c, ang - 110, 6), e2, fk(c, ang - 160, 7)], FUR, z + 0.02,
             detail=lambda ctx: (D.polygon(ctx, [fk(c, ang - 118, 7), fk(c, ang - 140, 15), fk(c, ang - 152, 7)]),
                                 style.fill(ctx, "bruise")))


def torso(fig, hip, chest, z):
    """Barrel chest, thin waist and a ridge of fur along the back."""
    ax, ay = chest[0] - hip[0], chest[1] - hip[1]
    L = math.hypot(ax, ay)
    ux, uy = ax / L, ay / L
    nx, ny = -uy, ux
    if ny < 0:
        nx, ny = -nx, -ny  # nx,ny points to the belly (downwards)

    def at(t, off):
        return (hip[0] + ax * t + nx * off, hip[1] + ay * t + ny * off)

    belly = [at(0.0, 8), at(0.4, 10), at(0.8, 18), at(1.05, 12)]
    back = []
    for i in range(8, -1, -1):
        t = i / 8 * 1.1
        off = -(12 + 6 * math.sin(math.pi * min(1, t)))
        back.append(at(t, off - (5 if i % 2 else 0)))
    pts = belly + back + [at(-0.1, -2)]
    fig.poly(pts, FUR, z, detail=lambda ctx: _chest_fur(ctx, at))


def _chest_fur(ctx, at):
    for i in range(4):
        p = at(0.6 + i * 0.1, 12)
        D.polygon(ctx, [(p[0] - 4, p[1] - 4), (p[0] + 3, p[1] + 6), (p[0] + 4, p[1] - 3)])
        style.fill(ctx, FUR_L)


def tail(fig, hip, sway, z):
    pts = [hip, (hip[0] - 18, hip[1] - 6 + sway), (hip[0] - 34, hip[1] + 2 + sway * 1.5),
           (hip[0] - 24, hip[1] + 6 + sway), (hip[0] - 6, hip[1] + 8)]
    fig.blob(pts, FUR_D, z, tension=0.5)


def pose_walk(t):
    """Joints of the lope at phase t."""
    bob = 7 * wave(t, 0.1)
    hip = (58.0, G - 52 + bob)
    pitch = 52 + 8 * wave(t, 0.35)
    chest = up(hip, pitch, 46)
    ff = foot_cycle(t, NOMINAL_STEP * 1.3, 12, 0.5, 0.0)
    fb = foot_cycle(t, NOMINAL_STEP * 1.3, 12, 0.5, 0.5)
    return dict(hip=hip, chest=chest, neck=up(chest, pitch + 10, 10), head_ang=70 + 10 * wave(t, 0.5),
                paw_f=(hip[0] + 4 + ff[0], G - 3 + ff[1]), paw_b=(hip[0] + 2 + fb[0], G - 3 + fb[1]),
                arm_f=(30 + 35 * wave(t, 0.5), 10 + 30 * wave(t, 0.55)),
                arm_b=(30 - 35 * wave(t, 0.5), 10 - 30 * wave(t, 0.55)), jaw=0.35 + 0.25 * abs(wave(t)),
                tail=6 * wave(t, 0.3))


def figure(p, dead=False, lying=False):
    fig = Figure(silhouette="ink")
    tail(fig, p["hip"], p["tail"], -4)
    leg(fig, p["hip"], p["paw_b"], FAR, -3, heel_up=not lying)
    sh = lerp2(p["hip"], p["chest"], 0.85)
    arm(fig, sh, p["arm_b"][0], p["arm_b"][1], FAR, -2)
    torso(fig, p["hip"], p["chest"], 0)
    head(fig, p["neck"], p["head_ang"], 0.8, p["jaw"], dead)
    leg(fig, p["hip"], p["paw_f"], FUR, 1, heel_up=not lying)
    arm(fig, sh, p["arm_f"][0], p["arm_f"][1], FUR, 2)
    return fig


def pose_death(k):
    if k < 0.15:  # rears up, howling
        hip = (58.0, G - 56)
        chest = up(hip, 28, 44)
        return dict(hip=hip, chest=chest, neck=up(chest, 20, 9), head_ang=140, paw_f=(66, G - 3), paw_b=(50, G - 3),
                    arm_f=(95, 120), arm_b=(80, 110), jaw=1.0, tail=-6)
    if k < 0.4:  # staggers, knees giving
        hip = (62.0, G - 40)
        chest = up(hip, 50, 46)
        return dict(hip=hip, chest=chest, neck=up(chest, 70, 10), head_ang=120, paw_f=(76, G - 3), paw_b=(48, G - 3),
                    arm_f=(20, 10), arm_b=(0, 0), jaw=0.8, tail=4)
    if k < 0.65:  # drops on the chest
        hip = (66.0, G - 30)
        chest = up(hip, 95, 44)
        return dict(hip=hip, chest=(chest[0], min(chest[1], G - 18)), neck=(chest[0] + 9, G - 17), head_ang=100,
                    paw_f=(72, G - 3), paw_b=(52, G - 3), arm_f=(40, 100), arm_b=(20, 90), jaw=0.6, tail=8)
    if k < 0.9:
        hip = (68.0, G - 18)
        chest = (hip[0] + 44, G - 16)
        return dict(hip=hip, chest=chest, neck=(chest[0] + 9, G - 14), head_ang=95, paw_f=(44, G - 4),
                    paw_b=(40, G - 5), arm_f=(70, 95), arm_b=(60, 90), jaw=0.5, tail=10)
    hip = (68.0, G - 15)
    chest = (hip[0] + 45, G - 14)
    return dict(hip=hip, chest=chest, neck=(chest[0] + 9, G - 11), head_ang=88, paw_f=(40, G - 4), paw_b=(36, G - 5),
                arm_f=(80, 90), arm_b=(70, 85), jaw=0.7, tail=12)


def draw_walk(i):
    def fn(ctx, scale):
        p = pose_walk(i / WALK_N)
        D.shadow_ellipse(ctx, 70, G - 1, 40, 4.5, 0.45)
        figure(p).draw(ctx)

    return fn


def draw_death(i):
    def fn(ctx, scale):
        k = i / (DEATH_N - 1)
        p = pose_death(k)
        if i >= 3:
            D.ellipse(ctx, p["chest"][0] - 4, G - 1, 26 + 8 * (i - 3), 4)
            style.fill(ctx, "blood_dark")
        else:
            D.shadow_ellipse(ctx, 70, G - 1, 40, 4.5, 0.45)
        figure(p, dead=i == DEATH_N - 1, lying=i >= 3).draw(ctx)

    return fn


def frames():
    return strip(KIND.frames("walk"), draw_walk, W, H) + strip(KIND.frames("death"), draw_death, DEATH_W, H,
                                                         stages=DEATH_N)
