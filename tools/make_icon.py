#!/usr/bin/env python3
"""Draws the program's icon: a stack of three sprite frames with a play mark, on a rounded tile.

Writes res/icons/vanto-<size>.png for every size the window and the desktop theme ask for, each
rendered from the same shapes with 4 x 4 supersampling. Pure Python (zlib only), so it runs
anywhere. Run from the project root: python3 tools/make_icon.py
"""
import struct
import zlib
from pathlib import Path

SIZES = (16, 32, 48, 64, 128, 256)
SAMPLES = 4


def rounded_rect(x0, y0, x1, y1, radius):
    def inside(x, y):
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and x0 <= x <= x1 and y0 <= y <= y1
    return inside


def triangle(a, b, c):
    def edge(p, q, x, y):
        return (q[0] - p[0]) * (y - p[1]) - (q[1] - p[1]) * (x - p[0])

    def inside(x, y):
        d1, d2, d3 = edge(a, b, x, y), edge(b, c, x, y), edge(c, a, x, y)
        return (d1 >= 0 and d2 >= 0 and d3 >= 0) or (d1 <= 0 and d2 <= 0 and d3 <= 0)
    return inside


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Shapes in unit coordinates (0..1), back to front: (test, colour function of y).
TILE_TOP, TILE_BOTTOM = (52, 84, 150), (20, 28, 60)
SHAPES = [
    (rounded_rect(0.03, 0.03, 0.97, 0.97, 0.18), lambda y: mix(TILE_TOP, TILE_BOTTOM, y)),
    (rounded_rect(0.36, 0.14, 0.86, 0.56, 0.05), lambda y: (70, 110, 190)),
    (rounded_rect(0.25, 0.26, 0.75, 0.68, 0.05), lambda y: (130, 170, 235)),
    (rounded_rect(0.14, 0.38, 0.64, 0.80, 0.05), lambda y: (245, 245, 250)),
    (triangle((0.31, 0.47), (0.31, 0.71), (0.51, 0.59)), lambda y: (245, 140, 30)),
]


def render(size):
    rows = []
    for py in range(size):
        row = bytearray()
        for px in range(size):
            colour = [0.0, 0.0, 0.0]
            alpha = 0.0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = (px + (sx + 0.5) / SAMPLES) / size
                    y = (py + (sy + 0.5) / SAMPLES) / size
                    sample = None
                    for test, paint in SHAPES:
                        if test(x, y):
                            sample = paint(y)
                    if sample is not None:
                        alpha += 1
                        for i in range(3):
                            colour[i] += sample[i]
            if alpha:
                rgb = [round(c / alpha) for c in colour]
            else:
                rgb = [0, 0, 0]
            row += bytes(rgb + [round(255 * alpha / (SAMPLES * SAMPLES))])
        rows.append(bytes(row))
    return rows


def png(size, rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    raw = b"".join(b"\0" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = Path("res/icons")
    out.mkdir(parents=True, exist_ok=True)
    for size in SIZES:
        (out / f"vanto-{size}.png").write_bytes(png(size, render(size)))


if __name__ == "__main__":
    main()
