#!/usr/bin/python3
"""Writes the 80 level files Resources/lvl_S_L.plist from the design table
(design.py), after checking the design rules below. The files are committed:
run this after editing the table, and commit both.

    make_levels.py [--out DIR]     write the files (default: Resources/ of the repository)
    make_levels.py --check         exit 1 when a committed file differs from the table

Design rules checked (beyond the format faults hollowstrike-tool check-level finds):
- a stage uses its own backgrounds and item sheet; items exist and stay on screen;
- random creatures find a clear spawn height in at least a third of the band
  (conga levels, whose lanes are narrow on purpose, need one);
- a timed level's weights add up to more creatures than its pauses can send,
  so that the timer, not the count, ends it;
- scheduled creatures stand inside the band, on a foot line clear of every
  item's footprint for their own depth band (the board puts them there
  without the spawn draw's check), and their delays rise;
- the endless mode borrows any level whose band is not a single line, and may
  send every kind there at full size: such a level keeps a spawn height clear
  for the widest one;
- a rune level's band is taller than the rune (100 points);
- a level that brings a new creature kind or rule has sentences, the same
  number in every language, each short enough for the dialog box and made of
  characters every game font holds;
- the precise-hit levels (lvl_1_8, lvl_1_18, lvl_2_12, lvl_2_18) send humans;
- every stage ends with a boss level.
"""

import argparse
import io
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue as cat  # noqa: E402
import design  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(HERE), "fonts"))
import charset  # noqa: E402  (the characters every game font holds)

REPO = os.path.dirname(os.path.dirname(HERE))
LANGUAGES = ("en", "es", "ca")
PRECISE_HIT_LEVELS = {(1, 8), (1, 18), (2, 12), (2, 18)}
RUNE_HEIGHT = 100
WIDEST_BAND = max(c.band for c in cat.CREATURES.values())
MAX_SENTENCE = 230  # characters: five lines of the dialog box
LAYOUT_WIDTH = 960
FONT_CHARACTERS = set(charset.required_set())


class DesignError(Exception):
    pass


def music_of(stage, lv):
    if lv["music"]:
        return lv["music"]
    if lv["bosses"]:
        return "bgm_boss"
    if lv["timer"]:
        return "bgm_survival"
    if lv["fixed"]:
        return "bgm_conga"
    return cat.STAGES[stage][2]


def frame_info(sheet, frame):
    if frame in cat.SHARED_FRAMES:
        return cat.SHARED_FRAMES[frame]
    return cat.ITEM_FRAMES[sheet].get(frame)


def item_entries(sheet, lv):
    """(frame, x, y, depth, scale) of every item, depth filled in from the catalogue."""
    out = []
    for item in lv["items"]:
        frame, x, y = item[:3]
        scale = item[3] if len(item) > 3 else 1
        info = frame_info(sheet, frame)
        if info is None:
            raise DesignError("item %s is not in %s" % (frame, sheet))
        depth = item[4] if len(item) > 4 else info[2]
        out.append((frame, x, y, depth, scale))
    return out


def clear_heights(lower, upper, band, items):
    """Foot lines the spawn draw accepts for a creature of this depth band."""
    clear = []
    for y in range(lower, upper + 1):
        blocked = False
        for frame, _x, iy, depth, _s in items:
            d = -1 if frame == cat.CHRYSALIS else depth
            if any(band + y > iy + shift and y < iy + shift + d for shift in (0, 0.5)):
                blocked = True
                break
        if not blocked:
            clear.append(y)
    return clear


def largest_band(kinds, scale):
    return max((int(cat.CREATURES[k].band * scale) for k in kinds), default=0)


def check_design(stage, index, lv, seen):
    name = "lvl_%d_%d" % (stage, index)
    sheet = cat.STAGES[stage][1]

    def fail(message):
        raise DesignError("%s (%s): %s" % (name, lv["title"], message))

    if lv["bg"] not in cat.STAGES[stage][3]:
        fail("background %s belongs to another stage" % lv["bg"])
    lower, upper = lv["band"]
    lo, hi = lv["pause"]
    if not 0 <= lower <= upper <= 640 or not 0 <= lo <= hi:
        fail("band or pauses out of order")
    items = item_entries(sheet, lv)
    for frame, x, _y, _d, scale in items:
        w = frame_info(sheet, frame)[0] * abs(scale)
        left, right = (x - w, x) if scale < 0 else (x, x + w)
        if left < 0 or right > LAYOUT_WIDTH:
            fail("%s at x %d leaves the screen (%d..%d)" % (frame, x, left, right))

    random_kinds = [k for k, n in lv["monsters"] if n >= 1]
    clear = clear_heights(lower, upper, largest_band(random_kinds, lv["scale"]), items)
    share = len(clear) / (upper - lower + 1)
    if not clear or (not lv["fixed"] and share < 1 / 3):
        fail("only %d of %d spawn heights are clear" % (len(clear), upper - lower + 1))
    if lower != upper and not clear_heights(lower, upper, WIDEST_BAND, items):
        fail("no spawn height is clear for a boss zombie, which the endless mode may send here")
    if lv["rune"] and upper - lower < RUNE_HEIGHT:
        fail("the band is too low for the rune")

    if lv["timer"]:
        most = lv["timer"] * 1000 // lo + 1
        total = sum(n for k, n in lv["monsters"] if k != cat.HUMAN)
        if total <= most:
            fail("weights add up to %d, but up to %d creatures may come in %d s" % (total, most, lv["timer"]))
    if lv["bosses"]:
        if lv["timer"]:
            fail("a boss level cannot be timed")
        delays = [d for _k, _y, d in lv["bosses"]]
        if delays != sorted(delays):
            fail("schedule delays must rise")
        for k, y, _d in lv["bosses"]:
            if not lower <= y <= upper:
                fail("a scheduled creature stands outside the band at y %d" % y)
            if not clear_heights(y, y, largest_band([k], lv["scale"]), items):
                fail("a scheduled %s at y %d stands inside an item's footprint" % (cat.CREATURES[k].name, y))
    elif not lv["timer"] and not any(k != cat.HUMAN and n >= 1 for k, n in lv["monsters"]):
        fail("sends nothing to fight")

    if (stage, index) in PRECISE_HIT_LEVELS and cat.HUMAN not in random_kinds:
        fail("uses the precise hit area, so it must send humans")
    if index == 19 and not lv["bosses"]:
        fail("a stage must end with a boss level")

    # What this level brings for the first time needs explaining.
    brings = set(random_kinds) | {k for k, _y, _d in lv["bosses"]}
    frames = {i[0] for i in items}
    for rule in ("dark", "blood", "rune", "poison", "fixed", "timer"):
        if lv[rule]:
            brings.add(rule)
    if lv["bosses"]:
        brings.add("boss")
    for rule, present in (("chrysalis", cat.CHRYSALIS in frames), ("crucifix", cat.CRUCIFIX in frames),
                          ("health", lv["health"] != 1), ("damage", lv["damage"] != 1),
                          ("scale", lv["scale"] != 1), ("precise", (stage, index) in PRECISE_HIT_LEVELS)):
        if present:
            brings.add(rule)
    new = brings - seen
    seen |= brings
    if new and not lv["say"]:
        fail("brings %s for the first time without a word" % ", ".join(sorted(map(str, new))))
    for sentence in lv["say"]:
        if len(sentence) != len(LANGUAGES) or not all(s.strip() for s in sentence):
            fail("every sentence needs its three languages")
        for text in sentence:
            missing = sorted(set(text) - FONT_CHARACTERS)
            if missing:
                fail("the fonts lack %s in: %s" % (" ".join("U+%04X" % ord(c) for c in missing), text[:40]))
            if len(text) > MAX_SENTENCE:
                fail("sentence too long for the dialog box (%d characters): %s" % (len(text), text[:40]))


def level_plist(stage, lv):
    sheet = cat.STAGES[stage][1]
    items = item_entries(sheet, lv)
    d = {
        "backgroundMusic": music_of(stage, lv),
        "lowerPosition": lv["band"][0],
        "upperPosition": lv["band"][1],
        "minTimeBetweenMonsters": lv["pause"][0],
        "maxTimeBetweenMonsters": lv["pause"][1],
        "dialogs": {lang: [s[i] for s in lv["say"]] for i, lang in enumerate(LANGUAGES)},
        "monstersType": [{"type": k, "probability": n} for k, n in lv["monsters"]],
        "bossMode": bool(lv["bosses"]),
        "prize": lv["prize"],
        "darkLevel": lv["dark"],
        "bloodSpots": lv["blood"],
        "runeMode": lv["rune"],
        "crisalida": any(i[0] == cat.CHRYSALIS for i in items),
        "playerPoisoned": lv["poison"],
        "fixedSpeed": lv["fixed"],
    }
    if lv["timer"]:
        d["timerModeTime"] = float(lv["timer"])
    for key, field in (("monstersHealthIncrease", "health"), ("monstersDamageIncrease", "damage"),
                       ("monstersScale", "scale")):
        if lv[field] != 1:
            d[key] = float(lv[field])
    if lv["bosses"]:
        d["bossesType"] = [{"type": k, "positionY": y, "delay": t} for k, y, t in lv["bosses"]]
    d["backgroundImage"] = lv["bg"]
    d["itemsSpriteSheet"] = sheet
    d["items"] = [{"image": f, "positionX": x, "positionY": y, "depth": depth, "scale": float(s)}
                  for f, x, y, depth, s in items]
    buf = io.BytesIO()
    plistlib.dump(d, buf, fmt=plistlib.FMT_XML, sort_keys=False)
    return buf.getvalue()


def build_all():
    if len(design.STAGES) != 4 or any(len(s) != 20 for s in design.STAGES):
        raise DesignError("the campaign needs 4 stages of 20 levels")
    seen = set()
    files = {}
    for stage, levels in enumerate(design.STAGES):
        for index, lv in enumerate(levels):
            check_design(stage, index, lv, seen)
            files["lvl_%d_%d.plist" % (stage, index)] = level_plist(stage, lv)
    return files


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", default=os.path.join(REPO, "Resources"))
    ap.add_argument("--check", action="store_true", help="compare with the files in --out instead of writing")
    args = ap.parse_args()
    try:
        files = build_all()
    except DesignError as e:
        print("make_levels: %s" % e, file=sys.stderr)
        return 1
    stale = []
    for name, data in files.items():
        path = os.path.join(args.out, name)
        if args.check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        stale.append(name)
            except OSError:
                stale.append(name)
        else:
            with open(path, "wb") as f:
                f.write(data)
    if args.check:
        if stale:
            print("make_levels: %d level files differ from the design table (run make_levels.py): %s"
                  % (len(stale), " ".join(stale)), file=sys.stderr)
            return 1
        print("make_levels: the %d level files match the design table" % len(files))
    else:
        print("make_levels: wrote %d level files to %s" % (len(files), args.out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
