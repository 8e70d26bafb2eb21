"""The puzzle's stage pictures (textures/stages/stage_1..6.png) and the home screen's picture
(textures/stages/home.png): a cut through the soil under a sky, a tunnel dug down it, balls of
the puzzle's colours rolling to their baskets, and each stage's own pieces (trapdoor and seesaw,
bombs, bumpers, turbine, stars)."""
import math

import numpy as np

from common import Mask, blur_alpha, empty, layer, over, vgradient
from world import lit_disc

BALLS = [(77, 204, 84), (250, 209, 51), (64, 140, 242), (230, 173, 46)]
SOIL = (214, 160, 74)
SOIL_DARK = (150, 98, 40)
TUNNEL = (96, 60, 28)
BASKET = (97, 66, 128)
SKIES = [((120, 196, 245), (214, 236, 250)), ((255, 178, 120), (255, 226, 182)),
         ((88, 96, 170), (170, 160, 220)), ((90, 200, 190), (200, 240, 226)),
         ((240, 140, 170), (255, 214, 214)), ((60, 70, 120), (120, 140, 200))]


def soil(w, h, horizon, seed):
    rnd = np.random.default_rng(seed)
    m = Mask(w, h)
    pts = [(0, h)] + [(x, horizon + 14 * math.sin(x / 70 + seed)) for x in range(0, w + 20, 20)] + [(w, h)]
    m.poly(pts)
    arr = layer(m.array(), SOIL)
    speck = Mask(w, h)
    for _ in range(w * h // 900):
        x, y = rnd.uniform(0, w), rnd.uniform(horizon + 10, h)
        speck.circle(x, y, rnd.uniform(2, 6))
    return over(arr, layer(speck.array() * m.array(), SOIL_DARK, 0.35))


def tunnel(w, h, path, width):
    m = Mask(w, h)
    m.stroke(path, width)
    return layer(m.array(), TUNNEL)


def ball(arr, x, y, r, colour):
    size = int(r * 2 + 8)
    disc = lit_disc(size, r, colour)
    x0, y0 = int(x - size / 2), int(y - size / 2)
    h, w = arr.shape[:2]
    sub = np.zeros_like(arr)
    ys0, xs0 = max(0, y0), max(0, x0)
    ys1, xs1 = min(h, y0 + size), min(w, x0 + size)
    if ys1 <= ys0 or xs1 <= xs0:
        return arr
    sub[ys0:ys1, xs0:xs1] = disc[ys0 - y0:ys1 - y0, xs0 - x0:xs1 - x0]
    return over(arr, sub)


def basket(w, h, x, y, colour=BASKET, rim=None):
    m = Mask(w, h)
    m.stroke([(x - 52, y - 50), (x - 44, y + 30), (x + 44, y + 30), (x + 52, y - 50)], 12)
    arr = layer(m.array(), colour)
    if rim:
        g = Mask(w, h)
        g.rrect(x - 40, y - 6, x + 40, y + 24, 8)
        arr = over(layer(g.array(), rim, 0.6), arr)
    return arr


def bar(w, h, cx, cy, length, thick, angle, colour):
    a = math.radians(angle)
    dx, dy = math.cos(a) * length / 2, math.sin(a) * length / 2
    m = Mask(w, h)
    m.stroke([(cx - dx, cy - dy), (cx + dx, cy + dy)], thick)
    return layer(m.array(), colour)


def star(w, h, cx, cy, r, colour=(255, 214, 64)):
    pts = []
    for k in range(10):
        rr = r if k % 2 == 0 else r * 0.45
        a = -math.pi / 2 + k * math.pi / 5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    m = Mask(w, h)
    m.poly(pts)
    return layer(m.array(), colour)


def picture(w, h, stage):
    top, bottom = SKIES[stage % len(SKIES)]
    horizon = h * 0.3
    arr = empty(w, h)
    arr[..., :3] = vgradient(h, w, top, bottom, 0, 0.35)
    arr[..., 3] = 255
    arr = over(arr, soil(w, h, horizon, stage + 3))
    cx = w * 0.5
    path = [(w * 0.22, horizon - 10), (w * 0.26, h * 0.55), (w * 0.42, h * 0.66), (w * 0.62, h * 0.68),
            (w * 0.74, h * 0.78)]
    arr = over(arr, tunnel(w, h, path, h * 0.14))
    arr = over(arr, basket(w, h, w * 0.78, h * 0.78, rim=BALLS[stage % 4]))
    if stage == 1:  # trapdoor and seesaw
        arr = over(arr, bar(w, h, w * 0.36, h * 0.6, w * 0.16, 14, 25, (186, 128, 70)))
        arr = over(arr, bar(w, h, w * 0.58, h * 0.5, w * 0.22, 14, -8, (120, 116, 130)))
    elif stage == 2:  # bombs
        for bx, by in [(0.4, 0.62), (0.6, 0.45)]:
            arr = ball(arr, w * bx, h * by, h * 0.07, (40, 40, 48))
            arr = over(arr, star(w, h, w * bx + h * 0.05, h * by - h * 0.08, h * 0.04, (255, 150, 60)))
    elif stage == 3:  # bumpers
        for bx in (0.36, 0.56):
            g = Mask(w, h)
            g.rrect(w * bx - 40, h * 0.64, w * bx + 40, h * 0.7, 6)
            arr = over(arr, layer(g.array(), (235, 64, 90)))
    elif stage == 4:  # turbine
        for k in range(4):
            arr = over(arr, bar(w, h, w * 0.5, h * 0.52, h * 0.3, 12, 45 * k, (76, 178, 216)))
    elif stage == 5:  # stars
        for sx, sy in [(0.3, 0.5), (0.45, 0.6), (0.6, 0.62)]:
            arr = over(arr, star(w, h, w * sx, h * sy, h * 0.05))
    for k, (bx, by) in enumerate([(0.22, 0.22), (0.3, 0.52), (0.52, 0.66)][:2 + (stage % 2)]):
        arr = ball(arr, w * bx, h * by, h * 0.06, BALLS[(k + stage) % 4])
    frame = Mask(w, h)
    frame.rrect(0, 0, w, h, 36)
    arr[..., 3] *= frame.array()
    return arr


def home(w, h):
    arr = picture(w, h, 0)
    # a second basket and more balls: the two ways to play side by side
    arr = over(arr, basket(w, h, w * 0.3, h * 0.84, rim=BALLS[2]))
    for k, (bx, by) in enumerate([(0.62, 0.24), (0.7, 0.2), (0.5, 0.16)]):
        arr = ball(arr, w * bx, h * by, h * 0.05, BALLS[(k + 1) % 4])
    shade = Mask(w, h)
    shade.rrect(0, 0, w, h, 36)
    glow = layer(blur_alpha(shade.array(), 6), (255, 255, 255), 0.0)
    return over(glow, arr)


def make(writer):
    for stage in range(6):
        writer.png("textures/stages/stage_%d.png" % (stage + 1), picture(820, 400, stage))
    writer.png("textures/stages/home.png", home(960, 600))
