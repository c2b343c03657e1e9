"""Pair kerning read from a font file: the GPOS 'kern' feature, else the old 'kern' table.

Only horizontal advance adjustments of pairs of the characters we export are
kept (values in font units); the caller scales and rounds them.
"""

from fontTools.ttLib import TTFont


def _pair_lookups(gpos):
    """Lookup indices used by the 'kern' feature of the GPOS table."""
    if gpos is None or gpos.FeatureList is None or gpos.LookupList is None:
        return []
    indices = set()
    for rec in gpos.FeatureList.FeatureRecord:
        if rec.FeatureTag == "kern":
            indices.update(rec.Feature.LookupListIndex)
    return sorted(indices)


def _subtables(lookup):
    for sub in lookup.SubTable:
        if lookup.LookupType == 9:  # extension: the real subtable sits inside
            if sub.ExtensionLookupType != 2:
                continue
            sub = sub.ExtSubTable
        elif lookup.LookupType != 2:
            continue
        yield sub


def _x_advance(value):
    return getattr(value, "XAdvance", 0) or 0 if value is not None else 0


def _gpos_pairs(font, glyphs):
    """glyphs: glyph name -> char. Returns {(left char, right char): units}."""
    gpos = font["GPOS"].table if "GPOS" in font else None
    pairs = {}
    for index in _pair_lookups(gpos):
        lookup = gpos.LookupList.Lookup[index]
        for sub in _subtables(lookup):
            coverage = sub.Coverage.glyphs
            if sub.Format == 1:
                for i, first in enumerate(coverage):
                    if first not in glyphs or i >= len(sub.PairSet):
                        continue
                    for rec in sub.PairSet[i].PairValueRecord:
                        if rec.SecondGlyph not in glyphs:
                            continue
                        key = (glyphs[first], glyphs[rec.SecondGlyph])
                        # The first subtable that covers a pair decides it.
                        if key not in pairs:
                            pairs[key] = _x_advance(rec.Value1)
            elif sub.Format == 2:
                class1 = sub.ClassDef1.classDefs if sub.ClassDef1 else {}
                class2 = sub.ClassDef2.classDefs if sub.ClassDef2 else {}
                covered = set(coverage)
                for first, c1 in glyphs.items():
                    if first not in covered:
                        continue
                    row = sub.Class1Record[class1.get(first, 0)].Class2Record
                    for second, c2 in glyphs.items():
                        key = (c1, c2)
                        if key in pairs:
                            continue
                        value = _x_advance(row[class2.get(second, 0)].Value1)
                        if value:
                            pairs[key] = value
    return pairs


def _kern_table_pairs(font, glyphs):
    pairs = {}
    if "kern" not in font:
        return pairs
    for table in font["kern"].kernTables:
        if getattr(table, "format", 0) != 0 or not hasattr(table, "kernTable"):
            continue
        for (left, right), value in table.kernTable.items():
            if left in glyphs and right in glyphs:
                pairs.setdefault((glyphs[left], glyphs[right]), value)
    return pairs


def read_pairs(path, chars):
    """Kerning of the pairs among `chars`: ({(a, b): units}, units per em)."""
    font = TTFont(path, lazy=True)
    cmap = font.getBestCmap() or {}
    glyphs = {}
    for ch in chars:
        name = cmap.get(ord(ch))
        if name is not None and name not in glyphs:
            glyphs[name] = ch
    pairs = _gpos_pairs(font, glyphs)
    if not pairs:
        pairs = _kern_table_pairs(font, glyphs)
    units = font["head"].unitsPerEm
    return {k: v for k, v in pairs.items() if v}, units


def cmap_chars(path):
    """The set of characters a font maps to a glyph."""
    font = TTFont(path, lazy=True)
    return {chr(c) for c in (font.getBestCmap() or {})}
