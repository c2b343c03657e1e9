"""The boss zombie: a bloated, stitched giant with a cleaver. Step walk, death."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..body import Build, Pose
from ..humanoid import Look
from ..rig import angle_of, fk, foot_cycle, lerp, lerp2, rad, up, wave
from .common import blood_pool, kind, look_frames

W, H = 220, 280
DEATH_W = 300
G = H - 4
KIND = kind("bosszombie")
STEP = KIND.step        # the body jumps by it after each walk cycle
BASE_X = 78.0
B = Build(thigh=50, shin=48, torso=88, neck=8, head=21, upper=50, fore=48, foot=22, shoulder_at=0.86)


def head(dead=False):
    def fn(fig, j, z):
        hx, hy = j.head
        a = j.head_angle
        r = 21.0

        def detail(ctx):
            ctx.save()
            ctx.translate(hx, hy)
            ctx.rotate(rad(a))
            # stitched scalp
            parts.stitches(ctx, (-16, -8), (6, -19), 5, "ink", 1.5)
            # heavy brow
            D.polygon(ctx, [(-2, -9), (20, -10), (18, -4), (0, -4)])
            style.fill(ctx, "corpse_dark")
            # glowing eye and a stitched-shut one
            if dead:
                ctx.move_to(6, -2)
                ctx.line_to(14, -2)
                style.ink(ctx, 2, "ink")
            else:
                parts.eye_socket(ctx, 11, -1, 5, "toxic", 0.35)
            # jaw: huge underbite with tusks
            D.polygon(ctx, [(2, 7), (23, 5), (24, 15), (6, 17)])
            style.fill(ctx, "blood_dark")
            parts.teeth(ctx, 5, 7, 22, 5, 3.5)
            for x in (8, 19):
                D.polygon(ctx, [(x - 2.5, 16), (x + 2.5, 16), (x, 8)])
                style.fill_ink(ctx, "bone", 1.2)
            ctx.restore()

        fig.add(lambda c: D.ellipse(c, hx, hy, r, r * 1.05, rad(a)), "corpse", z, detail=detail, lw=2)

    return fn


def belly(ctx, j):
    c = lerp2(j.hip, j.chest, 0.35)
    # stitched belly wound
    parts.stitches(ctx, (c[0] + 6, c[1] - 22), (c[0] + 26, c[1] + 18), 6, "ink", 1.8)
    D.ellipse(ctx, c[0] + 20, c[1] + 4, 6, 9, rad(-30))
    style.fill(ctx, "blood_dark")
    for k in range(4):
        D.ellipse(ctx, c[0] - 10 + k * 9, c[1] - 30 + (k % 2) * 22, 4, 3)
        style.fill(ctx, "bruise", 0.7)
    # nipple-less chest shadow
    ch = lerp2(j.hip, j.chest, 0.8)
    D.ellipse(ctx, ch[0] + 16, ch[1] + 6, 14, 8)
    style.fill(ctx, "corpse_dark", 0.5)


def chain(fig, a, b, z, n=6):
    for i in range(n):
        p = lerp2(a, b, (i + 0.5) / n)
        fig.oval(p[0], p[1], 5.5, 3.5, "metal", z, angle=rad(i * 50), lw=1.5, shade=0.2)


def cleaver(fig, j):
    h = j.hand_f
    a = angle_of(j.elbow_f, j.hand_f)
    grip_end = fk(h, a + 180, 6)
    blade0 = fk(h, a, 12)
    fig.limb(grip_end, blade0, 4, 4, "wood_dark", 2.05, lw=1.5)
    # blade sticks forward from the fist
    d = rad(a)
    ux, uy = math.sin(d), math.cos(d)
    nx, ny = uy, -ux
    p0 = (blade0[0] - nx * 6, blade0[1] - ny * 6)
    pts = [p0, (p0[0] + ux * 46, p0[1] + uy * 46), (p0[0] + ux * 50 + nx * 30, p0[1] + uy * 50 + ny * 30),
           (p0[0] + nx * 30, p0[1] + ny * 30)]

    def det(ctx):
        ctx.move_to(*pts[1])
        ctx.line_to(*pts[2])
        style.ink(ctx, 5, "metal_light")
        D.circle(ctx, pts[0][0] + ux * 10 + nx * 22, pts[0][1] + uy * 10 + ny * 22, 3)
        style.fill(ctx, "ink")
        D.ellipse(ctx, pts[2][0] - ux * 14 - nx * 6, pts[2][1] - uy * 14 - ny * 6, 7, 4)
        style.fill(ctx, "blood")

    fig.poly(pts, "metal", 2.3, detail=det, lw=2, shade=0.2)


def look(dead=False):
    def back(fig, j):
        chain(fig, j.shoulder, lerp2(j.hip, j.chest, 0.05), -2.5, 7)

    def front(fig, j):
        c = lerp2(j.hip, j.chest, 0.32)
        # the belly hangs on the front side of the spine, whatever the pose
        sx, sy = j.chest[0] - j.hip[0], j.chest[1] - j.hip[1]
        L = math.hypot(sx, sy) or 1.0
        nx, ny = -sy / L, sx / L
        if nx < 0 or (abs(nx) < 1e-6 and ny < 0):
            nx, ny = -nx, -ny
        bx, by = c[0] + nx * 22, c[1] + ny * 22 + 2

        def det(ctx):
            parts.stitches(ctx, (bx - 14, by - 24), (bx + 6, by + 22), 6, "ink", 1.8)
            D.ellipse(ctx, bx + 10, by - 4, 5, 8, rad(-20))
            style.fill(ctx, "blood_dark")
            parts.blood_drip(ctx, bx + 10, by, 14, 3)
            D.circle(ctx, bx - 2, by + 6, 2.5)
            style.fill(ctx, "ink_soft")

        fig.oval(bx, by, 30, 34, "corpse", 0.2, angle=rad(-10), detail=det, shade=0.3)
        fig.limb(lerp2(j.hip, j.chest, 0.0), (bx - 4, by + 30), 22, 16, "rag_red", 0.3, shade=0.25)
        cleaver(fig, j)

    return Look(skin="corpse", shirt="corpse", pants="rag_dark", shoes="shoe", sleeve="corpse", silhouette="ink",
                width=style.OUTLINE_BOLD, far=0.72, thigh_r=(19, 15), shin_r=(15, 11), upper_r=(17, 14),
                fore_r=(14, 11), hand=13, torso_w=(58, 74), belly=26, hunch=22, 
                head=head(dead), torso_detail=belly, extras_back=back, extras_front=front, neck_r=14, shade=0.3)


def walk_pose(t, base_x=BASE_X):
    bob = 6 * abs(math.sin(2 * math.pi * t))
    hip = (base_x + STEP * t, G - 97 + bob)
    ff = foot_cycle(t, STEP * 0.6, 10.0, 0.6, 0.0)
    fb = foot_cycle(t, STEP * 0.6, 8.0, 0.6, 0.5)
    return Pose(hip=hip, torso=18 + 5 * wave(t), neck=28, head_tilt=-8 * wave(t, 0.3),
                foot_f=(hip[0] + 10 + ff[0], G - 8 + ff[1]), foot_b=(hip[0] - 6 + fb[0], G - 8 + fb[1]),
                arm_f=18 + 12 * wave(t, 0.55), fore_f=38 + 10 * wave(t, 0.6),
                arm_b=-5 + 14 * wave(t, 0.05), fore_b=20 + 10 * wave(t, 0.1))


def death_pose(k):
    hx = BASE_X + STEP / 2
    if k < 0.2:
        return Pose(hip=(hx, G - 92), torso=-10, neck=5, head_tilt=-20, foot_f=(hx + 14, G - 8), foot_b=(hx - 10, G - 8),
                    arm_f=60, fore_f=95, arm_b=-60, fore_b=-30)
    if k < 0.5:
        return Pose(hip=(hx + 10, G - 60), torso=30, neck=25, head_tilt=15, foot_f=(hx + 18, G - 8),
                    foot_b=(hx - 18, G - 8), toe_b=120, arm_f=20, fore_f=30, arm_b=-10, fore_b=0)
    if k < 0.9:
        return Pose(hip=(hx + 26, G - 50), torso=62, neck=20, head_tilt=10, foot_f=(hx - 12, G - 8),
                    foot_b=(hx - 20, G - 8), toe_f=160, toe_b=160, arm_f=45, fore_f=40, arm_b=30, fore_b=30)
    return Pose(hip=(hx + 44, G - 58), torso=80, neck=10, head_tilt=40,
                thigh_f=-50, shin_f=-75, thigh_b=-58, shin_b=-80, toe_f=-10, toe_b=-20,
                arm_f=40, fore_f=70, arm_b=-60, fore_b=-80)


def pool(ctx, j):
    blood_pool(ctx, j.chest[0], G - 2, 70, 9, fresh=(j.chest[0] + 10, G - 3, 36, 5))


def frames():
    return look_frames(KIND, B, look, walk_pose, death_pose, (W, H), DEATH_W,
                       shadow=(10, G - 1, 60, 8, 0.5), pool=pool)
