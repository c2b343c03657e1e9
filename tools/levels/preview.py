#!/usr/bin/python3
"""Draws how level files look before play: the background, the items in depth
order, the spawn band (green lines) with the foot lines the spawn draw refuses
shaded red, and the scheduled creatures' foot lines (yellow). Reads the built
HD pictures of a resource tree.

    preview.py --resources BUILD/Resources --out DIR [lvl_S_L ...]   (default: all 80)
"""

import argparse
import os
import plistlib
import re
import sys

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue as cat  # noqa: E402
from make_levels import REPO, clear_heights  # noqa: E402

W, H = 960, 640


def rect(text):
    x, y, w, h = map(int, re.findall(r"-?\d+", text))
    return x, y, w, h


class Sheets:
    def __init__(self, root):
        self.root = root
        self.cache = {}

    def frame(self, sheet, name):
        if sheet not in self.cache:
            with open(os.path.join(self.root, "HD", sheet + ".plist"), "rb") as f:
                meta = plistlib.load(f)
            page = Image.open(os.path.join(self.root, "HD", meta["metadata"]["textureFileName"])).convert("RGBA")
            self.cache[sheet] = (meta["frames"], page)
        frames, page = self.cache[sheet]
        info = frames[name]
        x, y, w, h = rect(info["frame"])
        ox, oy, _, _ = rect(info["sourceColorRect"])
        sw, sh = map(int, re.findall(r"\d+", info["sourceSize"]))
        full = Image.new("RGBA", (sw, sh))
        full.paste(page.crop((x, y, x + w, y + h)), (ox, oy))
        return full


def draw_level(path, sheets):
    with open(path, "rb") as f:
        lv = plistlib.load(f)
    out = Image.new("RGBA", (W, H), "black")
    bg = sheets.frame(lv["backgroundImage"], lv["backgroundImage"] + ".png")
    out.alpha_composite(bg, ((W - bg.width) // 2, (H - bg.height) // 2))
    items = lv.get("items", [])
    lower, upper = lv["lowerPosition"], lv["upperPosition"]
    band = 0
    for entry in lv["monstersType"] + lv.get("bossesType", []):
        band = max(band, int(cat.CREATURES.get(entry["type"], cat.CREATURES[1]).band * lv.get("monstersScale", 1)))
    entries = [(i["image"], i["positionX"], i["positionY"], i["depth"], i["scale"]) for i in items]
    clear = set(clear_heights(lower, upper, band, entries))
    overlay = Image.new("RGBA", (W, H))
    d = ImageDraw.Draw(overlay)
    for y in range(lower, upper + 1):
        if y not in clear:
            d.line([(0, H - y), (W, H - y)], fill=(255, 0, 0, 60))
    for y in (lower, upper):
        d.line([(0, H - y), (W, H - y)], fill=(0, 255, 0, 200), width=1)
    for b in lv.get("bossesType", []):
        d.line([(0, H - b["positionY"]), (60, H - b["positionY"])], fill=(255, 255, 0, 255), width=3)
    out.alpha_composite(overlay)
    for i in sorted(items, key=lambda i: -i["positionY"]):  # back to front
        pic = sheets.frame(lv["itemsSpriteSheet"], i["image"])
        s = i["scale"]
        pic = pic.resize((max(1, int(pic.width * abs(s))), max(1, int(pic.height * abs(s)))))
        x = i["positionX"]
        if s < 0:
            pic = pic.transpose(Image.FLIP_LEFT_RIGHT)
            x -= pic.width
        out.alpha_composite(pic, (x, H - i["positionY"] - pic.height))
    return out.convert("RGB")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--resources", required=True)
    ap.add_argument("--out", required=True)
    ap.add_argument("levels", nargs="*")
    args = ap.parse_args()
    names = args.levels or ["lvl_%d_%d" % (s, l) for s in range(4) for l in range(20)]
    os.makedirs(args.out, exist_ok=True)
    sheets = Sheets(args.resources)
    for name in names:
        draw_level(os.path.join(REPO, "Resources", name + ".plist"), sheets).save(
            os.path.join(args.out, name + ".png"))
    print("preview: %d pictures in %s" % (len(names), args.out))


if __name__ == "__main__":
    sys.exit(main())
