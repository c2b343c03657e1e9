"""Checks of the shared picture toolkit: packing, trimming, plist fields, channel floors, container."""
import os
import re
import struct
import sys
import tempfile
import unittest
import zlib

ART = os.environ.get("HS_ART_DIR") or os.path.join(os.path.dirname(__file__), "..", "..", "tools", "art")
sys.path.insert(0, os.path.abspath(ART))

import numpy as np  # noqa: E402

from hsart import ChannelFloorError, Sheet, pack, pvr  # noqa: E402
from hsart import draw as D  # noqa: E402
from hsart import style  # noqa: E402
from hsart.sheet import check_floor, render_frame  # noqa: E402


def parse_plist(text):
    frames = {}
    body = text.split("<key>frames</key>", 1)[1].split("<key>metadata</key>")[0].split("<dict>", 1)[1]
    for m in re.finditer(r"<key>([^<]+)</key>\s*<dict>(.*?)</dict>", body, re.S):
        frames[m.group(1)] = dict(re.findall(r"<key>(\w+)</key>\s*<(?:string>([^<]*)</string|false/)>", m.group(2)))
        frames[m.group(1)]["rotated_false"] = "<false/>" in m.group(2)
    meta = text.split("<key>metadata</key>")[1]
    return frames, meta


def nums(s):
    return [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", s)]


def box(x, y, w, h):
    def fn(ctx, scale):
        ctx.rectangle(x, y, w, h)
        style.fill(ctx, (0, 0, 0))  # pure black: the red floor must lift it
    return fn


class PackTest(unittest.TestCase):
    def test_no_overlap_padding_and_page(self):
        rng = np.random.default_rng(5)
        cases = [
            [(10, 10)],
            [(300, 20)] * 7 + [(20, 300)] * 3,
            [tuple(int(v) for v in rng.integers(1, 120, 2)) for _ in range(150)],
        ]
        for sizes in cases:
            W, H, pos = pack(sizes)
            self.assertEqual(pack(sizes), (W, H, pos), "packing must be deterministic")
            self.assertEqual(W & (W - 1), 0)
            self.assertEqual(H & (H - 1), 0)
            rects = [(x, y, w, h) for (x, y), (w, h) in zip(pos, sizes)]
            for x, y, w, h in rects:
                self.assertGreaterEqual(x, 2)
                self.assertGreaterEqual(y, 2)
                self.assertLessEqual(x + w + 2, W)
                self.assertLessEqual(y + h + 2, H)
            for i, a in enumerate(rects):
                for b in rects[i + 1:]:
                    apart = (a[0] + a[2] + 2 <= b[0] or b[0] + b[2] + 2 <= a[0] or
                             a[1] + a[3] + 2 <= b[1] or b[1] + b[3] + 2 <= a[1])
                    self.assertTrue(apart, "%s and %s closer than the padding" % (a, b))

    def test_too_big_for_a_page(self):
        with self.assertRaises(RuntimeError):
            pack([(5000, 10)], max_size=4096)


class SheetTest(unittest.TestCase):
    def build(self, sheet, container=None):
        d = tempfile.mkdtemp()
        hd, sd = os.path.join(d, "HD"), os.path.join(d, "SD")
        sheet.write(hd, sd, container)
        return hd, sd

    def test_trim_offsets_and_source_size(self):
        sh = Sheet("t")
        sh.add("a.png", box(10, 20, 30, 10), 100, 60)    # off-centre content
        sh.add("odd.png", box(3, 4, 5, 7), 20, 20)       # odd trim widths -> whole-pixel offsets
        sh.add("empty.png", lambda c, s: None, 40, 40)
        hd, sd = self.build(sh)
        frames, meta = parse_plist(open(os.path.join(hd, "t.plist")).read())
        a = frames["a.png"]
        self.assertEqual(nums(a["sourceSize"]), [100, 60])
        self.assertEqual(nums(a["sourceColorRect"]), [10, 20, 30, 10])
        # centre of the content (25, 25) against the picture's centre (50, 30), y up
        self.assertEqual(nums(a["offset"]), [-25, 5])
        self.assertTrue(a["rotated_false"])
        for f in frames.values():
            self.assertTrue(all(v == int(v) for v in nums(f["offset"])), f)
            x, y, w, h = nums(f["sourceColorRect"])
            ox, oy = nums(f["offset"])
            sw, shh = nums(f["sourceSize"])
            self.assertEqual(ox, x + w / 2 - sw / 2)
            self.assertEqual(oy, shh / 2 - (y + h / 2))
        self.assertEqual(nums(frames["empty.png"]["sourceSize"]), [40, 40])
        self.assertIn("<integer>2</integer>", meta)
        self.assertIn("<string>t.png</string>", meta)
        # SD: the same drawing at half size
        sdf, _ = parse_plist(open(os.path.join(sd, "t.plist")).read())
        self.assertEqual(nums(sdf["a.png"]["sourceSize"]), [50, 30])
        # odd trimmed sizes grow by one pixel so that the offset stays whole
        self.assertEqual(nums(sdf["a.png"]["sourceColorRect"]), [5, 10, 16, 6])

    def test_page_pixels_match_frames_and_floor(self):
        from PIL import Image

        sh = Sheet("f", floor={"r": 8})
        sh.add("disc.png", lambda c, s: (D.circle(c, 20, 20, 15.3), style.fill(c, (0, 0, 0))), 40, 40)
        hd, _ = self.build(sh)
        frames, meta = parse_plist(open(os.path.join(hd, "f.plist")).read())
        page = np.array(Image.open(os.path.join(hd, "f.png")).convert("RGBA"))
        self.assertEqual(list(page.shape[1::-1]), nums(re.search(r"<key>size</key>\s*<string>([^<]*)", meta).group(1)))
        x, y, w, h = [int(v) for v in nums(frames["disc.png"]["frame"])]
        px = page[y:y + h, x:x + w]
        vis = px[..., 3] > 0
        self.assertTrue(vis.any())
        self.assertTrue((px[..., 0][vis] >= 8).all(), "antialiased edge pixels must keep red")
        self.assertTrue((px[..., 1][vis] == 0).all())
        # nothing of the page outside the frame is visible
        page[y:y + h, x:x + w] = 0
        self.assertFalse(page[..., 3].any())

    def test_floor_check_rejects_dark_pixels(self):
        px = np.zeros((4, 4, 4), np.uint8)
        px[1, 1] = (0, 0, 0, 255)
        with self.assertRaises(ChannelFloorError):
            check_floor(px, {"r": 8}, "x")
        px[1, 1, 0] = 8
        check_floor(px, {"r": 8}, "x")
        px[2, 2] = (200, 0, 0, 128)
        with self.assertRaises(ChannelFloorError):
            check_floor(px, {"g": 8}, "x")

    def test_ccz_container(self):
        sh = Sheet("c", container="ccz")
        sh.add("a.png", box(2, 2, 6, 6), 10, 10)
        hd, _ = self.build(sh)
        data = open(os.path.join(hd, "c.pvr.ccz"), "rb").read()
        magic, ver, fmt, w, h, n = struct.unpack(">4sHHIII", data[:20])
        self.assertEqual((magic, ver, fmt, n), (b"HSCZ", 1, 1, w * h * 4))
        self.assertEqual(len(zlib.decompress(data[20:])), n)
        self.assertIn("<string>c.pvr.ccz</string>", open(os.path.join(hd, "c.plist")).read())
        self.assertEqual(pvr.decode_ccz(data)[:2], (w, h))
        for bad in (b"XXXX" + data[4:], data[:10]):
            with self.assertRaises(ValueError):
                pvr.decode_ccz(bad)

    def test_duplicate_frame_name(self):
        sh = Sheet("d")
        sh.add("a.png", box(0, 0, 2, 2), 4, 4)
        with self.assertRaises(ValueError):
            sh.add("a.png", box(0, 0, 2, 2), 4, 4)


if __name__ == "__main__":
    unittest.main()
