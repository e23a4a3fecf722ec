#!/usr/bin/env python3
"""Compares two folders of walk screenshots pixel by pixel.

    scripts/compare_screenshots.py BEFORE_DIR AFTER_DIR

Both folders must hold the same PNG names, and each pair the same picture:
the same size and the same colour in every pixel. Files that are equal byte
for byte are equal; the others are decoded (8-bit PNGs as Qt writes them,
standard library only) and compared pixel by pixel. Prints one line per
difference and exits 1 when there is any, 0 when every picture is the same.
"""

import struct
import sys
import zlib
from pathlib import Path

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def decode_png(path):
    """Returns (width, height, bytes per pixel, palette, rows of raw bytes)."""
    data = path.read_bytes()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG")
    pos, idat, palette, header = 8, bytearray(), b"", None
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError(f"{path}: no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or interlace != 0 or colour not in CHANNELS:
        raise ValueError(f"{path}: only 8-bit, non-interlaced PNGs are read")
    bpp = CHANNELS[colour]
    raw = zlib.decompress(bytes(idat))
    stride = width * bpp
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            for i in range(stride):
                row[i] = (row[i] + previous[i]) & 0xFF
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + previous[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                up_left = previous[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + _paeth(left, previous[i], up_left)) & 0xFF
        elif kind != 0:
            raise ValueError(f"{path}: unknown row filter {kind}")
        rows.append(bytes(row))
        previous = row
    return width, height, bpp, palette, rows


def pixel(decoded, x, y):
    _, _, bpp, palette, rows = decoded
    value = rows[y][x * bpp:(x + 1) * bpp]
    if palette:
        index = value[0]
        value = palette[index * 3:index * 3 + 3]
    return tuple(value)


def differing_pixels(before, after):
    """Returns (count, first (x, y)) of the pixels whose colours differ."""
    count, first = 0, None
    width, height = before[0], before[1]
    same_format = before[2:4] == after[2:4]
    for y in range(height):
        if same_format and before[4][y] == after[4][y]:
            continue
        for x in range(width):
            if pixel(before, x, y) != pixel(after, x, y):
                count += 1
                first = first or (x, y)
    return count, first


def compare(before_dir, after_dir):
    before_names = {p.name for p in before_dir.glob("*.png")}
    after_names = {p.name for p in after_dir.glob("*.png")}
    problems = [f"only in {before_dir}: {n}" for n in sorted(before_names - after_names)]
    problems += [f"only in {after_dir}: {n}" for n in sorted(after_names - before_names)]
    for name in sorted(before_names & after_names):
        a, b = before_dir / name, after_dir / name
        if a.read_bytes() == b.read_bytes():
            continue
        da, db = decode_png(a), decode_png(b)
        if da[:2] != db[:2]:
            problems.append(f"{name}: size {da[0]}x{da[1]} against {db[0]}x{db[1]}")
            continue
        count, first = differing_pixels(da, db)
        if count:
            problems.append(f"{name}: {count} pixels differ, the first at {first}")
    return len(before_names & after_names), problems


def main(argv):
    if len(argv) != 3:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    before_dir, after_dir = Path(argv[1]), Path(argv[2])
    for folder in (before_dir, after_dir):
        if not folder.is_dir():
            print(f"not a folder: {folder}", file=sys.stderr)
            return 2
    compared, problems = compare(before_dir, after_dir)
    for line in problems:
        print(line)
    print(f"{compared} pictures compared, {len(problems)} differences")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
