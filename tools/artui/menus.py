"""The menu sheet "menus": every button frame with its selected look, the round buttons and the pop-up panel.

Buttons carry no text: the game writes the captions over them (white, red while pressed), so
the faces are dark and even, and the selected look is lit from inside rather than reddened.
"""
import math

import uikit as K
from uikit import Rng, circle, ellipse, ink, linear, polygon, radial, rounded_rect, set_source, shade
from hsart import Sheet, draw

SIZES = {
    "menuButton": (240, 64),
    # room for the longest big caption (about 300 px in buttonsBigFont) between its 15-point margins
    "menuButtonBig": (340, 72),
    "menuButtonEquip": (190, 72),
    "menuButtonMini": (140, 60),
    "menuButtonPlay": (340, 110),
    "menuFacebookButton": (320, 72),
    "mnGoBack": (84, 84),
    "mnPause": (64, 64),
    "mnSettings": (96, 96),
    "popUpBackground": (840, 400),
}

# accent colour of each button family: the thin inner trim and the selected glow
ACCENT = {
    "menuButton": "blood_bright",
    "menuButtonBig": "blood_bright",
    "menuButtonEquip": "toxic",
    "menuButtonMini": "blood_bright",
    "menuButtonPlay": "fire_orange",
    "menuFacebookButton": "shirt_blue",
}


def rect_button(name, selected, medallion=None, medallion_w=0):
    w, h = SIZES[name]
    accent = ACCENT[name]
    seed = sum(ord(c) for c in name)

    def fn(ctx, s):
        dy = 2 if selected else 0
        cut = min(14, h * 0.22)
        if not selected:
            K.chipped_rect(ctx, 3, 5, w - 6, h - 6, cut)
            set_source(ctx, "ink", 0.55)
            ctx.fill()
        ctx.save()
        ctx.translate(0, dy)
        x, y, bw, bh = 3, 2, w - 6, h - 6
        K.chipped_rect(ctx, x, y, bw, bh, cut)
        rim = "gold" if selected else "metal"
        ctx.set_source(K.metal_gradient(x, y, bh, rim, light=1.5 if selected else 1.6))
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE_BOLD)
        rw = 5.0
        fx, fy, fw, fh = x + rw, y + rw, bw - 2 * rw, bh - 2 * rw
        K.chipped_rect(ctx, fx, fy, fw, fh, cut - 3)
        face_path = ctx.copy_path()
        if selected:
            face = linear(0, fy, 0, fy + fh, [(0, shade("rust", 0.5)), (0.55, shade("ember", 0.95)),
                                              (1, shade("fire_red", 0.6))])
        else:
            face = linear(0, fy, 0, fy + fh, [(0, shade("metal_dark", 1.05)), (0.6, shade("basalt", 1.1)),
                                              (1, shade("demon_dark", 0.8))])
        ctx.set_source(face)
        ctx.fill()
        ctx.save()
        ctx.append_path(face_path)
        ctx.clip()
        K.clip_texture(ctx, fx, fy, fw, fh, seed, "ink", alpha=0.35, base=6, grain=0.12)
        if selected:
            ctx.set_source(radial(w / 2, fy + fh * 1.25, 0, fw * 0.6, [(0, "fire_orange", 0.45), (1, "fire_orange", 0)]))
            ctx.paint()
        ctx.set_source(linear(0, fy, 0, fy + fh, [(0, "ink", 0.6), (0.22, "ink", 0), (0.88, "ink", 0),
                                                  (1, "stone_light", 0.2)]))
        ctx.paint()
        ctx.restore()
        # inner trim line in the accent colour
        K.chipped_rect(ctx, fx + 3, fy + 3, fw - 6, fh - 6, cut - 5)
        ink(ctx, 1.3, accent, 0.9 if selected else 0.45)
        ctx.append_path(face_path)
        ink(ctx, 1.6)
        # rim highlight and rivets
        ctx.move_to(x + cut, y + 1.8)
        ctx.line_to(x + bw - cut, y + 1.8)
        ink(ctx, 1.2, "fire_white" if selected else "metal_light", 0.7)
        for rx in (x + rw * 0.5 + 1.5, x + bw - rw * 0.5 - 1.5):
            K.rivet(ctx, rx, y + bh / 2, 2.4, "gold_light" if selected else "metal_light")
        # a spatter of old blood on one end keeps the buttons in the game's mood
        rng = Rng(seed)
        ctx.save()
        ctx.append_path(face_path)
        ctx.clip()
        bx = fx + fw * rng.uniform(0.72, 0.9)
        for _ in range(7):
            ellipse(ctx, bx + rng.uniform(-22, 22), fy + rng.uniform(2, fh * 0.7), rng.uniform(1.0, 3.4),
                    rng.uniform(1.0, 2.6), rng.uniform(0, 3))
            set_source(ctx, "blood", 0.55)
            ctx.fill()
        ctx.restore()
        if medallion:
            medallion(ctx, x + 6, y + 2, medallion_w, bh - 4, selected)
        ctx.restore()
    return fn


def skull_medallion(ctx, x, y, w, h, selected):
    cx, cy = x + w / 2 + 4, y + h / 2
    r = min(w, h) / 2 + 2
    circle(ctx, cx, cy, r)
    ctx.set_source(K.metal_gradient(0, cy - r, 2 * r, "gold" if selected else "metal"))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE_BOLD)
    circle(ctx, cx, cy, r - 7)
    ctx.set_source(radial(cx, cy, 0, r, [(0, "blood" if not selected else "fire_red"), (1, "blood_dark")]))
    ctx.fill_preserve()
    ink(ctx, 2.0)
    if selected:
        draw.glow(ctx, cx, cy, r, "fire_yellow", 0.4)
    K.skull(ctx, cx, cy + 3, r * 1.15, fill="bone", eyes="fire_yellow" if selected else "ink")
    for i in range(10):
        a = i * math.pi / 5
        K.rivet(ctx, cx + math.cos(a) * (r - 3.5), cy + math.sin(a) * (r - 3.5), 1.8,
                "gold_light" if selected else "metal_light")


def share_medallion(ctx, x, y, w, h, selected):
    s = min(w, h) - 8
    cx, cy = x + w / 2 - 2, y + h / 2
    rounded_rect(ctx, cx - s / 2, cy - s / 2, s, s, 9)
    ctx.set_source(linear(0, cy - s / 2, 0, cy + s / 2, [(0, shade("shirt_blue", 1.3 if selected else 1.0)),
                                                         (1, shade("shirt_blue", 0.45))]))
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)
    K.share_icon(ctx, cx, cy, s * 0.62)


def round_button(name, selected, icon):
    w, h = SIZES[name]

    def fn(ctx, s):
        cx, cy = w / 2, h / 2
        R = w / 2 - 3
        dy = 2 if selected else 0
        K.round_bezel(ctx, cx, cy, R, dy, not selected, "gold" if selected else "metal")
        ri = R - max(6, R * 0.2)
        circle(ctx, cx, cy + dy, ri)
        if selected:
            g = radial(cx, cy + dy + ri * 0.4, 0, ri * 1.2, [(0, "fire_orange"), (0.6, "ember"), (1, "demon_dark")])
        else:
            g = radial(cx - ri * 0.3, cy - ri * 0.4, 0, ri * 1.3, [(0, shade("metal_dark", 1.4)), (0.7, "basalt"),
                                                                    (1, "ink")])
        ctx.set_source(g)
        ctx.fill_preserve()
        ink(ctx, 2.0)
        ctx.save()
        ctx.translate(0, dy)
        icon(ctx, cx, cy, ri, selected)
        ctx.restore()
        if not selected:
            ellipse(ctx, cx - ri * 0.2, cy - ri * 0.55, ri * 0.5, ri * 0.18, -0.2)
            set_source(ctx, "fire_white", 0.18)
            ctx.fill()
    return fn


def icon_back(ctx, cx, cy, r, sel):
    col = "fire_yellow" if sel else "bone"
    ctx.move_to(cx + r * 0.55, cy + r * 0.35)
    ctx.curve_to(cx + r * 0.55, cy - r * 0.35, cx + r * 0.1, cy - r * 0.3, cx - r * 0.25, cy - r * 0.3)
    for wd, c in ((r * 0.36, "ink"), (r * 0.2, col)):
        ctx.move_to(cx + r * 0.5, cy + r * 0.45)
        ctx.curve_to(cx + r * 0.55, cy - r * 0.3, cx + r * 0.1, cy - r * 0.25, cx - r * 0.2, cy - r * 0.25)
        ink(ctx, wd, c)
    polygon(ctx, [(cx - r * 0.62, cy - r * 0.25), (cx - r * 0.12, cy - r * 0.68), (cx - r * 0.12, cy + r * 0.18)])
    set_source(ctx, col)
    ctx.fill_preserve()
    ink(ctx, K.OUTLINE)


def icon_pause(ctx, cx, cy, r, sel):
    col = "fire_yellow" if sel else "bone"
    for sx in (-1, 1):
        rounded_rect(ctx, cx + sx * r * 0.3 - r * 0.17, cy - r * 0.5, r * 0.34, r, r * 0.08)
        set_source(ctx, col)
        ctx.fill_preserve()
        ink(ctx, K.OUTLINE)


def icon_gear(ctx, cx, cy, r, sel):
    K.gear(ctx, cx, cy, r * 0.72, teeth=9, fill="gold_light" if sel else "bone")
    circle(ctx, cx, cy, r * 0.22)
    set_source(ctx, "ink")
    ctx.fill()


def draw_popup(ctx, s):
    w, h = SIZES["popUpBackground"]
    ix, iy, iw, ih = K.plate(ctx, 4, 4, w - 8, h - 8, cut=26, rim="metal", seed=606, rim_w=12)
    ctx.save()
    K.chipped_rect(ctx, ix, iy, iw, ih, 18)
    ctx.clip()
    ctx.set_source(linear(0, iy, 0, iy + ih, [(0, "basalt", 0.0), (1, "demon_dark", 0.55)]))
    ctx.paint()
    draw.paint_noise(ctx, ix, iy + ih * 0.6, iw, ih * 0.4, 611, "blood_dark", alpha=0.35, base=5, contrast=2.0)
    K.cracks(ctx, ix, iy, iw, ih, 613, n=5, alpha=0.35)
    ctx.restore()
    # chains holding the panel at its top corners
    for x in (60, w - 60):
        for i in range(3):
            ellipse(ctx, x, 2 + i * 11, 5.5, 8)
            ink(ctx, 5.0)
            ellipse(ctx, x, 2 + i * 11, 5.5, 8)
            ink(ctx, 2.4, "metal_light")
    for (x, y) in ((22, 22), (w - 22, 22), (22, h - 22), (w - 22, h - 22)):
        K.rivet(ctx, x, y, 5.0)
    K.drips(ctx, w * 0.62, w * 0.8, h - 16, 617, max_len=26, n=3, width=7)


def build():
    sh = Sheet("menus")
    for name in ("menuButton", "menuButtonBig", "menuButtonEquip", "menuButtonMini"):
        sh.add(name + ".png", rect_button(name, False), *SIZES[name])
        sh.add(name + "Selected.png", rect_button(name, True), *SIZES[name])
    sh.add("menuButtonPlay.png", rect_button("menuButtonPlay", False, skull_medallion, 112), *SIZES["menuButtonPlay"])
    sh.add("menuButtonPlaySelected.png", rect_button("menuButtonPlay", True, skull_medallion, 112),
           *SIZES["menuButtonPlay"])
    sh.add("menuFacebookButton.png", rect_button("menuFacebookButton", False, share_medallion, 80),
           *SIZES["menuFacebookButton"])
    sh.add("menuFacebookButtonSelected.png", rect_button("menuFacebookButton", True, share_medallion, 80),
           *SIZES["menuFacebookButton"])
    for name, icon in (("mnGoBack", icon_back), ("mnPause", icon_pause), ("mnSettings", icon_gear)):
        sh.add(name + ".png", round_button(name, False, icon), *SIZES[name])
        sh.add(name + "Selected.png", round_button(name, True, icon), *SIZES[name])
    sh.add("popUpBackground.png", draw_popup, *SIZES["popUpBackground"])
    return [sh]
