#!/usr/bin/python3
"""Generate the interface pictures (HUD, menus, screens, Armory) into <out>/HD and <out>/SD.

Also writes review pictures (a contact sheet per sprite sheet and a few composed
screens) into <out>/../content-review unless --no-review is given.
"""
import argparse
import os
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "art"))

from hsart import build_sheets  # noqa: E402

import armory  # noqa: E402
import hud  # noqa: E402
import menus  # noqa: E402
import screens  # noqa: E402
import stages  # noqa: E402

MODULES = (hud, menus, screens, stages, armory)


def all_sheets():
    sheets = []
    for m in MODULES:
        sheets.extend(m.build())
    return sheets


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="resource root")
    ap.add_argument("--jobs", type=int, default=0)
    ap.add_argument("--only", default="", help="comma-separated sheet names (for working on a few)")
    ap.add_argument("--no-review", action="store_true")
    args = ap.parse_args()
    t0 = time.time()
    hd, sd = os.path.join(args.out, "HD"), os.path.join(args.out, "SD")
    sheets = all_sheets()
    if args.only:
        keep = set(args.only.split(","))
        sheets = [s for s in sheets if s.name in keep]
    build_sheets(sheets, hd, sd, jobs=args.jobs or None)
    if not args.only:
        for m in MODULES:
            for fn in getattr(m, "loose_pictures", lambda: [])():
                fn(hd, sd)
    if not args.no_review:
        import composed

        review = os.path.join(os.path.dirname(os.path.abspath(args.out)), "content-review")
        os.makedirs(review, exist_ok=True)
        composed.write_all(hd, review, [s.name for s in sheets])
    sys.stderr.write("artui: %d sheets in %.1f s\n" % (len(sheets), time.time() - t0))
    return 0


if __name__ == "__main__":
    sys.exit(main())
