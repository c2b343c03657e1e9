"""Composed review scenes: a background with scenery and a mix of creatures,
laid out as the game places them (lower-left anchors in the 960 x 640 layout)."""
import os

from PIL import Image

from .review import frame_image, load_page, read_sheet

OX, OY = (1138 - 960) // 2, 40


class Frames:
    def __init__(self, res_dir):
        self.dir = res_dir
        self.cache = {}

    def get(self, sheet, name):
        if sheet not in self.cache:
            tex, frames = read_sheet(os.path.join(self.dir, sheet + ".plist"))
            self.cache[sheet] = (load_page(self.dir, tex), frames)
        page, frames = self.cache[sheet]
        return frame_image(page, *frames[name])


def compose(res_dir, bg, items_sheet, placements, out_path):
    """placements: (sheet or None for the items sheet, frame, layout x, layout y[, flip])."""
    f = Frames(os.path.join(res_dir, "HD"))
    canvas = f.get(bg, bg + ".png").convert("RGBA")
    # farther (higher y) first, as the depth-ordered board does
    for p in sorted(placements, key=lambda p: -p[3]):
        sheet = p[0] or items_sheet
        im = f.get(sheet, p[1])
        if len(p) > 4 and p[4]:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        x = OX + int(p[2])
        y = OY + 640 - int(p[3]) - im.height
        canvas.alpha_composite(im, (x, y))
        if p[1] == "crucifix.png":
            canvas.alpha_composite(f.get(sheet, "hellbody2.png"), (x, y))
    canvas.convert("RGB").save(out_path, compress_level=1)


SCENES = [
    ("scene_graveyard.png", "background_01", "items_graveyard", [
        (None, "deadTree.png", 20, 250), (None, "tombstone1.png", 250, 230), (None, "tombstone2.png", 620, 300),
        (None, "crucifix.png", 760, 210), (None, "fence.png", 40, 330), (None, "tombstone3.png", 420, 110),
        (None, "crisalida.png", 880, 330), (None, "angelStatue.png", 560, 340),
        ("monsters", "zombie3.png", 120, 160), ("monsters", "zombie6.png", 330, 260), ("monsters", "skeleton2.png", 480, 200),
        ("monsters", "zombieborn7.png", 300, 80), ("monsters", "werewolf2.png", 600, 140),
        ("monsters", "mhuman2.png", 700, 90), ("monsters", "blood3.png", 180, 230),
    ]),
    ("scene_city.png", "background_07", "items_city", [
        (None, "wreckedCar1.png", 40, 220), (None, "barrel.png", 400, 250), (None, "streetLamp.png", 640, 300),
        (None, "barricade.png", 700, 120), (None, "hospitalBed.png", 260, 100),
        ("monsters", "nurse2.png", 180, 170), ("monsters", "deformed3.png", 450, 200), ("monsters", "fhuman4.png", 560, 150),
        ("monsters", "bosszombie3.png", 20, 60), ("monsters", "zombiedeath4.png", 620, 60),
        ("specialWeapons", "explosion6.png", 760, 180), ("specialWeapons", "fire2.png", 350, 140),
    ]),
    ("scene_carnival.png", "background_09", "items_carnival", [
        (None, "booth.png", 60, 280), (None, "balloons.png", 300, 250), (None, "hayBale.png", 560, 120),
        (None, "carouselHorse.png", 760, 240), (None, "crate.png", 470, 300),
        ("monsters", "clown4.png", 150, 120), ("monsters", "contortionist9.png", 380, 220),
        ("monsters", "zombie2.png", 620, 230), ("monsters", "crisalida2.png", 860, 140),
    ]),
    ("scene_hell.png", "background_13", "items_hell", [
        (None, "rock1.png", 30, 280), (None, "spikes.png", 600, 300), (None, "brazier.png", 460, 240),
        (None, "skullPile.png", 820, 110), (None, "crucifix.png", 260, 330),
        ("monsters", "demon3.png", 120, 130), ("monsters", "werewolf4.png", 520, 160),
        ("monsters", "skeletondeath3.png", 700, 220), ("monsters", "demondeath5.png", 340, 60),
    ]),
]


def compose_scenes(res_dir, out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for out, bg, items, placements in SCENES:
        compose(res_dir, bg, items, placements, os.path.join(out_dir, out))
