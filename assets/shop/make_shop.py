#!/usr/bin/env python3
"""Writes the shop's data files from the table below: shop/catalogue.json, one material per ball
skin colour (materials/shop/), one model template per vehicle (templates/vehicles/) and the HUD's
shop panels (templates/ShopPanels.json). Run from anywhere: python3 assets/shop/make_shop.py"""
import json, os

ASSETS = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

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


def write(rel, data):
    path = os.path.join(ASSETS, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


def material(rgb, gloss):
    return {"format": "kavro-material", "version": 1, "shader": "Standard",
            "colors": {"_Color": [rgb[0], rgb[1], rgb[2], 1]}, "floats": {"_Glossiness": gloss}}


def ui(name, components=(), children=(), active=True, pos=(0, 0), size=(100, 100)):
    o = {"name": name, "layer": 5,
         "components": [{"type": "RectTransform", "anchoredPosition": list(pos),
                         "sizeDelta": list(size)}] + list(components)}
    if not active:
        o["active"] = False
    if children:
        o["children"] = list(children)
    return o


def text(s, size=28):
    return {"type": "Text", "text": s, "fontSize": size}


def entry(kind, n, path, videos, colour):
    """One shop entry: background, 0 selection mark, 1 locked part, 2 owned mark."""
    button_msg = "BuyTheBall" if kind == "BallCommodity" else "BuyTheCar"
    ads_msg = "AdsGetBall" if kind == "BallCommodity" else "AdsGetCar"
    locked = [ui("PriceTag", children=[ui("Price", [text("")], size=(140, 40))],
                 pos=(0, -60), size=(150, 44))]
    if videos:
        locked.append(ui("Video", [{"type": "Image", "color": [0.2, 0.6, 1, 1]},
                                   {"type": "Button", "onClick": [{"target": path, "method": ads_msg}]}],
                         [ui("Label", [text("Watch", 22)])], pos=(0, 60), size=(120, 40)))
    children = [
        ui("Selected", [{"type": "Image", "color": [0.2, 0.9, 0.3, 1]}], active=False,
           pos=(50, 50), size=(30, 30)),
        ui("Locked", children=locked),
        ui("Owned", [{"type": "Image", "color": [1, 1, 1, 0.15]}], active=False),
    ]
    if kind == "CarCommodity":
        children.append(ui("Reward", [text("", 22)], pos=(0, -90), size=(150, 30)))
    return ui(f"{'Ball' if kind == 'BallCommodity' else 'Car'}{n}",
              [{"type": "Image", "color": list(colour) + [1]},
               {"type": "Button", "onClick": [{"target": path, "method": button_msg}]},
               {"type": kind, "myCount": n, "priceUI": path + "/Locked/PriceTag/Price"}],
              children, size=(160, 160))


def main():
    balls, vehicles = [], []
    for name, price, videos, level, rare, turn, colours in BALLS:
        mats = []
        for k, (r, g, b, gloss) in enumerate(colours):
            mat = f"shop/Ball{name}" + (f"{k}" if len(colours) > 1 else "")
            write(f"materials/{mat}.json", material((r, g, b), gloss))
            mats.append(mat)
        rec = {"name": name, "price": price, "materials": mats, "mesh": "Sphere",
               "scale": [0.9, 0.9, 0.9]}
        if videos: rec["needADSCount"] = videos
        if level: rec["finishLevel"] = level
        if rare: rec["is_Rare"] = True
        if turn: rec["ifRdmQua"] = True
        balls.append(rec)
    for name, price, videos, rare, reward, body, cab, wheel in VEHICLES:
        write(f"materials/shop/Car{name}.json", material(body, 0.5))
        write(f"materials/shop/Car{name}Cab.json", material(cab, 0.3))
        def part(pname, mesh, mat, pos, scale):
            return {"name": pname, "layer": "truck", "position": list(pos), "scale": list(scale),
                    "components": [{"type": "MeshFilter", "mesh": mesh},
                                   {"type": "MeshRenderer", "material": mat}]}
        write(f"templates/vehicles/{name}.json", {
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
    write("shop/catalogue.json", {"format": "kavro-shop-catalogue", "version": 1,
                                  "balls": balls, "vehicles": vehicles})

    ball_entries = [entry("BallCommodity", n, f"ShopBall/BallContent/Ball{n}", b[2],
                          b[6][0][:3]) for n, b in enumerate(BALLS)]
    car_entries = [entry("CarCommodity", n, f"ShopMain/CarContent/Car{n}", v[2], v[5])
                   for n, v in enumerate(VEHICLES)]
    grid = {"type": "GridLayoutGroup"}
    panels = {"format": "kavro-template", "version": 1, "root": {
        "name": "ShopPanels", "layer": 5,
        "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
            {"type": "ShopShelf", "ballContent": "ShopBall/BallContent",
             "carContent": "ShopMain/CarContent", "panels": ["ShopMain", "ShopBall", "ShopRare"]}],
        "children": [
            ui("ShopMain", [{"type": "Image", "color": [0.1, 0.1, 0.15, 0.95]}],
               [ui("Title", [text("Vehicles", 48)], pos=(0, 700), size=(600, 80)),
                ui("CarContent", [{"type": "VerticalLayoutGroup", "spacing": 20}], car_entries,
                   size=(600, 1200))], size=(1080, 1920)),
            ui("ShopBall", [{"type": "Image", "color": [0.1, 0.1, 0.15, 0.95]}],
               [ui("Title", [text("Balls", 48)], pos=(0, 700), size=(600, 80)),
                ui("BallContent", [{"type": "VerticalLayoutGroup", "spacing": 10}], ball_entries,
                   size=(600, 1400))], size=(1080, 1920)),
            ui("ShopRare", [{"type": "Image", "color": [0.1, 0.1, 0.15, 0.95]}],
               [ui("Title", [text("Rare prizes come from the lucky wheel", 36)],
                   pos=(0, 700), size=(900, 80))], size=(1080, 1920)),
        ]}}
    del grid
    write("templates/ShopPanels.json", panels)


main()
