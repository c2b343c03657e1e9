"""The game's music: one function per track, each returning a stereo master.

Every track but the intro is a seamless loop of whole bars. Tempos are chosen
so that a beat is a whole number of samples at 44.1 kHz. The conga track runs
at 150 bpm: one beat lasts 0.4 s, the walk cycle of fixed-speed zombies
(8 frames of 0.05 s) and nurses (4 frames of 0.1 s), so conga lines step in time.
"""

import numpy as np

import dsp
import instruments as ins
from song import Song, chord, note, root

N = note


def melody(song, bus, notes, voice, bar_offset=0, transpose=0, gain=1.0, pan=0.0, legato=0.95):
    """notes: (bar, beat, length in beats, note name) tuples."""
    for bar, beat, length, name in notes:
        x = voice(N(name) + transpose, song.beat_seconds(length) * legato)
        song.add(bus, x, bar + bar_offset, beat, gain, pan)


# --- main menu -------------------------------------------------------------------

MENU_TUNE = [
    (0, 0, 1.5, "A4"), (0, 1.5, 0.5, "F4"), (0, 2, 1, "E4"), (0, 3, 1, "D4"),
    (1, 0, 1, "F4"), (1, 1, 1, "A4"), (1, 2, 2, "D5"),
    (2, 0, 1.5, "D5"), (2, 1.5, 0.5, "C5"), (2, 2, 1, "Bb4"), (2, 3, 1, "A4"),
    (3, 0, 1, "G4"), (3, 1, 1, "F4"), (3, 2, 2, "D4"),
    (4, 0, 1.5, "G4"), (4, 1.5, 0.5, "A4"), (4, 2, 1, "Bb4"), (4, 3, 1, "D5"),
    (5, 0, 1, "C5"), (5, 1, 1, "Bb4"), (5, 2, 2, "G4"),
    (6, 0, 1, "E4"), (6, 1, 0.5, "F4"), (6, 1.5, 0.5, "G4"), (6, 2, 1, "A4"), (6, 3, 1, "C#5"),
    (7, 0, 2, "E5"), (7, 2, 1, "C#5"), (7, 3, 1, "A4"),
]
MENU_TUNE_END = [
    (12, 0, 1.5, "G5"), (12, 1.5, 0.5, "F5"), (12, 2, 1, "Eb5"), (12, 3, 1, "D5"),
    (13, 0, 1, "Bb4"), (13, 1, 1, "G4"), (13, 2, 2, "Eb5"),
    (14, 0, 1, "C#5"), (14, 1, 1, "D5"), (14, 2, 2, "E5"),
    (15, 0, 2, "A4"), (15, 2, 1, "G4"), (15, 3, 1, "E4"),
]


def main_menu(rng):
    """A music-box lullaby in D minor over a hushed choir, a slow heartbeat and wind."""
    s = Song(rng, 84, 4, 16)
    prog = ["Dm", "Dm", "Bb", "Bb", "Gm", "Gm", "A", "A7",
            "Dm", "Dm", "Bb", "Gm", "Eb", "Eb", "A", "A7"]
    for bar in range(0, 16, 2):
        a, b = prog[bar], prog[bar + 1]
        s.add("choir", ins.choir(chord(a, 3), s.beat_seconds(8 if a == b else 4), "u", 0.9, 1.4), bar)
        if a != b:
            s.add("choir", ins.choir(chord(b, 3), s.beat_seconds(4), "u", 0.6, 1.4), bar + 1)
        s.add("pad", ins.pad(chord(a, 2)[:2] + (chord(a, 2)[0] + 12,), s.beat_seconds(8), 700.0, 1.0, 1.5), bar)
    for bar, name in enumerate(prog):
        r = root(name, 2)
        s.add("bass", ins.piano(r, s.beat_seconds(1.8), 0.7), bar, 0, 1.0, -0.1)
        s.add("bass", ins.piano(r + 7, s.beat_seconds(1.8), 0.5), bar, 2, 0.8, -0.1)
    melody(s, "box", MENU_TUNE, lambda m, d: ins.music_box(m), gain=0.9, pan=0.25)
    melody(s, "box", [x for x in MENU_TUNE if x[0] < 4], lambda m, d: ins.music_box(m), 8, 12, 0.6, 0.3)
    melody(s, "box", MENU_TUNE_END, lambda m, d: ins.music_box(m), gain=0.9, pan=0.25)
    for bar in range(4, 16):
        s.add("beat", ins.heartbeat(), bar, 0, 0.9)
        s.add("beat", ins.heartbeat(), bar, 2, 0.6)
    s.add("fx", ins.reverse_cymbal(s.beat_seconds(3)), 15, 1, 0.5)
    s.add("fx", ins.crash(3.0), 0, 0, 0.18)
    s.buses["wind"] = ins.wind(s.n, rng, 180, 900)[:, None] * np.array([[0.8, 1.0]])
    return s.mix({"choir": (0.3, 0.5), "pad": (0.45, 0.4), "bass": (0.7, 0.25), "box": (0.55, 0.45),
                  "beat": (0.9, 0.15), "fx": (0.6, 0.5), "wind": (0.06, 0.3)},
                 reverb=3.2, damping=3000, target_rms=-19)


# --- graveyard -------------------------------------------------------------------

GRAVE_TUNE = [
    (2, 0, 2, "C5"), (2, 2, 2, "A4"), (3, 0, 2, "F4"), (3, 2, 1, "G4"), (3, 3, 1, "A4"),
    (4, 0, 2, "D5"), (4, 2, 1, "C5"), (4, 3, 1, "A4"), (5, 0, 2, "B4"), (5, 2, 2, "G#4"),
    (6, 0, 2, "E5"), (6, 2, 1, "D5"), (6, 3, 1, "C5"), (7, 0, 1.5, "B4"), (7, 1.5, 0.5, "C5"),
    (7, 2, 2, "A4"), (8, 0, 1, "A4"), (8, 1, 1, "C5"), (8, 2, 2, "F5"), (9, 0, 1, "E5"),
    (9, 1, 1, "D5"), (9, 2, 2, "B4"), (10, 0, 2, "G#4"), (10, 2, 2, "B4"), (11, 0, 3.5, "E5"),
]


def graveyard(rng):
    """A church organ and tolling bell among the graves, a harpsichord's arpeggios,
    a far choir and the night wind. A minor, slow."""
    s = Song(rng, 70, 4, 12)
    prog = ["Am", "Am", "F", "F", "Dm", "E", "Am", "Am", "F", "G", "E", "E"]
    church = (0.5, 1.0, 0.0, 0.8, 0.0, 0.4, 0.0, 0.2)
    for bar, name in enumerate(prog):
        notes = chord(name, 3)
        for m in notes:
            s.add("organ", ins.organ(m, s.beat_seconds(3.9), church, 0.003, 0.0, 0.4), bar, 0, 0.5, 0.0)
        s.add("organ", ins.organ(root(name, 2), s.beat_seconds(3.95), (1.0, 1.0, 0.0, 0.3, 0, 0, 0, 0),
                                 0.0, 0.0, 0.5), bar, 0, 0.7)
    for bar in range(0, 12, 2):
        s.add("bell", ins.bell(N("A2"), 6.0, 0.8), bar, 0, 1.0, -0.3)
    arp = [0, 1, 2, 3, 4, 3, 2, 1]
    for bar in range(2, 12):
        tones = chord(prog[bar], 4)
        ladder = list(tones) + [t + 12 for t in tones]
        for i, k in enumerate(arp):
            s.add("harp", ins.pluck(ladder[k], 1.2, 0.7), bar, i * 0.5, 0.5 if i % 2 else 0.65, 0.35,
                  jitter=0.003)
    melody(s, "lead", GRAVE_TUNE, lambda m, d: ins.theremin(m, d), gain=0.5, pan=-0.15)
    for bar in range(4, 12, 2):
        s.add("choir", ins.choir(chord(prog[bar], 3), s.beat_seconds(8), "a", 1.2, 2.0), bar, 0, 0.9)
    s.add("drum", ins.timpani(N("E2"), 2.0), 5, 0, 1.0)
    s.add("drum", ins.timpani(N("E2"), 2.0), 10, 0, 1.0)
    s.add("drum", ins.timpani(N("E2"), 3.0, roll=s.beat_seconds(3.5)), 11, 0.5, 0.9)
    s.add("drum", ins.timpani(N("A1"), 2.5), 0, 0, 1.0)
    s.buses["wind"] = ins.wind(s.n, rng, 250, 1500, 0.4)[:, None] * np.array([[1.0, 0.8]])
    return s.mix({"organ": (0.45, 0.45), "bell": (0.9, 0.6), "harp": (1.3, 0.35), "lead": (0.7, 0.5),
                  "choir": (0.35, 0.6), "drum": (0.8, 0.3), "wind": (0.12, 0.2)},
                 reverb=4.0, damping=2600, target_rms=-18)


# --- city ------------------------------------------------------------------------

def city(rng):
    """A ruined city at night: a driving synth bass, industrial drums with metal hits,
    distorted stabs and a lead that wails like a siren. C minor."""
    s = Song(rng, 105, 4, 20)
    prog = ["Cm", "Cm", "Ab", "Bb"] * 4 + ["Cm", "Ab", "Fm", "G"]
    bass_steps = "x.xx.xx.x.xx.x.x"
    for bar, name in enumerate(prog):
        r = root(name, 1)
        for i, c in enumerate(bass_steps):
            if c == "x":
                up = 12 if i in (6, 13) else 0
                s.add("bass", ins.synth_bass(r + up, s.beat_seconds(0.22), 380.0, 4.0), bar, i * 0.25,
                      1.0 if i % 4 == 0 else 0.75)
    full = list(range(4, 12)) + list(range(16, 20))
    s.pattern("drums", "x.....x...x.....", ins.kick(52, 1.2), full, gain=1.0)
    s.pattern("drums", "x.......x.......", ins.kick(52, 1.2), range(12, 16), gain=0.8)
    s.pattern("drums", "....x.......x...", ins.clap(), full, gain=0.8)
    s.pattern("drums", "....x.......x...", ins.snare(180, 1.2), full, gain=0.55)
    s.pattern("hats", "xxXxxxXxxxXxxxXx", ins.hat(), range(20), gain=0.45, accent=1.6)
    s.pattern("hats", "..............x.", ins.hat(True), range(0, 20, 2), gain=0.4)
    s.pattern("metal", "..............x.", ins.anvil(), full[::2], gain=0.35, pan=0.4)
    s.pattern("metal", "......x.........", ins.anvil(), range(13, 16, 2), gain=0.3, pan=-0.4)
    for bar in full:
        notes = chord(prog[bar], 3)
        for beat in (0.75, 2.75):
            s.add("stab", ins.guitar(notes[:2] + (notes[0] + 12,), s.beat_seconds(0.2), False), bar, beat, 0.5,
                  0.3 if beat < 1 else -0.3)
    for bar in range(0, 20, 4):
        s.add("pad", ins.pad(chord(prog[bar], 3), s.beat_seconds(15.5), 1200.0, 1.5, 1.5), bar, 0, 1.0)
    siren = ((0.0, N("G4")), (1.6, N("Ab4")), (2.3, N("G4")), (3.4, N("Eb4")), (4.6, N("F4")),
             (5.7, N("D4")), (6.9, N("Eb4")), (8.0, N("G4")), (9.1, N("C5")), (10.3, N("Bb4")),
             (11.4, N("Ab4")), (12.6, N("G4")))
    bar_s = s.beat_seconds(4)
    scaled = tuple((t * bar_s * 4 / 13.7, m) for t, m in siren)
    s.add("lead", ins.glide_lead(scaled, bar_s * 4, 2200.0), 12, 0, 0.8, -0.1)
    s.add("lead", ins.glide_lead(tuple((t, m + 12) for t, m in scaled), bar_s * 4, 2600.0), 16, 0, 0.5, 0.2)
    s.add("fx", ins.riser(s.beat_seconds(4)), 11, 0, 0.7)
    s.add("fx", ins.crash(), 4, 0, 0.6)
    s.add("fx", ins.crash(), 16, 0, 0.6)
    s.add("fx", ins.impact(), 16, 0, 0.5)
    return s.mix({"bass": (0.7, 0.05), "drums": (0.85, 0.15), "hats": (1.0, 0.1), "metal": (0.8, 0.5),
                  "stab": (1.0, 0.3), "pad": (0.35, 0.4), "lead": (1.1, 0.45), "fx": (0.5, 0.4)},
                 reverb=2.2, damping=4000, target_rms=-15.5)


# --- carnival --------------------------------------------------------------------

CARNIVAL_A = [
    (0, 0, 2, "B4"), (0, 2, 1, "A#4"), (1, 0, 1, "B4"), (1, 1, 1, "G4"), (1, 2, 1, "E4"),
    (2, 0, 2, "F#4"), (2, 2, 1, "G4"), (3, 0, 1, "A4"), (3, 1, 1, "F#4"), (3, 2, 1, "D#4"),
    (4, 0, 1, "E4"), (4, 1, 1, "G4"), (4, 2, 1, "B4"), (5, 0, 2, "E5"), (5, 2, 1, "D5"),
    (6, 0, 1, "C5"), (6, 1, 1, "B4"), (6, 2, 1, "A4"), (7, 0, 1, "F#4"), (7, 1, 1, "A4"), (7, 2, 1, "D#5"),
]
CARNIVAL_B = [
    (8, 0, 2, "E5"), (8, 2, 1, "B4"), (9, 0, 1, "G4"), (9, 1, 1, "A#4"), (9, 2, 1, "B4"),
    (10, 0, 2, "C5"), (10, 2, 1, "E5"), (11, 0, 1, "G5"), (11, 1, 1, "E5"), (11, 2, 1, "C5"),
    (12, 0, 1, "A4"), (12, 1, 1, "C5"), (12, 2, 1, "E5"), (13, 0, 1, "D#5"), (13, 1, 1, "C5"),
    (13, 2, 1, "A4"), (14, 0, 2, "B4"), (14, 2, 1, "A4"), (15, 0, 1, "F#4"), (15, 1, 1, "D#4"),
    (15, 2, 1, "B3"),
]
CARNIVAL_C = [
    (24, 0, 2, "E5"), (24, 2, 1, "D#5"), (25, 0, 1, "E5"), (25, 1, 1, "G5"), (25, 2, 1, "E5"),
    (26, 0, 2, "B4"), (26, 2, 1, "A#4"), (27, 0, 3, "B4"), (28, 0, 1, "C5"), (28, 1, 1, "E5"),
    (28, 2, 1, "A5"), (29, 0, 1, "F#5"), (29, 1, 1, "D#5"), (29, 2, 1, "B4"), (30, 0, 1, "G4"),
    (30, 1, 1, "F#4"), (30, 2, 1, "E4"), (31, 0, 1, "E4"), (31, 2, 1, "F#4"),
]


def carnival(rng):
    """A sinister organ waltz: calliope melody over oom-pah-pah, a little out of tune,
    a music box echoing it the second time round. E minor, 3/4."""
    s = Song(rng, 140, 3, 32)
    phrase_a = ["Em", "Em", "B7", "B7", "Em", "Em", "Am", "B7"]
    phrase_b = ["Em", "Em", "C", "C", "Am", "F#dim", "B7", "B7"]
    phrase_c = ["C", "C", "Em", "Em", "Am", "B7", "Em", "Em"]
    prog = phrase_a + phrase_b + phrase_a + phrase_c
    calliope = (0.0, 1.0, 0.0, 0.9, 0.5, 0.6, 0.2, 0.3)
    pah = (0.0, 1.0, 0.0, 0.6, 0.2, 0.2, 0.0, 0.0)
    for bar, name in enumerate(prog):
        r = root(name, 2)
        oom = r if bar % 2 == 0 else r + (7 if name != "F#dim" else 6) - 12
        s.add("oom", ins.organ(oom, s.beat_seconds(0.8), (1.0, 1.0, 0.0, 0.5, 0.2, 0, 0, 0), 0.002, 0.0,
                               0.06, 0.004), bar, 0, 1.0, -0.1)
        s.add("oom", ins.sub_bass(oom, s.beat_seconds(0.6)), bar, 0, 0.5)
        notes = chord(name, 3) if name not in ("C", "B7") else chord(name, 3)[:3]
        for beat in (1, 2):
            for m in notes:
                s.add("pah", ins.organ(m + 12, s.beat_seconds(0.45), pah, 0.003, 0.0, 0.05, 0.005), bar, beat,
                      0.55, 0.25)
    voice = lambda m, d: ins.organ(m, d, calliope, 0.006, 0.35, 0.12, 0.006)  # noqa: E731
    melody(s, "lead", CARNIVAL_A, voice, gain=0.9, pan=0.05)
    melody(s, "lead", CARNIVAL_B, voice, gain=0.9, pan=0.05)
    melody(s, "lead", CARNIVAL_A, voice, 16, -12, 0.8, 0.05)
    melody(s, "lead", CARNIVAL_C, voice, gain=0.9, pan=0.05)
    melody(s, "box", CARNIVAL_A, lambda m, d: ins.music_box(m, 1.2), 16, 12, 0.5, -0.4)
    s.pattern("drums", "x..", ins.kick(60, 0.5), range(32), step=1.0, gain=0.55)
    s.pattern("drums", ".xx", ins.hat(True, 0.12), range(32), step=1.0, gain=0.25, pan=0.3)
    s.pattern("drums", "x..", ins.snare(200, 1.0), range(3, 32, 4), step=1.0, gain=0.25)
    for bar in range(0, 32, 8):
        s.add("bells", ins.bell(N("E5"), 2.5, 1.3), bar, 0, 0.25, 0.5)
    for bar in range(24, 32, 4):
        s.add("drone", ins.pad((N("E1"), N("B1"), N("F2")), s.beat_seconds(11.5), 500.0, 1.0, 1.0), bar)
    return s.mix({"oom": (0.5, 0.15), "pah": (0.42, 0.3), "lead": (0.9, 0.35), "box": (0.6, 0.5),
                  "drums": (0.7, 0.25), "bells": (1.2, 0.6), "drone": (0.45, 0.4)},
                 reverb=2.0, damping=3200, target_rms=-17)


# --- hell ------------------------------------------------------------------------

HELL_RIFF = [
    # (bar in riff, 16th step, length in 16ths, power chord root, palm-muted)
    (0, 0, 2, "D2", False), (0, 2, 1, "D2", True), (0, 3, 1, "D2", True), (0, 4, 2, "D2", False),
    (0, 6, 1, "D2", True), (0, 7, 1, "D2", True), (0, 8, 2, "Eb2", False), (0, 10, 1, "D2", True),
    (0, 11, 1, "D2", True), (0, 12, 1, "D2", False), (0, 13, 1, "D2", True), (0, 14, 2, "C3", False),
    (1, 0, 2, "D2", False), (1, 2, 1, "D2", True), (1, 3, 1, "D2", True), (1, 4, 2, "D2", False),
    (1, 6, 1, "D2", True), (1, 7, 1, "D2", True), (1, 8, 4, "Ab2", False), (1, 12, 2, "G2", False),
    (1, 14, 2, "F2", False),
]


def hell(rng):
    """Down-tuned, distorted guitars chugging a phrygian riff with a tritone in it,
    double kicks, a low choir and slow crushing chords. D."""
    s = Song(rng, 90, 4, 16)
    riff_bars = list(range(0, 8)) + list(range(12, 16))
    sixteenth = s.beat_seconds(0.25)
    for start in range(0, 16, 2):
        if start not in riff_bars:
            continue
        for rb, step, length, name, muted in HELL_RIFF:
            m = N(name)
            notes = (m, m + 7) if muted else (m, m + 7, m + 12)
            x = ins.guitar(notes, sixteenth * length * (0.85 if muted else 0.95), muted)
            s.add("gtrL", x, start + rb, step * 0.25, 1.0, -0.7, jitter=0.002)
            s.add("gtrR", x, start + rb, step * 0.25 + 0.004, 0.95, 0.7, jitter=0.002)
            s.add("bass", ins.sub_bass(m - 12, sixteenth * length * 0.9), start + rb, step * 0.25, 0.8)
    slow = [("D2", 8), ("Bb1", 9), ("C2", 10), ("Ab1", 11)]
    for name, bar in slow:
        m = N(name)
        x = ins.guitar((m, m + 7, m + 12), s.beat_seconds(3.9), False)
        s.add("gtrL", x, bar, 0, 1.0, -0.7)
        s.add("gtrR", x, bar, 0.01, 0.95, 0.7)
        s.add("bass", ins.sub_bass(m - 12, s.beat_seconds(3.8)), bar, 0, 0.9)
        s.add("choir", ins.choir((m + 12, m + 15 if name != "Ab1" else m + 16, m + 19), s.beat_seconds(4),
                                 "a", 0.3, 1.2), bar, 0, 1.0)
    for bar in range(4, 8, 2):
        s.add("choir", ins.choir(chord("Dm", 3), s.beat_seconds(8), "o", 0.8, 1.5), bar, 0, 0.8)
    s.pattern("drums", "x.xxx.xxx.xxx.xx", ins.kick(46, 1.4), range(12, 16), gain=0.9)
    s.pattern("drums", "x.x.x.x.x.x.x.x.", ins.kick(46, 1.4), range(0, 8), gain=0.9)
    s.pattern("drums", "....x.......x...", ins.snare(170, 1.3), list(range(0, 8)) + list(range(12, 16)),
              gain=0.9)
    s.pattern("drums", "x...............", ins.kick(42, 1.5), range(8, 12), gain=1.1)
    s.pattern("drums", "........x.......", ins.snare(160, 1.4), range(8, 12), gain=1.0)
    s.pattern("drums", "x.x.x.x.x.x.x.x.", ins.hat(), list(range(0, 8)) + list(range(12, 16)), gain=0.35)
    for bar in (0, 4, 8, 12):
        s.add("drums", ins.crash(), bar, 0, 0.55, 0.3)
    for i, t in enumerate((N("A2"), N("F2"), N("D2"), N("A1"))):
        s.add("drums", ins.tom(dsp.midi_hz(t)), 11, 2 + i * 0.5, 0.8, 0.4 - i * 0.25)
    s.add("fx", ins.impact(), 8, 0, 0.9)
    s.add("fx", ins.riser(s.beat_seconds(4)), 7, 0, 0.5)
    return s.mix({"gtrL": (0.9, 0.12), "gtrR": (0.9, 0.12), "bass": (0.3, 0.02), "choir": (0.3, 0.5),
                  "drums": (0.7, 0.15), "fx": (0.6, 0.35)},
                 reverb=2.0, damping=3000, target_rms=-14.5)


# --- boss ------------------------------------------------------------------------

BOSS_TUNE = [
    (8, 0, 1.5, "E4"), (8, 1.5, 0.5, "G4"), (8, 2, 2, "B4"), (9, 0, 3, "E5"), (9, 3, 1, "D5"),
    (10, 0, 1.5, "C5"), (10, 1.5, 0.5, "B4"), (10, 2, 2, "G4"), (11, 0, 4, "E4"),
    (12, 0, 1.5, "A4"), (12, 1.5, 0.5, "C5"), (12, 2, 2, "E5"), (13, 0, 2, "D5"), (13, 2, 1, "C5"),
    (13, 3, 1, "B4"), (14, 0, 2, "F#4"), (14, 2, 1, "A4"), (14, 3, 1, "D#5"), (15, 0, 4, "B4"),
]


def boss(rng):
    """A fight: staccato strings racing, brass stabs, taiko and a menacing horn theme. E minor."""
    s = Song(rng, 140, 4, 24)
    prog = (["Em", "Em", "C", "C", "Am", "Am", "B", "B"] * 2 + ["Em", "Em", "C", "C", "D", "D", "B", "B"])
    figure = [0, 0, 7, 0, 12, 0, 7, 3]
    for bar, name in enumerate(prog):
        r = root(name, 3)
        third = 3 if name.endswith("m") else 4
        for i, k in enumerate(figure):
            k = third if k == 3 else k
            s.add("strings", ins.strings((r + k,), s.beat_seconds(0.4), staccato=True, release=0.12), bar,
                  i * 0.5, 1.0 if i % 2 == 0 else 0.75, -0.3 + 0.1 * (i % 3))
        for beat in (0, 1.5):
            for m in (r - 12, r):
                s.add("brass", ins.brass(m, s.beat_seconds(0.45), 0.01, 1.3, 0.12), bar, beat, 0.7, 0.2)
        s.add("bass", ins.synth_bass(r - 24, s.beat_seconds(0.9), 300.0, 2.0, square_mix=0.7), bar, 0, 1.0)
        s.add("bass", ins.synth_bass(r - 24, s.beat_seconds(0.4), 300.0, 2.0, square_mix=0.7), bar, 1.5, 0.8)
        s.add("bass", ins.synth_bass(r - 24, s.beat_seconds(0.9), 300.0, 2.0, square_mix=0.7), bar, 2, 0.9)
    melody(s, "horn", BOSS_TUNE, lambda m, d: ins.brass(m, d, 0.06, 0.9, 0.3), gain=1.0, pan=-0.1)
    melody(s, "horn", BOSS_TUNE, lambda m, d: ins.brass(m, d, 0.06, 0.9, 0.3), 8, 12, 0.6, 0.15)
    melody(s, "horn", BOSS_TUNE, lambda m, d: ins.strings((m,), d, 0.08, 0.4), 8, 12, 0.8, -0.2)
    for bar in range(16, 24, 2):
        s.add("choir", ins.choir(chord(prog[bar], 3), s.beat_seconds(8), "a", 0.3, 1.0), bar, 0, 1.0)
    bars = range(24)
    s.pattern("drums", "x.....x.x.......", ins.kick(50, 1.2), bars, gain=0.95)
    s.pattern("drums", "....x.......x...", ins.snare(200, 1.3), bars, gain=0.8)
    s.pattern("drums", "x.x.x.x.x.x.x.x.", ins.hat(), bars, gain=0.3, accent=1.4)
    s.pattern("taiko", "x.......x..x....", ins.taiko(58), bars, gain=0.8)
    for bar in range(7, 24, 8):
        s.pattern("taiko", "........x.x.xxxx", ins.tom(120), [bar], gain=0.6, pan=0.3)
    for bar in range(0, 24, 4):
        s.add("drums", ins.crash(), bar, 0, 0.5, -0.3)
    s.add("fx", ins.impact(), 8, 0, 0.6)
    s.add("fx", ins.impact(), 16, 0, 0.6)
    return s.mix({"strings": (0.7, 0.3), "brass": (0.6, 0.3), "bass": (0.35, 0.05), "horn": (0.7, 0.4),
                  "choir": (0.25, 0.5), "drums": (0.75, 0.15), "taiko": (0.45, 0.3), "fx": (0.5, 0.4)},
                 reverb=2.4, damping=3200, target_rms=-15)


# --- conga -----------------------------------------------------------------------

CONGA_TUNE = [
    (0, 0, 0.5, "A4"), (0, 0.5, 0.5, "C5"), (0, 1, 1, "E5"), (0, 2, 0.5, "E5"), (0, 2.5, 0.5, "D5"),
    (0, 3, 1, "C5"),
    (1, 0, 0.5, "D5"), (1, 0.5, 0.5, "F5"), (1, 1, 1, "A5"), (1, 2, 0.5, "A5"), (1, 2.5, 0.5, "G5"),
    (1, 3, 1, "F5"),
    (2, 0, 0.5, "E5"), (2, 0.5, 0.5, "G#5"), (2, 1, 1, "B5"), (2, 2, 0.5, "D6"), (2, 2.5, 0.5, "B5"),
    (2, 3, 1, "G#5"),
    (3, 0, 2, "A5"), (3, 2, 1, "E5"),
]
CONGA_ANSWER = [
    (0, 0, 1, "E4"), (0, 1, 0.5, "A4"), (0, 1.5, 1.5, "C5"), (0, 3, 1, "B4"),
    (1, 0, 1, "A4"), (1, 1, 0.5, "D5"), (1, 1.5, 1.5, "F5"), (1, 3, 1, "E5"),
    (2, 0, 1, "D5"), (2, 1, 0.5, "B4"), (2, 1.5, 1, "G#4"), (2, 2.5, 0.5, "B4"), (2, 3, 1, "D5"),
    (3, 0, 1.5, "C5"), (3, 1.5, 0.5, "B4"), (3, 2, 1, "A4"),
]


def conga(rng):
    """A creepy conga at 150 bpm for levels where the dead dance in a line:
    one-two-three-KICK, congas, cowbell and clave, a tumbao bass, piano montuno,
    a ghostly lead. A minor."""
    s = Song(rng, 150, 4, 24)
    prog = ["Am", "Dm", "E7", "Am"] * 6
    bars = range(24)
    # The dance: steps on 1, 2, 3, the kick on 4.
    s.pattern("drums", "x.x.x.X.", ins.kick(55, 1.0), bars, step=0.5, gain=0.85, accent=1.4)
    s.pattern("drums", "......x.", ins.snare(210, 1.2), bars, step=0.5, gain=0.7)
    s.pattern("perc", "x.x.x.x.", ins.cowbell(), bars, step=0.5, gain=0.4, pan=0.35)
    clave_32 = ["x..x..x.", "..x.x..."]
    for bar in bars:
        s.pattern("perc", clave_32[bar % 2], ins.clave(), [bar], step=0.5, gain=0.35, pan=-0.4)
    s.pattern("perc", "xxxxxxxx", ins.shaker(), bars, step=0.5, gain=0.35, pan=0.5)
    # Tumbao on the congas: heel-toe ghosts, slap on 2, open tones on 4 and its upbeat.
    for bar in bars:
        s.pattern("congas", "g.X.", ins.conga("slap"), [bar], step=0.5, gain=0.55, pan=-0.25)
        s.pattern("congas", "......xx", ins.conga("open"), [bar], step=0.5, gain=0.6, pan=-0.25)
        s.pattern("congas", "xxxxxxxx", ins.conga("open", 1.55), [bar], step=0.5, gain=0.22, pan=0.25)
        if bar % 4 == 3:
            s.pattern("congas", "....xxxx", ins.conga("low"), [bar], step=0.5, gain=0.6, pan=-0.1)
    montuno = [(0, 0), (1, 1), (1.5, 0), (2.5, 1), (3, 0), (3.5, 2)]
    for bar, name in enumerate(prog):
        r = root(name, 2)
        fifth = r + 7
        s.add("bass", ins.upright_bass(r, s.beat_seconds(1.4)), bar, 1.5, 1.0)
        s.add("bass", ins.upright_bass(fifth, s.beat_seconds(0.9)), bar, 3, 0.9)
        if bar == 0:
            s.add("bass", ins.upright_bass(r, s.beat_seconds(0.9)), bar, 0, 0.6)
        tones = chord(name, 4)[:3]
        for beat, shape in montuno:
            voicing = [(tones[0], tones[0] + 12), (tones[1], tones[2]), (tones[2], tones[0] + 12)][shape]
            for m in voicing:
                s.add("piano", ins.piano(m, s.beat_seconds(0.4), 0.8), bar, beat, 0.45, 0.2)
        # The kick on 4: a short brass stab.
        for m in chord(name, 3)[:3]:
            s.add("stab", ins.brass(m, s.beat_seconds(0.3), 0.01, 1.2, 0.08), bar, 3, 0.5, -0.15)
    for start in (4, 16):
        melody(s, "lead", CONGA_TUNE, lambda m, d: ins.theremin(m, d), start, 0, 0.8, 0.1)
        melody(s, "lead", CONGA_ANSWER, lambda m, d: ins.theremin(m, d), start + 4, 0, 0.8, 0.1)
    for start in (8, 20):
        melody(s, "lead", CONGA_TUNE, lambda m, d: ins.organ(m, d, (0, 1, 0, 0.8, 0.4, 0.4, 0, 0.2),
                                                             0.005, 0.3, 0.08, 0.004), start, -12, 0.6, -0.1)
    s.add("fx", ins.crash(), 0, 0, 0.4, 0.3)
    s.add("fx", ins.crash(), 12, 0, 0.4, -0.3)
    return s.mix({"drums": (0.7, 0.12), "perc": (1.0, 0.2), "congas": (0.85, 0.2), "bass": (0.45, 0.08),
                  "piano": (0.7, 0.3), "stab": (0.7, 0.3), "lead": (0.5, 0.45), "fx": (0.4, 0.4)},
                 reverb=1.8, damping=4200, target_rms=-16)


# --- survival --------------------------------------------------------------------

SURVIVAL_TUNE = [
    (8, 0, 3, "C#5"), (8, 3, 1, "A4"), (9, 0, 2, "F#4"), (9, 2, 2, "G#4"),
    (10, 0, 3, "A4"), (10, 3, 1, "F#4"), (11, 0, 4, "D5"),
    (12, 0, 3, "B4"), (12, 3, 1, "D5"), (13, 0, 2, "F#5"), (13, 2, 2, "E5"),
    (14, 0, 3, "E#5"), (14, 3, 1, "C#5"), (15, 0, 4, "G#4"),
]


def survival(rng):
    """Against the clock: a ticking clock, a racing arpeggio, four-on-the-floor,
    swelling strings. F# minor."""
    s = Song(rng, 126, 4, 24)
    prog = ["F#m", "F#m", "D", "D", "Bm", "Bm", "C#", "C#"] * 3
    bars = range(24)
    s.pattern("clock", "x.x.x.x.", ins.tick(True), bars, step=0.5, gain=0.5, pan=0.3, vary=0.02)
    s.pattern("clock", ".x.x.x.x", ins.tick(False), bars, step=0.5, gain=0.35, pan=0.3, vary=0.02)
    arp = [0, 1, 2, 3, 2, 1, 2, 3, 4, 3, 2, 1, 2, 3, 4, 5]
    for bar, name in enumerate(prog):
        tones = chord(name, 3)[:3]
        ladder = list(tones) + [t + 12 for t in tones]
        for i, k in enumerate(arp):
            s.add("arp", ins.lead(ladder[k], s.beat_seconds(0.2), 0.5, 1500.0 + 300 * (bar % 8), 0.05),
                  bar, i * 0.25, 0.55 if i % 4 else 0.75, 0.4 * (-1) ** i)
        r = root(name, 1)
        for i in range(8):
            s.add("bass", ins.synth_bass(r + (12 if i % 2 else 0), s.beat_seconds(0.4), 420.0, 3.0), bar, i * 0.5,
                  0.9)
    drums = range(4, 24)
    s.pattern("drums", "x...x...x...x...", ins.kick(54, 1.1), drums, gain=0.9)
    s.pattern("drums", "..x...x...x...x.", ins.hat(True, 0.15), drums, gain=0.35, pan=-0.2)
    s.pattern("drums", "....x.......x...", ins.clap(), range(8, 24), gain=0.6)
    s.pattern("drums", "............xxxx", ins.snare(200, 1.0), [7, 15, 23], gain=0.45)
    melody(s, "lead", SURVIVAL_TUNE, lambda m, d: ins.strings((m,), d, 0.1, 0.5, 4000.0), gain=0.8)
    melody(s, "lead", SURVIVAL_TUNE, lambda m, d: ins.lead(m, d, 0.25, 2600.0, 0.2), 8, 12, 0.55, 0.2)
    for bar in (6, 14, 22):
        s.add("strings", ins.strings(chord(prog[bar], 3), s.beat_seconds(8), s.beat_seconds(6), 0.6), bar)
        s.add("fx", ins.riser(s.beat_seconds(8)), bar, 0, 0.45)
    for bar in (0, 8, 16):
        s.add("fx", ins.crash(), bar, 0, 0.45, 0.2)
    return s.mix({"clock": (0.6, 0.15), "arp": (0.75, 0.3), "bass": (0.5, 0.03), "drums": (0.75, 0.12),
                  "lead": (0.6, 0.4), "strings": (0.5, 0.45), "fx": (0.5, 0.4)},
                 reverb=2.0, damping=3800, target_rms=-16)


# --- intro -----------------------------------------------------------------------

def intro(rng):
    """The story's 14.3 s: a toll and a drone under the logo (0-3 s); a heartbeat and a
    rising string cluster under 'the human end is near' (3-9.5 s); a defiant horn call
    for 'but a survivor resists' (9.5-12.5 s); a last hit as the final picture shows.
    It ends before the menu appears, so the menu's own music starts cleanly."""
    length = 14.1
    s = Song(rng, 60, 1, 0, loop=False, seconds=length)  # one beat per second

    def at(bus, x, t, gain=1.0, pan=0.0):
        s.add(bus, x, 0, t, gain, pan)

    at("hit", ins.impact(4.0), 0.0, 1.0)
    at("bell", ins.bell(N("D2"), 6.0, 0.7), 0.0, 0.9, -0.2)
    at("drone", ins.pad((N("D1"), N("A1"), N("D2")), 11.0, 400.0, 2.0, 1.5), 0.0, 1.0)
    at("fx", ins.riser(3.0), 0.0, 0.35)
    at("hit", ins.impact(3.0), 3.0, 0.8)
    at("drums", ins.timpani(N("D2"), 2.5), 3.0, 1.0)
    beat = 3.3
    while beat < 9.3:
        at("drums", ins.heartbeat(), beat, 0.9)
        beat += 0.85 - 0.25 * (beat - 3.3) / 6.0  # the heart speeds up
    cluster = [(N("D3"), 3.2), (N("A3"), 3.8), (N("D4"), 4.6), (N("F4"), 5.4), (N("Eb4"), 6.2),
               (N("Bb4"), 7.0), (N("E4"), 7.8)]
    for m, t in cluster:
        at("strings", ins.strings((m,), 9.5 - t, 1.8, 0.35, 2600.0), t, 0.55, (m % 5 - 2) * 0.25)
    at("choir", ins.choir(chord("Dm", 3), 3.6, "a", 1.5, 0.4), 6.0, 0.8)
    at("fx", ins.reverse_cymbal(1.6), 7.9, 0.6)
    # The survivor: a horn call over timpani.
    call = [(9.5, 0.45, "D4"), (9.95, 0.45, "A4"), (10.4, 0.9, "D5"), (11.3, 0.3, "C5"),
            (11.6, 0.3, "Bb4"), (11.9, 0.6, "A4")]
    for t, d, name in call:
        at("horn", ins.brass(N(name), d, 0.05, 1.1, 0.25), t, 1.0, -0.1)
        at("horn", ins.brass(N(name) - 12, d, 0.05, 0.8, 0.25), t, 0.6, 0.15)
    at("drums", ins.timpani(N("D2"), 1.5), 9.5, 1.0)
    at("drums", ins.timpani(N("A1"), 1.5), 10.4, 0.9)
    at("drums", ins.timpani(N("D2"), 2.0, roll=0.9), 11.6, 0.9)
    at("strings", ins.strings(chord("Dm", 3) + (N("D4"),), 2.9, 0.2, 0.6, 3400.0), 9.6, 0.6)
    # The final picture.
    at("hit", ins.impact(3.5), 12.5, 1.0)
    at("fx", ins.crash(2.0), 12.5, 0.5)
    at("horn", ins.brass(N("D3"), 1.2, 0.02, 1.2, 0.4), 12.5, 0.8)
    at("horn", ins.brass(N("A3"), 1.2, 0.02, 1.2, 0.4), 12.5, 0.6)
    at("bell", ins.bell(N("D2"), 3.0, 0.9), 12.5, 0.8, 0.2)
    x = s.mix({"hit": (0.8, 0.3), "bell": (0.9, 0.6), "drone": (0.6, 0.3), "fx": (0.5, 0.5),
               "drums": (0.9, 0.25), "strings": (0.55, 0.45), "choir": (0.3, 0.5), "horn": (0.7, 0.4)},
              reverb=3.0, damping=2800, target_rms=-17)
    # Die away over the last second and a half; no click on the first sample either.
    n = len(x)
    tail = dsp.samples(1.5)
    x[n - tail:] *= np.linspace(1, 0, tail)[:, None] ** 2
    return dsp.fade(x, fade_in=0.003, fade_out=0.01)


TRACKS = {
    "bgm_intro": intro,
    "bgm_mainMenu": main_menu,
    "bgm_graveyard": graveyard,
    "bgm_city": city,
    "bgm_carnival": carnival,
    "bgm_hell": hell,
    "bgm_boss": boss,
    "bgm_conga": conga,
    "bgm_survival": survival,
}
