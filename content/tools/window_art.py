#!/usr/bin/env python3
"""Draws the windows of content/art/manifest.json that no symbol source draws
yet, into content/art/symbols/windows_drawn.json.

Each window is a framed panel holding an unnamed ModalSizeMC of its size (the
dialog measures itself by it), its title (a text key shown in the player's
language, or the child of the window the game fills as its title, in its
place) and the children the manifest declares and needs in a grid: texts the
game fills as text fields, buttons and pictures scaled into their cells,
clips as discs.

usage: window_art.py [<content folder>]   (writes the symbols file)
"""
import json
import os
import sys

from button_art import children, disc, rounded

# name: title key, or the child that is the window's title (the game fills it,
# or localises the tag the manifest authors in it). A window the game shows
# without building its elements (the level-up splash) has no other localised
# text, so its title is its own child.
TITLES = {
    'ConfirmationDialogSelectGameCenter': ('info$infoTitle',),
    'EnterReferralCodeDialogMC': ('referralCodeTitle',),
    'GameOptionsDialogMC': 'options',
    'PlayerLevelUpMC': ('nonsense',),
    'RateMyAppDialogMC': 'window_title_rate_app',
    'SetPlayerNameDialogMC': 'window_title_player_name',
    'ConfirmationDialogPreTrainToMaxMC': 'window_title_train_to_max',
    'ConfirmationDialogTrainToMaxMC': ('info$infoTitle',),
    'ConfirmSellPetDialogMC': ('info$infoTitle',),
    'EvolveInventoryMC': 'window_title_evolve_inventory',
    'NewPetDialogMC': 'window_title_new_pet',
    'PetInfoDialogLightWithTrainingMC': ('pet$petNameAndLevel',),
    'PurchaseMissingRunesDialogMC': ('cost$infoTitle',),
    'PromotionVIPDialogMC': ('promotion_dialog_title',),
}
WIDTH = 600
# Windows laid out by hand, where the grid would put unlike things side by
# side: their height, the place (x, y, scale) of each child by name (the
# needed unnamed ones by their symbol) and captions, static text keys at
# (x, y, width).
LAYOUTS = {
    'GameOptionsDialogMC': {
        'height': 352,
        'places': {
            'musicButton': (440, 74, 1), 'soundEffectsButton': (440, 122, 1),
            'FAQButton': (24, 180, 0.85), 'emailSupportButton': (176, 180, 0.85),
            'facebookButton': (328, 176, 0.85), 'achievementUiButton': (480, 180, 0.85),
            'referralCodeLabel': (40, 244, 300), 'info$referralCode': (350, 244, 210),
            'CancelButtonMC': (230, 292, 1),
        },
        'captions': [('options_music', 40, 82, 380), ('options_sound_effects', 40, 130, 380)],
        'texts': {'referralCodeLabel': 'options_referral_code'},
    },
    # A short banner: the title, the rays beneath it in the middle.
    'PlayerLevelUpMC': {'height': 140, 'places': {'rays': (280, 76, 1)}, 'captions': []},
}
# Cell sizes of the children's own boxes (as the placeholders measure them).
GROUP_BOX = {'button': (120, 40), 'bar': (200, 28), 'list': (400, 300), 'row': (400, 56), 'image': (80, 80),
             'icon': (48, 48), 'effect': (64, 64), 'backdrop': (1024, 768)}


def text_item(name, text, x, y, width, align):
    item = {'kind': 'text', 'x': x, 'y': y, 'box': [0, 0, width, 24], 'font': 'GameFont', 'size': 16,
            'color': '#DCE4F5', 'align': align, 'bold': False, 'text': text}
    if name:
        item['name'] = name
    return item


def draw_laid_out(symbol, title, layout):
    height = layout['height']
    out = {'name': symbol['name'], 'items': [
        {'kind': 'symbol', 'symbol': 'ModalSizeMC', 'x': 0, 'y': 0, 'scaleX': WIDTH / 1024, 'scaleY': height / 768},
        {'kind': 'shape', 'path': rounded(0, 0, WIDTH, height, 18),
         'fill': {'gradient': 'linear', 'colors': ['#22305A', '#0E1430'], 'box': [0, 0, WIDTH, height], 'rotation': 90},
         'stroke': {'width': 3, 'color': '#6F8FD8'}},
        {'kind': 'shape', 'path': rounded(12, 12, WIDTH - 24, 44, 12), 'fill': '#FFFFFF', 'alpha': 0.08},
    ]}
    title_box = {'x': 24, 'y': 20, 'box': [0, 0, WIDTH - 48, 30], 'font': 'GameFont', 'size': 22,
                 'color': '#FFC940', 'align': 'center', 'bold': True}
    bound_title = title[0] if isinstance(title, tuple) else None
    if not bound_title:
        out['items'].append(dict({'kind': 'text', 'text': title}, **title_box))
    for key, x, y, width in layout['captions']:
        out['items'].append(text_item(None, key, x, y, width, 'left'))
    for child in children(symbol):
        name, kind = child['name'], child['kind']
        if name and name == bound_title:
            out['items'].append(dict({'name': name, 'kind': 'text', 'text': child.get('text', '')}, **title_box))
            continue
        x, y, third = layout['places'][name or kind]
        if kind == 'clip':
            item = {'name': name, 'kind': 'clip', 'x': x, 'y': y, 'path': disc(20, 20, 18),
                    'fill': {'gradient': 'linear', 'colors': ['#FFE08A', '#C7891B'], 'box': [0, 0, 40, 40],
                             'rotation': 90},
                    'stroke': {'width': 2, 'color': '#6B4A0E'}}
            if child.get('frames', 1) > 1:
                item['frames'] = child['frames']
            out['items'].append(item)
            continue
        if kind == 'text':
            text = layout.get('texts', {}).get(name, child.get('text', ''))
            out['items'].append(text_item(name, text, x, y, third, 'left' if text else 'center'))
            continue
        item = {'kind': 'symbol', 'symbol': kind, 'x': x, 'y': y, 'scaleX': third, 'scaleY': third}
        if name:
            item['name'] = name
        out['items'].append(item)
    return out


def draw(symbol, title, manifest):
    if symbol['name'] in LAYOUTS:
        return draw_laid_out(symbol, title, LAYOUTS[symbol['name']])
    needs = symbol.get('needs', {})
    labels = needs.get('labels', [])
    frames = max([1, needs.get('frames', 1), len(labels)] + [int(f) for f in needs.get('scripts', {})])
    parts = children(symbol)
    bound_title = title[0] if isinstance(title, tuple) else None
    grid = [child for child in parts if child['name'] != bound_title]
    columns = 3
    rows = max(1, (len(grid) + columns - 1) // columns)
    cell_w, cell_h = (WIDTH - 40) / columns, 56
    height = max(300, 80 + rows * cell_h + 24)
    out = {'name': symbol['name'], 'items': [
        {'kind': 'symbol', 'symbol': 'ModalSizeMC', 'x': 0, 'y': 0, 'scaleX': WIDTH / 1024, 'scaleY': height / 768},
        {'kind': 'shape', 'path': rounded(0, 0, WIDTH, height, 18),
         'fill': {'gradient': 'linear', 'colors': ['#22305A', '#0E1430'], 'box': [0, 0, WIDTH, height], 'rotation': 90},
         'stroke': {'width': 3, 'color': '#6F8FD8'}},
        {'kind': 'shape', 'path': rounded(12, 12, WIDTH - 24, 44, 12), 'fill': '#FFFFFF', 'alpha': 0.08},
    ]}
    if frames > 1:
        out['frames'] = frames
    if labels:
        out['labels'] = {name: index + 1 for index, name in enumerate(labels)}
    if needs.get('scripts'):
        out['scripts'] = needs['scripts']
    title_box = {'x': 24, 'y': 20, 'box': [0, 0, WIDTH - 48, 30], 'font': 'GameFont', 'size': 22,
                 'color': '#FFC940', 'align': 'center', 'bold': True}
    if title and not bound_title:
        out['items'].append(dict({'kind': 'text', 'text': title}, **title_box))
    index = -1
    # Declared children keep their order; the title child sits in the title's place.
    for child in parts:
        if child['name'] == bound_title:
            out['items'].append(dict({'name': bound_title, 'kind': 'text', 'text': child.get('text', '')}, **title_box))
            continue
        index += 1
        x = 20 + (index % columns) * cell_w
        y = 72 + (index // columns) * cell_h
        name, kind = child['name'], child['kind']
        if kind == 'text':
            item = {'name': name, 'kind': 'text', 'x': x + 4, 'y': y + 14, 'box': [0, 0, cell_w - 8, 24],
                    'font': 'GameFont', 'size': 15, 'color': '#DCE4F5', 'align': 'center', 'bold': False,
                    'text': child.get('text', '')}
            if child.get('input'):
                item['input'] = True
        elif kind == 'clip':
            item = {'name': name, 'kind': 'clip', 'x': x + cell_w / 2 - 20, 'y': y + 8, 'path': disc(20, 20, 18),
                    'fill': {'gradient': 'linear', 'colors': ['#FFE08A', '#C7891B'], 'box': [0, 0, 40, 40],
                             'rotation': 90},
                    'stroke': {'width': 2, 'color': '#6B4A0E'}}
            if child.get('frames', 1) > 1:
                item['frames'] = child['frames']
        else:
            nested = manifest.get(kind, {})
            box_w, box_h = GROUP_BOX.get(nested.get('group'), (100, 100))
            scale = min(1.0, (cell_w - 8) / box_w, (cell_h - 8) / box_h)
            item = {'kind': 'symbol', 'symbol': kind, 'x': x + (cell_w - box_w * scale) / 2, 'y': y + 4,
                    'scaleX': round(scale, 4), 'scaleY': round(scale, 4)}
            if name:
                item['name'] = name
        out['items'].append(item)
    return out


def main(argv):
    content = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    art = os.path.join(content, 'art')
    with open(os.path.join(art, 'manifest.json'), encoding='utf-8') as f:
        manifest = {symbol['name']: symbol for symbol in json.load(f)['symbols']}
    target = os.path.join(art, 'symbols', 'windows_drawn.json')
    drawn = set()
    for name in os.listdir(os.path.join(art, 'symbols')):
        path = os.path.join(art, 'symbols', name)
        if name.endswith('.json') and path != target:
            with open(path, encoding='utf-8') as f:
                drawn.update(symbol['name'] for symbol in json.load(f))
    symbols = [draw(manifest[name], title, manifest) for name, title in TITLES.items()
               if name in manifest and name not in drawn]
    with open(target, 'w', encoding='utf-8') as f:
        f.write('[\n' + ',\n'.join('  ' + json.dumps(symbol, ensure_ascii=False) for symbol in symbols) + '\n]\n')
    print('%d windows drawn into %s' % (len(symbols), target))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
