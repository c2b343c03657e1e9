"""The characters every game font must hold, and the optional extras.

The game's texts are written in English, Spanish and Catalan. Besides ASCII
they use the accented letters of both Iberian languages, the Catalan middle
dot of "l·l", the Spanish opening marks, guillemets, curly quotes, dashes,
the ellipsis and the euro sign. Every font carries the whole Latin-1 block so
that level files written by hand never meet a missing letter.
"""

ASCII = "".join(chr(c) for c in range(0x20, 0x7F))

# Letters and signs the three languages need beyond ASCII.
IBERIAN = "áéíóúàèòïüñçÁÉÍÓÚÀÈÒÏÜÑÇ·¡¿«»"
PUNCTUATION = "\u2018\u2019\u201C\u201D\u2013\u2014\u2026\u20AC"

REQUIRED = ASCII + IBERIAN + PUNCTUATION

# The rest of Latin-1 (no-break space included) and a few signs that
# hand-written texts tend to pick up; taken when the face has them.
LATIN1 = "".join(chr(c) for c in range(0xA0, 0x100))
EXTRAS = "\u013F\u0140\u201A\u201E\u2022\u2039\u203A\u2030\u2122\u2032\u2033"


def required_set():
    return sorted(set(REQUIRED), key=ord)


def wanted_set():
    """Required characters first, then the optional ones, each once, by code point."""
    return sorted(set(REQUIRED + LATIN1 + EXTRAS), key=ord)
