"""The one palette of the game. Every picture picks its colours from here.

Colours are (r, g, b) floats in 0..1. Dark colours keep a little red on
purpose: the pixel-exact hit test of creatures and scenery reads the red
channel, so even the ink has red in it.
"""


def _hex(h):
    h = h.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0)


_HEX = {
    # ink and outlines
    "ink": "#1a0b12",            # the outline of every creature and item
    "ink_soft": "#3a2230",       # inner lines, creases
    "ink_human": "#f4ecd8",      # the light outline that marks living humans
    "ink_human_inner": "#6b5a50",
    # night sky and fog (graveyard)
    "night_deep": "#0e0a1c",
    "night": "#1d1a3a",
    "night_blue": "#2b3a66",
    "fog": "#8a9ab8",
    "fog_light": "#c4cfe0",
    "moon": "#f2ecd0",
    "moon_glow": "#b8c4e8",
    "moon_red": "#c4382a",
    # earth, stone, wood
    "earth_dark": "#1f1614",
    "earth": "#3b2a22",
    "earth_light": "#5e4634",
    "grass_dead": "#4a4a2a",
    "grass_night": "#25301f",
    "stone_dark": "#3a3840",
    "stone": "#6a6670",
    "stone_light": "#9c98a0",
    "moss": "#4e5e2e",
    "wood_dark": "#2e1c12",
    "wood": "#5a3a22",
    "wood_light": "#8a6040",
    "rust": "#7a3a1c",
    "metal_dark": "#2c2e34",
    "metal": "#5c6068",
    "metal_light": "#a0a4ac",
    "gold": "#c89a3a",
    "gold_light": "#f0d070",
    # creature flesh: sickly, cold, rotten
    "rot": "#7c8a52",
    "rot_dark": "#4a5632",
    "rot_light": "#a8b47a",
    "corpse": "#8a8c84",
    "corpse_dark": "#55574f",
    "bruise": "#5a3a5e",
    "bone": "#e0d6b8",
    "bone_shadow": "#9a8e70",
    "bone_dark": "#5e5440",
    "fur": "#4a3a30",
    "fur_dark": "#2a1e1a",
    "fur_light": "#7a6450",
    "demon": "#8a1e1a",
    "demon_dark": "#4a0e10",
    "demon_light": "#c8442c",
    "chrysalis": "#c8b0d8",
    "chrysalis_dark": "#7a5a8e",
    "chrysalis_glow": "#f4e8ff",
    # living human colours: clean and bright
    "skin": "#f0c8a0",
    "skin_shadow": "#c8946c",
    "skin_dark": "#a06a48",
    "hair_brown": "#5a3418",
    "hair_blonde": "#e8c060",
    "shirt_white": "#f6f4ee",
    "shirt_blue": "#4a8ad8",
    "jeans": "#3a5a9a",
    "dress_red": "#e04040",
    "dress_yellow": "#f0c030",
    "nurse_white": "#e8eef0",
    "shoe": "#3a2a24",
    # cloth of the dead: faded, torn
    "rag": "#5a5448",
    "rag_dark": "#3a342c",
    "rag_blue": "#3e4a5a",
    "rag_red": "#6a2a28",
    "suit": "#2e2a34",
    # clown
    "clown_white": "#e8e4dc",
    "clown_red": "#c82828",
    "clown_blue": "#2a58a8",
    "clown_yellow": "#e8b828",
    "clown_green": "#3a9848",
    # blood
    "blood": "#9a0e12",
    "blood_dark": "#560608",
    "blood_bright": "#d8201c",
    # fire and light
    "fire_white": "#fff8d8",
    "fire_yellow": "#ffd84a",
    "fire_orange": "#ff8a1e",
    "fire_red": "#d8301a",
    "ember": "#7a1a0e",
    "smoke": "#3a3234",
    "smoke_light": "#6e6462",
    "plasma": "#6ae8ff",
    "plasma_core": "#e8fcff",
    "toxic": "#9ae83a",
    "rune": "#ff5a2a",
    "rune_glow": "#ffc060",
    "ice": "#a8d8ff",
    # stage moods
    "city_sky": "#2a1e22",
    "city_glow": "#d8602a",
    "concrete": "#5a5654",
    "concrete_dark": "#34302f",
    "brick": "#6a3228",
    "hospital_tile": "#9aa8a0",
    "hospital_green": "#5a7a6a",
    "siren_red": "#ff2a2a",
    "siren_blue": "#2a6aff",
    "carnival_sky": "#12241c",
    "carnival_green": "#4ac06a",
    "carnival_purple": "#5a2a6a",
    "canvas_red": "#a02a2a",
    "canvas_cream": "#e0d0a8",
    "bulb": "#ffe890",
    "hell_sky": "#2a0808",
    "hell_red": "#b0200e",
    "lava": "#ff6a10",
    "lava_dark": "#8a1e06",
    "basalt": "#1e1416",
    "basalt_light": "#3e2a2a",
    "flesh_wall": "#8a3a3a",
    "flesh_wall_dark": "#4a1a1e",
}

COLORS = {k: _hex(v) for k, v in _HEX.items()}


def rgb(name):
    """The colour called `name`, as (r, g, b)."""
    return COLORS[name]


def rgba(name, a=1.0):
    r, g, b = COLORS[name]
    return (r, g, b, a)


def mix(a, b, t):
    """Blend two colours (names or tuples): t = 0 gives a, 1 gives b."""
    ca = COLORS[a] if isinstance(a, str) else a
    cb = COLORS[b] if isinstance(b, str) else b
    return tuple(ca[i] + (cb[i] - ca[i]) * t for i in range(3))


def shade(c, f):
    """Darken (f < 1) or lighten (f > 1) a colour, keeping its hue."""
    c = COLORS[c] if isinstance(c, str) else c
    if f <= 1.0:
        return tuple(x * f for x in c[:3])
    t = min(1.0, f - 1.0)
    return tuple(x + (1.0 - x) * t for x in c[:3])


def col(c):
    """Accept a name, an (r,g,b) or an (r,g,b,a) and return a tuple."""
    return COLORS[c] if isinstance(c, str) else tuple(c)
