"""Review pictures: a contact sheet per sprite sheet and composed screenshots (not shipped content)."""
import os
import re

import cairo
import numpy as np

from hsart import pvr
from hsart.canvas import rgba_to_surface

_RECT = re.compile(r"\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}")
_PAIR = re.compile(r"\{(-?[\d.]+),(-?[\d.]+)\}")


def load_page(folder, name):
    """(frames, page RGBA) of the sheet `name` in `folder`; frames maps name -> dict of rects."""
    text = open(os.path.join(folder, name + ".plist"), encoding="utf-8").read()
    tex = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text).group(1)
    path = os.path.join(folder, tex)
    if tex.endswith(".pvr.ccz"):
        w, h, px = pvr.decode_ccz(open(path, "rb").read())
        page = np.frombuffer(px, dtype=np.uint8).reshape(h, w, 4).copy()
    else:
        from PIL import Image

        page = np.array(Image.open(path).convert("RGBA"))
    frames = {}
    body = text.split("<key>metadata</key>")[0].split("<key>frames</key>", 1)[1].split("<dict>", 1)[1]
    for m in re.finditer(r"<key>([^<]+)</key>\s*<dict>(.*?)</dict>", body, re.S):
        fname, d = m.group(1), m.group(2)
        fr = _RECT.search(d.split("<key>frame</key>")[1]).groups()
        scr = _RECT.search(d.split("<key>sourceColorRect</key>")[1]).groups()
        ss = _PAIR.search(d.split("<key>sourceSize</key>")[1]).groups()
        frames[fname] = {"frame": tuple(map(int, fr)), "src": tuple(map(int, scr)),
                         "size": (int(float(ss[0])), int(float(ss[1])))}
    return frames, page


def frame_rgba(frames, page, name):
    """The untrimmed picture of one frame as an RGBA array."""
    f = frames[name]
    x, y, w, h = f["frame"]
    sx, sy, _, _ = f["src"]
    W, H = f["size"]
    out = np.zeros((H, W, 4), dtype=np.uint8)
    out[sy:sy + h, sx:sx + w] = page[y:y + h, x:x + w]
    return out


def _checker(ctx, w, h, cell=16):
    ctx.set_source_rgb(0.16, 0.14, 0.17)
    ctx.paint()
    ctx.set_source_rgb(0.21, 0.19, 0.22)
    for y in range(0, h, cell):
        for x in range((y // cell) % 2 * cell, w, 2 * cell):
            ctx.rectangle(x, y, cell, cell)
    ctx.fill()


def contact_sheet(folder, name, out_path, max_w=1800):
    frames, page = load_page(folder, name)
    names = list(frames.keys())
    cells = []
    for n in names:
        W, H = frames[n]["size"]
        k = min(1.0, 420.0 / max(W, 1), 300.0 / max(H, 1))
        cells.append((n, W, H, k))
    # simple shelf layout
    x = y = 10
    row_h = 0
    pos = []
    for n, W, H, k in cells:
        cw, ch = int(W * k) + 20, int(H * k) + 34
        cw = max(cw, 40 + 7 * len(n) + 60)
        if x + cw > max_w:
            x, y = 10, y + row_h
            row_h = 0
        pos.append((x, y))
        x += cw
        row_h = max(row_h, ch)
    total_h = y + row_h + 10
    surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, max_w, total_h)
    ctx = cairo.Context(surf)
    _checker(ctx, max_w, total_h)
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(12)
    for (n, W, H, k), (px, py) in zip(cells, pos):
        img = rgba_to_surface(frame_rgba(frames, page, n))
        ctx.save()
        ctx.translate(px + 10, py + 6)
        ctx.rectangle(0, 0, W * k, H * k)
        ctx.set_source_rgba(1, 1, 1, 0.25)
        ctx.set_line_width(1)
        ctx.stroke()
        ctx.scale(k, k)
        ctx.set_source_surface(img, 0, 0)
        ctx.get_source().set_filter(cairo.FILTER_GOOD)
        ctx.paint()
        ctx.restore()
        ctx.set_source_rgb(0.95, 0.9, 0.75)
        ctx.move_to(px + 10, py + H * k + 22)
        ctx.show_text("%s  %dx%d" % (n, W, H))
    surf.write_to_png(out_path)


class Compositor:
    """Places frames of the built sheets on a canvas with the game's conventions (y up, anchors)."""

    def __init__(self, folder, w, h):
        self.folder, self.W, self.H = folder, w, h
        self.surf = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
        self.ctx = cairo.Context(self.surf)
        self.ctx.set_source_rgb(0, 0, 0)
        self.ctx.paint()
        self.sheets = {}

    def frame(self, sheet, name):
        if sheet not in self.sheets:
            self.sheets[sheet] = load_page(self.folder, sheet)
        frames, page = self.sheets[sheet]
        return frame_rgba(frames, page, name)

    def size(self, sheet, name):
        px = self.frame(sheet, name)
        return px.shape[1], px.shape[0]

    def put(self, sheet, name, x, y, anchor=(0.5, 0.5), scale=(1.0, 1.0), tint=None, opacity=1.0, rot=0.0):
        px = self.frame(sheet, name).astype(np.float64)
        if tint is not None:
            for i in range(3):
                px[..., i] *= tint[i] / 255.0
        img = rgba_to_surface(np.clip(px, 0, 255).astype(np.uint8))
        w, h = img.get_width(), img.get_height()
        c = self.ctx
        c.save()
        c.translate(x, self.H - y)
        c.rotate(rot * np.pi / 180.0)
        c.scale(scale[0], scale[1])
        c.translate(-anchor[0] * w, -(1 - anchor[1]) * h)
        c.set_source_surface(img, 0, 0)
        c.paint_with_alpha(opacity)
        c.restore()
        return w, h

    def text(self, s, x, y, size=26, color=(1, 1, 1), align="center", face="DejaVu Sans", bold=True):
        c = self.ctx
        c.select_font_face(face, cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
        c.set_font_size(size)
        lines = s.split("\n")
        for i, line in enumerate(lines):
            ext = c.text_extents(line)
            tx = x - ext.x_advance / 2 if align == "center" else (x - ext.x_advance if align == "right" else x)
            ty = self.H - y + size * 0.35 + (i - (len(lines) - 1) / 2.0) * size * 1.2
            c.move_to(tx, ty)
            c.text_path(line)
            c.set_source_rgb(0, 0, 0)
            c.set_line_width(4)
            c.stroke_preserve()
            c.set_source_rgb(*color)
            c.fill()

    def fill(self, rgba):
        self.ctx.set_source_rgba(*rgba)
        self.ctx.paint()

    def save(self, path):
        self.surf.write_to_png(path)
