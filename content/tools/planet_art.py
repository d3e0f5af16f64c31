#!/usr/bin/env python3
"""Draws the planet pictures the campaign and challenge maps name in
content/data/challenge.json (verdant, ember, rimefrost): shaded discs with
bands and a rim light, into content/assets/<folder>/planets. Run from the
repository root after adding a planet look; the pictures are committed."""
import json
import math
import os
import re
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SIZE = 128
# Base colour, band colour and band count of each look.
LOOKS = {
    'verdant': ((70, 160, 90), (40, 110, 150), 3),
    'ember': ((200, 80, 40), (250, 170, 60), 4),
    'rimefrost': ((170, 210, 240), (240, 250, 255), 2),
}


def png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


# The maps draw a planet half again as large as its hex, bottom on the
# hex's bottom: the disc keeps a transparent margin so it sits inside.
RADIUS = SIZE * 0.3
CENTRE_Y = SIZE * 0.52


def planet(base, band, bands):
    rows = []
    r = RADIUS
    for y in range(SIZE):
        row = bytearray(SIZE * 4)
        for x in range(SIZE):
            dx, dy = (x + 0.5 - SIZE / 2) / r, (y + 0.5 - CENTRE_Y) / r
            d = dx * dx + dy * dy
            if d > 1:
                continue
            z = math.sqrt(1 - d)
            # Light from the upper left; bands follow the latitude.
            light = max(0.25, min(1.0, 0.35 + 0.75 * (-0.5 * dx - 0.6 * dy + 0.62 * z)))
            t = 0.5 + 0.5 * math.sin(dy * bands * math.pi + dx * 0.8)
            colour = [base[i] * (1 - 0.45 * t) + band[i] * 0.45 * t for i in range(3)]
            alpha = 255 if d < 0.97 else int(255 * (1 - d) / 0.03)
            row[x * 4:x * 4 + 4] = bytes([min(255, int(c * light)) for c in colour] + [max(0, min(255, alpha))])
        rows.append(row)
    return rows


def main():
    with open(os.path.join(ROOT, 'data', 'challenge.json')) as f:
        text = f.read()
    json.loads(text)
    names = sorted(set(re.findall(r'"((?:campaign|challenge)/planets/([a-z_]+)\.png)"', text)))
    for path, look in names:
        base, band, bands = LOOKS[look]
        png(os.path.join(ROOT, 'assets', path), SIZE, SIZE, planet(base, band, bands))
        print('wrote', path)


if __name__ == '__main__':
    main()
