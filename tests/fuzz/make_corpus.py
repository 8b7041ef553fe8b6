#!/usr/bin/env python3
"""Writes the small seed corpora of valid files for the fuzz targets.

Run from anywhere: python3 tests/fuzz/make_corpus.py.  The output is
committed, so run it again only when the seeds should change.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def bmp(width, height, bits, table=(), colours_used=None, info_size=40, masks=None):
    """An uncompressed BMP, or BI_BITFIELDS with `masks` (red, green, blue
    and maybe alpha); height < 0 stores the rows top-down."""
    rows = abs(height)
    row_bytes = (width * bits + 31) // 32 * 4
    table_bytes = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in table)
    # The masks end a 40-byte header: after it, or inside a longer one.
    mask_bytes = b"" if masks is None else struct.pack("<%dI" % len(masks), *masks)
    after_header = mask_bytes if masks is not None and info_size < 52 else b""
    pixel_at = 14 + info_size + len(after_header) + len(table_bytes)
    pixels = bytearray()
    for y in range(rows):
        row = bytearray()
        for x in range(width):
            v = (x * 37 + y * 11) & 0xFF
            if bits == 8:
                row.append(v % max(1, len(table)))
            else:
                row += bytes([v, 255 - v, (v * 3) & 0xFF] + ([0] if bits == 32 else []))
        row += b"\0" * (row_bytes - len(row))
        pixels += row
    used = len(table) if colours_used is None else colours_used
    info = struct.pack("<IiiHHIIiiII", info_size, width, height, 1, bits,
                       0 if masks is None else 3, len(pixels), 2835, 2835, used, 0)
    if masks is not None and info_size >= 52:
        info += mask_bytes
    info += b"\0" * (info_size - len(info))
    header = b"BM" + struct.pack("<IHHI", pixel_at + len(pixels), 0, 0, pixel_at)
    return header + info + after_header + table_bytes + bytes(pixels)


def qda(files):
    """An archive in the order given, data right after the directory."""
    directory_size = sum(1 + len(n) + 8 for n, _ in files)
    offset = 12 + directory_size
    head = b"VQDA" + struct.pack("<II", 1, len(files))
    directory = b""
    for name, data in files:
        directory += bytes([len(name)]) + name.encode() + struct.pack("<II", offset, len(data))
        offset += len(data)
    return head + directory + b"".join(d for _, d in files)


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


grey16 = [(i * 17, i * 17, 255 - i * 17) for i in range(16)]
full = [(i, (i * 7) & 0xFF, 255 - i) for i in range(256)]
pictures = {
    "8bit-bottom-up.bmp": bmp(5, 3, 8, grey16),
    "8bit-top-down.bmp": bmp(3, -2, 8, grey16),
    "8bit-256-colours-used-0.bmp": bmp(2, 2, 8, full, colours_used=0),
    "8bit-v5-header.bmp": bmp(3, 2, 8, grey16[:4], info_size=124),
    "24bit-odd-width.bmp": bmp(3, 3, 24),
    "32bit-top-down.bmp": bmp(2, -2, 32),
    "32bit-bitfields.bmp": bmp(3, 2, 32, masks=(0xFF0000, 0xFF00, 0xFF)),
    "32bit-bitfields-v5-alpha.bmp": bmp(2, -2, 32, info_size=124,
                                        masks=(0xFF0000, 0xFF00, 0xFF, 0xFF000000)),
    "32bit-bitfields-rgba.bmp": bmp(2, 2, 32, masks=(0xFF000000, 0xFF0000, 0xFF00)),
}
for name, data in pictures.items():
    write("bmp", name, data)

write("qdarchive", "empty.qda", qda([]))
write("qdarchive", "one.qda", qda([("cg1.bmp", pictures["8bit-bottom-up.bmp"])]))
write("qdarchive", "three.qda", qda([("cg1.bmp", pictures["24bit-odd-width.bmp"]),
                                     ("CG2.BMP", b"x" * 10), ("empty", b"")]))
write("qdarchive", "duplicates.qda", qda([("a.bin", b"first"), ("A.BIN", b"second")]))
