#!/usr/bin/env python3
"""Runs check_content.py on the built content, then on copies of it (links to its
files) with one creature clip removed and with one picture replaced by a 16 x 16
one-colour placeholder, and on a content folder whose art manifest wants a
symbol no source draws, and expects the check to pass, then to name each fault.
Also checks the buildings' pictures (content/data/tiles.json, item type 4):
none is one flat colour, and each type's first picture differs from every other
type's of the same size in most of its pixels.

usage: check_content_test.py <content folder> <asset root>
"""
import os
import struct
import subprocess
import sys
import tempfile
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_content  # noqa: E402


def run(content, root):
    done = subprocess.run([sys.executable, os.path.join(HERE, 'check_content.py'), content, root],
                          capture_output=True, text=True)
    return done.returncode, done.stdout


def linked_copy(root, folder, skip):
    for base, _, files in os.walk(root):
        for file in files:
            source = os.path.join(base, file)
            relative = os.path.relpath(source, root)
            if relative == skip:
                continue
            target = os.path.join(folder, relative)
            os.makedirs(os.path.dirname(target), exist_ok=True)
            os.symlink(source, target)


def solid_png():
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    rows = (b'\x00' + b'\x80\x40\x20' * 16) * 16
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 16, 16, 8, 2, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(rows, 9)) + chunk(b'IEND', b''))


def building_faults(content):
    import json
    with open(os.path.join(content, 'data', 'tiles.json'), encoding='utf-8') as f:
        tags = json.load(f)['TileTag.allTags']['items']
    pictures, faults = {}, []
    for tag in tags:
        files = tag.get('filenames', {}).get('items', [])
        if tag.get('itemType') != 4 or not files:
            continue
        name = files[0]['_filename']
        with open(os.path.join(content, 'assets', name), 'rb') as f:
            found = check_content.png_pixels(f.read())
        if not found or len(found) != 4:
            faults.append('%s: no picture to look at' % name)
            continue
        width, height, rows, channels = found
        opaque = set()
        for line in rows:
            for x in range(0, len(line), channels):
                if channels < 4 or line[x + 3] > 200:
                    opaque.add(bytes(line[x:x + 3]))
        if len(opaque) < 16:
            faults.append('%s (%s): nearly one flat colour (%d colours)' % (name, tag['name'], len(opaque)))
        pictures[tag['name']] = (name, width, height, rows, channels)
    names = sorted(pictures)
    for i, a in enumerate(names):
        for b in names[i + 1:]:
            pa, pb = pictures[a], pictures[b]
            if pa[1:3] != pb[1:3]:
                continue
            same = total = 0
            for ra, rb in zip(pa[3], pb[3]):
                for x in range(0, len(ra), pa[4]):
                    if ra[x + 3] or rb[x + 3]:
                        total += 1
                        same += max(abs(ra[x + k] - rb[x + k]) for k in range(4)) < 24
            if total and same > total * 0.6:
                faults.append('%s and %s look alike (%d of %d pixels)' % (a, b, same, total))
    return faults


def main(argv):
    content, root = argv[1], argv[2]
    failures = []
    status, output = run(content, root)
    if status != 0:
        failures.append('the bundled content fails the check:\n' + output)
    names = sorted(check_content.named_files(content))
    creature = next(name for name in names if name.startswith('monsters/') and name.endswith('.anim'))
    picture = next(name for name in names if name.startswith('ui/') and name.endswith('.png'))
    with tempfile.TemporaryDirectory() as folder:
        linked_copy(root, folder, creature)
        status, output = run(content, folder)
        if status != 1 or ('missing: %s ' % creature) not in output:
            failures.append('removing %s: status %d, output:\n%s' % (creature, status, output))
    with tempfile.TemporaryDirectory() as folder:
        linked_copy(root, folder, picture)
        with open(os.path.join(folder, picture), 'wb') as f:
            f.write(solid_png())
        status, output = run(content, folder)
        if status != 1 or ('placeholder (' not in output or picture not in output):
            failures.append('a placeholder %s: status %d, output:\n%s' % (picture, status, output))
    with tempfile.TemporaryDirectory() as folder:
        # A symbol the manifest wants that no art source draws is a reachable placeholder.
        import json
        for entry in os.listdir(content):
            if entry != 'art':
                os.symlink(os.path.abspath(os.path.join(content, entry)), os.path.join(folder, entry))
        os.makedirs(os.path.join(folder, 'art'))
        for entry in os.listdir(os.path.join(content, 'art')):
            if entry != 'manifest.json':
                os.symlink(os.path.abspath(os.path.join(content, 'art', entry)), os.path.join(folder, 'art', entry))
        with open(os.path.join(content, 'art', 'manifest.json'), encoding='utf-8') as f:
            manifest = json.load(f)
        manifest['symbols'].append({'name': 'UndrawnIconMC', 'base': 'MovieClip', 'group': 'icon',
                                    'element': None, 'children': []})
        with open(os.path.join(folder, 'art', 'manifest.json'), 'w', encoding='utf-8') as f:
            json.dump(manifest, f)
        status, output = run(folder, root)
        if status != 1 or 'placeholder art: UndrawnIconMC (icon)' not in output or \
                '1 placeholders among reachable art symbols (icon 1)' not in output:
            failures.append('an undrawn symbol: status %d, output:\n%s' % (status, output))
    failures += building_faults(content)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
