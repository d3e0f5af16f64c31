#!/usr/bin/env python3
"""The built-in "mini" bitmap font of the 2D framework: glyph art and page packing.

Run after changing a glyph:
    python3 content/fonts/mini_font.py > src/gpu2d/text/MiniBitmapFontPage.cpp

It writes the 128 x 64 glyph page as one bit per pixel (row by row, 32 pixels per
word, most significant bit leftmost) and the 191 glyph rectangles with their
offsets and advances. Glyphs are drawn on rows 0..6 above the base line (row 7 is
the base), descenders on rows 7..8; capitals carry their accents on rows -2..-1.
"""

import sys

# ---- glyph art: '#' ink, '.' blank; the first string is row `top` ------------------------

G = {}


def glyph(char, rows, top=0):
    G[char] = (rows, top)


glyph(' ', [])
glyph('!', ['#', '#', '#', '#', '#', '.', '#'])
glyph('"', ['#.#', '#.#'])
glyph('#', ['.#.#.', '.#.#.', '#####', '.#.#.', '#####', '.#.#.', '.#.#.'])
glyph('$', ['..#..', '.####', '#.#..', '.###.', '..#.#', '####.', '..#..'])
glyph('%', ['##...', '##..#', '...#.', '..#..', '.#...', '#..##', '...##'])
glyph('&', ['.##..', '#..#.', '#.#..', '.#...', '#.#.#', '#..#.', '.##.#'])
glyph("'", ['#', '#'])
glyph('(', ['.#', '#.', '#.', '#.', '#.', '#.', '.#'])
glyph(')', ['#.', '.#', '.#', '.#', '.#', '.#', '#.'])
glyph('*', ['.....', '..#..', '#.#.#', '.###.', '#.#.#', '..#..'])
glyph('+', ['.....', '..#..', '..#..', '#####', '..#..', '..#..'])
glyph(',', ['.#', '.#', '#.'], top=6)
glyph('-', ['###'], top=3)
glyph('.', ['#'], top=6)
glyph('/', ['....#', '...#.', '...#.', '..#..', '.#...', '.#...', '#....'])
glyph('0', ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'])
glyph('1', ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'])
glyph('2', ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'])
glyph('3', ['#####', '...#.', '..#..', '...#.', '....#', '#...#', '.###.'])
glyph('4', ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'])
glyph('5', ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'])
glyph('6', ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'])
glyph('7', ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'])
glyph('8', ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'])
glyph('9', ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'])
glyph(':', ['#', '.', '.', '#'], top=2)
glyph(';', ['.#', '..', '..', '.#', '.#', '#.'], top=2)
glyph('<', ['...#', '..#.', '.#..', '#...', '.#..', '..#.', '...#'])
glyph('=', ['#####', '.....', '#####'], top=2)
glyph('>', ['#...', '.#..', '..#.', '...#', '..#.', '.#..', '#...'])
glyph('?', ['.###.', '#...#', '....#', '...#.', '..#..', '.....', '..#..'])
glyph('@', ['.###.', '#...#', '#.###', '#.#.#', '#.###', '#....', '.####'])
glyph('A', ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'])
glyph('B', ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'])
glyph('C', ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'])
glyph('D', ['###..', '#..#.', '#...#', '#...#', '#...#', '#..#.', '###..'])
glyph('E', ['#####', '#....', '#....', '####.', '#....', '#....', '#####'])
glyph('F', ['#####', '#....', '#....', '####.', '#....', '#....', '#....'])
glyph('G', ['.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.####'])
glyph('H', ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'])
glyph('I', ['###', '.#.', '.#.', '.#.', '.#.', '.#.', '###'])
glyph('J', ['..###', '...#.', '...#.', '...#.', '...#.', '#..#.', '.##..'])
glyph('K', ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'])
glyph('L', ['#....', '#....', '#....', '#....', '#....', '#....', '#####'])
glyph('M', ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'])
glyph('N', ['#...#', '#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#'])
glyph('O', ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'])
glyph('P', ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'])
glyph('Q', ['.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#'])
glyph('R', ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'])
glyph('S', ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'])
glyph('T', ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'])
glyph('U', ['#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'])
glyph('V', ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'])
glyph('W', ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.'])
glyph('X', ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'])
glyph('Y', ['#...#', '#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..'])
glyph('Z', ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'])
glyph('[', ['##', '#.', '#.', '#.', '#.', '#.', '##'])
glyph('\\', ['#....', '.#...', '.#...', '..#..', '...#.', '...#.', '....#'])
glyph(']', ['##', '.#', '.#', '.#', '.#', '.#', '##'])
glyph('^', ['..#..', '.#.#.', '#...#'])
glyph('_', ['#####'], top=7)
glyph('`', ['#.', '.#'])
glyph('a', ['.###.', '....#', '.####', '#...#', '.####'], top=2)
glyph('b', ['#....', '#....', '#.##.', '##..#', '#...#', '#...#', '####.'])
glyph('c', ['.###.', '#....', '#....', '#...#', '.###.'], top=2)
glyph('d', ['....#', '....#', '.##.#', '#..##', '#...#', '#...#', '.####'])
glyph('e', ['.###.', '#...#', '#####', '#....', '.###.'], top=2)
glyph('f', ['..##', '.#..', '.#..', '###.', '.#..', '.#..', '.#..'])
glyph('g', ['.####', '#...#', '#...#', '.####', '....#', '.###.'], top=2)
glyph('h', ['#....', '#....', '#.##.', '##..#', '#...#', '#...#', '#...#'])
glyph('i', ['#', '.', '#', '#', '#', '#', '#'])
glyph('j', ['..#', '...', '..#', '..#', '..#', '..#', '#.#', '.#.'])
glyph('k', ['#...', '#...', '#..#', '#.#.', '##..', '#.#.', '#..#'])
glyph('l', ['##.', '.#.', '.#.', '.#.', '.#.', '.#.', '###'])
glyph('m', ['##.#.', '#.#.#', '#.#.#', '#.#.#', '#...#'], top=2)
glyph('n', ['#.##.', '##..#', '#...#', '#...#', '#...#'], top=2)
glyph('o', ['.###.', '#...#', '#...#', '#...#', '.###.'], top=2)
glyph('p', ['####.', '#...#', '#...#', '####.', '#....', '#....'], top=2)
glyph('q', ['.####', '#...#', '#...#', '.####', '....#', '....#'], top=2)
glyph('r', ['#.##.', '##..#', '#....', '#....', '#....'], top=2)
glyph('s', ['.####', '#....', '.###.', '....#', '####.'], top=2)
glyph('t', ['.#..', '.#..', '###.', '.#..', '.#..', '.#.#', '..#.'])
glyph('u', ['#...#', '#...#', '#...#', '#..##', '.##.#'], top=2)
glyph('v', ['#...#', '#...#', '#...#', '.#.#.', '..#..'], top=2)
glyph('w', ['#...#', '#...#', '#.#.#', '#.#.#', '.#.#.'], top=2)
glyph('x', ['#...#', '.#.#.', '..#..', '.#.#.', '#...#'], top=2)
glyph('y', ['#...#', '#...#', '#...#', '.####', '....#', '.###.'], top=2)
glyph('z', ['#####', '...#.', '..#..', '.#...', '#####'], top=2)
glyph('{', ['..#', '.#.', '.#.', '#..', '.#.', '.#.', '..#'])
glyph('|', ['#', '#', '#', '#', '#', '#', '#'])
glyph('}', ['#..', '.#.', '.#.', '..#', '.#.', '.#.', '#..'])
glyph('~', ['.#..#', '#.##.'], top=2)

# ---- Latin-1 symbols ---------------------------------------------------------------------

glyph('\u00a1', ['#', '.', '#', '#', '#', '#', '#'])
glyph('\u00a2', ['..#..', '.####', '#.#..', '#.#..', '.####', '..#..'], top=1)
glyph('\u00a3', ['..##.', '.#..#', '.#...', '###..', '.#...', '.#..#', '#.##.'])
glyph('\u00a4', ['#...#', '.###.', '.#.#.', '.###.', '#...#'], top=1)
glyph('\u00a5', ['#...#', '.#.#.', '..#..', '#####', '..#..', '#####', '..#..'])
glyph('\u00a6', ['#', '#', '#', '.', '#', '#', '#'])
glyph('\u00a7', ['.###', '#...', '.##.', '#..#', '.##.', '...#', '###.'])
glyph('\u00a8', ['#.#'])
glyph('\u00a9', ['.###.', '#...#', '#.#.#', '##..#', '#.#.#', '#...#', '.###.'])
glyph('\u00aa', ['.##', '#.#', '.##', '...', '###'])
glyph('\u00ab', ['..#.#', '.#.#.', '#.#..', '.#.#.', '..#.#'], top=1)
glyph('\u00ac', ['#####', '....#', '....#'], top=2)
glyph('\u00ad', ['###'], top=3)
glyph('\u00ae', ['.###.', '#...#', '###.#', '##.##', '#.#.#', '#...#', '.###.'])
glyph('\u00af', ['###'])
glyph('\u00b0', ['.#.', '#.#', '.#.'])
glyph('\u00b1', ['..#..', '..#..', '#####', '..#..', '..#..', '.....', '#####'])
glyph('\u00b2', ['##.', '..#', '.#.', '###'])
glyph('\u00b3', ['##.', '.##', '..#', '##.'])
glyph('\u00b4', ['.#', '#.'])
glyph('\u00b5', ['#...#', '#...#', '#...#', '##..#', '#.##.', '#....'], top=2)
glyph('\u00b6', ['.####', '###.#', '###.#', '.##.#', '..#.#', '..#.#', '..#.#'])
glyph('\u00b7', ['#'], top=3)
glyph('\u00b8', ['.#', '#.'], top=7)
glyph('\u00b9', ['.#', '##', '.#', '.#'])
glyph('\u00ba', ['.#.', '#.#', '.#.', '...', '###'])
glyph('\u00bb', ['#.#..', '.#.#.', '..#.#', '.#.#.', '#.#..'], top=1)
glyph('\u00bc', ['#...#', '#..#.', '#.#..', '.#.#.', '#.##.', '.####', '...#.'])
glyph('\u00bd', ['#...#', '#..#.', '#.#..', '.#.##', '#...#', '...#.', '..###'])
glyph('\u00be', ['##..#', '.##.#', '##.#.', '..#.#', '.#.##', '#.###', '....#'])
glyph('\u00bf', ['..#..', '.....', '..#..', '.#...', '#....', '#...#', '.###.'])
glyph('\u00c6', ['.####', '#.#..', '#.#..', '#####', '#.#..', '#.#..', '#.###'])
glyph('\u00c7', ['.###.', '#...#', '#....', '#....', '#...#', '.###.', '..#..', '.#...'])
glyph('\u00d0', ['###..', '#..#.', '#...#', '###.#', '#...#', '#..#.', '###..'])
glyph('\u00d7', ['#...#', '.#.#.', '..#..', '.#.#.', '#...#'], top=1)
glyph('\u00d8', ['.####', '#..##', '#.#.#', '#.#.#', '#.#.#', '##..#', '####.'])
glyph('\u00de', ['#....', '####.', '#...#', '#...#', '####.', '#....', '#....'])
glyph('\u00df', ['.##..', '#..#.', '#..#.', '#.#..', '#..#.', '#...#', '#.##.'])
glyph('\u00e6', ['.#.#.', '..#.#', '.####', '#.#..', '.#.##'], top=2)
glyph('\u00e7', ['.###.', '#....', '#....', '#...#', '.###.', '..#..', '.#...'], top=2)
glyph('\u00f0', ['.#.#.', '..#..', '.#.#.', '....#', '.####', '#...#', '.###.'])
glyph('\u00f7', ['..#..', '.....', '#####', '.....', '..#..'], top=1)
glyph('\u00f8', ['.####', '#..##', '#.#.#', '##..#', '####.'], top=2)
glyph('\u00fe', ['#....', '#....', '####.', '#...#', '#...#', '####.', '#....', '#....'])
glyph('\u20ac', ['..###', '.#...', '####.', '.#...', '####.', '.#...', '..###'])

# ---- accented letters: a base letter with a mark above -------------------------------------

MARKS = {
    'grave': ['.#...', '..#..'],
    'acute': ['..#..', '.#...'],
    'circumflex': ['..#..', '.#.#.'],
    'tilde': ['.#.#.', '#.#..'],
    'diaeresis': ['.....', '.#.#.'],
    'ring': ['.###.', '.#.#.'],
}
ACCENTED = {
    0xC0: ('A', 'grave'), 0xC1: ('A', 'acute'), 0xC2: ('A', 'circumflex'), 0xC3: ('A', 'tilde'),
    0xC4: ('A', 'diaeresis'), 0xC5: ('A', 'ring'), 0xC8: ('E', 'grave'), 0xC9: ('E', 'acute'),
    0xCA: ('E', 'circumflex'), 0xCB: ('E', 'diaeresis'), 0xCC: ('I', 'grave'), 0xCD: ('I', 'acute'),
    0xCE: ('I', 'circumflex'), 0xCF: ('I', 'diaeresis'), 0xD1: ('N', 'tilde'), 0xD2: ('O', 'grave'),
    0xD3: ('O', 'acute'), 0xD4: ('O', 'circumflex'), 0xD5: ('O', 'tilde'), 0xD6: ('O', 'diaeresis'),
    0xD9: ('U', 'grave'), 0xDA: ('U', 'acute'), 0xDB: ('U', 'circumflex'), 0xDC: ('U', 'diaeresis'),
    0xDD: ('Y', 'acute'),
    0xE0: ('a', 'grave'), 0xE1: ('a', 'acute'), 0xE2: ('a', 'circumflex'), 0xE3: ('a', 'tilde'),
    0xE4: ('a', 'diaeresis'), 0xE5: ('a', 'ring'), 0xE8: ('e', 'grave'), 0xE9: ('e', 'acute'),
    0xEA: ('e', 'circumflex'), 0xEB: ('e', 'diaeresis'), 0xEC: ('ı', 'grave'), 0xED: ('ı', 'acute'),
    0xEE: ('ı', 'circumflex'), 0xEF: ('ı', 'diaeresis'), 0xF1: ('n', 'tilde'), 0xF2: ('o', 'grave'),
    0xF3: ('o', 'acute'), 0xF4: ('o', 'circumflex'), 0xF5: ('o', 'tilde'), 0xF6: ('o', 'diaeresis'),
    0xF9: ('u', 'grave'), 0xFA: ('u', 'acute'), 0xFB: ('u', 'circumflex'), 0xFC: ('u', 'diaeresis'),
    0xFD: ('y', 'acute'), 0xFF: ('y', 'diaeresis'),
}
# The dotless i under lower-case marks.
glyph('ı', ['###', '.#.', '.#.', '.#.', '###'], top=2)


def centred(mark, width):
    # Marks are drawn 5 wide; narrower letters take the middle columns.
    cut = (5 - width) // 2
    return [row[cut:cut + width] for row in mark]


for code, (base, mark) in ACCENTED.items():
    rows, top = G[base]
    width = max(len(row) for row in rows)
    mark_rows = centred(MARKS[mark], width)
    if top >= 2:
        # Lower case: the mark sits on rows 0..1 above the x-height.
        glyph(chr(code), mark_rows + rows, top=top - 2)
    else:
        glyph(chr(code), mark_rows + rows, top=-2)

# ---- metrics and packing -----------------------------------------------------------------

CODES = list(range(32, 127)) + list(range(161, 256)) + [8364]
PAGE_WIDTH, PAGE_HEIGHT = 128, 64


def metrics(code):
    rows, top = G[chr(code)]
    design_width = max((len(row) for row in rows), default=0)
    advance = design_width + 1 if design_width else 3
    ink = [(x, y) for y, row in enumerate(rows) for x, c in enumerate(row) if c == '#']
    if not ink:
        return None, advance
    x0 = min(x for x, _ in ink)
    x1 = max(x for x, _ in ink)
    y0 = min(y for _, y in ink)
    y1 = max(y for _, y in ink)
    bits = [[rows[y][x] == '#' if x < len(rows[y]) else False for x in range(x0, x1 + 1)]
            for y in range(y0, y1 + 1)]
    return (x0, top + y0, bits), advance


def pack():
    entries = []
    for code in CODES:
        shape, advance = metrics(code)
        entries.append((code, shape, advance))
    drawn = [e for e in entries if e[1]]
    # Tallest first, the Atilde leading so that it starts the page at (1, 1).
    drawn.sort(key=lambda e: (-len(e[1][2]), e[0] != 0xC3, e[0]))
    page = [[False] * PAGE_WIDTH for _ in range(PAGE_HEIGHT)]
    places = {}
    x, y, shelf = 1, 1, 0
    for code, (xoff, yoff, bits), advance in drawn:
        w, h = len(bits[0]), len(bits)
        # A column of space between glyphs; shelves stack without a gap (the
        # font samples its page with smoothing "none").
        if x + w + 1 > PAGE_WIDTH:
            x, y, shelf = 1, y + shelf, 0
        if y + h + 1 > PAGE_HEIGHT:
            sys.exit('mini font: the glyphs do not fit the page')
        for row in range(h):
            for col in range(w):
                page[y + row][x + col] = bits[row][col]
        places[code] = (x, y, w, h, xoff, yoff, advance)
        x += w + 1
        shelf = max(shelf, h)
    for code, shape, advance in entries:
        if not shape:
            # Nothing to draw: the pen only moves (the space sits below every line).
            places[code] = (0, 0, 0, 0, 0, 127, advance)
    return page, places


def main():
    page, places = pack()
    out = sys.stdout
    out.write('// Generated by content/fonts/mini_font.py; edit the glyph art there.\n')
    out.write('#include "gpu2d/text/MiniBitmapFont.h"\n\n')
    out.write('namespace gpu2d::text {\n\n')
    out.write('// One bit per pixel, 32 pixels per word, the leftmost pixel in the highest bit.\n')
    out.write('const std::array<uint32_t, 256> MiniBitmapFont::PAGE_BITS = {\n')
    words = []
    for row in page:
        for start in range(0, PAGE_WIDTH, 32):
            value = 0
            for bit in row[start:start + 32]:
                value = (value << 1) | int(bit)
            words.append('0x%08x' % value)
    for i in range(0, len(words), 8):
        out.write('    ' + ', '.join(words[i:i + 8]) + ',\n')
    out.write('};\n\n')
    out.write('// id, x, y, width, height, xoffset, yoffset, xadvance\n')
    out.write('const std::array<MiniBitmapFont::Glyph, %d> MiniBitmapFont::GLYPHS = {{\n' % len(CODES))
    for code in CODES:
        x, y, w, h, xoff, yoff, advance = places[code]
        out.write('    {%d, %d, %d, %d, %d, %d, %d, %d},\n' % (code, x, y, w, h, xoff, yoff, advance))
    out.write('}};\n\n')
    out.write('} // namespace gpu2d::text\n')


if __name__ == '__main__':
    main()
