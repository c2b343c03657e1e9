"""The game's sound effects, one function per file, each built from noise, tones and modes.

Every function takes a seeded generator and returns a mono float signal; the
builder trims, fades and normalises it. Timings follow the game: the SMG's
sound repeats every 0.2 s and the minigun's every 0.1 s while the button is
held, the air strike's blasts land 0.25 s to 0.75 s after its sound starts.
"""

import numpy as np

from dsp import (SR, adsr, add_at, bandpass, convolve, drive, exp_decay, highpass, lowpass,
                 noise, partials, resonator, reverb_ir, samples, saw, sine, square,
                 sweep_lowpass, timeline)


# --- shared pieces -----------------------------------------------------------

def thump(n, f_start, f_end, tau_pitch, tau_amp):
    """A falling sine: the body of a kick, a blast or a knock."""
    t = timeline(n)
    freq = f_end + (f_start - f_end) * np.exp(-t / tau_pitch)
    return sine(freq, n) * np.exp(-t / tau_amp)


def click(rng, n, lo, hi, tau):
    """A band-limited noise tick."""
    return bandpass(noise(n, rng), lo, hi) * exp_decay(n, tau)


def modes(rng, n, freqs, q, tau, amps=None):
    """An impulse through a bank of resonators: something struck (wood, metal, bone)."""
    excite = np.zeros(n)
    excite[:samples(0.0015)] = rng.standard_normal(samples(0.0015))
    out = np.zeros(n)
    amps = amps or [1.0] * len(freqs)
    for f, a in zip(freqs, amps):
        out += a * resonator(excite, f, q)
    return out * exp_decay(n, tau)


def gunshot(rng, length, crack, body_cut, body_tau, boom_hz, boom_tau, tail_tau, tail_cut):
    """Crack (broadband transient), blast (noise through a closing low-pass), boom
    (falling sine) and the tail of the shot echoing off the surroundings."""
    n = samples(length)
    t = timeline(n)
    out = np.zeros(n)
    out += crack * highpass(noise(n, rng), 2500) * exp_decay(n, 0.004)
    cut = body_cut * np.exp(-t / 0.04) + 300
    out += sweep_lowpass(noise(n, rng), cut) * exp_decay(n, body_tau) * 1.4
    out += thump(n, boom_hz * 2.2, boom_hz, 0.02, boom_tau) * 1.1
    tail = lowpass(noise(n, rng), tail_cut) * exp_decay(n, tail_tau) * (1 - np.exp(-t / 0.03))
    out += 0.35 * tail
    return drive(out * 0.8, 2.5)


def room(x, rng, seconds, wet, damping=2500.0):
    ir = reverb_ir(seconds, rng, damping=damping, stereo=False)
    return x + wet * convolve(x, ir)[: len(x)]


# --- weapons -------------------------------------------------------------------

def rifle(rng):
    """A single high-powered crack with a long outdoor echo."""
    x = gunshot(rng, 1.0, crack=1.3, body_cut=9000, body_tau=0.05, boom_hz=75, boom_tau=0.07,
                tail_tau=0.28, tail_cut=1400)
    # Slap-back echo from a far wall.
    echo = np.zeros_like(x)
    add_at(echo, lowpass(x, 1800), samples(0.11), 0.25)
    return room(x + echo, rng, 1.1, 0.25)


def shotgun(rng):
    """A wide, heavy boom: less crack, more low end and a long rumble."""
    x = gunshot(rng, 1.3, crack=0.6, body_cut=5000, body_tau=0.09, boom_hz=48, boom_tau=0.16,
                tail_tau=0.45, tail_cut=700)
    n = len(x)
    # The pellets' spread: a short grainy burst under the blast.
    grains = bandpass(noise(n, rng), 1200, 5000) * exp_decay(n, 0.03) * 0.5
    x = drive(x + grains, 1.8)
    x = room(x, rng, 1.4, 0.3, damping=1800)
    # The pump racked back and forth: chk-chk.
    out = np.zeros(n + samples(0.35))
    out[:n] = x
    for at, freqs in ((0.62, [700, 1600, 3100]), (0.8, [900, 2100, 3900])):
        rack = modes(rng, samples(0.1), freqs, 18, 0.018) + click(rng, samples(0.1), 1500, 6000, 0.006) * 0.5
        add_at(out, rack * 0.22, samples(at))
    return out


def smg(rng):
    """A fast three-round burst of light cracks with the bolt's clatter."""
    n = samples(0.34)
    out = np.zeros(n)
    for k, at in enumerate((0.0, 0.062, 0.124)):
        shot = gunshot(rng, 0.2, crack=0.9, body_cut=7000, body_tau=0.025, boom_hz=110,
                       boom_tau=0.03, tail_tau=0.05, tail_cut=2500)
        bolt = modes(rng, samples(0.05), [2300, 3900, 6100], 30, 0.01) * 0.4
        add_at(out, shot * (1.0 - 0.08 * k), samples(at))
        add_at(out, bolt, samples(at + 0.018))
    return room(out, rng, 0.6, 0.2)


def minigun(rng):
    """The barrels' electric whir under a buzzing stream of shots (50 a second)."""
    n = samples(0.32)
    t = timeline(n)
    motor_hz = 95 + 25 * (1 - np.exp(-t / 0.05))
    motor = saw(motor_hz, n) * 0.25 + square(motor_hz * 2, n) * 0.12
    whir = bandpass(noise(n, rng), 700, 2600) * (0.6 + 0.4 * np.sin(2 * np.pi * 50 * t)) * 0.35
    out = lowpass(motor, 1800) + whir
    for k in range(int(0.26 * 50)):
        shot = gunshot(rng, 0.07, crack=0.7, body_cut=6000, body_tau=0.012, boom_hz=120,
                       boom_tau=0.012, tail_tau=0.02, tail_cut=2500)
        add_at(out, shot * (0.75 + 0.25 * rng.uniform()), samples(k / 50.0))
    out *= np.minimum(1.0, (n - np.arange(n)) / samples(0.08))
    return room(out, rng, 0.4, 0.15)


def plasma(rng):
    """A charged zap: an FM sweep falling from a shriek to a hum, with crackle."""
    n = samples(0.62)
    t = timeline(n)
    carrier = 300 + 1700 * np.exp(-t / 0.07)
    index = 3.0 * np.exp(-t / 0.18) + 0.6
    mod = np.sin(2 * np.pi * np.cumsum(carrier) / SR) * index
    zap = np.sin(2 * np.pi * np.cumsum(carrier) / SR + mod) * exp_decay(n, 0.16)
    buzz = saw(110 + 60 * np.exp(-t / 0.1), n) * exp_decay(n, 0.2) * 0.3
    crackle = highpass(noise(n, rng), 4000) * (rng.uniform(size=n) > 0.985) * exp_decay(n, 0.15) * 2.0
    hiss = bandpass(noise(n, rng), 3000, 9000) * exp_decay(n, 0.05) * 0.5
    return room(zap + lowpass(buzz, 2500) + crackle + hiss, rng, 0.8, 0.3, damping=5000)


def reload(rng):
    """Magazine out (click), magazine in (clack), bolt pulled and released (slide, snap)."""
    n = samples(0.78)
    out = np.zeros(n)
    add_at(out, modes(rng, samples(0.08), [2100, 3400, 5200], 40, 0.012), 0)
    add_at(out, click(rng, samples(0.04), 3000, 8000, 0.004) * 0.5, 0)
    clack = modes(rng, samples(0.12), [780, 1500, 2900], 25, 0.02, [1.0, 0.8, 0.5]) + \
        thump(samples(0.12), 260, 140, 0.01, 0.025) * 0.7
    add_at(out, clack * 1.3, samples(0.24))
    slide_n = samples(0.11)
    slide = bandpass(noise(slide_n, rng), 1800, 6000) * np.sin(np.linspace(0, np.pi, slide_n)) * 0.35
    add_at(out, slide, samples(0.46))
    snap = modes(rng, samples(0.12), [1200, 2600, 4300], 35, 0.015) * 1.2
    add_at(out, snap, samples(0.58))
    add_at(out, click(rng, samples(0.05), 2000, 9000, 0.003) * 0.6, samples(0.58))
    return room(out, rng, 0.3, 0.15, damping=6000)


def no_bullets(rng):
    """The hammer falling on nothing: a dry, small metallic click."""
    n = samples(0.14)
    x = modes(rng, n, [3100, 4700, 6900], 50, 0.008) + click(rng, n, 4000, 12000, 0.002) * 0.6
    x += thump(n, 400, 250, 0.005, 0.01) * 0.3
    return x


# --- explosives ------------------------------------------------------------------

def explosion_core(rng, length, boom_hz, rumble_tau):
    n = samples(length)
    t = timeline(n)
    out = highpass(noise(n, rng), 1500) * exp_decay(n, 0.006) * 1.2
    out += thump(n, boom_hz * 3, boom_hz, 0.05, 0.35) * 1.6
    cut = 4000 * np.exp(-t / 0.08) + 250
    out += sweep_lowpass(noise(n, rng), cut) * exp_decay(n, rumble_tau) * 1.8
    out += lowpass(noise(n, rng), 120) * exp_decay(n, rumble_tau * 1.5) * 3.0
    return drive(out * 0.7, 3.0)


def grenade_explosion(rng):
    """A deep boom, its rumble, and debris pattering down."""
    out = explosion_core(rng, 2.1, 42, 0.42)
    n = len(out)
    for _ in range(60):
        at = rng.uniform(0.12, 1.6) ** 1.3
        size = rng.uniform()
        piece_n = samples(0.05)
        if size > 0.7:  # stones and clods
            piece = modes(rng, piece_n, [rng.uniform(300, 900), rng.uniform(1000, 2200)], 8, 0.012)
        else:           # grit and shards
            piece = click(rng, piece_n, 1500, 7000, 0.004) * 0.6
        add_at(out, piece * 0.35 * np.exp(-at / 0.9), samples(at))
    return room(out, rng, 1.8, 0.25, damping=1500)


def time_grenade(rng):
    """Time freezing: a soft implosion, a falling tone that slows down, crystal shimmer and ice."""
    n = samples(1.7)
    t = timeline(n)
    out = thump(n, 140, 45, 0.08, 0.25) * 0.9
    swell = lowpass(noise(n, rng), 900) * np.exp(-((t - 0.05) / 0.06) ** 2) * 0.8
    out += swell
    # The tone: a glassy sine falling an octave, its vibrato slowing to a stop.
    vib = 7.0 * np.exp(-t / 0.5)
    tone_hz = 880 * 2 ** (-np.minimum(t, 1.2) / 1.2) * (1 + 0.01 * np.sin(2 * np.pi * np.cumsum(vib) / SR))
    out += sine(tone_hz, n) * adsr(n, 0.02, 0.6, 0.5, 0.4) * 0.35
    # Crystal shimmer: inharmonic bell partials with a fast tremolo.
    shimmer = np.zeros(n)
    for base in (1568, 2093, 2637, 3136):
        ratios = [r for r in (1, 2.76, 5.4) if base * r < 11000]
        shimmer += partials(base * rng.uniform(0.995, 1.005), n, ratios, [1, 0.4, 0.15],
                            [0.7, 0.35, 0.15], rng)
    trem = 0.6 + 0.4 * np.sin(2 * np.pi * (14 - 8 * t / t[-1]) * t)
    out += shimmer * trem * 0.22 * (1 - np.exp(-t / 0.03))
    # Ice crackle.
    for _ in range(40):
        at = rng.uniform(0.05, 1.1)
        add_at(out, click(rng, samples(0.02), 5000, 14000, 0.002) * 0.25 * np.exp(-at), samples(at))
    return room(out, rng, 2.0, 0.45, damping=7000)


def bombing(rng):
    """Bombs whistling down, a ripple of blasts landing, a long rumble."""
    n = samples(2.5)
    out = np.zeros(n)
    for k, at in enumerate((0.0, 0.06, 0.13)):
        wn = samples(0.32)
        wt = timeline(wn)
        hz = (1900 - 250 * k) - 1100 * (wt / wt[-1]) ** 1.4
        whistle = sine(hz * (1 + 0.004 * np.sin(2 * np.pi * 9 * wt)), wn) * np.minimum(1, wt / 0.15)
        whistle += 0.3 * bandpass(noise(wn, rng), 1500, 4000) * np.minimum(1, wt / 0.2)
        add_at(out, whistle * 0.22, samples(at))
    blasts = np.sort(rng.uniform(0.25, 0.78, 8))
    blasts[0] = 0.25
    for k, at in enumerate(blasts):
        blast = explosion_core(rng, 1.6, rng.uniform(38, 60), rng.uniform(0.25, 0.4))
        add_at(out, blast * (0.9 - 0.04 * k), samples(at))
    return room(drive(out * 0.6, 2.0), rng, 2.2, 0.25, damping=1200)


# --- menus ---------------------------------------------------------------------

def level_button(rng):
    """A solid wooden knock with a metal latch in it."""
    n = samples(0.16)
    wood = modes(rng, n, [620, 1420, 2580], 14, 0.025, [1.0, 0.7, 0.35])
    latch = modes(rng, n, [3300, 5100], 45, 0.012) * 0.35
    body = thump(n, 300, 180, 0.01, 0.02) * 0.5
    return wood + latch + body


def skull_button(rng):
    """A skull's hollow tock and the bones of its jaw rattling."""
    n = samples(0.52)
    out = modes(rng, n, [340, 820, 1650], 10, 0.05, [1.0, 0.6, 0.3]) * 1.2
    at = 0.035
    for k in range(9):
        bone = modes(rng, samples(0.05), [rng.uniform(900, 1300), rng.uniform(1800, 2600),
                                          rng.uniform(3000, 4200)], 12, 0.008)
        add_at(out, bone * 0.7 * (0.85 ** k), samples(at))
        at += rng.uniform(0.022, 0.05)
    return room(out, rng, 0.5, 0.2)


def armory_button(rng):
    """Cash register: the drawer's clunk, the bell's ding and a jingle of coins."""
    n = samples(1.0)
    out = np.zeros(n)
    clunk = modes(rng, samples(0.15), [420, 980, 1900], 12, 0.03) + thump(samples(0.15), 200, 110, 0.02, 0.04)
    add_at(out, clunk * 0.8, 0)
    bell_n = n - samples(0.05)
    bell = partials(2093, bell_n, [1, 2.0, 2.76, 4.07, 5.4], [1, 0.35, 0.5, 0.2, 0.12],
                    [0.55, 0.3, 0.25, 0.12, 0.08], rng)
    bell += partials(2637, bell_n, [1, 2.76], [0.5, 0.2], [0.4, 0.15], rng)
    add_at(out, bell * 0.45, samples(0.05))
    for k in range(7):
        coin = partials(rng.uniform(4200, 6500), samples(0.08), [1, 1.58, 2.3], [1, 0.5, 0.3],
                        [0.03, 0.02, 0.015], rng)
        add_at(out, coin * 0.12, samples(0.09 + 0.035 * k + rng.uniform(0, 0.02)))
    return room(out, rng, 0.7, 0.2, damping=6000)


# name -> (function, target peak in dBFS). UI sounds sit below the weapons.
EFFECTS = {
    "fx_rifle": (rifle, -1.0),
    "fx_shotgun": (shotgun, -0.8),
    "fx_smg": (smg, -2.0),
    "fx_minigun": (minigun, -3.0),
    "fx_plasma": (plasma, -1.0),
    "fx_reload": (reload, -4.0),
    "fx_no_bullets": (no_bullets, -6.0),
    "fx_grenade_explosion": (grenade_explosion, -0.5),
    "fx_time_grenade": (time_grenade, -2.0),
    "fx_bombing": (bombing, -0.5),
    "fx_level_button": (level_button, -5.0),
    "fx_skull_button": (skull_button, -2.0),
    "fx_armory_button": (armory_button, -4.0),
}
