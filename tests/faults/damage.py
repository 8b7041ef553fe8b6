#!/usr/bin/env python3
"""Damaged copies of a sound or tune file, the same bytes on every run.

    damage.py KIND SOURCE TARGET

KIND is one of the names in DAMAGES.  The damage is seeded from KIND, so a
failure can be reproduced from the test's output alone.
"""
import random
import sys


def cut(fraction):
    return lambda data, rng: data[: int(len(data) * fraction)]


def cut_at(n):
    return lambda data, rng: data[:n]


def flip(first, last):
    """Every bit of bytes first..last-1 inverted: the header lies."""
    def apply(data, rng):
        out = bytearray(data)
        for i in range(first, min(last, len(out))):
            out[i] ^= 0xFF
        return bytes(out)
    return apply


def put(offset, value):
    """A 32-bit little-endian field replaced by `value`."""
    def apply(data, rng):
        out = bytearray(data)
        out[offset:offset + 4] = value.to_bytes(4, "little")
        return bytes(out)
    return apply


def random_bytes(data, rng):
    return bytes(rng.randrange(256) for _ in range(len(data)))


def scramble_body(start):
    """Header kept, everything after `start` random: it still loads."""
    def apply(data, rng):
        return data[:start] + bytes(rng.randrange(256) for _ in range(len(data) - start))
    return apply


# The cases, by name.  WAVE offsets: 4 RIFF size, 20..35 the fmt fields
# (format, channels, rate, byte rate, block align, bits), 40 data size,
# 44 first sample.  MIDI offsets: 0 "MThd", 8..13 format, tracks, division,
# 14 "MTrk", 18 the track length.
DAMAGES = {
    "empty": cut_at(0),
    "riff-only": cut_at(12),
    "mid-fmt": cut_at(30),
    "header-only": cut_at(44),
    "half": cut(0.5),
    "tenth": cut(0.1),
    "fmt-flipped": flip(20, 36),
    "magic-flipped": flip(0, 4),
    "data-size-huge": put(40, 0xFFFFFFFF),
    "riff-size-zero": put(4, 0),
    "random": random_bytes,
    "body-noise": scramble_body(44),
    # The tune.
    "mid-header-only": cut_at(14),
    "mid-track-head": cut_at(22),
    "mid-head-flipped": flip(8, 14),
    "mid-track-huge": put(18, 0xFFFFFF7F),
    "mid-events-noise": scramble_body(22),
}


def main():
    if len(sys.argv) != 4 or sys.argv[1] not in DAMAGES:
        sys.exit("usage: damage.py {%s} SOURCE TARGET" % ",".join(DAMAGES))
    kind, source, target = sys.argv[1:]
    with open(source, "rb") as f:
        data = f.read()
    rng = random.Random(kind)
    with open(target, "wb") as f:
        f.write(DAMAGES[kind](data, rng))


if __name__ == "__main__":
    main()
