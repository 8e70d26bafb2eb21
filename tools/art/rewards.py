"""The lucky wheel: its face (eight segments labelled from the wheel table in
assets/rewards/reward_lists.json, so the art always shows the prizes the draw pays), the hub and
the pointer; and the coin roll's six-segment face, labelled from the roll table the same way.

Segment k comes to rest under the pointer (at the top) when the wheel has turned u degrees
counter-clockwise, for u in 45k..45k+45; on the face it spans the angles 90-45(k+1) .. 90-45k
counted counter-clockwise from the right. The roll's slot s (1..6) comes to rest under the pointer
when the face has turned 60s degrees clockwise: on the face it is centred at 90 + 60s degrees.
"""
import json
import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

import common
from common import Mask, layer, over, empty, rgb, to_image, blur_alpha

SIZE = 768
FONT = os.path.join(common.ASSETS, "fonts", "Quicksand-Bold.ttf")
# Segment colours, alternating warm and cool, rare segments gold.
FILLS = [rgb("orange"), rgb("blue"), rgb("green"), rgb("orange_dark"), rgb("blue_dark"),
         rgb("green_dark")]


def reward_lists():
    with open(os.path.join(common.ASSETS, "rewards", "reward_lists.json"), encoding="utf-8") as f:
        return json.load(f)


def wheel_table():
    return reward_lists()["wheel"]["segments"]


def segment_label(seg, rare=True):
    if not rare:
        seg = dict(seg, prize="coins")
    if seg["prize"] == "vehicle":
        return "RARE", "vehicle"
    if seg["prize"] == "ball":
        return "RARE", "ball"
    return (f"{seg['coins']}" if seg["coins"] else "TRY"), ("coins" if seg["coins"] else "again")


def face(rare=True):
    """The eight segments; without `rare` (the coasting wheel's face) a rare segment shows the
    coins it pays there."""
    c, r = SIZE / 2, SIZE / 2 - 14
    out = empty(SIZE, SIZE)
    rim = Mask(SIZE, SIZE)
    rim.circle(c, c, r + 10)
    shadow = blur_alpha(rim.array(), 8)
    out = over(out, layer(shadow, rgb("shadow"), 0.35))
    out = over(out, layer(rim.array(), rgb("gold_lip")))
    segments = wheel_table()
    for k, seg in enumerate(segments):
        # Screen angles run clockwise from the right (y down): math angle a is screen angle -a.
        a_hi, a_lo = 90 - 45 * k, 90 - 45 * (k + 1)
        pts = [(c, c)] + [(c + r * math.cos(math.radians(a)), c - r * math.sin(math.radians(a)))
                          for a in np.linspace(a_lo, a_hi, 40)]
        m = Mask(SIZE, SIZE)
        m.poly(pts)
        gold = rare and seg["prize"] != "coins"
        colour = rgb("gold") if gold else FILLS[k % len(FILLS)]
        out = over(out, layer(m.array(), colour))
    lines = Mask(SIZE, SIZE)
    for k in range(8):
        a = math.radians(90 - 45 * k)
        lines.stroke([(c, c), (c + r * math.cos(a), c - r * math.sin(a))], 6)
    lines.arc(c, c, r, 0, 360, 10)
    out = over(out, layer(lines.array(), rgb("cream")))
    img = to_image(out)
    font_big = ImageFont.truetype(FONT, 58)
    font_small = ImageFont.truetype(FONT, 34)
    for k, seg in enumerate(segments):
        big, small = segment_label(seg, rare)
        gold = rare and seg["prize"] != "coins"
        centre = 90 - 45 * k - 22.5
        tile = Image.new("RGBA", (300, 130), (0, 0, 0, 0))
        d = ImageDraw.Draw(tile)
        ink = rgb("ink") if gold else (255, 255, 255)
        d.text((150, 45), big, font=font_big, fill=ink + (255,), anchor="mm",
               stroke_width=0 if gold else 3, stroke_fill=rgb("ink") + (255,))
        d.text((150, 100), small, font=font_small, fill=ink + (255,), anchor="mm",
               stroke_width=0 if gold else 2, stroke_fill=rgb("ink") + (255,))
        # Read from the rim inwards: the text's top faces outwards.
        turned = tile.rotate(centre - 90, resample=Image.BICUBIC, expand=True)
        dist = r * 0.64
        x = c + dist * math.cos(math.radians(centre)) - turned.width / 2
        y = c - dist * math.sin(math.radians(centre)) - turned.height / 2
        img.alpha_composite(turned, (int(round(x)), int(round(y))))
    return img


def roll_face():
    c, r = SIZE / 2, SIZE / 2 - 14
    out = empty(SIZE, SIZE)
    rim = Mask(SIZE, SIZE)
    rim.circle(c, c, r + 10)
    out = over(out, layer(blur_alpha(rim.array(), 8), rgb("shadow"), 0.35))
    out = over(out, layer(rim.array(), rgb("gold_lip")))
    segments = reward_lists()["roll"]["segments"]
    # Alternating so that neighbours on the face differ, whatever the slots' order in the table.
    fills = [rgb("blue"), rgb("orange"), rgb("green"), rgb("blue_dark"), rgb("orange_dark"),
             rgb("green_dark")]
    for seg in segments:
        centre = 90 + 60 * seg["slot"]
        pts = [(c, c)] + [(c + r * math.cos(math.radians(a)), c - r * math.sin(math.radians(a)))
                          for a in np.linspace(centre - 30, centre + 30, 40)]
        m = Mask(SIZE, SIZE)
        m.poly(pts)
        out = over(out, layer(m.array(), fills[seg["slot"] - 1]))
    lines = Mask(SIZE, SIZE)
    for k in range(6):
        a = math.radians(120 + 60 * k)
        lines.stroke([(c, c), (c + r * math.cos(a), c - r * math.sin(a))], 6)
    lines.arc(c, c, r, 0, 360, 10)
    out = over(out, layer(lines.array(), rgb("cream")))
    img = to_image(out)
    font_big = ImageFont.truetype(FONT, 64)
    font_small = ImageFont.truetype(FONT, 36)
    for seg in segments:
        centre = 90 + 60 * seg["slot"]
        tile = Image.new("RGBA", (300, 140), (0, 0, 0, 0))
        d = ImageDraw.Draw(tile)
        d.text((150, 48), str(seg["coins"]), font=font_big, fill=(255, 255, 255, 255),
               anchor="mm", stroke_width=3, stroke_fill=rgb("ink") + (255,))
        d.text((150, 108), "coins", font=font_small, fill=(255, 255, 255, 255), anchor="mm",
               stroke_width=2, stroke_fill=rgb("ink") + (255,))
        turned = tile.rotate(centre - 90, resample=Image.BICUBIC, expand=True)
        dist = r * 0.62
        x = c + dist * math.cos(math.radians(centre)) - turned.width / 2
        y = c - dist * math.sin(math.radians(centre)) - turned.height / 2
        img.alpha_composite(turned, (int(round(x)), int(round(y))))
    return img


def hub():
    s = 256
    m = Mask(s, s)
    m.circle(s / 2, s / 2, s / 2 - 8)
    out = over(empty(s, s), layer(blur_alpha(m.array(), 5), rgb("shadow"), 0.4))
    out = over(out, layer(m.array(), rgb("gold_lip")))
    inner = Mask(s, s)
    inner.circle(s / 2, s / 2 - 4, s / 2 - 22)
    out = over(out, layer(inner.array(), rgb("gold")))
    star = Mask(s, s)
    import icons
    star.poly(icons.star_points(s / 2, s / 2, 60, 26))
    out = over(out, layer(star.array(), rgb("cream")))
    return to_image(out)


def pointer():
    w, h = 200, 240
    m = Mask(w, h)
    m.rounded_poly([(30, 40), (170, 40), (100, 220)], 18)
    m.circle(100, 62, 48)
    out = over(empty(w, h), layer(blur_alpha(m.array(), 6), rgb("shadow"), 0.4))
    out = over(out, layer(m.array(), rgb("orange_lip")))
    inner = Mask(w, h)
    inner.rounded_poly([(48, 52), (152, 52), (100, 190)], 12)
    inner.circle(100, 62, 34)
    out = over(out, layer(inner.array(), rgb("orange")))
    dot = Mask(w, h)
    dot.circle(100, 62, 14)
    out = over(out, layer(dot.array(), rgb("cream")))
    return to_image(out)


def make(writer):
    writer.png("textures/ui/wheel.png", face())
    writer.png("textures/ui/wheel_hub.png", hub())
    writer.png("textures/ui/wheel_pointer.png", pointer())
    writer.png("textures/ui/coasting_wheel.png", face(rare=False))
    writer.png("textures/ui/roll_wheel.png", roll_face())
