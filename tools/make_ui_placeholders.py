#!/usr/bin/env python3
"""Writes the placeholder interface images named in content/data/ui.json
into content/assets (the asset root the client reads them from):
16x16 PNGs of one colour each, derived from the name, so a designer can
replace them one at a time. Run from anywhere."""

import json
import pathlib
import struct
import zlib

CONTENT = pathlib.Path(__file__).resolve().parent.parent / "content"
SIZE = 16


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def solid_png(rgb):
    row = b"\x00" + bytes(rgb) * SIZE
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(row * SIZE, 9)) + chunk(b"IEND", b""))


def main():
    table = json.loads((CONTENT / "data" / "ui.json").read_text())
    for asset in table["UIManager.s_ImageAssetList"]["items"]:
        for file in asset["m_Filenames"]["items"]:
            path = CONTENT / "assets" / file["_filename"]
            hue = zlib.crc32(asset["m_Name"].encode())
            rgb = (64 + (hue & 0x7F), 64 + ((hue >> 8) & 0x7F), 64 + ((hue >> 16) & 0x7F))
            path.write_bytes(solid_png(rgb))


if __name__ == "__main__":
    main()
