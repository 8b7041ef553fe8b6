#!/usr/bin/env python3
"""Judges a capture of effects played one after another, each alone:
every effect is heard for its length and the device is quiet after it.

    effects_heard.py CAPTURE LENGTHS

CAPTURE is raw signed 16-bit stereo at 44100 Hz from SDL's disk driver;
LENGTHS holds the lines "effect I FRAMES" of vantorel-audio-probe, in the
order the effects were played.  Everything is found in the capture itself:
an effect begins at the first sound after the quiet that followed the one
before, and ends FRAMES later, the length the data gives it.  No clock is
read: the disk driver writes at its own pace, behind the clock on a busy
machine, so a time taken by the player does not fall on the capture.

Prints one line per effect and exits 1 with "FAIL: ..." on the first that
is not heard or goes on after its end.
"""
import array
import sys

RATE = 44100
SILENT = 1        # the loudest sample of the mixer's silence
HEARD_PEAK = 1000  # an effect that plays reaches this somewhere
QUIET_PEAK = 100   # after its end the device stays below this
SLACK = RATE // 200        # 5 ms past the end before the quiet is checked
QUIET_SPAN = RATE * 3 // 20  # 150 ms of quiet checked after each effect


def read_levels(path):
    """The loudness of each frame: the larger of its two samples."""
    samples = array.array("h")
    with open(path, "rb") as f:
        samples.frombytes(f.read())
    if sys.byteorder != "little":
        samples.byteswap()
    left, right = samples[0::2], samples[1::2]
    return [max(abs(a), abs(b)) for a, b in zip(left, right)]


def read_lengths(path):
    lengths = []
    with open(path) as f:
        for line in f:
            words = line.split()
            if len(words) == 3 and words[0] == "effect":
                lengths.append((int(words[1]), int(words[2])))
    return lengths


def judge(levels, lengths):
    """Yields (effect, onset frame, peak while it plays, peak after it) per
    effect; raises ValueError with the reason for the first one that fails."""
    at = 0
    for effect, frames in lengths:
        onset = next((i for i in range(at, len(levels)) if levels[i] > SILENT), None)
        if onset is None:
            raise ValueError("effect %d is silent (nothing after %.3f s of the capture)"
                             % (effect, at / RATE))
        end = onset + frames
        heard = max(levels[onset:end], default=0)
        if heard < HEARD_PEAK:
            raise ValueError("effect %d is silent (peak %d)" % (effect, heard))
        quiet_from, quiet_to = end + SLACK, end + SLACK + QUIET_SPAN
        if quiet_to > len(levels):
            raise ValueError("the capture ends %.3f s after effect %d, before its quiet could be heard"
                             % ((len(levels) - end) / RATE, effect))
        after = max(levels[quiet_from:quiet_to])
        if after >= QUIET_PEAK:
            raise ValueError("effect %d goes on after its end (peak %d)" % (effect, after))
        yield effect, onset, heard, after
        at = quiet_to


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: effects_heard.py CAPTURE LENGTHS")
    lengths = read_lengths(sys.argv[2])
    try:
        for effect, onset, heard, after in judge(read_levels(sys.argv[1]), lengths):
            print("  effect %d at %.3f s of the capture, %d frames: peak %d, then %d"
                  % (effect, onset / RATE, dict(lengths)[effect], heard, after))
    except ValueError as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
