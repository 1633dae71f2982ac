#!/usr/bin/env python3
"""Prints the colour (RRGGBB) of one pixel of a PNG: png-pixel.py FILE X Y; with N after them,
the mean in linear light of the N x N square centred on it (its pixels inside the picture): each
channel decoded from sRGB by the standard's formula, averaged, encoded back and rounded.
Reads 8-bit RGB and RGBA pictures that are not interlaced (screenshots are not)."""

import math
import struct
import sys
import zlib


def pixel(path, x, y):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour})")
    if not (0 <= x < width and 0 <= y < height):
        raise ValueError(f"({x}, {y}) outside {width} x {height}")
    bpp = 3 if colour == 2 else 4
    stride = width * bpp
    raw = zlib.decompress(idat)
    prev = bytearray(stride)
    for row in range(y + 1):
        kind = raw[row * (stride + 1)]
        line = bytearray(raw[row * (stride + 1) + 1:(row + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        prev = line
    r, g, b = prev[x * bpp:x * bpp + 3]
    return f"{r:02X}{g:02X}{b:02X}"


def mean(path, cx, cy, n):
    def light(v):
        c = v / 255
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

    def encoded(l):
        c = 12.92 * l if l <= 0.0031308 else 1.055 * l ** (1 / 2.4) - 0.055
        return math.floor(c * 255 + 0.5)

    sums, count = [0.0, 0.0, 0.0], 0
    for y in range(cy - n // 2, cy + n // 2 + 1):
        for x in range(cx - n // 2, cx + n // 2 + 1):
            try:
                p = bytes.fromhex(pixel(path, x, y))
            except ValueError:
                continue  # beyond the picture
            for c in range(3):
                sums[c] += light(p[c])
            count += 1
    return "%02X%02X%02X" % tuple(encoded(s / count) for s in sums)


if __name__ == "__main__":
    if len(sys.argv) > 4:
        print(mean(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])))
    else:
        print(pixel(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
