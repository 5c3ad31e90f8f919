#!/usr/bin/env python3
"""Draws the bundled sample sprite set: a figure running on the spot, 12 frames, 24-bit BMP.

Black is the sprites' colour key, so the background is pure black and the figure never uses it.
Run from the project root: python3 tools/make_samples.py
"""
import math
import struct
from pathlib import Path

SIZE = 48
FRAMES = 12


def bmp24(pixels, width, height):
    row_bytes = (width * 3 + 3) & ~3
    data = bytearray()
    for y in range(height - 1, -1, -1):  # bottom-up rows
        row = bytearray()
        for x in range(width):
            r, g, b = pixels[y][x]
            row += bytes((b, g, r))
        row += b"\0" * (row_bytes - len(row))
        data += row
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + bytes(data)


def disc(pixels, cx, cy, radius, color):
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            if 0 <= x < SIZE and 0 <= y < SIZE and (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius:
                pixels[y][x] = color


def line(pixels, x0, y0, x1, y1, thickness, color):
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    for i in range(steps + 1):
        t = i / steps
        disc(pixels, x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, thickness, color)


def frame(n):
    pixels = [[(0, 0, 0) for _ in range(SIZE)] for _ in range(SIZE)]
    phase = 2 * math.pi * n / FRAMES
    bob = abs(math.sin(phase)) * 3
    hip = (24, 29 - bob)
    neck = (24 + 2, 17 - bob)
    skin = (255, 200, 150)
    # Ground line, so the bounce reads against something fixed.
    line(pixels, 4, 44, 44, 44, 0.6, (90, 90, 90))
    # Far limbs darker than near ones, so a stride and its mirror image read differently.
    for sign, shade in ((-1, 0.55), (1, 1.0)):
        swing = math.sin(phase) * sign
        legs = tuple(int(c * shade) for c in (250, 120, 40))
        shirt = tuple(int(c * shade) for c in (40, 160, 255))
        knee = (hip[0] + 6 * swing, hip[1] + 7)
        foot = (hip[0] + 10 * swing - 2 * abs(swing), min(43, hip[1] + 14 - 3 * max(0.0, swing)))
        line(pixels, *hip, *knee, 1.4, legs)
        line(pixels, *knee, *foot, 1.4, legs)
        hand = (neck[0] - 8 * swing, neck[1] + 9)
        line(pixels, *neck, *hand, 1.1, shirt)
    line(pixels, *hip, *neck, 2.0, (40, 160, 255))
    disc(pixels, neck[0] + 1, neck[1] - 6, 4.5, skin)
    return pixels


def main():
    out = Path(__file__).resolve().parent.parent / "samples"
    out.mkdir(exist_ok=True)
    for n in range(FRAMES):
        (out / f"frame{n + 1:02d}.bmp").write_bytes(bmp24(frame(n), SIZE, SIZE))


if __name__ == "__main__":
    main()
