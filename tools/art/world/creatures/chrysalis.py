"""The chrysalis: a pale silk cocoon with a sleeping person inside. Innocent:
light outline, soft glow. Idle breathing, and bursting when shot."""
import math

from hsart import draw as D
from hsart import palette, style

from .. import parts
from ..rig import Figure, lerp, lerp2, rad, smooth
from .common import kind, strip

W, H = 80, 120
G = H - 3
SILK = "chrysalis"
SILK_D = "chrysalis_dark"
GLOW = "chrysalis_glow"


def cocoon_pts(cx, base, h, w, sway, breath, n=16):
    pts = []
    for i in range(n):
        a = 2 * math.pi * i / n
        # egg shape: wider low, pointed top, standing on its base
        y = -math.cos(a)
        x = math.sin(a)
        width = w * (0.62 + 0.38 * y) * (1 + breath * 0.05)
        yy = base - h / 2 + y * h / 2 * (1 - breath * 0.02)
        lean = sway * (base - yy) / h
        pts.append((cx + x * width / 2 + lean, yy))
    return pts


def cocoon(ctx, cx, base, h, w, sway, breath, inner_pose=0.0, torn=0.0, seed=1):
    fig = Figure(silhouette="ink_human", inner="ink_human_inner")
    pts = cocoon_pts(cx, base, h, w, sway, breath)

    def det(ctx):
        # glow of the body inside
        D.glow(ctx, cx + sway * 0.4, base - h * 0.5, h * 0.45, GLOW, 0.55 + 0.15 * breath)
        # silhouette of a curled sleeper
        hx = cx + sway * 0.6 + 2 * inner_pose
        hy = base - h * 0.74
        D.circle(ctx, hx, hy, 8)
        style.fill(ctx, SILK_D, 0.55)
        D.ellipse(ctx, hx - 2, base - h * 0.45, 10, 22, rad(8 + 6 * inner_pose))
        style.fill(ctx, SILK_D, 0.45)
        D.ellipse(ctx, hx + 6, base - h * 0.5, 4, 12, rad(-30 + 10 * inner_pose))
        style.fill(ctx, SILK_D, 0.45)
        # silk threads wrapping around
        for k in range(7):
            y = base - h * (0.12 + 0.12 * k)
            ctx.move_to(cx - w * 0.6, y + 6)
            ctx.curve_to(cx - w * 0.2, y - 4, cx + w * 0.2, y + 2, cx + w * 0.6, y - 6)
            style.ink(ctx, 1.2, "chrysalis_dark", 0.5)
        # tearing
        if torn > 0:
            r = D.Rng(seed)
            tp = [(cx - 6, base - h * 0.8)]
            for k in range(6):
                tp.append((cx + r.uniform(-9, 9) * torn, base - h * (0.8 - 0.1 * k)))
            ctx.move_to(*tp[0])
            for p in tp[1:]:
                ctx.line_to(*p)
            style.ink(ctx, 2.5 + 4 * torn, "ink_soft")

    fig.blob(pts, SILK, 0, detail=det, shade=0.18)
    fig.draw(ctx)
    # threads anchoring it to the ground
    for dx in (-14, -4, 8, 16):
        ctx.move_to(cx + dx * 0.6, base - 4)
        ctx.line_to(cx + dx * 1.4, base + 1)
    style.ink(ctx, 1.2, "ink_human")


KIND = kind("crisalida")
# (sway, breath, pose) of each idle picture; the idle animation plays them in the catalogue's order.
IDLE = [(0.0, 0.0, 0.0), (1.5, 0.5, 0.3), (2.5, 1.0, 0.6), (1.0, 0.6, 1.0)]
DEATH_N = 7  # the death is staged in this many poses


def draw_idle(i):
    def fn(ctx, scale):
        sway, breath, pose = IDLE[i]
        D.shadow_ellipse(ctx, W / 2, G - 1, 26, 4, 0.4)
        cocoon(ctx, W / 2, G, 104, 56, sway, breath, pose)

    return fn


def draw_death(i):
    """Death frames 6..12: tearing, bursting, collapsing husk."""
    k = i / (DEATH_N - 1)

    def fn(ctx, scale):
        D.shadow_ellipse(ctx, W / 2, G - 1, 26, 4, 0.4)
        if i <= 1:
            cocoon(ctx, W / 2, G, 104, 56, -2 + 4 * i, 1.5, 1.0, torn=0.5 + 0.5 * i, seed=3)
            return
        # burst: the top splits open, fluid and blood spill out, the husk sags
        sag = smooth((k - 0.2) / 0.8)
        h = lerp(100, 46, sag)
        D.ellipse(ctx, W / 2, G - 1, 20 + 18 * sag, 3 + 2 * sag)
        style.fill(ctx, "blood_dark")
        D.ellipse(ctx, W / 2 + 8, G - 2, 10 + 10 * sag, 2 + sag)
        style.fill(ctx, "toxic", 0.6)
        fig = Figure(silhouette="ink_human", inner="ink_human_inner")
        pts = cocoon_pts(W / 2, G, h, 56 + 10 * sag, 0, 0)
        # cut the top open into petals
        opened = []
        n = len(pts)
        for j, p in enumerate(pts):
            if j == 0 or j in (1, n - 1):
                p = (p[0] + (p[0] - W / 2) * 0.6, p[1] + h * 0.25)
            opened.append(p)
        inner = (W / 2, G - h * 0.75)

        def det(ctx):
            D.ellipse(ctx, inner[0], inner[1], 14, 8)
            style.fill(ctx, "blood_dark")
            parts.blood_drip(ctx, W / 2 - 8, G - h * 0.8, 14 + 8 * k, 3)
            parts.blood_drip(ctx, W / 2 + 9, G - h * 0.75, 10 + 6 * k, 2.4)
            for j in range(5):
                ctx.move_to(W / 2 - 24, G - h * (0.2 + 0.15 * j))
                ctx.line_to(W / 2 + 24, G - h * (0.25 + 0.15 * j))
            style.ink(ctx, 1.2, "chrysalis_dark", 0.5)

        fig.blob(opened, palette.mix(SILK, "bone_shadow", sag * 0.6), 0, detail=det, shade=0.2)
        fig.draw(ctx)
        # splash drops at the moment of bursting
        if i in (2, 3):
            r = D.Rng(20 + i)
            for _ in range(9):
                a = rad(r.uniform(-70, 70))
                d = r.uniform(10, 30) * (i - 1)
                D.circle(ctx, W / 2 + math.sin(a) * d, max(6.0, G - h - 4 - math.cos(a) * d * 0.6 + 6 * (i - 2)),
                         r.uniform(1.6, 3.2))
                style.fill(ctx, "blood" if r.chance(0.5) else "toxic")

    return fn


def frames():
    return (strip(KIND.frames("idle"), draw_idle, W, H, stages=len(IDLE))
            + strip(KIND.frames("death"), draw_death, W, H, stages=DEATH_N))


def item_picture(ctx, scale):
    """The scenery item that marks where a chrysalis stands (same look as its first frame)."""
    draw_idle(0)(ctx, scale)
