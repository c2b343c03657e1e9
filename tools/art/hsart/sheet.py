"""Sprite sheets: render frames at HD and SD, trim, pack and write plist + page."""
import math
import multiprocessing
import os

import numpy as np

from .canvas import Canvas, write_png
from .pvr import write_ccz

PADDING = 2
SCALES = (("HD", 1.0), ("SD", 0.5))


class FrameSpec:
    def __init__(self, name, draw_fn, w, h, trim, floor):
        self.name, self.draw_fn, self.w, self.h, self.trim, self.floor = name, draw_fn, w, h, trim, floor


class Rendered:
    """One frame rendered at one density: trimmed pixels plus where they sit in the full picture."""

    def __init__(self, name, pixels, src_w, src_h, x, y):
        self.name, self.pixels, self.src_w, self.src_h, self.x, self.y = name, pixels, src_w, src_h, x, y

    @property
    def w(self):
        return self.pixels.shape[1]

    @property
    def h(self):
        return self.pixels.shape[0]


class ChannelFloorError(RuntimeError):
    pass


_CH = {"r": 0, "g": 1, "b": 2}


def apply_floor(px, floor):
    """Raise the given channels to at least the given values wherever alpha > 0."""
    if not floor:
        return px
    vis = px[..., 3] > 0
    for ch, v in floor.items():
        c = px[..., _CH[ch]]
        c[vis & (c < v)] = v
    return px


def check_floor(px, floor, what):
    if not floor:
        return
    vis = px[..., 3] > 0
    for ch, v in floor.items():
        bad = int(np.count_nonzero(vis & (px[..., _CH[ch]] < v)))
        if bad:
            raise ChannelFloorError("%s: %d visible pixels with %s < %d" % (what, bad, ch, v))


def trim_box(px, keep_centre=True):
    """Bounding box (x, y, w, h) of the pixels with alpha > 0.

    The box grows by one pixel where needed so that its centre sits on a whole
    pixel offset from the picture's centre (integer plist offsets).
    An empty picture keeps a 1x1 (or 2x2, by parity) box at its centre.
    """
    H, W = px.shape[:2]
    a = px[..., 3]
    rows = np.flatnonzero(a.any(axis=1))
    cols = np.flatnonzero(a.any(axis=0))
    if rows.size == 0:
        w, h = 2 - W % 2, 2 - H % 2
        return (W - w) // 2, (H - h) // 2, w, h
    x0, x1 = int(cols[0]), int(cols[-1]) + 1
    y0, y1 = int(rows[0]), int(rows[-1]) + 1
    if keep_centre:
        if (x0 + x1 - W) % 2:
            if x1 < W:
                x1 += 1
            else:
                x0 -= 1
        if (y0 + y1 - H) % 2:
            if y1 < H:
                y1 += 1
            else:
                y0 -= 1
    return x0, y0, x1 - x0, y1 - y0


def render_frame(entry, scale):
    cv = Canvas(entry.w, entry.h, scale)
    entry.draw_fn(cv.ctx, scale)
    px = cv.rgba()
    apply_floor(px, entry.floor)
    if entry.trim:
        x, y, w, h = trim_box(px)
    else:
        x, y, w, h = 0, 0, cv.pw, cv.ph
    return Rendered(entry.name, np.ascontiguousarray(px[y : y + h, x : x + w]), cv.pw, cv.ph, x, y)


class Skyline:
    """Skyline bottom-left packer: deterministic for a given input order."""

    def __init__(self, width, height):
        self.W, self.H = width, height
        self.sky = [(0, 0, width)]  # (x, y, w) segments, y = top of free space

    def _fit(self, i, w, h):
        x = self.sky[i][0]
        if x + w > self.W:
            return None
        y, rem, j = 0, w, i
        while rem > 0:
            if j >= len(self.sky):
                return None
            y = max(y, self.sky[j][1])
            if y + h > self.H:
                return None
            rem -= self.sky[j][2]
            j += 1
        return y

    def insert(self, w, h):
        best = None
        for i in range(len(self.sky)):
            y = self._fit(i, w, h)
            if y is None:
                continue
            key = (y + h, self.sky[i][0])
            if best is None or key < best[0]:
                best = (key, i, y)
        if best is None:
            return None
        _, i, y = best
        x = self.sky[i][0]
        new = (x, y + h, w)
        out, end = [], x + w
        for (sx, sy, sw) in self.sky:
            se = sx + sw
            if se <= x or sx >= end:
                out.append((sx, sy, sw))
            else:
                if sx < x:
                    out.append((sx, sy, x - sx))
                if se > end:
                    out.append((end, sy, se - end))
        out.append(new)
        out.sort()
        merged = []
        for s in out:
            if merged and merged[-1][1] == s[1] and merged[-1][0] + merged[-1][2] == s[0]:
                merged[-1] = (merged[-1][0], s[1], merged[-1][2] + s[2])
            else:
                merged.append(s)
        self.sky = merged
        return x, y


def pack(sizes, pot=True, max_size=4096, padding=PADDING):
    """Place rectangles (w, h) on one page. Returns (page_w, page_h, [(x, y), ...]).

    Rectangles go in by decreasing height then width (ties by input order);
    every rectangle keeps `padding` transparent pixels to its right and below,
    and the page keeps `padding` at its left and top edges.
    """
    order = sorted(range(len(sizes)), key=lambda i: (-sizes[i][1], -sizes[i][0], i))
    area = sum((w + padding) * (h + padding) for w, h in sizes)
    widest = max([w for w, _ in sizes] + [1]) + 2 * padding
    cands = []
    if pot:
        dims = [1 << k for k in range(4, int(math.log2(max_size)) + 1)]
        for W in dims:
            for H in dims:
                if W >= widest and W * H >= area and H <= 2 * W and W <= 2 * H * 2:
                    cands.append((W * H, abs(W - H), W, H))
        cands.sort()
    else:
        W = max(widest, int(math.ceil(math.sqrt(area) * 1.1)))
        cands = [(0, 0, W, max_size)]
    for _, _, W, H in cands:
        sk = Skyline(W - padding, H - padding)
        pos = [None] * len(sizes)
        ok = True
        for i in order:
            w, h = sizes[i]
            p = sk.insert(w + padding, h + padding)
            if p is None:
                ok = False
                break
            pos[i] = (p[0] + padding, p[1] + padding)
        if ok:
            if not pot:
                H = max(p[1] + sizes[i][1] for i, p in enumerate(pos)) + padding
            return W, H, pos
    raise RuntimeError("frames do not fit on one %dx%d page" % (max_size, max_size))


def _fmt(v):
    return ("%d" % v) if float(v).is_integer() else ("%g" % v)


def plist_text(frames, positions, texture_name, page_w, page_h):
    out = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "    <key>frames</key>",
        "    <dict>",
    ]
    for r, (px, py) in zip(frames, positions):
        ox = (r.x + r.w / 2.0) - r.src_w / 2.0
        oy = r.src_h / 2.0 - (r.y + r.h / 2.0)
        out += [
            "        <key>%s</key>" % _xml(r.name),
            "        <dict>",
            "            <key>frame</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (px, py, r.w, r.h),
            "            <key>offset</key>",
            "            <string>{%s,%s}</string>" % (_fmt(ox), _fmt(oy)),
            "            <key>rotated</key>",
            "            <false/>",
            "            <key>sourceColorRect</key>",
            "            <string>{{%d,%d},{%d,%d}}</string>" % (r.x, r.y, r.w, r.h),
            "            <key>sourceSize</key>",
            "            <string>{%d,%d}</string>" % (r.src_w, r.src_h),
            "        </dict>",
        ]
    out += [
        "    </dict>",
        "    <key>metadata</key>",
        "    <dict>",
        "        <key>format</key>",
        "        <integer>2</integer>",
        "        <key>size</key>",
        "        <string>{%d,%d}</string>" % (page_w, page_h),
        "        <key>textureFileName</key>",
        "        <string>%s</string>" % _xml(texture_name),
        "    </dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    return "\n".join(out)


def _xml(s):
    return s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def compose_page(frames, positions, page_w, page_h):
    page = np.zeros((page_h, page_w, 4), dtype=np.uint8)
    for r, (x, y) in zip(frames, positions):
        page[y : y + r.h, x : x + r.w] = r.pixels
    return page


class Sheet:
    """A sprite sheet under construction. See the package documentation."""

    def __init__(self, name, floor=None, trim=True, pot=True, max_size=4096, container="png"):
        self.name = name
        self.floor = dict(floor or {})
        self.trim = trim
        self.pot = pot
        self.max_size = max_size
        self.container = container
        self.specs = []
        self._names = set()

    def add(self, frame_name, draw_fn, w, h, trim=None, floor=None):
        """Register a frame of w x h points drawn by draw_fn(ctx, scale)."""
        if frame_name in self._names:
            raise ValueError("%s: duplicate frame %s" % (self.name, frame_name))
        self._names.add(frame_name)
        fl = dict(self.floor)
        if floor:
            fl.update(floor)
        self.specs.append(FrameSpec(frame_name, draw_fn, w, h, self.trim if trim is None else trim, fl))
        return self

    def frame_names(self):
        return [s.name for s in self.specs]

    def render(self, scale):
        return [render_frame(s, scale) for s in self.specs]

    def texture_name(self, container=None):
        c = container or self.container
        return self.name + (".pvr.ccz" if c == "ccz" else ".png")

    def assemble(self, frames, container=None):
        """Pack rendered frames; returns (plist text, page RGBA array)."""
        W, H, pos = pack([(r.w, r.h) for r in frames], self.pot, self.max_size)
        page = compose_page(frames, pos, W, H)
        for r, (x, y) in zip(frames, pos):
            check_floor(page[y : y + r.h, x : x + r.w], next(s.floor for s in self.specs if s.name == r.name),
                        "%s/%s" % (self.name, r.name))
        return plist_text(frames, pos, self.texture_name(container), W, H), page

    def write_one(self, out_dir, frames, container=None):
        c = container or self.container
        text, page = self.assemble(frames, c)
        os.makedirs(out_dir, exist_ok=True)
        with open(os.path.join(out_dir, self.name + ".plist"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        tex = os.path.join(out_dir, self.texture_name(c))
        if c == "ccz":
            write_ccz(tex, page.tobytes(), page.shape[1], page.shape[0])
        else:
            write_png(tex, page)
        return page

    def write(self, out_dir_hd, out_dir_sd, container=None):
        """Render at HD and SD and write both (serially)."""
        for d, (_, scale) in zip((out_dir_hd, out_dir_sd), SCALES):
            self.write_one(d, self.render(scale), container)


# --- parallel build -------------------------------------------------------------------------------
# Workers are forked, so sheets (with closures as draw functions) are reached through this
# module-level list instead of being pickled.
_JOBS = []


def _render_task(args):
    si, fi, scale = args
    return render_frame(_JOBS[si].specs[fi], scale)


def _write_task(args):
    si, which, out_dir, frames = args
    _JOBS[si].write_one(out_dir, frames)
    return si


def build_sheets(sheets, out_dir_hd, out_dir_sd, jobs=None, on_page=None):
    """Render and write many sheets with a pool of forked workers.

    Frames of all sheets are rendered in parallel; pages are packed and
    written in parallel too. The output does not depend on `jobs`.
    on_page(sheet, density, page_rgba) is called in the parent for each page
    (used for review pictures) when given.
    """
    global _JOBS
    _JOBS = list(sheets)
    if not jobs:
        try:
            jobs = len(os.sched_getaffinity(0))  # honours taskset / CI core limits
        except AttributeError:
            jobs = os.cpu_count() or 1
    tasks = [(si, fi, sc) for _, sc in SCALES for si, sh in enumerate(_JOBS) for fi in range(len(sh.specs))]
    # big pictures first so the pool ends evenly
    tasks.sort(key=lambda t: -(_JOBS[t[0]].specs[t[1]].w * _JOBS[t[0]].specs[t[1]].h * t[2] * t[2]))
    if jobs <= 1:
        results = [_render_task(t) for t in tasks]
    else:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(jobs) as pool:
            results = pool.map(_render_task, tasks, chunksize=1)
            by = {}
            for t, r in zip(tasks, results):
                by[t] = r
            wtasks = []
            for which, (label, sc) in enumerate(SCALES):
                d = out_dir_hd if label == "HD" else out_dir_sd
                for si, sh in enumerate(_JOBS):
                    wtasks.append((si, which, d, [by[(si, fi, sc)] for fi in range(len(sh.specs))]))
            wtasks.sort(key=lambda t: -sum(r.w * r.h for r in t[3]))
            pool.map(_write_task, wtasks, chunksize=1)
            if on_page:
                for si, which, d, frames in wtasks:
                    on_page(_JOBS[si], SCALES[which][0], d)
            return
    by = {t: r for t, r in zip(tasks, results)}
    for label, sc in SCALES:
        d = out_dir_hd if label == "HD" else out_dir_sd
        for si, sh in enumerate(_JOBS):
            sh.write_one(d, [by[(si, fi, sc)] for fi in range(len(sh.specs))])
            if on_page:
                on_page(sh, label, d)
