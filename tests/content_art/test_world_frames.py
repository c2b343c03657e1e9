"""The world art's creature frame lists: every frame the game asks for, and one frame size per animation."""
import os
import re
import sys
import unittest

ART = os.environ.get("HS_ART_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "tools", "art")
sys.path.insert(0, os.path.abspath(ART))

from world import items, monsters  # noqa: E402

# animation prefix -> frame numbers the game plays
ANIMATIONS = {
    "zombie": range(1, 9), "zombieborn": range(1, 12), "zombiedeath": range(1, 5),
    "werewolf": range(1, 6), "werewolfdeath": range(1, 6),
    "bosszombie": range(1, 8), "bosszombiedeath": range(1, 5),
    "skeleton": range(1, 8), "skeletondeath": range(1, 5),
    "mhuman": range(1, 7), "mhumandeath": range(1, 6), "fhuman": range(1, 11), "fhumandeath": range(1, 6),
    "nurse": range(1, 5), "nursedeath": range(1, 5),
    "deformed": range(1, 9), "deformeddeath": range(1, 5),
    "contortionist": range(2, 21), "contortionistdeath": range(1, 8),
    "clown": range(1, 13), "clowndeath": range(1, 6),
    "demon": range(1, 7), "demondeath": range(1, 8),
    "crisalida": range(1, 5), "crisalidadeath": range(6, 13),
    "blood": range(1, 11),
}


class MonsterFramesTest(unittest.TestCase):
    def test_every_animation_frame_exists_with_one_size(self):
        frames = {name: (w, h) for name, _, w, h in monsters.frames()}
        for prefix, numbers in ANIMATIONS.items():
            sizes = set()
            for n in numbers:
                name = "%s%d.png" % (prefix, n)
                self.assertIn(name, frames)
                sizes.add(frames[name])
            self.assertEqual(len(sizes), 1, "%s frames differ in size: %s" % (prefix, sizes))
        self.assertIn("monsterEnergyBar.png", frames)

    def test_no_stray_frames(self):
        known = {"%s%d.png" % (p, n) for p, ns in ANIMATIONS.items() for n in ns} | {"monsterEnergyBar.png"}
        self.assertEqual(sorted(set(n for n, _, _, _ in monsters.frames()) - known), [])


class ItemSheetsTest(unittest.TestCase):
    def test_catalogue_frames_and_sizes(self):
        cat = open(os.path.join(ART, "..", "..", "docs", "content-catalogue.md"), encoding="utf-8").read()
        rows = re.findall(r"^\| (items_\w+|\(all four\)) \| ([\w.]+\.png)[^|]*\| (\d+) x (\d+)", cat, re.M)
        self.assertGreater(len(rows), 30)
        built = {sh.name: {f.name: (f.w, f.h) for f in sh.specs} for sh in items.sheets()}
        for sheet, frame, w, h in rows:
            for name in (built if sheet == "(all four)" else [sheet]):
                self.assertEqual(built[name].get(frame), (int(w), int(h)), "%s/%s" % (name, frame))
        for name in built:
            for n in range(1, 5):
                self.assertIn("hellbody%d.png" % n, built[name])


if __name__ == "__main__":
    unittest.main()
