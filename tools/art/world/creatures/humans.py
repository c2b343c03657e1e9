"""Living humans, a man and a woman: upright, clean bright clothes, a light outline."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose, solve
from ..humanoid import Look, build
from ..rig import foot_cycle, lerp, rad, smooth, up, wave
from .common import blood_pool, kind, strip

G_PAD = 3


def face(kind, dead=False, scared=True):
    def head(fig, j, z):
        r = 12.0
        hx, hy = j.head
        a = j.head_angle

        def detail(ctx):
            ctx.save()
            ctx.translate(hx, hy)
            ctx.rotate(rad(a))
            # eye
            if dead:
                for dx in (-1.6, 1.6):
                    ctx.move_to(5 - 1.6, -2 - dx)
                    ctx.line_to(5 + 1.6, -2 + dx)
                style.ink(ctx, 1.3, "ink_soft")
            else:
                D.ellipse(ctx, 5.5, -2, 2.6, 3.0)
                style.fill(ctx, "shirt_white")
                D.circle(ctx, 6.4, -1.8, 1.5)
                style.fill(ctx, "ink")
            # brow, nose, mouth (open: frightened)
            ctx.move_to(3, -6.5)
            ctx.line_to(8.5, -7.5 if scared else -6)
            style.ink(ctx, 1.4, "hair_brown" if kind == "m" else "skin_dark")
            ctx.move_to(11, -1)
            ctx.line_to(13.5, 2.5)
            ctx.line_to(11, 3.5)
            style.ink(ctx, 1.2, "skin_dark")
            D.ellipse(ctx, 8.5, 6.8, 2.2, 1.6 if not scared else 2.2)
            style.fill(ctx, "blood_dark")
            # ear
            D.ellipse(ctx, -2, 0, 2.6, 3.4)
            style.fill(ctx, "skin_shadow")
            ctx.restore()

        fig.add(lambda c: D.ellipse(c, hx, hy, r, r * 1.08, rad(a)), "skin", z, detail=detail, shade=0.15)
        # hair
        if kind == "m":
            pts = [up((hx, hy), a - 100, 12.5), up((hx, hy), a - 60, 14), up((hx, hy), a - 10, 14.5),
                   up((hx, hy), a + 40, 13.5), up((hx, hy), a + 62, 11.5), up((hx, hy), a + 20, 9),
                   up((hx, hy), a - 50, 8), up((hx, hy), a - 110, 8)]
            fig.blob(pts, "hair_brown", z + 0.05, tension=0.4, shade=0.2)
        else:
            pts = [up((hx, hy), a - 120, 12.5), up((hx, hy), a - 70, 14.5), up((hx, hy), a - 10, 15),
                   up((hx, hy), a + 45, 14), up((hx, hy), a + 70, 11), up((hx, hy), a + 25, 10),
                   up((hx, hy), a - 60, 9), up((hx, hy), a - 120, 8)]
            fig.blob(pts, "hair_blonde", z + 0.05, tension=0.4, shade=0.2)
            # ponytail swinging behind
            base = up((hx, hy), a - 95, 10)
            sw = j.extra_pony if hasattr(j, "extra_pony") else 0
            tip = (base[0] - 13 - sw, base[1] + 16)
            fig.blob([base, (base[0] - 8 - sw * 0.5, base[1] + 3), tip, (base[0] - 4, base[1] + 10)], "hair_blonde",
                     -1.5, tension=0.5, shade=0.2)

    return head


def man_look(dead=False):
    def shirt_detail(ctx, j):
        # buttons and a collar line
        for k in range(3):
            p = (j.hip[0] + (j.chest[0] - j.hip[0]) * (0.45 + 0.17 * k) + 8,
                 j.hip[1] + (j.chest[1] - j.hip[1]) * (0.45 + 0.17 * k))
            D.circle(ctx, p[0], p[1], 1.2)
            style.fill(ctx, "ink_human_inner")

    return Look(skin="skin", shirt="shirt_white", pants="jeans", shoes="shoe", sleeve="shirt_white", sleeve_len=1.0,
                silhouette="ink_human", inner="ink_human_inner", far=0.78, thigh_r=(8, 6.5), shin_r=(6.5, 5),
                upper_r=(6, 5), fore_r=(4.5, 3.6), hand=5, torso_w=(21, 25), belly=0, hunch=1,
                head=face("m", dead), torso_detail=shirt_detail, shade=0.18)


def woman_look(dead=False):
    return Look(skin="skin", shirt="dress_yellow", pants="skin", shoes="dress_red", sleeve="dress_yellow",
                sleeve_len=0.5, silhouette="ink_human", inner="ink_human_inner", far=0.78, thigh_r=(7, 5.5),
                shin_r=(5.5, 4), upper_r=(5, 4.2), fore_r=(4, 3.2), hand=4.5, torso_w=(18, 22), belly=1, hunch=0,
                skirt="dress_red", skirt_len=0.75, head=face("f", dead), shade=0.18)


KINDS = {
    # catalogue kind: (frame size, walk frames, nominal step per cycle, build, look)
    "mhuman": ((80, 160), len(kind("mhuman").frames("walk")), 67.0, Build(thigh=36, shin=36, torso=46, neck=6, head=12, upper=26, fore=25, foot=12),
               man_look),
    "fhuman": ((80, 156), len(kind("fhuman").frames("walk")), 82.0, Build(thigh=36, shin=35, torso=43, neck=6, head=12, upper=24, fore=23, foot=11),
               woman_look),
}
DEATH_W = 170
DEATH_N = 5  # the death is staged in this many poses


def walk_pose(b, t, H, step, kind):
    G = H - G_PAD
    leg = b.thigh + b.shin
    hip_y = G - 4 - leg * 0.95 + 2.5 * abs(math.cos(2 * math.pi * t))
    hx = 36.0
    stride = step * 0.55
    ff = foot_cycle(t, stride, 9.0, 0.58, 0.0)
    fb = foot_cycle(t, stride, 9.0, 0.58, 0.5)
    sw = 28 if kind == "mhuman" else 22
    return Pose(
        hip=(hx, hip_y), torso=4 + 1.5 * wave(t, 0.25), neck=4, head_tilt=-3 * wave(t),
        foot_f=(hx + 3 + ff[0], G - 4 + ff[1]), foot_b=(hx + 3 + fb[0], G - 4 + fb[1]),
        toe_f=90 + (25 if ff[1] < -1 else 0), toe_b=90 + (25 if fb[1] < -1 else 0),
        arm_f=-sw * math.cos(2 * math.pi * t), fore_f=-sw * math.cos(2 * math.pi * t) + 30,
        arm_b=sw * math.cos(2 * math.pi * t), fore_b=sw * math.cos(2 * math.pi * t) + 30,
    )


def death_pose(b, k, H):
    G = H - G_PAD
    hx = 36.0
    leg = b.thigh + b.shin
    if k < 0.2:  # shot: thrown back
        return Pose(hip=(hx, G - 4 - leg * 0.95), torso=-12, neck=-18, head_tilt=-10, foot_f=(hx + 8, G - 4),
                    foot_b=(hx - 5, G - 4), arm_f=60, fore_f=100, arm_b=-40, fore_b=10)
    if k < 0.45:  # clutching the wound, knees giving way
        return Pose(hip=(hx + 4, G - 4 - leg * 0.72), torso=20, neck=15, head_tilt=10, foot_f=(hx + 10, G - 4),
                    foot_b=(hx - 8, G - 4), toe_b=110, arm_f=150, fore_f=210, arm_b=160, fore_b=215)
    if k < 0.7:  # kneeling
        return Pose(hip=(hx + 12, G - 4 - b.thigh * 0.95), torso=35, neck=20, head_tilt=20,
                    foot_f=(hx - 10, G - 4), foot_b=(hx - 14, G - 4), toe_f=150, toe_b=150,
                    arm_f=20, fore_f=40, arm_b=0, fore_b=15)
    if k < 0.95:  # falling forward
        return Pose(hip=(hx + 24, G - 4 - b.thigh * 0.75), torso=65, neck=15, head_tilt=10,
                    foot_f=(hx - 12, G - 4), foot_b=(hx - 16, G - 4), toe_f=170, toe_b=170,
                    arm_f=100, fore_f=120, arm_b=80, fore_b=100)
    return Pose(hip=(hx + 38, G - 10), torso=86, neck=4, head_tilt=30,
                thigh_f=-94, shin_f=-86, thigh_b=-90, shin_b=-80, toe_f=-10, toe_b=-20,
                arm_f=30, fore_f=80, arm_b=-60, fore_b=-80)


def draw_walk(prefix, i):
    (w, h), n, step, b, look = KINDS[prefix]

    def fn(ctx, scale):
        t = i / n
        j = solve(b, walk_pose(b, t, h, step, prefix))
        j.extra_pony = 4 * wave(t)
        D.shadow_ellipse(ctx, j.hip[0] + 3, h - G_PAD - 1, 20, 3.5, 0.4)
        build(j, look()).draw(ctx)

    return fn


def draw_death(prefix, i):
    (w, h), n, step, b, look = KINDS[prefix]

    def fn(ctx, scale):
        k = i / (DEATH_N - 1)
        j = solve(b, death_pose(b, k, h))
        j.extra_pony = -6 * k
        G = h - G_PAD
        if i >= DEATH_N - 2:
            s = 0.5 if i == DEATH_N - 2 else 1.0
            blood_pool(ctx, j.chest[0] + 4, G - 1, 30 * s, 4.5 * s, fresh=(j.chest[0] + 8, G - 2, 15 * s, 2.5 * s))
        else:
            D.shadow_ellipse(ctx, j.hip[0] + 3, G - 1, 22, 3.5, 0.4)
        fig = build(j, look(dead=i >= 2))
        fig.draw(ctx)
        # the wound
        if i >= 1:
            cx = j.hip[0] + (j.chest[0] - j.hip[0]) * 0.65
            cy = j.hip[1] + (j.chest[1] - j.hip[1]) * 0.65
            D.circle(ctx, cx + 3, cy, 3.2)
            style.fill(ctx, "blood")
            parts.blood_drip(ctx, cx + 3, cy, 8 + 3 * i, 2.2)

    return fn


def frames():
    out = []
    for prefix, ((w, h), n, _, _, _) in KINDS.items():
        out += strip(kind(prefix).frames("walk"), lambda i: draw_walk(prefix, i), w, h)
        out += strip(kind(prefix).frames("death"), lambda i: draw_death(prefix, i), DEATH_W, h, stages=DEATH_N)
    return out
