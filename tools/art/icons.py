"""UI icons: white glyphs on transparent, drawn on a 128-unit grid with ~10 units of margin."""
import math

from common import Mask, glyph_image, inset_poly

U = 128  # the design grid


def gear(m):
    teeth, r_out, r_in = 8, 56, 43
    pts = []
    for i in range(teeth):
        a = 2 * math.pi * i / teeth
        half_top, half_base = 0.17, 0.27  # tooth half-widths in radians at tip and root
        for da, r in ((-half_base, r_in), (-half_top, r_out), (half_top, r_out), (half_base, r_in)):
            pts.append((64 + r * math.cos(a + da), 64 + r * math.sin(a + da)))
        mid = a + math.pi / teeth
        pts.append((64 + r_in * math.cos(mid), 64 + r_in * math.sin(mid)))
    m.poly(pts)
    m.stroke(pts, 5, closed=True)
    m.circle(64, 64, 18, on=False)


def levels(m):
    cell, gap, x0 = 30, 9, 64 - (3 * 30 + 2 * 9) / 2
    for r in range(3):
        for c in range(3):
            x, y = x0 + c * (cell + gap), x0 + r * (cell + gap)
            m.rrect(x, y, x + cell, y + cell, 8)


def shop(m):
    m.stroke([(10, 24), (26, 24), (38, 84), (100, 84)], 10)
    m.rounded_poly([(30, 36), (114, 36), (104, 72), (38, 72)], 5)
    m.circle(46, 104, 10)
    m.circle(94, 104, 10)


def daily(m):
    m.rrect(18, 46, 110, 66, 6)
    m.rrect(26, 70, 102, 116, 7)
    m.rrect(58, 46, 70, 116, 0, on=False)
    # the bow: two loops above the lid
    m.stroke([(64, 44), (50, 24), (36, 26), (36, 38), (64, 44)], 9)
    m.stroke([(64, 44), (78, 24), (92, 26), (92, 38), (64, 44)], 9)


def arrow_left(m):
    m.stroke([(82, 20), (40, 64), (82, 108)], 22)


def arrow_right(m):
    m.stroke([(46, 20), (88, 64), (46, 108)], 22)


def restart(m):
    cx, cy, r = 64, 66, 40
    m.arc(cx, cy, r, -200, 20, 16)
    # the head sits where the arc ends and points along its clockwise tangent
    a = math.radians(20)
    px, py = cx + r * math.cos(a), cy + r * math.sin(a)
    nx, ny = math.cos(a), math.sin(a)
    tx, ty = -ny, nx
    m.rounded_poly([(px + nx * 20, py + ny * 20), (px - nx * 20, py - ny * 20),
                    (px + tx * 22, py + ty * 22)], 3)


def hint(m):
    m.circle(64, 50, 36)
    m.poly([(42, 70), (86, 70), (80, 92), (48, 92)])
    m.rrect(46, 94, 82, 104, 5)
    m.rrect(50, 108, 78, 118, 5)
    m.arc(64, 50, 24, 200, 260, 7, on=False)


def pause(m):
    m.rrect(30, 20, 54, 108, 10)
    m.rrect(74, 20, 98, 108, 10)


def play(m):
    m.rounded_poly([(40, 22), (102, 64), (40, 106)], 10)


def home(m):
    m.rounded_poly([(64, 14), (118, 62), (10, 62)], 6)
    m.rrect(26, 54, 102, 114, 8)
    m.rrect(54, 80, 74, 114, 6, on=False)
    m.rrect(82, 20, 98, 48, 3)


def speaker(m):
    m.rrect(12, 46, 40, 82, 6)
    m.rounded_poly([(34, 48), (66, 22), (66, 106), (34, 80)], 4)


def sound_on(m):
    speaker(m)
    m.arc(66, 64, 22, -45, 45, 10)
    m.arc(66, 64, 42, -48, 48, 10)


def cross(m, cx, cy, r, w):
    m.stroke([(cx - r, cy - r), (cx + r, cy + r)], w)
    m.stroke([(cx - r, cy + r), (cx + r, cy - r)], w)


def sound_off(m):
    speaker(m)
    cross(m, 96, 64, 16, 11)


def note_pair(m):
    m.ellipse(14, 84, 50, 112)
    m.ellipse(70, 74, 106, 102)
    m.rrect(40, 26, 50, 100, 3)
    m.rrect(96, 16, 106, 90, 3)
    m.poly([(40, 26), (106, 14), (106, 34), (40, 46)])


def slash(m):
    m.stroke([(16, 16), (112, 112)], 24, on=False)
    m.stroke([(18, 18), (110, 110)], 10)


def music_on(m):
    note_pair(m)


def music_off(m):
    note_pair(m)
    slash(m)


def phone(m):
    m.rrect(40, 14, 88, 114, 12)
    m.rrect(48, 24, 80, 94, 4, on=False)
    m.circle(64, 104, 4, on=False)


def vibration_on(m):
    phone(m)
    for side in (-1, 1):
        x = 64 + side * 36
        m.stroke([(x, 34), (x + side * 8, 46), (x, 58), (x + side * 8, 70), (x, 82), (x + side * 8, 94)], 7)


def vibration_off(m):
    phone(m)
    slash(m)


def coin(m):
    m.circle(64, 64, 54)
    m.circle(64, 64, 44, on=False)
    m.circle(64, 64, 36)
    m.rrect(56, 40, 72, 88, 8, on=False)


def key(m):
    m.circle(36, 64, 26)
    m.circle(36, 64, 11, on=False)
    m.rrect(56, 56, 118, 72, 5)
    m.rrect(90, 64, 102, 88, 4)
    m.rrect(106, 64, 118, 82, 4)


def lock(m):
    m.arc(64, 52, 26, 180, 360, 14)
    m.stroke([(38, 52), (38, 60)], 14)
    m.stroke([(90, 52), (90, 60)], 14)
    m.rrect(20, 56, 108, 118, 14)
    m.circle(64, 80, 10, on=False)
    m.poly([(59, 82), (69, 82), (72, 102), (56, 102)], on=False)


def star_points(cx, cy, r_out, r_in, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + 180 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def star(m):
    pts = star_points(64, 68, 58, 26)
    m.poly(inset_poly(pts, 3))
    m.stroke(inset_poly(pts, 6), 12, closed=True)


def check(m):
    m.stroke([(22, 66), (50, 94), (106, 36)], 22)


def close(m):
    cross(m, 64, 64, 36, 22)


def touch(m):
    """A fingertip on the glass: a dot in a ring, moved along a stroke to show a drag."""
    m.circle(64, 64, 26)
    m.arc(64, 64, 46, 0, 360, 8)


ICONS = {
    "settings": gear, "levels": levels, "shop": shop, "daily": daily,
    "arrow_left": arrow_left, "arrow_right": arrow_right, "restart": restart, "hint": hint,
    "pause": pause, "play": play, "home": home,
    "sound_on": sound_on, "sound_off": sound_off, "music_on": music_on, "music_off": music_off,
    "vibration_on": vibration_on, "vibration_off": vibration_off,
    "coin": coin, "key": key, "lock": lock, "star": star, "check": check, "close": close,
    "touch": touch,
}


def make(writer):
    for name, draw in ICONS.items():
        for size, suffix in ((128, ""), (256, "@2x")):
            m = Mask(size, size, U)
            draw(m)
            writer.png(f"textures/ui/icons/{name}{suffix}.png", glyph_image(m.array()))
