"""The "monsters" sheet: every creature's frames, the blood splash and the health bar."""
import importlib
import math
import multiprocessing
import re

import numpy as np

from hsart import Canvas
from hsart import Sheet
from hsart import draw as D
from hsart import style

from .creatures.common import CATALOGUE

# The modules that draw the creature kinds (humans draws both figures); what they draw is named in the
# creature catalogue.
KINDS = ["zombie", "werewolf", "bosszombie", "skeleton", "humans", "nurse", "deformed", "contortionist", "clown",
         "demon", "chrysalis"]
SHEET = "monsters"

# Red floor: the pixel-exact hit test only counts pixels with a non-zero red channel.
HIT_FLOOR = {"r": 8}


def energy_bar(ctx, scale):
    # drawn light so that the game's tint (red bar, black background) gives the colour
    D.rounded_rect(ctx, 1, 1, 78, 8, 3)
    style.fill(ctx, (0.92, 0.92, 0.92))
    D.rounded_rect(ctx, 2, 2, 76, 3, 1.5)
    style.fill(ctx, (1, 1, 1))


def blood_frame(i, n=10):
    """Frame i of the splash: drops burst from the anchor (lower left) up and to the right."""
    ax, ay = 120 * 0.148, 120 * (1 - 0.18)

    def fn(ctx, scale):
        t = (i + 1) / n
        r = D.Rng(500)
        grow = min(1.0, t * 2.2)
        fade = 1.0 if t < 0.6 else max(0.0, 1 - (t - 0.6) / 0.4)
        # core burst
        if t < 0.5:
            rr = 6 + 14 * t
            D.circle(ctx, ax + 8 * t, ay - 8 * t, rr)
            style.fill(ctx, "blood_bright", 0.9 * (1 - t * 1.5))
        for k in range(16):
            ang = math.radians(r.uniform(8, 82))
            spd = r.uniform(35, 100)
            size = r.uniform(2.5, 7.5)
            d = spd * (1 - (1 - t) ** 2) * 1.0
            x = ax + math.cos(ang) * d
            y = ay - math.sin(ang) * d + 30 * t * t  # drops fall
            if x > 118 or y > 118 or y < 2:
                continue
            sz = size * (1 - 0.55 * t) * (0.6 + 0.4 * grow)
            # streak behind each drop
            tx, ty = x - math.cos(ang) * sz * 2.2, y + math.sin(ang) * sz * 2.2 - 4 * t
            ctx.move_to(tx, ty)
            ctx.line_to(x, y)
            style.ink(ctx, sz * 0.9, "blood", fade)
            D.circle(ctx, x, y, sz * 0.75)
            style.fill(ctx, "blood_bright" if k % 3 == 0 else "blood", fade)
        if t > 0.3:
            D.ellipse(ctx, ax + 4, ay - 2, 8 * (1 - t) + 2, 5 * (1 - t) + 1.5)
            style.fill(ctx, "blood_dark", fade)

    return fn


# Kinds whose frames keep their drawn size: the chrysalis replaces a scenery item
# of the same size in place.
UNFITTED = {"chrysalis"}
FIT_PAD = 48      # room around a frame when measuring what it really covers
FIT_MARGIN = 2    # transparent border kept around the union of a kind's frames


def animation_of(name):
    return re.sub(r"\d+\.png$", "", name)


def _measure(job):
    """Bounding box (x0, y0, x1) in frame points of what a frame draws, measured at HD."""
    fn, w, h = job
    cv = Canvas(w + 2 * FIT_PAD, h + FIT_PAD, 1.0)
    cv.ctx.translate(FIT_PAD, FIT_PAD)
    fn(cv.ctx, 1.0)
    a = cv.rgba()[..., 3]
    rows = np.flatnonzero(a.any(axis=1))
    cols = np.flatnonzero(a.any(axis=0))
    if rows.size == 0:
        return None
    return (int(cols[0]) - FIT_PAD, int(rows[0]) - FIT_PAD, int(cols[-1]) + 1 - FIT_PAD)


_FIT_JOBS = []


def _measure_index(i):
    return _measure(_FIT_JOBS[i])


def fit_kind(frames, jobs=None):
    """Tight, consistent boxes for one kind.

    All of a kind's animations share one left edge and one top edge (so the
    body does not jump when the game switches from walking to dying), each
    animation gets the width its widest frame needs, and the bottom stays on
    the drawn ground line (the body's foot line). Sizes are even so SD is
    exactly half.
    """
    global _FIT_JOBS
    _FIT_JOBS = [(fn, w, h) for _, fn, w, h in frames]
    if jobs and jobs > 1 and len(frames) > 4:
        ctx = multiprocessing.get_context("fork")
        with ctx.Pool(jobs) as pool:
            boxes = pool.map(_measure_index, range(len(frames)))
    else:
        boxes = [_measure(j) for j in _FIT_JOBS]
    found = [b for b in boxes if b]
    x0 = min(b[0] for b in found) - FIT_MARGIN
    y0 = min(b[1] for b in found) - FIT_MARGIN
    right = {}
    for (name, _, _, _), b in zip(frames, boxes):
        if b:
            an = animation_of(name)
            right[an] = max(right.get(an, b[2]), b[2])
    out = []
    for name, fn, w, h in frames:
        an = animation_of(name)
        fw = right.get(an, w) + FIT_MARGIN - x0
        fh = h - y0
        fw += fw % 2
        fh += fh % 2
        out.append((name, _shifted(fn, -x0, -y0 + (fh - (h - y0))), fw, fh))
    return out


def _shifted(fn, dx, dy):
    def draw(ctx, scale):
        ctx.translate(dx, dy)
        fn(ctx, scale)

    return draw


def frames(jobs=None):
    out = []
    for k in KINDS:
        m = importlib.import_module("world.creatures." + k)
        out += m.frames() if k in UNFITTED else fit_kind(m.frames(), jobs)
    drawn = {name for name, _, _, _ in out}
    wanted = [f for kind in CATALOGUE.kinds if kind.sheet == SHEET for f in kind.all_frames()]
    missing = [f for f in wanted if f not in drawn]
    if missing:
        raise SystemExit("art_world: %s asks for frames no creature module draws: %s"
                         % (CATALOGUE.path, ", ".join(missing)))
    for i in range(10):
        out.append(("blood%d.png" % (i + 1), blood_frame(i), 120, 120))
    out.append(("monsterEnergyBar.png", energy_bar, 80, 10))
    return out


def sheet(jobs=None):
    sh = Sheet(SHEET, floor=HIT_FLOOR)
    for name, fn, w, h in frames(jobs):
        sh.add(name, fn, w, h)
    return sh
