#!/usr/bin/env python3
"""Draws the bundled tiles' art: flat isometric pictures (floors, walls,
ramps, props and building blocks) for every PNG content/data/tiles.json names,
into content/assets/tiles, and writes each definition's model offset so the
picture's footprint sits on the tile's cells. Run from the repository root
after changing tile definitions; the pictures are committed."""
import json
import os
import struct
import zlib

TILE_W, TILE_H = 116, 58
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILES = os.path.join(ROOT, 'data', 'tiles.json')
OUT = os.path.join(ROOT, 'assets')


def png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.rows = [bytearray(w * 4) for _ in range(h)]

    def poly(self, pts, rgb, alpha=255):
        ys = [p[1] for p in pts]
        for y in range(max(0, int(min(ys))), min(self.h, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(len(pts)):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % len(pts)]
                if (y1 <= cy < y2) or (y2 <= cy < y1):
                    xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
            xs.sort()
            row = self.rows[y]
            for a, b in zip(xs[0::2], xs[1::2]):
                for x in range(max(0, int(a + 0.5)), min(self.w, int(b + 0.5))):
                    row[x * 4:x * 4 + 4] = bytes((rgb[0], rgb[1], rgb[2], alpha))

    def save(self, path):
        png(path, self.w, self.h, self.rows)


def shade(rgb, f):
    return tuple(max(0, min(255, int(c * f))) for c in rgb)


# Colours by kind of tile (the definition's itemType).
FLOOR, WALL, PROP, BUILDING = (96, 168, 88), (150, 140, 128), (200, 170, 90), (120, 130, 190)
KIND_COLOURS = {0: FLOOR, 1: WALL, 2: WALL, 3: (70, 140, 70), 4: BUILDING, 5: (230, 220, 120),
                6: (150, 120, 210), 7: PROP, 8: (160, 120, 80), 9: FLOOR, 10: FLOOR, 11: (240, 230, 160)}


def draw(tag, filename, variant):
    kind = tag.get('itemType', 0)
    w, h = tag.get('xTiles', 1), tag.get('yTiles', 1)
    colour = KIND_COLOURS.get(kind, PROP)
    if 'working' in filename or 'open' in filename or 'trigger2' in filename or 'hover' in filename:
        colour = shade(colour, 1.25)
    rise = {0: 8, 1: 90, 2: 90, 4: 70 + 15 * variant, 9: 30, 10: 30}.get(kind, 40)
    width, height = (w + h) * TILE_W // 2, (w + h) * TILE_H // 2 + rise
    c = Canvas(width, height)
    top = (h * TILE_W / 2, rise)
    right = (top[0] + w * TILE_W / 2, rise + w * TILE_H / 2)
    left = (0, rise + h * TILE_H / 2)
    bottom = (w * TILE_W / 2, rise + (w + h) * TILE_H / 2)
    up = lambda p, d: (p[0], p[1] - d)
    if kind in (0,):
        # A slab: its top face and two thin sides.
        c.poly([left, bottom, up(bottom, -0) , up(left, 0)], colour)
        c.poly([up(top, rise), up(right, rise), up(bottom, rise), up(left, rise)], colour)
        c.poly([up(left, rise), up(bottom, rise), bottom, left], shade(colour, 0.7))
        c.poly([up(bottom, rise), up(right, rise), right, bottom], shade(colour, 0.55))
    elif kind in (1, 2):
        # A wall along one edge of its cell.
        a, b = (left, bottom) if kind == 1 else (bottom, right)
        c.poly([up(a, rise), up(b, rise), b, a], shade(colour, 0.8 if kind == 1 else 0.6))
    elif kind in (9, 10):
        # A ramp rising towards one side.
        hi = [up(top, rise), up(left, rise)] if kind == 9 else [up(top, rise), up(right, rise)]
        lo = [right, bottom] if kind == 9 else [bottom, left]
        c.poly(hi + lo if kind == 10 else [hi[0], lo[0], lo[1], hi[1]], colour)
    else:
        # A block (a building or a prop) standing on a ground shadow.
        inset = 0.18 if kind == 4 else 0.3
        def towards(p, q, t):
            return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)
        cx, cy = (top[0] + bottom[0]) / 2, (top[1] + bottom[1]) / 2
        t2, r2, b2, l2 = (towards(p, (cx, cy), inset) for p in (top, right, bottom, left))
        c.poly([top, right, bottom, left], (40, 60, 40), 90)
        c.poly([up(t2, rise), up(r2, rise), up(b2, rise), up(l2, rise)], shade(colour, 1.1))
        c.poly([up(l2, rise), up(b2, rise), b2, l2], shade(colour, 0.75))
        c.poly([up(b2, rise), up(r2, rise), r2, b2], shade(colour, 0.55))
    c.save(os.path.join(OUT, filename))
    # A footprint reaches back from the tile's own cell, which is its front
    # cell: that cell's centre lies half a cell above the picture's bottom corner.
    return -w * TILE_W // 2, TILE_H // 2 - int(bottom[1])


def main():
    with open(TILES) as f:
        data = json.load(f)
    for tag in data['TileTag.allTags']['items']:
        offset = None
        for i, entry in enumerate(tag.get('filenames', {}).get('items', [])):
            name = entry['_filename']
            if name.startswith('tiles/'):
                offset = draw(tag, name, i % 3)
        if offset:
            tag['m_ModelOffsetX'], tag['m_ModelOffsetY'] = offset
    with open(TILES, 'w') as f:
        f.write(json.dumps(data, indent=2, ensure_ascii=False) + '\n')


if __name__ == '__main__':
    main()
