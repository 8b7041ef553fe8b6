#!/usr/bin/env python3
"""How steep the edges of a region of a picture are: for the horizontal
steps between neighbouring pixels (in grey), the sum of the squared steps
over the sum of the steps.  An edge of height H spread over k pixels adds H
to the second sum and H*H/k to the first, so the figure is the average
height per pixel of the rise: the crisper the picture, the higher.

    edge_steepness.py GEOMETRY PICTURE...   (prints one figure per picture)
"""
import subprocess
import sys


def grey(path, crop):
    raw = subprocess.run(["convert", path, "-crop", crop, "+repage", "-colorspace", "Gray",
                          "-depth", "8", "pgm:-"], capture_output=True, check=True).stdout
    magic, size, depth, pixels = raw.split(b"\n", 3)
    width, height = map(int, size.split())
    return width, height, pixels


def steepness(path, crop):
    width, height, pixels = grey(path, crop)
    steps = squares = 0
    for y in range(height):
        row = pixels[y * width:(y + 1) * width]
        for a, b in zip(row, row[1:]):
            d = abs(b - a)
            steps += d
            squares += d * d
    return squares / steps if steps else 0.0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__.strip().splitlines()[-1])
    print(" ".join("%.2f" % steepness(p, sys.argv[1]) for p in sys.argv[2:]))
