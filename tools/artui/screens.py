"""Full-screen pictures: intro, title logo, main menu, menu backdrop, final picture, face, tutorial, defeat/victory.

Full-bleed pictures are drawn 1138 x 720 so that wide (16:9) and tall (4:3) canvases stay
covered around the 960 x 640 layout they are centred on.
"""
import math

import uikit as K
import scenes as S
from uikit import Rng, circle, ellipse, ink, linear, polygon, radial, rounded_rect, set_source, shade
from hsart import Sheet, draw

FULL = (1138, 720)
# offset of the 960 x 640 layout inside a full-bleed picture
OX, OY = (FULL[0] - 960) / 2.0, (FULL[1] - 640) / 2.0


def letter_title(ctx, text, size, cx, base, family=K.TITLE_FACE, fill=None, spacing=0.0, drip_seed=None,
                 outline=9.0, extrude=6):
    """Display lettering: extruded ink shadow, thick outline, gradient fill, optional drips."""
    ctx.save()
    for i in range(extrude, 0, -1):
        K.text_path(ctx, text, size, cx + i * 0.6, base + i, family, spacing=spacing)
    set_source(ctx, "ink")
    ctx.fill()
    K.text_path(ctx, text, size, cx, base, family, spacing=spacing)
    path = ctx.copy_path()
    ink(ctx, outline)
    ctx.append_path(path)
    if fill is None:
        fill = linear(0, base - size * 0.8, 0, base, [(0, "fire_white"), (0.35, "bone"), (0.62, "bone_shadow"),
                                                      (0.66, "blood_bright"), (1, "blood_dark")])
    ctx.set_source(fill)
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    draw.grain(ctx, cx - size * len(text), base - size, size * 2 * len(text), size * 1.2, 77, amount=0.18)
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, 1.5, "fire_white", 0.35)
    ctx.restore()
    return path


# --- intro --------------------------------------------------------------------------------------

def draw_maker_logo(ctx, s):
    w, h = 640, 360
    cx, cy = w / 2, 150
    draw.glow(ctx, cx, cy, 170, "blood", 0.5)
    # a skull inside a crosshair ring: the studio's mark
    K.crosshair_mark(ctx, cx, cy, 110, (84, 136), (16, 8), inset=2)
    K.skull(ctx, cx, cy + 8, 130)
    letter_title(ctx, "MIRTHANE", 64, cx, 336, family=K.TITLE_FACE, spacing=6, outline=7, extrude=4,
                 fill=linear(0, 290, 0, 336, [(0, "fire_white"), (0.5, "bone"), (1, "bone_shadow")]))


def caption_band(ctx, w, h):
    # darken where the intro caption sits (a quarter of the canvas up from its bottom)
    y = FULL[1] - OY - 160
    ctx.set_source(linear(0, y - 130, 0, y + 130, [(0, "ink", 0), (0.4, "ink", 0.6), (0.6, "ink", 0.6),
                                                   (1, "ink", 0.0)]))
    ctx.rectangle(0, y - 130, w, 260)
    ctx.fill()


def draw_intro1(ctx, s):
    w, h = FULL
    S.scene_city(ctx, w, h, seed=101, figures=False)
    S.moon(ctx, w * 0.3, h * 0.2, 60, color="moon_red", glow="hell_red", seed=4)
    S.horde(ctx, -20, w + 20, h * 0.86, 110, 103, 14, color="ink", rim="fire_orange")
    S.horde(ctx, w * 0.1, w * 0.9, h * 1.02, 230, 104, 5, color="ink", rim="fire_orange")
    # hands breaking out of the ground in the foreground
    rng = Rng(105)
    for i in range(7):
        x = 60 + i * (w - 120) / 6.0 + rng.uniform(-40, 40)
        S.grave_hand(ctx, x, h + 6, rng.uniform(100, 150), 106 + i, color="ink", rim="fire_red",
                     tilt=rng.uniform(-0.35, 0.35))
    S.halftone(ctx, 0, h * 0.55, w, h * 0.45, 9, "ink", 0.35)
    caption_band(ctx, w, h)
    K.vignette(ctx, w, h, 0.85)


def draw_intro2(ctx, s):
    w, h = FULL
    S.sky(ctx, 0, 0, w, h, [(0, "night_deep"), (0.6, "night"), (1, shade("moon_red", 0.5))])
    S.moon(ctx, w * 0.5, h * 0.36, 170, seed=7)
    S.ridge(ctx, 0, h * 0.72, w, h, 201, 60, n=8, color=shade("night", 0.6))
    S.skyline(ctx, -20, w + 40, h * 0.78, 202, 40, 150, color=shade("night_deep", 0.9), windows="fire_orange")
    # the survivor on a rock against the moon, the horde below
    K.polygon(ctx, [(w * 0.3, h), (w * 0.38, h * 0.78), (w * 0.46, h * 0.72), (w * 0.56, h * 0.74),
                    (w * 0.66, h * 0.82), (w * 0.72, h)])
    set_source(ctx, "ink")
    ctx.fill()
    S.survivor(ctx, w * 0.51, h * 0.735, 260, rim="moon", facing=-1, aim=0.12)
    S.horde(ctx, -40, w * 0.32, h * 0.98, 150, 203, 8, color="ink", rim="moon_glow", facing=1)
    S.horde(ctx, w * 0.7, w + 40, h * 0.98, 150, 204, 6, color="ink", rim="moon_glow", facing=-1)
    S.halftone(ctx, 0, h * 0.6, w, h * 0.4, 9, "ink", 0.3)
    caption_band(ctx, w, h)
    K.vignette(ctx, w, h, 0.85)


# --- title and main menu --------------------------------------------------------------------------

LOGO = (480, 220)


def draw_title_logo(ctx, s):
    w, h = LOGO
    draw.glow(ctx, w / 2, 100, 230, "blood", 0.45)
    # crosshair behind the word
    cx, cy = w / 2, 92
    K.crosshair_mark(ctx, cx, cy, 78, (60, 100), (10, 4.5), inset=1)
    # size the word to the picture's width
    size = 96
    ctx.save()
    width = K.text_path(ctx, "Hollowstrike", size, 0, 0)
    ctx.new_path()
    ctx.restore()
    size = min(size, size * (w - 36) / max(width, 1))
    letter_title(ctx, "Hollowstrike", size, w / 2, 126)
    K.drips(ctx, w * 0.16, w * 0.84, 124, 404, max_len=34, n=7, width=8)
    # subtitle band
    band_y = 160
    K.polygon(ctx, [(80, band_y), (w - 80, band_y), (w - 96, band_y + 40), (96, band_y + 40)])
    ctx.set_source(linear(0, band_y, 0, band_y + 40, [(0, "blood_bright"), (1, "blood_dark")]))
    ctx.fill_preserve()
    ink(ctx, 4)
    K.text_path(ctx, "GHOULS AND FIENDS", 26, w / 2, band_y + 30, family=K.TITLE_FACE, spacing=3)
    path = ctx.copy_path()
    ink(ctx, 4)
    ctx.append_path(path)
    set_source(ctx, "bone")
    ctx.fill()


def draw_main_menu(ctx, s):
    w, h = FULL
    S.scene_graveyard(ctx, w, h, seed=301, figures=False, with_moon=False)
    S.moon(ctx, 380, 230, 150, color="moon", seed=9)
    S.horde(ctx, 560, 1000, 640, 170, 302, 7, color="ink", rim="moon_glow", facing=-1)
    # hero in the foreground left, aiming at the horde
    K.polygon(ctx, [(0, h), (0, 560), (120, 540), (300, 575), (420, 640), (470, h)])
    set_source(ctx, "ink")
    ctx.fill()
    S.survivor(ctx, 250, 575, 380, rim="moon", facing=1, aim=0.05)
    S.horde(ctx, 700, 1160, 760, 300, 303, 4, color="ink", rim="moon_glow", facing=-1)
    S.halftone(ctx, 0, h * 0.55, w, h * 0.45, 10, "ink", 0.3)
    # the right column (logo and buttons) sits on a darker veil
    ctx.set_source(linear(960 - 420, 0, 960, 0, [(0, "ink", 0), (1, "ink", 0.55)]))
    ctx.rectangle(540, 0, w - 540, h)
    ctx.fill()
    K.vignette(ctx, w, h, 0.8)


# --- backdrop of the menus and the shop -----------------------------------------------------------

def draw_select_stage(ctx, s):
    w, h = FULL
    # a dungeon wall of big stones, lit red from below
    ctx.rectangle(0, 0, w, h)
    set_source(ctx, "basalt")
    ctx.fill()
    rng = Rng(501)
    row_h = 90
    y = -20
    row = 0
    while y < h:
        x = -rng.uniform(0, 120)
        while x < w:
            bw = rng.uniform(130, 230)
            K.chipped_rect(ctx, x + 3, y + 3, bw - 6, row_h - 6, 10, rng.randint(0, 9999), 3)
            base = shade("stone_dark", rng.uniform(0.7, 1.05))
            set_source(ctx, base)
            ctx.fill_preserve()
            ink(ctx, 3, "ink")
            x += bw
        y += row_h
        row += 1
    draw.paint_noise(ctx, 0, 0, w, h, 502, "ink", alpha=0.55, base=6, contrast=1.8)
    draw.grain(ctx, 0, 0, w, h, 503, amount=0.12)
    K.cracks(ctx, 0, 0, w, h, 504, n=14, alpha=0.5)
    # hanging chains
    for cx in (110, 300, w - 300, w - 110):
        for i in range(int(h / 22) + 1):
            if i % 2:
                ellipse(ctx, cx, i * 22, 4, 12)
            else:
                ellipse(ctx, cx, i * 22, 9, 12)
            ink(ctx, 6, "ink")
            if i % 2:
                ellipse(ctx, cx, i * 22, 4, 12)
            else:
                ellipse(ctx, cx, i * 22, 9, 12)
            ink(ctx, 2.5, "metal")
    ctx.set_source(radial(w / 2, h * 1.05, 40, h * 0.95, [(0, "hell_red", 0.55), (0.6, "blood_dark", 0.25),
                                                           (1, "ink", 0)]))
    ctx.paint()
    for i in range(4):
        K.blood_splat(ctx, rng.uniform(80, w - 80), rng.uniform(100, h - 100), rng.uniform(20, 40), 510 + i,
                      alpha=0.45, outline=False)
    K.vignette(ctx, w, h, 0.9, inner=0.3)


# --- final picture --------------------------------------------------------------------------------

def draw_last_image(ctx, s):
    w, h = FULL
    S.sky(ctx, 0, 0, w, h, [(0, "night"), (0.45, shade("moon_red", 0.7)), (0.7, "fire_orange"), (1, "fire_yellow")])
    # the first sunrise after the night
    draw.glow(ctx, w * 0.32, h * 0.7, 420, "fire_yellow", 0.8)
    circle(ctx, w * 0.32, h * 0.7, 90)
    set_source(ctx, "fire_white")
    ctx.fill()
    for i in range(16):
        a = math.pi + i * math.pi / 15
        ctx.move_to(w * 0.32, h * 0.7)
        ctx.line_to(w * 0.32 + math.cos(a - 0.04) * 1200, h * 0.7 + math.sin(a - 0.04) * 1200)
        ctx.line_to(w * 0.32 + math.cos(a + 0.04) * 1200, h * 0.7 + math.sin(a + 0.04) * 1200)
        ctx.close_path()
    set_source(ctx, "fire_white", 0.12)
    ctx.fill()
    S.skyline(ctx, -20, w + 40, h * 0.74, 601, 40, 170, color=shade("rust", 0.35), windows="fire_yellow")
    S.ridge(ctx, 0, h * 0.8, w, h, 602, 30, n=10, color="ink")
    # a road to the sun and the survivor walking it, fallen ghouls on the way
    K.polygon(ctx, [(w * 0.3, h * 0.76), (w * 0.34, h * 0.76), (w * 0.62, h), (w * 0.02, h)])
    ctx.set_source(linear(0, h * 0.76, 0, h, [(0, shade("earth_light", 0.8)), (1, "earth_dark")]))
    ctx.fill()
    S.survivor(ctx, w * 0.36, h * 0.9, 180, rim="fire_yellow", facing=-1, aim=-0.6, light=(1, -0.4))
    rng = Rng(603)
    for i in range(7):
        x = rng.uniform(w * 0.45, w * 0.98)
        y = h * rng.uniform(0.86, 0.98)
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(math.pi / 2 * (1 if i % 2 else -1) * 0.95)
        S.walker(ctx, 0, 0, 90, 604 + i, color="ink", rim="fire_orange", arms="down")
        ctx.restore()
    # the right part stays dark for the closing words
    ctx.set_source(linear(w * 0.55, 0, w, 0, [(0, "ink", 0), (1, "ink", 0.7)]))
    ctx.rectangle(w * 0.55, 0, w * 0.45, h)
    ctx.fill()
    S.halftone(ctx, 0, h * 0.75, w, h * 0.25, 9, "ink", 0.35)
    K.vignette(ctx, w, h, 0.75)


# --- the player's face ----------------------------------------------------------------------------

FACE = (200, 220)


def draw_face(ctx, s):
    w, h = FACE
    ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 4, h - 4, cut=14, seed=701, rim_w=8,
                             face=radial(w / 2, h * 0.6, 10, h * 0.8, [(0, "blood"), (0.7, "blood_dark"),
                                                                       (1, "ink")]))
    ctx.save()
    K.chipped_rect(ctx, ix, iy, iw, ih, 9)
    ctx.clip()
    S.halftone(ctx, ix, iy, iw, ih, 7, "ink", 0.45, fade="up")
    cx = w / 2
    # shoulders and coat collar
    ctx.move_to(ix - 5, h)
    ctx.curve_to(20, 170, 50, 160, cx, 162)
    ctx.curve_to(150, 160, 180, 170, ix + iw + 5, h)
    ctx.close_path()
    ctx.set_source(linear(0, 160, 0, h, [(0, "suit"), (1, "ink")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    polygon(ctx, [(cx - 44, 160), (cx - 14, 200), (cx - 26, h), (cx - 62, h), (cx - 70, 172)])
    polygon(ctx, [(cx + 44, 160), (cx + 14, 200), (cx + 26, h), (cx + 62, h), (cx + 70, 172)])
    ctx.set_source(linear(0, 160, 0, h, [(0, "fur_light"), (1, "fur_dark")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    # neck
    polygon(ctx, [(cx - 22, 128), (cx + 22, 128), (cx + 24, 168), (cx - 24, 168)])
    set_source(ctx, "skin_shadow")
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    # head: square jaw
    ctx.move_to(cx - 44, 70)
    ctx.curve_to(cx - 48, 40, cx - 30, 24, cx, 24)
    ctx.curve_to(cx + 30, 24, cx + 48, 40, cx + 44, 70)
    ctx.line_to(cx + 42, 112)
    ctx.curve_to(cx + 36, 134, cx + 20, 146, cx, 148)
    ctx.curve_to(cx - 20, 146, cx - 36, 134, cx - 42, 112)
    ctx.close_path()
    head = ctx.copy_path()
    ctx.set_source(radial(cx - 14, 70, 8, 90, [(0, shade("skin", 1.05)), (0.6, "skin"), (1, "skin_dark")]))
    ctx.fill()
    ctx.save()
    ctx.append_path(head)
    ctx.clip()
    # stubble and the shadow side lit red
    draw.grain(ctx, cx - 44, 100, 88, 50, 702, amount=0.35, color="hair_brown")
    ctx.set_source(linear(cx, 0, cx + 50, 0, [(0, "ink", 0), (1, "blood", 0.45)]))
    ctx.paint()
    ctx.restore()
    ctx.append_path(head)
    ink(ctx, K.OUTLINE_BOLD)
    # ears
    for sx in (-1, 1):
        ellipse(ctx, cx + sx * 46, 88, 7, 12)
        set_source(ctx, "skin_shadow")
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)
    # hair and a red bandana
    ctx.move_to(cx - 46, 66)
    ctx.curve_to(cx - 56, 20, cx - 10, 6, cx + 10, 12)
    ctx.curve_to(cx + 40, 6, cx + 58, 30, cx + 46, 66)
    ctx.curve_to(cx + 40, 46, cx + 20, 40, cx, 42)
    ctx.curve_to(cx - 20, 40, cx - 40, 46, cx - 46, 66)
    ctx.close_path()
    set_source(ctx, "hair_brown")
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    ctx.move_to(cx - 47, 56)
    ctx.curve_to(cx - 20, 40, cx + 20, 40, cx + 47, 56)
    ctx.line_to(cx + 46, 66)
    ctx.curve_to(cx + 20, 52, cx - 20, 52, cx - 46, 66)
    ctx.close_path()
    set_source(ctx, "blood_bright")
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    polygon(ctx, [(cx + 44, 58), (cx + 70, 50), (cx + 66, 66), (cx + 46, 64)])
    set_source(ctx, "blood")
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    # brows, eyes (one narrowed), nose, mouth, scar
    for sx, squint in ((-1, 0), (1, 1)):
        ex = cx + sx * 19
        ctx.move_to(ex - 14, 74 - (2 if sx < 0 else -1))
        ctx.line_to(ex + 14, 70 + (3 if sx < 0 else -2))
        ink(ctx, 6, "hair_brown")
        ellipse(ctx, ex, 84, 10, 4.5 if not squint else 2.8)
        set_source(ctx, "shirt_white")
        ctx.fill_preserve()
        ink(ctx, 2.2)
        circle(ctx, ex + 1.5, 84, 2.6)
        set_source(ctx, "ink")
        ctx.fill()
    ctx.move_to(cx - 2, 84)
    ctx.curve_to(cx - 6, 100, cx - 10, 106, cx - 4, 110)
    ctx.line_to(cx + 6, 110)
    ink(ctx, 2.4)
    ctx.move_to(cx - 16, 126)
    ctx.curve_to(cx - 4, 123, cx + 8, 124, cx + 18, 121)
    ink(ctx, 3)
    ctx.move_to(cx + 28, 66)
    ctx.line_to(cx + 14, 104)
    ink(ctx, 3.5, "blood")
    for t in (0.25, 0.5, 0.75):
        px, py = cx + 28 - 14 * t, 66 + 38 * t
        ctx.move_to(px - 4, py - 1.5)
        ctx.line_to(px + 4, py + 1.5)
    ink(ctx, 1.5, "blood_dark")
    # a splash of blood on the cheek
    K.blood_splat(ctx, cx - 30, 112, 6, 703, drops=5, spikes=3)
    ctx.restore()


# --- tutorial -------------------------------------------------------------------------------------

TUTORIAL = (960, 640)
# where the display puts what each page explains, in layout points (y down from the top)
TUTORIAL_TARGETS = {
    1: (125, 640 - 90),          # control pad (bottom left)
    2: (170, 640 - 580),         # health bar (top left)
    3: (960 - 80, 640 - 80),     # shoot button (bottom right)
    4: (786, 640 - 580),         # reload gauge (top right)
}


def draw_tutorial(page):
    def fn(ctx, s):
        w, h = TUTORIAL
        tx, ty = TUTORIAL_TARGETS[page]
        pw, ph = 620, 250
        px, py = (w - pw) / 2, (h - ph) / 2
        # a ring of light around the explained element
        draw.glow(ctx, tx, ty, 120, "fire_yellow", 0.4)
        for width, col in ((12, "ink"), (5, "fire_yellow")):
            circle(ctx, tx, ty, 92 if page in (1, 2) else 78)
            ctx.set_dash([18, 10])
            ink(ctx, width, col)
        ctx.set_dash([])
        # the arrow from the caption panel to the element
        ax = px + (40 if tx < w / 2 else pw - 40)
        ay = py + (ph - 10 if ty > h / 2 else 10)
        dx, dy = tx - ax, ty - ay
        L = math.hypot(dx, dy)
        stop = 100 if page in (1, 2) else 86
        K.arrow(ctx, ax, ay, ax + dx * (L - stop) / L, ay + dy * (L - stop) / L, w=26, fill="fire_yellow")
        # caption panel: the caption is written in its middle
        K.chipped_rect(ctx, px, py, pw, ph, 22)
        ctx.set_source(linear(0, py, 0, py + ph, [(0, "basalt", 0.9), (1, "ink", 0.92)]))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE_BOLD + 2, "metal")
        K.chipped_rect(ctx, px + 8, py + 8, pw - 16, ph - 16, 16)
        ink(ctx, 2, "blood_bright", 0.7)
        for (rx, ry) in ((px + 18, py + 18), (px + pw - 18, py + 18), (px + 18, py + ph - 18),
                         (px + pw - 18, py + ph - 18)):
            K.rivet(ctx, rx, ry, 4)
        # page marks along the bottom edge
        for i in range(4):
            circle(ctx, w / 2 - 36 + i * 24, py + ph - 20, 6)
            set_source(ctx, "fire_yellow" if i + 1 == page else "stone_dark")
            ctx.fill_preserve()
            ink(ctx, 2)
    return fn


# --- defeat and victory ---------------------------------------------------------------------------

def draw_final_blood(ctx, s):
    w, h = 960, 600
    K.blood_splat(ctx, w / 2, h / 2 - 20, 190, 801, drops=40, spikes=10, alpha=0.92)
    rng = Rng(802)
    for i in range(8):
        K.blood_splat(ctx, w / 2 + rng.uniform(-380, 380), h / 2 + rng.uniform(-220, 200), rng.uniform(18, 45),
                      803 + i, drops=8, spikes=4, alpha=0.9)
    K.drips(ctx, w / 2 - 200, w / 2 + 200, h / 2 + 90, 820, max_len=150, n=9, width=16, alpha=0.92)
    # darken the middle so the end texts read well on it
    ctx.set_source(radial(w / 2, h / 2, 0, 260, [(0, "ink", 0.45), (1, "ink", 0)]))
    ctx.rectangle(0, 0, w, h)
    ctx.fill()


def draw_game_over(ctx, s):
    # a tombstone with a cracked skull and crossed rifles: the defeat emblem
    w, h = 420, 190
    cx = w / 2
    for sgn in (-1, 1):
        ctx.save()
        ctx.translate(cx, 110)
        ctx.rotate(sgn * math.radians(28))
        rounded_rect(ctx, -180, -9, 360, 18, 6)
        ctx.set_source(linear(0, -9, 0, 9, [(0, "wood_light"), (1, "wood_dark")]))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)
        rounded_rect(ctx, 60 * sgn - 60, -6, 120, 12, 3)
        set_source(ctx, "metal_dark")
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE_THIN)
        ctx.restore()
    draw.glow(ctx, cx, 95, 120, "blood_bright", 0.5)
    K.skull(ctx, cx, 98, 150)
    ctx.move_to(cx + 6, 40)
    ctx.line_to(cx - 4, 62)
    ctx.line_to(cx + 8, 74)
    ctx.line_to(cx + 2, 88)
    ink(ctx, 3.5)
    K.drips(ctx, cx - 40, cx + 40, 150, 830, max_len=30, n=4, width=7)
    for ex in (-17, 17):
        circle(ctx, cx + ex * 1.3 - 1, 90, 5)
        set_source(ctx, "blood_bright")
        ctx.fill()


def draw_big_star(lit):
    def fn(ctx, s):
        K.star(ctx, 65, 66, 58, lit=lit, outline=K.OUTLINE_BOLD + 1, seed=5)
    return fn


def draw_money_mask(ctx, s):
    w, h = 800, 120
    ix, iy, iw, ih = K.plate(ctx, 3, 3, w - 6, h - 6, cut=18, seed=851, rim_w=8,
                             face=linear(0, 0, 0, h, [(0, shade("basalt", 0.9)), (1, "ink")]))
    # coins heaped at the right end, behind where the Armory button sits
    rng = Rng(852)
    for i in range(9):
        K.coin(ctx, w - 150 + rng.uniform(-90, 90), h - 30 + rng.uniform(-14, 8), rng.uniform(11, 15))


def build():
    intro = Sheet("intro")
    intro.add("logo.png", draw_maker_logo, 640, 360)
    intro.add("intro1.png", draw_intro1, *FULL, trim=False)
    intro.add("intro2.png", draw_intro2, *FULL, trim=False)
    logo = Sheet("logo")
    logo.add("logoHS.png", draw_title_logo, *LOGO)
    mm = Sheet("mainMenu")
    mm.add("mainMenu.png", draw_main_menu, *FULL, trim=False)
    ss = Sheet("selectStage")
    ss.add("selectStage.png", draw_select_stage, *FULL, trim=False)
    last = Sheet("lastImage")
    last.add("lastImage.png", draw_last_image, *FULL, trim=False)
    faces = Sheet("faces")
    faces.add("playerFace.png", draw_face, *FACE)
    tut = Sheet("tutorial")
    for p in (1, 2, 3, 4):
        tut.add("tutorial%d.png" % p, draw_tutorial(p), *TUTORIAL)
    go = Sheet("gameOver")
    go.add("finalBlood.png", draw_final_blood, 960, 600)
    go.add("gameOver.png", draw_game_over, 420, 190)
    go.add("bigStarOK.png", draw_big_star(True), 130, 130)
    go.add("bigStarKO.png", draw_big_star(False), 130, 130)
    go.add("moneyMask.png", draw_money_mask, 800, 120)
    return [intro, logo, mm, ss, last, faces, tut, go]
