"""A small sequencer: notes placed on a bar/beat grid into stereo buses, then mixed.

A looping song is exactly `bars` bars long. Anything that rings past the end
(note tails, reverb) wraps around onto the start, and the master filters run
over two passes of the loop, so the last sample flows into the first without
a click or a gap.
"""

import re

import numpy as np

import dsp

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
CHORD_SHAPES = {"": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
                "dim": (0, 3, 6), "dim7": (0, 3, 6, 9), "5": (0, 7, 12), "sus4": (0, 5, 7),
                "aug": (0, 4, 8), "maj7": (0, 4, 7, 11), "m6": (0, 3, 7, 9)}


def note(name):
    """'C#4', 'Bb2', 'A4' -> MIDI number (A4 = 69)."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", name)
    if not m:
        raise ValueError(f"bad note name {name!r}")
    pc = NOTE_NAMES[m.group(1)] + {"#": 1, "b": -1, "": 0}[m.group(2)]
    return 12 * (int(m.group(3)) + 1) + pc


def chord(name, octave=3):
    """'Dm' -> the chord's notes from its root in `octave`, e.g. (50, 53, 57)."""
    m = re.fullmatch(r"([A-G][#b]?)(.*)", name)
    root = note(m.group(1) + str(octave))
    return tuple(root + i for i in CHORD_SHAPES[m.group(2)])


def root(name, octave=2):
    return note(re.match(r"[A-G][#b]?", name).group(0) + str(octave))


class Song:
    def __init__(self, rng, bpm, beats_per_bar, bars, loop=True, seconds=None):
        self.rng = rng
        self.bpm = bpm
        self.beats_per_bar = beats_per_bar
        self.bars = bars
        self.loop = loop
        self.spb = dsp.SR * 60.0 / bpm
        self.n = int(round(bars * beats_per_bar * self.spb)) if loop else dsp.samples(seconds)
        self.buses = {}

    def beat_seconds(self, beats=1.0):
        return beats * 60.0 / self.bpm

    def pos(self, bar, beat=0.0):
        return int(round((bar * self.beats_per_bar + beat) * self.spb))

    def add(self, bus, x, bar, beat=0.0, gain=1.0, pan=0.0, jitter=0.0):
        """Places a mono (panned) or stereo signal at bar/beat (bars count from 0)."""
        if x.ndim == 1:
            x = dsp.pan(x, pan)
        buf = self.buses.get(bus)
        if buf is None:
            buf = self.buses[bus] = np.zeros((self.n, 2))
        at = self.pos(bar, beat)
        if jitter:
            at += int(self.rng.normal(0, jitter) * dsp.SR)
        if self.loop:
            dsp.add_wrapped(buf, x, at, gain)
        else:
            dsp.add_at(buf, x, at, gain)

    def pattern(self, bus, pattern, sound, bars, step=0.25, gain=1.0, pan=0.0, accent=1.5,
                jitter=0.002, vary=0.1):
        """Drum steps: 'x' hit, 'X' accented hit, 'g' ghost, anything else a rest; the
        pattern repeats over each bar of `bars`."""
        for bar in bars:
            for i, c in enumerate(pattern):
                if c in "xXg":
                    level = {"x": 1.0, "X": accent, "g": 0.35}[c] * (1 + self.rng.uniform(-vary, vary))
                    self.add(bus, sound, bar, i * step, gain * level, pan, jitter)

    def mix(self, levels, reverb=2.4, damping=3500.0, target_rms=-16.0, lowcut=32.0):
        """levels: bus -> (gain, reverb send). Returns the finished stereo master."""
        dry = np.zeros((self.n, 2))
        send = np.zeros((self.n, 2))
        for bus, buf in self.buses.items():
            gain, wet = levels.get(bus, (1.0, 0.2))
            dry += gain * buf
            send += gain * wet * buf
        ir = dsp.reverb_ir(reverb, self.rng, damping=damping, stereo=True)
        if self.loop:
            ir = ir[: self.n]
            wet = np.stack([dsp.convolve_circular(send[:, c], ir[:, c]) for c in (0, 1)], axis=1)
        else:
            wet = np.stack([dsp.convolve(send[:, c], ir[:, c])[: self.n] for c in (0, 1)], axis=1)
        master = dry + wet
        master = self._filter(master, lambda x: dsp.highpass(x, lowcut, order=2))
        return master_level(master, target_rms)

    def _filter(self, x, fn):
        """Runs a recursive filter seamlessly over a loop: filter two passes, keep the second."""
        if not self.loop:
            return fn(x)
        return fn(np.concatenate([x, x]))[self.n:]


def master_level(x, target_rms=-16.0, ceiling=0.95, knee=0.7):
    """Sets the RMS level, then rounds off peaks above the knee (memoryless, so loops stay seamless)."""
    rms = np.sqrt(np.mean(np.square(x)))
    x = x * (10 ** (target_rms / 20) / max(rms, 1e-9))
    a = np.abs(x)
    over = a > knee
    soft = knee + (ceiling - knee) * np.tanh((a - knee) / (ceiling - knee))
    x = np.where(over, np.sign(x) * soft, x)
    return x
