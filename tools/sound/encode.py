"""Writes Ogg Vorbis files with Debian's oggenc, byte for byte the same on every build."""

import subprocess
import zlib

import numpy as np

from dsp import SR


def to_pcm16(x, seed):
    """Float (-1..1) mono or stereo to interleaved 16-bit PCM with seeded TPDF dither."""
    rng = np.random.default_rng(seed)
    dither = (rng.uniform(-0.5, 0.5, x.shape) + rng.uniform(-0.5, 0.5, x.shape))
    pcm = np.clip(np.rint(x * 32767.0 + dither), -32768, 32767).astype("<i2")
    return pcm.tobytes()


def write_ogg(path, x, quality, name):
    """Encodes x ((n,) mono or (n, 2) stereo at SR) to `path`. The stream serial
    number is derived from the file name so that it never changes between builds."""
    channels = 1 if x.ndim == 1 else x.shape[1]
    serial = zlib.crc32(name.encode("utf-8")) & 0x7FFFFFFF
    cmd = ["oggenc", "-Q", "-r", "-R", str(SR), "-C", str(channels), "-B", "16",
           "-q", str(quality), "-s", str(serial), "-o", path, "-"]
    subprocess.run(cmd, input=to_pcm16(x, serial), check=True)
