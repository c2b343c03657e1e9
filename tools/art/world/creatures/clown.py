"""The clown: a towering, pot-bellied killer clown stomping along with a knife."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose
from ..humanoid import Look
from ..rig import angle_of, fk, foot_cycle, lerp2, rad, up, wave
from .common import blood_pool, kind, look_frames

W, H = 160, 232
DEATH_W = 272
G = H - 4
KIND = kind("clown")
STEP = KIND.step
HX = 66.0
B = Build(thigh=42, shin=40, torso=76, neck=10, head=23, upper=38, fore=36, foot=32, shoulder_at=0.88)


def head(dead=False):
    def fn(fig, j, z):
        hx, hy = j.head
        a = j.head_angle
        r = 23.0
        # blue hair tufts on both sides of a bald crown
        for side, k in ((-1, -0.05), (1, 0.05)):
            c = up((hx, hy), a + side * 80 - 10, 17)
            fig.blob([up(c, a + side * 30, 10), up(c, a + side * 90, 14), up(c, a + side * 150, 11),
                      up(c, a + side * 200, 7), up(c, a - side * 20, 6)], "clown_blue", z + k, tension=0.6)

        def det(ctx):
            ctx.save()
            ctx.translate(hx, hy)
            ctx.rotate(rad(a))
            # diamond eye paint and a mean eye
            D.polygon(ctx, [(9, -16), (13, -6), (9, 3), (5, -6)])
            style.fill(ctx, "clown_blue")
            if dead:
                ctx.move_to(6, -8)
                ctx.line_to(12, -4)
                ctx.move_to(12, -8)
                ctx.line_to(6, -4)
                style.ink(ctx, 1.6, "ink")
            else:
                D.ellipse(ctx, 9, -6, 3.5, 3)
                style.fill(ctx, "fire_yellow")
                D.circle(ctx, 10, -6, 1.5)
                style.fill(ctx, "ink")
            ctx.move_to(3, -12)
            ctx.line_to(15, -9)
            style.ink(ctx, 2, "ink")
            # red grin up to the cheek with sharp teeth
            D.smooth_path(ctx, [(-2, 6), (8, 12), (22, 6), (24, 0), (20, 8), (8, 17), (-1, 9)], True, 0.4)
            style.fill(ctx, "clown_red")
            D.smooth_path(ctx, [(2, 8), (10, 12), (20, 7), (10, 15)], True, 0.4)
            style.fill(ctx, "blood_dark")
            parts.teeth(ctx, 4, 9, 19, 6, 3)
            ctx.restore()

        fig.add(lambda c: D.ellipse(c, hx, hy, r, r * 1.06, rad(a)), "clown_white", z, detail=det, shade=0.18)
        nose = up((hx, hy), a + 80, 22)
        fig.oval(nose[0], nose[1], 6.5, 6, "clown_red", z + 0.1, shade=0.2)
        # small hat
        hat = up((hx, hy), a - 10, 24)
        fig.poly([up(hat, a - 90, 8), up(hat, a - 5, 18), up(hat, a + 90, 8)], "clown_green", z + 0.12,
                 detail=lambda ctx: (D.circle(ctx, *up(hat, a - 5, 17), 3), style.fill(ctx, "clown_yellow")))

    return fn


def stripes(ctx, j):
    # vertical red stripes on the white suit
    c = lerp2(j.hip, j.chest, 0.5)
    ctx.save()
    ctx.translate(*c)
    ctx.rotate(rad(angle_of(j.chest, j.hip) + 180 if False else 0))
    for k in range(-5, 6, 2):
        ctx.rectangle(k * 7 - 3, -60, 7, 120)
    style.fill(ctx, "clown_red")
    ctx.restore()
    for k in range(3):
        p = lerp2(j.hip, j.chest, 0.35 + 0.18 * k)
        D.circle(ctx, p[0] + 28, p[1], 4)
        style.fill_ink(ctx, "clown_yellow", 1.2)


def knife(fig, j):
    h = j.hand_f
    a = angle_of(j.elbow_f, j.hand_f) + 70
    grip = fk(h, a + 180, 8)
    b0 = fk(h, a, 6)
    tip = fk(h, a, 46)
    fig.limb(grip, b0, 3.5, 3.5, "wood_dark", 2.05, lw=1.2)
    d = rad(a)
    ux, uy = math.sin(d), math.cos(d)
    nx, ny = uy, -ux
    fig.poly([(b0[0] + nx * 5, b0[1] + ny * 5), (tip[0], tip[1]), (b0[0] - nx * 3, b0[1] - ny * 3)], "metal_light",
             2.3, lw=1.5, shade=0.2,
             detail=lambda ctx: (D.circle(ctx, *lerp2(b0, tip, 0.6), 3), style.fill(ctx, "blood")))


def collar(fig, j):
    c = lerp2(j.chest, j.neck, 0.3)
    bc = lerp2(j.hip, j.chest, 0.38)
    bx, by = bc[0] + 16, bc[1]

    def belly_det(ctx):
        for k in range(-6, 7, 2):
            ctx.rectangle(bx + k * 7 - 3, by - 50, 7, 100)
        style.fill(ctx, "clown_red")
        for k in range(3):
            D.circle(ctx, bx + 20, by - 22 + k * 20, 4)
            style.fill_ink(ctx, "clown_yellow", 1.2)

    fig.oval(bx, by, 32, 38, "clown_white", 0.3, detail=belly_det, shade=0.3)
    for k in range(9):
        a = -100 + k * 25
        p = fk(c, a + 90, 16)
        fig.oval(p[0], p[1], 10, 6.5, "clown_white" if k % 2 else "clown_yellow", 0.7, angle=rad(a), lw=1.5,
                 shade=0.15)
    knife(fig, j)


def dots(fig, j):
    pass


def look(dead=False):
    return Look(skin="clown_white", shirt="clown_white", pants="clown_yellow", shoes="clown_red",
                sleeve="clown_white", sleeve_len=2, width=style.OUTLINE_BOLD, far=0.72, thigh_r=(15, 12),
                shin_r=(12, 10), upper_r=(11, 9), fore_r=(9, 7), hand=10, torso_w=(46, 40), belly=34, hunch=6,
                head=head(dead), torso_detail=stripes, extras_front=collar, neck_r=8, shade=0.25)


def walk_pose(t):
    ff = foot_cycle(t, STEP * 1.2, 14, 0.55, 0.0)
    fb = foot_cycle(t, STEP * 1.2, 14, 0.55, 0.5)
    hip = (HX, G - 84 + 5 * abs(wave(t)))
    return Pose(hip=hip, torso=6 + 5 * wave(t, 0.25), neck=6, head_tilt=10 * wave(t, 0.1),
                foot_f=(HX + 8 + ff[0], G - 8 + ff[1]), foot_b=(HX - 4 + fb[0], G - 8 + fb[1]),
                arm_f=25 + 12 * wave(t, 0.5), fore_f=70 + 10 * wave(t, 0.55), arm_b=-10 - 12 * wave(t, 0.5),
                fore_b=10 - 10 * wave(t, 0.55))


def death_pose(k):
    hx = HX
    if k < 0.2:
        return Pose(hip=(hx, G - 84), torso=-12, neck=-10, head_tilt=-15, foot_f=(hx + 12, G - 8),
                    foot_b=(hx - 8, G - 8), arm_f=90, fore_f=120, arm_b=-50, fore_b=-20)
    if k < 0.45:
        return Pose(hip=(hx + 8, G - 60), torso=20, neck=20, head_tilt=15, foot_f=(hx + 14, G - 8),
                    foot_b=(hx - 14, G - 8), toe_b=120, arm_f=0, fore_f=20, arm_b=-15, fore_b=0)
    if k < 0.7:
        return Pose(hip=(hx + 16, G - 42), torso=40, neck=20, head_tilt=10, foot_f=(hx - 12, G - 8),
                    foot_b=(hx - 20, G - 8), toe_f=150, toe_b=150, arm_f=20, fore_f=10, arm_b=10, fore_b=5)
    if k < 0.95:
        return Pose(hip=(hx + 24, G - 34), torso=66, neck=15, head_tilt=10, foot_f=(hx - 14, G - 8),
                    foot_b=(hx - 22, G - 8), toe_f=170, toe_b=170, arm_f=50, fore_f=40, arm_b=30, fore_b=30)
    return Pose(hip=(hx + 24, G - 22), torso=84, neck=0, head_tilt=30, thigh_f=-94, shin_f=-86, thigh_b=-90,
                shin_b=-80, toe_f=-10, toe_b=-20, arm_f=30, fore_f=70, arm_b=-60, fore_b=-80)


def pool(ctx, j):
    blood_pool(ctx, j.chest[0], G - 2, 60, 8)


def frames():
    return look_frames(KIND, B, look, walk_pose, death_pose, (W, H), DEATH_W,
                       shadow=(6, G - 1, 50, 6, 0.5), pool=pool)
