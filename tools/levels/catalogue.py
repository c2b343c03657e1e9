"""Fixed figures the level design is built on: the creatures (read from the
creature catalogue, Resources/creatures.plist), the scenery frames of
docs/content-catalogue.md, the music tracks and the Armory's prices.

The Armory's prices are the game's own numbers written down once so that the
generator and the economy table agree with the game; change them here when
the game changes. Creature figures change in the catalogue file only.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "catalogue"))
import creature_catalogue  # noqa: E402

# The numbers level files name the creature kinds by (the file format's own,
# fixed like the game's MonsterType); the catalogue says which kind each is.
RISING_ZOMBIE = 1
ZOMBIE = 2
WEREWOLF = 3
BOSS_ZOMBIE = 4
SKELETON = 5
HUMAN = 6
NURSE = 7
DEFORMED = 8
CONTORTIONIST = 9
CLOWN = 10
DEMON = 11

CATALOGUE = creature_catalogue.load()


class Creature:
    """The figures of one level-file number; a number with two figures (humans) takes the widest band."""

    def __init__(self, number, kinds):
        first = kinds[0]
        self.kind = number
        self.name = first.name
        self.health = first.health  # before the level's health factor
        self.damage = first.damage  # health the player loses when it gets through
        self.reward = first.reward  # money for a kill
        self.band = max(k.depth_band for k in kinds)  # depth band kept clear of scenery, at full size
        self.splits = first.splits


CREATURES = {n: Creature(n, CATALOGUE.by_type(n)) for n in CATALOGUE.types()}
for _n in range(RISING_ZOMBIE, DEMON + 1):
    if _n not in CREATURES:
        raise SystemExit("%s names no creature of number %d" % (CATALOGUE.path, _n))

# A creature that splits instead of dying leaves a twin that splits one time fewer: 2 ** splits kills
# (and rewards) in all.
KILLS_PER_CREATURE = {n: 2 ** c.splits for n, c in CREATURES.items() if c.splits}

# Scenery frames: (width, height) in points and the suggested footprint depth.
ITEM_FRAMES = {
    "items_graveyard": {
        "tombstone1.png": (70, 90, 20),
        "tombstone2.png": (60, 110, 20),
        "tombstone3.png": (110, 70, 25),
        "cross1.png": (60, 120, 15),
        "deadTree.png": (180, 260, 30),
        "fence.png": (240, 90, 15),
        "angelStatue.png": (90, 170, 30),
    },
    "items_city": {
        "wreckedCar1.png": (240, 110, 45),
        "wreckedCar2.png": (220, 120, 45),
        "barrel.png": (55, 75, 20),
        "rubble.png": (160, 70, 30),
        "streetLamp.png": (60, 260, 15),
        "hospitalBed.png": (180, 90, 40),
        "wheelchair.png": (80, 90, 25),
        "barricade.png": (200, 80, 20),
    },
    "items_carnival": {
        "booth.png": (200, 180, 50),
        "ticketBooth.png": (110, 170, 40),
        "crate.png": (80, 70, 25),
        "hayBale.png": (110, 60, 25),
        "carouselHorse.png": (100, 160, 25),
        "balloons.png": (70, 180, 10),
        "clownCutout.png": (90, 170, 15),
    },
    "items_hell": {
        "rock1.png": (140, 90, 35),
        "rock2.png": (90, 130, 30),
        "spikes.png": (150, 80, 25),
        "bones.png": (120, 50, 20),
        "skullPile.png": (110, 80, 30),
        "brazier.png": (70, 140, 20),
        "chainPost.png": (60, 200, 15),
    },
}
# In every item sheet.
SHARED_FRAMES = {
    "crucifix.png": (120, 230, 30),
    "crisalida.png": (80, 120, -1),
}
CHRYSALIS = "crisalida.png"
CRUCIFIX = "crucifix.png"

BACKGROUNDS = ["background_%02d" % n for n in range(1, 17)]
MUSIC = ["bgm_graveyard", "bgm_city", "bgm_carnival", "bgm_hell", "bgm_boss", "bgm_conga", "bgm_survival"]

STAGES = [
    # (name, item sheet, stage music, backgrounds of the stage)
    ("Graveyard", "items_graveyard", "bgm_graveyard", BACKGROUNDS[0:4]),
    ("City and hospital", "items_city", "bgm_city", BACKGROUNDS[4:8]),
    ("Carnival", "items_carnival", "bgm_carnival", BACKGROUNDS[8:12]),
    ("Hell", "items_hell", "bgm_hell", BACKGROUNDS[12:16]),
]

# The Armory: purchase price, then the three upgrades.
WEAPON_PRICES = {
    "Rifle": (0, 4000, 10000, 20000),
    "Shotgun": (2500, 5000, 12500, 30000),
    "Assault rifle": (30000, 50000, 100000, 150000),
    "SMG": (10000, 15000, 35000, 60000),
    "Minigun": (40000, 80000, 120000, 160000),
    "Plasma gun": (80000, 120000, 150000, 200000),
}
SPECIAL_WEAPON_PRICES = {
    "Grenade": (2500, 3500, 10000, 10500),
    "Missile launcher": (5000, 10000, 20000, 30000),
    "Napalm grenade": (12000, 6000, 15000, 30000),
    "Time grenade": (10000, 15000, 25000, 50000),
    "Nuclear grenade": (50000, 100000, 150000, 300000),
}
SPECIAL_SKILL_PRICES = {
    "Bombardment": (15000, 25000, 50000, 80000),
    "Napalm bomb": (20000, 35000, 70000, 95000),
    "Nuclear bomb": (150000, 300000, 500000, 999999),
}
ALL_PRICES = {**WEAPON_PRICES, **SPECIAL_WEAPON_PRICES, **SPECIAL_SKILL_PRICES}
