#!/usr/bin/python3
"""Render some frames of one creature module into a strip for a quick look (developer tool)."""
import importlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from PIL import Image  # noqa: E402

from hsart.canvas import Canvas  # noqa: E402


def main():
    mod, out = sys.argv[1], sys.argv[2]
    pat = sys.argv[3] if len(sys.argv) > 3 else ""
    scale = float(sys.argv[4]) if len(sys.argv) > 4 else 1.0
    m = importlib.import_module(mod)
    fr = [f for f in m.frames() if pat in f[0]]
    ims = []
    for name, fn, w, h in fr:
        cv = Canvas(w, h, scale)
        fn(cv.ctx, scale)
        ims.append(Image.fromarray(cv.rgba(), "RGBA"))
    W = sum(i.width + 6 for i in ims) + 6
    H = max(i.height for i in ims) + 12
    bg = Image.new("RGBA", (W, H), (70, 66, 80, 255))
    x = 6
    for im in ims:
        bg.alpha_composite(Image.new("RGBA", (im.width, im.height), (90, 86, 100, 255)), (x, 6))
        bg.alpha_composite(im, (x, 6))
        x += im.width + 6
    bg.convert("RGB").save(out)


if __name__ == "__main__":
    main()
