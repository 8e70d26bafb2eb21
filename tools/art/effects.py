"""Particle sprites: soft round puffs, crumbs, a ring flash, a sparkle and confetti pieces.

All are white (with soft shading where it helps) so the particle system tints them: debris takes
the theme's soil colour, dust the theme's light colour, confetti the colours listed in README.md.
"""
import math

import numpy as np

from common import Mask, blur_alpha, layer, over


def radial(size, profile):
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    r = np.hypot(xs - size / 2, ys - size / 2) / (size / 2)
    return profile(np.clip(r, 0, 1.5))


def soft(size):
    a = radial(size, lambda r: np.clip(1 - r * r, 0, 1) ** 2)
    return layer(a, (255, 255, 255))


def puff(size, seed):
    """A cloudy puff: a few overlapping soft blobs, shaded a little darker underneath."""
    rng = np.random.default_rng(seed)
    m = Mask(size, size)
    c = size / 2
    m.circle(c, c + size * 0.04, size * 0.26)
    for i in range(6):
        a = 2 * math.pi * i / 6 + rng.uniform(-0.3, 0.3)
        d = size * rng.uniform(0.12, 0.2)
        m.circle(c + math.cos(a) * d, c + math.sin(a) * d * 0.8, size * rng.uniform(0.13, 0.19))
    mask = blur_alpha(m.array(), size * 0.04)
    ys = np.linspace(0, 1, size)[:, None]
    shade = np.repeat(235 - 45 * np.clip((ys - 0.35) / 0.65, 0, 1), size, axis=1)
    out = layer(mask, (255, 255, 255))
    out[..., 0] = out[..., 1] = out[..., 2] = shade
    return out


def crumb(size, seed):
    """A small rounded lump of soil, lit from the top left."""
    rng = np.random.default_rng(seed)
    c = size / 2
    pts = []
    for i in range(7):
        a = 2 * math.pi * i / 7 + rng.uniform(-0.25, 0.25)
        r = size * rng.uniform(0.3, 0.42)
        pts.append((c + math.cos(a) * r, c + math.sin(a) * r))
    m = Mask(size, size)
    m.rounded_poly(pts, size * 0.06)
    body = m.array()
    out = layer(body, (200, 200, 200))
    shifted = np.roll(np.roll(body, size // 10, axis=0), size // 10, axis=1)
    out = over(out, layer(np.clip(body - shifted, 0, 1), (255, 255, 255), 0.9))
    low = np.roll(np.roll(body, -size // 10, axis=0), -size // 12, axis=1)
    out = over(out, layer(np.clip(body - low, 0, 1), (120, 120, 120), 0.8))
    return out


def ring(size):
    a = radial(size, lambda r: np.exp(-((r - 0.78) / 0.12) ** 2) + 0.25 * np.clip(1 - r, 0, 1) ** 2)
    return layer(np.clip(a, 0, 1), (255, 255, 255))


def sparkle(size):
    ys, xs = np.mgrid[0:size, 0:size].astype(np.float32) + 0.5
    x, y = (xs - size / 2) / (size / 2), (ys - size / 2) / (size / 2)
    arms = np.clip(1 - np.abs(x) * 12, 0, 1) * np.clip(1 - np.abs(y), 0, 1) ** 1.5
    arms = np.maximum(arms, np.clip(1 - np.abs(y) * 12, 0, 1) * np.clip(1 - np.abs(x), 0, 1) ** 1.5)
    core = np.clip(1 - np.hypot(x, y) * 3, 0, 1) ** 1.5
    glow = np.clip(1 - np.hypot(x, y), 0, 1) ** 3 * 0.4
    big = np.clip(arms + core + glow, 0, 1)
    return layer(blur_alpha(big, 0.6), (255, 255, 255))


def confetti_piece(kind, size=32):
    """One confetti shape, white with a lighter and a darker side so it reads as it tumbles."""
    m = Mask(size, size, 32)
    if kind == "strip":
        m.rrect(11, 3, 21, 29, 2)
    elif kind == "square":
        m.rrect(6, 6, 26, 26, 3)
    elif kind == "disc":
        m.circle(16, 16, 10)
    elif kind == "triangle":
        m.rounded_poly([(16, 5), (28, 26), (4, 26)], 2)
    elif kind == "ribbon":
        pts = [(8 + 16 * t / 20, 16 + 9 * math.sin(t / 20 * 2 * math.pi)) for t in range(21)]
        pts = [(y, x) for x, y in pts]
        m.stroke(pts, 6)
    elif kind == "star":
        from icons import star_points
        m.rounded_poly(star_points(16, 17, 14, 6), 1.5)
    mask = m.array()
    ys = np.linspace(0, 1, size)[:, None]
    xs = np.linspace(0, 1, size)[None, :]
    shade = 255 - 55 * np.clip((xs + ys) / 2 - 0.3, 0, 1)
    out = layer(mask, (255, 255, 255))
    out[..., 0] = out[..., 1] = out[..., 2] = shade
    return out


CONFETTI = ("strip", "square", "disc", "triangle", "ribbon", "star")


def make(writer):
    writer.png("textures/world/fx/particle_soft.png", soft(64))
    for i in range(3):
        writer.png(f"textures/world/fx/puff_{i}.png", puff(96, 11 + i))
    for i in range(4):
        writer.png(f"textures/world/fx/crumb_{i}.png", crumb(32, 21 + i))
    writer.png("textures/world/fx/ring.png", ring(128))
    writer.png("textures/world/fx/sparkle.png", sparkle(64))
    for kind in CONFETTI:
        writer.png(f"textures/world/fx/confetti_{kind}.png", confetti_piece(kind))
