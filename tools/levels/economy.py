#!/usr/bin/python3
"""Prints the economy of the campaign as Markdown tables for
docs/level-design.md: the money a player who wins every level once earns, per
level and by the end of each stage, against the planned Armory purchases.

    economy.py [--resources DIR]   (default: Resources/ of the repository)
    economy.py --loadout [--write]  the planned purchases and how many of them
                                    the player owns at the start of each level,
                                    and what is carried on each, for the balance run
                                    (tools/levels/loadout.txt; --check: exit 1 when
                                    that file is out of date)

It reads the level files themselves, with the creatures' rewards and the
Armory's prices of catalogue.py. Money of a level = rewards of the creatures
killed + the prize. Assumptions:
- normal level: every creature is killed (a deformed pays twice: it splits);
- timed level: creatures come every (min + max) / 2 ms from the first frame
  for the whole time, drawn by weight; skeletons pay nothing there (they
  always get up again), humans never pay;
- boss level: every scheduled creature is killed, and random ones keep coming
  at the mean pause until 30 s after the last scheduled one.
"""

import argparse
import os
import plistlib
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import catalogue as cat  # noqa: E402
import design  # noqa: E402

REPO = os.path.dirname(os.path.dirname(HERE))
BOSS_TAIL_MS = 30000


def reward(kind, timed=False):
    if timed and kind == cat.SKELETON:
        return 0
    return cat.CREATURES[kind].reward * cat.KILLS_PER_CREATURE.get(kind, 1)


def mean_reward(entries, timed):
    total = sum(int(e["probability"]) for e in entries)
    if total == 0:
        return 0.0
    return sum(int(e["probability"]) * reward(e["type"], timed) for e in entries) / total


def level_money(lv):
    """(money from kills, prize, kind of level) for one level file."""
    entries = lv["monstersType"]
    mean_pause = (lv["minTimeBetweenMonsters"] + lv["maxTimeBetweenMonsters"]) / 2
    if lv["bossMode"]:
        scheduled = sum(reward(b["type"]) for b in lv["bossesType"])
        phase = max(b["delay"] for b in lv["bossesType"]) + BOSS_TAIL_MS
        sent = int(phase // mean_pause) + 1
        return scheduled + round(sent * mean_reward(entries, False)), lv["prize"], "boss"
    timer = lv.get("timerModeTime", -1)
    if timer > -1:
        sent = int(timer * 1000 // mean_pause) + 1
        return round(sent * mean_reward(entries, True)), lv["prize"], "timed"
    kills = sum(int(e["probability"]) * reward(e["type"]) for e in entries)
    return kills, lv["prize"], "normal"


def price(item, step):
    return cat.ALL_PRICES[item][step]


def step_name(item, step):
    return item if step == 0 else "%s upgrade %d" % (item, step)


def money(n):
    return "{:,}".format(n)


def read_levels(resources):
    """(stage, level, kind, kills, prize) of the 80 level files."""
    per_level = []
    for stage in range(4):
        for level in range(20):
            with open(os.path.join(resources, "lvl_%d_%d.plist" % (stage, level)), "rb") as f:
                lv = plistlib.load(f)
            kills, prize, kind = level_money(lv)
            per_level.append((stage, level, kind, kills, prize))
    return per_level


def tables(resources, heading="###"):
    """The economy tables as Markdown lines; a plan that overspends is an error."""
    per_level = read_levels(resources)
    out = []
    p = out.append

    p("%s Money per level\n" % heading)
    p("| Level | Title | Kind | Kills | Prize | Total | Running total |")
    p("|---|---|---|---:|---:|---:|---:|")
    running = 0
    for stage, level, kind, kills, prize in per_level:
        running += kills + prize
        title = design.STAGES[stage][level]["title"]
        p("| lvl_%d_%d | %s | %s | %s | %s | %s | %s |" % (stage, level, title, kind, money(kills), money(prize),
                                                          money(kills + prize), money(running)))

    p("\n%s By the end of each stage\n" % heading)
    p("| Stage | Kills | Prizes | Earned in the stage | Earned in all | Planned purchases | Spent in all | Left over |")
    p("|---|---:|---:|---:|---:|---|---:|---:|")
    earned_all = spent_all = 0
    for stage in range(4):
        rows = [r for r in per_level if r[0] == stage]
        kills = sum(r[3] for r in rows)
        prizes = sum(r[4] for r in rows)
        earned_all += kills + prizes
        plan = [(item, step) for s, item, step in design.PLAN if s == stage]
        spent_all += sum(price(item, step) for item, step in plan)
        bought = ", ".join("%s (%s)" % (step_name(item, step), money(price(item, step))) for item, step in plan)
        p("| %d %s | %s | %s | %s | %s | %s | %s | %s |" % (
            stage + 1, cat.STAGES[stage][0], money(kills), money(prizes), money(kills + prizes),
            money(earned_all), bought, money(spent_all), money(earned_all - spent_all)))
        if earned_all < spent_all:
            raise ValueError("the plan overspends by the end of stage %d" % (stage + 1))

    p("\n%s When each planned purchase is affordable\n" % heading)
    p("| Purchase | Price | Planned spending so far | Affordable after |")
    p("|---|---:|---:|---|")
    cost = 0
    for stage, item, step in design.PLAN:
        cost += price(item, step)
        running, when = 0, None
        for s, level, _kind, kills, prize in per_level:
            running += kills + prize
            if running >= cost:
                when = (s, level)
                break
        if when is None or when[0] > stage:
            raise ValueError("%s is not affordable during stage %d" % (step_name(item, step), stage + 1))
        p("| %s | %s | %s | lvl_%d_%d |" % (step_name(item, step), money(price(item, step)), money(cost), *when))

    planned = {(item, step) for _s, item, step in design.PLAN}
    rest = [(item, step) for item, prices in cat.ALL_PRICES.items() for step in range(4)
            if prices[step] > 0 and (item, step) not in planned]
    total_rest = sum(price(item, step) for item, step in rest)
    p("\n%s Left for replays and the endless mode\n" % heading)
    p("Everything else in the Armory costs %s in all, about %d times what one run through the campaign earns. "
      "The dearest steps:\n" % (money(total_rest), round(total_rest / earned_all)))
    for item, step in sorted(rest, key=lambda r: -price(*r))[:8]:
        p("- %s: %s" % (step_name(item, step), money(price(item, step))))
    return out


# The game's type numbers of the Armory's items (EquipmentTypes.h): slot and number.
EQUIPMENT_TYPES = {
    "Rifle": ("weapon", 1), "Shotgun": ("weapon", 2), "Assault rifle": ("weapon", 3), "SMG": ("weapon", 4),
    "Minigun": ("weapon", 5), "Plasma gun": ("weapon", 6),
    "Grenade": ("special", 1), "Missile launcher": ("special", 2), "Napalm grenade": ("special", 3),
    "Time grenade": ("special", 4), "Nuclear grenade": ("special", 5),
    "Bombardment": ("skill", 1), "Napalm bomb": ("skill", 2), "Nuclear bomb": ("skill", 3),
}
# The player the plan is made for kills most, not all: the share of the kill money it counts on.
KILL_SHARE = 0.8
LOADOUT = os.path.join(HERE, "loadout.txt")


def owned_counts(per_level):
    """How many planned purchases (in plan order) are owned at the start of each level: a purchase
    is made as soon as the money earned so far (prizes, and KILL_SHARE of the kills) pays for it
    and everything before it, and not before its stage."""
    counts = []
    earned = 0.0
    owned = 0
    cost = 0
    for stage, _level, _kind, kills, prize in per_level:
        while owned < len(design.PLAN) and design.PLAN[owned][0] <= stage and \
                earned >= cost + price(design.PLAN[owned][1], design.PLAN[owned][2]):
            cost += price(design.PLAN[owned][1], design.PLAN[owned][2])
            owned += 1
        counts.append(owned)
        earned += KILL_SHARE * kills + prize
    return counts


# The Armory's figures the carry rule weighs (the game's weapon tables; the catalogue fixes them).
# Normal weapons by upgrade: (damage, shots per load, reload s, automatic interval s or 0, spread).
WEAPON_FIGURES = {
    "Rifle": [(10, 1, 1.0, 0, False), (15, 1, 0.8, 0, False), (15, 1, 0.5, 0, False), (20, 1, 0.5, 0, False)],
    "Shotgun": [(8, 2, 3.0, 0, True), (9, 2, 2.5, 0, True), (12, 2, 2.5, 0, True), (12, 2, 2.0, 0, True)],
    "Assault rifle": [(15, 12, 2.0, 0, False), (20, 12, 2.0, 0, False), (20, 16, 2.0, 0, False),
                      (20, 16, 1.5, 0, False)],
    "SMG": [(5, 32, 2.0, 0.2, False), (6, 35, 2.0, 0.2, False), (8, 35, 2.0, 0.2, False),
            (8, 40, 2.0, 0.2, False)],
    "Minigun": [(8, 50, 5.0, 0.1, False), (13, 50, 5.0, 0.1, False), (13, 50, 4.0, 0.1, False),
                (13, 80, 4.0, 0.1, False)],
}
# Special weapons by upgrade: (damage, shots per level, freeze s).
SPECIAL_FIGURES = {
    "Grenade": [(50, 1, 0), (50, 3, 0), (100, 3, 0), (100, 3, 0)],
    "Missile launcher": [(100, 1, 0), (100, 3, 0), (150, 3, 0), (150, 3, 0)],
    "Time grenade": [(0, 1, 5), (0, 3, 5), (0, 3, 7), (0, 3, 9)],
}
PRESS_SECONDS = 2 / 60  # a single shot: a press and a release
# Share of precise shots that hit, as the balance run measures it: the open board, darkness,
# poison (the crosshair moves the other way). A spread shot's wide area nearly always hits,
# and most often more than one creature.
HIT_SHARE = {"open": 0.8, "dark": 0.6, "poison": 0.3, "dark and poison": 0.25}
SPREAD_HIT_SHARE = 0.95
SPREAD_CATCH = 2
HEAVY_HEALTH = 300
# A big one must fall before it walks through (a boss zombie kills on arrival): the time spent on
# each counts this many times more than on the small ones.
HEAVY_WEIGHT = 10


def level_creatures(lv):
    """[(kind, how many the level sends, health each)] of a level file, humans left out: the counts of
    a normal level; a timed or boss level sends by weight at the mean pause, as level_money counts."""
    entries = [e for e in lv["monstersType"] if e["probability"] > 0 and e["type"] != cat.HUMAN]
    mean_pause = (lv["minTimeBetweenMonsters"] + lv["maxTimeBetweenMonsters"]) / 2
    if lv["bossMode"]:
        sent = (max(b["delay"] for b in lv["bossesType"]) + BOSS_TAIL_MS) / mean_pause
    elif lv.get("timerModeTime", -1) > -1:
        sent = lv["timerModeTime"] * 1000 / mean_pause
    else:
        sent = None
    total = sum(e["probability"] for e in entries) or 1
    counts = [(e["type"], e["probability"] * (sent / total if sent else 1)) for e in entries]
    counts += [(b["type"], 1) for b in lv.get("bossesType", [])]
    factor = lv.get("monstersHealthIncrease", 1.0)
    return [(kind, n, cat.CREATURES[kind].health * factor) for kind, n in counts]


def weapon_seconds(lv, item, step):
    """Seconds the weapon takes, in all, to put down the level's creatures (the big ones weighed
    HEAVY_WEIGHT times): whole shots per creature (a shot's damage beyond the health is lost), the
    shots that miss, and the reloads."""
    damage, load, reload, interval, spread = WEAPON_FIGURES[item][step]
    if spread and any(e["type"] == cat.HUMAN and e["probability"] > 0 for e in lv["monstersType"]):
        return float("inf")  # the wide shot takes the people too
    light = "dark" if lv["darkLevel"] else "open"
    if lv["playerPoisoned"]:
        light = "poison" if light == "open" else "dark and poison"
    hit = SPREAD_HIT_SHARE if spread else HIT_SHARE[light]
    per_shot = ((interval or PRESS_SECONDS) * load + reload) / load
    seconds = 0.0
    for kind, count, health in level_creatures(lv):
        kills = cat.KILLS_PER_CREATURE.get(kind, 1) * (2 if kind == cat.SKELETON else 1)
        crowd = SPREAD_CATCH if spread and health < HEAVY_HEALTH else 1  # the big ones come alone
        weight = HEAVY_WEIGHT if health >= HEAVY_HEALTH else 1
        seconds += weight * count * kills * -(-int(round(health)) // damage) / hit * per_shot / crowd
    return seconds


def special_value(lv, item, step, weapon_dps):
    """Damage the special weapon is worth in the level: its blasts, or the shooting a freeze buys."""
    damage, shots, freeze = SPECIAL_FIGURES[item][step]
    if freeze:
        if any(e["type"] == cat.HUMAN and e["probability"] > 0 for e in lv["monstersType"]) or lv["crisalida"]:
            return 0.0  # the autoplayer keeps an all-reaching weapon for boards without innocents
        return shots * freeze * weapon_dps
    return shots * damage


def carried(lv, owned_items):
    """What the player carries on a level, of owned_items {name: best upgrade}: the normal weapon that
    puts the level's creatures down fastest, and the special weapon worth most there; the air strike
    is the last one bought (the balance run's default)."""
    weapons = {n: u for n, u in owned_items.items() if n in WEAPON_FIGURES}
    weapons.setdefault("Rifle", 0)
    weapon = min(weapons, key=lambda n: (weapon_seconds(lv, n, weapons[n]), n))
    damage, load, reload, interval, _spread = WEAPON_FIGURES[weapon][weapons[weapon]]
    dps = damage * load / ((interval or PRESS_SECONDS) * load + reload)
    specials = {n: u for n, u in owned_items.items() if n in SPECIAL_FIGURES}
    special = max(specials, key=lambda n: (special_value(lv, n, specials[n], dps), n)) if specials else None
    return weapon, special


def loadout_text(resources):
    per_level = read_levels(resources)
    out = ["# Written by tools/levels/economy.py --loadout --write from the plan of design.py and the",
           "# level files; read by hollowstrike-tool balance. A purchase is made once %d %% of the kill" %
           round(KILL_SHARE * 100),
           "# money and the prizes so far pay for it and all before it, not before its stage.",
           "# buy SLOT TYPE UPGRADE NAME (in plan order); owned STAGE LEVEL COUNT (zero-based)"]
    for _stage, item, step in design.PLAN:
        slot, number = EQUIPMENT_TYPES[item]
        out.append("buy %s %d %d %s" % (slot, number, step, step_name(item, step)))
    counts = owned_counts(per_level)
    for (stage, level, _kind, _kills, _prize), count in zip(per_level, counts):
        out.append("owned %d %d %d" % (stage, level, count))
    out.append("# carry STAGE LEVEL SLOT TYPE: of what is owned, the item carried in that slot there")
    for (stage, level, _kind, _kills, _prize), count in zip(per_level, counts):
        with open(os.path.join(resources, "lvl_%d_%d.plist" % (stage, level)), "rb") as f:
            lv = plistlib.load(f)
        owned_items = {"Rifle": 0}  # every player has it
        for _s, item, step in design.PLAN[:count]:
            if step == 0 or item in owned_items:
                owned_items[item] = max(owned_items.get(item, 0), step)
        weapon, special = carried(lv, owned_items)
        out.append("carry %d %d weapon %d" % (stage, level, EQUIPMENT_TYPES[weapon][1]))
        if special:
            out.append("carry %d %d special %d" % (stage, level, EQUIPMENT_TYPES[special][1]))
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--resources", default=os.path.join(REPO, "Resources"))
    ap.add_argument("--loadout", action="store_true")
    ap.add_argument("--write", action="store_true")
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    if args.loadout:
        text = loadout_text(args.resources)
        if args.check:
            with open(LOADOUT, encoding="utf-8") as f:
                if f.read() != text:
                    print("economy: %s is out of date (run economy.py --loadout --write)" % LOADOUT,
                          file=sys.stderr)
                    return 1
            return 0
        if args.write:
            with open(LOADOUT, "w", encoding="utf-8") as f:
                f.write(text)
        else:
            sys.stdout.write(text)
        return 0
    try:
        print("\n".join(tables(args.resources)))
    except ValueError as e:
        print("economy: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
