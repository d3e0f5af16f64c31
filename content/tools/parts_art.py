#!/usr/bin/env python3
"""Draws the interface parts of content/art/manifest.json that no symbol
source draws yet (icons, pictures' frames, rows, lists, bars, effects and
backdrops), into content/art/symbols/parts_drawn.json.

Each part keeps the box and the child layout its generated placeholder had
(the group's box, the declared and needed children in the same grid, a
list's content, window and press area spanning it), so the screens built
over it keep their places; what it shows is drawn here: an icon is a picture
of what it stands for (PICTURES), a row or list a panel, a picture's frame a
border round the image the game loads into it, a backdrop a dimmer, a space
sky, a panel or an invisible mask or press area. No part carries a text of
its own but the digits and "x2" drawn on the number pad and the double
reward.

usage: parts_art.py [<content folder>]   (writes the symbols file)
"""
import json
import math
import os
import sys

from button_art import children, disc, rounded

# The boxes of the groups, as the placeholders measure them.
GROUP_BOX = {'button': (120, 40), 'bar': (200, 28), 'list': (400, 300), 'row': (400, 56), 'image': (80, 80),
             'icon': (48, 48), 'effect': (64, 64), 'backdrop': (1024, 768)}
GOLD = ('#FFE08A', '#C7891B')
SCROLL_PARTS = ('MaskParentObjectMC', 'MaskObjectMC', 'ScrollCollectionTargetAreaMC')


def rect(x, y, w, h):
    return 'M%g %g H%g V%g H%g Z' % (x, y, x + w, y + h, x)


def polygon(points):
    return 'M' + ' L'.join('%g %g' % (round(px, 2), round(py, 2)) for px, py in points) + ' Z'


def star(cx, cy, outer, inner, points=5, turn=-90):
    corners = []
    for index in range(points * 2):
        radius = outer if index % 2 == 0 else inner
        angle = math.radians(turn + index * 180 / points)
        corners.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return polygon(corners)


def heart(cx, cy, size):
    s = size / 2
    return ('M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z'
            % (cx, cy + s, cx - 1.6 * s, cy - 0.1 * s, cx - 0.8 * s, cy - 1.3 * s, cx, cy - 0.5 * s,
               cx + 0.8 * s, cy - 1.3 * s, cx + 1.6 * s, cy - 0.1 * s, cx, cy + s))


def drop(cx, cy, size):
    s = size / 2
    return ('M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z'
            % (cx, cy - s, cx + 0.9 * s, cy - 0.1 * s, cx + 0.9 * s, cy + s, cx, cy + s,
               cx - 0.9 * s, cy + s, cx - 0.9 * s, cy - 0.1 * s, cx, cy - s))


def bolt(cx, cy, size):
    s = size / 2
    return polygon([(cx + 0.2 * s, cy - s), (cx - 0.6 * s, cy + 0.15 * s), (cx - 0.05 * s, cy + 0.15 * s),
                    (cx - 0.25 * s, cy + s), (cx + 0.6 * s, cy - 0.2 * s), (cx + 0.05 * s, cy - 0.2 * s)])


def shield(cx, cy, size):
    s = size / 2
    return ('M%g %g L%g %g V%g Q%g %g %g %g Q%g %g %g %g V%g Z'
            % (cx, cy - s, cx + 0.8 * s, cy - 0.6 * s, cy + 0.05 * s, cx + 0.8 * s, cy + 0.7 * s, cx, cy + s,
               cx - 0.8 * s, cy + 0.7 * s, cx - 0.8 * s, cy + 0.05 * s, cy - 0.6 * s))


def arrow(cx, cy, size):
    s = size / 2
    return polygon([(cx - s, cy - 0.3 * s), (cx + 0.1 * s, cy - 0.3 * s), (cx + 0.1 * s, cy - 0.8 * s),
                    (cx + s, cy), (cx + 0.1 * s, cy + 0.8 * s), (cx + 0.1 * s, cy + 0.3 * s), (cx - s, cy + 0.3 * s)])


def gem(cx, cy, size):
    s = size / 2
    return polygon([(cx - 0.6 * s, cy - 0.7 * s), (cx + 0.6 * s, cy - 0.7 * s), (cx + s, cy - 0.2 * s),
                    (cx, cy + s), (cx - s, cy - 0.2 * s)])


def egg(cx, cy, size):
    s = size / 2
    return ('M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z'
            % (cx, cy - s, cx + 0.95 * s, cy - s, cx + 0.8 * s, cy + s, cx, cy + s,
               cx - 0.8 * s, cy + s, cx - 0.95 * s, cy - s, cx, cy - s))


def flask(cx, cy, size):
    s = size / 2
    return polygon([(cx - 0.2 * s, cy - s), (cx + 0.2 * s, cy - s), (cx + 0.2 * s, cy - 0.3 * s), (cx + 0.8 * s, cy + 0.8 * s),
                    (cx + 0.6 * s, cy + s), (cx - 0.6 * s, cy + s), (cx - 0.8 * s, cy + 0.8 * s), (cx - 0.2 * s, cy - 0.3 * s)])


def flag(cx, cy, size):
    s = size / 2
    return polygon([(cx - 0.7 * s, cy + s), (cx - 0.7 * s, cy - s), (cx + 0.8 * s, cy - 0.6 * s),
                    (cx - 0.5 * s, cy - 0.15 * s), (cx - 0.5 * s, cy + s)])


def leaf(cx, cy, size):
    s = size / 2
    return 'M%g %g Q%g %g %g %g Q%g %g %g %g Z' % (cx - s, cy + s, cx - s, cy - s, cx + s, cy - s,
                                                   cx + s, cy + s, cx - s, cy + s)


def paw(cx, cy, size):
    s = size / 2
    return disc(cx, cy + 0.35 * s, 0.45 * s)


def rocket(cx, cy, size):
    s = size / 2
    return polygon([(cx, cy - s), (cx + 0.35 * s, cy - 0.4 * s), (cx + 0.35 * s, cy + 0.4 * s), (cx + 0.7 * s, cy + s),
                    (cx + 0.2 * s, cy + 0.75 * s), (cx - 0.2 * s, cy + 0.75 * s), (cx - 0.7 * s, cy + s),
                    (cx - 0.35 * s, cy + 0.4 * s), (cx - 0.35 * s, cy - 0.4 * s)])


def funnel(cx, cy, size):
    s = size / 2
    return polygon([(cx - s, cy - 0.8 * s), (cx + s, cy - 0.8 * s), (cx + 0.2 * s, cy + 0.1 * s),
                    (cx + 0.2 * s, cy + 0.9 * s), (cx - 0.2 * s, cy + 0.7 * s), (cx - 0.2 * s, cy + 0.1 * s)])


def question(cx, cy, size):
    s = size / 2
    # A hook of a thick stroke's outline, then the dot.
    return ('M%g %g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g V%g H%g V%g Q%g %g %g %g Q%g %g %g %g Q%g %g %g %g Z '
            % (cx - 0.55 * s, cy - 0.35 * s, cx - 0.55 * s, cy - s, cx, cy - s, cx + 0.6 * s, cy - s,
               cx + 0.6 * s, cy - 0.45 * s, cx + 0.6 * s, cy - 0.05 * s, cx + 0.15 * s, cy + 0.1 * s, cy + 0.4 * s,
               cx - 0.15 * s, cy - 0.1 * s, cx + 0.3 * s, cy - 0.25 * s, cx + 0.3 * s, cy - 0.45 * s,
               cx + 0.3 * s, cy - 0.7 * s, cx, cy - 0.7 * s, cx - 0.25 * s, cy - 0.7 * s, cx - 0.25 * s, cy - 0.35 * s)
            + disc(cx, cy + 0.75 * s, 0.17 * s))


def crescent(cx, cy, r):
    return ('M%g %g A%g %g 0 1 0 %g %g A%g %g 0 1 1 %g %g Z'
            % (cx + 0.3 * r, cy - 0.95 * r, r, r, cx + 0.3 * r, cy + 0.95 * r, 0.8 * r, 0.8 * r,
               cx + 0.3 * r, cy - 0.95 * r))


def shape(path, fill, stroke=None, alpha=None, **extra):
    item = {'kind': 'shape', 'path': path, 'fill': fill}
    if stroke:
        item['stroke'] = {'width': stroke[0], 'color': stroke[1]}
    if alpha is not None:
        item['alpha'] = alpha
    item.update(extra)
    return item


def grad(top, bottom, box):
    return {'gradient': 'linear', 'colors': [top, bottom], 'box': box, 'rotation': 90}


def coin(cx, cy, r):
    return [shape(disc(cx, cy, r), grad(GOLD[0], GOLD[1], [cx - r, cy - r, 2 * r, 2 * r]), (1.5, '#6B4A0E')),
            shape(crescent(cx, cy, r * 0.55), '#FFF6D0', alpha=0.9)]


def glyph(kind, cx, cy, size):
    """A small picture of what a label stands for (the upgrade icons' frames)."""
    box = [cx - size / 2, cy - size / 2, size, size]
    table = {
        'lunar': lambda: coin(cx, cy, size / 2),
        'fuel': lambda: [shape(drop(cx, cy, size), grad('#9BE8A4', '#2E9E48', box), (1.5, '#15502A'))],
        'rarity': lambda: [shape(star(cx, cy, size / 2, size / 4.5), grad('#FFF1A8', '#E0A21B', box), (1.5, '#7A5208'))],
        'BP': lambda: [shape(shield(cx, cy, size), grad('#F07A6E', '#9C2A20', box), (1.5, '#4E120C'))],
        'eggcapacity': lambda: [shape(egg(cx, cy, size), grad('#FFF8E8', '#D8B98A', box), (1.5, '#6E5430'))],
        'beastcapactiy': lambda: [shape(heart(cx, cy, size * 0.9), grad('#FF9AB0', '#C8325A', box), (1.5, '#5E1024'))],
        'crystalcapacity': lambda: [shape(gem(cx, cy, size), grad('#B8F3FF', '#3A8FD0', box), (1.5, '#163E66'))],
        'laboratorycapacity': lambda: [shape(flask(cx, cy, size), grad('#D7C4FF', '#6E48C8', box), (1.5, '#2E1A66'))],
        'energypotion': lambda: [shape(bolt(cx, cy, size), grad('#FFF27A', '#E0A400', box), (1.5, '#6E4E00'))],
        'tonic': lambda: [shape(flask(cx, cy, size), grad('#B8F5C4', '#2FA04E', box), (1.5, '#14502A'))],
        'revivepotion': lambda: [shape(flask(cx, cy, size), grad('#FFC2C2', '#D0384A', box), (1.5, '#5E1018'))],
        'alliances': lambda: [shape(flag(cx, cy, size), grad('#9EC2FF', '#2F5FC8', box), (1.5, '#142A5E'))],
        'wood': lambda: [shape(rounded(cx - size / 2, cy - size / 4, size, size / 2, size / 4),
                               grad('#C98E5A', '#7A4A22', box), (1.5, '#3E240E'))],
        'dust': lambda: [shape(star(cx, cy, size / 2, size / 7, 4), grad('#F3D6FF', '#A15FD8', box), (1.2, '#4A1E6E'))],
    }
    return table.get(kind, lambda: [shape(disc(cx, cy, size / 2), grad('#E8EEF8', '#8A97B4', box), (1.5, '#37415A'))])()


# Icons: the picture of what each stands for, in its 48 x 48 box.
def icon_picture(name, w, h):
    cx, cy, size = w / 2, h / 2, min(w, h) - 6
    box = [0, 0, w, h]
    pictures = {
        'AllianceMedalsMC': lambda: [shape(star(cx, cy, size / 2, size / 4), grad('#CFE0FF', '#5A7FD0', box), (1.5, '#1E3266'))],
        'PlayerMedalsMC': lambda: [shape(star(cx, cy, size / 2, size / 4), grad('#FFE9A0', '#D49A1C', box), (1.5, '#6E4A08'))],
        'arrowBlueMC': lambda: [shape(arrow(cx, cy, size), grad('#8FB8FF', '#2F5FC8', box), (1.5, '#142A5E'))],
        'arrowRedMC': lambda: [shape(arrow(cx, cy, size), grad('#FF9C8F', '#C8382F', box), (1.5, '#5E1410'))],
        'ChallengeTokenMC': lambda: [shape(polygon([(cx + size / 2 * math.cos(math.radians(60 * i + 30)),
                                                       cy + size / 2 * math.sin(math.radians(60 * i + 30))) for i in range(6)]),
                                           grad('#D9B8FF', '#7440C0', box), (1.5, '#2E1460')),
                                     shape(star(cx, cy, size / 4, size / 9), '#FFF3C4')],
        'DefendingPlanetShieldIcon': lambda: [shape(shield(cx, cy, size), grad('#9FD8FF', '#2F7FC8', box), (1.5, '#123A5E')),
                                              shape(shield(cx, cy, size * 0.55), '#FFFFFF', alpha=0.35)],
        'electrahead': lambda: [shape(disc(cx, cy, size / 2), grad('#FFF3A0', '#E0B020', box), (1.5, '#6E5208')),
                                shape(disc(cx - size / 6, cy - size / 10, size / 12), '#2A2010'),
                                shape(disc(cx + size / 6, cy - size / 10, size / 12), '#2A2010'),
                                shape(bolt(cx, cy + size / 4, size / 3), '#FFFFFF')],
        'EventButtonTypeFilterMC': lambda: [shape(funnel(cx, cy, size), grad('#E8EEF8', '#8A97B4', box), (1.5, '#37415A'))],
        'FuelMC': lambda: [shape(drop(cx, cy, size), grad('#9BE8A4', '#2E9E48', box), (1.5, '#15502A')),
                           shape(drop(cx - size / 8, cy - size / 8, size / 3), '#FFFFFF', alpha=0.45)],
        'FusionIconMc': lambda: [shape(disc(cx - size / 6, cy, size / 3), '#C27CFF', (1.5, '#4A1E6E'), alpha=0.85),
                                 shape(disc(cx + size / 6, cy, size / 3), '#7CC4FF', (1.5, '#163E66'), alpha=0.85)],
        'GiftPetIconMC': lambda: [shape(rounded(cx - size / 2, cy - size / 3, size, size * 0.8, 4), grad('#FF9C8F', '#C8382F', box), (1.5, '#5E1410')),
                                  shape(rect(cx - size / 12, cy - size / 3, size / 6, size * 0.8), '#FFE08A')],
        'InboxPetIconMC': lambda: [shape(rounded(2, 2, w - 4, h - 4, 8), grad('#2A3A66', '#141C36', box), (2, '#6F8FD8'))],
        'HeartIcon': lambda: [shape(heart(cx, cy, size * 0.9), grad('#FF9AB0', '#C8325A', box), (1.5, '#5E1024'))],
        'IconDewMC': lambda: [shape(drop(cx, cy, size), grad('#C8F4FF', '#3AA8D8', box), (1.5, '#125066'))],
        'IconEnergyMC': lambda: [shape(bolt(cx, cy, size), grad('#FFF27A', '#E0A400', box), (1.5, '#6E4E00'))],
        'LunarMC': lambda: [],
        'PetHabitatIconMC': lambda: [shape(rounded(1, 1, w - 2, h - 2, 8), grad('#2A3A66', '#141C36', box), (1.5, '#6F8FD8'))],
        'PetProfileIconMC': lambda: portrait_frame(cx, cy, size, box),
        'PetProfileIconReverseMC': lambda: portrait_frame(cx, cy, size, box),
        'PetProfileWithNameIconMC': lambda: portrait_frame(cx, cy, size, box),
        'PetStatusIconMC': lambda: [shape(disc(cx, cy, size / 2), '#0E1430', (1.5, '#6F8FD8'), alpha=0.6)],
        'QuestionMarkMC': lambda: [shape(disc(cx, cy, size / 2), grad('#8FB8FF', '#2F5FC8', box), (1.5, '#142A5E')),
                                   shape(question(cx, cy, size * 0.7), '#FFFFFF')],
        'SpaceshipIcon': lambda: [shape(rocket(cx, cy, size), grad('#E8EEF8', '#8A97B4', box), (1.5, '#37415A')),
                                  shape(disc(cx, cy - size / 8, size / 9), '#7CC4FF')],
        'StarRewardImageMC': lambda: [shape(star(cx, cy, size / 2, size / 4.2), grad('#FFF1A8', '#E0A21B', box), (1.5, '#7A5208'))],
        'TalismanEquipSymbolMC': lambda: [shape(disc(cx, cy, size / 2), grad('#D9B8FF', '#7440C0', box), (1.5, '#2E1460')),
                                          shape(polygon([(cx - size / 4, cy), (cx - size / 12, cy + size / 5),
                                                         (cx + size / 4, cy - size / 6), (cx + size / 6, cy - size / 4),
                                                         (cx - size / 12, cy + size / 24), (cx - size / 6, cy - size / 12)]), '#FFFFFF')],
        'ThreeDDustMC': lambda: [shape(star(cx - size / 6, cy + size / 8, size / 3, size / 10, 4), '#E6C2FF', (1, '#6A2EA0')),
                                 shape(star(cx + size / 5, cy - size / 6, size / 4.5, size / 14, 4), '#F6E4FF', (1, '#6A2EA0'))],
        'TimesTwoMC': lambda: [shape(disc(cx, cy, size / 2), grad('#FFB36B', '#D8601C', box), (1.5, '#5E2408'))],
    }
    return pictures.get(name, lambda: [shape(disc(cx, cy, size / 2), grad('#E8EEF8', '#8A97B4', box), (1.5, '#37415A'))])()


def portrait_frame(cx, cy, size, box):
    # The round frame a creature's portrait sits in (the game adds the picture).
    return [shape(disc(cx, cy, size / 2 + 2), grad('#3A4A78', '#141C36', box), (2.5, '#C9D6F5'))]


def space(w, h, seed, tint):
    items = [shape(rect(0, 0, w, h), {'gradient': 'linear', 'colors': ['#0B1030', tint], 'box': [0, 0, w, h],
                                      'rotation': 90})]
    state = seed
    for _ in range(40):
        state = (state * 16807) % 2147483647
        x = state % w
        state = (state * 16807) % 2147483647
        y = state % h
        state = (state * 16807) % 2147483647
        items.append(shape(disc(x, y, 1 + state % 2), '#FFFFFF', alpha=0.5 + (state % 5) / 10))
    return items


def backdrop_picture(name, w, h):
    pictures = {
        'ModalBackgroundMC': lambda: [shape(rect(0, 0, w, h), '#000000', alpha=0.6)],
        'ModalBackgroundOrangeMC': lambda: [shape(rect(0, 0, w, h), '#4A1E00', alpha=0.6)],
        'FullScreenSpaceModalMC': lambda: space(w, h, 11, '#2A1450'),
        'FullScreenSpaceModalSquareMC': lambda: space(w, h, 23, '#14284A'),
        'MissionMapCoverMC': lambda: space(w, h, 37, '#1E1848'),
        # A list's window masks its content: only its shape counts.
        'MaskObjectMC': lambda: [shape(rect(0, 0, w, h), '#FFFFFF', alpha=0.02)],
        # A list's content holder: rows are added by the game; it spans the list so the whole length scrolls.
        'MaskParentObjectMC': lambda: [shape(rect(0, 0, w, h), '#FFFFFF', alpha=0.02)],
        # A press area over a laboratory slot: felt, not seen.
        'CraftItemClickAreaMC': lambda: [shape(rect(0, 0, w, h), '#FFFFFF', alpha=0.02)],
        'WhiteLineMC': lambda: [shape(rect(0, h / 2 - 3, w, 6), '#FFFFFF', alpha=0.8)],
        'WindowPanelSmall': lambda: [shape(rounded(0, 0, w, h, 40), grad('#22305A', '#0E1430', [0, 0, w, h]), (6, '#6F8FD8'))],
        'WindowPanelSmallBackground': lambda: [shape(rounded(0, 0, w, h, 40), '#0E1430', (4, '#3A4A78'), alpha=0.85)],
    }
    return pictures[name]()


def effect_picture(name, w, h, frames):
    cx, cy = w / 2, h / 2

    def burst(path, fill, stroke, start, end, turn=0):
        return shape(path, fill, stroke, x=cx, y=cy,
                     keys=[{'frame': 1, 'scaleX': start, 'scaleY': start, 'alpha': 1, 'rotation': 0, 'tween': True},
                           {'frame': frames, 'scaleX': end, 'scaleY': end, 'alpha': 0, 'rotation': turn}])
    if name == 'DustExplosionMC':
        return [burst(star(0, 0, 30, 8, 4), '#E6C2FF', (1, '#6A2EA0'), 0.3, 1.1, 45),
                burst(disc(0, 0, 14), '#F6E4FF', None, 0.2, 1.6)]
    if name in ('LunarExplosionMC', 'LunarExplosionSmallMC'):
        reach = 30 if name == 'LunarExplosionMC' else 18
        items = []
        for index in range(6):
            angle = math.radians(60 * index)
            items.append(shape(disc(0, 0, reach / 4), grad(GOLD[0], GOLD[1], [-8, -8, 16, 16]), (1, '#6B4A0E'),
                               x=cx, y=cy,
                               keys=[{'frame': 1, 'x': cx, 'y': cy, 'alpha': 1, 'tween': True},
                                     {'frame': frames, 'x': cx + reach * math.cos(angle), 'y': cy + reach * math.sin(angle),
                                      'alpha': 0}]))
        return items
    # Sun rays: a slow turn of a ring of rays.
    rays = ' '.join(polygon([(0, 0), (30 * math.cos(math.radians(a - 6)), 30 * math.sin(math.radians(a - 6))),
                             (30 * math.cos(math.radians(a + 6)), 30 * math.sin(math.radians(a + 6)))])
                    for a in range(0, 360, 30))
    return [shape(rays, '#FFE9A0', x=cx, y=cy, alpha=0.7,
                  keys=[{'frame': 1, 'rotation': 0, 'tween': True}, {'frame': frames, 'rotation': 90}])]


def panel(w, h, group, name):
    if name == 'TalkBubble':
        return [shape(rounded(0, 0, w, h - 10, 14) + ' ' + polygon([(30, h - 11), (46, h - 11), (28, h)]),
                      '#FFFFFF', (1.5, '#37415A'))]
    if name == 'BaseNewTagOrangeMC':
        return [shape(rounded(0, 0, w, h, 10), grad('#FFB36B', '#D8601C', [0, 0, w, h]), (1.5, '#5E2408'))]
    if name == 'PetSelectorLightBitmap':
        # Frame 1 ("selected") glows; frame 2 ("deselected") is the plain row.
        return [shape(rounded(0, 0, w, h, 10), grad('#FFE9A0', '#E0A21B', [0, 0, w, h]), (2, '#7A5208'), alpha=0.55, to=1),
                shape(rounded(0, 0, w, h, 10), grad('#2A3A66', '#141C36', [0, 0, w, h]), (1.5, '#6F8FD8'), alpha=0.7, **{'from': 2})]
    if group == 'list':
        items = [shape(rounded(0, 0, w, h, 12), '#0E1430', (2, '#3A4A78'), alpha=0.75)]
        for y in range(56, int(h), 56):
            items.append(shape(rect(12, y, w - 24, 1), '#6F8FD8', alpha=0.35))
        return items
    if group == 'bar':
        return [shape(rounded(0, 0, w, h, h / 2), '#141C36', (2, '#C9D6F5')),
                shape(rounded(3, 3, (w - 6) * 0.7, h - 6, (h - 6) / 2), grad('#9BE8A4', '#2E9E48', [0, 0, w, h]))]
    if group == 'image':
        if name in ('BaseImageMC', 'DynamicTextureImageMC'):
            # The box the loaded picture is fitted into; the picture is all that shows (a trace of
            # white, like a list's window, so the box is there to see on the art's contact sheet).
            return [shape(rect(0, 0, w, h), '#FFFFFF', alpha=0.02)]
        return [shape(rounded(0, 0, w, h, 10), '#141C36', (2, '#6F8FD8'), alpha=0.5)]
    return [shape(rounded(0, 0, w, h, 10), grad('#2A3A66', '#141C36', [0, 0, w, h]), (1.5, '#6F8FD8'), alpha=0.9)]


def clip_item(child, x, y, w, h):
    name = child['name']
    cx, cy, r = w / 2, h / 2, max(2, min(w, h) / 2 - 1)
    if name in ('coin', 'lunar', 'lunarCoin', 'costIcon2', 'medal', 'icon', 'iconBG', 'wood'):
        path, fill = disc(cx, cy, r), grad(GOLD[0], GOLD[1], [0, 0, w, h])
    elif name in ('starGem',):
        path, fill = gem(cx, cy, 2 * r), grad('#FFB8E0', '#C8308A', [0, 0, w, h])
    elif name == 'arrow':
        path, fill = arrow(cx, cy, 2 * r), '#C9D6F5'
    else:
        path, fill = rounded(0, 0, w, h, min(6, w / 4, h / 4)), grad('#4A5A88', '#222C50', [0, 0, w, h])
    item = {'name': name, 'kind': 'clip', 'x': round(x, 3), 'y': round(y, 3), 'path': path, 'fill': fill,
            'stroke': {'width': 1.2, 'color': '#10182E'}}
    if child.get('frames', 1) > 1:
        item['frames'] = child['frames']
    return item


def draw(symbol, manifest):
    name, group = symbol['name'], symbol['group']
    w, h = GROUP_BOX[group]
    needs = symbol.get('needs', {})
    labels = needs.get('labels', [])
    frames = max([1, needs.get('frames', 1), len(labels)] + [int(f) for f in needs.get('scripts', {})])
    if group == 'effect':
        frames = max(frames, 12)
    out = {'name': name, 'items': []}
    if frames > 1:
        out['frames'] = frames
    if labels:
        out['labels'] = {label: index + 1 for index, label in enumerate(labels)}
    if needs.get('scripts'):
        out['scripts'] = needs['scripts']
    if group == 'icon':
        out['items'] += icon_picture(name, w, h)
        if name == 'BuildingUpgradeIconsMC':
            for index, label in enumerate(labels):
                for item in glyph(label, w / 2, h / 2, 40):
                    item['from'] = item['to'] = index + 1
                    out['items'].append(item)
            out['items'] = [item for item in out['items'] if 'from' in item]
    elif group == 'backdrop':
        out['items'] += backdrop_picture(name, w, h)
    elif group == 'effect':
        out['items'] += effect_picture(name, w, h, frames)
    else:
        out['items'] += panel(w, h, group, name)

    # The children in the placeholder's grid.
    parts = children(symbol)
    scroll = [c for c in parts if group == 'list' and c['kind'] in SCROLL_PARTS]
    grid = [c for c in parts if c not in scroll]
    columns = (1 if not grid else len(grid) if group in ('row', 'bar', 'button')
               else int(math.ceil(math.sqrt(len(grid)))))
    rows = 1 if not grid else (len(grid) + columns - 1) // columns
    top = 4
    cell_w = (w - 8) / columns
    cell_h = max(8.0, (h - top - 4) / rows)
    content = next((c['name'] for c in scroll if c['kind'] == 'MaskParentObjectMC'), '')
    cell = 0
    for child in parts:
        if child in scroll:
            item = {'kind': 'symbol', 'symbol': child['kind']}
            if child['name']:
                item['name'] = child['name']
            if child['kind'] != 'MaskParentObjectMC':
                part_w, part_h = GROUP_BOX[manifest[child['kind']]['group']]
                item['scaleX'], item['scaleY'] = w / part_w, h / part_h
                if child['kind'] == 'MaskObjectMC' and content:
                    item['mask'] = content
            out['items'].append(item)
            continue
        x = 4 + cell_w * (cell % columns)
        y = top + cell_h * (cell // columns)
        cell += 1
        inner_w, inner_h = max(2.0, cell_w - 4), max(2.0, cell_h - 4)
        if child['kind'] == 'text':
            item = {'name': child['name'], 'kind': 'text', 'x': round(x, 3), 'y': round(y, 3),
                    'box': [0, 0, round(inner_w, 3), round(min(inner_h, 20.0), 3)], 'font': 'GameFont',
                    'size': round(min(12.0, inner_h * 0.6), 3), 'color': '#FFFFFF', 'align': 'center',
                    'bold': True, 'text': child.get('text', '')}
            if child.get('input'):
                item['input'] = True
            out['items'].append(item)
            if name == 'NumPadMC':
                pass
            continue
        if child['kind'] == 'clip':
            out['items'].append(clip_item(child, x, y, inner_w, inner_h))
            if name == 'NumPadMC' and child['name'].startswith('button_'):
                caption = child['name'][len('button_'):]
                caption = {'Del': '\u2190', 'Spoof': '\u2713'}.get(caption, caption)
                out['items'].append({'kind': 'text', 'x': round(x, 3), 'y': round(y + inner_h / 2 - 8, 3),
                                     'box': [0, 0, round(inner_w, 3), 16], 'font': 'GameFont', 'size': 12,
                                     'color': '#FFFFFF', 'align': 'center', 'bold': True, 'text': caption})
            continue
        nested = manifest.get(child['kind'], {})
        child_w, child_h = GROUP_BOX.get(nested.get('group'), (100, 100))
        scale = min(1.0, inner_w / child_w, inner_h / child_h)
        item = {'kind': 'symbol', 'symbol': child['kind'], 'x': round(x, 3), 'y': round(y, 3),
                'scaleX': round(scale, 6), 'scaleY': round(scale, 6)}
        if child['name']:
            item['name'] = child['name']
        out['items'].append(item)
    if name == 'TimesTwoMC':
        out['items'].append({'kind': 'text', 'x': 0, 'y': 14, 'box': [0, 0, w, 20], 'font': 'GameFont', 'size': 16,
                             'color': '#FFFFFF', 'align': 'center', 'bold': True, 'text': '\u00d72'})
    if name == 'LunarMC':
        # Its coin is the named clip: draw the coin in it.
        for item in out['items']:
            if item.get('name') == 'coin':
                item['x'], item['y'] = 3, 3
                item['path'] = disc(21, 21, 20)
                item['fill'] = grad(GOLD[0], GOLD[1], [0, 0, 42, 42])
        out['items'].append(shape(crescent(24, 24, 11), '#FFF6D0', alpha=0.9))
    return out


def main(argv):
    content = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    art = os.path.join(content, 'art')
    with open(os.path.join(art, 'manifest.json'), encoding='utf-8') as f:
        manifest = {symbol['name']: symbol for symbol in json.load(f)['symbols']}
    target = os.path.join(art, 'symbols', 'parts_drawn.json')
    drawn = set()
    for name in os.listdir(os.path.join(art, 'symbols')):
        path = os.path.join(art, 'symbols', name)
        if name.endswith('.json') and path != target:
            with open(path, encoding='utf-8') as f:
                drawn.update(symbol['name'] for symbol in json.load(f))
    with open(os.path.join(art, 'pictures', 'pictures.json'), encoding='utf-8') as f:
        drawn.update(picture['name'] for picture in json.load(f))
    symbols = [draw(symbol, manifest) for name, symbol in manifest.items()
               if name not in drawn and symbol.get('base') == 'MovieClip' and symbol.get('group') in GROUP_BOX
               and symbol.get('group') not in ('button', 'window')]
    with open(target, 'w', encoding='utf-8') as f:
        f.write('[\n' + ',\n'.join('  ' + json.dumps(symbol, ensure_ascii=False) for symbol in symbols) + '\n]\n')
    print('%d parts drawn into %s' % (len(symbols), target))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
