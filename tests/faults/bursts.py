#!/usr/bin/env python3
"""The separate sounds in a capture of SDL's disk audio driver.

    bursts.py FILE [FROM_SECONDS]

The capture is signed 16-bit stereo at 44100 Hz.  Without a tune the game
is silent between effects (the MIDI synthesiser, started on a tune it then
refuses, leaves a whisper of +-1), so every run of samples not separated by
GAP of silence is one effect.  Prints one line per burst:
    START_SECONDS LENGTH_FRAMES PEAK
"""
import array
import sys

RATE = 44100
GAP = RATE // 50  # 20 ms of silence end a burst
SILENT = 1  # the loudest sample that still counts as silence


def bursts(path, start=0.0):
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    found = []
    first = last = None
    peak = 0
    zeros = 0
    for frame in range(int(start * RATE), len(samples) // 2):
        level = max(abs(samples[2 * frame]), abs(samples[2 * frame + 1]))
        if level <= SILENT:
            zeros += 1
            if first is not None and zeros >= GAP:
                found.append((first, last - first + 1, peak))
                first = None
            continue
        zeros = 0
        if first is None:
            first, peak = frame, 0
        last = frame
        peak = max(peak, level)
    if first is not None:
        found.append((first, last - first + 1, peak))
    return found


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: bursts.py FILE [FROM_SECONDS]")
    start = float(sys.argv[2]) if len(sys.argv) == 3 else 0.0
    for first, length, peak in bursts(sys.argv[1], start):
        print("%.3f %d %d" % (first / RATE, length, peak))


if __name__ == "__main__":
    main()
