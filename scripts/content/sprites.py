#!/usr/bin/env python3
"""Draws the game's UI sprites into content/sprites/NAME.png (RGBA, no dependencies).

  scripts/content/sprites.py           rewrite every sprite
  scripts/content/sprites.py NAME...   rewrite only these
  scripts/content/sprites.py --check   exit 1 when a file differs from what it would write, or a
                                       scene or template names a sprite that is not there

Each sprite is a few filled shapes, drawn at 4x and averaged down, so edges are smooth.
"""
import bisect
import math
import os
import struct
import sys
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "sprites")
SS = 4  # samples per pixel along each axis


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.W, self.H = w * SS, h * SS
        self.px = [None] * (self.W * self.H)  # [r, g, b, a] per sample once something covers it

    # Shapes take pixel coordinates of the final image, y down.
    def fill(self, inside, box, color):
        x0, y0, x1, y1 = box
        X0, Y0 = max(0, int(x0 * SS)), max(0, int(y0 * SS))
        X1, Y1 = min(self.W, int(math.ceil(x1 * SS))), min(self.H, int(math.ceil(y1 * SS)))
        r, g, b, a = color
        px = self.px
        for Y in range(Y0, Y1):
            y = (Y + 0.5) / SS
            row = Y * self.W
            for X in range(X0, X1):
                if inside is None or inside((X + 0.5) / SS, y):
                    p = px[row + X]
                    if p is None or a >= 1:
                        px[row + X] = [r, g, b, a]
                        continue
                    # "over" compositing in straight alpha
                    below = p[3] * (1 - a)
                    out_a = a + below
                    px[row + X] = [(r * a + p[0] * below) / out_a, (g * a + p[1] * below) / out_a,
                                   (b * a + p[2] * below) / out_a, out_a]

    def rect(self, x, y, w, h, color, radius=0):
        r = min(radius, w / 2, h / 2)

        def inside(px, py):
            dx = max(x + r - px, 0, px - (x + w - r))
            dy = max(y + r - py, 0, py - (y + h - r))
            return dx * dx + dy * dy <= r * r
        self.fill(inside if r else None, (x, y, x + w, y + h), color)

    def ellipse(self, cx, cy, rx, ry, color):
        self.fill(lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1,
                  (cx - rx, cy - ry, cx + rx, cy + ry), color)

    def ring(self, cx, cy, r_out, r_in, color, lower=None):
        """A ring; with `lower`, only the part above that y."""
        def inside(px, py):
            d = (px - cx) ** 2 + (py - cy) ** 2
            return r_in * r_in <= d <= r_out * r_out and (lower is None or py <= lower)
        self.fill(inside, (cx - r_out, cy - r_out, cx + r_out, cy + r_out), color)

    def polygon(self, pts, color):
        # even-odd rule: a sample is inside when an odd number of edges cross its row to its right;
        # the crossings of a row are found once for all its samples
        edges = list(zip(pts, pts[-1:] + pts[:-1]))
        rows = {}

        def inside(px, py):
            xs = rows.get(py)
            if xs is None:
                xs = rows[py] = sorted((xj - xi) * (py - yi) / (yj - yi) + xi
                                       for (xi, yi), (xj, yj) in edges if (yi > py) != (yj > py))
            return (len(xs) - bisect.bisect_right(xs, px)) % 2 == 1
        xs, ys = [p[0] for p in pts], [p[1] for p in pts]
        self.fill(inside, (min(xs), min(ys), max(xs), max(ys)), color)

    def pixels(self):
        """Averages the samples down: RGBA bytes, rows top to bottom."""
        out = bytearray()
        n = SS * SS
        for y in range(self.h):
            for x in range(self.w):
                r = g = b = a = 0.0
                for sy in range(SS):
                    row = (y * SS + sy) * self.W + x * SS
                    for sx in range(SS):
                        p = self.px[row + sx]
                        if p is None:
                            continue
                        r += p[0] * p[3]
                        g += p[1] * p[3]
                        b += p[2] * p[3]
                        a += p[3]
                if a > 0:
                    r, g, b = r / a, g / a, b / a
                out += bytes(round(min(1.0, max(0.0, v)) * 255) for v in (r, g, b, a / n))
        return bytes(out)


def png(w, h, rgba):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    raw = b"".join(b"\x00" + rgba[y * w * 4:(y + 1) * w * 4] for y in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def decoded(data):
    """IHDR and the unpacked rows of a PNG: equal pictures compare equal whatever zlib packed."""
    pos, head, idat = 8, b"", b""
    while pos + 8 <= len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            head = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    try:
        return head, zlib.decompress(idat)
    except zlib.error:
        return head, None


def hexc(s, a=1.0):
    return (int(s[0:2], 16) / 255, int(s[2:4], 16) / 255, int(s[4:6], 16) / 255, a)


DARK = hexc("202428")
TYRE = hexc("2a2a2a")
HUB = hexc("b8bcc2")
GLASS = hexc("9fd3f0")
WHITE = hexc("f4f4f4")


def wheel(c, cx, cy, r):
    c.ellipse(cx, cy, r, r, TYRE)
    c.ellipse(cx, cy, r * 0.5, r * 0.5, HUB)


def lock():
    c = Canvas(64, 64)
    c.ring(32, 26, 17, 11, hexc("c9ccd1"), lower=30)
    c.rect(21, 26, 6, 6, hexc("c9ccd1"))
    c.rect(37, 26, 6, 6, hexc("c9ccd1"))
    c.rect(11, 28, 42, 30, hexc("7a5a10"), radius=6)
    c.rect(13, 30, 38, 26, hexc("e8b520"), radius=5)
    c.ellipse(32, 40, 4.5, 4.5, DARK)
    c.polygon([(30, 41), (34, 41), (35.5, 50), (28.5, 50)], DARK)
    return c


def tanker():
    c = Canvas(256, 128)
    c.ellipse(128, 116, 118, 6, hexc("000000", 0.25))  # shadow
    body = hexc("d0261c")
    c.rect(8, 52, 176, 50, body, radius=6)  # tank deck
    c.rect(14, 38, 164, 30, hexc("e8e8e8"), radius=14)  # water tank
    c.rect(14, 50, 164, 5, body)
    c.rect(20, 30, 150, 5, hexc("9aa0a6"), radius=2)  # ladder rails
    for x in range(26, 168, 14):
        c.rect(x, 28, 3, 9, hexc("9aa0a6"))
    c.polygon([(184, 102), (184, 34), (222, 34), (246, 66), (248, 102)], body)  # cab
    c.polygon([(192, 42), (219, 42), (237, 66), (192, 66)], GLASS)
    c.rect(196, 24, 18, 9, hexc("2a6fe0"), radius=3)  # light bar
    c.rect(8, 80, 240, 6, WHITE)  # stripe
    c.rect(150, 58, 26, 16, hexc("f2c230"), radius=3)  # hose reel
    for x in (50, 150, 214):
        wheel(c, x, 102, 15)
    return c


def helicopter():
    c = Canvas(256, 128)
    c.ellipse(118, 120, 90, 5, hexc("000000", 0.25))
    yellow, trim = hexc("f2c230"), hexc("c0392b")
    c.rect(122, 20, 10, 18, DARK)  # mast
    c.rect(20, 14, 214, 7, DARK, radius=3)  # main rotor
    c.polygon([(150, 62), (236, 52), (240, 66), (150, 80)], yellow)  # tail boom
    c.polygon([(226, 30), (240, 30), (246, 66), (232, 66)], trim)  # fin
    c.ellipse(238, 48, 5, 20, hexc("555a60"))  # tail rotor
    c.ellipse(110, 66, 66, 34, yellow)  # cabin
    c.polygon([(52, 60), (90, 40), (110, 40), (110, 66), (50, 70)], GLASS)  # windscreen
    c.rect(118, 50, 30, 20, GLASS, radius=4)  # side window
    c.rect(56, 80, 108, 6, trim)
    c.rect(70, 96, 6, 16, DARK)  # skid struts
    c.rect(140, 96, 6, 16, DARK)
    c.rect(48, 110, 122, 5, DARK, radius=2)
    c.rect(172, 60, 10, 22, hexc("3f7fd0"), radius=2)  # water container clamp
    return c


def bus():
    c = Canvas(256, 128)
    c.ellipse(128, 116, 118, 6, hexc("000000", 0.25))
    blue = hexc("1f5fd0")
    c.rect(8, 26, 240, 76, blue, radius=10)
    for x in range(22, 180, 34):
        c.rect(x, 36, 26, 26, GLASS, radius=3)
    c.polygon([(214, 36), (236, 36), (242, 62), (214, 62)], GLASS)  # windscreen
    c.rect(196, 36, 14, 54, hexc("163f8c"), radius=2)  # door
    c.rect(8, 70, 240, 7, WHITE)
    c.rect(240, 84, 8, 8, hexc("ffe680"), radius=2)  # headlight
    for x in (56, 192):
        wheel(c, x, 102, 15)
    return c


def reward():
    c = Canvas(64, 64)
    c.ellipse(32, 32, 28, 28, hexc("9a6a00"))
    c.ellipse(32, 32, 25, 25, hexc("f2c230"))
    pts = []
    for k in range(10):
        r = 15 if k % 2 == 0 else 6.5
        ang = -math.pi / 2 + k * math.pi / 5
        pts.append((32 + r * math.cos(ang), 33 + r * math.sin(ang)))
    c.polygon(pts, hexc("fff3c0"))
    return c


def tile(top, bottom):
    """A promotion tile's rounded square, shaded from top to bottom."""
    c = Canvas(128, 128)
    for y in range(4, 124):
        t = (y - 4) / 119
        c.rect(4, y, 120, 1, tuple(top[i] + (bottom[i] - top[i]) * t for i in range(3)) + (1.0,))
    # rounded corners: each sample keeps as much alpha as a rounded square covers
    frame = Canvas(128, 128)
    frame.rect(4, 4, 120, 120, (1, 1, 1, 1), radius=22)
    for i, p in enumerate(frame.px):
        if c.px[i] is not None:
            c.px[i][3] *= p[3] if p is not None else 0
    return c


def promo_animal_rescue():
    c = tile(hexc("5fbf4a"), hexc("2f7d32"))
    paw = hexc("fff6e0")
    c.ellipse(64, 80, 24, 20, paw)
    for x, y in ((36, 54), (54, 40), (74, 40), (92, 54)):
        c.ellipse(x, y, 9, 11, paw)
    return c


def promo_fire_truck():
    c = tile(hexc("f07b3f"), hexc("c0301c"))
    c.polygon([(64, 18), (84, 48), (94, 74), (88, 98), (64, 110), (40, 98), (34, 74), (44, 50), (54, 62)],
              hexc("ffd23f"))
    c.polygon([(64, 52), (76, 74), (78, 92), (64, 102), (50, 92), (52, 74)], hexc("fff3c0"))
    return c


def promo_robot_car():
    c = tile(hexc("4a90e2"), hexc("1f4fa0"))
    metal = hexc("dfe6ee")
    c.rect(61, 16, 6, 16, metal)
    c.ellipse(64, 16, 6, 6, hexc("ff5a4a"))
    c.rect(30, 32, 68, 52, metal, radius=12)
    c.ellipse(48, 56, 9, 9, DARK)
    c.ellipse(80, 56, 9, 9, DARK)
    c.rect(46, 72, 36, 5, DARK, radius=2)
    c.rect(22, 88, 84, 16, metal, radius=6)
    wheel(c, 40, 106, 10)
    wheel(c, 88, 106, 10)
    return c


def speaker(c, color):
    """A round button with a loudspeaker on its left half."""
    c.ellipse(32, 32, 30, 30, hexc("1d3550"))
    c.ellipse(32, 32, 27, 27, color)
    c.rect(13, 25, 9, 14, WHITE, radius=2)
    c.polygon([(21, 25), (32, 15), (32, 49), (21, 39)], WHITE)


def wave(c, r_out, r_in):
    """An arc of sound to the right of the speaker."""
    c.fill(lambda px, py: r_in ** 2 <= (px - 32) ** 2 + (py - 32) ** 2 <= r_out ** 2
           and px - 32 >= abs(py - 32) * 0.9, (32, 32 - r_out, 32 + r_out, 32 + r_out), WHITE)


def sound_on():
    c = Canvas(64, 64)
    speaker(c, hexc("2f8fd8"))
    wave(c, 13, 9.5)
    wave(c, 20, 16.5)
    return c


def sound_off():
    c = Canvas(64, 64)
    speaker(c, hexc("7c8794"))
    c.polygon([(37, 24), (40, 21), (54, 37), (51, 40)], hexc("e23b2e"))
    c.polygon([(51, 21), (54, 24), (40, 40), (37, 37)], hexc("e23b2e"))
    return c


SPRITES = {"lock": lock, "tanker": tanker, "helicopter": helicopter, "bus": bus, "reward": reward,
           "promo_animal_rescue": promo_animal_rescue, "promo_fire_truck": promo_fire_truck,
           "promo_robot_car": promo_robot_car, "sound_on": sound_on, "sound_off": sound_off}


SPRITE_FIELDS = ("sprite", "musicOnSprite", "musicOffSprite", "Icon")


def named_in_content():
    """(file, sprite name) for every sprite a scene or template names."""
    import json
    found = []

    def visit(node, path):
        if isinstance(node, dict):
            for k, v in node.items():
                if k in SPRITE_FIELDS and isinstance(v, str) and v:
                    found.append((path, v))
                visit(v, path)
        elif isinstance(node, list):
            for v in node:
                visit(v, path)
    for folder in ("scenes", "templates"):
        base = os.path.join(ROOT, "content", folder)
        for name in sorted(os.listdir(base)) if os.path.isdir(base) else []:
            if name.endswith(".json"):
                with open(os.path.join(base, name)) as f:
                    visit(json.load(f), f"content/{folder}/{name}")
    return found


def main(args):
    check = "--check" in args
    names = [a for a in args if a != "--check"] or list(SPRITES)
    unknown = [n for n in names if n not in SPRITES]
    if unknown:
        print(f"sprites.py: no sprite {', '.join(unknown)} (known: {', '.join(SPRITES)})", file=sys.stderr)
        return 2
    os.makedirs(OUT, exist_ok=True)
    stale = []
    for name in names:
        c = SPRITES[name]()
        data = png(c.w, c.h, c.pixels())
        path = os.path.join(OUT, name + ".png")
        if check:
            old = open(path, "rb").read() if os.path.exists(path) else b""
            if decoded(old) != decoded(data):
                stale.append(path)
        else:
            with open(path, "wb") as f:
                f.write(data)
    for path in stale:
        print(f"sprites.py: {os.path.relpath(path, ROOT)} is not what the script draws", file=sys.stderr)
    missing = []
    if check:
        missing = sorted({(f, n) for f, n in named_in_content()
                          if not os.path.exists(os.path.join(OUT, n + ".png"))})
        for f, n in missing:
            print(f"sprites.py: {f} names sprite \"{n}\", which content/sprites/ lacks", file=sys.stderr)
    return 1 if stale or missing else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
