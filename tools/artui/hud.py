"""The head-up display sheet "hud" (page "hud.pvr.ccz"): controls, gauges, overlays, stains and hit areas."""
import math

import numpy as np

import uikit as K
from uikit import C, Rng, circle, ellipse, ink, linear, polygon, radial, rounded_rect, set_source, shade
from hsart import Sheet, draw

# Frame sizes in points. The gauges' windows line up with where the display puts the fills:
# a fill is placed 5 points in from the frame's left edge, the reload fills 10 points below its top.
PAD = (210, 140)
BUTTON = (120, 120)
CROSSHAIR = (64, 64)
LIFE_MASK = (320, 48)
LIFE = (270, 40)
WEAPON_MASK = (180, 48)
SPECIAL_MASK = (250, 48)
RELOAD = (130, 28)
INFO_MASK = (310, 50)
WINDOW_X = (10, 130)      # reload window, from the mask's left edge
WINDOW_Y = (12, 36)       # from the mask's top edge
LIFE_WINDOW_X = (10, 268)
LIFE_WINDOW_Y = (9, 37)


# --- control pad ----------------------------------------------------------------------------------

def draw_pad(ctx, s):
    w, h = PAD
    # a small screen: the pad maps absolutely onto the whole canvas, so it is drawn as one
    rounded_rect(ctx, 3, 3, w - 6, h - 6, 12)
    ctx.set_source(K.metal_gradient(0, 3, h - 6, "metal"))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    gx, gy, gw, gh = 11, 11, w - 22, h - 22
    rounded_rect(ctx, gx, gy, gw, gh, 6)
    ctx.set_source(linear(0, gy, 0, gy + gh, [(0, "night_blue", 0.55), (0.35, "night", 0.55),
                                              (1, "earth_dark", 0.7)]))
    ctx.fill_preserve()
    ctx.save()
    ctx.clip()
    # the playing field: horizon, ground band and a moon, faint, so the pad reads as "the screen"
    hy = gy + gh * (1 - 420.0 / 640.0)
    ctx.rectangle(gx, hy, gw, gh)
    set_source(ctx, "grass_night", 0.45)
    ctx.fill()
    draw.glow(ctx, gx + gw * 0.78, gy + gh * 0.2, 14, "moon_glow", 0.5)
    circle(ctx, gx + gw * 0.78, gy + gh * 0.2, 6)
    set_source(ctx, "moon", 0.7)
    ctx.fill()
    for i in range(1, 6):
        x = gx + gw * i / 6.0
        ctx.move_to(x, gy)
        ctx.line_to(x, gy + gh)
    for i in range(1, 4):
        y = gy + gh * i / 4.0
        ctx.move_to(gx, y)
        ctx.line_to(gx + gw, y)
    ink(ctx, 0.8, "fog_light", 0.25)
    # scan lines
    for y in range(int(gy), int(gy + gh), 3):
        ctx.move_to(gx, y + 0.5)
        ctx.line_to(gx + gw, y + 0.5)
    ink(ctx, 0.5, "ink", 0.25)
    ctx.set_source(radial(gx + gw * 0.3, gy, 0, gw, [(0, "fog_light", 0.25), (1, "fog_light", 0)]))
    ctx.paint()
    ctx.restore()
    rounded_rect(ctx, gx, gy, gw, gh, 6)
    ink(ctx, 2.0)
    # corner brackets and a centre mark in crosshair red
    L = 14
    for (cx, cy, dx, dy) in ((gx + 5, gy + 5, 1, 1), (gx + gw - 5, gy + 5, -1, 1), (gx + 5, gy + gh - 5, 1, -1),
                             (gx + gw - 5, gy + gh - 5, -1, -1)):
        ctx.move_to(cx + dx * L, cy)
        ctx.line_to(cx, cy)
        ctx.line_to(cx, cy + dy * L)
        ink(ctx, 4.0)
        ctx.move_to(cx + dx * L, cy)
        ctx.line_to(cx, cy)
        ctx.line_to(cx, cy + dy * L)
        ink(ctx, 2.0, "blood_bright")
    K.crosshair_mark(ctx, gx + gw / 2, gy + gh / 2, 9, (12, 20), (3.5, 1.6))
    for (rx, ry) in ((7, 7), (w - 7, 7), (7, h - 7), (w - 7, h - 7)):
        K.rivet(ctx, rx, ry, 3.0)


# --- action buttons -------------------------------------------------------------------------------

BUTTON_KINDS = {
    # ring colour, dome colour, icon
    "shoot": ("blood", "blood_bright"),
    "weapon": ("rot_dark", "rot"),
    "skill": ("rust", "fire_orange"),
}


def _icon(ctx, kind, cx, cy, grey):
    if kind == "shoot":
        # a crosshair over a cartridge
        fill = "stone_light" if grey else "bone"
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(math.radians(35))
        K.bullet_icon(ctx, -11, -30, 22, 60)
        ctx.restore()
        K.crosshair_mark(ctx, cx, cy, 27, (18, 36), (8.0, 4.0), fill)
    elif kind == "weapon":
        K.grenade_icon(ctx, cx, cy + 2, 64, body="stone" if grey else "rot_dark")
    else:
        ctx.save()
        K.plane_icon(ctx, cx + 4, cy - 8, 56, angle=math.radians(-35), body="stone" if grey else "metal_light")
        ctx.restore()
        for i, (bx, by) in enumerate(((cx - 20, cy + 18), (cx - 6, cy + 28))):
            K.bomb_shape(ctx, bx, by, 20, angle=math.radians(-20), body="stone_dark" if grey else "metal_dark")


def draw_action_button(kind, state):
    ring, dome = BUTTON_KINDS[kind]
    pressed = state == "pressed"
    grey = state == "disabled"

    def fn(ctx, s):
        w, h = BUTTON
        cx, cy = w / 2, h / 2
        R = w / 2 - 3
        dy = 3 if pressed else 0
        K.round_bezel(ctx, cx, cy, R, dy, not pressed, "metal_dark" if grey else "metal", 2 if not pressed else 3)
        for i in range(8):
            a = i * math.pi / 4 + math.pi / 8
            K.rivet(ctx, cx + math.cos(a) * (R - 8), cy + dy + math.sin(a) * (R - 8), 2.6,
                    "stone" if grey else "metal_light")
        # coloured ring and dome
        rc = "stone_dark" if grey else ring
        dc = "stone" if grey else dome
        circle(ctx, cx, cy + dy, R - 14)
        set_source(ctx, shade(rc, 0.7))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)
        circle(ctx, cx, cy + dy, R - 18)
        if pressed:
            g = radial(cx, cy + dy + 6, 2, R, [(0, shade(dc, 1.7)), (0.5, shade(dc, 1.25)), (1, C(rc))])
        else:
            g = radial(cx - 12, cy - 16, 2, R, [(0, shade(dc, 1.25)), (0.55, shade(dc, 0.85)),
                                                 (1, shade(rc, 0.45))])
        ctx.set_source(g)
        ctx.fill_preserve()
        ink(ctx, 2.0)
        if pressed:
            draw.glow(ctx, cx, cy + dy, R - 16, "fire_yellow", 0.55)
            circle(ctx, cx, cy + dy, R - 15)
            ink(ctx, 3.0, "fire_yellow", 0.9)
        ctx.save()
        ctx.translate(0, dy)
        _icon(ctx, kind, cx, cy, grey)
        ctx.restore()
        # gloss
        if not pressed:
            ellipse(ctx, cx - 8, cy - R * 0.5, R * 0.42, R * 0.16, -0.25)
            set_source(ctx, "fire_white", 0.25 if not grey else 0.1)
            ctx.fill()
        if grey:
            circle(ctx, cx, cy, R - 18)
            set_source(ctx, "ink", 0.45)
            ctx.fill()
            # a chain across: nothing left to use
            ctx.save()
            ctx.translate(cx, cy)
            ctx.rotate(math.radians(-35))
            for i in range(-3, 4):
                ellipse(ctx, i * 15, 0, 10, 5.5)
                ink(ctx, 5.5)
                ellipse(ctx, i * 15, 0, 10, 5.5)
                ink(ctx, 2.5, "metal_light")
            ctx.restore()
    return fn


# --- crosshair ------------------------------------------------------------------------------------

def draw_crosshair(ctx, s):
    cx, cy = CROSSHAIR[0] / 2, CROSSHAIR[1] / 2
    for width, col in ((6.0, "ink"), (2.6, "blood_bright")):
        for i in range(4):
            a0 = i * math.pi / 2 + math.radians(12)
            ctx.new_sub_path()
            ctx.arc(cx, cy, 20, a0, a0 + math.pi / 2 - math.radians(24))
        ink(ctx, width, col)
        K.spokes(ctx, cx, cy, 12, 29)
        ink(ctx, width, col)
    circle(ctx, cx, cy, 3.2)
    set_source(ctx, "ink")
    ctx.fill()
    circle(ctx, cx, cy, 1.8)
    set_source(ctx, "fire_yellow")
    ctx.fill()


# --- gauges ---------------------------------------------------------------------------------------

def _frame_with_window(ctx, w, h, win, seed, icon=None, extra_slot=None):
    """An iron gauge frame with a transparent window (x0, y0, x1, y1) the fill shows through."""
    x0, y0, x1, y1 = win
    ctx.save()
    K.chipped_rect(ctx, 2, 2, w - 4, h - 4, 9)
    ctx.new_sub_path()
    rounded_rect(ctx, x0, y0, x1 - x0, y1 - y0, 5)
    ctx.set_fill_rule(1)  # even-odd: the window stays empty
    path = ctx.copy_path()
    ctx.set_source(K.metal_gradient(0, 2, h - 4, "metal"))
    ctx.fill()
    ctx.save()
    ctx.append_path(path)
    ctx.clip()
    K.clip_texture(ctx, 0, 0, w, h, seed, "ink", alpha=0.3, base=5)
    draw.paint_noise(ctx, 0, 0, w, h, seed + 2, "rust", alpha=0.35, base=5, contrast=2.2)
    ctx.restore()
    ctx.append_path(path)
    ink(ctx, K.OUTLINE)
    # inner shadow lip inside the window so the fill looks recessed
    ctx.save()
    rounded_rect(ctx, x0, y0, x1 - x0, y1 - y0, 5)
    ctx.clip()
    ctx.set_source(linear(0, y0, 0, y1, [(0, "ink", 0.6), (0.3, "ink", 0.0), (0.8, "ink", 0), (1, "ink", 0.3)]))
    ctx.paint()
    ctx.restore()
    ctx.move_to(12, 3.6)
    ctx.line_to(w - 12, 3.6)
    ink(ctx, 1.2, "metal_light", 0.8)
    K.rivet(ctx, 6.5, h / 2, 2.6)
    if extra_slot:
        sx0, sx1 = extra_slot
        rounded_rect(ctx, sx0, y0 - 2, sx1 - sx0, y1 - y0 + 4, 6)
        ctx.set_source(linear(0, y0, 0, y1, [(0, "basalt"), (1, "metal_dark")]))
        ctx.fill_preserve()
        ink(ctx, 2.0)
    ctx.restore()
    if icon:
        icon(ctx)


def draw_life_mask(ctx, s):
    w, h = LIFE_MASK
    win = (LIFE_WINDOW_X[0], LIFE_WINDOW_Y[0], LIFE_WINDOW_X[1], LIFE_WINDOW_Y[1])

    def icon(c):
        circle(c, w - 26, h / 2, 19)
        c.set_source(K.metal_gradient(0, h / 2 - 19, 38, "metal_dark"))
        c.fill_preserve()
        ink(c, K.OUTLINE)
        K.heart(c, w - 26, h / 2 + 1, 30)
    _frame_with_window(ctx, w, h, win, 31, icon)


def draw_life(ctx, s):
    w, h = LIFE
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, 0, h, [(0, "blood_dark"), (0.25, "blood_bright"), (0.45, shade("blood_bright", 1.3)),
                                       (0.6, "blood"), (1, "blood_dark")]))
    ctx.fill()
    draw.paint_noise(ctx, 0, 0, w, h, 77, "blood_dark", alpha=0.4, base=8, contrast=2.0)
    for x in range(18, w, 18):
        ctx.move_to(x, 0)
        ctx.line_to(x - 5, h)
    ink(ctx, 1.2, "blood_dark", 0.6)
    ctx.rectangle(0, h * 0.3, w, 2)
    set_source(ctx, "fire_white", 0.3)
    ctx.fill()


def draw_weapon_mask(ctx, s):
    w, h = WEAPON_MASK
    win = (WINDOW_X[0], WINDOW_Y[0], WINDOW_X[1], WINDOW_Y[1])

    def icon(c):
        for i in range(3):
            K.bullet_icon(c, 136 + i * 13, 8, 12, 32)
    _frame_with_window(ctx, w, h, win, 37, icon)


def draw_special_mask(ctx, s):
    w, h = SPECIAL_MASK
    win = (WINDOW_X[0], WINDOW_Y[0], WINDOW_X[1], WINDOW_Y[1])

    def icon(c):
        K.grenade_icon(c, w - 14, h / 2 + 2, 34)
    _frame_with_window(ctx, w, h, win, 41, icon, extra_slot=(150, 224))


def draw_reload_bar(ctx, s):
    # drawn light so that the display's tint gives it its colour
    w, h = RELOAD
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(linear(0, 0, 0, h, [(0, (0.55, 0.55, 0.55)), (0.3, (1, 1, 1)), (0.5, (0.92, 0.92, 0.92)),
                                       (1, (0.45, 0.45, 0.45))]))
    ctx.fill()
    for x in range(-h, w + h, 14):
        polygon(ctx, [(x, h), (x + 7, h), (x + 7 + h, 0), (x + h, 0)])
    set_source(ctx, (0, 0, 0), 0.12)
    ctx.fill()


def draw_info_mask(ctx, s):
    w, h = INFO_MASK
    K.chipped_rect(ctx, 2, 2, w - 4, h - 4, 12)
    ctx.set_source(linear(0, 0, 0, h, [(0, "basalt", 0.78), (1, "ink", 0.85)]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE, "metal")
    K.chipped_rect(ctx, 6, 6, w - 12, h - 12, 9)
    ink(ctx, 1.2, "ink", 0.9)
    ctx.move_to(14, 4)
    ctx.line_to(w - 14, 4)
    ink(ctx, 1.0, "metal_light", 0.6)
    for x in (10, w - 10):
        K.rivet(ctx, x, h / 2, 2.4)


# --- screen effects -------------------------------------------------------------------------------

def draw_light(ctx, s):
    # opaque white middle, transparent rim: only its alpha matters (it cuts holes in the darkness)
    r = 64
    ctx.set_source(radial(r, r, 0, r, [(0, (1, 1, 1), 1.0), (0.45, (1, 1, 1), 0.95), (0.75, (1, 1, 1), 0.45),
                                       (1, (1, 1, 1), 0.0)]))
    ctx.rectangle(0, 0, 2 * r, 2 * r)
    ctx.fill()


def draw_hurt(ctx, s):
    # white, tinted by the display (red for a hurt, white for an explosion); strong at the edges
    w, h = 240, 160

    def field(px, py):
        u = (px - w / 2) / (w / 2)
        v = (py - h / 2) / (h / 2)
        d = np.sqrt(u * u * 0.9 + v * v)
        a = 0.3 + 0.7 * np.clip((d - 0.35) / 0.85, 0, 1) ** 1.5
        return 1.0, 1.0, 1.0, a
    K.paint_field(ctx, 0, 0, w, h, field)


def draw_poison(ctx, s):
    # near-white swirling mist: the display tints and turns it
    w = h = 320
    n = {}

    def field(px, py):
        key = px.shape
        if key not in n:
            n[key] = K.noise_at(key, 4242, octaves=4, base=5)
        u = (px - w / 2) / (w / 2)
        v = (py - h / 2) / (h / 2)
        r = np.sqrt(u * u + v * v)
        th = np.arctan2(v, u)
        swirl = 0.5 + 0.5 * np.sin(3 * th + r * 9.0 + n[key] * 4.0)
        a = (0.08 + 0.32 * swirl * n[key] + 0.12 * n[key]) * np.clip((1.0 - r) / 0.15, 0, 1)
        return 0.92 + 0.08 * swirl, 0.95, 0.9, a
    K.paint_field(ctx, 0, 0, w, h, field)


def draw_phone(ctx, s):
    w, h = 100, 130
    cx = w / 2
    # motion arcs on both sides
    for side in (-1, 1):
        for i, rr in enumerate((40, 50)):
            ctx.new_sub_path()
            a0 = math.radians(-25 if side > 0 else 155)
            ctx.arc(cx, 62, rr, a0, a0 + math.radians(50))
            ink(ctx, 6.5)
            ctx.new_sub_path()
            ctx.arc(cx, 62, rr, a0, a0 + math.radians(50))
            ink(ctx, 3.0, "bone")
    rounded_rect(ctx, cx - 26, 14, 52, 100, 9)
    ctx.set_source(linear(cx - 26, 0, cx + 26, 0, [(0, "metal_dark"), (0.5, "metal"), (1, "metal_dark")]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    rounded_rect(ctx, cx - 20, 24, 40, 74, 3)
    ctx.set_source(linear(0, 24, 0, 98, [(0, "night_blue"), (1, "night_deep")]))
    ctx.fill_preserve()
    ink(ctx, 1.5)
    # a blood drop on the screen, wiped by shaking
    K.blood_splat(ctx, cx + 2, 56, 9, 5, drops=4, spikes=3)
    circle(ctx, cx, 106, 4)
    ink(ctx, 1.8, "metal_light")


def draw_bloodspot(seed):
    def fn(ctx, s):
        w = h = 260
        rng = Rng(seed)
        K.blood_splat(ctx, w / 2, h / 2 - 10, 62 + rng.uniform(-8, 8), seed, drops=18, spikes=7, alpha=0.93)
        K.drips(ctx, w / 2 - 50, w / 2 + 50, h / 2 + 20, seed + 3, max_len=70, n=5, width=9, alpha=0.93)
    return fn


# --- hit areas (never shown: only their green counts) ---------------------------------------------

def hit_ellipse(w, h):
    def fn(ctx, s):
        ellipse(ctx, w / 2.0, h / 2.0, w / 2.0, h / 2.0)
        set_source(ctx, (0.25, 1.0, 0.25))
        ctx.fill()
    return fn


def build():
    sh = Sheet("hud", container="ccz")
    sh.add("controlPad.png", draw_pad, *PAD)
    for kind, base in (("shoot", "shootButton"), ("weapon", "shootSpecialWeaponButton"),
                       ("skill", "shootSpecialSkillButton")):
        sh.add(base + ".png", draw_action_button(kind, "normal"), *BUTTON)
        sh.add(base + "Pressed.png", draw_action_button(kind, "pressed"), *BUTTON)
        if kind != "shoot":
            sh.add(base + "Disabled.png", draw_action_button(kind, "disabled"), *BUTTON)
    sh.add("crosshair.png", draw_crosshair, *CROSSHAIR)
    sh.add("lifeMask.png", draw_life_mask, *LIFE_MASK)
    sh.add("life.png", draw_life, *LIFE, trim=False)
    sh.add("normalWeaponMask.png", draw_weapon_mask, *WEAPON_MASK)
    sh.add("specialWeaponMask.png", draw_special_mask, *SPECIAL_MASK)
    sh.add("reloadBar.png", draw_reload_bar, *RELOAD, trim=False)
    sh.add("infoMask.png", draw_info_mask, *INFO_MASK)
    sh.add("light.png", draw_light, 128, 128)
    sh.add("hurt.png", draw_hurt, 240, 160, trim=False)
    sh.add("poison.png", draw_poison, 320, 320)
    sh.add("iphone.png", draw_phone, 100, 130)
    for i in (1, 2, 3):
        sh.add("bloodspot%d.png" % i, draw_bloodspot(900 + i * 17), 260, 260)
    green = {"g": 8}
    sh.add("bullet.png", hit_ellipse(12, 12), 12, 12, trim=False, floor=green)
    sh.add("bulletA.png", hit_ellipse(28, 28), 28, 28, trim=False, floor=green)
    sh.add("bulletExtendedA.png", hit_ellipse(150, 110), 150, 110, trim=False, floor=green)
    sh.add("bullet100pts.png", hit_ellipse(100, 100), 100, 100, trim=False, floor=green)
    return [sh]
