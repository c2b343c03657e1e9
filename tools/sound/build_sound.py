#!/usr/bin/python3
"""Builds the game's sound effects and music as Ogg Vorbis files in the resource root.

    build_sound.py --out <resource root> [--only NAME...] [--wav DIR] [--jobs N]

Effects are mono, music is stereo, both at 44.1 kHz. Each file is printed
with its duration, peak and RMS level and size. --wav also writes the signals
as WAV files for listening and spectrograms.
"""

import argparse
import multiprocessing
import os
import sys
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import numpy as np  # noqa: E402

import dsp  # noqa: E402
import effects  # noqa: E402
import encode  # noqa: E402
import music  # noqa: E402

EFFECT_QUALITY = 4
MUSIC_QUALITY = 3


def finish_effect(x, peak_db):
    """Trims the silent end, fades both ends and sets the peak."""
    level = np.abs(x)
    loud = np.nonzero(level > np.max(level) * 10 ** (-62 / 20))[0]
    end = min(len(x), loud[-1] + dsp.samples(0.01)) if loud.size else len(x)
    x = dsp.fade(x[:end], fade_in=0.001, fade_out=min(0.03, end / dsp.SR / 4))
    return dsp.normalise(x, 10 ** (peak_db / 20))


def render(name):
    seed = zlib.crc32(name.encode()) & 0xFFFFFFFF
    rng = np.random.default_rng(seed)
    if name in effects.EFFECTS:
        fn, peak = effects.EFFECTS[name]
        return finish_effect(fn(rng), peak), EFFECT_QUALITY
    return music.TRACKS[name](rng), MUSIC_QUALITY


def write_wav(path, x):
    with wave.open(path, "wb") as w:
        w.setnchannels(1 if x.ndim == 1 else 2)
        w.setsampwidth(2)
        w.setframerate(dsp.SR)
        w.writeframes(encode.to_pcm16(x, 1))


def job(args):
    name, out, wav_dir = args
    x, quality = render(name)
    path = os.path.join(out, name + ".ogg")
    encode.write_ogg(path, x, quality, name)
    if wav_dir:
        write_wav(os.path.join(wav_dir, name + ".wav"), x)
    peak, rms = dsp.stats(x)
    return name, len(x) / dsp.SR, peak, rms, os.path.getsize(path)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="resource root")
    parser.add_argument("--only", nargs="*", help="names to build (default: all)")
    parser.add_argument("--wav", help="also write WAV copies into this folder")
    parser.add_argument("--jobs", type=int, default=len(os.sched_getaffinity(0)))
    args = parser.parse_args()

    names = list(music.TRACKS) + list(effects.EFFECTS)  # long jobs first
    if args.only:
        unknown = [n for n in args.only if n not in names]
        if unknown:
            print("sound: unknown names: " + " ".join(unknown), file=sys.stderr)
            return 1
        names = [n for n in names if n in args.only]
    os.makedirs(args.out, exist_ok=True)
    if args.wav:
        os.makedirs(args.wav, exist_ok=True)
    tasks = [(n, args.out, args.wav) for n in names]
    if args.jobs > 1:
        with multiprocessing.Pool(min(args.jobs, len(tasks))) as pool:
            results = pool.map(job, tasks, chunksize=1)
    else:
        results = [job(t) for t in tasks]
    total = 0
    for name, seconds, peak, rms, size in results:
        total += size
        print(f"sound: {name + '.ogg':28s} {seconds:6.2f} s  peak {peak:6.1f} dBFS  "
              f"rms {rms:6.1f} dBFS  {size / 1024:7.1f} KiB")
    print(f"sound: {len(results)} files, {total / 1024 / 1024:.2f} MiB")
    return 0


if __name__ == "__main__":
    sys.exit(main())
