#!/usr/bin/env python3
"""Writes the shop's data files from the table below: shop/catalogue.json, one material per ball
skin colour (materials/shop/), one model template per vehicle (templates/vehicles/) and the HUD's
shop panels (templates/ShopPanels.json). Run from anywhere:

    python3 assets/shop/make_shop.py            # writes every file
    python3 assets/shop/make_shop.py --check    # writes nothing; exit 1 naming each stale file
"""
import os
import sys

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(os.path.dirname(ASSETS), "tools", "asset_data"))
from ui_kit import dump, ui, text, main, INK, MUTED_INK, WHITE, CHECK_GREEN  # noqa: E402
# Prices follow the level awards: a won level pays some 20 to 60 coins with the first vehicle, so
# the cheap skins come within a few levels and the dearest vehicle near the end of the levels.
# name, price, videos, unlock level, rare, random turn, colours (r, g, b, gloss)
BALLS = [
    ("Sand", 0, 0, 0, False, False, [(0.93, 0.78, 0.45, 0.2)]),
    ("Ruby", 0, 0, 0, False, False, [(0.85, 0.12, 0.18, 0.6)]),
    ("Lime", 0, 0, 0, False, False, [(0.55, 0.85, 0.2, 0.4)]),
    ("Sky", 150, 0, 0, False, False, [(0.35, 0.7, 0.98, 0.4)]),
    ("Sun", 250, 0, 0, False, False, [(1.0, 0.82, 0.1, 0.5)]),
    ("Grape", 0, 2, 0, False, False, [(0.5, 0.2, 0.7, 0.5)]),
    ("Candy", 400, 0, 0, False, True, [(1.0, 0.45, 0.7, 0.3), (1.0, 1.0, 1.0, 0.3)]),
    ("Ocean", 0, 3, 0, False, False, [(0.05, 0.35, 0.65, 0.7)]),
    ("Mint", 1, 0, 5, False, False, [(0.6, 0.95, 0.8, 0.3)]),
    ("Coal", 600, 0, 0, False, True, [(0.12, 0.12, 0.14, 0.1)]),
    ("Copper", 1, 0, 12, False, False, [(0.72, 0.45, 0.2, 0.8)]),
    ("Pearl", 0, 3, 0, False, False, [(0.95, 0.93, 0.88, 0.9)]),
    ("Rainbow", 900, 0, 0, False, True,
     [(0.9, 0.1, 0.1, 0.5), (1.0, 0.6, 0.0, 0.5), (0.2, 0.8, 0.2, 0.5), (0.2, 0.4, 1.0, 0.5)]),
    ("Gold", -1, 0, 0, True, False, [(1.0, 0.84, 0.0, 1.0)]),
    ("Crystal", 1200, 0, 0, False, True, [(0.75, 0.95, 1.0, 1.0)]),
    ("Lava", 1, 0, 20, False, True, [(1.0, 0.3, 0.0, 0.6), (0.4, 0.05, 0.0, 0.3)]),
    ("Galaxy", -1, 0, 0, True, True, [(0.15, 0.05, 0.35, 0.8), (0.9, 0.9, 1.0, 0.8)]),
    ("Ice", 0, 5, 0, False, False, [(0.85, 0.97, 1.0, 0.9)]),
]

# name, price, videos, rare, reward factor, body colour, cab colour, wheel size
VEHICLES = [
    ("Dumper", 0, 0, False, 1.0, (0.95, 0.6, 0.1), (0.3, 0.3, 0.3), 1.0),
    ("Pickup", 600, 0, False, 1.2, (0.2, 0.5, 0.9), (0.9, 0.9, 0.9), 1.0),
    ("Tractor", 0, 4, False, 1.5, (0.2, 0.7, 0.25), (0.9, 0.8, 0.1), 1.6),
    ("Hauler", 1500, 0, False, 2.0, (0.8, 0.1, 0.1), (0.2, 0.2, 0.25), 1.2),
    ("Monster", 2500, 0, False, 2.5, (0.5, 0.1, 0.6), (0.1, 0.1, 0.1), 2.0),
    ("GoldRover", -1, 0, True, 3.0, (1.0, 0.84, 0.0), (0.9, 0.9, 0.9), 1.3),
]


def material(rgb, gloss):
    return {"format": "kavro-material", "version": 1, "shader": "Standard",
            "colors": {"_Color": [rgb[0], rgb[1], rgb[2], 1]}, "floats": {"_Glossiness": gloss}}


def picture(sprite, colour):
    """A tinted picture that lets touches through to the entry's button."""
    return {"type": "Image", "sprite": sprite, "color": list(colour), "preserveAspect": True,
            "raycastTarget": False}


def entry(kind, n, path, videos, picture_object):
    """One shop entry on the inset tile: 0 selection check, 1 locked part, 2 owned mark, then the
    picture (a ball) or the reward label with the picture under it (a vehicle), which the shop
    finds as the entry's last child."""
    ball = kind == "BallCommodity"
    button_msg = "BuyTheBall" if ball else "BuyTheCar"
    ads_msg = "AdsGetBall" if ball else "AdsGetCar"
    # The shop shows the coin only while the price is in coins.
    price_tag = ui("PriceTag", children=[
        ui("Price", [text("", 44)], pos=(30, 0), size=(220, 64)),
        ui("Coin", [picture("ui/coin_gold", WHITE)], pos=(-95, 0), size=(56, 56)),
    ], pos=(0, 14), size=(300, 70))
    locked = [price_tag]
    if videos:
        locked.append(ui("Video", [{"type": "Image", "color": [0.2, 0.6, 1, 1]},
                                   {"type": "Button", "onClick": [{"target": path, "method": ads_msg}]}],
                         [ui("Label", [text("Watch", 30, WHITE)])], pos=(0, 60), size=(120, 40)))
    children = [
        ui("Selected", [{"type": "Image", "color": CHECK_GREEN, "sprite": "ui/icons/check@2x"}],
           active=False, pos=(262, 40), size=(60, 60)),
        ui("Locked", children=locked, pos=(140, 0)),
        ui("Owned", [{"type": "Image", "color": [1, 1, 1, 0.15], "raycastTarget": False}],
           active=False, size=(0, 0), stretch=True),
    ]
    if ball:
        children.append(picture_object)
    else:
        children.append(ui("Reward", [text("", 30, MUTED_INK)], [picture_object],
                           pos=(140, -50), size=(320, 40)))
    return ui(f"{'Ball' if ball else 'Car'}{n}",
              [{"type": "Image", "color": WHITE, "sprite": "ui/panel_inset"},
               {"type": "Button", "onClick": [{"target": path, "method": button_msg}]},
               {"type": kind, "myCount": n, "priceUI": path + "/Locked/PriceTag/Price"}],
              children, size=(160, 160))


def ball_entry(n, ball):
    colour = ball[6][0][:3]
    art = ui("Picture", [picture("world/balls/BallWhite", list(colour) + [1])], pos=(-180, 0),
             size=(130, 130))
    return entry("BallCommodity", n, f"ShopBall/Scroll/BallContent/Ball{n}", ball[2], art)


def car_entry(n, vehicle):
    # The truck picture wears the body colour halfway to white, so it reads on the light tile.
    tint = [(c + 1) / 2 for c in vehicle[5]] + [1]
    art = ui("Picture", [picture("world/truck/truck", tint)], pos=(-320, 50), size=(230, 110))
    return entry("CarCommodity", n, f"ShopMain/CarContent/Car{n}", vehicle[2], art)


def scroll_list(path, content, entries, spacing):
    """A list taller than its panel: a viewport under the title that clips the entries and
    scrolls them with a drag (one that begins on an entry too; a drag never buys)."""
    pad = 10
    height = len(entries) * 160 + (len(entries) - 1) * spacing + 2 * pad
    column = ui(content, [{"type": "VerticalLayoutGroup", "spacing": spacing,
                           "padding": [0, 0, pad, pad]}], entries, size=(600, height))
    column["components"][0].update({"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                    "pivot": [0.5, 1]})
    return ui("Scroll", [{"type": "Image", "color": [1, 1, 1, 0], "raycastTarget": True},
                         {"type": "ScrollRect", "content": f"{path}/Scroll/{content}",
                          "vertical": True, "horizontal": False}],
              [column], pos=(0, -60), size=(820, 1320))


def panel(name, title, title_width, content=None):
    children = [ui("Title", [text(title, 72)], pos=(0, 660), size=(title_width, 80))]
    if content:
        children.append(content)
    return ui(name, [{"type": "Image", "color": WHITE, "sprite": "ui/panel"}], children,
              pos=(0, 60), size=(900, 1560))


def rare_panel():
    """The Rare tab: every rare item, which only the lucky wheel gives, and a button to it."""
    rows = []
    for n, b in enumerate(BALLS):
        if b[4]:
            rows.append((f"Ball{n}", b[0], picture("world/balls/BallWhite", list(b[6][0][:3]) + [1])))
    for n, v in enumerate(VEHICLES):
        if v[3]:
            rows.append((f"Car{n}", v[0], picture("world/truck/truck", [(c + 1) / 2 for c in v[5]] + [1])))
    items = [ui(name, [{"type": "Image", "color": WHITE, "sprite": "ui/panel_inset"}], [
        ui("Picture", [art], pos=(-250, 0), size=(200, 130)),
        ui("Name", [text(title, 44)], pos=(40, 28), size=(360, 60)),
        ui("Status", [text("", 32, MUTED_INK)], pos=(40, -32), size=(360, 50)),
    ], pos=(0, 380 - 200 * k), size=(700, 170)) for k, (name, title, art) in enumerate(rows)]
    wheel = ui("SpinButton", [{"type": "Image", "color": WHITE, "sprite": "ui/button_primary"},
                              {"type": "Button", "onClick": [{"target": "ShopRare", "method": "OpenWheel"}]}],
               [ui("Text", [text("SPIN THE WHEEL", 48, WHITE)], size=(460, 120))],
               pos=(0, -520), size=(520, 140))
    p = panel("ShopRare", "Rare prizes", 900)
    p["components"].append({"type": "RarePrizeList",
                            "rows": [f"ShopRare/{name}" for name, _, _ in rows]})
    p["children"] += [ui("Note", [text("Only the lucky wheel gives these.", 36, MUTED_INK)],
                         pos=(0, 560), size=(800, 60))] + items + [wheel]
    return p


def shop_panels():
    car_entries = [car_entry(n, v) for n, v in enumerate(VEHICLES)]
    ball_entries = [ball_entry(n, b) for n, b in enumerate(BALLS)]
    return {"format": "kavro-template", "version": 1, "root": {
        "name": "ShopPanels", "layer": 5,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "ShopShelf", "ballContent": "ShopBall/Scroll/BallContent",
             "carContent": "ShopMain/CarContent", "panels": ["ShopMain", "ShopBall", "ShopRare"]}],
        "children": [
            panel("ShopMain", "Vehicles", 600,
                  ui("CarContent", [{"type": "VerticalLayoutGroup", "spacing": 20}], car_entries,
                     size=(600, 1200))),
            panel("ShopBall", "Balls", 600,
                  scroll_list("ShopBall", "BallContent", ball_entries, 10)),
            rare_panel(),
        ]}}


def shop_files():
    """Every file the script writes, as {path under assets/: text}."""
    files = {}
    balls, vehicles = [], []
    for name, price, videos, level, rare, turn, colours in BALLS:
        mats = []
        for k, (r, g, b, gloss) in enumerate(colours):
            mat = f"shop/Ball{name}" + (f"{k}" if len(colours) > 1 else "")
            files[f"materials/{mat}.json"] = dump(material((r, g, b), gloss))
            mats.append(mat)
        rec = {"name": name, "price": price, "materials": mats, "mesh": "Sphere",
               "scale": [0.9, 0.9, 0.9]}
        if videos: rec["needADSCount"] = videos
        if level: rec["finishLevel"] = level
        if rare: rec["is_Rare"] = True
        if turn: rec["ifRdmQua"] = True
        balls.append(rec)
    for name, price, videos, rare, reward, body, cab, wheel in VEHICLES:
        files[f"materials/shop/Car{name}.json"] = dump(material(body, 0.5))
        files[f"materials/shop/Car{name}Cab.json"] = dump(material(cab, 0.3))
        def part(pname, mesh, mat, pos, scale):
            return {"name": pname, "layer": "truck", "position": list(pos), "scale": list(scale),
                    "components": [{"type": "MeshFilter", "mesh": mesh},
                                   {"type": "MeshRenderer", "material": mat}]}
        files[f"templates/vehicles/{name}.json"] = dump({
            "format": "kavro-template", "version": 1,
            "root": {"name": name, "layer": "truck", "position": [0, 0, -0.6], "children": [
                part("Body", "Cube", f"shop/Car{name}", (0, 0.2, 0), (11.4, 0.6, 1.1)),
                part("Cab", "Cube", f"shop/Car{name}Cab", (7.5, 1.2, 0), (3.2, 2.2, 1.1)),
                part("WheelFront", "Sphere", "sandrun/TruckBase", (5, -1.5, 0), (wheel, wheel, 1)),
                part("WheelBack", "Sphere", "sandrun/TruckBase", (-4, -1.5, 0), (wheel, wheel, 1)),
            ]}})
        rec = {"name": name, "price": price, "car_Reward": reward, "model": f"vehicles/{name}"}
        if videos: rec["needADSCount"] = videos
        if rare: rec["is_Rare"] = True
        vehicles.append(rec)
    files["shop/catalogue.json"] = dump({"format": "kavro-shop-catalogue", "version": 1,
                                         "balls": balls, "vehicles": vehicles})
    # The panels are read while a level starts, in its heaviest frame; without the layout the
    # file is about a third of its indented size and parses in less time.
    files["templates/ShopPanels.json"] = dump(shop_panels(), compact=True)
    return files


if __name__ == "__main__":
    sys.exit(main(__doc__.splitlines()[0], ASSETS, shop_files))
