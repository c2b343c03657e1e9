"""Synthesized instruments for the music: each call renders one note (or chord) as a mono array.

Notes are cached by their arguments, so a bass line or drum pattern that repeats
costs one render per distinct note. Noise inside a note comes from a generator
seeded by the note's own arguments, so the result never depends on call order.
"""

import functools
import zlib

import numpy as np

from dsp import (SR, adsr, bandpass, drive, exp_decay, highpass, lowpass, midi_hz, normalise, partials,
                 resonator, samples, saw, sine, square, sweep_lowpass, timeline, triangle)

cache = functools.lru_cache(maxsize=None)


def _rng(*key):
    return np.random.default_rng(zlib.crc32(repr(key).encode()))


def _vibrato(n, rate, depth, delay=0.15, phase=0.0):
    """Frequency factor with a vibrato that fades in after `delay` seconds."""
    t = timeline(n)
    ramp = np.clip((t - delay) / 0.3, 0, 1)
    return 1.0 + depth * ramp * np.sin(2 * np.pi * rate * t + phase)


# --- keyboards and mallets -----------------------------------------------------

@cache
def organ(note, dur, stops=(0.0, 1.0, 0.5, 0.6, 0.3, 0.2, 0.0, 0.15), vibrato=0.004,
          tremolo=0.0, release=0.08, warble=0.0):
    """Drawbar organ: sine partials at 1/2, 1, 3/2, 2, 3, 4, 5, 6 times the note,
    a key click, optional vibrato (chorus), tremolo and a slow pitch warble."""
    f = midi_hz(note)
    n = samples(dur + release)
    rng = _rng("organ", note, dur, stops)
    t = timeline(n)
    factor = _vibrato(n, 6.3, vibrato, delay=0.0, phase=rng.uniform(0, 6.28))
    if warble:
        factor *= 1.0 + warble * np.sin(2 * np.pi * 0.7 * t + rng.uniform(0, 6.28))
    phase = np.cumsum(f * factor) / SR
    out = np.zeros(n)
    for ratio, gain in zip((0.5, 1, 1.5, 2, 3, 4, 5, 6), stops):
        if gain and f * ratio < SR * 0.4:
            out += gain * np.sin(2 * np.pi * ratio * phase)
    env = adsr(n, 0.006, 0.05, 1.0, release, hold=dur)
    if tremolo:
        env *= 1.0 - tremolo * (0.5 + 0.5 * np.sin(2 * np.pi * 5.8 * t))
    clickn = samples(0.004)
    out[:clickn] += rng.standard_normal(clickn) * 0.15
    return out * env / (sum(stops) or 1)


@cache
def music_box(note, dur=1.6):
    """A music-box tine: a pure tone with quickly fading overtones and a small tick."""
    f = midi_hz(note)
    n = samples(dur)
    rng = _rng("mbox", note)
    out = partials(f, n, [1, 3.98, 9.1, 16.3], [1, 0.35, 0.12, 0.05], [0.9, 0.25, 0.08, 0.03], rng)
    tick = highpass(rng.standard_normal(samples(0.003)), 3000) * 0.3
    out[: len(tick)] += tick
    return out * (1 - np.exp(-timeline(n) / 0.002))


@cache
def bell(note, dur=4.0, bright=1.0):
    """A church bell after Risset: inharmonic partials, the high ones dying first."""
    f = midi_hz(note)
    n = samples(dur)
    ratios = [0.56, 0.92, 1.19, 1.71, 2.0, 2.74, 3.0, 3.76, 4.07]
    amps = [1.0, 0.67, 1.0, 1.8, 2.67, 1.67, 1.46, 1.33, 1.33]
    decays = [dur * k for k in (1.0, 0.9, 0.65, 0.55, 0.33, 0.3, 0.25, 0.2, 0.15)]
    amps = [a * (bright if r > 1.5 else 1.0) for a, r in zip(amps, ratios)]
    out = partials(f, n, ratios, amps, decays, _rng("bell", note))
    return out / 8.0


@cache
def piano(note, dur, vel=1.0):
    """A slightly out-of-tune upright: detuned string pairs, hammer thump, damped release."""
    f = midi_hz(note)
    n = samples(dur + 0.25)
    rng = _rng("piano", note, dur)
    t = timeline(n)
    out = np.zeros(n)
    for k in range(1, 9):
        fk = f * k * (1 + 0.0004 * k * k)
        if fk > SR * 0.4:
            break
        amp = (0.9 ** k) / k ** 0.6 * (0.6 + 0.4 * vel)
        tau = 1.8 / (1 + 0.5 * k)
        for det in (-0.0018, 0.0022):
            out += amp * 0.5 * np.sin(2 * np.pi * fk * (1 + det) * t + rng.uniform(0, 6.28)) * np.exp(-t / tau)
    hammer = lowpass(rng.standard_normal(samples(0.02)), 2000) * exp_decay(samples(0.02), 0.004)
    out[: len(hammer)] += hammer * 0.3
    return out * adsr(n, 0.002, 10, 1.0, 0.2, hold=dur) * vel


@cache
def pluck(note, dur, bright=0.5, decay=0.996):
    """Karplus-Strong string: harpsichord-like when bright, a harp when dark."""
    f = midi_hz(note)
    n = samples(dur)
    rng = _rng("pluck", note, dur, bright)
    period = max(2, int(round(SR / f)))
    burst = rng.uniform(-1, 1, period)
    burst = lowpass(burst, 1500 + 9000 * bright)
    total = n + period
    out = np.zeros(total)
    out[:period] = burst
    pos = period
    # y[i] = decay * (y[i - P] + y[i - P - 1]) / 2, a period at a time.
    while pos < total:
        take = min(period, total - pos)
        a = out[pos - period:pos - period + take]
        if pos - period - 1 >= 0:
            b = out[pos - period - 1:pos - period - 1 + take]
        else:
            b = np.concatenate(([0.0], out[:take - 1]))
        out[pos:pos + take] = decay * 0.5 * (a + b)
        pos += take
    out = out[:n]
    return out * adsr(n, 0.001, 10, 1.0, 0.05)


# --- sustained voices ------------------------------------------------------------

@cache
def pad(notes, dur, cutoff=1600.0, attack=0.5, release=1.0, detune=0.007, voices=3):
    """Detuned saws through a soft low-pass: a dark synth string pad."""
    n = samples(dur + release)
    rng = _rng("pad", notes, dur, cutoff)
    out = np.zeros(n)
    for note in notes:
        f = midi_hz(note)
        for v in range(voices):
            d = detune * (v - (voices - 1) / 2)
            out += saw(f * (1 + d) * _vibrato(n, 4.8 + v * 0.7, 0.0025, 0.3, rng.uniform(0, 6.28)),
                       n, rng.uniform())
    out = lowpass(out, cutoff, order=2)
    return out * adsr(n, attack, 0.8, 0.85, release, hold=dur) / np.sqrt(len(notes) * voices)


@cache
def strings(notes, dur, attack=0.25, release=0.5, cutoff=3200.0, staccato=False):
    """Bowed ensemble: brighter than the pad, with vibrato; staccato for short, bitten notes."""
    n = samples(dur + release)
    rng = _rng("strings", notes, dur, staccato)
    out = np.zeros(n)
    for note in notes:
        f = midi_hz(note)
        for v in range(3):
            vib = _vibrato(n, 5.2 + v * 0.4, 0.004, 0.2 if not staccato else 0.0, rng.uniform(0, 6.28))
            out += saw(f * (1 + 0.004 * (v - 1)) * vib, n, rng.uniform())
    if staccato:
        cut = cutoff * (0.4 + 0.6 * np.exp(-timeline(n) / 0.08)) + 200
        out = sweep_lowpass(out, cut)
        env = adsr(n, 0.008, 0.09, 0.35, release, hold=dur)
    else:
        out = lowpass(out, cutoff)
        env = adsr(n, attack, 0.6, 0.9, release, hold=dur)
    bow = bandpass(rng.standard_normal(n), 2000, 6000) * 0.03
    return (out + bow) * env / np.sqrt(len(notes) * 3)


@cache
def choir(notes, dur, vowel="a", attack=0.6, release=1.0):
    """Voices: vibrato saws through three vowel formants, with a breath of noise."""
    formants = {"a": ((800, 1.0), (1150, 0.5), (2900, 0.25)),
                "o": ((450, 1.0), (800, 0.45), (2830, 0.15)),
                "u": ((325, 1.0), (700, 0.3), (2530, 0.1))}[vowel]
    n = samples(dur + release)
    rng = _rng("choir", notes, dur, vowel)
    src = np.zeros(n)
    for note in notes:
        f = midi_hz(note)
        for v in range(3):
            vib = _vibrato(n, 5.0 + rng.uniform(-0.4, 0.4), 0.006, 0.25, rng.uniform(0, 6.28))
            src += saw(f * (1 + rng.uniform(-0.004, 0.004)) * vib, n, rng.uniform())
    src += rng.standard_normal(n) * 0.08 * len(notes)
    out = np.zeros(n)
    for freq, gain in formants:
        out += gain * resonator(src, freq, 6.0)
    out = normalise(lowpass(out, 5000), 0.8)
    return out * adsr(n, attack, 1.0, 0.9, release, hold=dur)


@cache
def brass(note, dur, attack=0.04, bright=1.0, release=0.15):
    """A horn: saw with a brightening filter on the attack and a small pitch scoop."""
    f = midi_hz(note)
    n = samples(dur + release)
    rng = _rng("brass", note, dur, bright)
    t = timeline(n)
    scoop = 1.0 - 0.012 * np.exp(-t / 0.03)
    vib = _vibrato(n, 5.0, 0.003, 0.3, rng.uniform(0, 6.28))
    x = saw(f * scoop * vib, n) + 0.5 * saw(f * 1.003 * scoop * vib, n, 0.3)
    env = adsr(n, attack, 0.25, 0.8, release, hold=dur)
    cut = (700 + 2600 * bright * env) * (1 + 0.5 * np.exp(-t / 0.08))
    x = sweep_lowpass(x, cut)
    return x * env * 0.6


@cache
def theremin(note, dur, release=0.25):
    """A wavering, almost pure voice: the ghost of every horror film's lead."""
    f = midi_hz(note)
    n = samples(dur + release)
    rng = _rng("theremin", note, dur)
    factor = _vibrato(n, 5.6, 0.013, 0.05, rng.uniform(0, 6.28))
    ph = np.cumsum(f * factor) / SR
    x = np.sin(2 * np.pi * ph) + 0.18 * np.sin(4 * np.pi * ph) + 0.06 * np.sin(6 * np.pi * ph)
    return x * adsr(n, 0.07, 0.3, 0.9, release, hold=dur) * 0.8


@cache
def lead(note, dur, width=0.3, cutoff=3000.0, release=0.1):
    """A pulse lead with a plucked filter."""
    f = midi_hz(note)
    n = samples(dur + release)
    t = timeline(n)
    vib = _vibrato(n, 5.5, 0.004, 0.25)
    x = square(f * vib, n, width=width) * 0.6 + saw(f * 1.004 * vib, n) * 0.4
    cut = cutoff * (0.45 + 0.55 * np.exp(-t / 0.15)) + 300
    x = sweep_lowpass(x, cut)
    return x * adsr(n, 0.01, 0.2, 0.75, release, hold=dur) * 0.7


@cache
def glide_lead(notes_times, total, cutoff=2400.0):
    """A siren-like lead that slides between notes: ((start beat s, midi), ...) over `total` s."""
    n = samples(total)
    freq = np.zeros(n)
    marks = [(samples(s), midi_hz(m)) for s, m in notes_times]
    for i, (pos, hz) in enumerate(marks):
        end = marks[i + 1][0] if i + 1 < len(marks) else n
        glide = min(samples(0.12), end - pos)
        prev = marks[i - 1][1] if i else hz
        freq[pos:end] = hz
        freq[pos:pos + glide] = np.geomspace(prev, hz, glide) if glide > 0 else hz
    freq[: marks[0][0]] = marks[0][1]
    vib = _vibrato(n, 5.0, 0.006, 0.1)
    x = saw(freq * vib, n) * 0.5 + sine(freq * vib, n) * 0.6
    x = lowpass(x, cutoff)
    return x * adsr(n, 0.15, 0.5, 0.9, 0.5)


# --- basses ------------------------------------------------------------------------

@cache
def synth_bass(note, dur, cutoff=500.0, pluck_amount=3.0, release=0.05, square_mix=0.4):
    """Saw-and-square bass whose filter snaps open on each note."""
    f = midi_hz(note)
    n = samples(dur + release)
    t = timeline(n)
    x = saw(f, n) * (1 - square_mix) + square(f * 0.5 if square_mix > 0.6 else f, n) * square_mix
    cut = cutoff * (1 + pluck_amount * np.exp(-t / 0.06))
    x = sweep_lowpass(x, cut)
    return drive(x * adsr(n, 0.003, 0.2, 0.8, release, hold=dur) * 0.9, 1.5)


@cache
def sub_bass(note, dur, release=0.08):
    f = midi_hz(note)
    n = samples(dur + release)
    x = sine(f, n) + 0.15 * sine(2 * f, n)
    return drive(x * adsr(n, 0.005, 0.3, 0.9, release, hold=dur), 1.3)


@cache
def upright_bass(note, dur):
    """A plucked double bass for the conga's tumbao."""
    f = midi_hz(note)
    n = samples(dur + 0.1)
    t = timeline(n)
    x = partials(f, n, [1, 2, 3, 4, 5], [1, 0.5, 0.25, 0.12, 0.06], [0.9, 0.5, 0.3, 0.2, 0.12])
    thumb = lowpass(_rng("ub", note).standard_normal(samples(0.015)), 900) * 0.4
    x[: len(thumb)] += thumb
    return x * adsr(n, 0.004, 10, 1.0, 0.08, hold=dur) * (1 - np.exp(-t / 0.003))


# --- the hell guitar -----------------------------------------------------------

@cache
def guitar(notes, dur, muted=False):
    """A distorted guitar: doubled, detuned saws driven hard, then a speaker cabinet.
    Palm-muted notes are darkened before the distortion and cut short."""
    n = samples(dur + (0.04 if muted else 0.2))
    rng = _rng("guitar", notes, dur, muted)
    x = np.zeros(n)
    for note in notes:
        f = midi_hz(note)
        for d in (-0.003, 0.004):
            x += saw(f * (1 + d), n, rng.uniform())
    t = timeline(n)
    if muted:
        x = lowpass(x, 500) * np.exp(-t / 0.07)
    else:
        x = lowpass(x, 2600)
    x = highpass(x, 90)
    x = drive(x * 1.8, 9.0)
    x = lowpass(highpass(x, 110), 4600, order=4)
    x = x + 0.6 * resonator(x, 1800, 1.5)  # speaker presence
    env = adsr(n, 0.002, 0.3, 0.85, 0.04 if muted else 0.18, hold=dur)
    return x * env * 0.35


# --- drums ---------------------------------------------------------------------

@cache
def kick(tone=50.0, punch=1.0, length=0.45):
    n = samples(length)
    t = timeline(n)
    freq = tone + tone * 2.6 * np.exp(-t / 0.035)
    body = sine(freq, n) * np.exp(-t / (0.12 + 0.1 * (tone < 45)))
    clickn = highpass(_rng("kick", tone).standard_normal(n), 1500) * exp_decay(n, 0.003) * 0.4 * punch
    return drive((body + clickn) * 1.2, 1.6)


@cache
def snare(tone=190.0, snap=1.0, length=0.3):
    n = samples(length)
    t = timeline(n)
    rng = _rng("snare", tone, snap)
    body = sine(tone * (1 + 0.5 * np.exp(-t / 0.01)), n) * np.exp(-t / 0.05)
    wires = bandpass(rng.standard_normal(n), 1200, 9000) * np.exp(-t / 0.09) * snap
    return (body * 0.8 + wires * 0.7)


@cache
def clap(length=0.35):
    n = samples(length)
    rng = _rng("clap")
    out = np.zeros(n)
    src = bandpass(rng.standard_normal(n), 900, 5000)
    for k, at in enumerate((0.0, 0.011, 0.022)):
        s = samples(at)
        out[s:] += src[: n - s] * exp_decay(n - s, 0.006)
    out += src * exp_decay(n, 0.09) * 0.5
    return out


def _metal(n, rng, base=1.0):
    """Six square waves at inharmonic ratios: the metallic core of hats and cymbals."""
    out = np.zeros(n)
    for r in (2.0, 3.0, 4.16, 5.43, 6.79, 8.21):
        out += square(205.3 * r * base, n, rng.uniform())
    return out


@cache
def hat(open_=False, length=None):
    length = length or (0.35 if open_ else 0.06)
    n = samples(length)
    rng = _rng("hat", open_)
    x = bandpass(_metal(n, rng) * 0.5 + rng.standard_normal(n) * 0.6, 6500, 15000)
    return highpass(x, 7000) * exp_decay(n, 0.12 if open_ else 0.018)


@cache
def crash(length=2.2):
    n = samples(length)
    rng = _rng("crash")
    x = highpass(_metal(n, rng, 1.37) * 0.4 + rng.standard_normal(n), 4000)
    t = timeline(n)
    return x * (np.exp(-t / 0.6) * 0.7 + np.exp(-t / 0.05) * 0.3) * 0.5


@cache
def tom(tone=110.0, length=0.5):
    n = samples(length)
    t = timeline(n)
    x = sine(tone * (1 + 0.6 * np.exp(-t / 0.04)), n) * np.exp(-t / 0.18)
    x += bandpass(_rng("tom", tone).standard_normal(n), 200, 3000) * exp_decay(n, 0.02) * 0.25
    return x


@cache
def timpani(note, length=2.0, roll=0.0):
    """Kettle drum; `roll` seconds of tremolo strokes swelling into the last one."""
    f = midi_hz(note)
    n = samples(max(length, roll + 1.5))
    rng = _rng("timp", note, roll)
    t = timeline(n)

    def stroke(m, amp):
        tt = timeline(m)
        x = partials(f, m, [1, 1.5, 1.98, 2.44], [1, 0.5, 0.3, 0.2], [1.2, 0.6, 0.4, 0.25], rng)
        x *= 1 + 0.02 * np.exp(-tt / 0.05)
        x += lowpass(rng.standard_normal(m), 1200) * exp_decay(m, 0.01) * 0.5
        return x * amp

    out = np.zeros(n)
    if roll:
        strokes = int(roll / 0.055)
        for k in range(strokes):
            s = samples(k * 0.055)
            amp = 0.15 + 0.6 * (k / strokes) ** 2
            seg = stroke(n - s, amp)
            out[s:] += seg
        s = samples(roll)
        out[s:] += stroke(n - s, 1.0)
    else:
        out += stroke(n, 1.0)
    return out * 0.6


@cache
def taiko(tone=58.0, length=1.2):
    n = samples(length)
    t = timeline(n)
    rng = _rng("taiko", tone)
    x = sine(tone * (1 + 0.8 * np.exp(-t / 0.03)), n) * np.exp(-t / 0.3)
    x += lowpass(rng.standard_normal(n), 500) * exp_decay(n, 0.06) * 0.6
    return drive(x, 1.5)


@cache
def conga(kind="open", tone=1.0):
    """Hand drums: 'open' and 'low' tones ring, 'slap' cracks; tone scales the pitch (bongos > 1)."""
    n = samples(0.35)
    t = timeline(n)
    rng = _rng("conga", kind, tone)
    base = {"open": 330.0, "low": 220.0, "slap": 380.0}[kind] * tone
    x = sine(base * (1 + 0.12 * np.exp(-t / 0.01)), n) * np.exp(-t / (0.06 if kind == "slap" else 0.16))
    skin = bandpass(rng.standard_normal(n), 800, 6000) * exp_decay(n, 0.004 if kind != "slap" else 0.012)
    return x + skin * (1.2 if kind == "slap" else 0.35)


@cache
def cowbell():
    n = samples(0.3)
    x = square(562.0, n) * 0.6 + square(845.0, n) * 0.6
    x = bandpass(x, 600, 3000)
    t = timeline(n)
    return x * (np.exp(-t / 0.05) * 0.7 + np.exp(-t / 0.2) * 0.3) * 0.7


@cache
def clave():
    n = samples(0.12)
    return sine(2500.0, n) * exp_decay(n, 0.02) + resonator(
        _rng("clave").standard_normal(n) * exp_decay(n, 0.001), 2500, 30) * 0.2


@cache
def shaker(accent=1.0):
    n = samples(0.09)
    t = timeline(n)
    x = bandpass(_rng("shaker", accent).standard_normal(n), 4000, 11000)
    return x * np.sin(np.pi * np.minimum(t / 0.09, 1)) ** 2 * 0.5 * accent


@cache
def tick(high=True):
    """A clock's tick (high) or tock (low)."""
    n = samples(0.08)
    rng = _rng("tick", high)
    ex = np.zeros(n)
    ex[:samples(0.001)] = rng.standard_normal(samples(0.001))
    freqs = (3200, 5100, 7400) if high else (1900, 2900, 4400)
    out = sum(resonator(ex, f, 40) for f in freqs)
    return normalise(out * exp_decay(n, 0.012), 0.9)


@cache
def heartbeat():
    n = samples(0.7)
    out = np.zeros(n)
    for at, amp in ((0.0, 1.0), (0.23, 0.7)):
        s = samples(at)
        m = n - s
        t = timeline(m)
        out[s:] += amp * sine(48 * (1 + 0.5 * np.exp(-t / 0.02)), m) * np.exp(-t / 0.09)
    return lowpass(out, 300)


@cache
def anvil():
    """A metal hit for the city's industrial beat."""
    n = samples(0.6)
    rng = _rng("anvil")
    ex = np.zeros(n)
    ex[:samples(0.002)] = rng.standard_normal(samples(0.002))
    out = sum(a * resonator(ex, f, 60) for f, a in ((920, 1.0), (2410, 0.7), (3830, 0.5), (5210, 0.3)))
    return normalise(out * exp_decay(n, 0.18), 0.9)


@cache
def impact(length=3.0):
    """A cinematic hit: sub drop, noise blast and a long dark tail."""
    n = samples(length)
    t = timeline(n)
    rng = _rng("impact")
    sub = sine(30 + 60 * np.exp(-t / 0.15), n) * np.exp(-t / 0.9)
    blast = lowpass(rng.standard_normal(n), 1400) * np.exp(-t / 0.25) * 0.5
    return drive(sub * 1.2 + blast, 2.0)


@cache
def reverse_cymbal(length=1.5):
    x = crash(length)[::-1].copy()
    return x * np.linspace(0, 1, len(x)) ** 1.5


@cache
def riser(length=2.0):
    """Noise swelling upwards in pitch: the air before a hit."""
    n = samples(length)
    t = timeline(n)
    x = _rng("riser").standard_normal(n)
    cut = 300 * (40 ** (t / t[-1]))
    return sweep_lowpass(x, cut) * (t / t[-1]) ** 2 * 0.6


def wind(n, rng, lo=200.0, hi=1200.0, gust=0.25):
    """A seamless bed of wind: noise band-passed in the frequency domain (so it loops),
    breathing with slow gusts."""
    spectrum = np.fft.rfft(rng.standard_normal(n))
    freqs = np.fft.rfftfreq(n, 1 / SR)
    shape = np.exp(-0.5 * (np.log(np.maximum(freqs, 1) / np.sqrt(lo * hi)) / np.log(hi / lo) * 2.2) ** 2)
    x = np.fft.irfft(spectrum * shape, n=n)
    x /= np.max(np.abs(x)) + 1e-9
    t = np.arange(n) / n  # whole cycles over the loop keep it seamless
    swell = 1 - gust + gust * (0.5 + 0.5 * np.sin(2 * np.pi * 3 * t) * np.sin(2 * np.pi * 5 * t + 1))
    return x * swell


__all__ = [name for name in dir() if not name.startswith("_")] + ["triangle"]
