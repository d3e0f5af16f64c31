#!/usr/bin/env python3
"""Draws the battle backgrounds content/data/campaign.json names
(CampaignManager.m_BattleBackgrounds): a sky over a ground band, with a moon
or glowing cracks, into content/assets. Run from the repository root after
adding a background; the pictures are committed."""
import json
import math
import os
import struct
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The battle scales its background from 1024 x 768 to the stage.
W, H = 1024, 768
HORIZON = 0.42
# Sky top, sky bottom, ground near, ground far, accent.
LOOKS = {
    'moon_field': ((18, 24, 58), (70, 86, 140), (58, 74, 70), (92, 110, 96), (230, 232, 214)),
    'ember_caves': ((34, 12, 14), (96, 34, 24), (54, 30, 26), (88, 48, 36), (255, 140, 50)),
}


def png(path, w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    data = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0))
    data += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def mix(a, b, t):
    return [a[i] + (b[i] - a[i]) * t for i in range(3)]


def background(name, look):
    sky_top, sky_bottom, near, far, accent = look
    horizon = int(H * HORIZON)
    rows = []
    for y in range(H):
        row = bytearray(W * 3)
        for x in range(W):
            if y < horizon:
                colour = mix(sky_top, sky_bottom, y / horizon)
                if name == 'moon_field':
                    d = math.hypot(x - W * 0.78, y - H * 0.16) / (H * 0.08)
                    if d < 1:
                        colour = mix(colour, accent, min(1.0, (1 - d) * 4))
            else:
                t = (y - horizon) / (H - horizon)
                colour = mix(far, near, t)
                # Low ridges across the ground.
                colour = [c * (0.92 + 0.08 * math.sin(x * 0.025 + y * 0.105)) for c in colour]
                if name == 'ember_caves' and abs(math.sin(x * 0.0155 + y * 0.045) * 80 - (y % 80)) < 3:
                    colour = mix(colour, accent, 0.6)
            row[x * 3:x * 3 + 3] = bytes(max(0, min(255, int(c))) for c in colour)
        rows.append(row)
    return rows


def main():
    with open(os.path.join(ROOT, 'data', 'campaign.json')) as f:
        data = json.load(f)
    for item in data['CampaignManager.m_BattleBackgrounds']['items']:
        path = item['m_FilenameTagVO']['_filename']
        name = os.path.splitext(os.path.basename(path))[0]
        png(os.path.join(ROOT, 'assets', path), W, H, background(name, LOOKS[name]))
        print('wrote', path)


if __name__ == '__main__':
    main()
