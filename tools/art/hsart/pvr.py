"""Writer of the ".pvr.ccz" texture container.

Layout: "HSCZ", version (u16 BE) = 1, pixel format (u16 BE) 1 = RGBA8888
straight alpha, width (u32 BE), height (u32 BE), uncompressed byte count
(u32 BE) = width * height * 4, then one zlib stream of the rows, top first.
"""
import struct
import zlib

MAGIC = b"HSCZ"
VERSION = 1
FORMAT_RGBA8888 = 1


def encode_ccz(rgba_bytes, width, height):
    if len(rgba_bytes) != width * height * 4:
        raise ValueError("pixel data does not match %dx%d RGBA" % (width, height))
    header = MAGIC + struct.pack(">HHIII", VERSION, FORMAT_RGBA8888, width, height, width * height * 4)
    return header + zlib.compress(bytes(rgba_bytes), 9)


def decode_ccz(data):
    """Inverse of encode_ccz: returns (width, height, rgba bytes). Raises ValueError when malformed."""
    if len(data) < 20 or data[:4] != MAGIC:
        raise ValueError("not an HSCZ container")
    version, fmt, w, h, n = struct.unpack(">HHIII", data[4:20])
    if version != VERSION or fmt != FORMAT_RGBA8888 or n != w * h * 4:
        raise ValueError("unsupported HSCZ header")
    px = zlib.decompress(data[20:])
    if len(px) != n:
        raise ValueError("HSCZ payload size mismatch")
    return w, h, px


def write_ccz(path, rgba_bytes, width, height):
    with open(path, "wb") as f:
        f.write(encode_ccz(rgba_bytes, width, height))
