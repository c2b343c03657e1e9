"""The shop sheet "armory" (panel, top cover, bars, tabs, badges, rows, every item picture) and "chains.png"."""
import math
import os

import uikit as K

from uikit import C, Rng, circle, ellipse, ink, linear, polygon, radial, rounded_rect, set_source, shade
from hsart import Canvas, Sheet, draw

ITEM = (140, 80)
TAB = (250, 86)
ROW = (400, 104)
BADGE = (72, 30)
BIG_BADGE = (124, 28)
MONEY_BAR = (400, 60)
PRICE_BAR = (250, 34)
PANEL = (960, 620)
TOP_STONE = (1138, 720)
CHAIN_TILE = (64, 128)


# --- item pictures --------------------------------------------------------------------------------

def _part(ctx, pts, fill, w=K.OUTLINE, smooth=False):
    if smooth:
        K.smooth_path(ctx, pts)
    else:
        polygon(ctx, pts)
    if isinstance(fill, str) or isinstance(fill, tuple):
        set_source(ctx, fill)
    else:
        ctx.set_source(fill)
    ctx.fill_preserve()
    ink(ctx, w)


def _wood(y0, y1):
    return linear(0, y0, 0, y1, [(0, "wood_light"), (0.5, "wood"), (1, "wood_dark")])


def _steel(y0, y1, base="metal"):
    return linear(0, y0, 0, y1, [(0, shade(base, 1.7)), (0.4, C(base)), (1, shade(base, 0.45))])


def _barrel(ctx, x0, x1, y, r, base="metal"):
    rounded_rect(ctx, x0, y - r, x1 - x0, 2 * r, r * 0.4)
    ctx.set_source(_steel(y - r, y + r, base))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE_THIN + 0.8)


def draw_rifle(ctx, s):
    _part(ctx, [(6, 40), (40, 34), (62, 36), (62, 48), (44, 48), (12, 60), (4, 56)], _wood(34, 60))
    _barrel(ctx, 60, 136, 38, 3.2)
    _part(ctx, [(56, 33), (100, 33), (100, 44), (70, 46), (56, 46)], _wood(33, 46))
    rounded_rect(ctx, 58, 22, 42, 9, 4)
    ctx.set_source(_steel(22, 31, "metal_dark"))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE_THIN + 0.8)
    for x in (56, 100):
        ellipse(ctx, x, 26.5, 3.5, 6)
        set_source(ctx, "metal_dark")
        ctx.fill_preserve()
        ink(ctx, 2)
    ctx.move_to(64, 46)
    ctx.curve_to(64, 54, 74, 54, 74, 46)
    ink(ctx, 2.5)
    ctx.move_to(80, 33)
    ctx.line_to(84, 26)
    ink(ctx, 3, "metal_light")


def draw_shotgun(ctx, s):
    _part(ctx, [(4, 38), (42, 32), (60, 33), (60, 48), (44, 48), (10, 62), (2, 58)], _wood(32, 62))
    _barrel(ctx, 56, 136, 34, 4.2, "metal_dark")
    _barrel(ctx, 72, 132, 43, 3.4, "metal")
    _part(ctx, [(78, 39), (112, 39), (114, 50), (80, 50)], _wood(39, 50))
    for x in range(84, 110, 6):
        ctx.move_to(x, 40)
        ctx.line_to(x, 49)
    ink(ctx, 1.2, "wood_dark")
    _part(ctx, [(54, 30), (76, 30), (76, 46), (54, 48)], _steel(30, 48, "metal_dark"))
    ctx.move_to(58, 48)
    ctx.curve_to(58, 56, 68, 56, 68, 47)
    ink(ctx, 2.5)


def draw_assault(ctx, s):
    _part(ctx, [(6, 34), (30, 34), (36, 40), (36, 50), (10, 56), (4, 54)], _steel(34, 56, "metal_dark"))
    _part(ctx, [(30, 32), (94, 32), (98, 44), (30, 46)], _steel(32, 46, "metal_dark"))
    _part(ctx, [(88, 34), (118, 34), (118, 44), (88, 44)], _steel(34, 44, "metal"))
    _barrel(ctx, 116, 136, 38, 2.4)
    _part(ctx, [(58, 45), (72, 45), (80, 70), (68, 74)], _steel(45, 74, "metal_dark"))
    _part(ctx, [(38, 45), (48, 45), (46, 62), (36, 62)], _steel(45, 62, "suit"))
    _part(ctx, [(40, 32), (44, 22), (76, 22), (80, 32), (74, 32), (72, 27), (48, 27), (46, 32)],
          _steel(22, 32, "metal_dark"), w=2.2)


def draw_smg(ctx, s):
    _part(ctx, [(14, 36), (34, 36), (34, 40), (18, 40), (18, 54), (14, 54)], "metal_dark", w=2.2)
    _part(ctx, [(32, 30), (96, 30), (100, 46), (32, 46)], _steel(30, 46, "metal_dark"))
    for x in range(42, 92, 8):
        rounded_rect(ctx, x, 33, 5, 6, 2)
        set_source(ctx, "ink")
        ctx.fill()
    _barrel(ctx, 98, 126, 37, 3.0)
    _part(ctx, [(62, 46), (74, 46), (74, 78), (62, 78)], _steel(46, 78, "metal"))
    _part(ctx, [(40, 46), (50, 46), (46, 64), (36, 64)], _steel(46, 64, "suit"))


def draw_minigun(ctx, s):
    for i, dy in enumerate((-6, -2, 2, 6)):
        _barrel(ctx, 58, 136, 36 + dy * 1.6, 2.6, "metal" if i % 2 else "metal_dark")
    rounded_rect(ctx, 96, 24, 8, 26, 3)
    ctx.set_source(_steel(24, 50))
    ctx.fill_preserve()
    ink(ctx, 2)
    rounded_rect(ctx, 28, 22, 36, 30, 6)
    ctx.set_source(_steel(22, 52, "metal_dark"))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    circle(ctx, 22, 56, 17)
    ctx.set_source(radial(18, 52, 2, 20, [(0, "metal_light"), (1, "metal_dark")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    ctx.move_to(30, 50)
    ctx.curve_to(50, 66, 70, 62, 80, 48)
    ink(ctx, 6)
    ctx.move_to(30, 50)
    ctx.curve_to(50, 66, 70, 62, 80, 48)
    ctx.set_dash([3, 2])
    ink(ctx, 3, "gold")
    ctx.set_dash([])
    _part(ctx, [(40, 12), (56, 12), (56, 22), (40, 22)], "metal_dark", w=2)


def draw_plasma(ctx, s):
    _part(ctx, [(6, 40), (30, 30), (40, 34), (40, 50), (14, 58)], _steel(30, 58, "suit"))
    _part(ctx, [(34, 24), (104, 28), (112, 40), (104, 52), (34, 54)], _steel(24, 54, "metal"), smooth=False)
    draw.glow(ctx, 116, 40, 26, "plasma", 0.7)
    _part(ctx, [(104, 32), (128, 36), (134, 40), (128, 44), (104, 48)], _steel(32, 48, "metal_dark"))
    for x in range(50, 100, 12):
        rounded_rect(ctx, x, 30, 6, 20, 3)
        set_source(ctx, "plasma")
        ctx.fill_preserve()
        ink(ctx, 1.5)
        draw.glow(ctx, x + 3, 40, 9, "plasma_core", 0.5)
    _part(ctx, [(52, 54), (64, 54), (60, 70), (48, 70)], _steel(54, 70, "suit"))
    circle(ctx, 134, 40, 4)
    set_source(ctx, "plasma_core")
    ctx.fill()


def draw_grenade_item(body="rot_dark", band=None, mark=None):
    def fn(ctx, s):
        K.grenade_icon(ctx, 70, 42, 72, body=body, band=band)
        if mark:
            mark(ctx, 70, 50)
    return fn


def mark_flame(ctx, x, y):
    K.flame(ctx, x, y + 14, 22, 30, seed=4)


def mark_clock(ctx, x, y):
    circle(ctx, x, y, 12)
    set_source(ctx, "bone")
    ctx.fill_preserve()
    ink(ctx, 2.5)
    ctx.move_to(x, y)
    ctx.line_to(x, y - 8)
    ctx.move_to(x, y)
    ctx.line_to(x + 6, y + 2)
    ink(ctx, 2.2)


def mark_radiation(ctx, x, y):
    K.radiation(ctx, x, y, 13)


def draw_missile_launcher(ctx, s):
    rounded_rect(ctx, 10, 28, 104, 22, 8)
    ctx.set_source(_steel(28, 50, "rot_dark"))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    for x in (24, 96):
        ctx.rectangle(x, 27, 6, 24)
        set_source(ctx, "metal_dark")
        ctx.fill_preserve()
        ink(ctx, 2)
    # warhead poking out of the front
    _part(ctx, [(114, 31), (124, 31), (136, 39), (124, 47), (114, 47)], _steel(31, 47, "blood"))
    _part(ctx, [(50, 50), (60, 50), (58, 66), (48, 66)], "suit")
    _part(ctx, [(70, 50), (78, 50), (78, 60), (70, 60)], "suit", w=2)
    rounded_rect(ctx, 46, 18, 24, 10, 3)
    ctx.set_source(_steel(18, 28, "metal_dark"))
    ctx.fill_preserve()
    ink(ctx, 2)
    for i in range(3):
        ctx.rectangle(14 + i * 5, 30, 3, 18)
    set_source(ctx, "fire_yellow", 0.8)
    ctx.fill()


def draw_bombing(ctx, s):
    K.plane_icon(ctx, 84, 30, 56, angle=math.radians(-70))
    for i in range(3):
        K.bomb_shape(ctx, 28 + i * 18, 50 + i * 6, 20, angle=math.radians(-15))


def draw_napalm_bomb(ctx, s):
    K.flame(ctx, 70, 78, 110, 44, seed=12, alpha=0.95)
    K.bomb_shape(ctx, 70, 34, 60, angle=math.radians(-90), body="blood", stripe="fire_yellow")


def draw_nuclear_bomb(ctx, s):
    ctx.save()
    ctx.translate(70, 40)
    ctx.rotate(math.radians(-90))
    ellipse(ctx, 0, 0, 26, 50)
    ctx.set_source(linear(-26, 0, 26, 0, [(0, shade("fire_yellow", 0.45)), (0.35, "fire_yellow"),
                                          (1, shade("fire_yellow", 0.4))]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    polygon(ctx, [(-14, -44), (-24, -62), (24, -62), (14, -44)])
    set_source(ctx, "metal_dark")
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    ctx.restore()
    K.radiation(ctx, 76, 40, 16)


# --- shop furniture -------------------------------------------------------------------------------

def draw_tab(icon):
    def fn(ctx, s):
        w, h = TAB
        ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 4, h - 4, cut=14, seed=1300, rim_w=6)
        # the medallion for the family picture over the badge corner
        circle(ctx, 40, 36, 28)
        ctx.set_source(K.metal_gradient(0, 8, 56, "gold"))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)
        circle(ctx, 40, 36, 22)
        ctx.set_source(radial(40, 30, 2, 26, [(0, "blood"), (1, "blood_dark")]))
        ctx.fill_preserve()
        ink(ctx, 2)
        icon(ctx, 40, 36)
    return fn


def tab_icon_weapon(ctx, x, y):
    ctx.save()
    ctx.translate(x - 26, y - 20)
    ctx.scale(0.38, 0.5)
    draw_assault(ctx, 1)
    ctx.restore()


def tab_icon_special(ctx, x, y):
    K.grenade_icon(ctx, x, y + 2, 34)


def tab_icon_skill(ctx, x, y):
    K.plane_icon(ctx, x, y, 36, angle=math.radians(-45))


def draw_badge(level, big):
    def fn(ctx, s):
        w, h = BIG_BADGE if big else BADGE
        K.chipped_rect(ctx, 2, 2, w - 4, h - 4, 8)
        ctx.set_source(linear(0, 2, 0, h - 2, [(0, "metal_dark"), (1, "basalt")]))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE_THIN + 1)
        n = 3
        r = (h - 10) / 2.0 if not big else (h - 6) / 2.0
        span = (w - 16) / float(n)
        for i in range(n):
            cx = 8 + span * (i + 0.5)
            on = i < level
            if big:
                K.star(ctx, cx, h / 2 + 0.5, r, lit=on, outline=1.8, seed=i)
            else:
                polygon(ctx, [(cx - r, h / 2 + r * 0.5), (cx, h / 2 - r * 0.6), (cx + r, h / 2 + r * 0.5),
                              (cx + r, h / 2 + r * 0.05), (cx, h / 2 - r * 1.05), (cx - r, h / 2 + r * 0.05)])
                set_source(ctx, "gold_light" if on else "stone_dark")
                ctx.fill_preserve()
                ink(ctx, 1.8)
    return fn


def draw_money_bar(ctx, s):
    w, h = MONEY_BAR
    K.plate(ctx, 2, 2, w - 4, h - 4, cut=12, seed=1401, rim_w=6,
            face=linear(0, 0, 0, h, [(0, "basalt"), (1, "ink")]))
    K.coin(ctx, w - 24, h / 2, 17)


def draw_price_bar(ctx, s):
    w, h = PRICE_BAR
    K.chipped_rect(ctx, 8, 0, w - 16, h - 2, 8)
    ctx.set_source(linear(0, 0, 0, h, [(0, shade("wood", 0.9)), (1, "wood_dark")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    ctx.save()
    K.chipped_rect(ctx, 8, 0, w - 16, h - 2, 8)
    ctx.clip()
    K.clip_texture(ctx, 0, 0, w, h, 1402, "ink", alpha=0.3, base=8)
    ctx.restore()
    K.coin(ctx, w - 26, h / 2, 11)
    for x in (16, w - 48):
        K.rivet(ctx, x, h / 2, 2.4)


def draw_row(ctx, s):
    w, h = ROW
    K.chipped_rect(ctx, 4, 6, w - 6, h - 6, 16)
    set_source(ctx, "ink", 0.5)
    ctx.fill()
    ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 6, h - 6, cut=16, seed=1500, rim_w=7)
    # darker bay for the item picture on the left
    K.chipped_rect(ctx, ix + 4, iy + 4, 110, ih - 8, 10)
    ctx.set_source(radial(ix + 60, iy + ih / 2, 4, 70, [(0, shade("blood_dark", 1.2)), (1, "ink")]))
    ctx.fill_preserve()
    ink(ctx, 2)
    ctx.move_to(ix + 122, iy + ih - 14)
    ctx.line_to(ix + iw - 10, iy + ih - 14)
    ink(ctx, 1.2, "blood_bright", 0.5)


def draw_panel(ctx, s):
    w, h = PANEL
    ix, iy, iw, ih = K.plate(ctx, 2, 2, w - 4, h - 4, cut=30, seed=1600, rim_w=16,
                             face=linear(0, 0, 0, h, [(0, shade("metal_dark", 0.8)), (1, "basalt")]))
    ctx.save()
    K.chipped_rect(ctx, ix, iy, iw, ih, 20)
    ctx.clip()
    # riveted iron sheets
    for x in range(int(ix), int(ix + iw), 160):
        ctx.move_to(x, iy)
        ctx.line_to(x, iy + ih)
        ink(ctx, 2, "ink", 0.7)
        for y in range(int(iy) + 20, int(iy + ih), 60):
            K.rivet(ctx, x + 8, y, 2.6, "metal")
    draw.paint_noise(ctx, ix, iy, iw, ih, 1601, "rust", alpha=0.35, base=5, contrast=2.2)
    rng = Rng(1602)
    for i in range(5):
        K.blood_splat(ctx, rng.uniform(ix + 60, ix + iw - 60), rng.uniform(iy + 60, iy + ih - 60),
                      rng.uniform(12, 28), 1603 + i, alpha=0.45, outline=False)
    ctx.set_source(radial(w / 2, h / 2, 60, w * 0.6, [(0, "ink", 0), (1, "ink", 0.55)]))
    ctx.paint()
    ctx.restore()


def draw_top_stone(ctx, s):
    w, h = TOP_STONE
    slab_h = h / 2 - 98
    rng = Rng(1700)
    pts = [(-10, -10), (w + 10, -10), (w + 10, slab_h - 12)]
    x = w
    while x > 0:
        x -= rng.uniform(30, 70)
        pts.append((max(x, -10), slab_h + rng.uniform(-14, 6)))
    pts.append((-10, slab_h - 10))
    polygon(ctx, pts)
    path = ctx.copy_path()
    ctx.set_source(linear(0, 0, 0, slab_h, [(0, shade("stone", 0.9)), (0.7, "stone_dark"), (1, shade("stone_dark", 0.6))]))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    K.clip_texture(ctx, 0, 0, w, slab_h + 20, 1701, "ink", alpha=0.5, base=7, contrast=1.8, grain=0.14)
    draw.paint_noise(ctx, 0, 0, w, slab_h + 20, 1702, "moss", alpha=0.2, base=5, contrast=2.2)
    K.cracks(ctx, 0, 0, w, slab_h, 1703, n=10)
    # carved band where the level's title is written
    K.chipped_rect(ctx, w / 2 - 360, 112, 720, 78, 18)
    ctx.set_source(linear(0, 112, 0, 190, [(0, "ink", 0.7), (0.3, "stone_dark", 0.6), (1, "stone_light", 0.25)]))
    ctx.fill_preserve()
    ink(ctx, 3, "ink", 0.8)
    for sx in (-1, 1):
        K.skull(ctx, w / 2 + sx * 400, 150, 56)
    ctx.set_source(linear(0, slab_h - 40, 0, slab_h + 10, [(0, "ink", 0), (1, "ink", 0.6)]))
    ctx.paint()
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, K.OUTLINE_BOLD + 1)
    K.drips(ctx, w * 0.2, w * 0.8, slab_h - 4, 1704, max_len=30, n=6, width=7)


def draw_chain_tile(ctx, s):
    w, h = CHAIN_TILE
    cx = w / 2
    # links every 32 points, alternating face-on and edge-on; the tile wraps seamlessly because
    # the links cut by its top and bottom edges are drawn on both sides
    for i in range(-1, int(h / 32) + 2):
        y = i * 32
        if i % 2 == 0:
            for wd, col in ((10, "ink"), (5, "metal")):
                ellipse(ctx, cx, y, 11, 21)
                ink(ctx, wd, col)
            ellipse(ctx, cx - 3, y - 4, 6, 13)
            ink(ctx, 1.5, "metal_light", 0.7)
        else:
            rounded_rect(ctx, cx - 5, y - 22, 10, 44, 5)
            ctx.set_source(linear(cx - 5, 0, cx + 5, 0, [(0, "metal_dark"), (0.4, "metal_light"), (1, "metal_dark")]))
            ctx.fill_preserve()
            ink(ctx, 3)


def write_chains(hd_dir, sd_dir):
    """"chains.png" is loaded as a repeating texture, so it is a loose power-of-two picture."""
    for d, scale in ((hd_dir, 1.0), (sd_dir, 0.5)):
        cv = Canvas(CHAIN_TILE[0], CHAIN_TILE[1], scale)
        draw_chain_tile(cv.ctx, scale)
        os.makedirs(d, exist_ok=True)
        cv.save_png(os.path.join(d, "chains.png"))


def loose_pictures():
    return [write_chains]


ITEMS = [
    ("rifle.png", draw_rifle), ("shotgun.png", draw_shotgun), ("assaultRifle.png", draw_assault),
    ("smg.png", draw_smg), ("minigun.png", draw_minigun), ("plasmaAR.png", draw_plasma),
    ("grenadeAR.png", draw_grenade_item()), ("missileAR.png", draw_missile_launcher),
    ("napalmG.png", draw_grenade_item("blood", "fire_orange", mark_flame)),
    ("timeG.png", draw_grenade_item("siren_blue", "ice", mark_clock)),
    ("nuclearG.png", draw_grenade_item("fire_yellow", "ink", mark_radiation)),
    ("bombing.png", draw_bombing), ("napalmB.png", draw_napalm_bomb), ("nuclearB.png", draw_nuclear_bomb),
]


def build():
    sh = Sheet("armory")
    sh.add("armoryBackground.png", draw_panel, *PANEL)
    sh.add("topStone.png", draw_top_stone, *TOP_STONE)
    sh.add("moneyBar.png", draw_money_bar, *MONEY_BAR)
    sh.add("priceBar.png", draw_price_bar, *PRICE_BAR)
    sh.add("bigWeaponButton.png", draw_row, *ROW)
    sh.add("weaponButton.png", draw_tab(tab_icon_weapon), *TAB)
    sh.add("specialWeaponButton.png", draw_tab(tab_icon_special), *TAB)
    sh.add("specialSkillButton.png", draw_tab(tab_icon_skill), *TAB)
    for lv in range(4):
        sh.add("upgrade%d.png" % lv, draw_badge(lv, False), *BADGE)
        sh.add("bigUpgrade%d.png" % lv, draw_badge(lv, True), *BIG_BADGE)
    for name, fn in ITEMS:
        sh.add(name, fn, *ITEM)
    return [sh]
