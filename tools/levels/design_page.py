#!/usr/bin/python3
"""Writes docs/level-design.md: the campaign's design page, with the level
tables and the economy built from the design table and the level files, so
that the page always tells what the game ships.

    design_page.py            write the page
    design_page.py --check    exit 1 when the committed page is out of date
"""

import argparse
import os
import sys
import textwrap

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue as cat  # noqa: E402
import design  # noqa: E402
import economy  # noqa: E402
from make_levels import PRECISE_HIT_LEVELS, REPO, item_entries, music_of  # noqa: E402

PAGE = os.path.join(REPO, "docs", "level-design.md")

NAMES = {
    cat.RISING_ZOMBIE: ("rising zombie", "rising zombies"),
    cat.ZOMBIE: ("zombie", "zombies"),
    cat.WEREWOLF: ("werewolf", "werewolves"),
    cat.BOSS_ZOMBIE: ("boss zombie", "boss zombies"),
    cat.SKELETON: ("skeleton", "skeletons"),
    cat.HUMAN: ("human", "humans"),
    cat.NURSE: ("nurse", "nurses"),
    cat.DEFORMED: ("deformed", "deformed"),
    cat.CONTORTIONIST: ("contortionist", "contortionists"),
    cat.CLOWN: ("clown", "clowns"),
    cat.DEMON: ("demon", "demons"),
}

INTRO = """\
# Level design

The campaign of Hollowstrike: 4 stages of 20 levels, the files
`Resources/lvl_S_L.plist` (S and L zero-based, as the game names them; below,
"stage 1" is the graveyard and "level 1" its first level, while file names
keep the game's numbers).

## Working on the levels

- The levels are designed in one table, `tools/levels/design.py` (one entry per
  level: band, pauses, creatures, rules, prize, items, sentences, intent).
  `tools/levels/make_levels.py` checks the design rules listed in its header
  and writes the 80 files, which are committed; `make_levels.py --check` (a
  test) fails when a file and the table disagree.
- `hollowstrike-tool check-level FILE... [--resources BUILD/Resources]` finds
  the format faults of any level file (see the last section).
- `tools/levels/preview.py --resources BUILD/Resources --out DIR` draws each
  level's scenery with its spawn band and the foot lines the spawn draw refuses.
- `tools/levels/economy.py` prints the economy tables of this page;
  `tools/levels/design_page.py` rewrites this page (a test checks it is current).

## Principles

- **Rising difficulty.** Within a stage the pauses between creatures shrink
  ({pause_figures}), counts
  grow, tougher kinds join, and rules start to combine. Across stages the kinds
  get tougher ({health_figures}) and hell adds health, damage and size factors ({hell_factors}).
- **Every stage brings its own things**, and a level that brings a kind or a
  rule for the first time has sentences that explain it (the generator refuses
  one that does not). The graveyard teaches the controls, cover, the Armory,
  skeletons, darkness, survival, blood, the crucifix and the first boss; the
  city brings nurses, humans, the deformed, poison, the precise hit area and the
  chrysalis; the carnival brings contortionists, the conga, the rune and clowns;
  hell brings demons and the three factors, then mixes everything.
- **Rhythm.** Each stage has a mid-stage boss at level 10 (`lvl_S_9`), survival
  levels around it, and ends with a real finale (`lvl_S_19`): a boss level with
  a long schedule of the stage's toughest creatures and "bgm_boss".
- **Sound and look.** Each stage uses its four backgrounds, its item sheet and
  its track; boss levels play "bgm_boss", timed levels "bgm_survival", conga
  levels "bgm_conga".
- **Humans.** The game shoots with the small precise hit area ("bullet.png") in
  `lvl_1_8`, `lvl_1_18`, `lvl_2_12` and `lvl_2_18`; those four send many humans
  and say that aim must be exact there. Humans also cross {other_humans} with
  the ordinary hit area.

## Conventions of the files

- `"dialogs"` always holds `"en"`, `"es"` and `"ca"`, with the same number of
  sentences (empty arrays in a level without sentences): the game reads the
  array of the player's language, and a missing one would leave the player
  without the level's explanation.
- Spawn band. Random creatures stand with their feet from `"lowerPosition"` to
  `"upperPosition"` (mostly 110 to 330, on the ground of the 960 x 640 layout,
  low enough for the tallest creatures to stay on screen). A creature never
  starts with its feet from (item y - its depth band) to (item y + item depth),
  so items sit in one of three places: behind the band (scenery), in front of it
  (y below the band: cover that hides legs and blocks shots aimed low), or
  inside it (cover in the crowd). The generator keeps at least a third of the
  band clear for the widest random creature of the level, and, in every level
  the endless mode may borrow, at least one height clear for a boss zombie (the
  endless mode sends any kind at full size).
- Conga levels send walking zombies (the kind whose pace `"fixedSpeed"` fixes)
  at one fixed pause (minimum = maximum), so they arrive in step with the
  conga track. `lvl_2_2`, `lvl_2_13` and `lvl_3_8` put them on one line
  (lower = upper; the endless mode skips such levels); `lvl_2_5` and `lvl_2_17`
  make two lanes with a row of hay bales or crates whose depth (79, 85) leaves
  room only in front of and behind the row.
- Timed levels: `"monstersType"` holds weights whose sum is larger than the
  number of creatures the pauses can send in the time, so the timer, not the
  count, ends the level. Skeletons come back after every death there.
- Boss levels: the schedule's delays rise, and scheduled creatures stand inside
  the band, on a foot line clear of every item's footprint for their own depth
  band (the board puts them there without the spawn draw's check, shifted
  with the band on taller canvases). Random creatures keep coming until the
  schedule is finished.
- Mirrored items (`"scale"` -1) have their right edge at `"positionX"`.
"""

STAGE_NOTES = [
    "Zombies, walking and rising, werewolves and skeletons among graves, a chapel, a red-moon hillside and "
    "mausoleums. The first levels are slow and explain everything; from level 7 on the rules arrive one by "
    "one (darkness, a werewolf pack, the first boss zombie, survival, blood, the crucifix), then combine. "
    "The finale sends three boss zombies with escorts.",
    "Burning streets, a flooded avenue, the hospital car park and its ward. Nurses and the deformed join, "
    "humans cross the fight (twice with the precise hit area), the ward poisons the player and keeps "
    "living cocoons. The finale empties the hospital: three boss zombies, deformed and nurse squads.",
    "The midway, the big top, the hall of mirrors and a wrecked rollercoaster. Contortionists leap, clowns "
    "soak up hundreds of bullets and kill on arrival, zombies dance in conga lines at a fixed pace, the "
    "rune protects whatever stands on it. The finale: three clowns, two boss zombies and contortionist "
    "squads, 20 % tougher.",
    "Lava, a bone bridge, a cathedral of flesh and the throne pit. Demons join; every level makes creatures "
    "tougher, many hit harder and some change size. The finale sends four "
    "demons, three boss zombies and two clowns over nearly three minutes.",
]


def rewrap_bullet(text, start, **figures):
    """text with the list item that begins with start filled to 79 columns around the figures put into it."""
    lines = text.split("\n")
    first = next(i for i, line in enumerate(lines) if line.startswith(start))
    last = first + 1
    while last < len(lines) and lines[last].startswith("  "):
        last += 1
    item = " ".join(" ".join(lines[first:last]).split()).format(**figures)
    return "\n".join(lines[:first] + [textwrap.fill(item, 79, subsequent_indent="  ")] + lines[last:])


def health_figures():
    """ "zombie 10 health, nurse 20, deformed 50 twice, ..." from the creature catalogue."""
    out = []
    for kind in (cat.ZOMBIE, cat.NURSE, cat.DEFORMED, cat.CLOWN, cat.DEMON):
        c = cat.CREATURES[kind]
        twice = " twice" if cat.KILLS_PER_CREATURE.get(kind, 1) == 2 else ""
        out.append("%s %d%s%s" % (NAMES[kind][0], c.health, " health" if not out else "", twice))
    return ", ".join(out)


def pause_figures():
    """ "graveyard from 3.5-5.5 s down to 1.3-1.9 s; hell down to ..." from the first and the last
    ordinary levels of the first and last stages."""
    def span(lv):
        return "%g-%g s" % (lv["pause"][0] / 1000.0, lv["pause"][1] / 1000.0)

    def ordinary(levels):
        return [lv for lv in levels if not lv["bosses"] and not lv["timer"]]

    first, last = ordinary(design.STAGES[0]), ordinary(design.STAGES[-1])
    return "graveyard from %s down to %s; hell down to %s" % (
        span(first[0]), span(first[-1]), span(min(last, key=lambda lv: lv["pause"][1])))


def hell_factors():
    """The range of hell's health, damage and size factors, from the design table."""
    levels = design.STAGES[-1]

    def rng(key):
        values = sorted({lv[key] for lv in levels})
        return "x%g" % values[0] if len(values) == 1 else "x%g to x%g" % (values[0], values[-1])

    return "health %s, damage %s, size %s" % (rng("health"), rng("damage"), rng("scale"))


def reward_figures():
    """Every kind's reward for a kill, cheapest first, from the creature catalogue."""
    notes = {cat.SKELETON: " once it stays down", cat.DEFORMED: " for each half"}
    kinds = sorted((k for k in cat.CREATURES if k not in (cat.RISING_ZOMBIE, cat.HUMAN)),
                   key=lambda k: (cat.CREATURES[k].reward, k))
    return ", ".join("%s %d%s" % (NAMES[k][0], cat.CREATURES[k].reward, notes.get(k, "")) for k in kinds)


def creature_list(entries, weights):
    parts = []
    for kind, n in entries:
        one, many = NAMES[kind]
        parts.append("%s %d" % (one, n) if weights else "%d %s" % (n, one if n == 1 else many))
    return ("weights: " if weights else "") + ", ".join(parts)


def schedule_text(bosses):
    return "; schedule: " + ", ".join("%s at %g s" % (NAMES[k][0], d / 1000) for k, _y, d in bosses)


def rules_text(stage, index, lv):
    rules = []
    if lv["bosses"]:
        rules.append("boss")
    if lv["timer"]:
        rules.append("timed %d s" % lv["timer"])
    if lv["fixed"]:
        rules.append("conga (fixed speed)" + (", one line" if lv["band"][0] == lv["band"][1] else ", two lanes"))
    for key, name in (("dark", "dark"), ("blood", "blood"), ("rune", "rune"), ("poison", "poison")):
        if lv[key]:
            rules.append(name)
    frames = [i[0] for i in lv["items"]]
    if cat.CHRYSALIS in frames:
        rules.append("chrysalis x%d" % frames.count(cat.CHRYSALIS))
    if cat.CRUCIFIX in frames:
        rules.append("crucifix" + (" x%d" % frames.count(cat.CRUCIFIX) if frames.count(cat.CRUCIFIX) > 1 else ""))
    if (stage, index) in PRECISE_HIT_LEVELS:
        rules.append("precise hit area")
    for key, name in (("health", "health"), ("damage", "damage"), ("scale", "size")):
        if lv[key] != 1:
            rules.append("%s x%g" % (name, lv[key]))
    return ", ".join(rules) or "-"


def items_text(stage, lv):
    out = []
    for frame, _x, _y, depth, scale in item_entries(cat.STAGES[stage][1], lv):
        name = frame[:-4]
        default = (cat.SHARED_FRAMES.get(frame) or cat.ITEM_FRAMES[cat.STAGES[stage][1]][frame])[2]
        extra = []
        if scale < 0:
            extra.append("mirrored")
        if depth != default and frame != cat.CHRYSALIS:
            extra.append("depth %d" % depth)
        out.append(name + (" (%s)" % ", ".join(extra) if extra else ""))
    return ", ".join(out)


def page():
    others = ["`lvl_%d_%d`" % (s, i) for s, levels in enumerate(design.STAGES) for i, lv in enumerate(levels)
              if any(k == cat.HUMAN for k, _n in lv["monsters"]) and (s, i) not in PRECISE_HIT_LEVELS]
    intro = rewrap_bullet(INTRO, "- **Rising difficulty.**", health_figures=health_figures(),
                          pause_figures=pause_figures(), hell_factors=hell_factors())
    lines = [intro.format(other_humans=", ".join(others[:-1]) + " and " + others[-1])]
    for stage, levels in enumerate(design.STAGES):
        name, sheet, track, backgrounds = cat.STAGES[stage]
        lines.append("## Stage %d: %s\n" % (stage + 1, name))
        lines.append("%s Backgrounds %s, item sheet \"%s\", track \"%s\".\n" % (
            STAGE_NOTES[stage], ", ".join('"%s"' % b for b in backgrounds), sheet, track))
        lines.append("| File | Level | Creatures | Rules | Band | Pause (ms) | Prize | Music | Background | Items "
                     "| Intent |")
        lines.append("|---|---|---|---|---|---|---:|---|---|---|---|")
        for index, lv in enumerate(levels):
            weights = bool(lv["bosses"] or lv["timer"])
            creatures = creature_list(lv["monsters"], weights) + (schedule_text(lv["bosses"]) if lv["bosses"] else "")
            lines.append("| lvl_%d_%d | %d. %s | %s | %s | %d-%d | %d-%d | %s | %s | %s | %s | %s |" % (
                stage, index, index + 1, lv["title"], creatures, rules_text(stage, index, lv), lv["band"][0],
                lv["band"][1], lv["pause"][0], lv["pause"][1], economy.money(lv["prize"]),
                music_of(stage, lv), lv["bg"][-2:], items_text(stage, lv), lv["intent"]))
        lines.append("\nSentences before play (English; Spanish and Catalan in the files):\n")
        for index, lv in enumerate(levels):
            if lv["say"]:
                lines.append("- lvl_%d_%d: %s" % (stage, index, " / ".join(s[0] for s in lv["say"])))
        lines.append("")

    per_level = economy.read_levels(os.path.join(REPO, "Resources"))
    prize_share = round(100 * sum(r[4] for r in per_level) / sum(r[3] + r[4] for r in per_level))
    lines.append("## Economy\n")
    # the first paragraph carries the catalogue's rewards, so it is wrapped here
    lines.append(textwrap.fill(" ".join("""\
Money comes from two sources: each creature killed pays its reward ({reward_figures}; humans and
chrysalises nothing), kept even when the level is lost, and a won level pays
its prize, on every win. The prize grows from 200 to 10,000 and makes {prize_share} %
of a first run's money, so winning matters more than grinding; the kills pay
for the retries.""".split()).format(prize_share=prize_share, reward_figures=reward_figures()), 79) + "\n")
    lines.append("""\
The plan: during the graveyard the grenade (hinted at in level 5), the rifle's
first upgrade and three grenades per level; in the city an air strike (the
bombardment), the rifle's faster reload and the missile launcher; in the
carnival the missile launcher's three shots for the clowns and the minigun;
in hell the assault rifle, the napalm bomb and the assault rifle's upgrade.
The shotgun, the SMG, the plasma gun, the time grenade, the nuclear weapons
and the dearest upgrades are left for replays (a won level pays its prize
again) and the endless mode. The SMG and the time grenade were in the plan
until the balance run played each purchase with and without it: the city's
first levels were won at full health without the SMG, and its money buys the
rifle's faster reload five levels sooner; hell was harder with the time
grenade than with the missile launcher it takes the slot of.

Figures below are computed by `tools/levels/economy.py` from the level files
and the game's rewards and prices, for a player who wins every level once and
kills every creature; timed and boss levels are estimated (creatures at the
mean pause for the whole time, and until 30 s after the last scheduled
creature). A player who lets some creatures through earns a little less: the
plan leaves some money over at the end of every stage for that.
""")
    lines.extend(economy.tables(os.path.join(REPO, "Resources")))
    lines.append("""
## Balance, as played

`./hs tool balance` (`hollowstrike-tool balance`, options in
`tools/hstool/CmdBalance.cpp`) has the automatic player play every level 20
times, from seeds 1 to 20, with the equipment the plan owns when the level
starts (`tools/levels/loadout.txt`, written by `economy.py --loadout --write`:
a purchase is made once 80 % of the kill money and the prizes so far pay for
it, not before its stage; of what is owned the player carries, on each
level, the normal weapon that puts that level's creatures down fastest, by
whole shots per creature, the share of shots that hit there, reloads, the big
ones weighed ten times, a spread shot counted twice but never where people
cross, and the special weapon worth most there, in blast damage or in the
shooting a freeze buys; the air strike is the last one
bought). The player waits a quarter of a second before its first shot at a
new target and spreads its aim so that about 80 % of its shots hit on the open
board, more in darkness and under poison. `--page docs/level-design.md`
writes the tables below between their markers; this page's generator keeps
them as they are.

Targets: every level won at least 90 % of the time; the stars fall within a
stage and its finale is its hardest level; past the tutorials (stage 1,
levels 1 to 5) no level leaves the player idle (no creature on screen to aim
at) for most of its time; every planned purchase makes the levels it is
bought for easier.

### Campaign
""")
    lines.append(kept_section("campaign"))
    lines.append("""
### What each purchase changes

Each purchase on the levels it is bought for: the first three it is carried
in (owned, and what the player carries there differs without it) and the
finale of that stage when it is carried there, each played 20 times with and
without it from the same seeds. Time to kill is how long a creature stays in
sight before it falls, on average; idle is the share of the time with no
creature to aim at. A purchase makes its levels easier when it wins at least
5 % more of the plays, leaves at least 2 % more health, or kills 5 % sooner,
and none of the three is as much worse.
""")
    lines.append(kept_section("purchases"))
    lines.append("""
### Endless mode

Endless levels 1 to 30, 20 plays each from seeds 1 to 20, with everything the
plan buys.
""")
    lines.append(kept_section("endless"))
    lines.append("""
## The level checker

`hollowstrike-tool check-level FILE... [--resources DIR]` reads each file as
the game does and prints every fault on its own line, naming the file and the
key, for example `lvl_0_3.plist: "prize": missing required key`; it exits with
1 when any file has a fault (2 on a usage error). It reports:

- a required key missing, any key of the wrong type (integers for positions,
  pauses, prize, kinds and item coordinates; numbers for probabilities,
  schedule entries, the timer and the factors; booleans for the rules), a key
  the game does not know (a misspelt rule would be silently ignored), and what
  the property-list reader itself notes (a duplicate key, a number it cannot
  read), with its line;
- `"dialogs"` without `"en"`, `"es"` or `"ca"`, sentences that are not
  strings or are empty, and languages with different numbers of sentences;
- a band whose upper position is below the lower one or outside the layout,
  and a band where no foot line is clear of the items, by the spawn draw's
  rule (band + y > item y and y < item y + depth, the chrysalis counting
  with depth -1; a height counts as clear only if it also is with the items
  half a point higher, as on canvases whose height differs from 640 by an odd
  number), with the widest depth band of the kinds the level sends (random
  and scheduled, scaled by `"monstersScale"`), and, in a level the endless mode
  may borrow, with the boss zombie's band;
- a maximum pause below the minimum, a negative minimum;
- a scheduled creature whose foot line is inside an item's footprint for its
  depth band (scaled by `"monstersScale"`);
- a boss level without a schedule, a schedule in a level that is not a boss
  level, delays that fall, a boss or timed level without a kind of positive
  weight, a normal level that sends nothing to fight, a boss level that is
  also timed, a timer that is neither positive nor -1, factors that are not
  positive;
- a listed or scheduled kind outside 1-11, negative or fractional
  probabilities, an item of scale 0;
- names of the background, item sheet and music that are not plain file
  names (a folder in the name would read outside the resource folders) or
  that carry the extension the game adds;
- with `--resources`: a background, item sheet, item frame (and the crucifix's
  hanging body), or music that the built tree does not hold, and a rune level
  whose band is lower than the rune. Content of a kind the tree holds nothing
  of yet (no background sheets at all, say) is skipped with a note.
""")
    return "\n".join(lines)


def kept_section(name):
    """A table the balance command writes into the page, kept as the page has it, with its markers."""
    open_mark, close_mark = "<!-- balance %s -->\n" % name, "<!-- /balance %s -->" % name
    body = "(not run yet)\n"
    try:
        with open(PAGE, encoding="utf-8") as f:
            text = f.read()
        a, b = text.find(open_mark), text.find(close_mark)
        if a >= 0 and b > a:
            body = text[a + len(open_mark):b]
    except OSError:
        pass
    return open_mark + body + close_mark


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    text = page()
    if args.check:
        try:
            with open(PAGE, encoding="utf-8") as f:
                current = f.read()
        except OSError:
            current = None
        if current != text:
            print("design_page: docs/level-design.md is out of date (run tools/levels/design_page.py)",
                  file=sys.stderr)
            return 1
        print("design_page: docs/level-design.md is current")
        return 0
    with open(PAGE, "w", encoding="utf-8") as f:
        f.write(text)
    print("design_page: wrote %s" % PAGE)
    return 0


if __name__ == "__main__":
    sys.exit(main())
