"""Review pictures: contact sheets of built sheets and composed scenes (not shipped)."""
import os
import re

import numpy as np
from PIL import Image, ImageDraw

_RECT = re.compile(r"\{\{(-?\d+),(-?\d+)\},\{(\d+),(\d+)\}\}")
_SIZE = re.compile(r"\{(-?\d+),(-?\d+)\}")


def read_sheet(plist_path):
    """Parse one of our sheet plists: returns (texture file, {name: (frame, srcRect, srcSize)}) in order."""
    text = open(plist_path, encoding="utf-8").read()
    frames = {}
    body = text.split("<key>frames</key>", 1)[1].split("<key>metadata</key>")[0]
    body = body.split("<dict>", 1)[1]
    for m in re.finditer(r"<key>([^<]+)</key>\s*<dict>(.*?)</dict>", body, re.S):
        name, d = m.group(1), m.group(2)
        vals = dict(re.findall(r"<key>(\w+)</key>\s*<(?:string|false|true)/?>([^<]*)", d))
        fr = tuple(map(int, _RECT.match(vals["frame"]).groups()))
        sr = tuple(map(int, _RECT.match(vals["sourceColorRect"]).groups()))
        ss = tuple(map(int, _SIZE.match(vals["sourceSize"]).groups()))
        frames[name] = (fr, sr, ss)
    tex = re.search(r"<key>textureFileName</key>\s*<string>([^<]+)</string>", text).group(1)
    return tex, frames


def load_page(dir_, tex):
    path = os.path.join(dir_, tex)
    if tex.endswith(".pvr.ccz"):
        from hsart.pvr import decode_ccz

        w, h, px = decode_ccz(open(path, "rb").read())
        return np.frombuffer(px, np.uint8).reshape(h, w, 4)
    return np.array(Image.open(path).convert("RGBA"))


def frame_image(page, fr, sr, ss):
    x, y, w, h = fr
    out = np.zeros((ss[1], ss[0], 4), np.uint8)
    out[sr[1] : sr[1] + sr[3], sr[0] : sr[0] + sr[2]] = page[y : y + h, x : x + w]
    return Image.fromarray(out, "RGBA")


def contact_sheet(dir_, sheet_name, out_path, max_w=1800, bg=(58, 54, 64)):
    tex, frames = read_sheet(os.path.join(dir_, sheet_name + ".plist"))
    page = load_page(dir_, tex)
    imgs = [(n, frame_image(page, *v)) for n, v in frames.items()]
    pad, label = 8, 12
    rows, row, x, rh = [], [], pad, 0
    for n, im in imgs:
        w = max(im.width, 60)
        if row and x + w + pad > max_w:
            rows.append((row, rh))
            row, x, rh = [], pad, 0
        row.append((n, im, x))
        x += w + pad
        rh = max(rh, im.height + label)
    if row:
        rows.append((row, rh))
    H = sum(r[1] + pad for r in rows) + pad
    W = max_w
    sheet = Image.new("RGBA", (W, H), bg + (255,))
    d = ImageDraw.Draw(sheet)
    y = pad
    for row, rh in rows:
        for n, im, x in row:
            d.rectangle([x - 1, y - 1, x + im.width, y + im.height], outline=(90, 86, 100, 255))
            sheet.alpha_composite(im, (x, y))
            d.text((x, y + im.height + 1), n, fill=(230, 230, 230, 255))
        y += rh + pad
    sheet.convert("RGB").save(out_path, compress_level=1)
    return out_path


_TASKS = []


def _run(i):
    _TASKS[i]()
    return i


def write_all_contact_sheets(res_dir, out_dir, names, jobs=1, extra=()):
    """Contact sheets of the named sheets (HD and SD), plus any extra tasks, on `jobs` workers."""
    global _TASKS
    os.makedirs(out_dir, exist_ok=True)
    _TASKS = [(lambda d=d, n=n: contact_sheet(os.path.join(res_dir, d), n, os.path.join(out_dir, "%s_%s.png" % (n, d))))
              for d in ("HD", "SD") for n in names] + list(extra)
    if jobs and jobs > 1:
        import multiprocessing

        with multiprocessing.get_context("fork").Pool(jobs) as pool:
            pool.map(_run, range(len(_TASKS)), chunksize=1)
    else:
        for i in range(len(_TASKS)):
            _run(i)
