#!/usr/bin/env python3
"""Draws the bundled interface and effect pictures at the sizes the game shows
them (it places them unscaled unless noted): the tutorial's pointing hand, the
knock-out lettering, coins and dust, shadows, chests, the tombstone, targets,
arrows, flags, footprints, the placement buttons, the collectibles, the loot items, the
campaign's portraits, the store's tab pictures and the elements' attack shafts and tips. Into
content/assets; run from anywhere after adding a name; the pictures are
committed (each a few kilobytes)."""
import json
import math
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from raster import Canvas, mix, shade, vertical  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, 'assets')
INK = (26, 20, 36)
WHITE = (255, 255, 255)
GOLD, GOLD_DARK, GOLD_LIGHT = (240, 184, 40), (150, 96, 16), (255, 236, 150)
ELEMENTS = {'aquatic': (64, 150, 240), 'flame': (240, 110, 40), 'flora': (90, 200, 80),
            'lightning': (250, 220, 60), 'snow': (190, 230, 250), 'terra': (180, 130, 80)}


def star(cx, cy, r_out, r_in, points=5, turn=-90):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        t = math.radians(turn + 180.0 * i / points)
        pts.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    return pts


def glow(c, cx, cy, r, rgb, rings=8, peak=160):
    for i in range(rings):
        t = i / rings
        c.ellipse(cx, cy, r * (1 - t), r * (1 - t), (*rgb, int(peak * (0.15 + 0.85 * t) / rings * 2.2)))


def finger(c):
    # A pointing hand: the index finger reaches to the top-left corner, where the
    # tutorial puts the point it shows.
    skin, skin_dark = (255, 214, 170), (214, 150, 104)
    fill = vertical(skin, skin_dark, 6, 78)
    palm = [(30, 38), (62, 42), (70, 56), (68, 72), (54, 80), (34, 78), (24, 64), (22, 48)]
    finger_pts = [(6, 4), (14, 2), (38, 34), (30, 44), (22, 40)]
    c.outline(palm, 4, INK)
    c.outline(finger_pts, 4, INK)
    c.poly(palm, fill)
    c.poly(finger_pts, fill)
    for i, (x, y) in enumerate(((40, 40), (50, 44), (60, 50))):
        knuckle = [(x - 6, y - 2), (x + 4, y - 8), (x + 10, y - 2), (x + 6, y + 8), (x - 4, y + 8)]
        c.outline(knuckle, 3, INK)
        c.poly(knuckle, fill)
    thumb = [(22, 52), (10, 58), (8, 66), (16, 68), (30, 62)]
    c.outline(thumb, 3, INK)
    c.poly(thumb, fill)
    c.ellipse(12, 8, 4, 3, (255, 240, 230))  # the nail
    c.line((50, 80), (70, 74), 6, (60, 110, 200))  # the cuff
    c.line((48, 84), (72, 78), 6, (40, 80, 160))


def ko_text(c):
    # "KO" in thick red letters with a dark outline and a highlight.
    red = vertical((255, 120, 90), (190, 20, 20), 6, 58)
    k = [[(8, 6), (22, 6), (22, 58), (8, 58)], [(20, 30), (42, 6), (58, 6), (32, 34)],
         [(26, 28), (58, 58), (42, 58), (20, 38)]]
    for part in k:
        c.outline(part, 5, INK)
    c.ellipse(84, 32, 27, 28, INK)
    c.ellipse(84, 32, 11, 13, (0, 0, 0, 0))
    for part in k:
        c.poly(part, red)
    c.ellipse(84, 32, 24, 25, red)
    c.ellipse(84, 32, 13, 15, INK)
    c.ellipse(84, 32, 10, 12, (0, 0, 0, 0))
    c.line((10, 10), (20, 10), 2, (255, 220, 200))
    c.ellipse(76, 16, 6, 3, (255, 220, 200))


def coin(c, cx, cy, r):
    c.ellipse(cx, cy + r * 0.12, r, r, GOLD_DARK)
    c.ellipse(cx, cy, r, r, vertical(GOLD_LIGHT, GOLD, cy - r, cy + r))
    c.ellipse(cx, cy, r * 0.72, r * 0.72, GOLD_DARK)
    c.ellipse(cx, cy, r * 0.64, r * 0.64, vertical(GOLD, GOLD_LIGHT, cy - r, cy + r))
    # A crescent moon stamped on its face.
    c.ellipse(cx - r * 0.05, cy, r * 0.42, r * 0.42, GOLD_DARK)
    c.ellipse(cx + r * 0.15, cy - r * 0.08, r * 0.36, r * 0.36, vertical(GOLD, GOLD_LIGHT, cy - r, cy + r))
    c.ellipse(cx - r * 0.45, cy - r * 0.5, r * 0.14, r * 0.08, WHITE)


def dust(c, cx, cy, r, rgb=(150, 120, 255)):
    glow(c, cx, cy, r, rgb)
    c.poly(star(cx, cy, r * 0.8, r * 0.25, 4, -90), mix(rgb, WHITE, 0.4))
    c.poly(star(cx, cy, r * 0.45, r * 0.14, 4, -45), WHITE)


def shadow(c, w, h):
    for i in range(10):
        t = i / 10
        c.ellipse(w / 2, h / 2, w / 2 * (1 - t * 0.6), h / 2 * (1 - t * 0.6), (0, 0, 0, 15))


def chest(c, damage):
    # A wooden chest with iron bands and a gold lock; damage 0 (whole) to 3 (burst open).
    wood, wood_dark = (170, 104, 52), (104, 58, 26)
    iron = (110, 110, 126)
    body = [(8, 40), (88, 40), (84, 76), (12, 76)]
    c.ellipse(48, 78, 42, 5, (0, 0, 0, 70))
    c.outline(body, 4, INK)
    c.poly(body, vertical(wood, wood_dark, 40, 76))
    for x in (22, 70):
        c.poly([(x - 4, 40), (x + 4, 40), (x + 4, 76), (x - 4, 76)], iron)
    if damage < 3:
        lid = [(6, 40), (10, 20), (24, 10), (72, 10), (86, 20), (90, 40)]
        c.outline(lid, 4, INK)
        c.poly(lid, vertical(mix(wood, WHITE, 0.2), wood, 10, 40))
        for x in (22, 70):
            c.poly([(x - 4, 12), (x + 4, 12), (x + 4, 40), (x - 4, 40)], iron)
        c.poly([(40, 32), (56, 32), (56, 50), (40, 50)], GOLD_DARK)
        c.poly([(42, 34), (54, 34), (54, 48), (42, 48)], GOLD)
        c.ellipse(48, 40, 2.5, 3, INK)
    else:
        lid = [(4, 40), (2, 18), (14, 2), (40, 6), (30, 40)]
        c.outline(lid, 4, INK)
        c.poly(lid, vertical(mix(wood, WHITE, 0.2), wood, 2, 40))
        for i in range(6):
            coin(c, 40 + i * 8, 34 - (i % 3) * 6, 7)
        c.poly(star(70, 16, 10, 4), GOLD_LIGHT)
    cracks = {1: [((30, 46), (36, 56), (32, 64))], 2: [((30, 46), (36, 56), (32, 64)), ((62, 16), (56, 26), (64, 34)),
                                                        ((74, 50), (66, 60))]}
    for crack in cracks.get(damage, []):
        c.outline(list(crack), 2.5, INK, closed=False)


def tombstone(c):
    stone = [(12, 70), (12, 26), (16, 14), (30, 6), (42, 6), (56, 14), (60, 26), (60, 70)]
    c.ellipse(36, 72, 32, 5, (0, 0, 0, 70))
    c.outline(stone, 4, INK)
    c.poly(stone, vertical((190, 190, 204), (110, 110, 126), 6, 70))
    c.poly([(32, 20), (40, 20), (40, 30), (50, 30), (50, 38), (40, 38), (40, 58), (32, 58), (32, 38), (22, 38),
            (22, 30), (32, 30)], (80, 80, 96))
    c.poly([(6, 70), (66, 70), (68, 76), (4, 76)], (90, 130, 70))


def target(c, colour, ring_alpha=255):
    cx = cy = 32
    for r, a in ((28, ring_alpha), (18, ring_alpha)):
        c.ellipse(cx, cy, r + 2, r + 2, INK + (a,))
        c.ellipse(cx, cy, r, r, colour + (a,))
        c.ellipse(cx, cy, r - 4, r - 4, (0, 0, 0, 0))
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        c.line((cx + dx * 10, cy + dy * 10), (cx + dx * 31, cy + dy * 31), 4, colour + (ring_alpha,))
    c.ellipse(cx, cy, 4, 4, colour + (ring_alpha,))


def arrow(c, up, colour):
    pts = [(20, 2), (38, 22), (28, 22), (28, 40), (12, 40), (12, 22), (2, 22)]
    if not up:
        pts = [(x, 42 - y) for x, y in pts]
    c.outline(pts, 4, INK)
    c.poly(pts, vertical(mix(colour, WHITE, 0.45), colour, 0, 42))


def tutorial_arrow(c):
    pts = [(32, 60), (4, 30), (20, 30), (20, 4), (44, 4), (44, 30), (60, 30)]
    c.outline(pts, 5, INK)
    c.poly(pts, vertical((255, 240, 120), (255, 170, 30), 4, 60))


def flag(c):
    c.line((10, 6), (10, 62), 4, (90, 70, 50))
    c.ellipse(10, 6, 4, 4, GOLD)
    cloth = [(12, 8), (44, 12), (36, 22), (46, 32), (12, 30)]
    c.outline(cloth, 3, INK)
    c.poly(cloth, vertical((255, 110, 90), (200, 40, 40), 8, 32))
    c.poly(star(26, 19, 6, 2.5), GOLD_LIGHT)
    c.ellipse(10, 62, 9, 3, (0, 0, 0, 80))


def footprint(c, colour, arrows=False):
    w, h = 116, 58
    diamond = [(w / 2, 2), (w - 2, h / 2), (w / 2, h - 2), (2, h / 2)]
    if arrows:
        for (x, y), (dx, dy) in (((w / 2, 10), (0, -1)), ((w - 14, h / 2), (1, 0)), ((w / 2, h - 10), (0, 1)),
                                 ((14, h / 2), (-1, 0))):
            px, py = -dy, dx
            c.poly([(x + dx * 8, y + dy * 8), (x + px * 7, y + py * 7), (x - px * 7, y - py * 7)], (255, 240, 140))
        c.outline(diamond, 2, (255, 240, 140, 200))
        return
    c.poly(diamond, colour + (110,))
    c.outline(diamond, 3, colour + (230,))
    inner = [(w / 2, 14), (w - 26, h / 2), (w / 2, h - 14), (26, h / 2)]
    c.outline(inner, 1.5, colour + (150,))


def placement_button(c, kind):
    # The round buttons beside a building being placed (confirm, cancel) or
    # selected (move), 48 x 48 like the other placement art.
    rgb = {'ok': (60, 190, 80), 'cancel': (220, 60, 50), 'move': (60, 130, 230)}[kind]
    c.ellipse(24, 25, 22, 22, (0, 0, 0, 90))
    c.ellipse(24, 23, 22, 22, INK)
    c.ellipse(24, 23, 19, 19, vertical(mix(rgb, WHITE, 0.45), shade(rgb, 0.7), 4, 42))
    if kind == 'ok':
        tick = [(12, 23), (20, 31), (36, 15)]
        c.line(tick[0], tick[1], 7, INK)
        c.line(tick[1], tick[2], 7, INK)
        c.line(tick[0], tick[1], 4, WHITE)
        c.line(tick[1], tick[2], 4, WHITE)
    elif kind == 'cancel':
        for a, b in (((15, 14), (33, 32)), ((33, 14), (15, 32))):
            c.line(a, b, 7, INK)
        for a, b in (((15, 14), (33, 32)), ((33, 14), (15, 32))):
            c.line(a, b, 4, WHITE)
    else:
        c.line((12, 23), (36, 23), 3, WHITE)
        c.line((24, 11), (24, 35), 3, WHITE)
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
            x, y = 24 + dx * 14, 23 + dy * 14
            px, py = -dy, dx
            c.poly([(x + dx * 6, y + dy * 6), (x + px * 6, y + py * 6), (x - px * 6, y - py * 6)], WHITE)


def egg(c, cx, cy, r, rgb):
    c.ellipse(cx, cy + r * 0.1, r * 0.8, r, vertical(mix(rgb, WHITE, 0.6), rgb, cy - r, cy + r))
    for dx, dy in ((-0.3, -0.2), (0.25, 0.25), (-0.1, 0.55)):
        c.ellipse(cx + dx * r, cy + dy * r, r * 0.16, r * 0.12, shade(rgb, 0.7))
    c.ellipse(cx - r * 0.3, cy - r * 0.5, r * 0.14, r * 0.22, WHITE)


def crystal(c, cx, cy, r, rgb):
    pts = [(cx, cy - r), (cx + r * 0.6, cy - r * 0.2), (cx + r * 0.4, cy + r), (cx - r * 0.4, cy + r),
           (cx - r * 0.6, cy - r * 0.2)]
    c.outline(pts, 3, INK)
    c.poly(pts, vertical(mix(rgb, WHITE, 0.6), rgb, cy - r, cy + r))
    c.poly([(cx, cy - r), (cx + r * 0.15, cy + r), (cx - r * 0.4, cy + r), (cx - r * 0.6, cy - r * 0.2)],
           mix(rgb, WHITE, 0.3) + (160,))


def pet_silhouette(c, cx, cy, r, rgb):
    c.ellipse(cx, cy + r * 0.3, r * 0.8, r * 0.6, rgb)
    c.ellipse(cx + r * 0.45, cy - r * 0.35, r * 0.45, r * 0.42, rgb)
    c.poly([(cx + r * 0.2, cy - r * 0.6), (cx + r * 0.3, cy - r * 1.1), (cx + r * 0.5, cy - r * 0.7)], rgb)
    c.poly([(cx + r * 0.55, cy - r * 0.7), (cx + r * 0.8, cy - r * 1.1), (cx + r * 0.8, cy - r * 0.6)], rgb)
    c.ellipse(cx + r * 0.6, cy - r * 0.4, r * 0.08, r * 0.1, WHITE)


def swords(c):
    for flip in (1, -1):
        a, b = ((12, 56), (54, 10)) if flip == 1 else ((52, 56), (10, 10))
        c.line(a, b, 7, INK)
        c.line(a, b, 4, (220, 224, 236))
        hx, hy = a[0] + (b[0] - a[0]) * 0.2, a[1] + (b[1] - a[1]) * 0.2
        c.line((hx - 8, hy - 8 * flip), (hx + 8, hy + 8 * flip), 5, GOLD_DARK)
        c.ellipse(a[0], a[1], 4, 4, GOLD)


def shield(c, mascot):
    pts = [(32, 4), (58, 12), (56, 36), (32, 60), (8, 36), (6, 12)]
    c.outline(pts, 4, INK)
    c.poly(pts, vertical((120, 140, 190), (60, 70, 110), 4, 60))
    if mascot:
        c.poly(star(32, 30, 14, 6), GOLD)
    else:
        c.line((20, 20), (44, 44), 5, (220, 60, 60))
        c.line((44, 20), (20, 44), 5, (220, 60, 60))


def clock_warning(c):
    c.ellipse(48, 50, 40, 40, INK)
    c.ellipse(48, 50, 36, 36, vertical((255, 230, 120), (255, 140, 40), 14, 86))
    c.ellipse(48, 50, 28, 28, WHITE)
    for i in range(12):
        t = math.radians(i * 30)
        c.line((48 + 22 * math.cos(t), 50 + 22 * math.sin(t)), (48 + 26 * math.cos(t), 50 + 26 * math.sin(t)), 2, INK)
    c.line((48, 50), (48, 30), 4, INK)
    c.line((48, 50), (62, 56), 3, (200, 30, 30))
    c.poly([(40, 4), (56, 4), (52, 12), (44, 12)], INK)


def frenzy(c):
    c.poly([(10, 10), (310, 4), (300, 70), (16, 76)], INK)
    c.poly([(14, 14), (304, 9), (295, 65), (20, 71)], vertical((180, 110, 255), (90, 30, 170), 9, 71))
    for i in range(7):
        coin(c, 40 + i * 40, 40 + (i % 2) * 6 - 3, 14)


def question(c):
    c.poly([(4, 4), (60, 4), (60, 60), (4, 60)], (200, 60, 200))
    c.poly([(8, 8), (56, 8), (56, 56), (8, 56)], (60, 20, 70))
    c.ellipse(32, 24, 12, 11, WHITE)
    c.ellipse(32, 24, 6, 5, (60, 20, 70))
    c.poly([(20, 24), (28, 24), (28, 20), (20, 20)], (60, 20, 70))
    c.poly([(30, 32), (38, 30), (36, 42), (30, 42)], WHITE)
    c.ellipse(33, 49, 4, 4, WHITE)


def drop(c):
    pts = [(24, 2)] + [(24 + 18 * math.cos(math.radians(a)), 30 + 16 * math.sin(math.radians(a)))
                       for a in range(-30, 211, 15)]
    c.outline(pts, 3, INK)
    c.poly(pts, vertical((140, 230, 255), (40, 120, 220), 2, 46))
    c.ellipse(18, 26, 4, 7, WHITE)


def explosion(c, size):
    cx = cy = size / 2
    glow(c, cx, cy, size / 2, (255, 220, 120), peak=200)
    c.poly(star(cx, cy, size * 0.45, size * 0.2, 10), (255, 200, 80))
    c.poly(star(cx, cy, size * 0.3, size * 0.14, 10, -72), (255, 250, 200))
    coin(c, cx, cy, size * 0.12)


def ready_ring(c, size, text_bar):
    cx = cy = size / 2
    c.ellipse(cx, cy, size * 0.46, size * 0.46, INK)
    c.ellipse(cx, cy, size * 0.42, size * 0.42, vertical((120, 220, 255), (30, 110, 200), 0, size))
    c.poly(star(cx, cy, size * 0.32, size * 0.13), (255, 240, 150) if text_bar else WHITE)


# A talisman's colours by rarity: an amulet on a cord with a gem of that rarity.
TALISMAN_RARITIES = {'common': (200, 200, 210), 'uncommon': (90, 200, 80), 'rare': (64, 150, 240),
                     'elite': (170, 90, 230), 'epic': (240, 110, 40), 'legendary': (255, 210, 60)}


def talisman(c, rgb):
    c.outline([(18, 4), (32, 16), (46, 4)], 3, (120, 80, 40), closed=False)
    body = [(32, 14), (52, 24), (52, 42), (32, 60), (12, 42), (12, 24)]
    c.outline(body, 3, INK)
    c.poly(body, vertical(GOLD_LIGHT, GOLD_DARK, 14, 60))
    gem = [(32, 24), (42, 34), (32, 48), (22, 34)]
    c.outline(gem, 2, INK)
    c.poly(gem, vertical(mix(rgb, WHITE, 0.5), rgb, 24, 48))
    c.ellipse(29, 31, 2.5, 2.5, WHITE)


# Loot items by a word of their name.
def loot_item(c, name):
    if 'talisman' in name:
        talisman(c, next((v for k, v in TALISMAN_RARITIES.items() if '_' + k in name), GOLD))
    elif 'egg' in name:
        egg(c, 32, 34, 26, ELEMENTS['flame'])
    elif 'crystal' in name or 'shard' in name or 'glass' in name:
        rgb = {'fire': (240, 110, 40), 'sun': (255, 210, 60), 'comet': (150, 220, 255), 'flora': (90, 200, 90),
               'aquatic': (60, 140, 240), 'wild': (230, 90, 200), 'snow': (190, 230, 250), 'terra': (180, 130, 80),
               'lightning': (250, 220, 60)}
        crystal(c, 32, 32, 26, next((v for k, v in rgb.items() if k in name), (180, 140, 255)))
    elif 'ore' in name:
        pts = [(8, 44), (14, 20), (32, 10), (52, 18), (58, 42), (40, 56), (18, 54)]
        c.outline(pts, 3, INK)
        c.poly(pts, vertical((200, 200, 220), (110, 110, 140), 10, 56))
        for x, y in ((24, 30), (40, 24), (36, 42)):
            c.ellipse(x, y, 5, 4, (220, 240, 255))
    elif 'dust' in name:
        for x, y, r in ((22, 24, 14), (42, 36, 16), (26, 46, 10)):
            dust(c, x, y, r)
    elif any(word in name for word in ('flask', 'tonic', 'draught', 'elixir')):
        # The laboratory's potions each have their own colour.
        liquids = {'mend': (90, 220, 110), 'moonleaf': (110, 200, 255), 'starlight': (200, 140, 255)}
        liquid = next((v for k, v in liquids.items() if k in name), (255, 120, 60))
        body = [(22, 6), (42, 6), (42, 18), (56, 44), (50, 58), (14, 58), (8, 44), (22, 18)]
        c.outline(body, 3, INK)
        c.poly(body, (220, 236, 255, 200))
        c.poly([(13, 38), (51, 38), (56, 44), (50, 58), (14, 58), (8, 44)], vertical(mix(liquid, WHITE, 0.4), liquid, 38, 58))
        c.poly([(20, 2), (44, 2), (44, 8), (20, 8)], (150, 100, 60))
    elif 'fuel' in name:
        can = [(12, 14), (44, 14), (54, 24), (54, 58), (12, 58)]
        c.outline(can, 3, INK)
        c.poly(can, vertical((255, 120, 90), (190, 30, 30), 14, 58))
        c.poly([(36, 4), (48, 4), (48, 14), (36, 14)], (80, 80, 90))
        c.poly([(26, 30), (36, 30), (30, 40), (38, 40), (24, 54), (28, 42), (22, 42)], GOLD_LIGHT)
    elif 'spark' in name:
        glow(c, 32, 32, 30, (120, 255, 200))
        c.poly(star(32, 32, 26, 8, 6), (220, 255, 240))
    elif 'beacon' in name:
        c.poly([(24, 58), (40, 58), (36, 26), (28, 26)], (90, 90, 110))
        glow(c, 32, 20, 20, (255, 240, 80))
        c.ellipse(32, 20, 9, 9, (255, 250, 180))
    elif 'glint' in name:
        glow(c, 32, 32, 30, (255, 250, 200))
        c.poly(star(32, 32, 28, 6, 4, -90 if 'spin' not in name else -45), WHITE)
    else:
        c.poly(star(32, 32, 28, 12), GOLD)


def portrait(c, name):
    # A campaign character: a head and shoulders with a hat or helmet by role.
    seed = sum(map(ord, name))
    skin = [(240, 200, 160), (200, 150, 110), (150, 100, 70), (180, 220, 160)][seed % 4]
    coat = [(90, 110, 180), (170, 70, 60), (70, 140, 100), (120, 90, 160), (160, 130, 60)][seed % 5]
    c.poly([(0, 0), (96, 0), (96, 96), (0, 96)], vertical((40, 50, 90), (10, 14, 30), 0, 96))
    c.ellipse(48, 100, 40, 30, INK)
    c.ellipse(48, 100, 37, 27, vertical(mix(coat, WHITE, 0.2), coat, 74, 100))
    c.ellipse(48, 48, 24, 27, INK)
    c.ellipse(48, 48, 21, 24, vertical(mix(skin, WHITE, 0.2), skin, 24, 72))
    for x in (40, 56):
        c.ellipse(x, 46, 3.5, 4, WHITE)
        c.ellipse(x + 1, 47, 2, 2.4, INK)
    c.line((42, 60), (54, 60), 2, shade(skin, 0.6))
    if 'warlord' in name or 'warden' in name:
        c.poly([(24, 36), (30, 16), (48, 10), (66, 16), (72, 36)], (130, 130, 150))
        c.poly([(46, 8), (50, 8), (52, -2), (44, -2)], (200, 40, 40))
    elif 'forge' in name or 'stoker' in name:
        c.poly([(26, 30), (70, 30), (66, 20), (30, 20)], (90, 60, 40))
        c.line((22, 84), (40, 96), 5, (150, 150, 160))
    elif 'scout' in name:
        c.poly([(22, 32), (74, 32), (62, 16), (34, 16)], (70, 110, 60))
    else:
        c.ellipse(48, 26, 24, 10, shade(coat, 0.7))


def store_icon(c):
    bag = [(12, 22), (52, 22), (58, 58), (6, 58)]
    c.outline(bag, 3, INK)
    c.poly(bag, vertical((255, 170, 80), (210, 90, 30), 22, 58))
    c.outline([(22, 22), (22, 12), (32, 6), (42, 12), (42, 22)], 3, INK, closed=False)
    coin(c, 32, 40, 11)


# The store's tabs, each its own picture (icons/store_<tab>.png; the main tab keeps the bag).
RARITY_EGGS = {'common': ((200, 200, 210), 1), 'uncommon': ((90, 200, 80), 2), 'rare': ((64, 150, 240), 3)}


def store_tab_decor(c):
    # A moon lamp on its post over a tuft of grass.
    c.ellipse(32, 60, 18, 3, (0, 0, 0, 70))
    c.poly([(29, 56), (35, 56), (34, 26), (30, 26)], INK)
    c.poly([(30, 56), (34, 56), (33, 26), (31, 26)], (120, 110, 140))
    glow(c, 32, 18, 16, (200, 220, 255))
    c.ellipse(32, 18, 10, 10, INK)
    c.ellipse(32, 18, 8.5, 8.5, vertical((250, 250, 255), (170, 190, 240), 10, 26))
    c.ellipse(35, 16, 6, 6, vertical((190, 205, 245), (150, 170, 230), 10, 22))
    for x, h in ((16, 10), (22, 14), (42, 12), (48, 9)):
        c.poly([(x - 3, 58), (x + 3, 58), (x + 1, 58 - h)], (70, 170, 70))


def store_tab_resources(c):
    # Lunar coins beside a heap of cosmic dust.
    dust(c, 44, 40, 16)
    for x, y in ((18, 44), (30, 46), (24, 32)):
        coin(c, x, y, 12)


def store_tab_buildings(c):
    # A domed habitat with a door and a window.
    c.ellipse(32, 58, 26, 4, (0, 0, 0, 70))
    base = [(8, 56), (56, 56), (56, 34), (8, 34)]
    c.outline(base, 3, INK)
    c.poly(base, vertical((200, 200, 214), (120, 124, 146), 34, 56))
    c.ellipse(32, 34, 21, 18, INK, 180, 360)
    c.ellipse(32, 34, 18.5, 16, vertical((150, 220, 255), (60, 130, 210), 16, 34), 180, 360)
    c.ellipse(26, 26, 4, 3, (230, 248, 255))
    c.poly([(27, 56), (37, 56), (37, 42), (27, 42)], (90, 60, 40))
    c.poly([(12, 38), (22, 38), (22, 46), (12, 46)], (255, 220, 120))
    c.poly([(42, 38), (52, 38), (52, 46), (42, 46)], (255, 220, 120))


def store_tab_eggs(c):
    # Three eggs of three colours in a nest.
    egg(c, 20, 34, 14, ELEMENTS['aquatic'])
    egg(c, 44, 34, 14, ELEMENTS['flora'])
    egg(c, 32, 28, 17, ELEMENTS['flame'])
    c.ellipse(32, 52, 26, 8, INK)
    c.ellipse(32, 51, 24, 6.5, vertical((190, 140, 80), (120, 80, 40), 45, 57))


def store_tab_rarity_eggs(c, rarity):
    # One egg of the rarity's colour, crowned by as many stars as its rank.
    rgb, stars = RARITY_EGGS[rarity]
    c.ellipse(32, 40, 19, 23, INK)
    egg(c, 32, 38, 21, rgb)
    for i in range(stars):
        x = 32 + (i - (stars - 1) / 2) * 14
        c.poly(star(x, 9, 7.5, 3.2), INK)
        c.poly(star(x, 9, 6, 2.5), GOLD_LIGHT)


def store_tab_challenge(c):
    # The challenge token: a medal on a ribbon with crossed swords.
    c.poly([(20, 4), (30, 4), (36, 28), (26, 28)], (200, 50, 60))
    c.poly([(44, 4), (34, 4), (28, 28), (38, 28)], (60, 90, 200))
    c.ellipse(32, 42, 19, 19, INK)
    c.ellipse(32, 42, 17, 17, vertical((200, 230, 255), (110, 150, 210), 25, 59))
    c.line((22, 52), (42, 32), 3.5, INK)
    c.line((42, 52), (22, 32), 3.5, INK)
    c.line((22, 52), (42, 32), 2, WHITE)
    c.line((42, 52), (22, 32), 2, WHITE)


def store_tab_islands(c):
    # A floating island with a tree and a flag.
    rock = [(6, 34), (58, 34), (46, 50), (34, 60), (24, 52), (14, 46)]
    c.outline(rock, 3, INK)
    c.poly(rock, vertical((170, 120, 80), (100, 66, 40), 34, 60))
    c.poly([(6, 34), (58, 34), (56, 28), (8, 28)], (90, 190, 80))
    c.outline([(6, 34), (8, 28), (56, 28), (58, 34)], 2, INK)
    c.line((18, 28), (18, 14), 3, (110, 70, 40))
    c.ellipse(18, 12, 8, 7, (60, 160, 70))
    c.line((42, 28), (42, 6), 2.5, (90, 70, 50))
    c.poly([(43, 6), (56, 10), (43, 15)], (230, 60, 50))


def store_tab_specials(c):
    # A gift box with a bow.
    box = [(10, 28), (54, 28), (52, 58), (12, 58)]
    c.outline(box, 3, INK)
    c.poly(box, vertical((200, 120, 255), (120, 50, 190), 28, 58))
    lid = [(6, 20), (58, 20), (58, 30), (6, 30)]
    c.outline(lid, 3, INK)
    c.poly(lid, vertical((220, 150, 255), (160, 80, 220), 20, 30))
    c.poly([(28, 20), (36, 20), (36, 58), (28, 58)], GOLD)
    c.ellipse(24, 15, 9, 6, GOLD_DARK)
    c.ellipse(40, 15, 9, 6, GOLD_DARK)
    c.ellipse(24, 15, 6, 3.5, GOLD)
    c.ellipse(40, 15, 6, 3.5, GOLD)


def store_tab_technology(c):
    # A gear with a satellite dish over it.
    cx, cy = 28, 38
    teeth = []
    for i in range(16):
        r = 20 if i % 2 == 0 else 15
        t = math.radians(i * 22.5)
        teeth.append((cx + r * math.cos(t), cy + r * math.sin(t)))
    c.outline(teeth, 3, INK)
    c.poly(teeth, vertical((200, 210, 224), (110, 120, 140), 18, 58))
    c.ellipse(cx, cy, 6, 6, INK)
    c.ellipse(cx, cy, 4, 4, (60, 70, 90))
    c.line((46, 30), (54, 16), 2.5, INK)
    c.ellipse(50, 14, 11, 6, INK)
    c.ellipse(50, 14, 9, 4.5, (120, 220, 255))
    c.ellipse(54, 8, 2.5, 2.5, (255, 90, 70))


def star_gem(c, cx, cy, r):
    pts = [(cx - r, cy - r * 0.3), (cx - r * 0.5, cy - r * 0.8), (cx + r * 0.5, cy - r * 0.8), (cx + r, cy - r * 0.3),
           (cx, cy + r)]
    c.outline(pts, 2.5, INK)
    c.poly(pts, vertical((210, 240, 255), (60, 140, 240), cy - r, cy + r))
    c.poly([(cx - r * 0.5, cy - r * 0.8), (cx, cy - r * 0.3), (cx + r * 0.5, cy - r * 0.8)], (240, 250, 255))
    c.line((cx - r, cy - r * 0.3), (cx + r, cy - r * 0.3), 1.2, (40, 90, 170))


def store_tab_treasure(c):
    # Star gems heaped over an open chest.
    c.ellipse(32, 60, 26, 3, (0, 0, 0, 70))
    body = [(8, 36), (56, 36), (54, 58), (10, 58)]
    c.outline(body, 3, INK)
    c.poly(body, vertical((170, 104, 52), (104, 58, 26), 36, 58))
    c.poly([(28, 40), (36, 40), (36, 50), (28, 50)], GOLD)
    for x, y, r in ((18, 30, 8), (46, 30, 8), (32, 24, 11)):
        star_gem(c, x, y, r)


class Scaled:
    # Paints a picture drawn for 64 x 64 at `k` times that size: the item window's tab buttons
    # show the tab pictures larger than the main page does.
    def __init__(self, canvas, k):
        self.canvas, self.k = canvas, k

    def _colour(self, colour):
        return (lambda y: colour(y / self.k)) if callable(colour) else colour

    def _pts(self, pts):
        return [(x * self.k, y * self.k) for x, y in pts]

    def poly(self, pts, colour):
        self.canvas.poly(self._pts(pts), self._colour(colour))

    def ellipse(self, cx, cy, rx, ry, colour, start=0.0, end=360.0, steps=None):
        self.canvas.ellipse(cx * self.k, cy * self.k, rx * self.k, ry * self.k, self._colour(colour), start, end,
                            steps and int(steps * self.k))

    def line(self, a, b, width, colour):
        self.canvas.line((a[0] * self.k, a[1] * self.k), (b[0] * self.k, b[1] * self.k), width * self.k,
                         self._colour(colour))

    def outline(self, pts, width, colour, closed=True):
        self.canvas.outline(self._pts(pts), width * self.k, self._colour(colour), closed)


STORE_TAB_SIZE = 96
STORE_TABS = {
    'decor': store_tab_decor,
    'resources': store_tab_resources,
    'buildings': store_tab_buildings,
    'eggs': store_tab_eggs,
    'eggs_common': lambda c: store_tab_rarity_eggs(c, 'common'),
    'eggs_uncommon': lambda c: store_tab_rarity_eggs(c, 'uncommon'),
    'eggs_rare': lambda c: store_tab_rarity_eggs(c, 'rare'),
    'challenge': store_tab_challenge,
    'islands': store_tab_islands,
    'specials': store_tab_specials,
    'technology': store_tab_technology,
    'treasure': store_tab_treasure,
}


def shaft(c, rgb):
    for y in range(16):
        edge = abs(y + 0.5 - 8) / 8
        c.poly([(0, y), (64, y), (64, y + 1), (0, y + 1)], mix(rgb, WHITE, max(0.0, 0.7 - edge)) + (int(255 * (1 - edge * edge)),))
    for x in range(0, 64, 8):
        c.ellipse(x + 4, 8, 2, 1.5, WHITE + (180,))


def tip(c, rgb):
    pts = [(46, 16), (6, 2), (14, 16), (6, 30)]
    glow(c, 30, 16, 16, rgb)
    c.outline(pts, 3, shade(rgb, 0.5))
    c.poly(pts, vertical(mix(rgb, WHITE, 0.6), rgb, 2, 30))
    c.poly([(40, 16), (16, 8), (20, 16)], mix(rgb, WHITE, 0.8))


def impact(c, rgb, radius):
    glow(c, radius, radius, radius, rgb, peak=210)
    c.poly(star(radius, radius, radius * 0.95, radius * 0.45, 8), mix(rgb, WHITE, 0.35) + (220,))
    c.poly(star(radius, radius, radius * 0.55, radius * 0.25, 8, -67), mix(rgb, WHITE, 0.75))
    for i in range(6):
        t = math.radians(i * 60 + 20)
        c.ellipse(radius + radius * 0.8 * math.cos(t), radius + radius * 0.8 * math.sin(t), radius * 0.07,
                  radius * 0.07, WHITE)


def status_icon(c, kind):
    # A round badge with the status's sign: a flame, a snowflake, a fist-like up arrow, a leaf, stars.
    colours = {'burning': (240, 90, 40), 'chilled': (90, 180, 240), 'empowered': (230, 60, 60),
               'regrowth': (70, 190, 80), 'stunned': (240, 200, 40)}
    rgb = colours[kind]
    c.ellipse(24, 24, 22, 22, INK)
    c.ellipse(24, 24, 20, 20, vertical(mix(rgb, WHITE, 0.45), rgb, 4, 44))
    if kind == 'burning':
        c.poly([(16, 36), (14, 22), (20, 26), (22, 10), (28, 20), (32, 16), (34, 36)], (255, 230, 120))
        c.poly([(20, 36), (20, 28), (24, 30), (26, 22), (30, 36)], (255, 140, 40))
    elif kind == 'chilled':
        for i in range(3):
            t = math.radians(i * 60)
            c.line((24 - 14 * math.cos(t), 24 - 14 * math.sin(t)), (24 + 14 * math.cos(t), 24 + 14 * math.sin(t)), 3, WHITE)
        c.ellipse(24, 24, 4, 4, WHITE)
    elif kind == 'empowered':
        c.poly([(24, 8), (36, 22), (29, 22), (29, 38), (19, 38), (19, 22), (12, 22)], WHITE)
    elif kind == 'regrowth':
        c.poly([(12, 36), (18, 16), (36, 10), (32, 28)], (220, 255, 200))
        c.line((12, 36), (30, 16), 2, shade(rgb, 0.6))
    else:
        for x, y in ((16, 20), (30, 16), (26, 32)):
            c.poly(star(x, y, 8, 3), WHITE)


UI = {
    'ui/finger_pointer.png': ((76, 90), finger),
    'ui/ko_text.png': ((116, 64), ko_text),
    'ui/lunar_coin.png': ((36, 36), lambda c: coin(c, 18, 17, 16)),
    'ui/lunar_coins.png': ((56, 48), lambda c: [coin(c, x, y, 13) for x, y in ((18, 32), (38, 32), (28, 16))]),
    'ui/cosmic_dust.png': ((36, 36), lambda c: dust(c, 18, 18, 17)),
    'ui/cosmic_dusts.png': ((56, 48), lambda c: [dust(c, x, y, 14) for x, y in ((16, 30), (40, 30), (28, 14))]),
    'ui/pet_shadow.png': ((120, 36), lambda c: shadow(c, 120, 36)),
    'ui/pet_shadow_1.png': ((144, 40), lambda c: shadow(c, 144, 40)),
    'ui/pet_shadow_2.png': ((168, 46), lambda c: shadow(c, 168, 46)),
    'ui/battle_treasure.png': ((96, 84), lambda c: chest(c, 0)),
    'ui/battle_treasure_2.png': ((96, 84), lambda c: chest(c, 1)),
    'ui/battle_treasure_1.png': ((96, 84), lambda c: chest(c, 2)),
    'ui/battle_treasure_0.png': ((96, 84), lambda c: chest(c, 3)),
    'ui/tombstone.png': ((72, 80), tombstone),
    'ui/target_on.png': ((64, 64), lambda c: target(c, (255, 70, 60))),
    'ui/target_off.png': ((64, 64), lambda c: target(c, (200, 200, 210), 150)),
    'ui/target_extra.png': ((64, 64), lambda c: target(c, (255, 200, 40))),
    'ui/up_arrow.png': ((40, 44), lambda c: arrow(c, True, (60, 200, 80))),
    'ui/down_arrow.png': ((40, 44), lambda c: arrow(c, False, (230, 60, 50))),
    'ui/tutorial_arrow.png': ((64, 64), tutorial_arrow),
    'ui/expansion_flag.png': ((56, 68), flag),
    'ui/tile_footprint_valid.png': ((116, 58), lambda c: footprint(c, (60, 220, 90))),
    'ui/tile_footprint_invalid.png': ((116, 58), lambda c: footprint(c, (240, 60, 50))),
    'ui/tile_footprint_arrows.png': ((116, 58), lambda c: footprint(c, None, True)),
    'ui/tile_placement_ok.png': ((48, 48), lambda c: placement_button(c, 'ok')),
    'ui/tile_placement_cancel.png': ((48, 48), lambda c: placement_button(c, 'cancel')),
    'ui/tile_placement_move.png': ((48, 48), lambda c: placement_button(c, 'move')),
    'ui/collectible_backdrop.png': ((96, 96), lambda c: (glow(c, 48, 48, 46, (255, 230, 150), peak=220),
                                                         c.poly(star(48, 48, 44, 30, 12), (255, 240, 190, 90)))),
    'ui/collectible_egg.png': ((64, 64), lambda c: egg(c, 32, 34, 26, (120, 200, 255))),
    'ui/collectible_crystal.png': ((64, 64), lambda c: crystal(c, 32, 32, 26, (200, 120, 255))),
    'ui/collectible_pet.png': ((64, 64), lambda c: (glow(c, 32, 32, 30, (255, 230, 150)),
                                                    pet_silhouette(c, 28, 36, 24, (90, 70, 140)))),
    'ui/arena_swords.png': ((64, 64), swords),
    'ui/no_alliance_icon.png': ((64, 64), lambda c: shield(c, False)),
    'ui/no_mascot_alliance_icon.png': ((64, 64), lambda c: shield(c, True)),
    'ui/time_limit_warning.png': ((96, 96), clock_warning),
    'ui/lunar_frenzy.png': ((320, 80), frenzy),
    'ui/unspecified_url.png': ((64, 64), question),
    'ui/pet_drop.png': ((48, 50), drop),
    'ui/lunar_collection_explosion.png': ((128, 128), lambda c: explosion(c, 128)),
    'ui/battle_countdown.png': ((128, 128), lambda c: ready_ring(c, 128, False)),
    'ui/battle_ready_text.png': ((96, 96), lambda c: ready_ring(c, 96, True)),
    'icons/store_main.png': ((64, 64), store_icon),
}
for _tab, _paint in STORE_TABS.items():
    UI['icons/store_%s.png' % _tab] = ((STORE_TAB_SIZE, STORE_TAB_SIZE),
                                       lambda c, p=_paint: p(Scaled(c, STORE_TAB_SIZE / 64)))
for _kind in ('burning', 'chilled', 'empowered', 'regrowth', 'stunned'):
    UI['hud/status_%s.png' % _kind] = ((48, 48), lambda c, k=_kind: status_icon(c, k))


def names_in_data(pattern):
    found = set()
    data = os.path.join(ROOT, 'data')
    for file in os.listdir(data):
        if file.endswith('.json'):
            with open(os.path.join(data, file)) as f:
                found.update(re.findall(pattern, f.read()))
    return sorted(found)


def main():
    pictures = dict(UI)
    for name in names_in_data(r'"(loot/[a-z0-9_]+\.png)"'):
        pictures[name] = ((64, 64), lambda c, n=name: loot_item(c, n))
    for name in names_in_data(r'"(campaign/portraits/[a-z0-9_]+\.png)"'):
        pictures[name] = ((96, 96), lambda c, n=name: portrait(c, n))
    for element, rgb in ELEMENTS.items():
        pictures['fx/%s_shaft.png' % element] = ((64, 16), lambda c, v=rgb: shaft(c, v))
        pictures['fx/%s_tip.png' % element] = ((48, 32), lambda c, v=rgb: tip(c, v))
        for size, radius in (('small', 24), ('medium', 40), ('large', 60)):
            pictures['fx/%s_impact_%s.png' % (element, size)] = ((radius * 2, radius * 2),
                                                                 lambda c, v=rgb, r=radius: impact(c, v, r))
    only = set(sys.argv[1:])
    for name, ((w, h), paint) in sorted(pictures.items()):
        if only and name not in only:
            continue
        canvas = Canvas(w, h)
        paint(canvas)
        size = canvas.save(os.path.join(ASSETS, name))
        print('%-44s %4dx%-4d %6d bytes' % (name, w, h, size))


if __name__ == '__main__':
    main()
