"""The contortionist: curls into a ball, unfolds into a backbend and scuttles
head-first on hands and feet, then folds up again."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..rig import Figure, angle_of, fk, foot_cycle, lerp, lerp2, rad, smooth, two_bone, wave
from .common import kind, strip

W, H = 150, 130
DEATH_W = 170
G = H - 3
NOMINAL_STEP = 95.0
THIGH = SHIN = 34.0
UPPER = FORE = 30.0
SKIN = palette.mix("bone", "corpse", 0.55)
SKIN_FAR = palette.shade(SKIN, 0.72)
SUIT = "carnival_purple"
SUIT_FAR = palette.shade("carnival_purple", 0.7)


def bridge(t=0.0, moving=False):
    """Joints of the backbend; t is the scuttle phase when moving."""
    bob = 4 * abs(wave(t)) if moving else 0
    hip = (52.0, G - 58 + bob)
    chest = (98.0, G - 56 + bob * 0.5)
    s = NOMINAL_STEP * 0.35 if moving else 0
    lift = 10 if moving else 0
    # diagonal pairs step together, like a spider
    f1 = foot_cycle(t, s, lift, 0.55, 0.0)
    f2 = foot_cycle(t, s, lift, 0.55, 0.5)
    j = dict(hip=hip, chest=chest,
             foot_f=(40 + f1[0], G - 4 + f1[1]), foot_b=(30 + f2[0], G - 4 + f2[1]),
             hand_f=(118 + f2[0], G - 4 + f2[1]), hand_b=(108 + f1[0], G - 4 + f1[1]),
             head=(chest[0] + 8, chest[1] + 20 + bob * 0.3), head_ang=180.0 + 8 * wave(t, 0.2), arch=16.0,
             hair=2 * wave(t, 0.3))
    return j


def ball():
    """Curled up tight: knees to the chest, arms around them, head tucked."""
    c = (72.0, G - 36)
    return dict(hip=(c[0] - 18, c[1] + 8), chest=(c[0] + 10, c[1] - 14), foot_f=(c[0] + 16, c[1] + 22),
                foot_b=(c[0] + 10, c[1] + 24), hand_f=(c[0] + 22, c[1] + 12), hand_b=(c[0] + 18, c[1] + 16),
                head=(c[0] + 22, c[1] - 10), head_ang=60.0, arch=-18.0, hair=0.0)


def blend(a, b, k):
    out = {}
    for key in a:
        va, vb = a[key], b[key]
        if isinstance(va, tuple):
            out[key] = lerp2(va, vb, k)
        else:
            out[key] = lerp(va, vb, k)
    return out


def limb(fig, root, end, l1, l2, bend, r0, r1, col, z):
    mid, end = two_bone(root, end, l1, l2, bend)
    fig.limb(root, mid, r0, r1, col, z)
    fig.limb(mid, end, r1, r1 * 0.75, col, z + 0.01)
    return mid, end


def figure(j, dead=False):
    fig = Figure(silhouette="ink")
    hip, chest = j["hip"], j["chest"]
    # far limbs
    _, fb = limb(fig, hip, j["foot_b"], THIGH, SHIN, -1, 7, 5.5, SUIT_FAR, -3)
    parts.foot(fig, fb, (fb[0] - 10, fb[1] + 1), SKIN_FAR, -3.05, h=5)
    e, hb = limb(fig, chest, j["hand_b"], UPPER, FORE, 1, 5, 4, SKIN_FAR, -2)
    parts.hand(fig, hb, angle_of(e, hb), 5.5, SKIN_FAR, -2.05, claws=True)
    # hair hangs from the head to the ground
    h = j["head"]
    ha = j["head_ang"]
    top = fk(h, ha, 10)
    hair_end = (top[0] - 4 + j["hair"], min(G - 2, top[1] + 26))
    fig.blob([fk(h, ha - 70, 9), fk(h, ha + 70, 9), (hair_end[0] + 8, hair_end[1]), (hair_end[0] - 8, hair_end[1])],
             "rag_dark", -1, tension=0.3)
    # arched torso: a thick curve hip -> chest
    mid = lerp2(hip, chest, 0.5)
    mid = (mid[0], mid[1] - j["arch"])

    def torso_path(ctx):
        pts = []
        n = 8
        for side in (1, -1):
            rng = range(n + 1) if side > 0 else range(n, -1, -1)
            for i in rng:
                t = i / n
                x = (1 - t) ** 2 * hip[0] + 2 * (1 - t) * t * mid[0] + t * t * chest[0]
                y = (1 - t) ** 2 * hip[1] + 2 * (1 - t) * t * mid[1] + t * t * chest[1]
                dx = 2 * (1 - t) * (mid[0] - hip[0]) + 2 * t * (chest[0] - mid[0])
                dy = 2 * (1 - t) * (mid[1] - hip[1]) + 2 * t * (chest[1] - mid[1])
                L = math.hypot(dx, dy) or 1
                w = 9 + 3 * math.sin(math.pi * t) + (3 if t > 0.7 else 0)
                pts.append((x - dy / L * w * side, y + dx / L * w * side))
        D.smooth_path(ctx, pts, True, 0.4)

    def suit_det(ctx):
        # harlequin diamonds
        for i in range(5):
            t = (i + 0.5) / 5
            x = (1 - t) ** 2 * hip[0] + 2 * (1 - t) * t * mid[0] + t * t * chest[0]
            y = (1 - t) ** 2 * hip[1] + 2 * (1 - t) * t * mid[1] + t * t * chest[1]
            D.polygon(ctx, [(x, y - 8), (x + 5, y), (x, y + 8), (x - 5, y)])
            style.fill(ctx, "clown_red" if i % 2 else "ink_soft", 0.8)

    fig.add(torso_path, SUIT, 0, detail=suit_det)
    # neck and upside-down head
    fig.limb(chest, h, 4, 4, SKIN, 0.4)

    def face(ctx):
        ctx.save()
        ctx.translate(*h)
        ctx.rotate(rad(ha - 90))
        # the face looks forward, upside down: eyes below the mouth
        for ex in (-4, 4):
            D.ellipse(ctx, 6 + ex * 0.3, ex, 3.2, 3.6)
            style.fill(ctx, "bone")
            if not dead:
                D.circle(ctx, 7.5 + ex * 0.3, ex, 1.5)
                style.fill(ctx, "ink")
            else:
                ctx.move_to(4 + ex * 0.3, ex - 2)
                ctx.line_to(9 + ex * 0.3, ex + 2)
                style.ink(ctx, 1.2, "ink")
        # wide grin
        ctx.move_to(-6, -6)
        ctx.curve_to(-2, -8, 4, -9, 8, -7)
        ctx.curve_to(4, -3, -2, -2, -6, -6)
        style.fill(ctx, "blood_dark")
        D.circle(ctx, 0, -7, 0.01)
        ctx.restore()

    fig.oval(h[0], h[1], 10.5, 11, SKIN, 0.5, angle=rad(ha), detail=face)
    # near limbs
    _, ff = limb(fig, hip, j["foot_f"], THIGH, SHIN, -1, 7.5, 6, SUIT, 1)
    parts.foot(fig, ff, (ff[0] - 10, ff[1] + 1), SKIN, 1.05, h=5)
    e, hf = limb(fig, chest, j["hand_f"], UPPER, FORE, 1, 5.5, 4.5, SKIN, 2)
    parts.hand(fig, hf, angle_of(e, hf), 6, SKIN, 2.05, claws=True)
    return fig


KIND = kind("contortionist")
# How far each unfold and fold picture has opened; more or fewer pictures reuse the nearest stage.
UNFOLD_K = (0.0, 0.3, 0.6, 0.85)
FOLD_K = (0.85, 0.6, 0.3, 0.05)
MOVE_N = len(KIND.frames("move"))
DEATH_N = 7  # the death is staged in this many poses


def draw_k(k):
    def fn(ctx, scale):
        j = blend(ball(), bridge(), smooth(k))
        D.shadow_ellipse(ctx, 70, G - 1, 30 + 20 * k, 4, 0.45)
        figure(j).draw(ctx)

    return fn


def draw_move(i):
    def fn(ctx, scale):
        j = bridge(i / MOVE_N, True)
        D.shadow_ellipse(ctx, 68, G - 1, 52, 4.5, 0.45)
        figure(j).draw(ctx)

    return fn


def death_pose(i):
    b = bridge()
    flat = dict(hip=(50.0, G - 10), chest=(98.0, G - 12), foot_f=(20.0, G - 14), foot_b=(14.0, G - 5),
                hand_f=(136.0, G - 6), hand_b=(128.0, G - 18), head=(118.0, G - 11), head_ang=95.0, arch=4.0,
                hair=0.0)
    if i == 0:  # jolted: arches up hard
        j = dict(b)
        j.update(hip=(52.0, G - 66), chest=(98.0, G - 64), arch=26.0, head_ang=200.0)
        return j
    if i == 1:
        return blend(b, flat, 0.5)
    if i < 6:  # twitching on its back
        j = blend(b, flat, 1.0)
        tw = (-1) ** i
        j["foot_f"] = (j["foot_f"][0] + 6 * tw, j["foot_f"][1] - 14 - 4 * tw)
        j["hand_b"] = (j["hand_b"][0] - 6 * tw, j["hand_b"][1] - 10 + 5 * tw)
        j["head_ang"] = 95 + 12 * tw
        return j
    return flat


def draw_death(i):
    def fn(ctx, scale):
        j = death_pose(i)
        if i >= 2:
            D.ellipse(ctx, 80, G - 1, 20 + 6 * i, 3 + 0.4 * i)
            style.fill(ctx, "blood_dark")
        else:
            D.shadow_ellipse(ctx, 70, G - 1, 50, 4.5, 0.45)
        figure(j, dead=i == DEATH_N - 1).draw(ctx)

    return fn


def frames():
    return (strip(KIND.frames("unfold"), lambda n: draw_k(UNFOLD_K[n]), W, H, stages=len(UNFOLD_K))
            + strip(KIND.frames("move"), draw_move, W, H)
            + strip(KIND.frames("fold"), lambda n: draw_k(FOLD_K[n]), W, H, stages=len(FOLD_K))
            + strip(KIND.frames("death"), draw_death, DEATH_W, H, stages=DEATH_N))
