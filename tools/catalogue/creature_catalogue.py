"""The creature catalogue (Resources/creatures.plist) for the Python tools.

The same file the game and hollowstrike-tool read: kind names, level-file
numbers, picture names and animations, walking style and figures. The level
generator, the art generators and the content tests take every creature fact
from here, so a change to the file reaches all of them.

    import creature_catalogue
    cat = creature_catalogue.load()          # the repository's file
    cat.by_name("zombie").frames("walk")     # ["zombie1.png", ..., "zombie8.png"]
"""
import os
import plistlib
import re

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_PATH = os.path.join(HERE, "..", "..", "Resources", "creatures.plist")
# Overrides the default file (tests point the tools at an edited copy).
PATH_VARIABLE = "HS_CREATURES"

_RANGE = re.compile(r"^(.*)\{(\d+)\.\.(\d+)\}(.*)$")


class CatalogueError(ValueError):
    pass


def expand_frames(pattern):
    """ "zombie{1..3}.png x.png" -> ["zombie1.png", "zombie2.png", "zombie3.png", "x.png"]."""
    out = []
    for token in pattern.split():
        m = _RANGE.match(token)
        if not m:
            if "{" in token or "}" in token:
                raise CatalogueError("malformed frame pattern %r" % token)
            out.append(token)
            continue
        prefix, a, b, suffix = m.group(1), int(m.group(2)), int(m.group(3)), m.group(4)
        if b < a or "{" in prefix + suffix:
            raise CatalogueError("malformed frame pattern %r" % token)
        out += ["%s%d%s" % (prefix, i, suffix) for i in range(a, b + 1)]
    return out


def picture_prefix(frame):
    """The picture family of a frame: "zombiedeath3.png" -> "zombiedeath"."""
    return re.sub(r"\d*\.png$", "", frame)


class Animation:
    def __init__(self, name, entry):
        self.name = name
        self.frames = expand_frames(entry["frames"])  # in play order, repeats included
        self.delay = float(entry["delay"])
        self.width_scaled = bool(entry.get("widthScaled", False))
        if not self.frames:
            raise CatalogueError("animation %r has no frames" % name)

    def unique(self):
        """The pictures the animation needs, each once, in first-use order."""
        return list(dict.fromkeys(self.frames))


class Kind:
    def __init__(self, entry):
        try:
            self.name = entry["name"]
            self.class_name = entry["class"]
            self.types = [int(t) for t in entry["types"]]
            self.walking = entry["walking"]
            self.sheet = entry["sheet"]
            self.first_frame = entry["firstFrame"]
            self.rising_first_frame = entry.get("risingFirstFrame")
            self.animations = {n: Animation(n, a) for n, a in entry["animations"].items()}
            step = entry["step"]
            self.step = float(step["base"])
            self.step_random = int(step.get("random", 0))
            self.step_width_scaled = bool(step.get("widthScaled", False))
            self.damage = int(entry["damage"])
            self.health = int(entry["health"])
            self.depth_band = int(entry["depthBand"])
            self.reward = int(entry["reward"])
            self.human = bool(entry.get("human", False))
            self.health_bar = bool(entry.get("healthBar", True))
            self.revives = int(entry.get("revives", 0))
            self.splits = int(entry.get("splits", 0))
        except (KeyError, TypeError, ValueError) as e:
            raise CatalogueError("kind %r: %s" % (entry.get("name", "?") if isinstance(entry, dict) else "?", e))

    def animation(self, name):
        return self.animations[name]

    def frames(self, animation):
        """The distinct pictures of one animation ("walk", "death", ...)."""
        return self.animations[animation].unique()

    def all_frames(self):
        """Every picture of the kind, first frames included, each once."""
        out = [self.first_frame] + ([self.rising_first_frame] if self.rising_first_frame else [])
        for a in self.animations.values():
            out += a.frames
        return list(dict.fromkeys(out))

    def picture_groups(self):
        """Frames by picture family ("zombie", "zombieborn", ...): each family shares one frame size."""
        groups = {}
        for f in self.all_frames():
            groups.setdefault(picture_prefix(f), []).append(f)
        return groups


class Catalogue:
    def __init__(self, root, path):
        self.path = path
        if not isinstance(root, dict) or not isinstance(root.get("kinds"), list) or not root["kinds"]:
            raise CatalogueError("%s: \"kinds\": a non-empty array of creature kinds is needed" % path)
        self.kinds = [Kind(k) for k in root["kinds"]]
        names = [k.name for k in self.kinds]
        if len(set(names)) != len(names):
            raise CatalogueError("%s: a kind name is used twice" % path)

    def by_name(self, name):
        for k in self.kinds:
            if k.name == name:
                return k
        raise KeyError(name)

    def by_type(self, number):
        """Every kind the level-file number names (two figures for humans)."""
        return [k for k in self.kinds if number in k.types]

    def by_class(self, class_name):
        return [k for k in self.kinds if k.class_name == class_name]

    def types(self):
        """The level-file numbers that name a creature, in ascending order."""
        return sorted({t for k in self.kinds for t in k.types})

    def depth_band(self, number):
        """The widest depth band of the kinds a level-file number may create; 0 for no creature."""
        return max((k.depth_band for k in self.by_type(number)), default=0)

    def sheets(self):
        return list(dict.fromkeys(k.sheet for k in self.kinds))


def load(path=None):
    path = path or os.environ.get(PATH_VARIABLE) or DEFAULT_PATH
    with open(path, "rb") as f:
        try:
            root = plistlib.load(f)
        except Exception as e:  # plistlib raises several kinds on a malformed file
            raise CatalogueError("%s: not a property list (%s)" % (path, e))
    return Catalogue(root, path)
