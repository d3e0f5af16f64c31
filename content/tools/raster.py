"""A small antialiased painter for the content tools' PNG pictures (standard library only).

Shapes are filled span by span on a canvas `ss` times finer than the picture, which
`save` averages down; colours are (r, g, b) or (r, g, b, a), or a function of the
picture's y giving one (vertical gradients). Drawing with alpha 0 erases."""
import math
import os
import struct
import zlib


def png_bytes(w, h, rows):
    raw = b''.join(b'\x00' + bytes(r) for r in rows)

    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


def shade(rgb, f):
    return tuple(max(0, min(255, int(c * f))) for c in rgb[:3]) + tuple(rgb[3:])


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def vertical(top, bottom, y0, y1):
    """A vertical gradient from `top` at y0 to `bottom` at y1."""
    span = max(1e-6, y1 - y0)
    return lambda y: mix(top, bottom, min(1.0, max(0.0, (y - y0) / span)))


class Canvas:
    def __init__(self, w, h, ss=3):
        self.w, self.h, self.ss = w, h, ss
        self.W, self.H = w * ss, h * ss
        self.rows = [bytearray(self.W * 4) for _ in range(self.H)]

    def _colour(self, colour, y):
        c = colour(y / self.ss) if callable(colour) else colour
        if len(c) == 3:
            c = (c[0], c[1], c[2], 255)
        return bytes(int(v) for v in c)

    def poly(self, pts, colour):
        ss = self.ss
        pts = [(x * ss, y * ss) for x, y in pts]
        ys = [p[1] for p in pts]
        n = len(pts)
        for y in range(max(0, int(min(ys))), min(self.H, int(max(ys)) + 1)):
            cy = y + 0.5
            xs = []
            for i in range(n):
                (x1, y1), (x2, y2) = pts[i], pts[(i + 1) % n]
                if (y1 <= cy < y2) or (y2 <= cy < y1):
                    xs.append(x1 + (cy - y1) * (x2 - x1) / (y2 - y1))
            if not xs:
                continue
            xs.sort()
            rgba = self._colour(colour, cy)
            row = self.rows[y]
            for a, b in zip(xs[0::2], xs[1::2]):
                lo, hi = max(0, int(a + 0.5)), min(self.W, int(b + 0.5))
                if hi <= lo:
                    continue
                if rgba[3] in (0, 255):
                    row[lo * 4:hi * 4] = rgba * (hi - lo)
                else:
                    self._blend(row, lo, hi, rgba)

    @staticmethod
    def _blend(row, lo, hi, rgba):
        a = rgba[3] / 255.0
        for x in range(lo, hi):
            i = x * 4
            da = row[i + 3] / 255.0
            oa = a + da * (1 - a)
            if oa <= 0:
                continue
            for k in range(3):
                row[i + k] = int((rgba[k] * a + row[i + k] * da * (1 - a)) / oa)
            row[i + 3] = int(oa * 255)

    def ellipse(self, cx, cy, rx, ry, colour, start=0.0, end=360.0, steps=None):
        steps = steps or max(24, int((rx + ry) * 0.8))
        pts = []
        if end - start < 360:
            pts.append((cx, cy))
        for i in range(steps + 1):
            t = math.radians(start + (end - start) * i / steps)
            pts.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
        self.poly(pts, colour)

    def line(self, a, b, width, colour):
        (x1, y1), (x2, y2) = a, b
        d = math.hypot(x2 - x1, y2 - y1) or 1.0
        nx, ny = -(y2 - y1) / d * width / 2, (x2 - x1) / d * width / 2
        self.poly([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny), (x1 - nx, y1 - ny)], colour)

    def outline(self, pts, width, colour, closed=True):
        n = len(pts)
        for i in range(n if closed else n - 1):
            self.line(pts[i], pts[(i + 1) % n], width, colour)
        for p in pts:
            self.ellipse(p[0], p[1], width / 2, width / 2, colour, steps=8)

    def pixels(self):
        ss, w = self.ss, self.w
        area = ss * ss
        out = []
        for y in range(self.h):
            row = bytearray(w * 4)
            subs = self.rows[y * ss:(y + 1) * ss]
            for x in range(w):
                r = g = b = a = 0
                for sub in subs:
                    base = x * ss * 4
                    for k in range(ss):
                        i = base + k * 4
                        sa = sub[i + 3]
                        if sa:
                            r += sub[i] * sa
                            g += sub[i + 1] * sa
                            b += sub[i + 2] * sa
                            a += sa
                if a:
                    row[x * 4:x * 4 + 4] = bytes((r // a, g // a, b // a, a // area))
            out.append(row)
        return out

    def save(self, path):
        os.makedirs(os.path.dirname(path), exist_ok=True)
        data = png_bytes(self.w, self.h, self.pixels())
        with open(path, 'wb') as f:
            f.write(data)
        return len(data)
