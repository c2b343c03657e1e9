"""The world art's creature frame lists: every frame the creature catalogue names, one frame size per picture
family, and the scenery frames of the content catalogue."""
import os
import plistlib
import re
import subprocess
import sys
import tempfile
import unittest

ART = os.environ.get("HS_ART_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "tools", "art")
sys.path.insert(0, os.path.abspath(ART))

from world import items, monsters  # noqa: E402
from world.creatures.common import CATALOGUE  # noqa: E402

# Frames of the monsters sheet that belong to no creature.
NON_CREATURE = ["blood%d.png" % n for n in range(1, 11)] + ["monsterEnergyBar.png"]


class MonsterFramesTest(unittest.TestCase):
    def test_every_catalogue_frame_is_drawn_one_size_per_picture_family(self):
        frames = {name: (w, h) for name, _, w, h in monsters.frames()}
        for kind in CATALOGUE.kinds:
            for family, names in kind.picture_groups().items():
                for name in names:
                    self.assertIn(name, frames, kind.name)
                sizes = {frames[n] for n in names}
                self.assertEqual(len(sizes), 1, "%s frames differ in size: %s" % (family, sizes))
        for name in NON_CREATURE:
            self.assertIn(name, frames)

    def test_no_stray_frames(self):
        known = {f for kind in CATALOGUE.kinds for f in kind.all_frames()} | set(NON_CREATURE)
        self.assertEqual(sorted(set(n for n, _, _, _ in monsters.frames()) - known), [])

    def test_a_frame_count_changed_in_the_catalogue_changes_the_frames_drawn(self):
        # The catalogue is read when the modules load, so the edited copy is read by a fresh interpreter.
        with open(CATALOGUE.path, "rb") as f:
            root = plistlib.load(f)
        for kind in root["kinds"]:
            if kind["name"] == "werewolf":
                kind["animations"]["walk"]["frames"] = "werewolf{1..7}.png"
            if kind["name"] == "crisalida":
                kind["animations"]["death"]["frames"] = "crisalidadeath{6..9}.png"
        with tempfile.TemporaryDirectory() as tmp:
            edited = os.path.join(tmp, "creatures.plist")
            with open(edited, "wb") as f:
                plistlib.dump(root, f)
            listing = subprocess.run(
                [sys.executable, "-c",
                 "import sys; sys.path.insert(0, sys.argv[1]); from world import monsters\n"
                 "print(' '.join(n for n, _, _, _ in monsters.frames()))", os.path.abspath(ART)],
                env=dict(os.environ, HS_CREATURES=edited), capture_output=True, text=True, check=True)
        drawn = set(listing.stdout.split())
        self.assertTrue({"werewolf6.png", "werewolf7.png"} <= drawn)
        self.assertIn("crisalidadeath9.png", drawn)
        self.assertNotIn("crisalidadeath10.png", drawn)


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
