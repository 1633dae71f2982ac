#!/usr/bin/env python3
"""The screenshots the whole-program scenarios take as their truth, and the test's own mean.

picture.py FILE X Y       prints the colour (RRGGBB) of pixel (X, Y)
picture.py FILE X Y N     prints the mean in linear light of the N x N square centred on it,
                          its pixels inside the picture: each channel decoded from sRGB by the
                          standard's formula, averaged, encoded back and rounded half up

FILE is a PNG (8-bit RGB or RGBA, not interlaced: screenshots are not) or a binary PPM with no
comment (grim's). Scenarios written in Python import it for the same reading and mean."""

import math
import struct
import sys
import zlib


class Picture:
    """A picture's pixels, rows decoded only as far as they are asked for."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        self._rows = []
        if data[:8] == b"\x89PNG\r\n\x1a\n":
            self._png(data)
        elif data[:2] == b"P6":
            self._ppm(data)
        else:
            raise ValueError(f"{path}: neither a PNG nor a binary PPM")

    def _ppm(self, data):
        fields, pos = [], 0
        while len(fields) < 4:  # P6, width, height, maximum
            while data[pos:pos + 1].isspace():
                pos += 1
            end = pos
            while not data[end:end + 1].isspace():
                end += 1
            fields.append(data[pos:end])
            pos = end
        pos += 1
        self.width, self.height = int(fields[1]), int(fields[2])
        self._bpp, stride = 3, 3 * self.width
        self._rows = [data[pos + y * stride:pos + (y + 1) * stride] for y in range(self.height)]
        self._next = None

    def _png(self, data):
        pos, idat, header = 8, b"", None
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            if kind == b"IHDR":
                header = struct.unpack(">IIBBBBB", body)
            elif kind == b"IDAT":
                idat += body
            pos += 12 + length
        self.width, self.height, depth, colour, _, _, interlace = header
        if depth != 8 or colour not in (2, 6) or interlace:
            raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour})")
        self._bpp = 3 if colour == 2 else 4
        self._raw = zlib.decompress(idat)
        self._next = 0  # the next row to undo the filter of

    def _row(self, y):
        bpp, stride = self._bpp, self.width * self._bpp
        while len(self._rows) <= y:  # PNG rows, unfiltered in order
            r = self._next
            kind = self._raw[r * (stride + 1)]
            line = bytearray(self._raw[r * (stride + 1) + 1:(r + 1) * (stride + 1)])
            prev = self._rows[-1] if self._rows else bytearray(stride)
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
            self._rows.append(line)
            self._next += 1
        return self._rows[y]

    def holds(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def at(self, x, y):
        """The (r, g, b) of pixel (x, y)."""
        if not self.holds(x, y):
            raise ValueError(f"({x}, {y}) outside {self.width} x {self.height}")
        row = self._row(y)
        return tuple(row[x * self._bpp:x * self._bpp + 3])

    def mean(self, cx, cy, n):
        """The linear-light mean of the n x n square centred on (cx, cy), as (r, g, b)."""
        def light(v):
            c = v / 255
            return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4

        def encoded(l):
            c = 12.92 * l if l <= 0.0031308 else 1.055 * l ** (1 / 2.4) - 0.055
            return math.floor(c * 255 + 0.5)

        sums, count = [0.0, 0.0, 0.0], 0
        for y in range(cy - n // 2, cy + n // 2 + 1):
            for x in range(cx - n // 2, cx + n // 2 + 1):
                if self.holds(x, y):
                    for c, v in enumerate(self.at(x, y)):
                        sums[c] += light(v)
                    count += 1
        return tuple(encoded(s / count) for s in sums)


def hex_of(rgb):
    return "%02X%02X%02X" % rgb


if __name__ == "__main__":
    picture = Picture(sys.argv[1])
    x, y = int(sys.argv[2]), int(sys.argv[3])
    if len(sys.argv) > 4:
        print(hex_of(picture.mean(x, y, int(sys.argv[4]))))
    else:
        print(hex_of(picture.at(x, y)))
