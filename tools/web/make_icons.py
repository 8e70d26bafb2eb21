#!/usr/bin/env python3
"""Draws the web app's icons (a dug tunnel with sand balls rolling down it) as PNG files.

    make_icons.py OUT_DIR     writes OUT_DIR/icon-192.png and OUT_DIR/icon-512.png

Plain Python: the picture is computed per pixel with 4x4 supersampling and written with zlib.
The important content keeps to the middle 80%, the part a maskable icon always shows.
"""
import math
import os
import struct
import sys
import zlib

SKY = (86, 170, 226)
SOIL = (156, 98, 56)
SOIL_DARK = (118, 70, 38)
TUNNEL = (58, 36, 24)
BALLS = [(0.36, 0.37, (250, 196, 64)), (0.47, 0.47, (240, 120, 70)),
         (0.56, 0.58, (250, 196, 64)), (0.64, 0.70, (120, 200, 90))]
BALL_R = 0.062


def tunnel_distance(x, y):
    """Distance from the tunnel's centre line, a quarter bend from top left to bottom right."""
    cx, cy, r = 0.25, 0.95, 0.6
    return abs(math.hypot(x - cx, y - cy) - r) if x > 0.2 and y < 0.95 else 1.0


def colour(x, y):
    for bx, by, c in BALLS:
        d = math.hypot(x - bx, y - by)
        if d < BALL_R:
            shade = 1.0 - 0.35 * max(0.0, (x - bx + y - by) / (2 * BALL_R))
            if math.hypot(x - bx + 0.02, y - by + 0.02) < 0.018:
                return (255, 250, 235)
            return tuple(min(255, int(v * shade)) for v in c)
    if y < 0.22:
        return SKY
    if tunnel_distance(x, y) < 0.085:
        return TUNNEL
    # Square soil cells with a darker seam between them.
    cell = 0.125
    fx, fy = (x / cell) % 1.0, ((y - 0.22) / cell) % 1.0
    return SOIL_DARK if min(fx, fy) < 0.06 else SOIL


def draw(size):
    rows = []
    n = 4
    for py in range(size):
        row = bytearray([0])
        for px in range(size):
            acc = [0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    c = colour((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    for i in range(3):
                        acc[i] += c[i]
            row.extend(int(a / (n * n)) for a in acc)
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b""))


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make_icons.py OUT_DIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        with open(os.path.join(out, f"icon-{size}.png"), "wb") as f:
            f.write(png(size, draw(size)))


if __name__ == "__main__":
    main()
