#!/usr/bin/env python3
"""Draws the program's pictures and writes them as palette PNGs into
resources/art/, and the program's icon at the icon theme's sizes into
data/icons/hicolor/. Standard library only: the pictures are drawn from a few
shapes, the PNG is written by hand with zlib.

    python3 tools/art/draw_art.py [art directory [icon theme directory]]
"""
import math
import os
import struct
import sys
import zlib

TRANSPARENT = None  # the palette entry a picture leaves see-through


class Canvas:
    """A grid of palette indices, origin at the top left. `up(y)` turns a
    height counted from the bottom edge into a row."""

    def __init__(self, width, height, palette, fill):
        self.width, self.height = width, height
        self.palette = list(palette)
        self.index = {name: i for i, (name, _) in enumerate(self.palette)}
        self.pixels = [[self.index[fill]] * width for _ in range(height)]

    def up(self, y):
        return self.height - 1 - y

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = self.index[colour]

    def get(self, x, y):
        return self.palette[self.pixels[y][x]][0]

    def rect(self, x0, y0, x1, y1, colour):
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.put(x, y, colour)

    def ellipse(self, cx, cy, rx, ry, colour):
        for y in range(int(cy - ry) - 1, int(cy + ry) + 2):
            for x in range(int(cx - rx) - 1, int(cx + rx) + 2):
                if ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0:
                    self.put(x, y, colour)

    def polygon(self, points, colour):
        """Even-odd fill, sampled at pixel centres."""
        ys = [p[1] for p in points]
        for y in range(int(min(ys)), int(max(ys)) + 1):
            yc = y + 0.5
            crossings = []
            for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
                if (y0 <= yc < y1) or (y1 <= yc < y0):
                    crossings.append(x0 + (yc - y0) * (x1 - x0) / (y1 - y0))
            crossings.sort()
            for a, b in zip(crossings[0::2], crossings[1::2]):
                for x in range(int(math.ceil(a - 0.5)), int(math.floor(b - 0.5)) + 1):
                    self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
        r = (width - 1) / 2
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            if r <= 0:
                self.put(int(round(x)), int(round(y)), colour)
            else:
                for dy in range(-int(r) - 1, int(r) + 2):
                    for dx in range(-int(r) - 1, int(r) + 2):
                        if dx * dx + dy * dy <= r * r + 0.25:
                            self.put(int(round(x + dx)), int(round(y + dy)), colour)

    def rounded_rect(self, x0, y0, x1, y1, radius, colour):
        self.rect(x0 + radius, y0, x1 - radius, y1, colour)
        self.rect(x0, y0 + radius, x1, y1 - radius, colour)
        for cx, cy in ((x0 + radius, y0 + radius), (x1 - radius, y0 + radius),
                       (x0 + radius, y1 - radius), (x1 - radius, y1 - radius)):
            self.ellipse(cx, cy, radius + 0.5, radius + 0.5, colour)

    def outline(self, inside, colour):
        """Draws `colour` on every pixel outside the set `inside` that touches it."""
        marks = []
        for y in range(self.height):
            for x in range(self.width):
                if self.get(x, y) in inside:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < self.width and 0 <= ny < self.height and self.get(nx, ny) in inside:
                        marks.append((x, y))
                        break
        for x, y in marks:
            self.put(x, y, colour)

    def png(self):
        count = len(self.palette)
        depth = 4 if count <= 16 else 8
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)  # no filter
            if depth == 8:
                raw.extend(row)
            else:
                padded = row + [0] * (len(row) % 2)
                raw.extend((a << 4) | b for a, b in zip(padded[0::2], padded[1::2]))

        plte = b"".join(bytes(rgb) if rgb is not TRANSPARENT else b"\0\0\0" for _, rgb in self.palette)
        out = b"\x89PNG\r\n\x1a\n"
        out += chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, depth, 3, 0, 0, 0))
        out += chunk(b"PLTE", plte)
        alphas = bytes(0 if rgb is TRANSPARENT else 255 for _, rgb in self.palette)
        if 0 in alphas:
            out += chunk(b"tRNS", alphas[: alphas.rindex(0) + 1])
        out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
        out += chunk(b"IEND", b"")
        return out

    def doubled(self):
        """The same picture at twice the size, each pixel a 2 x 2 square: the
        art for a screen of twice the pixel density, as crisp as at 1x."""
        twice = Canvas.__new__(Canvas)
        twice.width, twice.height = self.width * 2, self.height * 2
        twice.palette = self.palette
        twice.index = self.index
        twice.pixels = [[p for p in row for _ in (0, 1)] for row in self.pixels for _ in (0, 1)]
        return twice

    def rgba(self, x, y):
        colour = self.palette[self.pixels[y][x]][1]
        return (0, 0, 0, 0) if colour is TRANSPARENT else colour + (255,)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def rgba_png(size, pixels):
    """A true-colour PNG with alpha from rows of (r, g, b, a)."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # no filter
        for p in row:
            raw.extend(p)
    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += chunk(b"IEND", b"")
    return out


def resampled(canvas, size):
    """The square canvas at `size` pixels: each source pixel is taken as a
    square of colour and each new pixel is the area-weighted mean of what it
    covers (alpha-weighted, so see-through pixels lend no colour). Whole
    multiples stay crisp; other sizes blend only at pixel edges."""
    source = canvas.width
    up = size // math.gcd(size, source)   # each source pixel becomes up x up cells
    down = source * up // size            # each new pixel covers down x down cells
    rows = []
    for oy in range(size):
        row = []
        for ox in range(size):
            total = [0, 0, 0, 0]
            for cy in range(oy * down, (oy + 1) * down):
                for cx in range(ox * down, (ox + 1) * down):
                    r, g, b, a = canvas.rgba(cx // up, cy // up)
                    total[0] += r * a
                    total[1] += g * a
                    total[2] += b * a
                    total[3] += a
            alpha = total[3]
            cells = down * down
            row.append((0, 0, 0, 0) if alpha == 0 else
                       (round(total[0] / alpha), round(total[1] / alpha), round(total[2] / alpha),
                        round(alpha / cells)))
        rows.append(row)
    return rgba_png(size, rows)


def rgb(value):
    return ((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF)


# The sixteen colours of the default colour table, for the 16-colour icons.
STANDARD = [
    ("black", rgb(0x000000)), ("darkblue", rgb(0x000080)), ("darkgreen", rgb(0x008000)),
    ("darkcyan", rgb(0x008080)), ("darkred", rgb(0x800000)), ("darkpink", rgb(0x800080)),
    ("brown", rgb(0x808000)), ("palegray", rgb(0xC0C0C0)), ("darkgray", rgb(0x808080)),
    ("blue", rgb(0x0000FF)), ("green", rgb(0x00FF00)), ("cyan", rgb(0x00FFFF)),
    ("red", rgb(0xFF0000)), ("pink", rgb(0xFF00FF)), ("yellow", rgb(0xFFFF00)),
    ("white", rgb(0xFFFFFF)),
]
WITH_CLEAR = [("clear", TRANSPARENT)] + STANDARD


def skull_and_bones(c, cx, cy, scale, bone, hole):
    """A skull over crossed bones, centred on (cx, cy), about 20 * scale wide."""
    s = scale
    for sign in (-1, 1):
        c.line(cx - 9 * s, cy + 2 * s - sign * 6 * s, cx + 9 * s, cy + 2 * s + sign * 6 * s, bone, max(1, 2 * s))
        for ex, ey in ((cx - 9 * s, cy + 2 * s - sign * 6 * s), (cx + 9 * s, cy + 2 * s + sign * 6 * s)):
            c.ellipse(ex - 1 * s, ey, 1.4 * s, 1.4 * s, bone)
            c.ellipse(ex + 1 * s, ey, 1.4 * s, 1.4 * s, bone)
    c.ellipse(cx, cy - 2 * s, 5.5 * s, 5 * s, bone)
    c.rect(int(cx - 3 * s), int(cy + 1 * s), int(cx + 3 * s), int(cy + 4 * s), bone)
    c.ellipse(cx - 2.2 * s, cy - 2 * s, 1.5 * s, 1.5 * s, hole)
    c.ellipse(cx + 2.2 * s, cy - 2 * s, 1.5 * s, 1.5 * s, hole)
    c.put(int(cx), int(cy + 1 * s), hole)


def program_icon():
    """Icon 2000: a brine keg, a barrel with hoops and a skull, on a wave."""
    pal = [("clear", TRANSPARENT), ("black", rgb(0x000000)), ("wood", rgb(0xA0602A)),
           ("darkwood", rgb(0x6B3A15)), ("light", rgb(0xD08A45)), ("hoop", rgb(0x505050)),
           ("bone", rgb(0xF4F0E0)), ("sea", rgb(0x1E5AC8)), ("foam", rgb(0xFFFFFF))]
    c = Canvas(32, 32, pal, "clear")
    # Barrel: bulging sides, darker edges, a highlight.
    c.polygon([(6, 2), (25, 2), (28, 9), (28, 21), (25, 28), (6, 28), (3, 21), (3, 9)], "darkwood")
    c.polygon([(8, 3), (23, 3), (26, 9), (26, 21), (23, 27), (8, 27), (5, 21), (5, 9)], "wood")
    c.rect(9, 4, 10, 26, "light")
    for x in (13, 18, 22):
        c.line(x, 4, x, 26, "darkwood")
    for y in (6, 23):
        c.rect(4, y, 27, y + 1, "hoop")
    skull_and_bones(c, 16, 14, 0.75, "bone", "black")
    # A wave across the foot of the barrel.
    for x in range(32):
        top = 27 + int(round(1.5 * math.sin(x / 2.5)))
        c.rect(x, top, x, 31, "sea")
        c.put(x, top, "foam")
    c.outline({"wood", "darkwood", "light", "hoop", "bone"}, "black")
    return c


def about_icon():
    """Icon 301: a black tricorn hat with a skull and crossbones and a red
    feather."""
    pal = [("clear", TRANSPARENT), ("black", rgb(0x000000)), ("hat", rgb(0x202028)),
           ("brim", rgb(0x3A3A48)), ("gold", rgb(0xE0B020)), ("bone", rgb(0xFFFFFF)),
           ("red", rgb(0xC02020))]
    c = Canvas(32, 32, pal, "clear")
    c.polygon([(1, 20), (8, 6), (16, 3), (24, 6), (31, 20), (24, 17), (16, 19), (8, 17)], "hat")
    c.polygon([(1, 20), (8, 17), (16, 19), (24, 17), (31, 20), (24, 24), (16, 26), (8, 24)], "brim")
    c.line(2, 20, 8, 24, "gold")
    c.line(8, 24, 16, 26, "gold")
    c.line(16, 26, 24, 24, "gold")
    c.line(24, 24, 30, 20, "gold")
    c.outline({"hat", "brim", "gold"}, "black")
    c.polygon([(23, 7), (29, 1), (26, 8)], "red")  # a feather in the band
    skull_and_bones(c, 16, 12, 0.7, "bone", "hat")
    return c


def sword_pointer():
    """Pointer 2001: a cutlass whose point, the hot spot, is at the left edge
    24 pixels above the bottom."""
    pal = [("clear", TRANSPARENT), ("black", rgb(0x000000)), ("steel", rgb(0xC8CCD4)),
           ("shine", rgb(0xFFFFFF)), ("gold", rgb(0xE0B020)), ("grip", rgb(0x6B3A15))]
    c = Canvas(32, 32, pal, "clear")
    tip = (0, c.up(24))  # row 7
    guard = (21, 20)
    c.polygon([tip, (guard[0] - 1, guard[1] - 3), (guard[0] + 1, guard[1] - 1), (guard[0] - 2, guard[1] + 1)], "steel")
    c.line(tip[0] + 1, tip[1], guard[0] - 1, guard[1] - 2, "shine")
    c.line(17, 23, 24, 16, "gold", 2)   # cross guard
    c.line(22, 21, 27, 26, "grip", 2)   # grip
    c.ellipse(28.5, 27.5, 2, 2, "gold")  # pommel
    c.outline({"steel", "shine", "gold", "grip"}, "black")
    c.put(tip[0], tip[1], "steel")  # the very point stays part of the picture
    return c, tip


def flag_pointer():
    """Pointer 1607: a black flag with a white skull and crossbones on a
    short pole."""
    pal = [("clear", TRANSPARENT), ("black", rgb(0x000000)), ("white", rgb(0xFFFFFF)),
           ("pole", rgb(0x8B5A2B)), ("knob", rgb(0xE0B020))]
    c = Canvas(32, 32, pal, "clear")
    c.rect(2, 3, 3, 31, "pole")
    c.ellipse(2.5, 2, 1.6, 1.6, "knob")
    c.polygon([(4, 4), (30, 4), (28, 12), (30, 22), (4, 22)], "black")
    skull_and_bones(c, 17, 12, 0.6, "white", "black")
    return c


def floppy_icon():
    """Icons 401 and 402: a blue 3½-inch floppy disk, 64 × 64, 16 colours."""
    c = Canvas(64, 64, WITH_CLEAR, "clear")
    body = [(4, 4), (55, 4), (60, 9), (60, 60), (4, 60)]
    c.polygon(body, "blue")
    c.polygon([(6, 6), (54, 6), (58, 10), (58, 58), (6, 58)], "blue")
    # The metal shutter with its window, and the hub behind it.
    c.rect(18, 4, 46, 24, "palegray")
    c.rect(19, 5, 45, 5, "white")
    c.rect(36, 7, 42, 21, "darkblue")
    c.rect(22, 8, 26, 20, "darkgray")
    # The label.
    c.rect(12, 32, 52, 58, "white")
    for y in (38, 44, 50):
        c.rect(16, y, 48, y, "palegray")
    c.rect(16, 36, 30, 36, "darkred")
    # Write-protect hole and the other corner hole.
    c.rect(7, 52, 10, 56, "black")
    c.rect(54, 52, 57, 56, "black")
    c.outline({"blue", "palegray", "white", "darkblue", "darkgray", "darkred"}, "darkblue")
    return c


def ship_icon():
    """Icons 501 and 502: a sailing ship on blue water, 32 × 32, 16 colours."""
    c = Canvas(32, 32, WITH_CLEAR, "clear")
    c.rect(15, 3, 15, 22, "brown")                              # mainmast
    c.rect(8, 8, 14, 8, "brown")
    c.polygon([(16, 4), (27, 9), (27, 19), (16, 21)], "white")  # mainsail
    c.polygon([(14, 6), (6, 19), (14, 19)], "white")            # foresail
    c.polygon([(16, 1), (21, 2), (16, 4)], "black")             # the flag
    c.polygon([(2, 20), (30, 20), (26, 26), (6, 26)], "darkred")  # hull
    c.rect(5, 21, 27, 21, "yellow")
    c.rect(8, 23, 9, 23, "black")
    c.rect(14, 23, 15, 23, "black")
    c.rect(20, 23, 21, 23, "black")
    for y in range(25, 32):
        for x in range(32):
            if y > 25 or (x + y) % 5:
                c.put(x, y, "blue" if (x + 2 * y) % 9 else "cyan")
    c.outline({"white", "darkred"}, "darkgray")
    return c


def pirate_picture():
    """Bitmap 1601, 384 × 256, 16 colours: a skeleton pirate mopping the deck,
    the sea and a small ship behind him, an empty white speech balloon over
    x 120 to 296, y 146 to 240 (from the bottom left), a yellow mast up the
    right edge."""
    pal = [("black", rgb(0x000000)), ("white", rgb(0xFFFFFF)), ("sky", rgb(0x9CCCF0)),
           ("cloud", rgb(0xDCEEFA)), ("sea", rgb(0x1E5AC8)), ("deepsea", rgb(0x103C8C)),
           ("deck", rgb(0xA0602A)), ("plank", rgb(0x6B3A15)), ("rail", rgb(0x804818)),
           ("bone", rgb(0xF0E8D0)), ("shade", rgb(0xA8A090)), ("yellow", rgb(0xF0D020)),
           ("gold", rgb(0xB09010)), ("red", rgb(0xC02020)), ("mop", rgb(0xD8C890)),
           ("gray", rgb(0x606060))]
    c = Canvas(384, 256, pal, "sky")
    up = c.up
    horizon = up(120)
    # Sky with a cloud, sea with wave marks.
    c.ellipse(60, 30, 26, 9, "cloud")
    c.ellipse(80, 24, 18, 8, "cloud")
    c.rect(0, horizon, 383, up(70), "sea")
    for row in range(horizon + 4, up(70), 7):
        for x in range((row * 7) % 23, 384, 23):
            c.line(x, row, x + 8, row, "deepsea")
    # The small ship on the horizon, left of the balloon.
    c.polygon([(30, horizon - 6), (100, horizon - 6), (92, horizon + 2), (38, horizon + 2)], "plank")
    c.rect(64, horizon - 44, 65, horizon - 6, "plank")
    c.polygon([(67, horizon - 42), (92, horizon - 30), (92, horizon - 10), (67, horizon - 9)], "white")
    c.polygon([(62, horizon - 38), (42, horizon - 10), (62, horizon - 10)], "white")
    c.polygon([(65, horizon - 50), (76, horizon - 47), (65, horizon - 44)], "black")
    # The bulwark and the deck planks in the foreground.
    c.rect(0, up(85), 383, up(71), "rail")
    c.rect(0, up(86), 383, up(85), "plank")
    for x in range(10, 384, 40):
        c.rect(x, up(85), x + 4, up(71), "plank")
    c.rect(0, up(70), 383, 255, "deck")
    for y in range(70, 0, -12):
        c.rect(0, up(y), 383, up(y), "plank")
        for x in range((y * 13) % 90, 384, 90):
            c.rect(x, up(y), x, up(y - 12) if y >= 12 else 255, "plank")
    # The yellow mast up the right edge, with a shaded side and iron bands.
    c.rect(362, 0, 383, 255, "yellow")
    c.rect(362, 0, 365, 255, "gold")
    for y in range(20, 256, 60):
        c.rect(362, y, 383, y + 3, "gray")
    c.line(361, 10, 300, up(86), "plank", 2)  # a stay from the mast to the rail

    # The skeleton pirate, feet on the deck, head below the balloon.
    cx = 232
    c.line(cx, up(60), cx, up(98), "bone", 4)                      # spine
    for i, y in enumerate(range(96, 76, -5)):                      # ribs
        w = 16 - i * 2
        c.line(cx - w, up(y - 2), cx + w, up(y - 2), "bone", 2)
    c.ellipse(cx, up(58), 11, 5, "bone")                           # pelvis
    c.line(cx - 6, up(56), cx - 14, up(32), "bone", 3)             # legs
    c.line(cx - 14, up(32), cx - 12, up(10), "bone", 3)
    c.line(cx + 6, up(56), cx + 12, up(32), "bone", 3)
    c.line(cx + 12, up(32), cx + 16, up(10), "bone", 3)
    c.ellipse(cx - 16, up(8), 6, 3, "black")                       # boots
    c.ellipse(cx + 19, up(8), 6, 3, "black")
    c.line(cx - 14, up(97), cx - 30, up(78), "bone", 3)            # arms, reaching for the mop
    c.line(cx - 30, up(78), cx - 24, up(62), "bone", 3)
    c.line(cx + 14, up(97), cx + 6, up(76), "bone", 3)
    c.line(cx + 6, up(76), cx - 14, up(70), "bone", 3)
    c.line(cx - 6, up(86), cx - 70, up(14), "rail", 4)             # the mop's handle
    c.ellipse(cx - 74, up(12), 10, 4, "gray")
    for dx in range(-16, 17, 3):                                   # the mop's strands
        c.line(cx - 74, up(12), cx - 74 + dx, up(2), "mop", 2)
    c.ellipse(cx, up(112), 13, 14, "bone")                         # skull
    c.rect(cx - 7, up(101), cx + 7, up(97), "bone")                # jaw
    for tx in range(cx - 6, cx + 7, 3):
        c.rect(tx, up(100), tx, up(98), "shade")
    c.ellipse(cx - 5, up(113), 3.5, 4, "black")                    # eye sockets
    c.ellipse(cx + 5, up(113), 3.5, 4, "black")
    c.polygon([(cx, up(108)), (cx - 2, up(104)), (cx + 2, up(104))], "black")
    c.polygon([(cx - 14, up(116)), (cx + 14, up(116)), (cx + 12, up(126)), (cx, up(128)),
               (cx - 12, up(126))], "red")                         # bandana
    c.polygon([(cx + 13, up(118)), (cx + 24, up(112)), (cx + 22, up(122))], "red")
    c.outline({"bone", "red"}, "black")

    # The speech balloon: a white rounded rectangle exactly over the given
    # pixels, with a tail down towards the pirate's head.
    left, right, top, bottom = 120, 296, up(240), up(146)
    c.polygon([(200, bottom - 2), (218, bottom - 2), (cx - 6, up(130))], "white")
    c.rounded_rect(left + 1, top + 1, right - 1, bottom - 1, 10, "white")
    c.outline({"white"}, "black")
    return c


# The program's icon in the icon theme: the desktop's menus, launchers and
# software centres pick the size they need.
APP_ID = "org.brinekeg.Brinekeg"
THEME_SIZES = (16, 24, 32, 48, 64, 128, 256)


def write_theme_icons(theme, canvas):
    for size in THEME_SIZES:
        folder = os.path.join(theme, "%dx%d" % (size, size), "apps")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, APP_ID + ".png"), "wb") as f:
            f.write(resampled(canvas, size))


def main():
    top = os.path.join(os.path.dirname(__file__), "..", "..")
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(top, "resources", "art")
    theme = sys.argv[2] if len(sys.argv) > 2 else os.path.join(top, "data", "icons", "hicolor")
    sword, tip = sword_pointer()
    assert tip == (0, 7) and sword.get(*tip) != "clear", "the sword's point is the hot spot"
    picture = pirate_picture()
    balloon_inside = [(x, picture.up(y)) for x in range(140, 277) for y in range(156, 231)]
    assert all(picture.get(x, y) == "white" for x, y in balloon_inside), "the balloon is empty and white"
    assert all(picture.get(x, 100) in ("yellow", "gold", "gray") for x in range(366, 384)), "mast on the right"
    pictures = {
        "icon_2000": program_icon(),
        "icon_301": about_icon(),
        "pointer_2001": sword,
        "pointer_1607": flag_pointer(),
        "icon_401_402": floppy_icon(),
        "icon_501_502": ship_icon(),
        "bitmap_1601": picture,
    }
    os.makedirs(out, exist_ok=True)
    for name, canvas in pictures.items():
        with open(os.path.join(out, name + ".png"), "wb") as f:
            f.write(canvas.png())
        with open(os.path.join(out, name + "@2x.png"), "wb") as f:
            f.write(canvas.doubled().png())
    write_theme_icons(theme, pictures["icon_2000"])


if __name__ == "__main__":
    main()
