"""The nurse: a dead nurse in a stained uniform, twitching along with a syringe."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose
from ..humanoid import Look
from ..rig import angle_of, fk, foot_cycle, lerp2, rad, up, wave
from .common import blood_pool, kind, look_frames

W, H = 100, 156
DEATH_W = 170
G = H - 3
KIND = kind("nurse")
NOMINAL_STEP = 12.0
B = Build(thigh=34, shin=34, torso=44, neck=8, head=12, upper=25, fore=24, foot=11)
UNIFORM = palette.mix("nurse_white", "hospital_green", 0.35)


def head(dead=False):
    def fn(fig, j, z):
        hx, hy = j.head
        a = j.head_angle

        def det(ctx):
            ctx.save()
            ctx.translate(hx, hy)
            ctx.rotate(rad(a))
            # bandages across the eyes, one eye staring through
            D.polygon(ctx, [(-13, -7), (13, -9), (13, -2), (-13, 0)])
            style.fill(ctx, "bone")
            ctx.move_to(-12, -4)
            ctx.line_to(12, -6)
            style.ink(ctx, 1, "bone_shadow")
            if not dead:
                D.circle(ctx, 7, 1.5, 2.6)
                style.fill(ctx, "ink")
                D.circle(ctx, 7.3, 1.5, 1.1)
                style.fill(ctx, "blood_bright")
            D.ellipse(ctx, 4, -6, 3, 2)
            style.fill(ctx, "blood", 0.8)
            # stitched grin
            ctx.move_to(3, 7)
            ctx.curve_to(6, 10, 10, 9, 12, 6)
            style.ink(ctx, 1.6, "blood_dark")
            parts.stitches(ctx, (4, 8), (11, 7), 3, "ink", 0.8)
            ctx.restore()

        fig.add(lambda c: D.ellipse(c, hx, hy, 12, 13, rad(a)), "corpse", z, detail=det)
        # dark lank hair hanging over the back of the head
        pts = [up((hx, hy), a - 120, 11), up((hx, hy), a - 60, 14), up((hx, hy), a, 14.5), up((hx, hy), a + 35, 12),
               (hx - 6, hy + 4), (hx - 16, hy + 24), (hx - 10, hy + 6)]
        fig.blob(pts, "rag_dark", z + 0.05, tension=0.3)
        # cap with a red cross
        cap_c = up((hx, hy), a - 15, 13)

        def cap_det(ctx):
            ctx.save()
            ctx.translate(*cap_c)
            ctx.rotate(rad(a - 15))
            ctx.rectangle(-1.2, -4, 2.4, 6)
            ctx.rectangle(-3, -2.2, 6, 2.4)
            style.fill(ctx, "blood_bright")
            ctx.restore()

        fig.add(lambda c: D.ellipse(c, cap_c[0], cap_c[1], 9, 5, rad(a - 15)), UNIFORM, z + 0.1, detail=cap_det)

    return fn


def uniform_detail(ctx, j):
    c = lerp2(j.hip, j.chest, 0.55)
    for k, (dx, dy, r) in enumerate(((6, 0, 7), (-2, 10, 5), (9, -10, 4))):
        D.ellipse(ctx, c[0] + dx, c[1] + dy, r, r * 0.8)
        style.fill(ctx, "blood" if k else "blood_dark", 0.85)
    parts.blood_drip(ctx, c[0] + 6, c[1] + 4, 12, 2.4)


def syringe(fig, j):
    h = j.hand_f
    a = angle_of(j.elbow_f, j.hand_f) + 45
    back = fk(h, a + 180, 10)
    tip = fk(h, a, 20)
    needle = fk(h, a, 34)
    fig.limb(back, tip, 3.6, 3.6, "ice", 2.3, lw=1.3, shade=0.1,
             detail=lambda c: (D.capsule(c, *lerp2(back, tip, 0.35), *tip, 2.2, 2.2), style.fill(c, "toxic")))
    fig.add(lambda c: (c.move_to(*tip), c.line_to(*needle)), "metal_light", 2.35, lw=1.4, line="metal_light",
            silhouette=False, shade=0)


def look(dead=False):
    return Look(skin="corpse", shirt=UNIFORM, pants="corpse", shoes="nurse_white", sleeve=UNIFORM, sleeve_len=0.6,
                shin_bare=True, far=0.7, thigh_r=(7, 5.5), shin_r=(5.5, 4), upper_r=(5.5, 4.5), fore_r=(4.2, 3.2),
                hand=5, claws=True, torso_w=(20, 23), belly=1, hunch=6, skirt=UNIFORM, skirt_len=0.75,
                head=head(dead), torso_detail=uniform_detail, extras_front=syringe)


def walk_pose(t):
    hx = 40.0
    # a jerky gait: the phase is warped so the frames snap between poses
    tw = t + 0.08 * math.sin(4 * math.pi * t)
    ff = foot_cycle(tw, NOMINAL_STEP * 1.6, 8, 0.5, 0.0)
    fb = foot_cycle(tw, NOMINAL_STEP * 1.6, 8, 0.5, 0.5)
    hip = (hx, G - 64 + 3 * abs(wave(tw)))
    return Pose(hip=hip, torso=16 + 6 * wave(tw, 0.1), neck=22 + 10 * wave(tw, 0.3), head_tilt=25 * wave(tw, 0.15),
                foot_f=(hx + 4 + ff[0], G - 4 + ff[1]), foot_b=(hx + 2 + fb[0], G - 4 + fb[1]), toe_b=110,
                arm_f=38 + 12 * wave(tw, 0.5), fore_f=25 + 15 * wave(tw, 0.6), arm_b=-15 + 10 * wave(tw),
                fore_b=-10)


def death_pose(k):
    hx = 46.0
    if k < 0.2:
        return Pose(hip=(hx, G - 64), torso=-6, neck=-15, head_tilt=-20, foot_f=(hx + 8, G - 4),
                    foot_b=(hx - 6, G - 4), arm_f=80, fore_f=105, arm_b=-70, fore_b=-40)
    if k < 0.5:
        return Pose(hip=(hx + 8, G - 38), torso=30, neck=30, head_tilt=25, foot_f=(hx + 6, G - 4),
                    foot_b=(hx - 10, G - 4), toe_b=130, arm_f=-10, fore_f=5, arm_b=-20, fore_b=-5)
    if k < 0.9:
        return Pose(hip=(hx + 22, G - 28), torso=62, neck=20, head_tilt=15, foot_f=(hx - 10, G - 4),
                    foot_b=(hx - 14, G - 4), toe_f=160, toe_b=160, arm_f=40, fore_f=35, arm_b=25, fore_b=25)
    return Pose(hip=(hx + 36, G - 10), torso=86, neck=4, head_tilt=30, thigh_f=-94, shin_f=-86, thigh_b=-90,
                shin_b=-80, toe_f=-10, toe_b=-20, arm_f=25, fore_f=75, arm_b=-70, fore_b=-85)


def pool(ctx, j):
    blood_pool(ctx, j.chest[0], G - 1, 32, 4.5)


def frames():
    return look_frames(KIND, B, look, walk_pose, death_pose, (W, H), DEATH_W,
                       shadow=(3, G - 1, 22, 3.5, 0.45), pool=pool)
