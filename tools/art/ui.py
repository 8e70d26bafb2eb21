"""Buttons, panels, the counter pill and the progress bar: raised shapes for 9-slice drawing.

Each image has a JSON beside it giving the slice insets (pixels kept unscaled at each edge), the
content box (where a label or icon sits, as insets) and, for buttons, the pressed image and how
far its face moves down.
"""
import numpy as np

from common import Mask, blur_alpha, empty, layer, mix, over, rgb, vgradient


def rr(w, h, x0, y0, x1, y1, r):
    m = Mask(w, h)
    m.rrect(x0, y0, x1, y1, r)
    return m.array()


def shadow_layer(w, h, box, r, blur, alpha, dy):
    x0, y0, x1, y1 = box
    return layer(blur_alpha(rr(w, h, x0, y0 + dy, x1, y1 + dy, r), blur), rgb("shadow"), alpha)


def face_layers(w, h, box, r, top, bottom, gloss=0.28, rim_light=0.5):
    """The lit top face of a raised shape: gradient, a thin light rim at the top, a soft gloss."""
    x0, y0, x1, y1 = box
    face = rr(w, h, x0, y0, x1, y1, r)
    grad = vgradient(h, w, top, bottom, y0 / h, y1 / h)
    out = layer(face, (0, 0, 0))
    out[..., :3] = grad
    shifted = rr(w, h, x0, y0 + 3, x1, y1 + 3, r)
    out = over(out, layer(np.clip(face - shifted, 0, 1), (255, 255, 255), rim_light))
    gx0, gy0, gx1 = x0 + r * 0.45, y0 + 4, x1 - r * 0.45
    gy1 = y0 + (y1 - y0) * 0.46
    band = rr(w, h, gx0, gy0, gx1, gy1, min(r * 0.8, (gy1 - gy0) / 2))
    fade = np.clip(1.0 - (np.arange(h)[:, None] - gy0) / max(1.0, gy1 - gy0), 0, 1) ** 1.4
    out = over(out, layer(band * fade * face, (255, 255, 255), gloss))
    return out


def raised(w, h, r, pad, lip, top, bottom, lip_colour, pressed=False):
    """A raised rounded shape: drop shadow, a darker lip below the face (its depth), the face."""
    sink = lip - 2 if pressed else 0
    body = (pad, pad + sink, w - pad, h - pad)
    out = empty(w, h)
    out = over(out, shadow_layer(w, h, body, r, 3 if pressed else 4, 0.30, 2 if pressed else 4))
    outline = tuple(c * 0.8 for c in lip_colour)
    out = over(out, layer(rr(w, h, *body, r), outline))
    inner = (pad + 2, pad + sink + 2, w - pad - 2, h - pad - 2)
    out = over(out, layer(rr(w, h, *inner, r - 2), lip_colour))
    face = (pad + 2, pad + sink + 2, w - pad - 2, h - pad - lip + sink - 2)
    out = over(out, face_layers(w, h, face, r - 2, top, bottom))
    return out


BUTTONS = {
    # name: (face top, face bottom, lip, label colour)
    "primary": ("green", "green_dark", "green_lip", (255, 255, 255)),
    "secondary": ("blue", "blue_dark", "blue_lip", (255, 255, 255)),
    "warning": ("orange", "orange_dark", "orange_lip", (255, 255, 255)),
    "neutral": ("neutral", "neutral_dark", "neutral_lip", rgb("ink")),
}


def colour_json(c):
    return [round(v / 255, 3) for v in c] + [1]


def make_buttons(writer):
    w, h, r, pad, lip = 160, 112, 30, 8, 10
    for name, (top, bottom, lip_c, label) in BUTTONS.items():
        top_c = mix(rgb(top), (255, 255, 255), 0.12)
        for pressed in (False, True):
            img = raised(w, h, r, pad, lip, top_c, rgb(bottom), rgb(lip_c), pressed)
            suffix = "_pressed" if pressed else ""
            writer.png(f"textures/ui/button_{name}{suffix}.png", img)
        writer.json(f"textures/ui/button_{name}.json", {
            "image": f"button_{name}.png",
            "pressedImage": f"button_{name}_pressed.png",
            "size": [w, h],
            "insets": {"left": pad + r, "top": pad + r, "right": pad + r, "bottom": pad + r + lip},
            "content": {"left": pad + 14, "top": pad + 8, "right": pad + 14, "bottom": pad + lip + 10},
            "pressedOffsetY": lip - 2,
            "labelColor": colour_json(label),
        })


def make_panel(writer):
    w = h = 256
    r, pad, lip = 44, 18, 10
    body = (pad, pad, w - pad, h - pad)
    out = over(empty(w, h), shadow_layer(w, h, body, r, 6, 0.32, 6))
    out = over(out, layer(rr(w, h, *body, r), rgb("cream_shade")))
    face = (pad + 3, pad + 3, w - pad - 3, h - pad - lip)
    out = over(out, face_layers(w, h, face, r - 3, rgb("cream"), mix(rgb("cream"), rgb("cream_rim"), 0.6),
                                gloss=0.0, rim_light=0.9))
    writer.png("textures/ui/panel.png", out)
    writer.json("textures/ui/panel.json", {
        "image": "panel.png", "size": [w, h],
        "insets": {"left": pad + r, "top": pad + r, "right": pad + r, "bottom": pad + r + lip},
        "content": {"left": pad + 24, "top": pad + 24, "right": pad + 24, "bottom": pad + lip + 24},
        "labelColor": colour_json(rgb("ink")),
    })

    # A recessed well for rows and tiles inside a panel: shaded at the top, lit at the bottom.
    w = h = 128
    r = 24
    well = rr(w, h, 2, 2, w - 2, h - 2, r)
    out = layer(well, mix(rgb("cream_rim"), rgb("cream"), 0.15))
    inner_shadow = np.clip(well - rr(w, h, 2, 8, w - 2, h + 4, r), 0, 1)
    out = over(out, layer(blur_alpha(inner_shadow, 2) * well, rgb("cream_shade"), 0.9))
    lit = np.clip(well - rr(w, h, 2, -2, w - 2, h - 5, r), 0, 1)
    out = over(out, layer(lit, (255, 255, 255), 0.8))
    writer.png("textures/ui/panel_inset.png", out)
    writer.json("textures/ui/panel_inset.json", {
        "image": "panel_inset.png", "size": [w, h],
        "insets": {"left": r + 4, "top": r + 4, "right": r + 4, "bottom": r + 4},
        "content": {"left": 14, "top": 12, "right": 14, "bottom": 10},
        "labelColor": colour_json(rgb("ink")),
    })


def recessed(w, h, r, colour, alpha):
    well = rr(w, h, 1, 1, w - 1, h - 1, r)
    out = layer(well, colour, alpha)
    top_shadow = np.clip(well - rr(w, h, 1, 6, w - 1, h + 4, r), 0, 1)
    out = over(out, layer(blur_alpha(top_shadow, 1.5) * well, (0, 0, 0), 0.35))
    bottom_lit = np.clip(well - rr(w, h, 1, -3, w - 1, h - 3, r), 0, 1)
    return over(out, layer(bottom_lit, (255, 255, 255), 0.35))


def make_pill_and_bar(writer):
    w, h = 160, 64
    writer.png("textures/ui/pill.png", recessed(w, h, 31, rgb("ink"), 0.62))
    writer.json("textures/ui/pill.json", {
        "image": "pill.png", "size": [w, h],
        "insets": {"left": 32, "top": 30, "right": 32, "bottom": 30},
        "content": {"left": 18, "top": 8, "right": 18, "bottom": 8},
        "labelColor": [1, 1, 1, 1],
        "note": "an icon (coin, key, star) overlaps the left end; the number sits right of it",
    })
    w, h, r = 128, 40, 19
    writer.png("textures/ui/progress_track.png", recessed(w, h, r, rgb("ink"), 0.5))
    writer.json("textures/ui/progress_track.json", {
        "image": "progress_track.png", "size": [w, h],
        "insets": {"left": r + 1, "top": r, "right": r + 1, "bottom": r},
        "content": {"left": 4, "top": 4, "right": 4, "bottom": 4},
        "note": "the fill is drawn inside the content box, its width the progress",
    })
    for name, top, bottom in (("green", "green", "green_dark"), ("gold", "gold", "gold_dark")):
        fh, fr = h - 8, r - 4
        face = face_layers(w, fh, (0, 0, w, fh), fr, mix(rgb(top), (255, 255, 255), 0.15), rgb(bottom),
                           gloss=0.35, rim_light=0.5)
        writer.png(f"textures/ui/progress_fill_{name}.png", face)
        writer.json(f"textures/ui/progress_fill_{name}.json", {
            "image": f"progress_fill_{name}.png", "size": [w, fh],
            "insets": {"left": fr + 1, "top": fr, "right": fr + 1, "bottom": fh - fr - 1},
        })


def make(writer):
    make_buttons(writer)
    make_panel(writer)
    make_pill_and_bar(writer)
