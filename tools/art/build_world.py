#!/usr/bin/python3
"""Generate the world pictures into <out>/HD and <out>/SD.

Sheets: "monsters" (creatures, blood, health bar), "specialWeapons" (projectiles,
explosions, flames, hit areas, rune), "background_01".."background_16" and the
scenery item sheets. It also writes review pictures (a contact sheet per sheet
and density, and composed scenes) into <out>/../content-review unless
--no-review is given; those are for looking at, not shipped.
"""
import argparse
import hashlib
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from hsart import build_sheets  # noqa: E402


def all_sheets(jobs=None):
    from world import monsters

    sheets = [monsters.sheet(jobs)]
    for mod in ("effects", "items", "backgrounds"):
        try:
            m = __import__("world." + mod, fromlist=["sheets"])
        except ImportError:
            continue
        sheets += m.sheets()
    return sheets


def check_sizes(sheets):
    """Every frame is drawn at even point sizes, so SD is exactly half of HD."""
    bad = ["%s/%s %gx%g" % (sh.name, f.name, f.w, f.h) for sh in sheets for f in sh.specs if f.w % 2 or f.h % 2]
    if bad:
        raise SystemExit("art_world: frames with odd sizes: " + ", ".join(bad))


def tree_digest(root):
    h = hashlib.sha256()
    for d, _, files in sorted(os.walk(root)):
        for f in sorted(files):
            p = os.path.join(d, f)
            h.update(os.path.relpath(p, root).encode())
            h.update(open(p, "rb").read())
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="resource root (HD and SD folders are made inside)")
    ap.add_argument("--jobs", type=int, default=0, help="worker processes (default: all cores)")
    ap.add_argument("--only", default="", help="comma-separated sheet names to build (development)")
    ap.add_argument("--review", default="", help="folder for the review pictures (default <out>/../content-review)")
    ap.add_argument("--no-review", action="store_true", help="skip the review pictures")
    ap.add_argument("--digest", action="store_true", help="print the sha256 of the written HD and SD trees")
    args = ap.parse_args()
    t0 = time.time()
    jobs = args.jobs
    if not jobs:
        try:
            jobs = len(os.sched_getaffinity(0))
        except AttributeError:
            jobs = os.cpu_count() or 1
    sheets = all_sheets(jobs)
    if args.only:
        keep = set(args.only.split(","))
        sheets = [s for s in sheets if s.name in keep]
    check_sizes(sheets)
    hd, sd = os.path.join(args.out, "HD"), os.path.join(args.out, "SD")
    build_sheets(sheets, hd, sd, jobs=jobs)
    print("art_world: %d sheets in %.1f s" % (len(sheets), time.time() - t0))
    if args.digest:
        print("art_world: HD %s SD %s" % (tree_digest(hd), tree_digest(sd)))
    if not args.no_review:
        from world import review, scene

        out = args.review or os.path.join(os.path.dirname(os.path.abspath(args.out)), "content-review")
        review.write_all_contact_sheets(args.out, out, [s.name for s in sheets], jobs,
                                        [lambda: scene.compose_scenes(args.out, out)])
    return 0


if __name__ == "__main__":
    sys.exit(main())
