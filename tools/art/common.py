"""Shared drawing helpers: the palette, a supersampled vector canvas and image utilities.

Shapes are drawn on a 4x supersampled mask and box-filtered down, which gives clean
anti-aliased edges without any font or vector library beyond Pillow.
"""
import json
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

SS = 4  # supersampling factor

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# The palette: every colour an image uses comes from here (documented in README.md).
PALETTE = {
    "ink": "#3b2f4a",          # dark text and outlines on light surfaces
    "cream": "#fff8ec",        # panel body
    "cream_rim": "#f0dfc2",    # panel rim and insets
    "cream_shade": "#d9c39f",  # panel lip
    "green": "#62c93a", "green_dark": "#3f9a24", "green_lip": "#2e7619",
    "blue": "#43a7f7", "blue_dark": "#2a7ad6", "blue_lip": "#1d5aa6",
    "orange": "#ffa233", "orange_dark": "#f06a1f", "orange_lip": "#b94a12",
    "neutral": "#f4f1ea", "neutral_dark": "#d3cbbd", "neutral_lip": "#a79d8d",
    "gold": "#ffd447", "gold_dark": "#f5a623", "gold_lip": "#c0770e",
    "shadow": "#1e1428",       # drop shadows, always at low alpha
}


def rgb(name):
    return hex_rgb(PALETTE[name])


def float_rgb(c):
    """A [0..1] colour triple (as in the material and theme files) to 0..255 ints."""
    return tuple(int(round(max(0.0, min(1.0, v)) * 255)) for v in c[:3])


class Mask:
    """An 'L' coverage mask drawn in a unit coordinate system, `units` across the final size."""

    def __init__(self, width, height, units=None):
        self.w, self.h = width, height
        self.scale = SS * width / (units or width)
        self.img = Image.new("L", (width * SS, height * SS), 0)
        self.d = ImageDraw.Draw(self.img)

    def _p(self, pts):
        return [(x * self.scale, y * self.scale) for x, y in pts]

    def circle(self, cx, cy, r, on=True):
        s = self.scale
        self.d.ellipse([(cx - r) * s, (cy - r) * s, (cx + r) * s, (cy + r) * s], fill=255 if on else 0)

    def ellipse(self, x0, y0, x1, y1, on=True):
        s = self.scale
        self.d.ellipse([x0 * s, y0 * s, x1 * s, y1 * s], fill=255 if on else 0)

    def rrect(self, x0, y0, x1, y1, r, on=True):
        s = self.scale
        r = max(0.0, min(r, (x1 - x0) / 2, (y1 - y0) / 2))
        self.d.rounded_rectangle([x0 * s, y0 * s, x1 * s, y1 * s], radius=r * s, fill=255 if on else 0)

    def poly(self, pts, on=True):
        self.d.polygon(self._p(pts), fill=255 if on else 0)

    def stroke(self, pts, width, on=True, closed=False):
        """A polyline with round joins and caps."""
        pts = list(pts) + ([pts[0]] if closed else [])
        p = self._p(pts)
        w = width * self.scale
        fill = 255 if on else 0
        if len(p) > 1:
            self.d.line(p, fill=fill, width=max(1, int(round(w))))
        for x, y in p:
            self.d.ellipse([x - w / 2, y - w / 2, x + w / 2, y + w / 2], fill=fill)

    def arc(self, cx, cy, r, a0, a1, width, on=True, steps=64):
        """A stroked arc from angle a0 to a1 (degrees, 0 = right, clockwise on screen)."""
        pts = [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
                cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
        self.stroke(pts, width, on)

    def rounded_poly(self, pts, r, on=True):
        """A filled polygon with its corners rounded by r: filled, then stroked at 2r."""
        self.poly(pts, on)
        self.stroke(pts, 2 * r, on, closed=True)

    def final(self):
        return self.img.resize((self.w, self.h), Image.BOX)

    def array(self):
        return np.asarray(self.final(), dtype=np.float32) / 255.0


def inset_poly(pts, d):
    """Moves a convex polygon's vertices towards its centroid by d (used to round corners)."""
    cx = sum(p[0] for p in pts) / len(pts)
    cy = sum(p[1] for p in pts) / len(pts)
    out = []
    for x, y in pts:
        vx, vy = x - cx, y - cy
        n = math.hypot(vx, vy) or 1.0
        out.append((x - vx / n * d, y - vy / n * d))
    return out


def glyph_image(mask_arr, colour=(255, 255, 255)):
    h, w = mask_arr.shape
    out = np.zeros((h, w, 4), dtype=np.float32)
    out[..., :3] = colour
    out[..., 3] = mask_arr * 255
    return to_image(out)


def to_image(arr):
    return Image.fromarray(np.clip(np.round(arr), 0, 255).astype(np.uint8), "RGBA")


def blur_alpha(mask_arr, radius):
    img = Image.fromarray(np.clip(mask_arr * 255, 0, 255).astype(np.uint8), "L")
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float32) / 255.0


def over(dst, src):
    """Porter-Duff 'over' of straight-alpha float RGBA arrays (0..255)."""
    sa = src[..., 3:4] / 255.0
    da = dst[..., 3:4] / 255.0
    oa = sa + da * (1 - sa)
    safe = np.where(oa > 0, oa, 1)
    rgb_ = (src[..., :3] * sa + dst[..., :3] * da * (1 - sa)) / safe
    return np.concatenate([rgb_, oa * 255], axis=-1)


def layer(mask_arr, colour, alpha=1.0):
    """A flat RGBA layer of one colour (or an HxWx3 array) covering mask_arr."""
    h, w = mask_arr.shape
    out = np.zeros((h, w, 4), dtype=np.float32)
    out[..., :3] = colour
    out[..., 3] = np.clip(mask_arr * alpha, 0, 1) * 255
    return out


def empty(w, h):
    return np.zeros((h, w, 4), dtype=np.float32)


def vgradient(h, w, top, bottom, y0=0.0, y1=1.0):
    t = np.clip((np.linspace(0, 1, h)[:, None] - y0) / max(1e-6, y1 - y0), 0, 1)
    t = np.repeat(t, w, axis=1)[..., None]
    return np.array(top, np.float32) * (1 - t) + np.array(bottom, np.float32) * t


def mix(a, b, t):
    return tuple(a[i] * (1 - t) + b[i] * t for i in range(3))


class Writer:
    """Saves images under assets/ and remembers them, so --check and the contact sheet see all."""

    def __init__(self, check=False):
        self.check = check
        self.written = []   # (relative path, PIL image)
        self.stale = []

    def _out(self, rel, data_bytes=None, image=None):
        path = os.path.join(ASSETS, rel)
        if self.check:
            if image is not None:
                same = os.path.exists(path) and _same_pixels(path, image)
            else:
                same = os.path.exists(path) and open(path, "rb").read() == data_bytes
            if not same:
                self.stale.append(rel)
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if image is not None:
            image.save(path, optimize=True)
        else:
            with open(path, "wb") as f:
                f.write(data_bytes)

    def png(self, rel, image):
        if isinstance(image, np.ndarray):
            image = to_image(image)
        self.written.append((rel, image))
        self._out(rel, image=image)

    def json(self, rel, obj):
        text = json.dumps(obj, indent=2, sort_keys=False) + "\n"
        self._out(rel, data_bytes=text.encode())


def _same_pixels(path, image):
    old = Image.open(path).convert("RGBA")
    new = image.convert("RGBA")
    return old.size == new.size and np.array_equal(np.asarray(old), np.asarray(new))
