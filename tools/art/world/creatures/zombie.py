"""The zombie: a shuffling corpse in torn clothes. Walk, rise from the grave, death."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose, solve
from ..rig import Figure, foot_cycle, fk, lerp, lerp2, rad, smooth, up, wave
from .common import blood_pool, kind, strip

W, H = 110, 150          # walk frames
RISE_W = 124             # rise frames: the figure ends 2 steps to the right
DEATH_W = 160
G = H - 3                # ground line
KIND = kind("zombie")
STEP = KIND.step         # the body jumps by it after each walk cycle
WALK_N, RISE_N = len(KIND.frames("walk")), len(KIND.frames("rise"))
DEATH_N = 4              # the death is staged in this many poses
BASE_X = 28.0            # hip x in the first walk frame

B = Build(thigh=31, shin=31, torso=42, neck=7, head=13, upper=25, fore=23, foot=12)

SKIN = "rot"
SKIN_FAR = palette.shade("rot", 0.72)
SHIRT = "rag_blue"
SHIRT_FAR = palette.shade("rag_blue", 0.7)
PANTS = "rag"
PANTS_FAR = palette.shade("rag", 0.7)


def head_detail(j, rx, ry, jaw=0.5, seed=0):
    def fn(ctx):
        ctx.save()
        ctx.translate(*j.head)
        ctx.rotate(rad(j.head_angle))
        # sunken cheek shadow
        D.ellipse(ctx, 3, 4, 6, 4)
        style.fill(ctx, "rot_dark", 0.6)
        # mouth hanging open
        mo = 3 + 4 * jaw
        D.polygon(ctx, [(3, 4), (rx + 1, 3), (rx + 1, 4 + mo), (5, 5 + mo * 0.6)])
        style.fill(ctx, "blood_dark")
        parts.teeth(ctx, 5, 4, rx, 4, 2.2)
        # eye
        parts.eye_socket(ctx, 5.5, -3.5, 3.6, "fire_yellow", 0.3)
        # brow crease and nose hole
        ctx.move_to(1, -8)
        ctx.line_to(9, -7)
        style.ink(ctx, 1.5, "ink")
        D.circle(ctx, rx - 1, 0.5, 1.2)
        style.fill(ctx, "ink")
        # scalp wound
        D.ellipse(ctx, -3, -ry + 3, 5, 3)
        style.fill(ctx, "blood")
        D.ellipse(ctx, -3, -ry + 3, 2.5, 1.5)
        style.fill(ctx, "bone")
        ctx.restore()

    return fn


def hair(fig, j, z):
    h = j.head
    a = j.head_angle
    pts = []
    for k, (ang, L) in enumerate(((-150, 17), (-120, 19), (-95, 17), (-60, 15))):
        base = up(h, a + ang + 90, 11)
        tip = up(h, a + ang + 75, L)
        fig.poly([base, tip, up(h, a + ang + 100, 11)], "rag_dark", z, lw=1.0)


def build_figure(j, jaw=0.5, skin=SKIN, skin_far=SKIN_FAR, silhouette="ink", shirt=SHIRT, shirt_far=SHIRT_FAR,
                 pants=PANTS, pants_far=PANTS_FAR, scale_w=1.0):
    fig = Figure(silhouette=silhouette)
    s = scale_w
    # far limbs
    fig.limb(j.hip, j.knee_b, 8 * s, 6.5 * s, pants_far, -3)
    fig.limb(j.knee_b, j.ankle_b, 6.5 * s, 4.5 * s, pants_far, -3.1)
    parts.foot(fig, j.ankle_b, j.toe_b, palette.shade("shoe", 0.8), -3.2)
    fig.limb(j.shoulder, j.elbow_b, 6.5 * s, 5.5 * s, shirt_far, -2)
    fig.limb(j.elbow_b, j.hand_b, 5 * s, 3.6 * s, skin_far, -2.1)
    parts.hand(fig, j.hand_b, _ang(j.elbow_b, j.hand_b), 5.5 * s, skin_far, -2.2, claws=True)
    # torso: torn shirt over the belly
    tp = parts.torso_pts(j.hip, j.chest, 22 * s, 27 * s, belly=3 * s, hunch=5 * s)

    def shirt_detail(ctx):
        # a tear showing ribs
        cx, cy = lerp2(j.hip, j.chest, 0.55)
        D.ellipse(ctx, cx + 5, cy, 6, 8, rad(-20))
        style.fill(ctx, "rot_dark")
        for k in range(3):
            ctx.move_to(cx + 1, cy - 5 + k * 4)
            ctx.line_to(cx + 9, cy - 6 + k * 4)
        style.ink(ctx, 1.6, "bone")
        parts.blood_drip(ctx, cx + 8, cy + 4, 9, 2.2)
        parts.blood_drip(ctx, cx + 3, cy + 6, 6, 1.8, "blood_dark")

    fig.blob(tp, shirt, 0, detail=shirt_detail)
    # belt line of the trousers
    hip_pts = parts.torso_pts(j.hip, lerp2(j.hip, j.chest, 0.3), 23 * s, 23 * s)
    fig.blob(hip_pts, pants, 0.1)
    # neck and head
    fig.limb(j.chest, j.neck, 5 * s, 4.5 * s, skin, 0.5)
    head_oval(fig, j, skin, 0.8, jaw)
    hair(fig, j, 0.9)
    # near leg
    fig.limb(j.hip, j.knee_f, 8.5 * s, 7 * s, pants, 1)
    fig.limb(j.knee_f, j.ankle_f, 7 * s, 5 * s, pants, 1.1,
             detail=lambda c: _rag_hem(c, j.knee_f, j.ankle_f))
    parts.foot(fig, j.ankle_f, j.toe_f, "shoe", 1.2)
    # near arm, torn sleeve
    fig.limb(j.shoulder, j.elbow_f, 7 * s, 6 * s, shirt, 2)
    fig.limb(j.elbow_f, j.hand_f, 5.2 * s, 3.8 * s, skin, 2.1)
    parts.hand(fig, j.hand_f, _ang(j.elbow_f, j.hand_f), 6 * s, skin, 2.2, claws=True)
    return fig


def head_oval(fig, j, skin, z, jaw):
    rx, ry = B.head, B.head * 1.1
    fig.add(lambda c: D.ellipse(c, j.head[0], j.head[1], rx, ry, rad(j.head_angle)), skin, z,
            detail=head_detail(j, rx, ry, jaw))


def _rag_hem(ctx, a, b):
    # ragged trouser hem over the shin
    p = lerp2(a, b, 0.7)
    D.ellipse(ctx, p[0], p[1] + 6, 8, 6)
    style.fill(ctx, "rot_dark")


def _ang(a, b):
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def walk_pose(t, base_x=BASE_X, step=STEP):
    bob = 4.0 * abs(math.sin(2 * math.pi * t))
    hip = (base_x + step * t, G - 60 + bob)
    ff = foot_cycle(t, step * 0.6, 6.0, 0.6, 0.0)
    fb = foot_cycle(t, step * 0.6, 2.0, 0.6, 0.5)
    p = Pose(
        hip=hip,
        torso=24 + 7 * wave(t),
        neck=16,
        head_tilt=13 * wave(t, 0.3),
        foot_f=(hip[0] + 6 + ff[0], G - 4 + ff[1]),
        foot_b=(hip[0] - 2 + fb[0], G - 4 + fb[1]),
        toe_f=90 - 10 * max(0, -ff[1]) / 6,
        toe_b=118,
        arm_f=62 + 10 * wave(t, 0.1),
        fore_f=80 + 8 * wave(t, 0.2),
        arm_b=40 + 12 * wave(t, 0.6),
        fore_b=62 + 8 * wave(t, 0.7),
    )
    return p


def draw_walk(i):
    def fn(ctx, scale):
        t = i / WALK_N
        j = solve(B, walk_pose(t))
        D.shadow_ellipse(ctx, j.hip[0] + 4, G - 1, 26, 4, 0.45)
        build_figure(j, jaw=0.4 + 0.3 * abs(wave(t))).draw(ctx)
    return fn


RISE_X = BASE_X + 2 * STEP   # after the rise the body jumps by two steps


def rise_pose(k):
    """k: 0..1 over the rise. Returns (pose, buried depth)."""
    hx = RISE_X
    end = walk_pose(0.0, hx - STEP * 0.0, STEP)
    # hip height from deep underground up to standing
    hip_y = lerp(G + 60, end.hip[1], smooth((k - 0.15) / 0.85))
    torso = lerp(0, end.torso, smooth((k - 0.3) / 0.7))
    crouch = 1 - smooth((k - 0.6) / 0.4)
    p = Pose(
        hip=(hx - 4 * crouch, hip_y),
        torso=torso + 8 * crouch * smooth((k - 0.5) / 0.2),
        neck=lerp(-5, end.neck, smooth((k - 0.3) / 0.5)),
        head_tilt=lerp(-15, 0, smooth(k)),
        foot_f=(hx + 6 + 6 * crouch, G - 4) if k > 0.55 else None,
        foot_b=(hx - 10 + 8 * (1 - crouch), G - 4) if k > 0.55 else None,
        thigh_f=60, shin_f=-20, thigh_b=30, shin_b=-10,
        toe_f=90, toe_b=100,
        # arms reach up out of the ground, then claw forward
        arm_f=lerp(170, end.arm_f, smooth((k - 0.35) / 0.55)),
        fore_f=lerp(178, end.fore_f, smooth((k - 0.35) / 0.55)) - 25 * crouch * smooth((k - 0.5) / 0.2),
        arm_b=lerp(192, end.arm_b, smooth((k - 0.4) / 0.55)),
        fore_b=lerp(182, end.fore_b, smooth((k - 0.4) / 0.55)) - 25 * crouch * smooth((k - 0.5) / 0.2),
    )
    return p


def draw_rise(i):
    def fn(ctx, scale):
        k = i / (RISE_N - 1)
        # the grave: a mound that the body breaks through, flattening at the end
        mound_h = 16 * (1 - 0.7 * smooth((k - 0.7) / 0.3))
        if i == 0:
            parts.ground_mound(ctx, RISE_X + 2, G + 1, 60, mound_h, seed=11)
            # cracks
            for dx, dy, ex, ey in ((-8, -8, -2, -13), (4, -10, 12, -6), (-1, -12, 3, -15)):
                ctx.move_to(RISE_X + dx, G + dy)
                ctx.line_to(RISE_X + ex, G + ey)
            style.ink(ctx, 1.5, "ink")
            return
        j = solve(B, rise_pose(0.08 + 0.92 * k))
        fig = build_figure(j, jaw=0.8)
        ctx.save()
        # clip everything below the ground surface away (the body comes out of it)
        ctx.rectangle(0, 0, RISE_W, G - 2 + (3 if k > 0.6 else 0))
        ctx.clip()
        fig.draw(ctx)
        ctx.restore()
        # clods flying off the figure early in the rise
        if k < 0.5:
            r = D.Rng(40 + i)
            for n in range(5):
                x = RISE_X + r.uniform(-26, 26)
                y = G - 14 - r.uniform(0, 30) * (1 - k)
                D.ellipse(ctx, x, y, r.uniform(1.5, 3.2), r.uniform(1.2, 2.5))
                style.fill_ink(ctx, "earth_light", 1.2)
        parts.ground_mound(ctx, RISE_X + 2, G + 1, 64 - 10 * k, mound_h * (1 - 0.5 * k), seed=11)
    return fn


def death_pose(k, base_x=BASE_X + STEP / 2):
    """k in [0, 1]: hit recoil, knees buckle, then a fall forward on the face."""
    hx = base_x
    if k <= 0.34:  # recoil: thrown back
        u = k / 0.34
        return Pose(hip=(hx + 2 * u, G - 60 + 2 * u), torso=lerp(24, -12, u), neck=lerp(16, -20, u), head_tilt=-10,
                    foot_f=(hx + 8, G - 4), foot_b=(hx - 6, G - 4),
                    arm_f=lerp(62, 120, u), fore_f=lerp(80, 140, u), arm_b=lerp(40, 135, u), fore_b=lerp(62, 150, u))
    if k <= 0.67:  # knees buckle
        u = (k - 0.34) / 0.33
        return Pose(hip=(hx + 12, G - 36), torso=35, neck=20, head_tilt=20,
                    foot_f=(hx + 2, G - 4), foot_b=(hx - 10, G - 4), toe_f=120, toe_b=130,
                    arm_f=-10, fore_f=10, arm_b=-25, fore_b=-5)
    # face down along the ground
    return Pose(hip=(hx + 33, G - 11), torso=84, neck=2, head_tilt=25,
                thigh_f=-96, shin_f=-88, thigh_b=-92, shin_b=-80, toe_f=-10, toe_b=-20,
                arm_f=25, fore_f=75, arm_b=-70, fore_b=-85)


def draw_death(i):
    def fn(ctx, scale):
        k = i / (DEATH_N - 1)
        j = solve(B, death_pose(k))
        if i == DEATH_N - 1:
            blood_pool(ctx, j.chest[0], G - 1, 34, 5, fresh=(j.chest[0] + 6, G - 2, 18, 3))
        else:
            D.shadow_ellipse(ctx, j.hip[0] + 8, G - 1, 28, 4, 0.45)
        build_figure(j, jaw=1.0).draw(ctx)
    return fn


def frames():
    return (strip(KIND.frames("walk"), draw_walk, W, H) + strip(KIND.frames("rise"), draw_rise, RISE_W, H)
            + strip(KIND.frames("death"), draw_death, DEATH_W, H, stages=DEATH_N))
