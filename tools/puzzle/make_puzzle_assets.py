#!/usr/bin/env python3
"""Writes the basket puzzle's data: its materials, the templates of the ball, the basket and every
obstacle type (assets/templates/basket/), the puzzle screen's canvas and the puzzle play scene.

Run from anywhere; it rewrites the files it owns and nothing else:
    python3 tools/puzzle/make_puzzle_assets.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")

COLOURS = {
    "BallGreen": [0.30, 0.80, 0.33, 1], "BallYellow": [0.98, 0.82, 0.20, 1],
    "BallBlue": [0.25, 0.55, 0.95, 1], "BallGold": [0.90, 0.68, 0.18, 1],
    "BallTennis": [0.80, 0.93, 0.25, 1], "BallSoccer": [0.95, 0.95, 0.95, 1],
    "BallBasketball": [0.93, 0.47, 0.16, 1], "BallGolf": [0.98, 0.98, 0.92, 1],
    "Shine": [1, 1, 1, 0.55], "Basket": [0.38, 0.26, 0.50, 1], "Wall": [0.42, 0.40, 0.46, 1],
    "Wood": [0.72, 0.50, 0.27, 1], "Stone": [0.55, 0.55, 0.58, 1], "Iron": [0.30, 0.32, 0.36, 1],
    "Bomb": [0.15, 0.15, 0.18, 1], "Star": [1.0, 0.86, 0.20, 1], "Bumper": [0.92, 0.25, 0.35, 1],
    "Spring": [0.75, 0.75, 0.80, 1], "Turbine": [0.30, 0.70, 0.85, 1],
    "LogoKav": [0.95, 0.45, 0.25, 1], "LogoRo": [0.30, 0.55, 0.95, 1], "Button": [0.85, 0.2, 0.2, 1],
}
BALL_MATERIALS = ["basket/" + n for n in ["BallGreen", "BallYellow", "BallBlue", "BallGold",
                                           "BallTennis", "BallSoccer", "BallBasketball", "BallGolf"]]


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def template(name, root):
    root = dict(root)
    root["name"] = name.split("/")[-1]
    return {"format": "kavro-template", "version": 1, "root": root}


def mesh(shape, material, **extra):
    return [{"type": "MeshFilter", "mesh": shape}, {"type": "MeshRenderer", "material": "basket/" + material}] + \
        ([] if not extra else [])


def box_piece(tag, material, body=None, density=1.0, script="ObstacleScript", extra=None):
    comps = []
    if body:
        comps.append({"type": "Rigidbody2D", "bodyType": body})
    comps.append({"type": "BoxCollider2D", "size": [1, 1], "density": density, "friction": 0.5})
    comps += mesh("Cube", material)
    if script:
        comps.append({"type": script})
    comps += extra or []
    return {"tag": tag, "layer": "obstacle", "components": comps}


def circle_piece(tag, material, body=None, density=1.0, script="ObstacleScript", extra=None,
                 trigger=False, layer="obstacle"):
    comps = []
    if body:
        comps.append({"type": "Rigidbody2D", "bodyType": body})
    comps.append({"type": "CircleCollider2D", "radius": 0.5, "density": density, "friction": 0.4,
                  "isTrigger": trigger})
    comps += mesh("Sphere", material)
    if script:
        comps.append({"type": script})
    comps += extra or []
    return {"tag": tag, "layer": layer, "components": comps}


def bar(name, sx, sy, material, tag="wood"):
    return {"name": name, "tag": tag, "layer": "obstacle", "scale": [sx, sy, 1],
            "components": [{"type": "BoxCollider2D", "size": [1, 1], "density": 1.0}] + mesh("Cube", material)}


def basket():
    # A cup whose V floor holds a ball of radius 0.9 with its centre 0.67 above the basket's
    # position (where the ball's rest test looks for it).
    r, slope, t = 0.9, math.radians(28), 0.3
    vertex = 0.67 - r / math.cos(slope)
    parts = []
    half = 1.75
    for side in (-1, 1):
        # The plank's top surface runs from the vertex up to x = side * half.
        cx = side * half / 2
        top_y = vertex + math.tan(slope) * abs(cx)
        cy = top_y - (t / 2) / math.cos(slope)
        length = half / math.cos(slope) + 0.1
        parts.append({"name": "Floor" + ("L" if side < 0 else "R"), "tag": "wall", "layer": "basket_ball",
                      "position": [cx, cy, 0], "rotation": [0, 0, side * math.degrees(slope)],
                      "scale": [length, t, 1],
                      "components": [{"type": "BoxCollider2D", "size": [1, 1], "friction": 0.6}] +
                      mesh("Cube", "Basket")})
        parts.append({"name": "Wall" + ("L" if side < 0 else "R"), "tag": "wall", "layer": "basket_ball",
                      "position": [side * (half + t / 2), vertex + 1.7, 0], "scale": [t, 2.9, 1],
                      "components": [{"type": "BoxCollider2D", "size": [1, 1]}] + mesh("Cube", "Basket")})
        # A lip on each wall's top flares out to the pit's edge, so a ball that comes down the
        # side of its shaft lands on a slope into the cup instead of balancing on the wall.
        wall_top = vertex + 1.7 + 2.9 / 2
        lip_dx, lip_dy = 1.1, 0.9
        lip_len = math.hypot(lip_dx, lip_dy)
        inner = half + t / 2 - 0.05
        parts.append({"name": "Lip" + ("L" if side < 0 else "R"), "tag": "wall", "layer": "basket_ball",
                      "position": [side * (inner + lip_dx / 2), wall_top + lip_dy / 2 - 0.1, 0],
                      "rotation": [0, 0, side * math.degrees(math.atan2(lip_dy, lip_dx))],
                      "scale": [lip_len, 0.22, 1],
                      "components": [{"type": "BoxCollider2D", "size": [1, 1], "friction": 0.2}] +
                      mesh("Cube", "Basket")})
    parts.append({"name": "Rim", "layer": "basket_ball", "position": [0, vertex + 0.05, 0.3],
                  "scale": [0.5, 0.5, 0.5], "components": mesh("Sphere", "Basket")})
    return template("basket/Basket", {"layer": "basket_ball",
                                      "components": [{"type": "BasketScript", "rend": "FloorL",
                                                      "materials": BALL_MATERIALS,
                                                      "colourParts": ["WallL", "WallR", "LipL", "LipR"]}],
                                      "children": parts})


def ball():
    return template("basket/PuzzleBall", {
        "tag": "ball", "layer": "ball", "scale": [1.8, 1.8, 1.8],
        "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "continuous": True},
            {"type": "CircleCollider2D", "radius": 0.5, "density": 1.0, "friction": 0.3, "bounciness": 0.2},
            {"type": "BallScript", "materials": BALL_MATERIALS, "renderer": "Rotate/Scale/Body",
             "scaleObject": "Rotate/Scale", "rotateObject": "Rotate", "shineObject": "Shine"}],
        "children": [
            {"name": "Rotate", "children": [{"name": "Scale", "children": [
                {"name": "Body", "components": mesh("Sphere", "BallGreen")}]}]},
            {"name": "Shine", "position": [-0.18, 0.2, -0.3], "scale": [0.3, 0.3, 0.3],
             "components": mesh("Sphere", "Shine")}]})


def obstacles():
    out = {}
    out["Wall"] = box_piece("wall", "Wall")
    out["Box"] = box_piece("wood", "Wood", body="Dynamic", density=0.6)
    out["StoneBox"] = box_piece("stone", "Stone", body="Dynamic", density=4.0)
    out["IronBall"] = circle_piece("stone", "Iron", body="Dynamic", density=6.0, script="ObstacleScript",
                                   extra=[{"type": "IronBallScript"}])
    out["Board"] = box_piece("wood", "Wood", body="Dynamic", density=0.6)
    out["Trapdoor"] = box_piece("wood", "Wood", body="Dynamic", density=0.6, script="TrapDoorScript", extra=[
        {"type": "HingeJoint2D", "anchor": [-0.5, 0], "useMotor": True, "motorSpeed": 0,
         "maxMotorTorque": 60, "useLimits": True, "lowerAngle": -90, "upperAngle": 0}])
    out["SeeSaw"] = box_piece("wood", "Wood", body="Dynamic", density=0.6, script="SeeSawScript", extra=[
        {"type": "HingeJoint2D", "anchor": [0, 0], "useLimits": True, "lowerAngle": -25, "upperAngle": 25}])
    out["Peg"] = circle_piece("wall", "Wall")
    out["CutHole"] = {"components": [{"type": "ObstacleScript"}]}
    out["Bomb"] = circle_piece("bomb", "Bomb", body="Dynamic", density=0.8, extra=[
        {"type": "BombScript", "renderer": "Glow"}])
    out["Bomb"]["components"] = [c for c in out["Bomb"]["components"] if c["type"] not in ("MeshFilter", "MeshRenderer")]
    out["Bomb"]["children"] = [{"name": "Glow", "components": mesh("Sphere", "Bomb")},
                               {"name": "Fuse", "position": [0.2, 0.45, 0], "scale": [0.15, 0.3, 0.15],
                                "components": mesh("Cube", "Spring")}]
    out["Star"] = circle_piece("star", "Star", trigger=True, layer="pickup")
    out["HeavyButton"] = box_piece("stone", "Button", body="Dynamic", density=6.0, script="HeavyButtonScript")
    out["Logo_kav"] = box_piece("wood", "LogoKav", body="Dynamic", density=0.8, script="LogoKavScript")
    out["Logo_ro"] = box_piece("wood", "LogoRo", body="Dynamic", density=0.8, script="LogoRoScript")
    for name, motor in (("Turbine", True), ("Cross", False)):
        hinge = {"type": "HingeJoint2D", "anchor": [0, 0]}
        if motor:
            hinge.update({"useMotor": True, "motorSpeed": -120, "maxMotorTorque": 100000})
        out[name] = {"tag": "wood", "layer": "obstacle", "components": [
            {"type": "Rigidbody2D", "bodyType": "Dynamic", "angularDrag": 0.5},
            {"type": "TurbineScript" if motor else "CrossScript", **({"fan": ""} if motor else {})},
            hinge] + ([{"type": "ObstacleScript"}] if motor else []),
            "children": [bar("BarA", 1, 0.12, "Turbine" if motor else "Wood"),
                         bar("BarB", 0.12, 1, "Turbine" if motor else "Wood")]}
    out["Bumper"] = {"tag": "bumper", "layer": "obstacle", "components": [
        {"type": "Rigidbody2D", "bodyType": "Kinematic"}, {"type": "ObstacleScript"},
        {"type": "BumperScript", "bumper": "Plate", "spring": "Spring"}],
        "children": [
            {"name": "Plate", "tag": "bumper", "layer": "obstacle", "position": [0, 1, 0],
             "components": [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                            {"type": "BoxCollider2D", "size": [4, 0.6], "friction": 0.5},
                            {"type": "BumperTrigger", "bumper": ""}],
             "children": [{"name": "Face", "scale": [4, 0.6, 1], "components": mesh("Cube", "Bumper")}]},
            {"name": "Spring", "components": [], "children": [
                {"name": "Coil", "position": [0, 0.5, 0], "scale": [0.5, 1, 0.5], "components": mesh("Cube", "Spring")}]},
            {"name": "Base", "position": [0, -0.2, 0], "scale": [4.4, 0.4, 1], "components": mesh("Cube", "Wall")}]}
    out["ArcWall"] = {"components": [{"type": "ObstacleScript"},
                                     {"type": "ArcWallScript", "segment": "template:basket/ArcSegment",
                                      "thickness": 0.8}]}
    return out


def canvas():
    def rect(amin, amax, pivot, pos, size):
        return {"type": "RectTransform", "anchorMin": amin, "anchorMax": amax, "pivot": pivot,
                "anchoredPosition": pos, "sizeDelta": size}

    def label(name, text, pos, size, font, colour=(1, 1, 1, 1), amin=(0.5, 0.5), amax=(0.5, 0.5)):
        return {"name": name, "layer": 5, "components": [
            rect(list(amin), list(amax), [0.5, 0.5], pos, size),
            {"type": "Text", "text": text, "fontSize": font, "color": list(colour), "bold": True,
             "alignment": 4, "outlineWidth": 3, "outlineColor": [0.231, 0.184, 0.29, 1]}]}

    def button(name, text, pos, size, method, sprite="ui/button_primary", amin=(0.5, 0.5), amax=(0.5, 0.5),
               target=""):
        return {"name": name, "layer": 5, "components": [
            rect(list(amin), list(amax), [0.5, 0.5], pos, size),
            {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": True, "sprite": sprite},
            {"type": "Button", "onClick": [{"target": target, "method": method}]}],
            "children": [label("Text", text, [0, 6], [size[0] - 20, size[1] - 20], 60)]}

    def panel(name, title, buttons, tint):
        return {"name": name, "layer": 5, "components": [
            rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
            {"type": "Image", "color": tint, "raycastTarget": True}],
            "children": [{"name": "Panel", "layer": 5, "components": [
                rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 80], [900, 1000]),
                {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": False, "sprite": "ui/panel"}],
                "children": [label("Title", title, [0, 330], [880, 140], 76, (0.231, 0.184, 0.29, 1))] + buttons}]}

    hud = {"name": "PuzzleHud", "layer": 5, "components": [
        {"type": "Canvas", "sortingOrder": 10, "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
         "expand": True},
        rect([0, 0], [1, 1], [0.5, 0.5], [0, 0], [0, 0]),
        {"type": "PuzzleHud", "plateLabel": "Plate/Name", "plateDifficulty": "Plate/Difficulty",
         "plate": "Plate", "skipButton": "SkipButton", "completeView": "LevelComplete",
         "failedView": "LevelFailed", "nextButton": "LevelComplete/Panel/Next",
         "completeTitle": "LevelComplete/Panel/Title"}],
        "children": [
            {"name": "TopBar", "layer": 5, "components": [rect([0, 1], [1, 1], [0.5, 1], [0, 0], [0, 200]),
                                                          {"type": "Image", "color": [0.12, 0.08, 0.18, 0.55]}],
             "children": [
                 button("HomeButton", "\u2302", [110, -100], [136, 136], "BackTapped", "ui/button_secondary",
                        (0, 1), (0, 1)),
                 button("RestartButton", "\u21bb", [-110, -100], [136, 136], "RestartTapped", "ui/button_warning",
                        (1, 1), (1, 1))]},
            {"name": "HintButton", "layer": 5, "components": [
                rect([0, 1], [0, 1], [0, 0.5], [260, -100], [136, 136]),
                {"type": "Image", "color": [1, 1, 1, 1], "raycastTarget": True, "sprite": "ui/button_primary"},
                {"type": "Button", "onClick": [{"target": "HintButton", "method": "HintTapped"}]},
                {"type": "HintButton", "count": "HintButton/Count", "notice": "HintNotice/Text",
                 "noticePanel": "HintNotice"}],
             "children": [label("Text", "HINT", [0, 10], [136, 60], 32),
                          label("Count", "3", [40, -40], [54, 54], 30)]},
            button("SkipButton", "SKIP", [60, 140], [300, 130], "SkipTapped", "ui/button_warning", (0.5, 1), (0.5, 1)),
            {"name": "Plate", "layer": 5, "components": [
                rect([0.5, 1], [0.5, 1], [0.5, 0.5], [0, -330], [860, 200]),
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "ui/pill", "raycastTarget": False}],
             "children": [label("Name", "Level 1", [0, 30], [820, 90], 56),
                          label("Difficulty", "", [0, -50], [600, 70], 48, (1, 0.86, 0.2, 1))]},
            {"name": "HintNotice", "layer": 5, "components": [
                rect([0.5, 0.5], [0.5, 0.5], [0.5, 0.5], [0, 300], [760, 140]),
                {"type": "Image", "color": [1, 1, 1, 1], "sprite": "ui/pill"}],
             "children": [label("Text", "", [0, 0], [740, 130], 44)]},
            panel("LevelComplete", "LEVEL COMPLETE", [
                button("Next", "NEXT", [0, 80], [600, 170], "NextTapped"),
                button("Replay", "REPLAY", [0, -120], [600, 160], "ReplayTapped", "ui/button_warning"),
                button("Back", "STAGES", [0, -310], [600, 160], "BackTapped", "ui/button_secondary")],
                [0.08, 0.05, 0.12, 0.35]),
            panel("LevelFailed", "BALL LOST", [
                button("Retry", "RETRY", [0, 0], [600, 170], "ReplayTapped", "ui/button_warning"),
                button("Back", "STAGES", [0, -220], [600, 160], "BackTapped", "ui/button_secondary")],
                [0.08, 0.05, 0.12, 0.55])]}
    return template("basket/PuzzleCanvas", hud)


def scene():
    return {"format": "kavro-scene", "version": 1,
            "note": "The puzzle's one play scene: each basket level is set up from its record",
            "objects": [
                {"name": "Main Camera", "tag": "MainCamera", "position": [24, 46, -80],
                 "components": [{"type": "Camera", "fieldOfView": 60.0}],
                 "children": [{"name": "Backdrop", "template": "Backdrop"}]},
                {"name": "UIManager", "components": [{"type": "UIManager"}]},
                {"name": "GameLevel", "children": [{"name": "Soil"}, {"name": "Obstacles"}, {"name": "Balls"}]},
                {"name": "Rules", "components": [{"type": "BasketRules"}]},
                {"name": "GameManager", "components": [
                    {"type": "GameManager", "Rowno": 10, "Colno": 20, "GROUPBALLS": [], "boxes": [],
                     "width": [], "height": [], "boxesangle": [], "testBallItem": [],
                     "canvasResource": "basket/PuzzleCanvas"}]}]}


def main():
    for name, colour in COLOURS.items():
        write("materials/basket/%s.json" % name,
              {"format": "kavro-material", "version": 1, "shader": "Standard", "colors": {"_Color": colour}})
    write("templates/basket/Basket.json", basket())
    write("templates/basket/PuzzleBall.json", ball())
    for name, root in obstacles().items():
        write("templates/basket/%s.json" % name, template("basket/" + name, root))
    write("templates/basket/ArcSegment.json", template("basket/ArcSegment", {
        "tag": "arc", "layer": "obstacle",
        "components": [{"type": "BoxCollider2D", "size": [1, 1], "friction": 0.3}] + mesh("Cube", "Wall")}))
    write("templates/basket/PuzzleCanvas.json", canvas())
    write("scenes/Puzzle.json", scene())
    # The effects the director makes by name when a ball reaches its basket and when a blast goes.
    write("templates/GoalParty.json", {"format": "kavro-template", "version": 1, "root": {
        "name": "GoalParty", "layer": "UI", "components": [
            {"type": "StarParty", "amount": 24, "maxSpeed": 1.2, "size": 1, "particle": "template:StarParticle",
             "partyTRN": [100, 100], "moveOnEnable": True}]}})
    write("templates/Explosion.json", {"format": "kavro-template", "version": 1, "root": {
        "name": "Explosion", "layer": 5, "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
             "anchoredPosition": [0, 0], "sizeDelta": [420, 420]},
            {"type": "Image", "color": [1, 0.78, 0.35, 0.85], "raycastTarget": False, "sprite": "ui/star_gold"},
            {"type": "Explosion", "image": ""}]}})


if __name__ == "__main__":
    main()
