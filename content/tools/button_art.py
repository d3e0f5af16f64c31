#!/usr/bin/env python3
"""Draws the interface buttons of content/art/manifest.json that no symbol
source draws yet, into content/art/symbols/buttons_drawn.json.

Each button is a rounded face in its colour with a gloss, its label (a text
key, shown in the player's language) and the children the manifest declares
and needs: texts the game fills sit below the label, pictures and clips at the
right end, frame labels get a frame each. The label keys and their texts live
in content/texts; LABELS below names the key and colour per button.

usage: button_art.py [<content folder>]   (writes the symbols file)
"""
import json
import os
import sys

# name: (label key or None for a picture-only button, face colours top/bottom, width)
BLUE, GREEN, GOLD, RED, GREY, PURPLE, TEAL = (('#4D7BD8', '#203F86'), ('#62C46B', '#23802E'),
                                               ('#F2C14E', '#B07A12'), ('#E2574C', '#8C1D16'),
                                               ('#8A97B4', '#485573'), ('#A46FE0', '#5B2E9C'),
                                               ('#3FC1C9', '#17707A'))
LABELS = {
    'AllianceButtonMC': ('button_label_alliance', BLUE, 120),
    'AllianceChallengeButtonMC': ('button_label_alliance_challenge', PURPLE, 160),
    'AllianceChallengeClosingButtonMC': ('button_label_challenge_closing', GREY, 160),
    'AllianceChallengeDeregisterButtonMC': ('button_label_challenge_leave', RED, 160),
    'AllianceChallengeMatchmakingButtonMC': ('button_label_challenge_matchmaking', GREY, 160),
    'AllianceChallengePlayButtonMC': ('button_label_challenge_play', GREEN, 160),
    'AllianceChallengeRegisterButtonMC': ('button_label_challenge_register', GREEN, 160),
    'AllianceChallengeResultsButtonMC': ('button_label_challenge_results', BLUE, 160),
    'AllMissionsButtonMC': ('button_label_all_missions', BLUE, 120),
    'ArenaButtonMC': ('button_label_arena', PURPLE, 120),
    'BaseButtonBlueMC': (None, BLUE, 120),
    'BuyBuildingUpgradeButtonMC': ('button_label_buy_upgrade', GREEN, 160),
    'BuyButtonMC': ('button_label_buy', GREEN, 120),
    'BuyVIPButtonMC': ('button_label_buy_vip', GOLD, 140),
    'CancelBreedButtonMC': ('button_label_cancel_breeding', RED, 140),
    'CancelUpgradeButtonMC': ('button_label_cancel_upgrade', RED, 140),
    'ChallengeShopButtonMC': ('button_label_challenge_shop', PURPLE, 120),
    'ChatChannelHilightButtonMC': (None, TEAL, 120),
    'CollectLunarButtonMC': ('button_label_collect_lunar', GOLD, 120),
    'ConfirmButtonMC': ('button_label_confirm', GREEN, 120),
    'CraftItemsButtonMC': ('button_label_craft_items', TEAL, 120),
    'CraftTalismansButtonMC': ('button_label_craft_talismans', PURPLE, 120),
    'CreatePartyButtonMC': ('button_label_create_party', BLUE, 120),
    'createPartyDialogButtonMC': ('button_label_create_party', BLUE, 140),
    'CrystalizePetButtonMC': ('button_crystallize', TEAL, 120),
    'EggButtonMC': (None, GOLD, 120),
    'EmailSupportButtonMC': ('button_label_email_support', BLUE, 160),
    'FacebookButtonMC': ('button_label_facebook', BLUE, 160),
    'FaqButton': ('button_label_faq', BLUE, 160),
    'FilterButtonMC': ('button_filter', GREY, 120),
    'FilterTalismanReverseMC': ('button_label_reverse', GREY, 120),
    'FinishBreedingButtonMC': ('button_label_finish_now', GOLD, 140),
    'FinishCrystallizationButtonMC': ('button_label_finish_now', GOLD, 140),
    'FinishFusingButtonMC': ('button_label_finish_now', GOLD, 140),
    'FinishNowButtonMC': ('button_label_finish_now', GOLD, 140),
    'finishRecipeButtonMC': ('button_label_finish_now', GOLD, 140),
    'FinishUpgradeButtonMC': ('button_label_finish_now', GOLD, 140),
    'FuseCrystalToPetButtonMC': ('button_label_fuse_crystal', PURPLE, 140),
    'FusePetsTogetherButtonMC': ('button_label_fuse_pets', PURPLE, 120),
    'InfoButtonMC': ('button_info', BLUE, 120),
    'ManagePetsButtonMC': ('button_label_manage_pets', TEAL, 120),
    'ModifyButtonMC': ('button_label_modify', PURPLE, 120),
    'NoThanksButtonMC': ('button_no_thanks', GREY, 120),
    'PetButtonMC': (None, TEAL, 96),
    'PlayerMascotButtonMC': (None, BLUE, 64),
    'PrimaryMissionsButtonMC': ('button_label_primary_missions', BLUE, 140),
    'PurchaseRemainingRunesButtonMC': ('button_label_buy_runes', GREEN, 160),
    'PvPAttackButtonMC': ('button_label_attack', RED, 120),
    'RateButtonMC': ('button_label_rate', GOLD, 120),
    'RevertChangesDialogButtonMC': ('button_label_revert', GREY, 140),
    'RuneInventoryButtonMC': ('button_label_runes', TEAL, 120),
    'SelectGameCenterButtonMC': ('button_label_use_server_save', BLUE, 160),
    'SelectLocalButtonMC': ('button_label_use_local_save', GREEN, 160),
    'SellPetDialogButtonMC': ('button_sell', RED, 140),
    'SellTileButtonMC': ('button_sell', RED, 120),
    'SpeedFourButtonMC': ('button_label_speed_four', GREY, 64),
    'SpeedOneButtonMC': ('button_label_speed_one', GREY, 64),
    'SpeedPausedButtonMC': ('button_label_speed_paused', GREY, 64),
    'SpeedTwoButtonMC': ('button_label_speed_two', GREY, 64),
    'StartBattleMC': ('button_label_start_battle', RED, 160),
    'StartBreedingButtonMC': ('button_breed', GREEN, 140),
    'SuperChargeButtonMC': ('button_label_super_charge', GOLD, 120),
    'TalismanEquipButtonMC': ('button_equip', PURPLE, 120),
    'TalismanFilterButtonMC': ('button_filter', GREY, 120),
    'TalismanModifyButtonMC': ('button_label_modify', PURPLE, 120),
    'TalismanSelectButtonMC': (None, PURPLE, 96),
    # Its window names what it switches: the face shows the state alone.
    'ToggleSoundButtonMC': (None, BLUE, 120),
    'TryAgainWithoutFuelButtonMC': ('button_label_try_without_fuel', GREY, 180),
    'UpgradeButtonMC': ('button_label_upgrade', GREEN, 180),
    'MascotButtonMC': (None, BLUE, 64),
    'AllianceMascotButtonMC': (None, PURPLE, 64),
}
HEIGHT = 40
# A toggle's caption per state (frame labels "on" and "off").
TOGGLE_TEXTS = {'on': 'toggle_on', 'off': 'toggle_off'}


def rounded(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    return ('M%g %g H%g Q%g %g %g %g V%g Q%g %g %g %g H%g Q%g %g %g %g V%g Q%g %g %g %g Z'
            % (x + r, y, x + w - r, x + w, y, x + w, y + r, y + h - r, x + w, y + h, x + w - r, y + h,
               x + r, x, y + h, x, y + h - r, y + r, x, y, x + r, y))


def disc(cx, cy, r):
    return 'M%g %g A%g %g 0 1 1 %g %g A%g %g 0 1 1 %g %g Z' % (cx - r, cy, r, r, cx + r, cy, r, r, cx - r, cy)


def children(symbol):
    """The declared children, then the needed ones not declared (named)."""
    found = list(symbol.get('children', []))
    names = {child['name'] for child in found}
    for child in symbol.get('needs', {}).get('children', []):
        if child['name'] and child['name'] in names:
            for declared in found:
                if declared['name'] == child['name'] and 'frames' in child:
                    declared['frames'] = max(declared.get('frames', 1), child['frames'])
        else:
            found.append(child)
    return found


def draw(symbol, label, colours, width):
    top, bottom = colours
    needs = symbol.get('needs', {})
    labels = needs.get('labels', [])
    frames = max([1, needs.get('frames', 1), len(labels)] + [int(f) for f in needs.get('scripts', {})])
    parts = children(symbol)
    texts = [c for c in parts if c['kind'] == 'text']
    others = [c for c in parts if c['kind'] != 'text']
    # A toggle's "toggleText" shows its state in each state's frame; without
    # a label of its own it takes the label's place.
    toggle_keys = [{'frame': labels.index(state) + 1, 'text': key} for state, key in TOGGLE_TEXTS.items()
                   if state in labels] if len(labels) >= 2 and set(TOGGLE_TEXTS) <= set(labels) else []
    state_is_label = bool(toggle_keys) and not label and any(c['name'] == 'toggleText' for c in texts)
    height = HEIGHT + 16 * (len(texts) - (1 if state_is_label else 0))
    out = {'name': symbol['name'], 'items': [
        {'kind': 'shape', 'path': rounded(0, 0, width, height, 11),
         'fill': {'gradient': 'linear', 'colors': [top, bottom], 'box': [0, 0, width, height], 'rotation': 90},
         'stroke': {'width': 2, 'color': '#10182E'}},
        {'kind': 'shape', 'path': rounded(6, 4, width - 12, 15, 7), 'fill': '#FFFFFF', 'alpha': 0.18},
    ]}
    if frames > 1:
        out['frames'] = frames
    if labels:
        out['labels'] = {name: index + 1 for index, name in enumerate(labels)}
    if needs.get('scripts'):
        out['scripts'] = needs['scripts']
    icon_room = 30 if others else 0
    if label:
        out['items'].append({'kind': 'text', 'x': 6, 'y': 10, 'box': [0, 0, width - 12 - icon_room, 20],
                             'font': 'GameFont', 'size': 14 if width >= 120 else 12, 'color': '#FFFFFF',
                             'align': 'center', 'bold': True, 'text': label})
    elif not others and not state_is_label:
        # A picture-only button: a star on its face.
        cx, cy, r = width / 2, height / 2, min(width, height) / 2 - 8
        out['items'].append({'kind': 'shape', 'path': disc(cx, cy, r), 'fill': '#FFFFFF', 'alpha': 0.85,
                             'stroke': {'width': 2, 'color': bottom}})
    # Declared children keep their order: texts below the label, the rest at the right end.
    text_y, other_index = 34, 0
    x = width - icon_room + 2
    for child in parts:
        if child['kind'] == 'text' and state_is_label and child['name'] == 'toggleText':
            item = {'name': child['name'], 'kind': 'text', 'x': 6, 'y': 10, 'box': [0, 0, width - 12 - icon_room, 20],
                    'font': 'GameFont', 'size': 14, 'color': '#FFFFFF', 'align': 'center', 'bold': True,
                    'text': TOGGLE_TEXTS['on'], 'keys': toggle_keys}
        elif child['kind'] == 'text':
            item = {'name': child['name'], 'kind': 'text', 'x': 6, 'y': text_y,
                    'box': [0, 0, width - 12 - icon_room, 16], 'font': 'GameFont', 'size': 12,
                    'color': '#FFF3C4', 'align': 'center', 'bold': True, 'text': child.get('text', '')}
            if toggle_keys and child['name'] == 'toggleText':
                item['text'] = TOGGLE_TEXTS['on']
                item['keys'] = toggle_keys
            text_y += 16
        elif child['kind'] == 'clip':
            item = {'name': child['name'], 'kind': 'clip', 'x': x, 'y': 6 + (other_index % 3) * 10,
                    'path': disc(12, 12, 11),
                    'fill': {'gradient': 'linear', 'colors': ['#FFFFFF', top], 'box': [0, 0, 24, 24]},
                    'stroke': {'width': 1.5, 'color': bottom}}
            if child.get('frames', 1) > 1:
                item['frames'] = child['frames']
            other_index += 1
        else:
            item = {'kind': 'symbol', 'symbol': child['kind'], 'x': x, 'y': 6 + (other_index % 3) * 10,
                    'scaleX': 0.4, 'scaleY': 0.4}
            if child['name']:
                item['name'] = child['name']
            other_index += 1
        out['items'].append(item)
    return out


def main(argv):
    content = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    art = os.path.join(content, 'art')
    with open(os.path.join(art, 'manifest.json'), encoding='utf-8') as f:
        manifest = {symbol['name']: symbol for symbol in json.load(f)['symbols']}
    target = os.path.join(art, 'symbols', 'buttons_drawn.json')
    drawn = set()
    for name in os.listdir(os.path.join(art, 'symbols')):
        path = os.path.join(art, 'symbols', name)
        if name.endswith('.json') and path != target:
            with open(path, encoding='utf-8') as f:
                drawn.update(symbol['name'] for symbol in json.load(f))
    symbols = []
    for name, (label, colours, width) in LABELS.items():
        if name in drawn or name not in manifest:
            continue
        symbols.append(draw(manifest[name], label, colours, width))
    with open(target, 'w', encoding='utf-8') as f:
        f.write('[\n' + ',\n'.join('  ' + json.dumps(symbol, ensure_ascii=False) for symbol in symbols) + '\n]\n')
    print('%d buttons drawn into %s' % (len(symbols), target))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
