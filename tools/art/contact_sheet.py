"""One picture of all the generated art, with a few pieces put together as the game would
(a label on a button, an icon in the counter pill, balls in the truck with its counter)."""
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from common import ASSETS, ROOT, hex_rgb, PALETTE

FONT = os.path.join(ASSETS, "fonts", "Quicksand-Bold.ttf")
WIDTH = 1400
CONFETTI_TINTS = ["#ff5a6e", "#43a7f7", "#62c93a", "#ffd447", "#b072f0", "#ffa233"]


def load(rel):
    return Image.open(os.path.join(ASSETS, rel)).convert("RGBA")


def tint(img, colour):
    a = np.asarray(img).astype(np.float32)
    a[..., :3] *= np.array(colour, np.float32) / 255
    return Image.fromarray(a.astype(np.uint8), "RGBA")


def nine_slice(img, insets, w, h):
    L, T, R, B = insets["left"], insets["top"], insets["right"], insets["bottom"]
    sw, sh = img.size
    out = Image.new("RGBA", (w, h))
    xs = [(0, L, 0, L), (L, sw - R, L, w - R), (sw - R, sw, w - R, w)]
    ys = [(0, T, 0, T), (T, sh - B, T, h - B), (sh - B, sh, h - B, h)]
    for sx0, sx1, dx0, dx1 in xs:
        for sy0, sy1, dy0, dy1 in ys:
            if sx1 > sx0 and sy1 > sy0 and dx1 > dx0 and dy1 > dy0:
                out.alpha_composite(img.crop((sx0, sy0, sx1, sy1)).resize((dx1 - dx0, dy1 - dy0), Image.BILINEAR), (dx0, dy0))
    return out


def insets_of(rel):
    import json
    with open(os.path.join(ASSETS, rel)) as f:
        return json.load(f)


def make(written):
    sheet = Image.new("RGBA", (WIDTH, 2000), hex_rgb("#2b2438") + (255,))
    d = ImageDraw.Draw(sheet)
    title = ImageFont.truetype(FONT, 28)
    label = ImageFont.truetype(FONT, 22)
    small = ImageFont.truetype(FONT, 14)
    y = 16

    def heading(text):
        nonlocal y
        d.text((20, y), text, font=title, fill=(255, 255, 255))
        y += 44

    heading("Icons")
    names = [r for r, _ in written if r.startswith("textures/ui/icons/") and "@2x" not in r]
    d.rounded_rectangle([16, y, WIDTH - 16, y + 2 * 150], 24, fill=hex_rgb(PALETTE["blue_dark"]))
    for i, rel in enumerate(names):
        x0, y0 = 30 + (i % 12) * 112, y + 8 + (i // 12) * 150
        sheet.alpha_composite(load(rel).resize((96, 96), Image.LANCZOS), (x0, y0))
        d.text((x0 + 48, y0 + 104), os.path.basename(rel)[:-4], font=small, fill=(255, 255, 255), anchor="mt")
    y += 2 * 150 + 20

    heading("Buttons, panel, pill, progress (9-slice, drawn stretched)")
    d.rectangle([16, y, WIDTH - 16, y + 330], fill=(125, 196, 242))
    panel = nine_slice(load("textures/ui/panel.png"), insets_of("textures/ui/panel.json")["insets"], 420, 310)
    sheet.alpha_composite(panel, (26, y + 10))
    d.text((236, y + 50), "Level complete!", font=title, fill=hex_rgb(PALETTE["ink"]), anchor="mt")
    for k in range(3):
        sheet.alpha_composite(load("textures/ui/star_gold.png" if k < 2 else "textures/ui/star_empty.png"), (110 + k * 90, y + 90))
    x = 480
    for i, name in enumerate(("primary", "secondary", "warning", "neutral")):
        meta = insets_of(f"textures/ui/button_{name}.json")
        for pressed in (False, True):
            img = load(f"textures/ui/button_{name}{'_pressed' if pressed else ''}.png")
            bw, bh = 200, 100
            b = nine_slice(img, meta["insets"], bw, bh)
            bx, by = x + (i % 2) * 440 + (220 if pressed else 0), y + 10 + (i // 2) * 110
            sheet.alpha_composite(b, (bx, by))
            dy = meta["pressedOffsetY"] if pressed else 0
            text = {"primary": "PLAY", "secondary": "LEVELS", "warning": "RETRY", "neutral": "CLOSE"}[name]
            c = tuple(int(v * 255) for v in meta["labelColor"][:3])
            cx = bx + bw // 2
            cy = by + (meta["insets"]["top"] + bh - meta["insets"]["bottom"]) // 2 + dy
            d.text((cx, cy), text, font=label, fill=c, anchor="mm")
    pill = nine_slice(load("textures/ui/pill.png"), insets_of("textures/ui/pill.json")["insets"], 200, 60)
    for k, (icon, text) in enumerate((("textures/ui/coin_gold.png", "1,250"), ("textures/ui/key_gold.png", "3"))):
        px = 480 + k * 230
        sheet.alpha_composite(pill, (px, y + 240))
        sheet.alpha_composite(load(icon).resize((72, 72), Image.LANCZOS), (px - 14, y + 234))
        d.text((px + 120, y + 270), text, font=label, fill=(255, 255, 255), anchor="mm")
    track = nine_slice(load("textures/ui/progress_track.png"), insets_of("textures/ui/progress_track.json")["insets"], 380, 40)
    sheet.alpha_composite(track, (960, y + 250))
    fill = nine_slice(load("textures/ui/progress_fill_green.png"), insets_of("textures/ui/progress_fill_green.json")["insets"], 250, 32)
    sheet.alpha_composite(fill, (964, y + 254))
    y += 350

    heading("Balls (one per ball material), truck with its counter, coin, key, stars")
    d.rectangle([16, y, WIDTH - 16, y + 430], fill=(222, 190, 125))
    balls = [r for r, _ in written if r.startswith("textures/world/balls/")]
    for i, rel in enumerate(balls):
        sheet.alpha_composite(load(rel).resize((64, 64), Image.LANCZOS), (24 + (i % 20) * 68, y + 8 + (i // 20) * 68))
    ty = y + 160
    back, front = load("textures/world/truck/truck_back.png"), load("textures/world/truck/truck_front.png")
    meta = insets_of("textures/world/truck/truck.json")
    sheet.alpha_composite(back, (40, ty))
    ox, oy = meta["origin"]
    ppu = meta["pixelsPerUnit"]
    ball = load("textures/world/balls/BallGreen.png").resize((40, 40), Image.LANCZOS)
    for row in range(3):
        for col in range(9 - row):
            bx = 40 + ox + (-4.4 + col * 1.05 + row * 0.5) * ppu - 20
            by = ty + oy - (0.5 + row * 0.9) * ppu - 20
            sheet.alpha_composite(ball, (int(bx), int(by)))
    sheet.alpha_composite(front, (40, ty))
    x0, y0, x1, y1 = meta["counterBox"]["pixels"]
    d.text((40 + (x0 + x1) / 2, ty + (y0 + y1) / 2), "12 / 15", font=title,
           fill=tuple(int(v * 255) for v in meta["counterBox"]["textColor"][:3]), anchor="mm")
    sheet.alpha_composite(load("textures/world/truck/truck.png"), (500, ty))
    for k, rel in enumerate(("textures/ui/coin_gold.png", "textures/ui/key_gold.png", "textures/world/star.png",
                             "textures/ui/star_empty.png", "textures/world/truck/wheel.png")):
        sheet.alpha_composite(load(rel), (950 + (k % 3) * 130, ty + (k // 3) * 110))
    y += 450

    heading("Effects (tinted as the game would)")
    d.rectangle([16, y, WIDTH - 16, y + 150], fill=(60, 80, 120))
    x = 30
    fx = [r for r, _ in written if r.startswith("textures/world/fx/")]
    for i, rel in enumerate(fx):
        img = load(rel)
        if "confetti" in rel:
            img = tint(img, hex_rgb(CONFETTI_TINTS[i % 6])).resize((48, 48), Image.LANCZOS)
        elif "crumb" in rel:
            img = tint(img, (222, 188, 125)).resize((40, 40), Image.LANCZOS)
        sheet.alpha_composite(img, (x, y + 10 + (128 - img.height) // 2))
        x += img.width + 10
    y += 170

    heading("Themes: backdrop, soil with a dug tunnel (back wall and edge strips)")
    themes = sorted({os.path.basename(r).split("_")[0] for r, _ in written if r.startswith("textures/world/soil/")},
                    key=lambda n: ["desert", "canyon", "forest", "savanna", "quarry", "marsh"].index(n))
    for i, name in enumerate(themes):
        x0 = 20 + i * 228
        bd = load(f"textures/world/backdrops/{name}.png").resize((216, 384), Image.BILINEAR)
        soil = load(f"textures/world/soil/{name}_soil.png").crop((0, 0, 216, 200))
        tunnel = load(f"textures/world/soil/{name}_tunnel.png").crop((0, 0, 216, 56))
        edge = load(f"textures/world/soil/{name}_edge.png").crop((0, 0, 216, 32))
        bd.alpha_composite(soil, (0, 184))
        bd.alpha_composite(tunnel, (0, 250))
        bd.alpha_composite(edge.rotate(180), (0, 250 - 32))
        bd.alpha_composite(edge, (0, 306))
        sheet.alpha_composite(bd, (x0, y))
        d.text((x0 + 108, y + 392), name, font=label, fill=(255, 255, 255), anchor="mt")
    y += 430
    return sheet.crop((0, 0, WIDTH, y))


def save(written):
    path = os.path.join(ROOT, "docs", "art_contact_sheet.png")
    make(written).save(path, optimize=True)
    return path
