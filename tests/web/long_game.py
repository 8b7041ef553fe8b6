#!/usr/bin/env python3
"""Writes a long scripted game of one weapon for vantorel-sim: the title,
GAMESTART, the weapon picked with Right taps, then minutes of weaving play
with fire held, slow stretches and bombs, until Esc returns to the title.

Usage: long_game.py WEAPON FRAMES > script.txt"""
import sys

weapon, frames = int(sys.argv[1]), int(sys.argv[2])
lines = ["5 -", "1 Z", "30 -"]
for _ in range(weapon):
    lines += ["1 Right", "5 -"]
lines += ["1 Z"]
# A fixed pattern, so every run plays the same game: strafing left and
# right, climbing and falling back, slowed, with a bomb now and then.
pattern = ["37 Z+Left", "23 Z+Up", "41 Z+Right", "17 Z+Down+C", "29 Z+Left+Up",
           "1 X", "33 Z+Right+Down", "19 C+Z", "1 -", "27 Z+Right"]
played, i = 0, 0
while played < frames:
    lines.append(pattern[i % len(pattern)])
    played += int(pattern[i % len(pattern)].split()[0])
    i += 1
lines += ["10 -", "1 Esc", "20 -"]
print("\n".join(lines))
