#!/usr/bin/python3
"""Generate the world pictures (creatures, effects, backgrounds, scenery) into <out>/HD and <out>/SD."""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from hsart import build_sheets  # noqa: E402


def all_sheets():
    return []


def main():
    ap = argparse.ArgumentParser(description=__doc__)
    ap.add_argument("--out", required=True, help="resource root")
    ap.add_argument("--jobs", type=int, default=0)
    args = ap.parse_args()
    build_sheets(all_sheets(), os.path.join(args.out, "HD"), os.path.join(args.out, "SD"), jobs=args.jobs or None)
    return 0


if __name__ == "__main__":
    sys.exit(main())
