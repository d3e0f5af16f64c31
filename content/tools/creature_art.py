#!/usr/bin/env python3
"""Writes the sources of the creature and effect art the bundled data names,
for the content compiler to build (the `content` target runs it):

  <out>/clips/<name>.anim/symbols/clip.json   one loose clip per animation file the
      data names ("monsters/<art>_<stage>_<anim>[_back].anim" and the effects'
      "fx/<name>.anim"); its root symbol is the file's stem. `contentc clips` turns
      each into <assets>/<name>.anim.
  <out>/pictures/pictures/hud.json            the picture recipes of the creatures'
      portraits and full-body pictures ("hud/<art>_<stage>_portrait.png", "_full.png"),
      which `contentc pictures` paints into <assets>/hud/.

A creature is drawn from its species: the body plan comes from its name (wing,
horn, fang, claw, crown, titan or one of the starters' own), so no two species of
one element look alike; its colours from its element; its size and detail from its
stage (stage 0 smallest). The registration point is at its feet, facing right; the
back view shows the figure from behind (no face, a darker spine, the tail in front).
Every animation loops over 12 frames: idle breathes, walk steps, and any other name
gets a lunge. Only the standard library is used; the same data gives the same files.

usage: creature_art.py <content folder> <out folder>
"""
import hashlib
import json
import math
import os
import re
import sys

FRAMES = 12

# Element colours: body, shadow side, light side, accent.
PALETTES = {
    'flame': ('#E8582A', '#8A2410', '#FFB25A', '#FFE066'),
    'flora': ('#4FA84A', '#1F5E2A', '#A6E07A', '#F2C94C'),
    'aquatic': ('#3A8EE0', '#1B4F8A', '#8FD0FF', '#F5F0C8'),
    'snow': ('#BFE6F5', '#5A8FB0', '#FFFFFF', '#3FA9E8'),
    'terra': ('#A8743F', '#5A3A1C', '#D9B07A', '#7FBF5A'),
    'lightning': ('#F2C81E', '#8A6A00', '#FFF27A', '#7A5CFF'),
}
NEUTRAL = ('#9A8FB0', '#4A4060', '#D0C8E0', '#FF7AC8')
OUTLINE = '#1A1424'
# Height of the tallest stage, in pixels at scale 1; the battle's cells are about 200 across.
FULL_HEIGHT = 140.0
STAGE_SIZES = (0.68, 0.84, 1.0)

# Effect colours by a word of the effect's name; other names take a colour from their hash.
EFFECT_COLOURS = [
    ('flame', '#FF7A2A'), ('burn', '#FF7A2A'), ('harm', '#FF5A3A'), ('chill', '#8FD8FF'),
    ('freez', '#BFEFFF'), ('slow', '#8080FF'), ('mend', '#6FE07A'), ('heal', '#6FE07A'),
    ('bloom', '#9CE06A'), ('boon', '#60FF60'), ('leech', '#B04AE0'), ('capture', '#FFD54A'),
    ('shock', '#FFF27A'), ('storm', '#FFF27A'), ('guard', '#C0C8D8'), ('bulwark', '#C0C8D8'),
    ('ward', '#9AB8FF'), ('cleanse', '#E0FFFF'), ('purge', '#E0FFFF'), ('haste', '#FFE066'),
    ('rally', '#FFB030'), ('war_cry', '#FF9040'), ('sweep', '#E0E0F0'), ('finisher', '#FF3050'),
    ('second_wind', '#A0FFD0'), ('tough', '#D9B07A'), ('after', '#D9A05A'), ('linger', '#C080FF'),
]


def fmt(v):
    text = ('%.2f' % v).rstrip('0').rstrip('.')
    return '0' if text in ('-0', '') else text


def ellipse(cx, cy, rx, ry):
    return 'M%s %s A%s %s 0 1 1 %s %s A%s %s 0 1 1 %s %s Z' % (
        fmt(cx - rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx + rx), fmt(cy), fmt(rx), fmt(ry), fmt(cx - rx), fmt(cy))


def poly(points):
    return 'M' + ' L'.join('%s %s' % (fmt(x), fmt(y)) for x, y in points) + ' Z'


def mix(a, b, t):
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#%02X%02X%02X' % tuple(int(round(x + (y - x) * t)) for x, y in zip(ca, cb))


def digest(text):
    return int(hashlib.md5(text.encode()).hexdigest()[:8], 16)


class Figure:
    """The parts of one creature picture: shape items with their keys."""

    def __init__(self, size, palette, back, anim):
        self.s = size
        self.main, self.dark, self.light, self.accent = palette
        self.back = back
        self.anim = anim
        self.items = []

    def part(self, path, fill, x=0.0, y=0.0, keys=None, stroke=True, alpha=None):
        item = {'kind': 'shape', 'path': path, 'fill': fill, 'x': float(fmt(x)), 'y': float(fmt(y)),
                'from': 1, 'to': FRAMES}
        if stroke:
            item['stroke'] = {'width': max(1.0, round(2.0 * self.s, 1)), 'color': OUTLINE, 'alpha': 0.85}
        if alpha is not None:
            item['alpha'] = alpha
        if keys:
            item['keys'] = keys
        self.items.append(item)

    # Keys: a value swinging about its rest over the loop, `phase` in frames, `amount` at the peaks.
    def swing(self, field, rest, amount, phase=0, turns=1):
        keys = []
        for frame in range(1, FRAMES + 1):
            t = (frame - 1 + phase) / FRAMES
            keys.append({'frame': frame, field: float(fmt(rest + amount * math.sin(2 * math.pi * turns * t))),
                         'tween': frame < FRAMES})
        return keys

    def combine(self, *lists):
        by_frame = {}
        for keys in lists:
            for key in keys:
                by_frame.setdefault(key['frame'], {'frame': key['frame']}).update(key)
        return [by_frame[f] for f in sorted(by_frame)]

    # The motions every part takes from the animation: the body's bob and breath,
    # the legs' step, the head's nod, the tail's and wings' swing.
    def body_keys(self, rest_y):
        s = self.s
        if self.anim == 'idle':
            # A breath and a sway a quarter of the loop apart: every frame of the loop differs.
            return self.combine(self.swing('scaleY', 1.0, 0.035), self.swing('scaleX', 1.0, -0.015),
                                self.swing('rotation', 0, 1.5, phase=3), [{'frame': 1, 'y': rest_y}])
        if self.anim == 'walk':
            return self.combine(self.swing('y', rest_y - 2 * s, 3 * s, turns=2), self.swing('rotation', 0, 2.5))
        return self.combine(self.swing('x', 6 * s, 10 * s, phase=-3), self.swing('rotation', 4, 6, phase=-3),
                            self.swing('y', rest_y - 2 * s, 2 * s))

    def head_keys(self, x, y):
        s = self.s
        if self.anim == 'idle':
            return self.combine(self.swing('y', y - 1.5 * s, 2.5 * s, phase=1), self.swing('rotation', 0, 3, phase=4),
                                [{'frame': 1, 'x': x}])
        if self.anim == 'walk':
            return self.combine(self.swing('y', y - 2 * s, 3 * s, phase=1, turns=2), [{'frame': 1, 'x': x}])
        return self.combine(self.swing('x', x + 8 * s, 14 * s, phase=-3), self.swing('rotation', 6, 8, phase=-3),
                            [{'frame': 1, 'y': y}])

    def limb_keys(self, x, y, phase):
        if self.anim == 'walk':
            return self.combine(self.swing('rotation', 0, 24, phase=phase), [{'frame': 1, 'x': x, 'y': y}])
        if self.anim == 'idle':
            return self.combine(self.swing('rotation', 0, 2, phase=phase), [{'frame': 1, 'x': x, 'y': y}])
        return self.combine(self.swing('rotation', -6, 16, phase=phase - 3), [{'frame': 1, 'x': x, 'y': y}])

    def flap_keys(self, x, y, amount, phase=0):
        turns = 2 if self.anim == 'walk' else 1
        return self.combine(self.swing('rotation', 0, amount, phase=phase, turns=turns), [{'frame': 1, 'x': x, 'y': y}])


def eye(fig, x, y, r):
    """A face eye: white, pupil and a glint, placed with the head."""
    return [(ellipse(x, y, r, r * 1.1), '#FFFFFF'), (ellipse(x + r * 0.3, y + r * 0.1, r * 0.55, r * 0.65), OUTLINE),
            (ellipse(x + r * 0.45, y - r * 0.3, r * 0.2, r * 0.2), '#FFFFFF')]


class Plan:
    """A body plan: sizes derived from the species, drawn into a figure."""

    def __init__(self, kind, seed, element):
        self.kind = kind
        self.element = element
        self.seed = seed
        jitter = lambda shift, spread: 1.0 + (((seed >> shift) & 0xFF) / 255.0 - 0.5) * spread
        self.wide = jitter(0, 0.2)
        self.tall = jitter(8, 0.2)
        self.headr = jitter(16, 0.25)
        self.legs = jitter(24, 0.3)


def element_feature(fig, x, y, r, element, stage):
    """What the element adds on top of the head from stage 1 on: flame tuft, leaf, fin, ice, rock, bolt."""
    s = fig.s
    if stage < 1:
        return []
    a = fig.accent
    if element == 'flame':
        path = poly([(x - r * 0.5, y), (x - r * 0.3, y - r * 1.1), (x, y - r * 0.6), (x + r * 0.2, y - r * 1.5),
                     (x + r * 0.4, y - r * 0.5), (x + r * 0.7, y - r * 0.9), (x + r * 0.6, y)])
        return [(path, {'gradient': 'linear', 'colors': [a, fig.main], 'box': [x - r, y - r * 1.5, 2 * r, r * 1.5],
                        'rotation': 90})]
    if element == 'flora':
        return [(poly([(x, y), (x - r * 0.9, y - r * 0.9), (x - r * 0.2, y - r * 1.2)]), fig.light),
                (poly([(x, y), (x + r * 0.8, y - r * 1.1), (x + r * 0.2, y - r * 1.3)]), a)]
    if element == 'aquatic':
        return [(poly([(x - r * 0.6, y), (x - r * 0.1, y - r * 1.2), (x + r * 0.6, y)]), fig.light)]
    if element == 'snow':
        return [(poly([(x - r * 0.5, y), (x - r * 0.35, y - r * 1.0), (x - r * 0.1, y)]), '#FFFFFF'),
                (poly([(x - r * 0.05, y), (x + r * 0.15, y - r * 1.4), (x + r * 0.35, y)]), a),
                (poly([(x + r * 0.3, y), (x + r * 0.5, y - r * 0.9), (x + r * 0.7, y)]), '#FFFFFF')]
    if element == 'terra':
        return [(poly([(x - r * 0.6, y), (x - r * 0.4, y - r * 0.7), (x + r * 0.2, y - r * 0.9), (x + r * 0.6, y)]),
                 fig.dark)]
    if element == 'lightning':
        return [(poly([(x - r * 0.1, y), (x + r * 0.3, y - r * 0.6), (x, y - r * 0.6), (x + r * 0.5, y - r * 1.4),
                       (x + r * 0.1, y - r * 0.8), (x + r * 0.4, y - r * 0.8), (x + r * 0.2, y)]), a)]
    return []


def draw_creature(kind, element, palette, stage, back, anim, seed):
    size = FULL_HEIGHT / 140.0 * STAGE_SIZES[min(stage, 2)]
    if anim == 'still':
        anim = 'idle'
    fig = Figure(size, palette, back, anim)
    plan = Plan(kind, seed, element)
    s = size
    main, dark, light, accent = palette
    stroke_fill = lambda top, bottom, box: {'gradient': 'linear', 'colors': [top, bottom],
                                            'box': [float(fmt(v)) for v in box], 'rotation': 90}

    def head(hx, hy, r, ears=None, snout=None, horns=None, beak=False, fangs=False, crown=False):
        """The head as parts relative to its own origin, nodding with the animation."""
        keys = fig.head_keys(hx, hy)
        shapes = []
        if ears:
            for dx in (-0.55, 0.45):
                shapes.append((poly([(dx * r - r * 0.3, -r * 0.5), (dx * r, -r * 1.45 * ears), (dx * r + r * 0.3, -r * 0.6)]),
                               dark, True))
        shapes.append((ellipse(0, 0, r, r * 0.92), stroke_fill(light, main, [-r, -r, 2 * r, 2 * r]), True))
        if horns:
            for dx, lean in ((-0.3, -1), (0.3, 1)):
                bx = dx * r
                shapes.append(('M%s %s Q%s %s %s %s Q%s %s %s %s Z' % (
                    fmt(bx - r * 0.22), fmt(-r * 0.6), fmt(bx + lean * r * 0.1), fmt(-r * 1.5), fmt(bx + lean * r * 0.75),
                    fmt(-r * 2.0), fmt(bx + lean * r * 0.2), fmt(-r * 1.2), fmt(bx + r * 0.22), fmt(-r * 0.65)),
                    stroke_fill('#FFF4DC', '#A08050', [-r, -2 * r, 2 * r, 1.5 * r]), True))
        if crown:
            pts = [(-r * 0.7, -r * 0.7)]
            for i in range(5):
                px = -r * 0.7 + i * r * 0.35
                pts += [(px + r * 0.17, -r * 1.55 if i % 2 == 0 else -r * 1.25), (px + r * 0.35, -r * 0.8)]
            shapes.append((poly(pts), stroke_fill('#FFF6A0', '#E0A020', [-r, -1.6 * r, 2 * r, r]), True))
            shapes.append((ellipse(0, -r * 1.05, r * 0.14, r * 0.14), accent, False))
        if not back:
            if snout:
                shapes.append((ellipse(r * 0.75, r * 0.25, r * 0.55 * snout, r * 0.38), light, False))
                shapes.append((ellipse(r * (0.75 + 0.5 * snout), r * 0.12, r * 0.12, r * 0.1), OUTLINE, False))
            if beak:
                shapes.append((poly([(r * 0.7, -r * 0.15), (r * 1.55, r * 0.15), (r * 0.7, r * 0.4)]),
                               stroke_fill('#FFE27A', '#E09A20', [0, -r, 2 * r, r]), True))
            if fangs:
                shapes.append((poly([(r * 0.85, r * 0.45), (r * 0.95, r * 0.85), (r * 1.05, r * 0.45)]), '#FFFFFF', False))
                shapes.append((poly([(r * 1.1, r * 0.42), (r * 1.18, r * 0.75), (r * 1.28, r * 0.4)]), '#FFFFFF', False))
            for path, colour in eye(fig, r * 0.3, -r * 0.15, r * 0.26) + eye(fig, -r * 0.25, -r * 0.12, r * 0.2):
                shapes.append((path, colour, False))
            if not beak and not fangs:
                shapes.append((poly([(r * 0.15, r * 0.45), (r * 0.45, r * 0.55), (r * 0.7, r * 0.42),
                                     (r * 0.45, r * 0.5)]), OUTLINE, False))
        else:
            shapes.append((ellipse(-r * 0.1, -r * 0.1, r * 0.55, r * 0.5), mix(main, dark, 0.35), False))
        for path, colour in element_feature(fig, 0, -r * 0.75, r, element, stage):
            shapes.append((path, colour, False))
        if stage >= 2 and not back:
            shapes.append((ellipse(-r * 0.55, r * 0.3, r * 0.14, r * 0.1), accent, False))
        for path, colour, outlined in shapes:
            fig.part(path, colour, hx, hy, keys, stroke=outlined)

    def leg(x, y, length, width, phase, colour=dark):
        path = poly([(-width / 2, 0), (width / 2, 0), (width / 2, length - width / 2), (width * 0.8, length),
                     (-width * 0.7, length), (-width / 2, length - width / 2)])
        fig.part(path, colour, x, y, fig.limb_keys(x, y, phase))

    def body(cx, cy, rx, ry, belly=True):
        """A body ellipse whose item origin is at its bottom, so it breathes from the feet."""
        bottom = cy + ry
        keys = fig.body_keys(bottom)
        fill = stroke_fill(light, main if not back else dark, [-rx, -2 * ry, 2 * rx, 2 * ry])
        fig.part(ellipse(0, -ry, rx, ry), fill, cx, bottom, keys)
        if belly and not back:
            fig.part(ellipse(rx * 0.15, -ry * 0.75, rx * 0.6, ry * 0.55), mix(light, '#FFFFFF', 0.35), cx, bottom, keys,
                     stroke=False)
        if back:
            for i in range(2 + stage):
                t = (i + 1) / (3 + stage)
                fig.part(ellipse(-rx * 0.6 + t * rx * 1.2, -ry * 1.55, rx * 0.12, ry * 0.2), dark, cx, bottom, keys,
                         stroke=False)
        elif stage >= 1:
            for i in range(stage + 1):
                fig.part(ellipse(-rx * 0.5 + i * rx * 0.3, -ry * 1.35, rx * 0.1, ry * 0.08), accent, cx, bottom, keys,
                         stroke=False)
        return keys

    def tail(x, y, length, thick, tip=None):
        keys = fig.flap_keys(x, y, 10 if anim != 'walk' else 14, phase=2)
        path = 'M0 %s Q%s %s %s %s Q%s %s 0 %s Z' % (
            fmt(-thick / 2), fmt(-length * 0.6), fmt(-thick * 1.6), fmt(-length), fmt(-thick * 1.4),
            fmt(-length * 0.5), fmt(thick * 0.6), fmt(thick / 2))
        fig.part(path, stroke_fill(main, dark, [-length, -thick * 2, length, thick * 3]), x, y, keys)
        if tip == 'zigzag':
            fig.part(poly([(-length, -thick * 1.4), (-length - 10 * s, -thick * 2.6), (-length - 4 * s, -thick * 1.2),
                           (-length - 14 * s, -thick * 0.8), (-length + 2 * s, -thick * 0.6)]), accent, x, y, keys)
        elif tip == 'fin':
            fig.part(poly([(-length + 4 * s, -thick * 1.4), (-length - 16 * s, -thick * 3.2),
                           (-length - 12 * s, -thick * 1.3), (-length - 16 * s, thick * 0.6)]), light, x, y, keys)
        elif tip == 'tuft':
            fig.part(ellipse(-length, -thick * 1.4, thick * 1.1, thick * 0.9), accent if stage else light, x, y, keys)

    def wing(x, y, span, phase, near):
        keys = fig.flap_keys(x, y, 18 if anim == 'idle' else 28, phase=phase)
        pts = [(0, 0), (-span * 0.4, -span * 0.7), (-span * 1.0, -span * 0.85), (-span * 0.8, -span * 0.45),
               (-span * 0.95, -span * 0.3), (-span * 0.6, -span * 0.1)]
        fig.part(poly(pts), stroke_fill(light if near else main, dark, [-span, -span, span, span]), x, y, keys)
        if stage >= 1:
            fig.part(poly([(-span * 0.3, -span * 0.25), (-span * 0.75, -span * 0.7), (-span * 0.6, -span * 0.35)]),
                     accent, x, y, keys, stroke=False)

    def claw(x, y, r, phase):
        keys = fig.flap_keys(x, y, 12 if anim == 'idle' else 20, phase=phase)
        fig.part(poly([(0, 0), (r * 0.5, -r * 0.9), (r * 0.9, -r * 0.7), (r * 0.3, r * 0.1)]), dark, x, y, keys)
        fig.part('M%s %s A%s %s 0 1 1 %s %s L%s %s L%s %s Z' % (
            fmt(r * 0.3), fmt(-r * 0.9), fmt(r * 0.6), fmt(r * 0.55), fmt(r * 1.4), fmt(-r * 1.6),
            fmt(r * 0.95), fmt(-r * 1.15), fmt(r * 0.7), fmt(-r * 1.0)),
            stroke_fill(light, main, [0, -2 * r, 2 * r, 2 * r]), x, y, keys)

    legs_h = 22 * s * plan.legs
    if kind == 'wing':
        rx, ry = 34 * s * plan.wide, 30 * s * plan.tall
        cy = -legs_h - ry
        wing(-4 * s, cy - ry * 0.2, 46 * s, 3, False)
        leg(-8 * s, cy + ry * 0.7, legs_h + ry * 0.3, 5 * s, 0, '#E09A20')
        leg(10 * s, cy + ry * 0.7, legs_h + ry * 0.3, 5 * s, 6, '#E09A20')
        tail(-rx * 0.8, cy, 26 * s, 12 * s, 'fin')
        body(0, cy, rx, ry)
        head(rx * 0.55, cy - ry * 0.9, 20 * s * plan.headr, beak=True)
        if not back:
            wing(-2 * s, cy - ry * 0.1, 40 * s, 0, True)
    elif kind == 'horn':
        rx, ry = 48 * s * plan.wide, 26 * s * plan.tall
        cy = -legs_h - ry
        leg(-rx * 0.6, cy + ry * 0.6, legs_h + ry * 0.4, 11 * s, 6)
        leg(rx * 0.45, cy + ry * 0.6, legs_h + ry * 0.4, 11 * s, 0)
        tail(-rx * 0.9, cy - ry * 0.3, 22 * s, 8 * s, 'tuft')
        body(0, cy, rx, ry)
        leg(-rx * 0.35, cy + ry * 0.7, legs_h + ry * 0.3, 12 * s, 0, main)
        leg(rx * 0.7, cy + ry * 0.7, legs_h + ry * 0.3, 12 * s, 6, main)
        head(rx * 0.95, cy - ry * 0.6, 22 * s * plan.headr, snout=1.0, horns=True)
    elif kind == 'fang':
        rx, ry = 52 * s * plan.wide, 22 * s * plan.tall
        cy = -legs_h - ry
        leg(-rx * 0.55, cy + ry * 0.6, legs_h + ry * 0.4, 10 * s, 3)
        leg(rx * 0.5, cy + ry * 0.6, legs_h + ry * 0.4, 10 * s, 9)
        tail(-rx * 0.9, cy - ry * 0.4, 40 * s, 14 * s, 'tuft')
        body(0, cy, rx, ry)
        leg(-rx * 0.3, cy + ry * 0.7, legs_h + ry * 0.3, 11 * s, 9, main)
        leg(rx * 0.75, cy + ry * 0.7, legs_h + ry * 0.3, 11 * s, 3, main)
        head(rx * 1.0, cy - ry * 1.1, 21 * s * plan.headr, ears=1.0, snout=1.3, fangs=True)
    elif kind == 'claw':
        rx, ry = 46 * s * plan.wide, 34 * s * plan.tall
        cy = -legs_h * 0.7 - ry
        for i, lx in enumerate((-0.7, -0.25, 0.25, 0.7)):
            leg(lx * rx, cy + ry * 0.8, legs_h * 0.7 + ry * 0.2, 8 * s, 3 * i, dark)
        claw(-rx * 0.75, cy - ry * 0.3, 22 * s, 6)
        body(0, cy, rx, ry)
        head(rx * 0.2, cy - ry * 1.05, 17 * s * plan.headr, ears=0.6)
        claw(rx * 0.75, cy - ry * 0.2, 26 * s, 0)
    elif kind == 'crown':
        rx, ry = 30 * s * plan.wide, 36 * s * plan.tall
        cy = -legs_h * 0.8 - ry
        tail(-rx * 0.6, cy + ry * 0.6, 56 * s, 14 * s, 'fin')
        wing(-rx * 0.3, cy - ry * 0.4, 44 * s, 2, False)
        leg(-rx * 0.4, cy + ry * 0.8, legs_h * 0.8 + ry * 0.2, 11 * s, 0)
        leg(rx * 0.4, cy + ry * 0.8, legs_h * 0.8 + ry * 0.2, 11 * s, 6, main)
        body(0, cy, rx, ry)
        # The neck reaches up and forward to the crowned head.
        neck_keys = fig.head_keys(rx * 0.4, cy - ry * 0.8)
        fig.part(poly([(-9 * s, 10 * s), (9 * s, 10 * s), (22 * s, -34 * s), (6 * s, -36 * s)]),
                 stroke_fill(light, main, [-10 * s, -40 * s, 30 * s, 50 * s]), rx * 0.4, cy - ry * 0.8, neck_keys)
        head(rx * 0.4 + 16 * s, cy - ry * 0.8 - 40 * s, 19 * s * plan.headr, snout=0.8, crown=True)
    elif kind == 'titan':
        rx, ry = 44 * s * plan.wide, 40 * s * plan.tall
        cy = -legs_h - ry
        leg(-rx * 0.45, cy + ry * 0.8, legs_h + ry * 0.2, 18 * s, 0)
        leg(rx * 0.45, cy + ry * 0.8, legs_h + ry * 0.2, 18 * s, 6, main)
        fig.part(poly([(-8 * s, 0), (8 * s, 0), (10 * s, 48 * s), (-12 * s, 48 * s)]), dark, -rx * 0.95, cy - ry * 0.6,
                 fig.flap_keys(-rx * 0.95, cy - ry * 0.6, 10, 3))
        fig.part(poly([(-rx, -ry * 2), (rx, -ry * 2), (rx * 0.8, 0), (-rx * 0.8, 0)]),
                 stroke_fill(light, dark, [-rx, -2 * ry, 2 * rx, 2 * ry]), 0, cy + ry, fig.body_keys(cy + ry))
        for i in range(3):
            fig.part(poly([(-rx * 0.5 + i * rx * 0.4, -ry * 1.7), (-rx * 0.3 + i * rx * 0.4, -ry * 1.4),
                           (-rx * 0.5 + i * rx * 0.4, -ry * 1.1)]), accent, 0, cy + ry, fig.body_keys(cy + ry), stroke=False)
        head(0, cy - ry * 1.2, 18 * s * plan.headr, horns=stage >= 1, ears=None)
        fig.part(poly([(-8 * s, 0), (8 * s, 0), (12 * s, 48 * s), (-10 * s, 48 * s)]), main, rx * 0.95, cy - ry * 0.6,
                 fig.flap_keys(rx * 0.95, cy - ry * 0.6, 10, 9))
    elif kind == 'sprout':
        rx, ry = 36 * s * plan.wide, 32 * s * plan.tall
        cy = -legs_h * 0.5 - ry
        leg(-rx * 0.4, cy + ry * 0.8, legs_h * 0.5 + ry * 0.2, 12 * s, 0)
        leg(rx * 0.4, cy + ry * 0.8, legs_h * 0.5 + ry * 0.2, 12 * s, 6, main)
        body(0, cy, rx, ry)
        leaf_keys = fig.flap_keys(0, cy - ry * 1.6, 12, 2)
        fig.part(poly([(0, 0), (-30 * s, -22 * s), (-6 * s, -16 * s)]), light, 0, cy - ry * 0.9, leaf_keys)
        fig.part(poly([(0, 0), (28 * s, -26 * s), (8 * s, -18 * s)]), accent, 0, cy - ry * 0.9, leaf_keys)
        if not back:
            for path, colour in eye(fig, rx * 0.35, cy - ry * 0.2, 7 * s) + eye(fig, -rx * 0.05, cy - ry * 0.2, 6 * s):
                fig.part(path, colour, 0, 0, stroke=False)
    elif kind == 'fish':
        rx, ry = 44 * s * plan.wide, 26 * s * plan.tall
        cy = -legs_h - ry
        tail(-rx * 0.85, cy, 24 * s, 14 * s, 'fin')
        fig.part(poly([(-rx * 0.2, 0), (rx * 0.1, -ry * 1.1), (rx * 0.35, 0)]), fig.light, 0, cy - ry * 0.8,
                 fig.flap_keys(0, cy - ry * 0.8, 8))
        body(0, cy, rx, ry)
        fig.part(poly([(0, 0), (-16 * s, 14 * s), (8 * s, 10 * s)]), light, rx * 0.1, cy + ry * 0.3,
                 fig.flap_keys(rx * 0.1, cy + ry * 0.3, 20, 3))
        if not back:
            for path, colour in eye(fig, rx * 0.55, cy - ry * 0.25, 8 * s):
                fig.part(path, colour, 0, 0, stroke=False)
            fig.part(poly([(rx * 0.8, cy + ry * 0.1), (rx * 0.98, cy + ry * 0.2), (rx * 0.8, cy + ry * 0.3)]), OUTLINE, 0, 0,
                     stroke=False)
    elif kind == 'snowball':
        r1, r2 = 30 * s * plan.wide, 21 * s * plan.headr
        body(0, -r1, r1, r1)
        head(0, -2 * r1 - r2 * 0.7, r2)
        for dx in (-1, 1):
            fig.part(poly([(0, 0), (dx * 26 * s, -18 * s), (dx * 22 * s, -10 * s)]), dark, dx * r1 * 0.85, -r1 * 1.2,
                     fig.flap_keys(dx * r1 * 0.85, -r1 * 1.2, 10, 3 if dx > 0 else 9))
    elif kind == 'rock':
        rx, ry = 40 * s * plan.wide, 30 * s * plan.tall
        cy = -legs_h * 0.5 - ry
        leg(-rx * 0.45, cy + ry * 0.8, legs_h * 0.5 + ry * 0.2, 12 * s, 0)
        leg(rx * 0.45, cy + ry * 0.8, legs_h * 0.5 + ry * 0.2, 12 * s, 6, main)
        keys = fig.body_keys(cy + ry)
        fig.part(poly([(-rx, 0), (-rx * 0.8, -ry * 1.4), (-rx * 0.2, -ry * 2), (rx * 0.6, -ry * 1.8), (rx, -ry * 0.9),
                       (rx * 0.8, 0)]), stroke_fill(light, dark, [-rx, -2 * ry, 2 * rx, 2 * ry]), 0, cy + ry, keys)
        fig.part(poly([(-rx * 0.5, -ry * 1.5), (-rx * 0.1, -ry * 1.75), (rx * 0.2, -ry * 1.3)]), dark, 0, cy + ry, keys,
                 stroke=False)
        if not back:
            for path, colour in eye(fig, rx * 0.45, cy - ry * 0.1, 7 * s) + eye(fig, rx * 0.05, cy - ry * 0.05, 6 * s):
                fig.part(path, colour, 0, 0, stroke=False)
    else:  # 'kit' and anything unknown: a small fox.
        rx, ry = 34 * s * plan.wide, 20 * s * plan.tall
        cy = -legs_h - ry
        leg(-rx * 0.5, cy + ry * 0.6, legs_h + ry * 0.4, 8 * s, 3)
        leg(rx * 0.5, cy + ry * 0.6, legs_h + ry * 0.4, 8 * s, 9)
        tail(-rx * 0.9, cy - ry * 0.2, 34 * s, 12 * s, 'zigzag')
        body(0, cy, rx, ry)
        leg(-rx * 0.25, cy + ry * 0.7, legs_h + ry * 0.3, 9 * s, 9, main)
        leg(rx * 0.75, cy + ry * 0.7, legs_h + ry * 0.3, 9 * s, 3, main)
        head(rx * 0.95, cy - ry * 1.2, 18 * s * plan.headr, ears=1.2, snout=0.9)
    if back:
        # Seen from behind the tail and the far side come to the front: draw the figure's own order reversed
        # for the parts that stick out backwards (the first few), so the back reads differently from the front.
        fig.items = fig.items[len(fig.items) // 3:] + fig.items[:len(fig.items) // 3]
    return fig.items


def body_kind(name):
    lower = name.lower()
    for suffix, kind in (('wing', 'wing'), ('horn', 'horn'), ('fang', 'fang'), ('claw', 'claw'), ('crown', 'crown'),
                         ('titan', 'titan'), ('sprout', 'sprout'), ('finn', 'fish'), ('frost', 'snowball'),
                         ('pebbl', 'rock'), ('kit', 'kit')):
        if suffix in lower:
            return kind
    return ('wing', 'horn', 'fang', 'claw', 'crown', 'kit')[digest(lower) % 6]


def creature_symbol(stem, kind, element, stage, back, anim, seed):
    palette = PALETTES.get(element, NEUTRAL)
    return [{'name': stem, 'frames': FRAMES, 'items': draw_creature(kind, element, palette, stage, back, anim, seed)}]


def effect_symbol(stem):
    colour = None
    for word, value in EFFECT_COLOURS:
        if word in stem:
            colour = value
            break
    if colour is None:
        hue = digest(stem)
        colour = '#%02X%02X%02X' % (96 + hue % 160, 96 + (hue >> 8) % 160, 96 + (hue >> 16) % 160)
    seed = digest(stem)
    rays = 6 + seed % 5
    items = []
    # A glowing disc that swells and fades, rays that spin outwards and sparks that rise: 12 frames,
    # the first one fully drawn (a still of it is what an image model shows).
    items.append({'kind': 'shape', 'path': ellipse(0, 0, 40, 40), 'from': 1, 'to': FRAMES,
                  'fill': {'gradient': 'radial', 'colors': ['#FFFFFF', colour, colour], 'alphas': [0.95, 0.7, 0],
                           'ratios': [0, 150, 255], 'box': [-40, -40, 80, 80]},
                  'keys': [{'frame': 1, 'scaleX': 0.8, 'scaleY': 0.8, 'alpha': 1, 'tween': True},
                           {'frame': FRAMES, 'scaleX': 1.5, 'scaleY': 1.5, 'alpha': 0.2}]})
    for i in range(rays):
        angle = 360.0 * i / rays + seed % 30
        items.append({'kind': 'shape', 'path': poly([(8, -4), (46, 0), (8, 4)]), 'from': 1, 'to': FRAMES,
                      'fill': mix(colour, '#FFFFFF', 0.4), 'stroke': {'width': 1, 'color': colour},
                      'keys': [{'frame': 1, 'rotation': angle, 'scaleX': 0.7, 'scaleY': 1, 'alpha': 1, 'tween': True},
                               {'frame': FRAMES, 'rotation': angle + 40, 'scaleX': 1.4, 'scaleY': 0.6, 'alpha': 0.1}]})
    for i in range(5):
        x = -30 + 15 * i
        items.append({'kind': 'shape', 'path': poly([(0, -6), (2, -2), (6, 0), (2, 2), (0, 6), (-2, 2), (-6, 0), (-2, -2)]),
                      'from': 1, 'to': FRAMES, 'fill': '#FFFFFF',
                      'keys': [{'frame': 1, 'x': x, 'y': 10 - (i % 2) * 14, 'alpha': 1, 'tween': True},
                               {'frame': FRAMES, 'x': x * 1.3, 'y': -40 - (i % 3) * 8, 'alpha': 0}]})
    return [{'name': stem, 'frames': FRAMES, 'items': items}]


def portrait_recipe(name, kind, element, stage, seed, size, full):
    palette = PALETTES.get(element, NEUTRAL)
    items = draw_creature(kind, element, palette, min(stage + (1 if full else 0), 2), False, 'still', seed)
    # Frame 1 of the figure, scaled to fill the picture with its feet near the bottom.
    scale = size / (FULL_HEIGHT * 1.35)
    for item in items:
        for key in item.pop('keys', []):
            if key['frame'] == 1:
                for field in ('x', 'y', 'rotation', 'scaleX', 'scaleY'):
                    if field in key:
                        item[field] = key[field]
        item.pop('from', None)
        item.pop('to', None)
    # Pictures draw plain items; the figure's items are moved and scaled into the picture here.
    placed = []
    for item in items:
        moved = dict(item)
        moved['x'] = float(fmt(size * 0.5 + item.get('x', 0) * scale - 6 * scale))
        moved['y'] = float(fmt(size * 0.9 + item.get('y', 0) * scale))
        moved['scaleX'] = float(fmt(item.get('scaleX', 1) * scale))
        moved['scaleY'] = float(fmt(item.get('scaleY', 1) * scale))
        if 'stroke' in moved:
            moved['stroke'] = dict(moved['stroke'], width=max(1.0, round(moved['stroke']['width'] * scale, 1)))
        placed.append(moved)
    main, dark, light, _ = palette
    if full:
        # The figure alone on clear ground with its shadow: the dialogs show a form not yet met as
        # the picture's black silhouette, which must be the creature's outline, not a square.
        shadow = {'kind': 'shape', 'path': ellipse(size / 2, size * 0.9, size * 0.3, size * 0.05),
                  'fill': '#000000', 'alpha': 0.3}
        return {'name': name, 'size': [size, size], 'items': [shadow] + placed}
    disc = {'kind': 'shape', 'path': ellipse(size / 2, size / 2, size * 0.47, size * 0.47),
            'fill': {'gradient': 'radial', 'colors': [mix(light, '#FFFFFF', 0.5), mix(main, dark, 0.5)],
                     'box': [0, 0, size, size]}, 'stroke': {'width': 3, 'color': dark}}
    return {'name': name, 'size': [size, size], 'sky': [mix(dark, '#000000', 0.5), mix(dark, '#000000', 0.75)],
            'items': [disc] + placed}


def collect(content):
    """The creature files of every skin with the species behind it, and every effect clip the data names."""
    data_dir = os.path.join(content, 'data')
    with open(os.path.join(data_dir, 'creatures.json')) as f:
        creatures = json.load(f)
    elements = {e['m_Id']: e['m_Name'] for e in creatures['ElementManager.s_Elements']['items']}
    skin_owner = {}
    for monster in creatures['MonsterManager.tagsArray']['items']:
        for skin_id in monster.get('m_Skins', {}).get('items', []):
            skin_owner.setdefault(skin_id, monster)
    clips, pictures = {}, {}
    pattern = re.compile(r'^monsters/(.+)_(\d+)_([a-z0-9]+?)(_back)?\.anim$')
    hud_pattern = re.compile(r'^hud/(.+)_(\d+)_(portrait|full)\.png$')
    for skin in creatures['MonsterManager.s_SkinArray']['items']:
        monster = skin_owner.get(skin['m_Id'])
        if monster is None:
            continue
        element = elements.get(monster.get('elementId'), '')
        for evo in skin['m_Evos']['items']:
            for entry in evo.get('m_Filenames', {}).get('items', []):
                match = pattern.match(entry.get('_filename', ''))
                if match:
                    art, stage, anim, back = match.groups()
                    clips[entry['_filename']] = ('creature', art, element, int(stage), bool(back), anim)
            for entry in evo.get('m_HudFilenames', {}).get('items', []):
                match = hud_pattern.match(entry.get('_filename', ''))
                if match:
                    art, stage, form = match.groups()
                    pictures[entry['_filename']] = (art, element, int(stage), form == 'full')
    # Effect clips: every "fx/<name>.anim" any data file names.
    for file in sorted(os.listdir(data_dir)):
        if not file.endswith('.json'):
            continue
        with open(os.path.join(data_dir, file)) as f:
            text = f.read()
        for name in re.findall(r'"(fx/[A-Za-z0-9_/]+\.anim)"', text):
            clips.setdefault(name, ('effect',))
    return clips, pictures


def write_json(path, value):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(value, separators=(',', ':'), sort_keys=False) + '\n'
    if os.path.exists(path):
        with open(path) as f:
            if f.read() == text:
                return
    with open(path, 'w') as f:
        f.write(text)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__.split('\n\n')[-1].strip() + '\n')
        return 2
    content, out = argv[1], argv[2]
    clips, pictures = collect(content)
    for name, spec in sorted(clips.items()):
        stem = os.path.splitext(os.path.basename(name))[0]
        if spec[0] == 'creature':
            _, art, element, stage, back, anim = spec
            species = re.sub(r'_v\d+$', '', art)
            symbols = creature_symbol(stem, body_kind(species), element, stage, back, anim, digest(art))
        else:
            symbols = effect_symbol(stem)
        write_json(os.path.join(out, 'clips', name, 'symbols', 'clip.json'), symbols)
    recipes = []
    for name, (art, element, stage, full) in sorted(pictures.items()):
        species = re.sub(r'_v\d+$', '', art)
        recipes.append(portrait_recipe(os.path.splitext(name)[0], body_kind(species), element, stage, digest(art),
                                       200 if full else 128, full))
    write_json(os.path.join(out, 'pictures', 'pictures', 'hud.json'), recipes)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
