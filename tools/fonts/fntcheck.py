#!/usr/bin/python3
"""Reads an AngelCode text .fnt and tells which characters of a text it lacks.

    fntcheck.py FONT.fnt TEXT...          check the given texts
    fntcheck.py FONT.fnt --file FILE      check every character of a UTF-8 file

Exit status 0 when the font holds every character (line breaks and tabs are
layout, not glyphs, and are ignored), 1 when some are missing (they are listed
with their code points), 2 when the font cannot be read.
"""

import os
import shlex
import sys

LAYOUT_CHARS = "\n\r\t"


def _fields(line):
    tag, _, rest = line.partition(" ")
    values = {}
    for item in shlex.split(rest):
        key, _, value = item.partition("=")
        values[key] = value
    return tag, values


class BitmapFont:
    def __init__(self, path, line_height, base, pages, chars, kernings):
        self.path = path
        self.line_height = line_height
        self.base = base
        self.pages = pages        # page id -> file name
        self.chars = chars        # code point -> dict of ints
        self.kernings = kernings  # (first, second) -> amount

    @classmethod
    def load(cls, path):
        line_height = base = 0
        pages, chars, kernings = {}, {}, {}
        with open(path, encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if not line:
                    continue
                tag, v = _fields(line)
                if tag == "common":
                    line_height, base = int(v["lineHeight"]), int(v["base"])
                elif tag == "page":
                    pages[int(v["id"])] = v["file"]
                elif tag == "char":
                    chars[int(v["id"])] = {k: int(x) for k, x in v.items()}
                elif tag == "kerning":
                    kernings[(int(v["first"]), int(v["second"]))] = int(v["amount"])
        return cls(path, line_height, base, pages, chars, kernings)

    def missing(self, text):
        """Characters of `text` without a glyph, each once, in order of appearance."""
        seen = []
        for ch in text:
            if ch in LAYOUT_CHARS or ord(ch) in self.chars or ch in seen:
                continue
            seen.append(ch)
        return seen

    def draw(self, image, x, y, text):
        """Draws one line of text onto a PIL RGBA image, top-left at (x, y)."""
        from PIL import Image
        page = Image.open(os.path.join(os.path.dirname(self.path), self.pages[0])).convert("RGBA")
        pen, previous = x, None
        for ch in text:
            c = self.chars.get(ord(ch))
            if c is None:
                continue
            if previous is not None:
                pen += self.kernings.get((previous, ord(ch)), 0)
            if c["width"] and c["height"]:
                crop = page.crop((c["x"], c["y"], c["x"] + c["width"], c["y"] + c["height"]))
                image.alpha_composite(crop, (pen + c["xoffset"], y + c["yoffset"]))
            pen += c["xadvance"]
            previous = ord(ch)
        return pen - x


def main(argv):
    if len(argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        font = BitmapFont.load(argv[1])
    except (OSError, KeyError, ValueError) as err:
        print(f"{argv[1]}: cannot read: {err}", file=sys.stderr)
        return 2
    if argv[2] == "--file":
        with open(argv[3], encoding="utf-8") as f:
            texts = [f.read()]
    else:
        texts = argv[2:]
    lacking = font.missing("".join(texts))
    if lacking:
        print(f"{argv[1]}: missing " + " ".join(f"U+{ord(c):04X} {c!r}" for c in lacking))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
