#!/usr/bin/env python3
"""Checks the built content against the names the bundled sources give.

Every file name that content/data/*.json and content/levels/*.json name (any
string ending in an asset's extension) must be a file under each asset root
given (the package's <build>/content/assets, the content server's
<build>/cdn/assets), and none may be a placeholder: a file under 1 KB counts as
one unless it is a picture that is drawn (a PNG of more than 16 x 16 pixels with
at least 8 colours) or a clip that is drawn (an art container whose root symbol
holds at least 2 items; compressed clips are small), or
content/assets_manifest.json lists it under "deliberatelyEmpty". Clips (".anim",
".clip") must be art containers (a ZIP holding "library.json") in any case.
Prints every missing file and every placeholder, one a line; exit status 1 when
there is any, 0 otherwise. Also prints how many art symbols of
content/art/manifest.json no art source draws (placeholders), by group, each a
problem unless content/assets_manifest.json lists it under "unseenSymbols".

usage: check_content.py <content folder> <asset root> [<asset root> ...]
"""
import json
import os
import re
import struct
import sys
import zipfile
import zlib

EXTENSIONS = ('.png', '.jpg', '.anim', '.clip', '.zip', '.mp3', '.atf', '.swf')
SMALL = 1024
MIN_PIXELS = 16 * 16
MIN_COLOURS = 8
MIN_CLIP_FRAMES = 1
MIN_CLIP_ITEMS = 2
# Pictures decoded to tell drawings from placeholders stay small, so a denser file cannot stall the check.
MAX_DECODED = 1 << 22


def named_files(content):
    names = {}

    def walk(value, source):
        if isinstance(value, dict):
            for item in value.values():
                walk(item, source)
        elif isinstance(value, list):
            for item in value:
                walk(item, source)
        elif isinstance(value, str) and value.lower().endswith(EXTENSIONS):
            names.setdefault(value, source)

    for folder in ('data', 'levels'):
        path = os.path.join(content, folder)
        for file in sorted(os.listdir(path)):
            if file.endswith('.json'):
                with open(os.path.join(path, file), encoding='utf-8') as f:
                    walk(json.load(f), '%s/%s' % (folder, file))
    return names


def png_colours(data):
    """(width, height, distinct colours) of an 8-bit PNG, or None when it is none or too large to look at."""
    found = png_pixels(data)
    if found is None or isinstance(found, tuple) and len(found) == 3 and found[2] == 0:
        return found
    width, height, rows, channels = found
    colours = set()
    for line in rows:
        for x in range(0, len(line), channels):
            colours.add(bytes(line[x:x + channels]))
    return (width, height, len(colours))


def png_pixels(data):
    """(width, height, rows, channels) of an 8-bit PNG; (width, height, 0) when it cannot be looked at; None for no PNG."""
    if not data.startswith(b'\x89PNG\r\n\x1a\n'):
        return None
    pos, idat, header = 8, b'', None
    while pos + 8 <= len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR' and len(body) >= 13:
            header = struct.unpack('>IIBBBBB', body[:13])
        elif kind == b'IDAT':
            idat += body
    if not header:
        return None
    width, height, depth, colour_type, _, _, interlace = header
    channels = {0: 1, 2: 3, 4: 2, 6: 4}.get(colour_type)
    if depth != 8 or channels is None or interlace or width * height * channels > MAX_DECODED:
        return (width, height, 0)
    try:
        raw = zlib.decompressobj().decompress(idat, width * height * channels + height)
    except zlib.error:
        return (width, height, 0)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        if at + 1 + stride > len(raw):
            break
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        previous = line
    return (width, height, rows, channels)


def fault(path, name):
    """Why the file at `path` is no real content file, or None."""
    if not os.path.isfile(path):
        return 'missing'
    with open(path, 'rb') as f:
        data = f.read()
    drawn_clip = False
    if name.endswith(('.anim', '.clip')):
        try:
            with zipfile.ZipFile(path) as archive:
                info = archive.getinfo('library.json')
                if info.file_size > MAX_DECODED:
                    return 'placeholder (a clip too large to look at)'
                library = json.loads(archive.read(info))
        except (KeyError, ValueError, zipfile.BadZipFile, OSError):
            return 'placeholder (no art container)'
        root = library.get('root') if isinstance(library, dict) else None
        symbols = library.get('symbols', []) if isinstance(library, dict) else []
        for symbol in symbols if isinstance(symbols, list) else []:
            if isinstance(symbol, dict) and symbol.get('name') == root:
                drawn_clip = (symbol.get('frames', 1) >= MIN_CLIP_FRAMES and
                              len(symbol.get('items', [])) >= MIN_CLIP_ITEMS)
    if len(data) >= SMALL or drawn_clip:
        return None
    if name.endswith('.png'):
        found = png_colours(data)
        if found and found[0] * found[1] > MIN_PIXELS and found[2] >= MIN_COLOURS:
            return None
    return 'placeholder (%d bytes)' % len(data)


def art_placeholders(content):
    """The manifest symbols no art source draws, which contentc art fills with
    placeholders, by group; content/assets_manifest.json may list symbols no
    player sees under "unseenSymbols" (a name and its reason), which are not
    counted. None when there is no art manifest."""
    art = os.path.join(content, 'art')
    manifest_path = os.path.join(art, 'manifest.json')
    if not os.path.isfile(manifest_path):
        return None
    with open(manifest_path, encoding='utf-8') as f:
        wanted = json.load(f).get('symbols', [])
    drawn = set()
    folder = os.path.join(art, 'symbols')
    for name in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        if name.endswith('.json'):
            with open(os.path.join(folder, name), encoding='utf-8') as f:
                drawn.update(symbol.get('name') for symbol in json.load(f) if isinstance(symbol, dict))
    pictures = os.path.join(art, 'pictures', 'pictures.json')
    if os.path.isfile(pictures):
        with open(pictures, encoding='utf-8') as f:
            drawn.update(picture.get('name') for picture in json.load(f))
    fonts = os.path.join(art, 'bitmapfonts')
    for name in sorted(os.listdir(fonts)) if os.path.isdir(fonts) else []:
        if name.endswith('.json'):
            with open(os.path.join(fonts, name), encoding='utf-8') as f:
                for font in json.load(f):
                    drawn.update((font['file'] + '_fnt', font['file'] + '_png'))
    unseen = {}
    assets_manifest = os.path.join(content, 'assets_manifest.json')
    if os.path.isfile(assets_manifest):
        with open(assets_manifest, encoding='utf-8') as f:
            unseen = json.load(f).get('unseenSymbols', {})
    groups = {}
    for symbol in wanted:
        if symbol.get('base') == 'Font' or symbol['name'] in drawn or symbol['name'] in unseen:
            continue
        groups.setdefault(symbol.get('group', ''), []).append(symbol['name'])
    return groups


def main(argv):
    if len(argv) < 3:
        sys.stderr.write(__doc__.split('usage: ')[-1])
        return 2
    content, roots = argv[1], argv[2:]
    manifest_path = os.path.join(content, 'assets_manifest.json')
    empty = {}
    if os.path.isfile(manifest_path):
        with open(manifest_path, encoding='utf-8') as f:
            empty = json.load(f).get('deliberatelyEmpty', {})
    names = named_files(content)
    problems = 0
    for name, source in sorted(names.items()):
        if name in empty:
            continue
        if os.path.isabs(name) or '..' in re.split(r'[\\/]', name):
            print('%s: "%s" leaves the asset root' % (source, name))
            problems += 1
            continue
        for root in roots:
            why = fault(os.path.join(root, name), name)
            if why:
                print('%s: %s (named in %s, under %s)' % (why, name, source, root))
                problems += 1
    placeholders = art_placeholders(content)
    if placeholders is not None:
        # Every symbol a player reaches is drawn: each placeholder among them is a fault.
        count = sum(len(names_) for names_ in placeholders.values())
        by_group = ', '.join('%s %d' % (group, len(names_)) for group, names_ in sorted(placeholders.items()))
        for group, names_ in sorted(placeholders.items()):
            for name in names_:
                print('placeholder art: %s (%s), drawn by no source of content/art' % (name, group))
        print('%d placeholders among reachable art symbols%s' % (count, ' (' + by_group + ')' if count else ''))
        problems += count
    print('%d files named, %d problems' % (len(names), problems))
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
