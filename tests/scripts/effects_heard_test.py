#!/usr/bin/env python3
"""effects_heard.py on made-up captures: what it must accept from a disk
driver that writes at its own pace, and the faults it must still find.

Each case builds a capture of twelve effects played one after another, as
vantorel-audio-probe plays them (500 ms of silence after each, as the
probe's clock measures it), with the probe's lines of lengths beside it.
A capture that "runs slow" holds fewer frames than the clock passed: the
silences shrink by that much and the output starts late.
"""
import array
import functools
import math
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
RATE = 44100
GAP_MS = 500
# Lengths of the made-up effects in frames: short clicks, long booms, one
# with a quiet stretch inside and one that fades out to nothing at its end.
LENGTHS = [5292, 13230, 3439, 70560, 19845, 6174, 5292, 17640, 74970, 33075, 105840, 70560]
QUIET_INSIDE, FADING = 4, 11


@functools.lru_cache(maxsize=None)
def effect(index, frames, peak=12000):
    """Frames of effect `index`: a tone at `peak` falling to a third."""
    out = []
    for n in range(frames):
        level = peak * (1 - 2 * n / (3 * frames))
        if index == QUIET_INSIDE and frames // 3 <= n < frames // 3 + RATE // 10:
            level = 0
        if index == FADING and n >= frames * 9 // 10:
            level = 0
        out.append(int(level * math.sin(2 * math.pi * 440 * n / RATE)))
    return tuple(out)


def capture(slow=0.0, ring=None, quiet=None, drop=None, tail_ms=GAP_MS, start_ms=700):
    """Samples of a capture `slow` behind the clock (0.05: 5 %).  ring =
    (effect, frames, peak) plays one effect on past its end; quiet =
    (effect, peak) plays one at that peak; drop leaves one out."""
    frames = []
    silence = lambda ms: [0] * int(RATE * ms / 1000 * (1 - slow))
    frames += silence(start_ms)
    for i, length in enumerate(LENGTHS):
        if i != drop:
            extra, ring_peak = (ring[1], ring[2]) if ring and ring[0] == i else (0, 0)
            sound = list(effect(i, length, quiet[1] if quiet and quiet[0] == i else 12000))
            if extra:
                sound += [int(ring_peak * math.sin(2 * math.pi * 440 * n / RATE)) for n in range(extra)]
            frames += sound
        frames += silence(GAP_MS if i < len(LENGTHS) - 1 else tail_ms)
    stereo = array.array("h", [0]) * (2 * len(frames))
    stereo[0::2] = stereo[1::2] = array.array("h", frames)
    return stereo


# name, capture, expected exit status, words its complaint must hold
CASES = [
    ("on time", capture(), 0, None),
    ("5 % slow", capture(slow=0.05), 0, None),
    ("10 % slow, started late", capture(slow=0.10, start_ms=2500), 0, None),
    ("at half speed", capture(slow=0.5), 0, None),
    ("effect 9 rings 150 ms past its end", capture(ring=(9, RATE * 15 // 100, 3098)), 1,
     "effect 9 goes on after its end (peak 309"),
    ("5 % slow and effect 10 rings 20 ms on, quietly", capture(slow=0.05, ring=(10, RATE // 50, 349)), 1,
     "effect 10 goes on after its end (peak 34"),
    ("effect 0 rings on into effect 1", capture(ring=(0, RATE // 2, 5000)), 1,
     "effect 0 goes on after its end"),
    ("effect 6 only whispers", capture(quiet=(6, 300)), 1, "effect 6 is silent (peak 299)"),
    ("effect 7 never plays", capture(drop=7), 1, "goes on after its end"),
    ("effect 11 never plays", capture(drop=11), 1, "effect 11 is silent"),
    ("the capture stops right after the last effect", capture(tail_ms=50), 1,
     "the capture ends"),
]


def run(samples, work):
    raw, lengths = os.path.join(work, "capture.raw"), os.path.join(work, "lengths.txt")
    with open(raw, "wb") as f:
        samples.tofile(f)
    with open(lengths, "w") as f:
        for i, n in enumerate(LENGTHS):
            f.write("effect %d %d\n" % (i, n))
    done = subprocess.run([sys.executable, os.path.join(HERE, "effects_heard.py"), raw, lengths],
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    return done.returncode, done.stderr.strip()


def main():
    failed = 0
    with tempfile.TemporaryDirectory(prefix="vantorel-effects.") as work:
        for name, samples, status, complaint in CASES:
            rc, err = run(samples, work)
            ok = rc == status and (complaint is None or complaint in err)
            failed += not ok
            print("%s %s: exit %d%s" % ("ok  " if ok else "FAIL", name, rc, (", " + err) if err else ""))
    if failed:
        sys.exit("FAIL: %d of %d cases" % (failed, len(CASES)))
    print("effects_heard: ok")


if __name__ == "__main__":
    main()
