#!/usr/bin/env python3
"""Draws the bundled elements' attack art: for every element of
content/data/creatures.json the shaft (a bar the charge stretches), the tip
(an arrow head) and three impact bursts, into content/assets/fx. Run from the
repository root after adding an element; the pictures are committed."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, 'assets')
COLOURS = {'aquatic': (64, 150, 240), 'flame': (240, 110, 40), 'flora': (90, 200, 80),
           'lightning': (250, 220, 60), 'snow': (190, 230, 250), 'terra': (180, 130, 80)}


def png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def picture(w, h, paint):
    rows = []
    for y in range(h):
        row = bytearray(w * 4)
        for x in range(w):
            rgba = paint(x + 0.5, y + 0.5)
            if rgba:
                row[x * 4:x * 4 + 4] = bytes(rgba)
        rows.append(row)
    return rows


def shaft(rgb):
    def paint(x, y):
        edge = abs(y - 5) / 5
        return (*rgb, int(255 * (1 - edge * edge))) if edge < 1 else None
    return 40, 10, paint


def tip(rgb):
    def paint(x, y):
        # An arrow head pointing right: the half height shrinks toward the point.
        half = 15 * (1 - x / 40)
        return (*rgb, 255) if abs(y - 15) <= half else None
    return 40, 30, paint


def impact(rgb, radius):
    size = radius * 2

    def paint(x, y):
        d = math.hypot(x - radius, y - radius) / radius
        if d >= 1:
            return None
        spikes = 0.75 + 0.25 * math.cos(8 * math.atan2(y - radius, x - radius))
        if d > spikes:
            return None
        light = tuple(min(255, int(c + (255 - c) * (1 - d))) for c in rgb)
        return (*light, int(255 * (1 - d * 0.6)))
    return size, size, paint


def main():
    with open(os.path.join(ROOT, 'data', 'creatures.json')) as f:
        text = f.read()
    for name, rgb in COLOURS.items():
        if '"fx/%s_shaft.png"' % name not in text:
            continue
        for suffix, (w, h, paint) in (('shaft', shaft(rgb)), ('tip', tip(rgb)),
                                      ('impact_small', impact(rgb, 24)), ('impact_medium', impact(rgb, 40)),
                                      ('impact_large', impact(rgb, 60))):
            png(os.path.join(OUT, 'fx', '%s_%s.png' % (name, suffix)), w, h, picture(w, h, paint))


if __name__ == '__main__':
    main()
