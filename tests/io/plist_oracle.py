#!/usr/bin/python3
"""Independent reference for the engine's property-list reader, built on
Python's plistlib.

  plist_oracle.py generate DIR   writes NAME.plist files (random trees written
                                 by plistlib, plus hand-written XML variants)
                                 and NAME.expected.json, plistlib's reading
  plist_oracle.py compare DIR    compares NAME.ours.json (the engine's reading)
                                 with NAME.expected.json, and checks that
                                 plistlib reads NAME.ours.plist (the engine's
                                 writer) back to the same tree

Trees are compared through a tagged JSON form:
  {"dict": [[key, v], ...]}  {"array": [v, ...]}  {"string": s}
  {"integer": "decimal digits"}  {"real": "text"}  {"bool": b}
  {"date": "YYYY-MM-DDTHH:MM:SSZ"}  {"data": "base64"}
"""
import base64
import datetime
import json
import math
import os
import plistlib
import random
import sys


def tagged(obj):
    if isinstance(obj, dict):
        return {"dict": [[k, tagged(v)] for k, v in obj.items()]}
    if isinstance(obj, list):
        return {"array": [tagged(v) for v in obj]}
    if isinstance(obj, bool):
        return {"bool": obj}
    if isinstance(obj, int):
        return {"integer": str(obj)}
    if isinstance(obj, float):
        return {"real": repr(obj)}
    if isinstance(obj, str):
        return {"string": obj}
    if isinstance(obj, datetime.datetime):
        return {"date": obj.strftime("%Y-%m-%dT%H:%M:%SZ")}
    if isinstance(obj, bytes):
        return {"data": base64.b64encode(obj).decode("ascii")}
    raise TypeError(type(obj))


STRINGS = [
    "", " ", "plain", "  leading and trailing  ", "tab\tinside", "line\nbreak",
    "a < b > c & d", "quotes \" and '", "]]> ends CDATA", "&amp; literally",
    "caf\u00e9", "\u4e2d\u6587", "\U0001F3AF target", "\u00a0nbsp", "{{1,2},{3,4}}",
    "zombie1.png", "x" * 300, "\u202e rtl", "semi;colon", "new\n\nlines\n",
]
INTS = [0, 1, -1, 7, 42, -42, 255, 2**31 - 1, -2**31, 2**31, 2**53 + 1,
        2**63 - 1, -2**63, 2**64 - 1, 10**18]
REALS = [0.0, -0.0, 0.1, -2.5, 1.0, 3.141592653589793, 1e300, -1e-300, 5e-324,
         1.7976931348623157e308, 1700000000.5, float("inf"), float("-inf"), 123456.789]


def random_leaf(rnd):
    kind = rnd.randrange(7)
    if kind == 0:
        return rnd.choice(STRINGS)
    if kind == 1:
        return rnd.choice(INTS) if rnd.random() < 0.6 else rnd.randint(-10**12, 10**12)
    if kind == 2:
        return rnd.choice(REALS) if rnd.random() < 0.6 else rnd.uniform(-1e6, 1e6)
    if kind == 3:
        return rnd.random() < 0.5
    if kind == 4:
        return datetime.datetime(rnd.randint(1970, 2100), rnd.randint(1, 12), rnd.randint(1, 28),
                                 rnd.randint(0, 23), rnd.randint(0, 59), rnd.randint(0, 59))
    if kind == 5:
        return bytes(rnd.randrange(256) for _ in range(rnd.randrange(0, 90)))
    return rnd.choice(STRINGS) + str(rnd.randrange(1000))


def random_tree(rnd, depth):
    if depth > 4 or rnd.random() < 0.25:
        return random_leaf(rnd)
    if rnd.random() < 0.5:
        return [random_tree(rnd, depth + 1) for _ in range(rnd.randrange(0, 6))]
    out = {}
    for _ in range(rnd.randrange(0, 7)):
        out[rnd.choice(STRINGS) + str(rnd.randrange(50))] = random_tree(rnd, depth + 1)
    return out


HEADER = '<?xml version="1.0" encoding="UTF-8"?>\n'
DOCTYPE = '<!DOCTYPE plist PUBLIC "-//X//DTD PLIST 1.0//EN" "PropertyList-1.0.dtd">\n'

# XML that plistlib's writer never produces but readers meet in hand-made files.
HANDWRITTEN = {
    "cdata_entities": '<plist version="1.0"><dict>'
        '<key>cdata</key><string><![CDATA[<not> & markup]]></string>'
        '<key>mixed</key><string>a<![CDATA[<b>]]>c&lt;d</string>'
        '<key>refs</key><string>&#65;&#x42;&#233;&#x1F600;&quot;&apos;</string>'
        '<key>k&amp;y</key><integer>1</integer></dict></plist>',
    "comments_and_pi": HEADER + DOCTYPE + '<!-- level 1 -->\n<plist version="1.0">\n<!-- c -->'
        '<dict><!-- before key --><key>a</key><!-- between --><integer>5</integer>'
        '<?pi target?><key>b</key><array><!-- x --><true/><false/></array></dict></plist>\n',
    "number_spacing": '<plist><dict>'
        '<key>lead0</key><integer>012</integer>'
        '<key>plus</key><integer>+12</integer>'
        '<key>spaced</key><integer>  7 \n</integer>'
        '<key>negzero</key><integer>-0</integer>'
        '<key>huge</key><integer>123456789012345678901234567890</integer>'
        '<key>hugeneg</key><integer>-98765432109876543210</integer>'
        '<key>r1</key><real> 2.5 </real>'
        '<key>r2</key><real>.5</real>'
        '<key>r3</key><real>5.</real>'
        '<key>r4</key><real>1e3</real>'
        '<key>r5</key><real>-1E-3</real>'
        '<key>r6</key><real>42</real>'
        '<key>r7</key><real>1e999</real>'
        '</dict></plist>',
    "empty_forms": '<plist><dict><key>s</key><string/><key>s2</key><string></string>'
        '<key>a</key><array/><key>d</key><dict/><key>a2</key><array></array>'
        '<key>data</key><data/><key></key><string>empty key</string></dict></plist>',
    "data_wrapped": '<plist><array><data>\n\tAAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8g\n'
        '\tISIjJCUmJygpKissLS4vMDEy\n</data><data>YQ==</data><data>YWI=</data>'
        '<data>YWJj</data></array></plist>',
    "whitespace_strings": '<plist><array><string>   </string><string>\n</string>'
        '<string>\ta\r\nb\rc</string></array></plist>',
    "duplicate_keys": '<plist><dict><key>a</key><integer>1</integer><key>b</key>'
        '<integer>2</integer><key>a</key><string>last</string></dict></plist>',
    "deep_nesting": '<plist>' + '<array>' * 200 + '<string>bottom</string>' + '</array>' * 200
        + '</plist>',
    "root_array": '<plist><array><integer>1</integer><string>two</string></array></plist>',
    "root_string": '<plist><string>alone</string></plist>',
    "bare_attributes": '<plist version="1.0" extra="x"><dict id="1"><key lang="en">a</key>'
        '<string xml:space="preserve"> b </string></dict></plist>',
}


def generate(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    rnd = random.Random(20240131)
    files = {}
    for i in range(40):
        tree = random_tree(rnd, 0)
        files["random_%02d" % i] = plistlib.dumps(tree, sort_keys=(i % 5 == 0))
    for name, text in HANDWRITTEN.items():
        files[name] = text.encode("utf-8")
    files["utf16"] = ('<?xml version="1.0" encoding="UTF-16"?>\n<plist><dict><key>\u00f1</key>'
                      '<string>\u4e2d \U0001F3AF</string></dict></plist>').encode("utf-16")
    files["latin1"] = ('<?xml version="1.0" encoding="ISO-8859-1"?>\n<plist><string>'
                       'caf\u00e9</string></plist>').encode("latin-1")
    for name, data in files.items():
        with open(os.path.join(out_dir, name + ".plist"), "wb") as f:
            f.write(data)
        with open(os.path.join(out_dir, name + ".expected.json"), "w", encoding="utf-8") as f:
            json.dump(tagged(plistlib.loads(data)), f, ensure_ascii=False)


def same(ours, theirs, where):
    """Yields a description of every difference between two tagged trees."""
    (tk, tv), = theirs.items()
    if len(ours) != 1 or tk not in ours:
        yield "%s: type %s, expected %s" % (where, list(ours), tk)
        return
    ov = ours[tk]
    if tk == "dict":
        if [k for k, _ in ov] != [k for k, _ in tv]:
            yield "%s: keys %r, expected %r" % (where, [k for k, _ in ov], [k for k, _ in tv])
            return
        for (k, o), (_, t) in zip(ov, tv):
            yield from same(o, t, where + "/" + k)
    elif tk == "array":
        if len(ov) != len(tv):
            yield "%s: %d items, expected %d" % (where, len(ov), len(tv))
            return
        for i, (o, t) in enumerate(zip(ov, tv)):
            yield from same(o, t, "%s[%d]" % (where, i))
    elif tk == "real":
        a, b = float(ov), float(tv)
        equal = (math.isnan(a) and math.isnan(b)) or (a == b and math.copysign(1, a) == math.copysign(1, b))
        if not equal:
            yield "%s: real %s, expected %s" % (where, ov, tv)
    elif tk == "integer":
        if int(ov) != int(tv):
            yield "%s: integer %s, expected %s" % (where, ov, tv)
    elif ov != tv:
        yield "%s: %s %r, expected %r" % (where, tk, ov, tv)


def compare(out_dir):
    failures = 0
    names = sorted(n[:-len(".expected.json")] for n in os.listdir(out_dir) if n.endswith(".expected.json"))
    for name in names:
        with open(os.path.join(out_dir, name + ".expected.json"), encoding="utf-8") as f:
            expected = json.load(f)
        try:
            with open(os.path.join(out_dir, name + ".ours.json"), encoding="utf-8") as f:
                ours = json.load(f)
            with open(os.path.join(out_dir, name + ".ours.plist"), "rb") as f:
                rewritten = tagged(plistlib.loads(f.read()))
        except Exception as e:  # a missing or unreadable file is a difference too
            print("%s: %s" % (name, e))
            failures += 1
            continue
        for label, tree in (("read", ours), ("written", rewritten)):
            diffs = list(same(tree, expected, ""))
            for d in diffs[:5]:
                print("%s (%s): %s" % (name, label, d))
            failures += bool(diffs)
    print("%d files compared, %d differ" % (len(names), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("generate", "compare"):
        sys.exit(__doc__)
    if sys.argv[1] == "generate":
        generate(sys.argv[2])
    else:
        sys.exit(compare(sys.argv[2]))
