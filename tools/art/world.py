"""Balls (one per ball material), the truck in layers, the coloured coin, key and star sprites."""
import glob
import json
import math
import os

import numpy as np
from PIL import Image

from common import (ASSETS, SS, Mask, blur_alpha, empty, float_rgb, layer, mix, over, rgb,
                    to_image)
from icons import star_points
from ui import face_layers, rr

BALL_SIZE, BALL_RADIUS = 96, 38  # disc centred in the canvas; the rest holds the soft shadow
LIGHT = np.array([-0.45, -0.62, 0.64])
LIGHT = LIGHT / np.linalg.norm(LIGHT)


def lit_disc(size, radius, base, gloss=0.85, cx=None, cy=None):
    """A shaded sphere: wrapped diffuse light from the top left, a darker rim, a gloss oval."""
    n = size * SS
    cx = (cx if cx is not None else size / 2) * SS
    cy = (cy if cy is not None else size / 2) * SS
    ys, xs = np.mgrid[0:n, 0:n].astype(np.float32) + 0.5
    nx, ny = (xs - cx) / (radius * SS), (ys - cy) / (radius * SS)
    r2 = nx * nx + ny * ny
    inside = (r2 <= 1.0).astype(np.float32)
    nz = np.sqrt(np.clip(1 - r2, 0, 1))
    diffuse = np.clip((nx * LIGHT[0] + ny * LIGHT[1] + nz * LIGHT[2] + 0.35) / 1.35, 0, 1)
    base = np.array(base, np.float32)
    dark = base * np.array([0.55, 0.52, 0.62])  # shade leans cool, as outdoor light does
    light = base + (255 - base) * 0.28
    t = diffuse[..., None]
    col = np.where(t < 0.7, dark + (base - dark) * (t / 0.7), base + (light - base) * ((t - 0.7) / 0.3))
    # light bounced from the ground brightens the lower rim a little
    bounce = np.clip(ny, 0, 1) ** 3 * np.clip(r2 * 1.2 - 0.3, 0, 1)
    col = col + (base - col) * bounce[..., None] * 0.6
    # a thin darker outline keeps the ball readable on soil of a similar colour
    edge = np.clip((np.sqrt(r2) - 0.93) / 0.07, 0, 1)[..., None]
    col = col + (base * 0.5 - col) * edge
    gx, gy = (nx + 0.36) / 0.34, (ny + 0.42) / 0.22
    oval = np.clip(1 - (gx * gx + gy * gy), 0, 1) ** 0.8 * gloss
    col = col + (255 - col) * oval[..., None]
    out = np.zeros((n, n, 4), np.float32)
    out[..., :3] = col
    out[..., 3] = inside * 255
    img = to_image(out).resize((size, size), Image.BOX)
    return np.asarray(img, dtype=np.float32)


def contact_shadow(size, radius, dx=3, dy=5, blur=3.0, alpha=0.38):
    m = Mask(size, size)
    c = size / 2
    m.ellipse(c - radius + dx, c - radius * 0.9 + dy, c + radius + dx, c + radius * 0.95 + dy)
    return layer(blur_alpha(m.array(), blur), rgb("shadow"), alpha)


def ball_sprite(base, gloss=0.85):
    shadow = contact_shadow(BALL_SIZE, BALL_RADIUS)
    return over(shadow, lit_disc(BALL_SIZE, BALL_RADIUS, base, gloss))


def material_colour(path):
    with open(path) as f:
        mat = json.load(f)
    colour = float_rgb(mat["colors"]["_Color"])
    gloss = mat.get("floats", {}).get("_Glossiness", 0.5)
    return colour, gloss


def make_balls(writer):
    table = {}
    sources = sorted(glob.glob(os.path.join(ASSETS, "materials/sandrun/Ball*.json")))
    sources += [os.path.join(ASSETS, "materials/sandrun/LargeBall.json")]
    sources += sorted(glob.glob(os.path.join(ASSETS, "materials/shop/Ball*.json")))
    for path in sources:
        folder = os.path.basename(os.path.dirname(path))
        name = os.path.splitext(os.path.basename(path))[0]
        colour, gloss = material_colour(path)
        rel = f"textures/world/balls/{name}.png" if folder == "sandrun" else f"textures/world/balls/shop/{name}.png"
        writer.png(rel, ball_sprite(colour, 0.55 + 0.4 * gloss))
        table[f"{folder}/{name}"] = rel.split("textures/world/balls/")[1]
    writer.png("textures/world/balls/BallWhite.png", ball_sprite((236, 236, 236), 0.75))
    writer.json("textures/world/balls/balls.json", {
        "size": BALL_SIZE, "center": [BALL_SIZE / 2, BALL_SIZE / 2], "radius": BALL_RADIUS,
        "note": "scale so that radius pixels match the ball's radius; BallWhite is for tinting",
        "byMaterial": table,
    })


# The truck is drawn in world units (24 px each) so its parts line up with the template's colliders.
PX = 24
X0, Y_TOP = -7.0, 3.8
TRUCK_W, TRUCK_H = 416, 176


def P(x, y):
    return ((x - X0) * PX, (Y_TOP - y) * PX)


def box(x0, y0, x1, y1):
    a, b = P(x0, y1), P(x1, y0)
    return (a[0], a[1], b[0], b[1])


def shape(x0, y0, x1, y1, r):
    return rr(TRUCK_W, TRUCK_H, *box(x0, y0, x1, y1), r * PX)


def poly_mask(pts, round_r=0.0):
    m = Mask(TRUCK_W, TRUCK_H)
    p = [P(x, y) for x, y in pts]
    if round_r:
        m.rounded_poly(p, round_r * PX)
    else:
        m.poly(p)
    return m.array()


def wheel_layers(w, h, cx, cy, r):
    m = Mask(w, h)
    m.circle(cx, cy, r)
    out = layer(m.array(), (47, 43, 54))
    m = Mask(w, h)
    m.circle(cx, cy, r * 0.56)
    out = over(out, layer(m.array(), (190, 192, 204)))
    m = Mask(w, h)
    m.circle(cx - r * 0.06, cy - r * 0.08, r * 0.5)
    out = over(out, layer(m.array(), (226, 228, 236)))
    m = Mask(w, h)
    m.circle(cx, cy, r * 0.2)
    out = over(out, layer(m.array(), (120, 122, 136)))
    for i in range(5):
        a = math.radians(90 + 72 * i)
        m = Mask(w, h)
        m.circle(cx + math.cos(a) * r * 0.36, cy - math.sin(a) * r * 0.36, r * 0.06)
        out = over(out, layer(m.array(), (120, 122, 136)))
    return out


def make_truck(writer):
    body = float_rgb(json.load(open(os.path.join(ASSETS, "materials/sandrun/Truck.json")))["colors"]["_Color"])
    body_light = mix(body, (255, 255, 255), 0.25)
    body_dark = tuple(c * 0.72 for c in body)
    body_lip = tuple(c * 0.55 for c in body)
    chassis = (88, 86, 100)
    w, h = TRUCK_W, TRUCK_H

    back = empty(w, h)
    back = over(back, layer(shape(-5.6, -0.5, 5.6, 3.3, 0.2), mix(body_dark, (40, 30, 40), 0.35)))
    for x in (-2.8, 0.0, 2.8):
        back = over(back, layer(shape(x - 0.12, -0.5, x + 0.12, 3.3, 0.1), mix(body_dark, (40, 30, 40), 0.5)))

    front = empty(w, h)
    front = over(front, layer(blur_alpha(shape(-6.6, -2.3, 9.6, -1.6, 0.3), 3), (30, 20, 40), 0.3))
    front = over(front, layer(shape(-6.4, -1.9, 9.3, -0.9, 0.25), chassis))
    # cab: body, slanted window, door seam, headlight, bumper
    cab_pts = [(5.9, -1.6), (9.4, -1.6), (9.4, 0.7), (8.7, 2.5), (5.9, 2.5)]
    front = over(front, layer(poly_mask(cab_pts, 0.28), body_lip))
    cab_face = poly_mask([(6.0, -1.3), (9.25, -1.3), (9.25, 0.75), (8.6, 2.38), (6.0, 2.38)], 0.22)
    shading = face_layers(w, h, box(6.0, -1.3, 9.25, 2.38), 0.3 * PX, body_light, body)
    shading[..., 3] *= cab_face
    front = over(front, shading)
    glass = poly_mask([(7.05, 0.75), (8.95, 0.75), (8.45, 2.05), (7.05, 2.05)], 0.12)
    front = over(front, layer(glass, (120, 200, 240)))
    gleam = poly_mask([(7.35, 0.9), (7.75, 0.9), (8.2, 1.9), (7.8, 1.9)])
    front = over(front, layer(gleam * glass, (255, 255, 255), 0.6))
    front = over(front, layer(shape(6.85, -1.1, 6.97, 2.1, 0.05), body_dark))
    front = over(front, layer(shape(7.2, 0.1, 7.8, 0.32, 0.1), body_dark))
    front = over(front, layer(shape(9.05, -0.5, 9.45, 0.1, 0.15), (255, 244, 200)))
    front = over(front, layer(shape(8.9, -1.5, 9.7, -0.95, 0.2), (200, 202, 214)))
    # the bed: posts at each side, a low front wall carrying the counter plate
    for x0 in (-6.0, 5.0):
        front = over(front, layer(shape(x0, -1.0, x0 + 1.0, 3.5, 0.3), body_lip))
        post = face_layers(w, h, box(x0 + 0.08, -0.9, x0 + 0.92, 3.42), 0.26 * PX, body_light, body)
        front = over(front, post)
    front = over(front, layer(shape(-6.0, -1.2, 6.0, 1.05, 0.3), body_lip))
    front = over(front, face_layers(w, h, box(-5.92, -1.0, 5.92, 0.97), 0.26 * PX, body_light, body))
    plate = (-3.7, -0.82, 3.7, 0.78)
    front = over(front, layer(shape(plate[0], plate[1] - 0.08, plate[2], plate[3], 0.36), body_lip, 0.8))
    front = over(front, layer(shape(*plate, 0.36), (255, 252, 244)))
    for x in (-4.8, 4.8):
        m = Mask(w, h)
        m.circle(*P(x, -0.02), 0.16 * PX)
        front = over(front, layer(m.array(), body_dark))
    # mudguards and wheels
    wheel_r = 1.15
    wheels = [(-3.6, -1.95), (3.2, -1.95), (7.6, -1.95)]
    for x, y in wheels:
        m = Mask(w, h)
        cx, cy = P(x, y)
        m.arc(cx, cy, (wheel_r + 0.22) * PX, 180, 360, 0.32 * PX)
        front = over(front, layer(m.array(), body_lip))
    for x, y in wheels:
        cx, cy = P(x, y)
        front = over(front, wheel_layers(w, h, cx, cy, wheel_r * PX))

    full = over(back, front)
    writer.png("textures/world/truck/truck_back.png", back)
    writer.png("textures/world/truck/truck_front.png", front)
    writer.png("textures/world/truck/truck.png", full)
    wsize = 64
    writer.png("textures/world/truck/wheel.png", wheel_layers(wsize, wsize, wsize / 2, wsize / 2, wsize / 2 - 1))
    px_box = [round(v, 1) for v in box(*plate)]
    writer.json("textures/world/truck/truck.json", {
        "size": [w, h],
        "pixelsPerUnit": PX,
        "origin": [round(P(0, 0)[0], 1), round(P(0, 0)[1], 1)],
        "layers": {"back": "truck_back.png", "front": "truck_front.png",
                   "note": "balls in the bed are drawn between back and front; truck.png is both"},
        "counterBox": {"pixels": px_box, "units": list(plate), "textColor": [0.231, 0.184, 0.29, 1]},
        "wheels": [{"units": [x, y], "pixels": [round(v, 1) for v in P(x, y)], "radiusUnits": wheel_r}
                   for x, y in wheels],
        "wheelImage": "wheel.png",
    })


def make_coin_key_star(writer):
    s = 96
    m = Mask(s, s)
    m.circle(48, 50, 42)
    out = layer(blur_alpha(m.array(), 2), rgb("shadow"), 0.3)
    rim = lit_disc(s, 42, rgb("gold_dark"), 0.5, 48, 46)
    out = over(out, rim)
    out = over(out, lit_disc(s, 33, rgb("gold"), 0.6, 48, 46))
    m = Mask(s, s)
    m.poly(star_points(48, 47, 20, 9))
    star_mask = m.array()
    m2 = Mask(s, s)
    m2.poly(star_points(48, 49, 20, 9))
    out = over(out, layer(m2.array(), rgb("gold_lip"), 0.7))
    out = over(out, layer(star_mask, mix(rgb("gold"), (255, 255, 255), 0.45)))
    writer.png("textures/ui/coin_gold.png", out)

    star = bevel_star(96, rgb("gold"), rgb("gold_dark"), rgb("gold_lip"))
    writer.png("textures/world/star.png", star)
    writer.png("textures/ui/star_gold.png", star)
    writer.png("textures/ui/star_empty.png", bevel_star(96, (214, 205, 190), (180, 170, 156), (140, 130, 118)))

    m = Mask(s, s, 128)
    from icons import key as key_glyph
    key_glyph(m)
    glyph = m.array()
    out = layer(np.roll(blur_alpha(glyph, 2), 3, axis=0), rgb("shadow"), 0.3)
    out = over(out, layer(np.roll(glyph, 3, axis=0), rgb("gold_lip")))
    grad = layer(glyph, (0, 0, 0))
    from common import vgradient
    grad[..., :3] = vgradient(s, s, mix(rgb("gold"), (255, 255, 255), 0.3), rgb("gold_dark"), 0.25, 0.75)
    out = over(out, grad)
    writer.png("textures/ui/key_gold.png", out)


def bevel_star(s, light, mid, lip):
    """A star with ten facets, each shaded by how it faces the light."""
    c = s / 2
    pts = star_points(c, c + 2, s * 0.46, s * 0.22)
    out = empty(s, s)
    m = Mask(s, s)
    m.rounded_poly(pts, 2.5)
    outline = m.array()
    out = over(out, layer(blur_alpha(np.roll(outline, 3, axis=0), 2), rgb("shadow"), 0.3))
    out = over(out, layer(outline, lip))
    inner = star_points(c, c + 1, s * 0.42, s * 0.2)
    for i in range(10):
        a, b = inner[i], inner[(i + 1) % 10]
        m = Mask(s, s)
        m.poly([(c, c + 1), a, b])
        mx, my = (a[0] + b[0]) / 2 - c, (a[1] + b[1]) / 2 - c
        facing = (-(mx * 0.6) - my * 0.8) / math.hypot(mx, my)
        col = mix(mid, mix(light, (255, 255, 255), 0.35), np.clip(0.5 + 0.5 * facing, 0, 1))
        out = over(out, layer(m.array(), col))
    return out


# The ball bag: a tied burlap sack whose round body fills the bag's circle collider (radius 2).
BAG_W, BAG_H, BAG_PPU = 128, 144, 25
BAG_CX, BAG_CY, BAG_R = 64, 86, 50  # the body's centre and radius, pixels from the top left


def make_bag(writer):
    colour, _ = material_colour(os.path.join(ASSETS, "materials/sandrun/Bag.json"))
    wide = BAG_H  # lit_disc draws on a square canvas; the sack is cropped from its middle
    pad = (wide - BAG_W) // 2
    body = lit_disc(wide, BAG_R, colour, gloss=0.18, cx=BAG_CX + pad, cy=BAG_CY)[:, pad:pad + BAG_W]
    # woven cloth: a fine over-and-under grid darkens and lightens the threads
    ys, xs = np.mgrid[0:BAG_H, 0:BAG_W].astype(np.float32)
    weave = 1 + 0.07 * np.sin(xs * 1.9) * np.sin(ys * 1.9) - 0.05 * (np.sin(xs * 0.95 + ys * 0.95) > 0.6)
    body[..., :3] *= weave[..., None]
    out = empty(BAG_W, BAG_H)
    shadow = Mask(BAG_W, BAG_H)
    shadow.ellipse(BAG_CX - BAG_R + 4, BAG_CY - BAG_R * 0.86 + 7, BAG_CX + BAG_R + 4, BAG_CY + BAG_R + 5)
    out = over(out, layer(blur_alpha(shadow.array(), 3.5), rgb("shadow"), 0.35))
    # the gathered neck and the cloth flaring above the tie
    cloth = mix(colour, (255, 255, 255), 0.12)
    neck = Mask(BAG_W, BAG_H)
    neck.rounded_poly([(42, 12), (53, 24), (64, 6), (75, 24), (86, 12), (80, 34), (48, 34)], 3)
    neck.poly([(50, 30), (78, 30), (86, 46), (42, 46)])
    out = over(out, layer(neck.array(), mix(colour, (0, 0, 0), 0.2)))
    out = over(out, body)
    flaps = Mask(BAG_W, BAG_H)
    flaps.rounded_poly([(44, 14), (54, 25), (64, 9), (74, 25), (84, 14), (79, 32), (49, 32)], 2.5)
    out = over(out, layer(flaps.array(), cloth))
    folds = Mask(BAG_W, BAG_H)
    for x0, x1 in ((54, 56), (64, 64), (74, 72)):
        folds.stroke([(x0, 16), (x1, 31)], 1.6)
    out = over(out, layer(folds.array(), mix(colour, (0, 0, 0), 0.35), 0.7))
    # the rope tie, with a lit upper edge
    rope_dark, rope = (122, 82, 40), (214, 172, 98)
    tie = Mask(BAG_W, BAG_H)
    tie.rrect(45, 30, 83, 40, 5)
    out = over(out, layer(tie.array(), rope_dark))
    tie_face = Mask(BAG_W, BAG_H)
    tie_face.rrect(46, 30.5, 82, 37.5, 4)
    out = over(out, layer(tie_face.array(), rope))
    twist = Mask(BAG_W, BAG_H)
    for x in range(50, 80, 6):
        twist.stroke([(x, 31.5), (x + 3, 37)], 1.2)
    out = over(out, layer(twist.array(), rope_dark, 0.55))
    # a cream patch showing three balls: the bag holds balls
    patch = Mask(BAG_W, BAG_H)
    patch.circle(BAG_CX, BAG_CY + 4, 21)
    out = over(out, layer(patch.array(), mix(rgb("cream_shade"), colour, 0.25)))
    patch_face = Mask(BAG_W, BAG_H)
    patch_face.circle(BAG_CX, BAG_CY + 4, 18.5)
    out = over(out, layer(patch_face.array(), rgb("cream")))
    stitches = Mask(BAG_W, BAG_H)
    for k in range(16):
        a = math.radians(k * 22.5 + 6)
        r0, r1 = 19.8, 19.8
        stitches.stroke([(BAG_CX + r0 * math.cos(a), BAG_CY + 4 + r0 * math.sin(a)),
                         (BAG_CX + r1 * math.cos(a + 0.2), BAG_CY + 4 + r1 * math.sin(a + 0.2))], 1.3)
    out = over(out, layer(stitches.array(), mix(colour, (0, 0, 0), 0.3), 0.8))
    for (dx, dy, c) in ((-7, 7, (232, 72, 72)), (7, 7, (70, 140, 235)), (0, -5, (98, 201, 58))):
        ball = lit_disc(BAG_W, 7, c, 0.8, cx=BAG_CX + dx, cy=BAG_CY + 4 + dy)[:BAG_H]
        if ball.shape[0] < BAG_H:
            ball = np.concatenate([ball, np.zeros((BAG_H - ball.shape[0], BAG_W, 4), np.float32)])
        out = over(out, ball)
    writer.png("textures/world/bag.png", out)
    writer.json("textures/world/bag.json", {
        "pixelsPerUnit": BAG_PPU,
        "pivot": [BAG_CX / BAG_W, 1 - BAG_CY / BAG_H],
        "note": "the body's circle, radius 2 units, is centred on the pivot",
    })


def make(writer):
    make_balls(writer)
    make_bag(writer)
    make_truck(writer)
    make_coin_key_star(writer)
