#!/usr/bin/env python3
"""Draws the bundled tiles' art: every picture content/data/tiles.json names
("tiles/..." and the store's "icons/...", upgrade levels included) into
content/assets. Floors, walls and ramps are textured isometric slabs; props
stand on their cell; each building type is an isometric building on its
footprint (walls, a roof and the feature that tells it apart, in its type's
colours) in every state and rotation its rows name: built or under
construction, working, hovered, its level overlay, gates open, closed and
moving. A picture keeps the size it was first drawn at, so each definition's
model offset (m_ModelOffsetX/Y, which puts the footprint on its cells) stays
right; a new picture gets the size of the flat drawing of its footprint and
its offset is printed. Run from anywhere after adding a definition; the
pictures are committed."""
import json
import math
import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, mix, shade, vertical  # noqa: E402

TILE_W, TILE_H = 116, 58
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TILES = os.path.join(ROOT, 'data', 'tiles.json')
OUT = os.path.join(ROOT, 'assets')
INK = (34, 28, 44)
GRASS, GRASS_DARK, SOIL = (104, 176, 84), (70, 130, 60), (120, 86, 56)
STONE = (150, 140, 128)
WINDOW, WINDOW_LIT = (60, 80, 110), (255, 220, 120)

# Building types: wall colour, roof colour, roof form and feature.
BUILDINGS = {
    'incubator': ((236, 226, 206), (120, 190, 240), 'dome', 'egg'),
    'breeder': ((240, 200, 210), (220, 90, 120), 'twin', 'heart'),
    'fusion_chamber': ((170, 170, 200), (150, 90, 220), 'tank', 'swirl'),
    'cryo_vault': ((200, 230, 245), (120, 180, 230), 'flat', 'vault'),
    'habitat': ((200, 170, 120), (110, 170, 80), 'fence', 'hut'),
    'quantum_lunar_booster': ((120, 110, 160), (250, 230, 140), 'pylon', 'orb'),
    'comm_tower': ((170, 170, 180), (210, 60, 60), 'tower', 'dish'),
    'space_ship': ((220, 224, 236), (220, 70, 60), 'rocket', 'fins'),
    'crystallizer': ((130, 110, 170), (200, 130, 255), 'flat', 'crystal'),
    'laboratory': ((220, 230, 236), (80, 170, 140), 'dome', 'flask'),
    'arena': ((214, 190, 150), (200, 60, 50), 'ring', 'flags'),
    'cosmic_forge': ((110, 96, 90), (70, 60, 60), 'pitched', 'chimney'),
    'cosmic_dust_collector': ((150, 140, 190), (120, 90, 200), 'funnel', 'dust'),
}


def png_size(path):
    try:
        with open(path, 'rb') as f:
            head = f.read(24)
        return struct.unpack('>II', head[16:24]) if head[:8] == b'\x89PNG\r\n\x1a\n' else None
    except OSError:
        return None


class Iso:
    """The footprint's geometry on a canvas: P(u, v, z) is the point at u across
    the footprint towards its right corner, v towards its left corner, z high."""

    def __init__(self, w, h, rise):
        self.top = (h * TILE_W / 2, rise)
        self.du = (w * TILE_W / 2, w * TILE_H / 2)
        self.dv = (-h * TILE_W / 2, h * TILE_H / 2)
        self.scale = (w + h) / 2

    def p(self, u, v, z=0.0):
        return (self.top[0] + u * self.du[0] + v * self.dv[0], self.top[1] + u * self.du[1] + v * self.dv[1] - z)

    def diamond(self, u0, u1, v0, v1, z=0.0):
        return [self.p(u0, v0, z), self.p(u1, v0, z), self.p(u1, v1, z), self.p(u0, v1, z)]


def box(c, iso, u0, u1, v0, v1, z0, z1, colour, top=None, outline=True):
    left = [iso.p(u0, v1, z0), iso.p(u1, v1, z0), iso.p(u1, v1, z1), iso.p(u0, v1, z1)]
    right = [iso.p(u1, v0, z0), iso.p(u1, v1, z0), iso.p(u1, v1, z1), iso.p(u1, v0, z1)]
    lid = iso.diamond(u0, u1, v0, v1, z1)
    if outline:
        for face in (left, right, lid):
            c.outline(face, 2, INK)
    c.poly(left, vertical(shade(colour, 0.85), shade(colour, 0.7), left[3][1], left[0][1]))
    c.poly(right, vertical(shade(colour, 0.65), shade(colour, 0.5), right[3][1], right[0][1]))
    c.poly(lid, top or shade(colour, 1.08))


def face_quad(iso, side, u0, u1, v0, v1, s0, s1, z0, z1):
    """A rectangle on a visible wall: side 'left' (v = v1, across u) or 'right' (u = u1, across v)."""
    if side == 'left':
        a, b = u0 + (u1 - u0) * s0, u0 + (u1 - u0) * s1
        return [iso.p(a, v1, z0), iso.p(b, v1, z0), iso.p(b, v1, z1), iso.p(a, v1, z1)]
    a, b = v0 + (v1 - v0) * s0, v0 + (v1 - v0) * s1
    return [iso.p(u1, a, z0), iso.p(u1, b, z0), iso.p(u1, b, z1), iso.p(u1, a, z1)]


def windows(c, iso, u0, u1, v0, v1, z0, z1, lit, count=2):
    for side in ('left', 'right'):
        for i in range(count):
            s0 = 0.15 + i * 0.7 / count
            q = face_quad(iso, side, u0, u1, v0, v1, s0, s0 + 0.35 / count, z0 + (z1 - z0) * 0.45, z0 + (z1 - z0) * 0.8)
            c.outline(q, 1.5, INK)
            c.poly(q, WINDOW_LIT if lit else WINDOW)


def door(c, iso, side, u0, u1, v0, v1, z0, z1):
    q = face_quad(iso, side, u0, u1, v0, v1, 0.4, 0.6, z0, z0 + (z1 - z0) * 0.55)
    c.outline(q, 1.5, INK)
    c.poly(q, (90, 60, 40))


def ground(c, iso, colour=GRASS):
    plate = iso.diamond(0, 1, 0, 1)
    c.poly(plate, colour + (150,))
    inner = iso.diamond(0.06, 0.94, 0.06, 0.94)
    c.poly(inner, shade(colour, 0.85) + (170,))


def glow(c, x, y, r, rgb, peak=140):
    for i in range(8):
        t = i / 8
        c.ellipse(x, y, r * (1 - t), r * (1 - t), rgb + (int(peak * 0.3),))


def roof(c, iso, form, u0, u1, v0, v1, z1, colour, s):
    um, vm = (u0 + u1) / 2, (v0 + v1) / 2
    cx, cy = iso.p(um, vm, z1)
    width = abs(iso.p(u1, v1)[0] - iso.p(u0, v0)[0]) or abs(iso.p(u1, v0)[0] - iso.p(u0, v1)[0])
    if form in ('pitched',):
        rh = 22 * s
        ridge0, ridge1 = iso.p(u0, vm, z1 + rh), iso.p(u1, vm, z1 + rh)
        back = [iso.p(u0, v0, z1), iso.p(u1, v0, z1), ridge1, ridge0]
        front = [iso.p(u0, v1, z1), iso.p(u1, v1, z1), ridge1, ridge0]
        gable = [iso.p(u1, v0, z1), iso.p(u1, v1, z1), ridge1]
        for part, f in ((back, 0.7), (front, 0.95), (gable, 0.6)):
            c.outline(part, 2, INK)
            c.poly(part, shade(colour, f))
        for i in range(1, 4):
            t = i / 4
            a, b = iso.p(u0 + (u1 - u0) * t, v1, z1), iso.p(u0 + (u1 - u0) * t, vm, z1 + rh)
            c.line(a, b, 1.5, shade(colour, 0.7))
    elif form in ('dome', 'twin'):
        r = width * (0.3 if form == 'dome' else 0.2)
        ry = min(r * 0.9, 24 * s)
        for dx in ((0,) if form == 'dome' else (-r * 0.9, r * 0.9)):
            c.ellipse(cx + dx, cy, r + 2, ry + 2, INK, 180, 360)
            c.ellipse(cx + dx, cy, r, ry, vertical(mix(colour, (255, 255, 255), 0.5), colour, cy - ry, cy), 180, 360)
            c.ellipse(cx + dx - r * 0.35, cy - ry * 0.55, r * 0.18, ry * 0.14, (255, 255, 255, 200))
            c.ellipse(cx + dx, cy, r, r * 0.28, shade(colour, 0.7))
    else:  # a flat roof with a parapet
        c.outline(iso.diamond(u0, u1, v0, v1, z1), 3, shade(colour, 0.6))
        c.poly(iso.diamond(u0 + 0.06, u1 - 0.06, v0 + 0.06, v1 - 0.06, z1), colour)


def feature(c, iso, kind, z1, colour, s, state, rot):
    cx, cy = iso.p(0.5, 0.5, z1)
    lit = state in ('working', 'hover')
    if kind == 'egg':
        ey = cy - 26 * s
        c.ellipse(cx, ey, 10 * s, 13 * s, INK)
        c.ellipse(cx, ey, 8.5 * s, 11.5 * s, vertical((255, 250, 230), (240, 200, 150), ey - 12 * s, ey + 12 * s))
        for dx, dy in ((-3, -4), (3, 2)):
            c.ellipse(cx + dx * s, ey + dy * s, 2.5 * s, 1.8 * s, (120, 200, 240))
    elif kind == 'heart':
        hx, hy = cx, cy - 16 * s
        c.ellipse(hx - 6 * s, hy, 7 * s, 7 * s, (230, 40, 80))
        c.ellipse(hx + 6 * s, hy, 7 * s, 7 * s, (230, 40, 80))
        c.poly([(hx - 13 * s, hy + 2 * s), (hx + 13 * s, hy + 2 * s), (hx, hy + 16 * s)], (230, 40, 80))
    elif kind == 'swirl':
        for i in range(14):
            t = i / 14 * 2 * math.pi * 1.5
            c.ellipse(cx + math.cos(t) * (4 + i) * s, cy - 28 * s + math.sin(t) * (2 + i * 0.5) * s, 2.5 * s, 2.5 * s,
                      (240, 200, 255))
    elif kind == 'vault':
        vx, vy = iso.p(0.92, 0.55, z1 * 0.45)
        c.ellipse(vx, vy, 16 * s, 18 * s, INK)
        c.ellipse(vx, vy, 14 * s, 16 * s, (150, 170, 190))
        for i in range(6):
            t = math.radians(i * 60)
            c.line((vx, vy), (vx + 10 * s * math.cos(t), vy + 11 * s * math.sin(t)), 2, (90, 110, 130))
        for i in range(5):
            ix, iy = iso.p(0.2 + i * 0.15, 0.95, z1 - 2)
            c.poly([(ix - 3, iy), (ix + 3, iy), (ix, iy + 10 * s)], (235, 250, 255))
    elif kind == 'hut':
        # The beasts' house in the pen's back corner, its lit wall on the left:
        # the middle of the pen is the ground the pets stand and hop on.
        box(c, iso, 0.12, 0.4, 0.12, 0.4, 0, 24 * s, (200, 160, 105))
        door(c, iso, 'left', 0.12, 0.4, 0.12, 0.4, 0, 24 * s)
        roof(c, iso, 'pitched', 0.1, 0.42, 0.1, 0.42, 24 * s, (150, 80, 50), s)
        for i in range(5):
            tx, ty = iso.p(0.12 + i * 0.05, 0.85 - i * 0.02)
            c.line((tx, ty), (tx, ty - 8 * s), 2, GRASS_DARK)
    elif kind == 'orb':
        glow(c, cx, cy - 26 * s, 22 * s, (250, 240, 160), 160 if lit else 90)
        c.ellipse(cx, cy - 26 * s, 14 * s, 14 * s, INK)
        c.ellipse(cx, cy - 26 * s, 12 * s, 12 * s, vertical((255, 255, 230), (230, 200, 90), cy - 38 * s, cy - 14 * s))
        c.ellipse(cx + 4 * s, cy - 29 * s, 9 * s, 9 * s, (230, 210, 120))
    elif kind == 'dish':
        top = cy - 58 * s
        for dx in (-14, 14):
            c.line((cx + dx * s, cy), (cx, top), 3, (120, 120, 130))
        for i in range(1, 5):
            y = cy - 58 * s * i / 5
            w = 14 * s * (1 - i / 5)
            c.line((cx - w, y), (cx + w, y), 2, (120, 120, 130))
        c.ellipse(cx + 10 * s, top + 14 * s, 14 * s, 9 * s, INK)
        c.ellipse(cx + 10 * s, top + 14 * s, 12 * s, 7 * s, (230, 232, 240))
        c.ellipse(cx, top, 4 * s, 4 * s, (255, 60, 60) if lit or state == 'idle' else (150, 40, 40))
    elif kind == 'fins':
        body = [(cx - 10 * s, cy - 8 * s), (cx - 10 * s, cy - 48 * s), (cx, cy - 64 * s), (cx + 10 * s, cy - 48 * s),
                (cx + 10 * s, cy - 8 * s)]
        c.outline(body, 2.5, INK)
        c.poly(body, vertical((250, 250, 255), (180, 184, 200), cy - 64 * s, cy))
        c.poly([(cx, cy - 64 * s), (cx + 10 * s, cy - 48 * s), (cx - 10 * s, cy - 48 * s)], colour)
        for dx in (-1, 1):
            c.poly([(cx + dx * 10 * s, cy - 26 * s), (cx + dx * 20 * s, cy - 4 * s), (cx + dx * 10 * s, cy - 9 * s)], colour)
        c.ellipse(cx, cy - 36 * s, 4 * s, 4 * s, (120, 200, 255))
        if lit:
            c.poly([(cx - 8 * s, cy - 10 * s), (cx + 8 * s, cy - 10 * s), (cx, cy + 14 * s)], (255, 170, 40))
    elif kind == 'crystal':
        hue = (200, 130, 255) if rot == 0 else (150, 120, 255)
        pts = [(cx, cy - 42 * s), (cx + 11 * s, cy - 20 * s), (cx + 7 * s, cy - 3 * s), (cx - 7 * s, cy - 3 * s),
               (cx - 11 * s, cy - 20 * s)]
        if lit:
            glow(c, cx, cy - 22 * s, 26 * s, hue, 160)
        c.outline(pts, 2.5, INK)
        c.poly(pts, vertical(mix(hue, (255, 255, 255), 0.6), hue, cy - 42 * s, cy))
        c.poly([(cx, cy - 42 * s), (cx + 2 * s, cy - 3 * s), (cx - 7 * s, cy - 3 * s), (cx - 11 * s, cy - 20 * s)],
               mix(hue, (255, 255, 255), 0.3) + (170,))
        for dx in (-20, 20) if rot == 0 else (-20,):
            small = [(cx + dx * s, cy - 22 * s), (cx + (dx + 5) * s, cy - 8 * s), (cx + (dx - 5) * s, cy - 8 * s)]
            c.poly(small, hue)
    elif kind == 'flask':
        fx, fy = iso.p(0.78, 0.28, z1)
        fy -= 14 * s
        body = [(fx - 5 * s, fy - 16 * s), (fx + 5 * s, fy - 16 * s), (fx + 5 * s, fy - 6 * s), (fx + 14 * s, fy + 12 * s),
                (fx - 14 * s, fy + 12 * s), (fx - 5 * s, fy - 6 * s)]
        c.outline(body, 2, INK)
        c.poly(body, (230, 240, 250))
        c.poly([(fx - 9 * s, fy + 3 * s), (fx + 9 * s, fy + 3 * s), (fx + 14 * s, fy + 12 * s), (fx - 14 * s, fy + 12 * s)],
               (90, 230, 130))
        for i in range(3):
            c.ellipse(fx - 4 * s + i * 4 * s, fy - 22 * s - i * 6 * s, 2.5 * s, 2.5 * s, (170, 255, 200, 200))
    elif kind == 'flags':
        for u, v in ((0.2, 0.2), (0.8, 0.2), (0.8, 0.8), (0.2, 0.8)):
            px, py = iso.p(u, v, z1)
            c.line((px, py), (px, py - 30 * s), 2.5, (90, 70, 50))
            c.poly([(px, py - 30 * s), (px + 16 * s, py - 25 * s), (px, py - 20 * s)], colour)
        sx, sy = cx, cy - 6 * s
        c.line((sx - 14 * s, sy + 8 * s), (sx + 14 * s, sy - 8 * s), 3, (220, 224, 236))
        c.line((sx + 14 * s, sy + 8 * s), (sx - 14 * s, sy - 8 * s), 3, (220, 224, 236))
    elif kind == 'chimney':
        px, py = iso.p(0.3, 0.35, z1 + 14 * s)
        c.poly([(px - 6 * s, py + 8 * s), (px + 6 * s, py + 8 * s), (px + 6 * s, py - 16 * s), (px - 6 * s, py - 16 * s)],
               (90, 70, 64))
        for i in range(3):
            c.ellipse(px + i * 6 * s, py - 20 * s - i * 7 * s, (5 + i * 2) * s, (4 + i) * s, (200, 200, 210, 170))
        fx, fy = iso.p(0.95, 0.6, z1 * 0.3)
        glow(c, fx, fy, 22 * s, (255, 140, 40), 200 if lit else 120)
        c.ellipse(fx, fy, 9 * s, 7 * s, (255, 200, 80))
    elif kind == 'dust':
        for i in range(7):
            t = i / 7 * 2 * math.pi
            x, y = cx + math.cos(t) * 16 * s, cy - 50 * s + math.sin(t) * 8 * s - i * 3 * s
            c.ellipse(x, y, 3 * s, 3 * s, (220, 190, 255))
        glow(c, cx, cy - 50 * s, 18 * s, (180, 140, 255), 150 if lit else 90)


def building(c, iso, name, state, rot, level):
    walls, top_colour, form, kind = BUILDINGS[name]
    # Heights in units of s: the tallest building (walls, roof and feature) is
    # 75 units, which the picture's headroom above its footprint's centre holds.
    s = (iso.p(0.5, 0.5)[1] - 4) / 75
    if state == 'hover':
        walls, top_colour = shade(walls, 1.15), shade(top_colour, 1.15)
    ground(c, iso, mix((150, 150, 160), top_colour, 0.45) if form in ('pylon', 'tower', 'rocket') else GRASS)
    u0, u1, v0, v1 = 0.14, 0.86, 0.14, 0.86
    if state == 'overlay':
        # The level overlay shown over the built picture: a ring of stars round the footprint.
        for i in range(8):
            t = i / 8 * 2 * math.pi
            x, y = iso.p(0.5 + 0.45 * math.cos(t), 0.5 + 0.45 * math.sin(t), 6)
            c.poly(star_pts(x, y, 7 * s, 3 * s), (255, 230, 120))
        c.outline(iso.diamond(0.05, 0.95, 0.05, 0.95, 4), 3, (255, 230, 120, 200))
        return
    z1 = (28 + 4 * level) * s
    if form == 'fence':
        for i in range(9):
            t = i / 8
            for a, b in ((iso.p(t, 0.08), iso.p(t, 0.08, 14 * s)), (iso.p(0.92, t), iso.p(0.92, t, 14 * s)),
                         (iso.p(t, 0.92), iso.p(t, 0.92, 14 * s)), (iso.p(0.08, t), iso.p(0.08, t, 14 * s))):
                c.line(a, b, 2.5, (150, 110, 70))
        for z in (6 * s, 12 * s):
            for corner in ((iso.p(0.08, 0.08, z), iso.p(0.92, 0.08, z)), (iso.p(0.92, 0.08, z), iso.p(0.92, 0.92, z)),
                           (iso.p(0.08, 0.92, z), iso.p(0.92, 0.92, z)), (iso.p(0.08, 0.08, z), iso.p(0.08, 0.92, z))):
                c.line(corner[0], corner[1], 2, (180, 140, 90))
        feature(c, iso, kind, 0, top_colour, s, state, rot)
        return
    if form == 'ring':
        cx, cy = iso.p(0.5, 0.5)
        rx, ry = iso.du[0] * 0.7, iso.du[1] * 0.7
        c.ellipse(cx, cy, rx + 2, ry + 2, INK)
        c.poly([(cx - rx, cy), (cx + rx, cy), (cx + rx, cy - z1), (cx - rx, cy - z1)], vertical(shade(walls, 0.9), shade(walls, 0.6), cy - z1, cy))
        c.ellipse(cx, cy, rx, ry, shade(walls, 0.6), 0, 180)
        for i in range(9):
            ax = cx - rx + (i + 0.5) * 2 * rx / 9
            c.poly([(ax - 5 * s, cy - z1 * 0.2), (ax + 5 * s, cy - z1 * 0.2), (ax + 5 * s, cy - z1 * 0.7),
                    (ax - 5 * s, cy - z1 * 0.7)], shade(walls, 0.45))
        c.ellipse(cx, cy - z1, rx, ry, shade(walls, 1.1))
        c.ellipse(cx, cy - z1, rx * 0.8, ry * 0.8, (200, 170, 110))
        feature(c, iso, kind, z1, top_colour, s, state, rot)
        return
    if form in ('pylon', 'tower', 'rocket', 'tank', 'funnel'):
        cx, cy = iso.p(0.5, 0.5)
        base_z = 10 * s
        box(c, iso, 0.2, 0.8, 0.2, 0.8, 0, base_z, walls)
        if form == 'rocket':
            for i in range(6):
                t = 0.2 + i * 0.1
                c.poly([iso.p(t, 0.8, 0), iso.p(t + 0.05, 0.8, 0), iso.p(t + 0.05, 0.8, base_z), iso.p(t, 0.8, base_z)],
                       (250, 200, 40))
        if form == 'tank':
            r = iso.du[0] * 0.42
            c.ellipse(cx, cy - base_z, r + 2, r * 0.5 + 2, INK)
            c.poly([(cx - r, cy - base_z), (cx + r, cy - base_z), (cx + r, cy - z1 * 1.6), (cx - r, cy - z1 * 1.6)],
                   vertical(mix(walls, (255, 255, 255), 0.3), shade(walls, 0.6), cy - z1 * 1.6, cy))
            c.ellipse(cx, cy - base_z, r, r * 0.5, shade(walls, 0.6), 0, 180)
            c.poly([(cx - r * 0.6, cy - z1 * 0.4), (cx + r * 0.6, cy - z1 * 0.4), (cx + r * 0.6, cy - z1 * 1.4),
                    (cx - r * 0.6, cy - z1 * 1.4)], top_colour + (200 if state == 'working' else 150,))
            c.ellipse(cx, cy - z1 * 1.6, r, r * 0.5, shade(walls, 1.1))
            feature(c, iso, kind, z1 * 0.5, top_colour, s, state, rot)
            for dx in (-1, 1):
                c.line((cx + dx * r, cy - z1 * 0.8), (cx + dx * r * 1.5, cy - 2 * s), 4, (110, 110, 120))
        elif form == 'funnel':
            r = iso.du[0] * 0.45
            c.poly([(cx - 8 * s, cy - base_z), (cx + 8 * s, cy - base_z), (cx + 8 * s, cy - z1), (cx - 8 * s, cy - z1)],
                   shade(walls, 0.7))
            cone = [(cx - r, cy - z1 * 1.7), (cx + r, cy - z1 * 1.7), (cx + 8 * s, cy - z1), (cx - 8 * s, cy - z1)]
            c.outline(cone, 2.5, INK)
            c.poly(cone, vertical(mix(walls, (255, 255, 255), 0.3), shade(walls, 0.6), cy - z1 * 1.7, cy - z1))
            c.ellipse(cx, cy - z1 * 1.7, r, r * 0.35, shade(top_colour, 0.6))
            feature(c, iso, kind, z1 * 0.4, top_colour, s, state, rot)
        else:
            feature(c, iso, kind, base_z, top_colour, s, state, rot)
            if form == 'pylon':
                cx2, cy2 = iso.p(0.5, 0.5, base_z)
                c.poly([(cx2 - 6 * s, cy2), (cx2 + 6 * s, cy2), (cx2 + 3 * s, cy2 - 14 * s), (cx2 - 3 * s, cy2 - 14 * s)],
                       walls)
        return
    if state == 'construct':
        # Under construction: the lower half of the walls in scaffolding, crates by it.
        z1 = z1 * 0.5
        box(c, iso, u0, u1, v0, v1, 0, z1, shade(walls, 0.9), top=(160, 140, 110))
        for u in (u0, (u0 + u1) / 2, u1):
            for v in (v1,):
                c.line(iso.p(u, v), iso.p(u, v, z1 * 2.2), 3, (170, 120, 60))
        c.line(iso.p(u0, v1, z1 * 1.2), iso.p(u1, v1, z1 * 1.2), 3, (170, 120, 60))
        c.line(iso.p(u0, v1, 0), iso.p(u1, v1, z1 * 2.2), 2, (170, 120, 60))
        box(c, iso, 0.88, 0.98, 0.6, 0.72, 0, 10 * s, (180, 130, 70))
        return
    box(c, iso, u0, u1, v0, v1, 0, z1, walls)
    windows(c, iso, u0, u1, v0, v1, 0, z1, state == 'working')
    door(c, iso, 'left' if rot == 0 else 'right', u0, u1, v0, v1, 0, z1)
    roof(c, iso, form, u0, u1, v0, v1, z1, top_colour, s)
    feature(c, iso, kind, z1 + (10 * s if form in ('dome', 'twin') else 0), top_colour, s, state, rot)
    for i in range(level):
        x, y = iso.p(u1, v1, z1 + 4)
        c.poly(star_pts(x - 8 - i * 14, y - 6, 6, 2.5), (255, 220, 90))


def star_pts(cx, cy, r_out, r_in, points=5):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(-90 + 180.0 * i / points)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def floor(c, iso, kind, rise, name):
    # A slab of grass on soil, with tufts; walls of stone bricks; ramps rising to one side.
    if kind in (1, 2):
        a, b = (iso.p(0, 1), iso.p(1, 1)) if kind == 1 else (iso.p(1, 1), iso.p(1, 0))
        face = [(a[0], a[1] - rise), (b[0], b[1] - rise), b, a]
        base = STONE
        c.poly(face, vertical(shade(base, 0.95 if kind == 1 else 0.75), shade(base, 0.7 if kind == 1 else 0.55),
                              face[0][1], face[3][1]))
        rows = 6
        for r in range(rows + 1):
            t = r / rows
            c.line((a[0], a[1] - rise * t), (b[0], b[1] - rise * t), 1.5, shade(base, 0.45))
            for k in range(4):
                s = (k + (0.5 if r % 2 else 0)) / 4
                x, y = a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s - rise * t
                c.line((x, y), (x, y - rise / rows), 1.5, shade(base, 0.45))
        c.outline(face, 2, INK)
        return
    if kind in (9, 10):
        hi = [iso.p(0, 0, rise), iso.p(0, 1, rise)] if kind == 9 else [iso.p(0, 0, rise), iso.p(1, 0, rise)]
        lo = [iso.p(1, 0), iso.p(1, 1)] if kind == 9 else [iso.p(1, 1), iso.p(0, 1)]
        surface = [hi[0], lo[0], lo[1], hi[1]] if kind == 9 else hi + lo
        c.poly(surface, vertical(shade(GRASS, 1.1), GRASS_DARK, min(p[1] for p in surface), max(p[1] for p in surface)))
        c.outline(surface, 2, shade(GRASS_DARK, 0.7))
        for i in range(6):
            for j in range(3):
                u, v = (i + 0.5) / 6, (j + 0.5) / 3
                z = rise * ((1 - u) if kind == 9 else (1 - v))
                x, y = iso.p(u, v, z)
                c.line((x, y), (x - 2, y - 5), 1.5, shade(GRASS_DARK, 0.8))
        return
    z = min(rise, 8)
    top = iso.diamond(0, 1, 0, 1, z)
    c.poly([iso.p(0, 1), iso.p(1, 1), iso.p(1, 1, z), iso.p(0, 1, z)], shade(SOIL, 0.9))
    c.poly([iso.p(1, 0), iso.p(1, 1), iso.p(1, 1, z), iso.p(1, 0, z)], shade(SOIL, 0.7))
    c.poly(top, vertical(shade(GRASS, 1.1), GRASS, top[0][1], top[2][1]))
    n = 6
    for i in range(n):
        for j in range(n):
            if (i * 7 + j * 3) % 4 == 0:
                x, y = iso.p((i + 0.5) / n, (j + 0.5) / n, z)
                c.line((x, y), (x - 2, y - 5), 1.5, GRASS_DARK)
                c.line((x, y), (x + 2, y - 4), 1.5, GRASS_DARK)
            elif (i + j) % 5 == 0:
                x, y = iso.p((i + 0.5) / n, (j + 0.5) / n, z)
                c.ellipse(x, y, 1.6, 1.6, (250, 240, 150))


def prop(c, iso, name, state):
    cx, cy = iso.p(0.5, 0.5)
    c.ellipse(cx, cy, 30, 12, (30, 50, 30, 80))
    if 'glowbug' in name:
        c.poly([(cx - 8, cy), (cx + 8, cy), (cx + 5, cy - 60), (cx - 5, cy - 60)], (110, 76, 46))
        for dx, dy, r in ((0, -90, 40), (-30, -70, 28), (30, -72, 30)):
            c.ellipse(cx + dx, cy + dy, r + 2, r * 0.8 + 2, INK)
        for dx, dy, r in ((0, -90, 40), (-30, -70, 28), (30, -72, 30)):
            c.ellipse(cx + dx, cy + dy, r, r * 0.8, vertical((120, 200, 110), (50, 120, 60), cy + dy - r, cy + dy + r))
        for i in range(9):
            t = i * 2.4
            x, y = cx + math.cos(t) * (20 + i * 4), cy - 80 + math.sin(t) * 24
            glow(c, x, y, 7, (255, 250, 140), 200)
            c.ellipse(x, y, 2, 2, (255, 255, 200))
        if state == 'dig':
            c.ellipse(cx + 26, cy + 6, 14, 6, (90, 60, 36))
            c.line((cx + 36, cy - 20), (cx + 26, cy + 4), 3, (150, 110, 70))
        return
    if 'lunar_orb' in name or 'moon_lamp' in name:
        lamp = 'moon_lamp' in name
        if lamp:
            c.line((cx, cy), (cx, cy - 56), 4, (80, 80, 100))
        y = cy - (62 if lamp else 22)
        glow(c, cx, y, 22, (250, 240, 170), 170)
        c.ellipse(cx, y, 11, 11, INK)
        c.ellipse(cx, y, 9.5, 9.5, vertical((255, 255, 240), (230, 210, 120), y - 10, y + 10))
        c.ellipse(cx + 3, y - 2, 7, 7, (236, 220, 140))
        return
    if 'crystal_rock' in name:
        c.poly([(cx - 24, cy), (cx - 18, cy - 16), (cx + 20, cy - 14), (cx + 26, cy)], (110, 100, 110))
        for dx, h, w in ((-10, 44, 9), (6, 56, 11), (18, 32, 8)):
            pts = [(cx + dx - w, cy - 8), (cx + dx - w * 0.6, cy - 8 - h * 0.8), (cx + dx, cy - 8 - h),
                   (cx + dx + w * 0.6, cy - 8 - h * 0.8), (cx + dx + w, cy - 8)]
            c.outline(pts, 2, INK)
            c.poly(pts, vertical((230, 200, 255), (150, 90, 220), cy - 8 - h, cy))
        return
    if 'signpost' in name:
        c.line((cx, cy), (cx, cy - 60), 5, (120, 84, 50))
        for dy, lean in ((-56, 1), (-40, -1)):
            board = [(cx, cy + dy), (cx + lean * 34, cy + dy + 2), (cx + lean * 40, cy + dy + 7), (cx + lean * 34, cy + dy + 12),
                     (cx, cy + dy + 12)]
            c.outline(board, 2, INK)
            c.poly(board, (200, 160, 100))
        return
    if 'shovel' in name:
        c.poly([(cx - 14, cy + 2), (cx + 12, cy + 2), (cx + 10, cy - 6), (cx - 12, cy - 6)], (110, 80, 50))
        c.line((cx - 4, cy - 2), (cx + 14, cy - 50), 4, (150, 110, 70))
        c.poly([(cx - 12, cy - 4), (cx + 2, cy - 2), (cx + 4, cy - 22), (cx - 8, cy - 26)], (190, 194, 206))
        return
    if 'crystal_gate' in name:
        closed = state in ('close', 'closing', 'opening')
        strength = {'close': 220, 'closing': 120, 'opening': 120}.get(state, 0)
        for u, v in ((0.15, 0.85), (0.85, 0.15)):
            x, y = iso.p(u, v)
            pillar = [(x - 7, y), (x - 8, y - 54), (x, y - 66), (x + 8, y - 54), (x + 7, y)]
            c.outline(pillar, 2, INK)
            c.poly(pillar, vertical((220, 190, 255), (120, 70, 200), y - 66, y))
        if closed:
            a, b = iso.p(0.15, 0.85), iso.p(0.85, 0.15)
            c.poly([(a[0], a[1] - 4), (b[0], b[1] - 4), (b[0], b[1] - 52), (a[0], a[1] - 52)], (200, 140, 255, strength))
            for i in range(1, 5):
                t = i / 5
                x, y = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
                c.line((x, y - 6), (x, y - 50), 1.5, (250, 230, 255, strength))
        else:
            c.poly(iso.diamond(0.3, 0.7, 0.3, 0.7), (120, 200, 255, 120))
        return
    if 'floor_switch' in name:
        pressed = state == 'trigger2'
        plate = iso.diamond(0.25, 0.75, 0.25, 0.75, 3 if pressed else 8)
        c.poly(iso.diamond(0.2, 0.8, 0.2, 0.8), (90, 90, 104))
        c.outline(plate, 2, INK)
        c.poly(plate, (120, 230, 120) if pressed else (230, 90, 80))
        return
    if 'teleport' in name:
        c.poly(iso.diamond(0.1, 0.9, 0.1, 0.9), (80, 90, 120))
        c.poly(iso.diamond(0.2, 0.8, 0.2, 0.8, 4), (110, 130, 200))
        glow(c, cx, cy - 20, 30, (120, 220, 255), 160)
        for i in range(4):
            c.outline([iso.p(0.3, 0.3, 10 + i * 10), iso.p(0.7, 0.3, 10 + i * 10), iso.p(0.7, 0.7, 10 + i * 10),
                       iso.p(0.3, 0.7, 10 + i * 10)], 1.5, (200, 240, 255, 200 - i * 40))
        return
    c.poly(star_pts(cx, cy - 20, 18, 8), (220, 200, 100))


def state_of(name, base):
    """The picture's state, rotation and level from its file name."""
    stem = os.path.splitext(os.path.basename(name))[0]
    rest = stem[len(base):].strip('_') if stem.startswith(base) else stem
    rot = 1 if rest.endswith('_1') or rest.endswith('180') else 0
    level = 0
    state = 'idle'
    for word in ('working', 'overlay', 'construct', 'unhover', 'hover', 'dig', 'open', 'opening', 'closing', 'close',
                 'trigger1', 'trigger2'):
        if rest.startswith(word):
            state = word
            break
    if rest.startswith('idle'):
        level = int(rest[4]) if len(rest) > 4 and rest[4].isdigit() else 0
    if base == 'incubator' and stem.startswith('incubator2'):
        level = 1
    if state == 'unhover':
        state = 'idle'
    return state, rot, level


def draw(tag, name, size):
    kind = tag.get('itemType', 0)
    w, h = tag.get('xTiles', 1), tag.get('yTiles', 1)
    base = tag['name'][len('tile_'):] if tag['name'].startswith('tile_') else tag['name']
    icon = name.startswith('icons/')
    if icon:
        # A store icon: the building on a single cell, growing with the icon's level.
        w = h = 1
    flat_height = (w + h) * TILE_H // 2
    if size is None:
        rise = {0: 8, 1: 90, 2: 90, 4: 70, 9: 30, 10: 30}.get(kind, 40)
        size = ((w + h) * TILE_W // 2, flat_height + rise)
    rise = size[1] - flat_height
    if kind == 0 and w >= 4:
        return None  # the islands' big floors keep their committed pictures
    c = Canvas(size[0], size[1], ss=2 if size[0] > 400 else 3)
    iso = Iso(w, h, rise)
    state, rot, level = state_of(name, base)
    if icon:
        level = int(name[-5]) if name[-5].isdigit() else 0
    if base in BUILDINGS:
        building(c, iso, base, state, rot, level)
    elif kind in (0, 1, 2, 9, 10):
        floor(c, iso, kind, rise, base)
    else:
        prop(c, iso, base, state)
    path = os.path.join(OUT, name)
    c.save(path)
    return size


def main():
    with open(TILES) as f:
        data = json.load(f)
    only = set(sys.argv[1:])
    for tag in data['TileTag.allTags']['items']:
        names = []

        def walk(value):
            if isinstance(value, dict):
                for item in value.values():
                    walk(item)
            elif isinstance(value, list):
                for item in value:
                    walk(item)
            elif isinstance(value, str) and value.endswith('.png') and value.startswith(('tiles/', 'icons/')):
                if value not in names:
                    names.append(value)
        walk(tag)
        for name in names:
            if only and name not in only:
                continue
            existing = png_size(os.path.join(OUT, name))
            size = draw(tag, name, existing)
            if size and existing is None:
                w, h = tag.get('xTiles', 1), tag.get('yTiles', 1)
                print('%s: new picture %dx%d; model offset %d, %d' % (name, size[0], size[1], -w * TILE_W // 2,
                                                                      TILE_H // 2 - size[1]))


if __name__ == '__main__':
    main()
