"""Review pictures written after a build: contact sheets and screens composed the way the game lays them out.

Texts are stand-ins in a system face (the game writes them with its bitmap fonts).
"""
import os

import cairo

import review
from review import Compositor

W, H = 960, 640
CX, CY = W / 2, H / 2


def _backdrop(c, hd):
    """The world art's first board background when it has been built, else a stand-in scene."""
    if os.path.exists(os.path.join(hd, "background_01.plist")):
        try:
            c.put("background_01", "background_01.png", CX, CY)
            return
        except (KeyError, OSError, ValueError):
            pass
    import scenes

    c.ctx.save()
    c.ctx.translate(-89, -40)
    scenes.scene_graveyard(c.ctx, 1138, 720, seed=5)
    c.ctx.restore()


def hud_screen(hd, path):
    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    pw, ph = c.size("menus", "mnPause.png")
    P = (W - pw - 10, H - ph - 20)
    c.put("menus", "mnPause.png", P[0], P[1], anchor=(0, 0))
    mw, mh = c.size("hud", "normalWeaponMask.png")
    m = (P[0] - mw - 10, P[1])
    c.put("hud", "reloadBar.png", m[0] + 5, m[1] + mh - 10, anchor=(0, 1), tint=(0, 195, 0), scale=(0.7, 1))
    c.put("hud", "normalWeaponMask.png", m[0], m[1], anchor=(0, 0))
    sw, sh = c.size("hud", "specialWeaponMask.png")
    sm = (m[0] - sw - 10, P[1])
    c.put("hud", "reloadBar.png", sm[0] + 5, sm[1] + sh - 10, anchor=(0, 1), tint=(0, 195, 0))
    c.put("hud", "specialWeaponMask.png", sm[0], sm[1], anchor=(0, 0))
    c.text("3", sm[0] + sw * 0.75, sm[1] + sh * 0.5, size=24)
    lw, lh = c.size("hud", "lifeMask.png")
    c.put("hud", "life.png", 10 + 5, P[1] + lh, anchor=(0, 1), scale=(0.8, 1))
    c.put("hud", "lifeMask.png", 10, P[1], anchor=(0, 0))
    padw, padh = c.put("hud", "controlPad.png", 20, 20, anchor=(0, 0))
    bw, bh = c.size("hud", "shootButton.png")
    sx = W - bw - 10
    c.put("hud", "shootButtonPressed.png", sx, 20, anchor=(0, 0))
    c.put("hud", "shootSpecialWeaponButton.png", sx - bw - 10, 20, anchor=(0, 0))
    c.put("hud", "shootSpecialSkillButtonDisabled.png", sx - 2 * (bw + 10), 20, anchor=(0, 0))
    iw, ih = c.put("hud", "infoMask.png", 20 + padw + 10, 20 + bh * 0.5, anchor=(0, 0.5))
    c.text("Monsters left: 10", 20 + padw + 10 + iw / 2, 20 + bh * 0.5, size=22)
    c.put("hud", "bloodspot2.png", 700, 380, rot=40, opacity=0.9)
    c.put("hud", "crosshair.png", 420, 300)
    c.put("hud", "hurt.png", 0, 0, anchor=(0, 0), scale=(W / 240.0, H / 160.0), tint=(200, 0, 0), opacity=0.35)
    c.save(path)


def dark_hud_screen(hd, path):
    """The darkness of night levels: 90 % black except where a light's picture cuts through."""
    import numpy as np

    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    light = c.frame("hud", "light.png").astype(np.float64)
    dark = np.full((H, W), 0.9)
    for (x, y, size) in ((420, 300, 320), (700, 200, 240)):
        from PIL import Image

        im = Image.fromarray(light[..., 3].astype(np.uint8)).resize((size, size), Image.BILINEAR)
        a = np.asarray(im, dtype=np.float64) / 255.0
        x0, y0 = int(x - size / 2), int(H - y - size / 2)
        sub = dark[y0:y0 + size, x0:x0 + size]
        sub *= 1 - a[:sub.shape[0], :sub.shape[1]]
    ov = np.zeros((H, W, 4), dtype=np.uint8)
    ov[..., 3] = (dark * 255).astype(np.uint8)
    from hsart.canvas import rgba_to_surface

    c.ctx.set_source_surface(rgba_to_surface(ov), 0, 0)
    c.ctx.paint()
    c.put("hud", "crosshair.png", 420, 300)
    c.put("hud", "controlPad.png", 20, 20, anchor=(0, 0))
    c.save(path)


def main_menu_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("mainMenu", "mainMenu.png", 0, H / 2, anchor=(0, 0.5))
    w, h = c.size("menus", "menuButtonPlay.png")
    c.put("menus", "menuButtonPlay.png", W - 18 - w / 2, 290)
    c.text("PLAY", W - 18 - w + 127 + (w - 127 - 22) / 2, 290, size=40)
    sw, _ = c.size("menus", "mnSettings.png")
    c.put("menus", "mnSettings.png", W - 18 - sw / 2, 115)
    lw, lh = c.size("logo", "logoHS.png")
    c.put("logo", "logoHS.png", W - lw / 2 - 10, H - lh / 2 - 10)
    c.save(path)


def _top_buttons(c):
    bw, bh = c.size("menus", "mnGoBack.png")
    c.put("menus", "mnGoBack.png", CX - 480 + bw / 2 + 30, CY + 320 - bh / 2 - 30)
    mw, mh = c.size("menus", "menuButton.png")
    c.put("menus", "menuButton.png", CX + 480 - mw / 2 - 30, CY + 320 - mh / 2 - 30)
    c.text("Armory", CX + 480 - mw / 2 - 30, CY + 320 - mh / 2 - 30)
    c.put("menus", "menuButtonSelected.png", CX, CY + 320 - mh / 2 - 30)
    c.text("Tutorial", CX, CY + 320 - mh / 2 - 30, color=(1, 0, 0))


def mode_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("selectStage", "selectStage.png", CX, CY)
    _top_buttons(c)
    w, h = c.size("menus", "menuButtonBig.png")
    for i, label in enumerate(("Normal mode", "Endless mode", "Get coins")):
        y = CY + (h + 30) - i * (h + 30)
        c.put("menus", "menuButtonBig.png" if i else "menuButtonBigSelected.png", CX, y)
        c.text(label, CX, y, size=28)
    c.save(path)


def stage_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("selectStage", "selectStage.png", CX, CY)
    _top_buttons(c)
    iw, ih = c.size("stages", "stage1.png")
    for i in range(4):
        x = CX + i * (iw + 80) - 1 * (iw + 80)
        c.put("stages", "stage%d.png" % (i + 1), x, CY)
        if i >= 2:
            c.put("stages", "stagePadlock.png", x, CY)
    c.save(path)


def level_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("selectStage", "selectStage.png", CX, CY)
    # the stage picture behind the grid, enlarged and without colour
    import numpy as np

    px = c.frame("stages", "stage1.png").astype(np.float64)
    g = px[..., 0] * 0.3 + px[..., 1] * 0.59 + px[..., 2] * 0.11
    for i in range(3):
        px[..., i] = g
    from hsart.canvas import rgba_to_surface

    surf = rgba_to_surface(px.astype(np.uint8))
    c.ctx.save()
    c.ctx.translate(CX, H - CY)
    c.ctx.scale(1.5, 1.5)
    c.ctx.translate(-surf.get_width() / 2, -surf.get_height() / 2)
    c.ctx.set_source_surface(surf, 0, 0)
    c.ctx.paint()
    c.ctx.restore()
    _top_buttons(c)
    bw, bh = c.size("levelButton", "levelButton.png")
    gw, gh = 5 * bw + 104, 4 * bh + 45
    left, top = W / 2 - gw / 2, H / 2 + gh / 2
    stars = [3, 2, 3, 1, 0, 2, 3, 0]
    for lv in range(20):
        r, col = lv // 5, lv % 5
        x, y = left + col * (bw + 26), top - bh - r * (bh + 15)
        if lv < len(stars) + 1:
            c.put("levelButton", "levelButton.png", x, y, anchor=(0, 0))
            s = stars[lv] if lv < len(stars) else 0
            for k, (dx, dy, rot) in enumerate(((-30, 8, -20), (30, 8, 20), (0, 15, 0))):
                earned = s >= (1, 3, 2)[k]
                c.put("levelButton", "starOK.png" if earned else "starKO.png", x + bw / 2 + dx, y + dy, rot=rot)
            c.text("%d" % (lv + 1), x + bw / 2, y + bh / 2 + 8, size=26)
        else:
            c.put("levelButton", "levelPadlock.png", x, y, anchor=(0, 0))
    c.save(path)


def victory_screen(hd, path):
    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    c.fill((0, 0, 0, 150 / 255.0))
    pw, ph = c.put("armory", "armoryBackground.png", CX, CY)
    c.put("gameOver", "moneyMask.png", CX, CY - 20)
    c.text("Money earned: 1,250 $\nTotal money: 12,480 $", CX - 370, CY - 20, size=24, align="left")
    mw, mh = c.size("menus", "menuButton.png")
    c.put("menus", "menuButton.png", CX + 250, CY - 20)
    c.text("Armory", CX + 250, CY - 20)
    for i, (label, sel) in enumerate((("Retry", False), ("Exit", False), ("Next", True))):
        x = CX + (i - 1) * (mw + 40)
        c.put("menus", "menuButtonSelected.png" if sel else "menuButton.png", x, CY - 165,
              scale=(1.2, 1.2) if sel else (1, 1))
        c.text(label, x, CY - 165)
    c.put("armory", "topStone.png", CX, CY + 35)
    c.text("LEVEL 1-3 COMPLETED!!", CX, CY + 35 + 210, size=34, color=(1, 1, 0))
    c.put("gameOver", "bigStarOK.png", CX - 180, CY + 115, rot=-20)
    c.put("gameOver", "bigStarKO.png", CX + 180, CY + 115, rot=20)
    c.put("gameOver", "bigStarOK.png", CX, CY + 120)
    c.save(path)


def defeat_screen(hd, path):
    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    c.fill((50 / 255.0, 0, 0, 150 / 255.0))
    c.put("gameOver", "finalBlood.png", CX, CY)
    c.put("gameOver", "gameOver.png", CX, CY + 180)
    c.text("You have died!", CX, CY + 85, size=40, color=(1, 1, 0))
    c.text("Money earned: 350 $\nTotal money: 2,100 $", CX, CY - 56, size=24)
    mw, _ = c.size("menus", "menuButton.png")
    for i, label in enumerate(("Exit", "Armory", "Retry")):
        x = CX + (i - 1) * (mw + 40)
        c.put("menus", "menuButton.png", x, CY - 163, scale=(1.2, 1.2) if i == 2 else (1, 1))
        c.text(label, x, CY - 163)
    c.save(path)


def armory_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("selectStage", "selectStage.png", CX, CY)
    c.put("armory", "armoryBackground.png", CX, CY)
    chain = os.path.join(hd, "chains.png")
    if os.path.exists(chain):
        tile = cairo.ImageSurface.create_from_png(chain)
        pat = cairo.SurfacePattern(tile)
        pat.set_extend(cairo.EXTEND_REPEAT)
        c.ctx.save()
        c.ctx.translate(CX - 480, 0)
        c.ctx.set_source(pat)
        c.ctx.rectangle(0, 0, 64, H)
        c.ctx.fill()
        c.ctx.restore()
    rows = [("rifle.png", "Rifle", 1, True), ("shotgun.png", "Shotgun", 0, False),
            ("assaultRifle.png", "Assault rifle", 0, False)]
    y = H + 42 - H / 2
    rw, rh = c.size("armory", "bigWeaponButton.png")
    for pic, name, lv, owned in rows:
        x = CX - 400
        c.put("armory", "bigWeaponButton.png", x, y, anchor=(0, 1))
        c.put("armory", "bigUpgrade%d.png" % lv, x, y - rh, anchor=(0, 0))
        c.put("armory", pic, x - 10, y - rh / 2, anchor=(0, 0.5))
        c.text(name, x + 124 + (rw - 124 - 46) / 2, y - rh / 2 + 10, size=26)
        bw, bh = c.size("menus", "menuButtonBig.png")
        c.put("menus", "menuButtonBig.png", CX - 400 + 530, y - bh / 2)
        c.text("Upgrade" if owned else "Buy", CX - 400 + 530, y - bh / 2, size=26)
        c.put("armory", "priceBar.png", CX - 400 + 530 - bw / 2, y - bh, anchor=(0, 1))
        pbw, pbh = c.size("armory", "priceBar.png")
        c.text("4,000" if owned else "2,500", CX - 400 + 530 - bw / 2 + pbw - 40, y - bh - pbh / 2, size=20,
               align="right", color=(1, 1, 0.6))
        if owned:
            c.put("menus", "menuButtonEquip.png", CX - 400 + 760, y - bh / 2)
            c.text("Equip", CX - 400 + 760, y - bh / 2, size=26)
        y -= rh + 36
    c.put("armory", "topStone.png", CX, CY)
    tw, th = c.size("armory", "weaponButton.png")
    for i, (tab, label, badge) in enumerate((("weaponButton.png", "Rifle", 1),
                                             ("specialWeaponButton.png", "Grenade", 0),
                                             ("specialSkillButton.png", "-", None))):
        x = CX + (i - 1) * (tw + 46)
        tint = None if i == 0 else (100, 100, 100)
        c.put("armory", tab, x, CY + 165, tint=tint)
        c.text(label, x - tw / 2 + 79 + (tw - 79 - 29) / 2, CY + 165 + 10, size=22)
        if badge is not None:
            c.put("armory", "upgrade%d.png" % badge, x - tw / 2, CY + 165 - th / 2, anchor=(0, 0), tint=tint)
    mbw, mbh = c.put("armory", "moneyBar.png", CX + 429, CY + 258, anchor=(1, 0.5))
    c.text("12,480", CX + 429 - mbw + 355, CY + 258, size=28, align="right", color=(1, 1, 0.6))
    bw, bh = c.size("menus", "mnGoBack.png")
    c.put("menus", "mnGoBack.png", CX - 480 + bw / 2 + 30, CY + 320 - bh / 2 - 30)
    c.save(path)


def tutorial_screen(hd, path, page=3):
    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    pw, ph = c.size("menus", "mnPause.png")
    P = (W - pw - 10, H - ph - 20)
    mw, mh = c.size("hud", "normalWeaponMask.png")
    c.put("hud", "reloadBar.png", P[0] - mw - 10 + 5, P[1] + mh - 10, anchor=(0, 1), tint=(0, 195, 0))
    c.put("hud", "normalWeaponMask.png", P[0] - mw - 10, P[1], anchor=(0, 0))
    lw, lh = c.size("hud", "lifeMask.png")
    c.put("hud", "life.png", 15, P[1] + lh, anchor=(0, 1))
    c.put("hud", "lifeMask.png", 10, P[1], anchor=(0, 0))
    c.put("hud", "controlPad.png", 20, 20, anchor=(0, 0))
    bw, _ = c.size("hud", "shootButton.png")
    c.put("hud", "shootButton.png", W - bw - 20, 20, anchor=(0, 0))
    c.put("tutorial", "tutorial%d.png" % page, W / 2, H / 2)
    c.text("This is your action button.\nPush it to shoot enemies.", W / 2, H / 2, size=26)
    w, h = c.size("menus", "menuButton.png")
    c.put("menus", "menuButton.png", W / 2, h)
    c.text("Continue", W / 2, h)
    c.save(path)


def dialog_screen(hd, path):
    c = Compositor(hd, W, H)
    _backdrop(c, hd)
    c.fill((0, 0, 0, 150 / 255.0))
    fw, fh = c.put("faces", "playerFace.png", 25, H - 25, anchor=(0, 1))
    c.text("They came up from the graves at\nmidnight. Hold the gate until dawn!", fw + 50, H - 25 - 40, size=24,
           align="left")
    w, h = c.size("menus", "menuButton.png")
    c.put("menus", "menuButton.png", W - w / 2 - 30, h)
    c.text("GO!!", W - w / 2 - 30, h)
    c.save(path)


def popup_screen(hd, path):
    c = Compositor(hd, W, H)
    c.put("selectStage", "selectStage.png", CX, CY)
    c.fill((0, 0, 0, 0.5))
    pw, ph = c.put("menus", "popUpBackground.png", CX, H - 10, anchor=(0.5, 1))
    mid = H - 10 - ph / 2
    c.text("Damage: 8\nAmmunition: 2\nReload: 3.0", CX + 370, mid, size=24, align="right", color=(1, 1, 0))
    c.put("armory", "shotgun.png", CX - 240, mid + 55)
    c.text("Price: 2,500 $", CX - 240, mid + 160, size=24)
    c.text("Buy?", CX - 240, mid - 56, size=24)
    mw, mh = c.size("menus", "menuButtonMini.png")
    for i, label in enumerate(("Yes", "No")):
        x = CX - 262 + (i - 0.5) * (mw + 28)
        c.put("menus", "menuButtonMini.png", x, mid - 142)
        c.text(label, x, mid - 142)
    c.save(path)


SCREENS = [
    ("screen_hud.png", hud_screen, ("hud", "menus")),
    ("screen_hud_dark.png", dark_hud_screen, ("hud",)),
    ("screen_mainmenu.png", main_menu_screen, ("mainMenu", "menus", "logo")),
    ("screen_mode.png", mode_screen, ("selectStage", "menus")),
    ("screen_stages.png", stage_screen, ("selectStage", "menus", "stages")),
    ("screen_levels.png", level_screen, ("selectStage", "menus", "stages", "levelButton")),
    ("screen_victory.png", victory_screen, ("armory", "gameOver", "menus")),
    ("screen_defeat.png", defeat_screen, ("gameOver", "menus")),
    ("screen_armory.png", armory_screen, ("armory", "menus", "selectStage")),
    ("screen_armory_popup.png", popup_screen, ("armory", "menus", "selectStage")),
    ("screen_tutorial.png", tutorial_screen, ("tutorial", "hud", "menus")),
    ("screen_dialog.png", dialog_screen, ("faces", "menus")),
]


def write_all(hd_dir, out_dir, sheet_names):
    for name in sheet_names:
        review.contact_sheet(hd_dir, name, os.path.join(out_dir, "sheet_%s.png" % name))
    built = set(sheet_names)
    for fname, fn, needs in SCREENS:
        if all(n in built for n in needs):
            fn(hd_dir, os.path.join(out_dir, fname))
