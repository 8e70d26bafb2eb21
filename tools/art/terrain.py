"""Per theme: a tileable soil texture, the dug tunnel's back wall, the cut-edge strip and the
backdrop, all coloured from assets/themes/ThemePack.json."""
import json
import math
import os

import numpy as np

from common import ASSETS, Mask, blur_alpha, empty, float_rgb, layer, mix, over, to_image, vgradient
from PIL import Image

TILE = 256


def periodic_noise(size, period, rng):
    """Smooth value noise on a period x period lattice that wraps, so the texture tiles."""
    lattice = rng.random((period, period)).astype(np.float32)
    t = np.arange(size, dtype=np.float32) * period / size
    i0 = np.floor(t).astype(int) % period
    i1 = (i0 + 1) % period
    f = t - np.floor(t)
    f = f * f * (3 - 2 * f)
    rows = lattice[i0][:, i0] * (1 - f)[None, :] + lattice[i0][:, i1] * f[None, :]
    rows1 = lattice[i1][:, i0] * (1 - f)[None, :] + lattice[i1][:, i1] * f[None, :]
    return rows * (1 - f)[:, None] + rows1 * f[:, None]


def fbm(size, rng, periods=(4, 8, 16, 32), weights=(0.5, 0.25, 0.15, 0.1)):
    return sum(w * periodic_noise(size, p, rng) for p, w in zip(periods, weights))


def wrapped_circles(size, circles):
    """Coverage of circles drawn with wrap-around (each is also drawn shifted by +-size)."""
    m = Mask(size, size)
    for cx, cy, r in circles:
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                m.circle(cx + dx, cy + dy, r)
    return m.array()


def soil(base, rng, darkness=1.0):
    base = np.array(base, np.float32) * darkness
    # The soil's face is laid in world space, one repeat every few units across the whole level:
    # broad light and dark patches would show that repeat as a pattern. Only fine grain.
    n = fbm(TILE, rng, periods=(16, 32), weights=(0.6, 0.4))
    col = base[None, None, :] * (0.94 + 0.12 * n[..., None])
    out = np.concatenate([col, np.full((TILE, TILE, 1), 255, np.float32)], axis=-1)
    # pebbles: a darker underside and a lit top make them sit in the soil
    for tone, count in ((0.9, 14), (1.05, 12)):
        pebbles = [(rng.uniform(0, TILE), rng.uniform(0, TILE), rng.uniform(2.5, 6)) for _ in range(count)]
        under = wrapped_circles(TILE, [(x + 1.0, y + 1.5, r + 0.5) for x, y, r in pebbles])
        out = over(out, layer(blur_alpha(under, 0.8), tuple(base * 0.7), 0.35))
        body = wrapped_circles(TILE, pebbles)
        out = over(out, layer(body, tuple(np.clip(base * tone, 0, 255)), 0.95))
        tops = wrapped_circles(TILE, [(x - r * 0.25, y - r * 0.3, r * 0.55) for x, y, r in pebbles])
        out = over(out, layer(blur_alpha(tops, 1.0) * body, tuple(np.clip(base * tone * 1.15 + 8, 0, 255)), 0.6))
    # specks of grit, light and dark
    for shade, count in ((1.2, 120), (0.7, 160)):
        specks = [(rng.uniform(0, TILE), rng.uniform(0, TILE), rng.uniform(0.7, 1.4)) for _ in range(count)]
        out = over(out, layer(wrapped_circles(TILE, specks), tuple(np.clip(base * shade, 0, 255)), 0.6))
    return out


def tunnel_back(base, rng):
    """What shows where soil was dug away: the same soil far back, dark and soft."""
    back = soil(mix(base, (60, 40, 60), 0.3), rng, 0.7)
    flat = np.array(mix(base, (60, 40, 60), 0.35), np.float32) * 0.66
    back[..., :3] = back[..., :3] * 0.5 + flat * 0.5
    return back


def edge_strip(base, light, rng, w=TILE, h=32):
    """The soil's cut face, to draw along a tunnel's outline: row 0 lies on the cut, the strip runs
    into the soil and fades out by its last row. Tiles along its length."""
    base = np.array(base, np.float32)
    wobble = periodic_noise(w, 8, rng)[0] * 3.0
    y = np.arange(h, dtype=np.float32)[:, None] - wobble[None, :]
    rim = np.clip(3.0 - y, 0, 1)
    bevel = np.clip(1 - np.abs(y - 7.5) / 5.5, 0, 1) ** 0.8
    shade = np.clip(1 - np.abs(y - 15) / 8, 0, 1)
    col = np.repeat(base[None, None, :], h, axis=0).repeat(w, axis=1)
    col = col + (np.array(mix(tuple(base), light, 0.42)) - col) * bevel[..., None]
    col = col + (base * 0.78 - col) * shade[..., None]
    col = col + (base * 0.42 - col) * rim[..., None]
    alpha = np.clip(1 - (y - 16) / 14, 0, 1)
    return np.concatenate([col, alpha[..., None] * 255], axis=-1)


def backdrop(top, bottom, light, frame, rng, w=270, h=480):
    out = empty(w, h)
    out[..., :3] = vgradient(h, w, top, bottom)
    out[..., 3] = 255
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    sun = np.exp(-((xs - w * 0.72) ** 2 + (ys - h * 0.12) ** 2) / (2 * (w * 0.32) ** 2))
    out = over(out, layer(sun, light, 0.75))
    for _ in range(3):
        cx, cy, s = rng.uniform(0.1, 0.9) * w, rng.uniform(0.08, 0.4) * h, rng.uniform(0.7, 1.2)
        m = Mask(w, h)
        for dx, dy, r in ((-22, 4, 14), (0, -4, 20), (22, 3, 15), (8, 8, 14), (-10, 8, 13)):
            m.circle(cx + dx * s, cy + dy * s, r * s)
        out = over(out, layer(blur_alpha(m.array(), 1.5), mix(light, (255, 255, 255), 0.5), 0.55))
    # two bands of rolling hills near the bottom, the far one paler
    for far, base_y, amp, colour in ((True, 0.8, 0.05, mix(bottom, top, 0.45)), (False, 0.88, 0.04, mix(bottom, frame, 0.3))):
        phase = rng.uniform(0, 2 * math.pi)
        xs1 = np.arange(w, dtype=np.float32)
        ridge = h * (base_y - amp * (np.sin(xs1 / w * 2 * math.pi * 1.3 + phase) * 0.6
                                   + np.sin(xs1 / w * 2 * math.pi * 3.1 + phase * 2) * 0.4))
        cover = np.clip(ys - ridge[None, :] + 0.5, 0, 1)
        out = over(out, layer(cover, colour, 0.85 if far else 1.0))
    # a light dither keeps the long gradients from banding when stretched
    out[..., :3] += (rng.random((h, w, 1)) - 0.5) * 2.0
    return out


def make(writer):
    with open(os.path.join(ASSETS, "themes/ThemePack.json")) as f:
        themes = json.load(f)["themeList"]
    for t in themes:
        name = t["title"].lower()
        rng = np.random.default_rng(1000 + t["index"])
        sand = float_rgb(t["sandColor"])
        light = float_rgb(t["lightColor"])
        face = to_image(soil(sand, rng))
        writer.png(f"textures/world/soil/{name}_soil.png", face)
        # The theme's sand texture name ("SandColor/N") gets the same face at 128 px: the soil is
        # drawn with it, and half the side is a quarter of the pixels to upload and sample.
        writer.png(f"textures/{t['texture']}.png", face.resize((128, 128), Image.LANCZOS))
        writer.png(f"textures/world/soil/{name}_tunnel.png", tunnel_back(sand, rng))
        writer.png(f"textures/world/soil/{name}_edge.png", edge_strip(sand, light, rng))
        writer.png(f"textures/world/backdrops/{name}.png",
                   backdrop(float_rgb(t["backgroundColor1"]), float_rgb(t["backgroundColor2"]), light,
                            float_rgb(t["frameColor"]), rng))
