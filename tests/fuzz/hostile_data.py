#!/usr/bin/env python3
"""Runs the game headless over damaged copies of its graphics archive.

usage: python3 tests/fuzz/hostile_data.py BUILD_DIR [WORK_DIR]

Takes the built data folder (BUILD_DIR/data), makes one copy per hostile
input with cg.qda replaced, runs vantorel-sim on each for a few frames of the
title screen and prints a Markdown table: the case, the exit status, what the
game wrote on standard error, and whether the title picture matches the one
drawn from the undamaged data.  docs/robustness.md is written from it.
"""
import hashlib
import os
import shutil
import struct
import subprocess
import sys

FRAMES = 30


def parse_qda(data):
    count = struct.unpack_from("<I", data, 8)[0]
    at, entries = 12, []
    for _ in range(count):
        n = data[at]
        name = data[at + 1:at + 1 + n].decode()
        offset, size = struct.unpack_from("<II", data, at + 1 + n)
        entries.append((name, data[offset:offset + size]))
        at += 1 + n + 8
    return entries


def build_qda(files, version=1, count=None):
    offset = 12 + sum(1 + len(n) + 8 for n, _ in files)
    out = b"VQDA" + struct.pack("<II", version, len(files) if count is None else count)
    for name, blob in files:
        out += bytes([len(name)]) + name.encode("latin-1") + struct.pack("<II", offset, len(blob))
        offset += len(blob)
    return out + b"".join(b for _, b in files)


def patch(blob, at, fmt, value):
    b = bytearray(blob)
    struct.pack_into(fmt, b, at, value)
    return bytes(b)


def bmp_fields(blob):
    pixel_at = struct.unpack_from("<I", blob, 10)[0]
    info, width, height, planes, bits = struct.unpack_from("<IiiHH", blob, 14)
    used = struct.unpack_from("<I", blob, 46)[0]
    return pixel_at, info, width, height, bits, used


def bmp_rgb_rows(blob):
    """The picture of an 8-bit BMP as rows of (r, g, b), top row first."""
    pixel_at, info, width, height, bits, used = bmp_fields(blob)
    assert bits == 8
    count = used or 256
    table = [blob[14 + info + 4 * i:14 + info + 4 * i + 3] for i in range(count)]
    row_bytes = (width + 3) // 4 * 4
    rows = []
    for y in range(abs(height)):
        stored = y if height < 0 else abs(height) - 1 - y
        row = blob[pixel_at + stored * row_bytes:pixel_at + stored * row_bytes + width]
        rows.append([(t[2], t[1], t[0]) for t in (table[i] if i < count else b"\0\0\0" for i in row)])
    return rows


def bmp24(rows):
    width, height = len(rows[0]), len(rows)
    row_bytes = (width * 3 + 3) // 4 * 4
    pixels = b""
    for row in reversed(rows):
        line = b"".join(bytes([b, g, r]) for r, g, b in row)
        pixels += line + b"\0" * (row_bytes - len(line))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54) + info + pixels


def replace(entries, name, blob):
    return [(n, blob if n == name else b) for n, b in entries]


def cases(good):
    entries = parse_qda(good)
    cg1 = dict(entries)["cg1.bmp"]
    cg5 = dict(entries)["cg5.bmp"]
    first_offset_field = 12 + 1 + len(entries[0][0])
    big = [row + row for row in bmp_rgb_rows(cg5)]
    yield "cg.qda missing", None
    yield "cg.qda empty", b""
    yield "cg.qda is a folder", "dir"
    yield "cg.qda a link to /dev/zero (never ends)", "zero"
    yield "cg.qda a named pipe with no writer", "fifo"
    yield "cg.qda 4 KiB of random bytes", hashlib.sha256(b"x").digest() * 128
    yield "bad magic", b"XQDA" + good[4:]
    yield "version 2", patch(good, 4, "<I", 2)
    yield "entry count 0xFFFFFFFF", patch(good, 8, "<I", 0xFFFFFFFF)
    yield "archive cut in half", good[:len(good) // 2]
    yield "archive cut to 11 bytes", good[:11]
    yield "first entry's offset past the end", patch(good, first_offset_field, "<I", len(good) + 1)
    yield "offset + size wraps at 32 bits", patch(patch(good, first_offset_field, "<I", 0xFFFFFF00),
                                                 first_offset_field + 4, "<I", 0x200)
    yield "entry name with a slash", build_qda([("a/" + n if n == "cg3.bmp" else n, b) for n, b in entries])
    yield "no cg3.bmp in the archive", build_qda([(n, b) for n, b in entries if n != "cg3.bmp"])
    yield "a second, damaged cg1.bmp after the first", build_qda(entries + [("CG1.BMP", b"junk")])
    yield "names in capitals", build_qda([(n.upper(), b) for n, b in entries])
    yield "cg1.bmp not a BMP", build_qda(replace(entries, "cg1.bmp", b"PNG?" + cg1[4:]))
    yield "cg1.bmp 4 bits per pixel", build_qda(replace(entries, "cg1.bmp", patch(cg1, 28, "<H", 4)))
    yield "cg1.bmp 16 bits per pixel", build_qda(replace(entries, "cg1.bmp", patch(cg1, 28, "<H", 16)))
    yield "cg1.bmp RLE8-compressed", build_qda(replace(entries, "cg1.bmp", patch(cg1, 30, "<I", 1)))
    yield "cg1.bmp claims 4096 rows", build_qda(replace(entries, "cg1.bmp", patch(cg1, 22, "<i", 4096)))
    yield "cg1.bmp width 0x7FFFFFFF", build_qda(replace(entries, "cg1.bmp", patch(cg1, 18, "<i", 0x7FFFFFFF)))
    yield "cg1.bmp pixel offset 0xFFFFFFFF", build_qda(replace(entries, "cg1.bmp", patch(cg1, 10, "<I", 0xFFFFFFFF)))
    yield "cg1.bmp claims 300 colours", build_qda(replace(entries, "cg1.bmp", patch(cg1, 46, "<I", 300)))
    yield "cg1.bmp claims 16 colours", build_qda(replace(entries, "cg1.bmp", patch(cg1, 46, "<I", 16)))
    yield "cg5.bmp as a 24-bit picture", build_qda(replace(entries, "cg5.bmp", bmp24(bmp_rgb_rows(cg5))))
    yield "cg5.bmp 512 wide (larger than its sheet)", build_qda(replace(entries, "cg5.bmp", bmp24(big)))
    yield "cg5.bmp 16 x 16 (smaller than its sheet)", build_qda(
        replace(entries, "cg5.bmp", bmp24([row[:16] for row in bmp_rgb_rows(cg5)[:16]])))


def run(sim, data, shot):
    r = subprocess.run([sim, "--data", data, "--frames", str(FRAMES), "--shot", f"{FRAMES}:{shot}"],
                       capture_output=True, text=True, timeout=120)
    return r.returncode, r.stderr.strip()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip().splitlines()[2], file=sys.stderr)
        return 2
    build = os.path.abspath(sys.argv[1])
    work = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else os.path.join(build, "hostile-data"))
    sim = next((p for p in (os.path.join(build, "vantorel-sim"),
                            os.path.join(build, "tools", "sim", "vantorel-sim")) if os.path.exists(p)),
               "vantorel-sim")
    data = os.path.join(build, "data")
    with open(os.path.join(data, "cg.qda"), "rb") as f:
        good = f.read()
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    def folder(i):
        d = os.path.join(work, f"case{i:02d}")
        os.makedirs(d)
        for name in os.listdir(data):
            if name not in ("cg.qda", "ranking.txt"):
                os.symlink(os.path.join(data, name), os.path.join(d, name))
        return d

    base = folder(0)
    shutil.copy(os.path.join(data, "cg.qda"), base)
    status, err = run(sim, base, os.path.join(base, "shot.png"))
    with open(os.path.join(base, "shot.png"), "rb") as f:
        reference = f.read()
    print(f"Undamaged data: exit {status}, standard error {err!r}\n")
    print("| hostile input | exit | standard error | title picture |")
    print("|---|---|---|---|")
    for i, (what, blob) in enumerate(cases(good), 1):
        d = folder(i)
        if blob == "dir":
            os.makedirs(os.path.join(d, "cg.qda"))
        elif blob == "zero":
            os.symlink("/dev/zero", os.path.join(d, "cg.qda"))
        elif blob == "fifo":
            os.mkfifo(os.path.join(d, "cg.qda"))
        elif blob is not None:
            with open(os.path.join(d, "cg.qda"), "wb") as f:
                f.write(blob)
        shot = os.path.join(d, "shot.png")
        status, err = run(sim, d, shot)
        picture = "not written"
        if os.path.exists(shot):
            with open(shot, "rb") as f:
                picture = "as undamaged" if f.read() == reference else "differs"
        lines = err.splitlines()
        shown = "; ".join(lines[:2]) + (f" (+{len(lines) - 2} lines)" if len(lines) > 2 else "")
        shown = shown.replace(work + "/", "").replace("|", "\\|") or "—"
        print(f"| {what} | {status} | {shown} | {picture} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
