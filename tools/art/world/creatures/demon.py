"""The demon: horned, bat-winged and hoofed; it burns to ash when it dies."""
import math

from hsart import draw as D
from hsart import palette, style

from ..rig import Figure, fk, foot_cycle, lerp, lerp2, rad, smooth, up, wave
from .common import clawed_arm, hind_leg, kind, strip

W, H = 180, 240
DEATH_W = 220
G = H - 3
KIND = kind("demon")
WALK_N = len(KIND.frames("walk"))
DEATH_N = 7  # the death is staged in this many poses
STEP = KIND.step
HX = 84.0
THIGH, SHIN, META = 40.0, 36.0, 20.0
UPPER, FORE = 38.0, 36.0


def cols(char=0.0):
    """Skin colours, blackened by `char` (0..1) as it burns."""
    k = char
    return (palette.mix("demon", "basalt", k), palette.mix("demon_dark", "basalt", k),
            palette.mix("demon_light", "basalt_light", k), palette.mix(palette.shade("demon", 0.68), "basalt", k))


def wing(fig, shoulder, flap, col, z, membrane):
    """A bat wing from the shoulder; flap in degrees raises it."""
    a = -30 - flap
    elbow = up(shoulder, a - 15, 36)
    wrist = up(elbow, a + 30, 30)
    tips = [up(wrist, a - 60 + k * 35, 46 - k * 7) for k in range(4)]
    pts = [shoulder, elbow, wrist] + tips[:1]
    mem = [shoulder, elbow, wrist, tips[0], (tips[0][0] + tips[1][0]) / 2 + 6, tips[1][1] + 10, ]
    poly = [shoulder, elbow, wrist, tips[0]]
    for t0, t1 in zip(tips, tips[1:]):
        mid = lerp2(t0, t1, 0.5)
        poly.append((mid[0] + (wrist[0] - mid[0]) * 0.3, mid[1] + (wrist[1] - mid[1]) * 0.3))
        poly.append(t1)
    poly.append(lerp2(shoulder, tips[-1], 0.4))
    fig.poly(poly, membrane, z, lw=1.5, shade=0.2)
    fig.limb(shoulder, elbow, 5, 4, col, z + 0.01, lw=1.5)
    fig.limb(elbow, wrist, 4, 3, col, z + 0.02, lw=1.5)
    for t in tips:
        fig.limb(wrist, t, 2.5, 1.2, col, z + 0.03, lw=1.2)


def hoof_leg(fig, hip, hoof, col, z):
    heel = (hoof[0] - 8, hoof[1] - 18)
    hind_leg(fig, hip, heel, hoof, (THIGH, SHIN), ((14, 10), (9, 6), (6, 5)), col, z)
    fig.poly([(hoof[0] - 6, hoof[1] - 2), (hoof[0] + 9, hoof[1] - 1), (hoof[0] + 8, hoof[1] + 4),
              (hoof[0] - 6, hoof[1] + 4)], "basalt", z + 0.03, lw=1.5)


def arm(fig, sh, a1, a2, col, z):
    clawed_arm(fig, sh, a1, a2, (UPPER, FORE), (11, 9, 6.5), 9, col, z)


def figure(p, char=0.0, dead=False):
    skin, dark, light, far = cols(char)
    membrane = palette.mix(palette.mix("demon_dark", "bruise", 0.4), "basalt", char)
    fig = Figure(silhouette="ink", width=style.OUTLINE_BOLD)
    hip, chest = p["hip"], p["chest"]
    sh = lerp2(hip, chest, 0.88)
    wing(fig, (sh[0] - 6, sh[1] - 4), p["flap"] - 18, far, -5, palette.shade(membrane, 0.7))
    # tail with a spade tip
    t0 = (hip[0] - 10, hip[1] + 4)
    t1 = (hip[0] - 34, hip[1] + 8 + p["tail"])
    t2 = (hip[0] - 52, hip[1] - 26 + p["tail"] * 1.5)
    fig.add(lambda c: (c.move_to(*t0), c.curve_to(t1[0], t1[1], t1[0] - 10, t2[1] + 20, t2[0], t2[1])), dark, -4.5,
            lw=0, silhouette=False)
    fig.limb(t0, t1, 3.5, 2.5, dark, -4.4)
    fig.limb(t1, t2, 2.5, 2, dark, -4.39)
    fig.poly([(t2[0] - 8, t2[1] + 4), (t2[0] - 4, t2[1] - 12), (t2[0] + 6, t2[1] + 2)], dark, -4.38)
    hoof_leg(fig, hip, p["hoof_b"], far, -3)
    arm(fig, sh, p["arm_b"][0], p["arm_b"][1], far, -2)
    # torso: broad chest, narrow waist
    ax, ay = chest[0] - hip[0], chest[1] - hip[1]
    L = math.hypot(ax, ay)
    nx, ny = -ay / L, ax / L
    if nx < 0:
        nx, ny = -nx, -ny

    def at(t, w):
        return (hip[0] + ax * t + nx * w, hip[1] + ay * t + ny * w)

    pts = [at(-0.1, 12), at(0.3, 15), at(0.65, 26), at(0.95, 22), at(1.08, 4), at(1.0, -22), at(0.6, -22),
           at(0.2, -14), at(-0.1, -14)]

    def muscles(ctx):
        for t in (0.45, 0.6):
            a, b = at(t, 4), at(t + 0.05, 20)
            ctx.move_to(*a)
            ctx.line_to(*b)
        c = at(0.82, 12)
        D.ellipse(ctx, c[0], c[1], 12, 8, rad(-20))
        style.fill(ctx, dark, 0.6)
        ctx.move_to(*at(0.7, 2))
        ctx.line_to(*at(0.25, 4))
        style.ink(ctx, 1.6, dark)
        if char > 0:
            r = D.Rng(5)
            for _ in range(8):
                p0 = at(r.uniform(0, 1), r.uniform(-18, 18))
                D.circle(ctx, p0[0], p0[1], r.uniform(2, 5))
                style.fill(ctx, "fire_orange", char)

    fig.blob(pts, skin, 0, tension=0.4, detail=muscles, shade=0.3)
    # loincloth
    fig.poly([at(0.05, 14), at(-0.25, 10), at(-0.15, -2), at(0.05, -14)], "basalt", 0.05)
    # head with horns
    neck = up(chest, p["torso"] + 20, 6)
    hd = up(neck, p["torso"] + 30, 14)
    ha = p["head_ang"]
    for side, z, col in ((-1, -0.2, far), (1, 0.9, light)):
        base = up(hd, -8 + side * 14, 13)
        h1 = up(base, 15 + side * 8, 16)
        h2 = up(h1, -45 - side * 10, 15)
        fig.blob([fk(base, -90, 5), h1, h2, fk(h1, 0, 3), fk(base, 90, 5)], palette.mix("bone_shadow", "basalt", char),
                 z, tension=0.3, lw=1.5)

    def face(ctx):
        ctx.save()
        ctx.translate(*hd)
        ctx.rotate(rad(ha - 90))
        if dead:
            ctx.move_to(6, -5)
            ctx.line_to(14, -3)
            style.ink(ctx, 1.8, "ink")
        else:
            D.polygon(ctx, [(5, -7), (15, -4), (6, -1)])
            style.fill(ctx, "fire_yellow")
        ctx.move_to(3, -10)
        ctx.line_to(16, -6)
        style.ink(ctx, 2.5, dark)
        D.smooth_path(ctx, [(6, 5), (16, 4), (15, 10), (7, 10)], True, 0.4)
        style.fill(ctx, "ink")
        for x in (8, 13):
            D.polygon(ctx, [(x - 1.5, 4.5), (x + 1.5, 4.5), (x, 9)])
            style.fill(ctx, "bone")
        ctx.restore()

    fig.oval(hd[0], hd[1], 15, 16, skin, 0.8, angle=rad(ha - 90), detail=face, shade=0.25)
    # near limbs and wing
    hoof_leg(fig, hip, p["hoof_f"], skin, 1)
    arm(fig, sh, p["arm_f"][0], p["arm_f"][1], skin, 2)
    wing(fig, sh, p["flap"], skin, -4.9, membrane)
    return fig


def walk_pose(t):
    ff = foot_cycle(t, STEP * 1.4, 12, 0.55, 0.0)
    fb = foot_cycle(t, STEP * 1.4, 12, 0.55, 0.5)
    hip = (HX, G - 78 + 5 * abs(wave(t)))
    torso = 14 + 4 * wave(t, 0.25)
    return dict(hip=hip, chest=up(hip, torso, 64), torso=torso, head_ang=95 + 6 * wave(t, 0.1),
                hoof_f=(HX + 10 + ff[0], G - 4 + ff[1]), hoof_b=(HX + 2 + fb[0], G - 4 + fb[1]),
                arm_f=(30 + 14 * wave(t, 0.5), 70 + 10 * wave(t, 0.55)),
                arm_b=(10 - 14 * wave(t, 0.5), 50 - 10 * wave(t, 0.55)), flap=10 * wave(t, 0.0) - 6, tail=8 * wave(t, 0.3))


def death_pose(i):
    p = walk_pose(0.0)
    if i == 0:
        p.update(chest=up(p["hip"], -6, 64), torso=-6, head_ang=70, arm_f=(100, 130), arm_b=(80, 120), flap=25)
    elif i >= 1:
        hip = (HX + 8, G - 48)
        tor = 30
        p.update(hip=hip, chest=up(hip, tor, 62), torso=tor, head_ang=120, hoof_f=(HX + 4, G - 4),
                 hoof_b=(HX - 14, G - 4), arm_f=(10, 20), arm_b=(-5, 10), flap=-25, tail=14)
    return p


def draw_walk(i):
    def fn(ctx, scale):
        p = walk_pose(i / WALK_N)
        D.shadow_ellipse(ctx, HX + 8, G - 1, 46, 6, 0.5)
        figure(p).draw(ctx)

    return fn


def flames(ctx, cx, base, w, h, seed, alpha=1.0):
    r = D.Rng(seed)
    for k in range(9):
        x = cx + r.uniform(-w / 2, w / 2)
        fh = h * r.uniform(0.5, 1.0)
        fw = r.uniform(10, 20)
        for col, s in (("fire_red", 1.0), ("fire_orange", 0.7), ("fire_yellow", 0.4)):
            D.smooth_path(ctx, [(x - fw * s, base), (x - fw * s * 0.4, base - fh * s * 0.6), (x + r.uniform(-4, 4),
                                base - fh * s), (x + fw * s * 0.5, base - fh * s * 0.5), (x + fw * s, base)], True,
                          0.5)
            style.fill(ctx, col, alpha)


def ash_pile(ctx, cx, g):
    D.smooth_path(ctx, [(cx - 55, g), (cx - 30, g - 14), (cx, g - 22), (cx + 30, g - 12), (cx + 55, g)], True, 0.5)
    style.fill_ink(ctx, "smoke")
    r = D.Rng(31)
    for _ in range(14):
        D.circle(ctx, cx + r.uniform(-40, 40), g - r.uniform(2, 14), r.uniform(1.2, 2.6))
        style.fill(ctx, r.choice(["fire_orange", "ember", "fire_yellow"]))
    # the horns are all that is left
    for side in (-1, 1):
        D.smooth_path(ctx, [(cx + side * 10, g - 18), (cx + side * 26, g - 34), (cx + side * 22, g - 18)], True, 0.3)
        style.fill_ink(ctx, "bone_shadow", 1.8)


def draw_death(i):
    def fn(ctx, scale):
        if i == DEATH_N - 1:
            ash_pile(ctx, HX + 10, G)
            flames(ctx, HX + 10, G - 6, 60, 26, 120, 0.6)
            return
        p = death_pose(i)
        char = max(0.0, (i - 2) / 3.0)
        D.shadow_ellipse(ctx, HX + 8, G - 1, 46, 6, 0.5)
        if i >= 5:
            # crumbling: the lower body is already ash
            ash_pile(ctx, HX + 10, G)
        fig = figure(p, char=min(1.0, char), dead=i >= 2)
        ctx.save()
        if i >= 4:
            ctx.rectangle(0, G - 210 + (i - 3) * 60, DEATH_W, H)
            ctx.clip()
        fig.draw(ctx)
        ctx.restore()
        if i >= 2:
            flames(ctx, HX + 10, G - 2 - (i - 2) * 8, 70, 40 + (i - 2) * 30, 100 + i, 0.9)

    return fn


def frames():
    return strip(KIND.frames("walk"), draw_walk, W, H) + strip(KIND.frames("death"), draw_death, DEATH_W, H,
                                                         stages=DEATH_N)
