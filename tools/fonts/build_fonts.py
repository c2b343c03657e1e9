#!/usr/bin/python3
"""Builds the game's bitmap fonts (AngelCode text .fnt + one page PNG each).

Every font is rendered twice with the same name: <out>/HD at its full pixel
size (960 x 640 layouts) and <out>/SD at half that size. The faces are free
fonts from Debian packages (docs/fonts-and-licences.md lists them). The run
fails when a face cannot give every character the game's texts need.

    build_fonts.py --out <resource root> [--preview <dir>] [--jobs N]
"""

import argparse
import logging
import multiprocessing
import os
import sys
from dataclasses import dataclass, field, replace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import charset  # noqa: E402
import glyphs as gl  # noqa: E402
import kerning  # noqa: E402

# fontTools warns about harmless oddities of some faces' tables (old dates, long subtables).
logging.getLogger("fontTools").setLevel(logging.ERROR)

TT = "/usr/share/fonts/truetype"
OT = "/usr/share/fonts/opentype"


@dataclass
class FontSpec:
    name: str              # file name without ".fnt"
    role: str
    path: str
    package: str
    size: int              # HD pixel size; SD is half
    style: gl.Style = field(default_factory=gl.Style)
    line_extra: int = 0    # extra line spacing in HD pixels


FONTS = [
    FontSpec("splashFont", "intro captions and the closing text",
             f"{TT}/blankenburg/Blankenburg_UNZ1A.ttf", "fonts-blankenburg", 42,
             gl.Style(outline=2, shadow=(0, 3), shadow_alpha=0.6, shadow_blur=1.2,
                      fill_top=255, fill_bottom=226, tracking=1), line_extra=4),
    FontSpec("levelCompletedFont", "big announcements: level completed, you have died",
             f"{TT}/gamaliel/Gamaliel.ttf", "fonts-gamaliel", 58,
             gl.Style(outline=3, shadow=(0, 4), shadow_alpha=0.65, shadow_blur=1.5,
                      fill_top=255, fill_bottom=214, tracking=2)),
    FontSpec("buttonsFont", "captions of ordinary buttons",
             f"{OT}/yanone-kaffeesatz/YanoneKaffeesatz-Bold.otf", "fonts-yanone-kaffeesatz", 36,
             gl.Style(outline=2, shadow=(0, 2), shadow_alpha=0.5, tracking=1)),
    FontSpec("buttonsBigFont", "captions of big buttons (modes, upgrade, share)",
             f"{OT}/bebas-neue/BebasNeue-Bold.otf", "fonts-bebas-neue", 46,
             gl.Style(outline=2, shadow=(0, 3), shadow_alpha=0.5, tracking=1,
                      fill_top=255, fill_bottom=236)),
    FontSpec("dialogsFont", "dialogs, tutorial, information label, pop-ups, level numbers",
             f"{OT}/cabin/Cabin-SemiBold.otf", "fonts-cabin", 28,
             gl.Style(outline=2, shadow=(0, 2), shadow_alpha=0.5), line_extra=2),
    FontSpec("creditsFont", "credits screen",
             f"{OT}/ebgaramond/EBGaramond12-Regular.otf", "fonts-ebgaramond", 26,
             gl.Style(outline=2, shadow=(0, 2), shadow_alpha=0.45)),
    FontSpec("armoryFont", "Armory item names",
             f"{OT}/league-spartan/LeagueSpartan-Bold.otf", "fonts-league-spartan", 32,
             gl.Style(outline=2, shadow=(0, 2), shadow_alpha=0.5)),
    FontSpec("armoryFontMini", "Armory tab captions",
             f"{OT}/league-spartan/LeagueSpartan-SemiBold.otf", "fonts-league-spartan", 20,
             gl.Style(outline=2, shadow=(0, 1), shadow_alpha=0.45)),
    FontSpec("pricesFont", "prices under the Armory's buttons",
             f"{TT}/open-sans/OpenSans-CondBold.ttf", "fonts-open-sans", 24,
             gl.Style(outline=2, shadow=(0, 1), shadow_alpha=0.45, tracking=1)),
    FontSpec("bpricesFont", "the Armory's money display (drawn 1.3 times wider)",
             f"{TT}/open-sans/OpenSans-ExtraBold.ttf", "fonts-open-sans", 34,
             gl.Style(outline=2, shadow=(0, 2), shadow_alpha=0.5,
                      fill_top=255, fill_bottom=232)),
]

# Characters a face lacks that are built from its own comma.
DERIVED = {"\u2019": (",", "raise"), "\u2018": (",", "turn")}

KERNING_LIMIT = 4000  # keeps the .fnt small; kerning of rare pairs is dropped


def scaled(font, scale):
    """The font description at HD (scale 1) or SD (scale 0.5) pixel size."""
    if scale == 1:
        return font
    s = font.style
    shrink = lambda v: int(round(v * scale))  # noqa: E731
    style = replace(s, outline=max(1, shrink(s.outline)),
                    shadow=(shrink(s.shadow[0]), max(1, shrink(s.shadow[1])) if s.shadow[1] else 0),
                    shadow_blur=s.shadow_blur * scale, tracking=shrink(s.tracking))
    return replace(font, size=max(6, shrink(font.size)), style=style,
                   line_extra=shrink(font.line_extra))


class CoverageError(RuntimeError):
    pass


def build_font(font, have, pairs, units):
    """Renders one font at one size. `have` is the face's character set and
    `pairs`/`units` its kerning in font units. Returns (fnt text, page image, report)."""
    face = gl.load_face(font.path, font.size)
    cap = gl.cap_height(face)
    style = font.style

    rendered, missing = [], []
    for ch in charset.wanted_set():
        if ch in have:
            rendered.append(gl.render(face, ch, style, cap))
        elif ch in DERIVED and DERIVED[ch][0] in have:
            src, how = DERIVED[ch]
            rendered.append(gl.render(face, ch, style, cap, source=src, transform=how))
        elif ch in charset.REQUIRED:
            missing.append(ch)
    if missing:
        raise CoverageError(f"{font.name}: {os.path.basename(font.path)} lacks "
                            + " ".join(f"U+{ord(c):04X}({c})" for c in missing))

    ascent, descent = face.getmetrics()
    top = max([ascent] + [-g.ytop for g in rendered if g.width])
    bottom = max([descent] + [g.ytop + g.height for g in rendered if g.width])
    base = top
    line_height = top + bottom + font.line_extra

    width, height, places = gl.pack(rendered)
    page = gl.page_image(rendered, width, height, places)

    kern = []
    exported = {g.char for g in rendered}
    for (a, b), value in sorted(pairs.items(), key=lambda kv: (ord(kv[0][0]), ord(kv[0][1]))):
        if a not in exported or b not in exported:
            continue
        amount = int(round(value * font.size / units))
        if amount:
            kern.append((ord(a), ord(b), amount))
    if len(kern) > KERNING_LIMIT:
        kern.sort(key=lambda k: (-abs(k[2]), k[0], k[1]))
        kern = sorted(kern[:KERNING_LIMIT])

    family, style_name = face.getname()
    lines = [
        f'info face="{family} {style_name}" size={font.size} bold=0 italic=0 charset="" '
        f'unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2 '
        f'outline={style.outline}',
        f"common lineHeight={line_height} base={base} scaleW={width} scaleH={height} "
        f"pages=1 packed=0 alphaChnl=0 redChnl=0 greenChnl=0 blueChnl=0",
        f'page id=0 file="{font.name}.png"',
        f"chars count={len(rendered)}",
    ]
    for g in rendered:
        x, y = places.get(g.char, (0, 0))
        lines.append(
            f"char id={ord(g.char):<5d} x={x:<5d} y={y:<5d} width={g.width:<5d} "
            f"height={g.height:<5d} xoffset={g.xoffset:<5d} yoffset={base + g.ytop if g.width else 0:<5d} "
            f"xadvance={g.advance:<5d} page=0  chnl=15")
    if kern:
        lines.append(f"kernings count={len(kern)}")
        for a, b, amount in kern:
            lines.append(f"kerning first={a:<4d} second={b:<4d} amount={amount}")
    report = {"name": font.name, "size": font.size, "chars": len(rendered),
              "kernings": len(kern), "page": (width, height), "lineHeight": line_height}
    return "\n".join(lines) + "\n", page, report


def job(args):
    """Both sizes of one font (the face's tables are read once)."""
    index, out = args
    font = FONTS[index]
    have = kerning.cmap_chars(font.path)
    pairs, units = kerning.read_pairs(font.path, charset.wanted_set())
    reports = []
    for folder, scale in (("HD", 1), ("SD", 0.5)):
        text, page, report = build_font(scaled(font, scale), have, pairs, units)
        path = os.path.join(out, folder)
        os.makedirs(path, exist_ok=True)
        with open(os.path.join(path, font.name + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        page.save(os.path.join(path, font.name + ".png"), format="PNG", optimize=False,
                  compress_level=9)
        report["folder"] = folder
        reports.append(report)
    return reports


def write_preview(out, preview):
    """A review sheet of every HD font over a dark and a light background."""
    import fntcheck
    from PIL import Image
    samples = ["LEVEL 3-4 COMPLETED!! ¡NIVEL 3-4 COMPLETADO!",
               "L'Hollowstrike ha començat: «Música: Sí» — “Fi”… ‘ok’ 1,234 € 99%",
               "Àà Èè Éé Íí Ïï Òò Óó Úú Üü Ññ Çç l·l ¿? ¡! 0123456789"]
    rows = []
    for font in FONTS:
        fnt = fntcheck.BitmapFont.load(os.path.join(out, "HD", font.name + ".fnt"))
        rows.append(font.name)
        for s in samples:
            rows.append((fnt, s))
    height = sum(34 if isinstance(r, str) else r[0].line_height + 6 for r in rows) + 20
    sheet = Image.new("RGBA", (1500, height), (92, 40, 52, 255))
    label = gl.load_face(f"{TT}/dejavu/DejaVuSans.ttf", 18)
    from PIL import ImageDraw
    draw = ImageDraw.Draw(sheet)
    y = 10
    for r in rows:
        if isinstance(r, str):
            draw.text((10, y + 8), r, font=label, fill=(255, 230, 120, 255))
            y += 34
        else:
            fnt, s = r
            fnt.draw(sheet, 20, y, s)
            y += fnt.line_height + 6
    os.makedirs(preview, exist_ok=True)
    sheet.save(os.path.join(preview, "fonts_preview.png"))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="resource root")
    parser.add_argument("--preview", help="folder for a review sheet of the fonts")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()

    # Slowest faces first so that the pool finishes evenly.
    tasks = [(i, args.out) for i in sorted(range(len(FONTS)), key=lambda i: -FONTS[i].size)]
    try:
        if args.jobs > 1:
            with multiprocessing.Pool(min(args.jobs, len(tasks))) as pool:
                results = pool.map(job, tasks, chunksize=1)
        else:
            results = [job(t) for t in tasks]
    except CoverageError as err:
        print(f"fonts: {err}", file=sys.stderr)
        return 1
    reports = [r for pair in results for r in pair]
    for r in reports:
        print(f"fonts: {r['folder']}/{r['name']}.fnt size {r['size']} chars {r['chars']} "
              f"kernings {r['kernings']} page {r['page'][0]}x{r['page'][1]} lineHeight {r['lineHeight']}")

    # The written files must hold every required character, whatever happened above.
    import fntcheck
    failures = []
    for folder in ("HD", "SD"):
        for font in FONTS:
            fnt = fntcheck.BitmapFont.load(os.path.join(args.out, folder, font.name + ".fnt"))
            lacking = fnt.missing(charset.REQUIRED)
            if lacking:
                failures.append(f"{folder}/{font.name}.fnt lacks {''.join(lacking)!r}")
    if failures:
        print("fonts: coverage check failed:\n  " + "\n  ".join(failures), file=sys.stderr)
        return 1
    if args.preview:
        write_preview(args.out, args.preview)
    return 0


if __name__ == "__main__":
    sys.exit(main())
