"""Signal building blocks for the game's synthesized sounds and music.

Everything works on float64 numpy arrays at SR samples per second, mono unless
a name says stereo (shape (n, 2)). Randomness always comes from a generator
the caller seeds, so every build writes the same bytes.
"""

import numpy as np
from scipy import signal

SR = 44100


def samples(seconds):
    return int(round(seconds * SR))


def timeline(n):
    return np.arange(n) / SR


# --- envelopes -------------------------------------------------------------

def exp_decay(n, tau, start=0):
    """1 at `start`, falling by e every `tau` seconds; 0 before `start`."""
    t = (np.arange(n) - start) / SR
    env = np.exp(-np.maximum(t, 0) / tau)
    env[: max(start, 0)] = 0.0
    return env


def adsr(n, attack, decay, sustain, release, hold=None):
    """Attack/decay/sustain, then release starting at `hold` seconds (default: n - release)."""
    t = np.arange(n) / SR
    if hold is None:
        hold = max(n / SR - release, attack)
    env = np.where(t < attack, t / max(attack, 1e-6), 1.0)
    after = t - attack
    env = np.where(t >= attack, sustain + (1 - sustain) * np.exp(-np.maximum(after, 0) / max(decay, 1e-6)), env)
    rel = np.clip((t - hold) / max(release, 1e-6), 0, 1)
    level_at_hold = env[min(int(hold * SR), n - 1)] if n else 0
    env = np.where(t >= hold, level_at_hold * (1 - rel) ** 2, env)
    return env


def fade(x, fade_in=0.002, fade_out=0.01):
    """Short raised-cosine fades at both ends so a sound never starts or stops on a click."""
    x = x.copy()
    n = len(x)
    a, b = min(samples(fade_in), n // 2), min(samples(fade_out), n // 2)
    if a:
        x[:a] *= (0.5 - 0.5 * np.cos(np.linspace(0, np.pi, a)))[:, None] if x.ndim == 2 else \
            0.5 - 0.5 * np.cos(np.linspace(0, np.pi, a))
    if b:
        ramp = 0.5 + 0.5 * np.cos(np.linspace(0, np.pi, b))
        x[n - b:] *= ramp[:, None] if x.ndim == 2 else ramp
    return x


# --- oscillators -----------------------------------------------------------

def phase_of(freq, n):
    """Phase in cycles for a constant or per-sample frequency."""
    if np.isscalar(freq):
        return freq * np.arange(n) / SR
    return np.cumsum(freq) / SR - freq[0] / SR


def sine(freq, n, phase=0.0):
    return np.sin(2 * np.pi * (phase_of(freq, n) + phase))


def _blep(t, dt):
    """PolyBLEP residual for phase t in [0, 1) and per-sample phase step dt."""
    out = np.zeros_like(t)
    m = t < dt
    x = t[m] / dt[m]
    out[m] = x + x - x * x - 1.0
    m = t > 1.0 - dt
    x = (t[m] - 1.0) / dt[m]
    out[m] = x * x + x + x + 1.0
    return out


def saw(freq, n, phase=0.0):
    """Band-limited sawtooth (PolyBLEP), -1..1."""
    ph = (phase_of(freq, n) + phase) % 1.0
    dt = np.full(n, freq / SR) if np.isscalar(freq) else freq / SR
    return 2.0 * ph - 1.0 - _blep(ph, dt)


def square(freq, n, phase=0.0, width=0.5):
    ph = (phase_of(freq, n) + phase) % 1.0
    dt = np.full(n, freq / SR) if np.isscalar(freq) else freq / SR
    sq = np.where(ph < width, 1.0, -1.0)
    sq += _blep(ph, dt)
    sq -= _blep((ph + 1.0 - width) % 1.0, dt)
    return sq


def triangle(freq, n, phase=0.0):
    ph = (phase_of(freq, n) + phase) % 1.0
    return 4.0 * np.abs(ph - 0.5) - 1.0


def noise(n, rng):
    return rng.standard_normal(n)


def partials(freq, n, ratios, amps, decays=None, rng=None, detune=0.0):
    """Sum of sine partials at freq * ratio, each with its own exponential decay (s)."""
    out = np.zeros(n)
    t = np.arange(n) / SR
    for i, (r, a) in enumerate(zip(ratios, amps)):
        f = freq * r * (1 + (rng.uniform(-detune, detune) if rng is not None and detune else 0))
        if f >= SR * 0.45:
            continue
        p = sine(f, n, rng.uniform() if rng is not None else 0.0)
        if decays is not None:
            p *= np.exp(-t / decays[i])
        out += a * p
    return out


# --- filters ---------------------------------------------------------------

def _sos(kind, cutoff, order=2):
    nyq = SR / 2
    if kind == "band":
        lo, hi = cutoff
        return signal.butter(order, [max(lo, 10) / nyq, min(hi, nyq * 0.98) / nyq], "bandpass", output="sos")
    return signal.butter(order, min(max(cutoff, 10), nyq * 0.98) / nyq, kind, output="sos")


def lowpass(x, cutoff, order=2):
    return signal.sosfilt(_sos("low", cutoff, order), x, axis=0)


def highpass(x, cutoff, order=2):
    return signal.sosfilt(_sos("high", cutoff, order), x, axis=0)


def bandpass(x, lo, hi, order=2):
    return signal.sosfilt(_sos("band", (lo, hi), order), x, axis=0)


def resonator(x, freq, q):
    """Two-pole resonant peak (a struck mode) at freq with quality q."""
    b, a = signal.iirpeak(min(freq, SR * 0.45), q, fs=SR)
    return signal.lfilter(b, a, x, axis=0)


def sweep_lowpass(x, cutoffs, block=256, q=0.7071):
    """Resonant low-pass whose cutoff follows the per-sample array `cutoffs`.

    The biquad's coefficients (RBJ cookbook) are computed for every block at
    once; the filter state carries from block to block."""
    n = len(x)
    starts = np.arange(0, n, block)
    centre = np.minimum(starts + block // 2, n - 1)
    w0 = 2 * np.pi * np.clip(np.asarray(cutoffs, dtype=float)[centre], 10, SR * 0.45) / SR
    alpha = np.sin(w0) / (2 * q)
    cosw = np.cos(w0)
    a0 = 1 + alpha
    b0 = (1 - cosw) / 2 / a0
    b1 = (1 - cosw) / a0
    a1 = -2 * cosw / a0
    a2 = (1 - alpha) / a0
    out = np.empty_like(x)
    zi = np.zeros(2)
    for k, i in enumerate(starts):
        out[i:i + block], zi = signal.lfilter((b0[k], b1[k], b0[k]), (1.0, a1[k], a2[k]),
                                              x[i:i + block], zi=zi)
    return out


def one_pole_lowpass(x, cutoff):
    a = np.exp(-2 * np.pi * cutoff / SR)
    return signal.lfilter([1 - a], [1, -a], x, axis=0)


# --- shaping and mixing ----------------------------------------------------

def drive(x, amount):
    """Soft saturation; amount 1 is gentle, 10 is heavy distortion."""
    return np.tanh(amount * x) / np.tanh(amount)


def normalise(x, peak=0.89):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def pan(x, position):
    """Constant-power pan, position -1 (left) .. 1 (right). Returns (n, 2)."""
    angle = (position + 1) * np.pi / 4
    return np.stack([x * np.cos(angle), x * np.sin(angle)], axis=1)


def add_at(dst, src, start, gain=1.0):
    """Adds src into dst from sample `start`, cut at dst's end."""
    if start >= len(dst) or start + len(src) <= 0:
        return
    a = max(start, 0)
    b = min(start + len(src), len(dst))
    dst[a:b] += gain * src[a - start:b - start]


def add_wrapped(dst, src, start, gain=1.0):
    """Adds src into the loop dst from `start`, wrapping whatever passes the end to the start."""
    n = len(dst)
    start %= n
    pos = 0
    while pos < len(src):
        chunk = min(len(src) - pos, n - start)
        dst[start:start + chunk] += gain * src[pos:pos + chunk]
        pos += chunk
        start = 0


def reverb_ir(seconds, rng, damping=3000.0, predelay=0.012, stereo=True, early=True):
    """A synthetic room: decaying noise that darkens with time, plus a few early reflections."""
    n = samples(seconds)
    t = np.arange(n) / SR
    channels = []
    for _ in range(2 if stereo else 1):
        tail = rng.standard_normal(n) * np.exp(-t * 6.9 / seconds)  # -60 dB at `seconds`
        bright = highpass(tail, damping) * np.exp(-t * 14 / seconds)
        tail = lowpass(tail, damping) + 0.3 * bright
        ir = np.zeros(n)
        d = samples(predelay)
        ir[d:] = tail[: n - d]
        if early:
            for k in range(6):
                pos = d + samples(rng.uniform(0.004, 0.05))
                ir[pos] += rng.uniform(0.3, 0.7) * (1 if rng.uniform() > 0.5 else -1)
        channels.append(ir / np.sqrt(np.sum(ir ** 2)))
    return np.stack(channels, axis=1) if stereo else channels[0]


def convolve_circular(x, ir):
    """Circular convolution over len(x): a loop's reverb tail folds back onto its start.
    x: (n,) or (n, 2); ir: (m,) or (m, 2) with m <= n. Stereo IRs give stereo output."""
    n = len(x)
    X = np.fft.rfft(x, n=n, axis=0)
    H = np.fft.rfft(ir, n=n, axis=0)
    if X.ndim == 1 and H.ndim == 2:
        X = X[:, None]
    return np.fft.irfft(X * H, n=n, axis=0)


def convolve(x, ir):
    """Linear convolution (one-shot sounds): output is len(x) + len(ir) - 1 long."""
    return signal.fftconvolve(x, ir, axes=0) if x.ndim == ir.ndim else \
        signal.fftconvolve(x[:, None] if x.ndim == 1 else x, ir[:, None] if ir.ndim == 1 else ir, axes=0)


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def stats(x):
    """(peak dBFS, RMS dBFS) of a signal."""
    peak = np.max(np.abs(x))
    rms = np.sqrt(np.mean(np.square(x)))
    to_db = lambda v: 20 * np.log10(max(v, 1e-9))  # noqa: E731
    return to_db(peak), to_db(rms)
