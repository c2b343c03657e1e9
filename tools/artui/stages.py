"""Stage strip and level grid: "stages" (the four stage icons and the stage padlock) and "levelButton"."""
import math

import uikit as K
import scenes as S
from uikit import circle, ellipse, ink, linear, radial, rounded_rect, set_source, shade
from hsart import Sheet, draw

STAGE_ICON = (480, 320)
STAGE_NAMES = ["stage1.png", "stage2.png", "stage3.png", "stage4.png"]
LEVEL_BUTTON = (130, 92)
STAR = (40, 40)


def draw_stage_icon(index):
    scene = S.SCENES[index]

    def fn(ctx, s):
        w, h = STAGE_ICON
        # a shadow, the iron frame, and the stage's scene behind glass
        K.chipped_rect(ctx, 6, 8, w - 8, h - 8, 20)
        set_source(ctx, "ink", 0.6)
        ctx.fill()
        ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 8, h - 8, cut=20, seed=1100 + index, rim_w=12)
        ctx.save()
        K.chipped_rect(ctx, ix, iy, iw, ih, 12)
        ctx.clip()
        ctx.translate(ix, iy)
        scene(ctx, iw, ih, seed=1000 + 10 * index)
        S.halftone(ctx, 0, ih * 0.7, iw, ih * 0.3, 6, "ink", 0.3)
        K.vignette(ctx, iw, ih, 0.6)
        ctx.restore()
        K.chipped_rect(ctx, ix, iy, iw, ih, 12)
        ink(ctx, K.OUTLINE)
        # a numbered medallion of pips (1-4 skulls) on the top rim
        n = index + 1
        mw = 26 * n + 18
        rounded_rect(ctx, w / 2 - 4 - mw / 2, -1, mw, 26, 8)
        ctx.set_source(K.metal_gradient(0, 0, 26, "gold"))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)
        for i in range(n):
            K.skull(ctx, w / 2 - 4 - mw / 2 + 22 + i * 26, 12, 18, outline=1.5)
        for (rx, ry) in ((ix + 2, iy + 2), (ix + iw - 2, iy + 2), (ix + 2, iy + ih - 2), (ix + iw - 2, iy + ih - 2)):
            K.rivet(ctx, rx, ry, 4.5)
    return fn


def draw_stage_padlock(ctx, s):
    w, h = 200, 220
    # chains crossing behind the lock
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(w / 2, h / 2 + 10)
        ctx.rotate(sgn * math.radians(32))
        for i in range(-6, 7):
            if i % 2:
                ellipse(ctx, i * 16, 0, 11, 4)
            else:
                ellipse(ctx, i * 16, 0, 11, 7)
            ink(ctx, 7)
            if i % 2:
                ellipse(ctx, i * 16, 0, 11, 4)
            else:
                ellipse(ctx, i * 16, 0, 11, 7)
            ink(ctx, 3.2, "metal_light")
        ctx.restore()
    draw.glow(ctx, w / 2, h / 2 + 20, 90, "ink", 0.6)
    K.padlock(ctx, w / 2, h / 2 + 16, 150, seed=3)


def level_plate(ctx, w, h, seed, locked):
    K.chipped_rect(ctx, 4, 6, w - 6, h - 6, 14)
    set_source(ctx, "ink", 0.55)
    ctx.fill()
    face = linear(0, 0, 0, h, [(0, shade("stone", 0.95 if not locked else 0.6)),
                               (1, shade("stone_dark", 0.9 if not locked else 0.6))])
    ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 6, h - 6, cut=14, rim="metal" if not locked else "metal_dark",
                             face=face, seed=seed, rim_w=6)
    return ix, iy, iw, ih


def draw_level_button(ctx, s):
    w, h = LEVEL_BUTTON
    ix, iy, iw, ih = level_plate(ctx, w, h, 1201, False)
    # the recess the level number is written in (its centre sits 8 points above the middle)
    cx, cy = w / 2, h / 2 - 8
    circle(ctx, cx, cy, 25)
    ctx.set_source(radial(cx, cy - 6, 4, 28, [(0, shade("blood", 0.9)), (1, "blood_dark")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    circle(ctx, cx, cy, 21)
    ink(ctx, 1.5, "blood_bright", 0.6)
    for sx in (-1, 1):
        K.rivet(ctx, cx + sx * 42, cy, 3)


def draw_level_padlock(ctx, s):
    w, h = LEVEL_BUTTON
    level_plate(ctx, w, h, 1202, True)
    K.padlock(ctx, w / 2, h / 2 + 2, 62, seed=7)


def draw_star(lit):
    def fn(ctx, s):
        K.star(ctx, 20, 21, 18, lit=lit, outline=2.6, seed=9)
    return fn


def build():
    st = Sheet("stages")
    for i, name in enumerate(STAGE_NAMES):
        st.add(name, draw_stage_icon(i), *STAGE_ICON)
    st.add("stagePadlock.png", draw_stage_padlock, 200, 220)
    lb = Sheet("levelButton")
    lb.add("levelButton.png", draw_level_button, *LEVEL_BUTTON)
    lb.add("levelPadlock.png", draw_level_padlock, *LEVEL_BUTTON)
    lb.add("starOK.png", draw_star(True), *STAR)
    lb.add("starKO.png", draw_star(False), *STAR)
    return [st, lb]
