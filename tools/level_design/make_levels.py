#!/usr/bin/env python3
"""Writes the sand-ball level scenes and their reference digs from the level table below.

Each level is a small description: the soil grid, where the sand balls start (MYBALL), the ball
crowds that wait in clearings (GROUPBALLS), the pieces, and the reference dig as a list of finger
strokes in world units. The script expands it into assets/scenes/LevelNN.json and
assets/solutions/LevelNN.json, and lists the levels in assets/project.json after "Demo".

    python3 tools/level_design/make_levels.py            # writes every level
    python3 tools/level_design/make_levels.py --check    # fails if a written file is out of date
    python3 tools/level_design/make_levels.py --recorded DIR
        # a solution recorded with `kavro --level N --record DIR/LevelNN.json` replaces the
        # level's generated reference dig (the recorded text is checked and kept as it is)

Geometry: soil cell (px, py) covers x 4px..4px+4 and y 4py..4py+4, so a grid of R x C cells spans
x 4..4R+4 and y 4..4C+4. The truck stands at y -9 (it moves there when it starts). A finger cuts
a round tunnel of radius 3; the reference dig feeds one drag point per frame.
"""
import argparse
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")

BALL_R = 0.45
BALL_GAP = 0.95
STEP = 0.8  # world units between reference dig points (one per frame)
CAMERA_FOV = 60.0  # vertical field of view of the level camera, degrees


def obj(name, pos=None, comps=None, children=None, tag=None, layer=None, active=None,
        scale=None, z=0):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(pos[0], 3), round(pos[1], 3), z]
    if scale is not None:
        o["scale"] = list(scale)
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


# The colours of the sand, one per level in turn (materials under assets/materials/sandrun/).
SAND_COLOURS = ["BallRed", "BallBlue", "BallGreen", "BallOrange", "BallPink", "BallPurple",
                "BallYellow"]


def look(mesh, material):
    """What draws a piece: a built-in mesh (unit size, scaled by the object) and its material."""
    return [{"type": "MeshFilter", "mesh": mesh},
            {"type": "MeshRenderer", "material": f"sandrun/{material}"}]


def ball(name, x, y, colour, active=None):
    # The unit sphere scaled to the ball's size; the collider scales with it.
    return obj(name, (x, y), [
        {"type": "Rigidbody2D", "bodyType": "Dynamic"},
        {"type": "CircleCollider2D", "radius": 0.5},
        *look("Sphere", "BallPlain"),
        {"type": "BALLcolor", "ballMat": f"sandrun/{colour}"},
    ], layer="ball", active=active, scale=[BALL_R * 2] * 3)


def blob_positions(n, cols):
    """Local positions of n balls packed in rows of `cols`, centred on x, rising from y 0."""
    out = []
    for k in range(n):
        r, c = divmod(k, cols)
        off = (BALL_GAP / 2) if r % 2 else 0.0
        x = (c - (cols - 1) / 2) * BALL_GAP + off
        out.append((x, r * BALL_GAP * 0.9))
    return out


def group(name, x, y, n, cols, colour, extra=None, prefix="b", active=None):
    kids = [ball(f"{prefix}{k}", px, py, colour) for k, (px, py) in enumerate(blob_positions(n, cols))]
    return obj(name, (x, y), children=kids + (extra or []), active=active)


def static_box(name, x, y, w, h, tag, material, angle=0, body=None, layer="obstacle"):
    # A unit cube scaled to the box; the collider scales with it.
    o = obj(name, (x, y), ([{"type": "Rigidbody2D", "bodyType": body}] if body else []) +
            [{"type": "BoxCollider2D", "size": [1, 1]}] + look("Cube", material), tag=tag,
            layer=layer, scale=[w, h, 1])
    if angle:
        o["rotation"] = [0, 0, angle]
    return o


def stroke(*points):
    """A finger stroke through the given corner points, one drag point every STEP units."""
    out = [points[0]]
    for a, b in zip(points, points[1:]):
        d = math.dist(a, b)
        n = max(1, int(math.ceil(d / STEP)))
        for k in range(1, n + 1):
            t = k / n
            out.append((a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t))
    return out


class Level:
    def __init__(self, number, idea, rows=10, cols=10, start=(24, None), start_balls=20,
                 start_cols=5, truck_x=24):
        self.number = number
        self.idea = idea
        self.rows, self.cols = rows, cols
        self.top = 4 * cols + 4
        sx, sy = start
        self.start = (sx, self.top + 1.0 if sy is None else sy)
        self.start_balls, self.start_cols = start_balls, start_cols
        self.truck_x = truck_x
        self.colour = SAND_COLOURS[(number - 1) % len(SAND_COLOURS)]
        self.groups = []     # (name, x, y, n, cols, extra children)
        self.clearings = []  # (x, y, w, h, angle)
        self.pieces = []     # scene objects under GameLevel/Obstacles
        self.strokes = []    # (wait physics steps before, points)

    def crowd(self, x, y, n=16, cols=4, clearing=True, extra=None, w=None, h=None):
        name = f"Group{len(self.groups) + 1}"
        self.groups.append((name, x, y, n, cols, extra or []))
        if clearing:
            rows = math.ceil(n / cols)
            cw = w or int(math.ceil(cols * BALL_GAP + 2))
            ch = h or int(math.ceil(rows * BALL_GAP + 2))
            self.clearings.append((x, y + ch / 2 - 1.0, cw, ch, 0))
        return self

    def clearing(self, x, y, w, h, angle=0):
        self.clearings.append((x, y, w, h, angle))
        return self

    def piece(self, o):
        self.pieces.append(o)
        return self

    def dig(self, *points, wait=0):
        self.strokes.append((wait, stroke(*points)))
        return self

    # Pieces.
    def obstacle(self, x, y, w, h, angle=0):
        n = sum(1 for p in self.pieces if p["name"].startswith("Obstacle")) + 1
        return self.piece(static_box(f"Obstacle{n}", x, y, w, h, "OBSTACLE", "Obstacle", angle))

    def bomb(self, x, y, radius=6.0, woods=(), bbs=()):
        n = sum(1 for p in self.pieces if p["name"].startswith("Bomb")) + 1
        self.piece(obj(f"Bomb{n}", (x, y), [
            {"type": "Rigidbody2D", "bodyType": "Static"},
            {"type": "CircleCollider2D", "radius": 0.5},
            *look("Sphere", "Bomb"),
            {"type": "BOMB", "radius": radius},
        ], layer="obstacle", scale=[2, 2, 2]))
        for k, (wx, wy, ww, wh) in enumerate(woods):
            self.piece(static_box(f"Bomb{n}Wood{k + 1}", wx, wy, ww, wh, "WOOD", "Wood",
                                  body="Static"))
        for k, (bx, by, bw, bh) in enumerate(bbs):
            self.piece(static_box(f"Bomb{n}BB{k + 1}", bx, by, bw, bh, "BB", "BB", body="Static"))
        return self

    def gate(self, x, y, width=8.0):
        n = sum(1 for p in self.pieces if p["name"].startswith("Gate")) + 1
        half = width / 4
        self.piece(obj(f"Gate{n}", (x, y), [
            {"type": "gaTES", "L": f"GameLevel/Obstacles/Gate{n}/L", "R": f"GameLevel/Obstacles/Gate{n}/R"},
            {"type": "BoxCollider2D", "size": [width, 3.0], "offset": [0, 1.5], "isTrigger": True},
        ], children=[
            obj(leaf, (side * half, 0), [{"type": "Rigidbody2D", "bodyType": "Kinematic"},
                                         {"type": "BoxCollider2D", "size": [1, 1]},
                                         *look("Cube", "Gate")],
                layer="obstacle", scale=[width / 2, 0.8, 1])
            for leaf, side in (("L", -1), ("R", 1))
        ], layer="obstacle"))
        return self

    def portal(self, x, y, out_x, out_y, size=3.0):
        n = sum(1 for p in self.pieces if p["name"].startswith("Portal")) + 1
        self.piece(obj(f"Portal{n}", (x, y), [
            {"type": "PORTS", "outport": f"GameLevel/Obstacles/Portal{n}/Out"},
            {"type": "BoxCollider2D", "size": [size, size], "isTrigger": True},
        ], children=[
            obj("Ring", (0, 0), look("Sphere", "PortalIn"), scale=[size, size, 0.2], z=0.1),
            obj("Out", (out_x - x, out_y - y), children=[
                obj("Ring", (0, 0), look("Sphere", "PortalOut"), scale=[size, size, 0.2], z=0.1)]),
        ], layer="obstacle"))
        return self

    def bag(self, x, y, n=12, stone=(None, None), stone_size=(6.0, 1.0)):
        """A bag of n balls in a crowd of its own; a "stone" trigger below bursts it."""
        gname = f"Group{len(self.groups) + 1}"
        kids = [ball(f"in{k}", px, py - 1.0, self.colour, active=False)
                for k, (px, py) in enumerate(blob_positions(n, 4))]
        # The bag's picture is a child, so scaling it leaves the balls inside where they are.
        skin = obj("Skin", (0, 0), look("Sphere", "Bag"), scale=[4, 4, 4])
        bag_obj = obj("Bag", (0, 0), [
            {"type": "Rigidbody2D", "bodyType": "Static"},
            {"type": "CircleCollider2D", "radius": 2.0},
            {"type": "largeball"},
        ], tag="LARGEBALL", layer="ball", children=[skin] + kids)
        self.groups.append((gname, x, y, 0, 1, [bag_obj]))
        self.clearings.append((x, y, 6, 6, 0))
        sx, sy = stone
        if sx is not None:
            k = sum(1 for p in self.pieces if p["name"].startswith("Stone")) + 1
            o = obj(f"Stone{k}", (sx, sy), [{"type": "BoxCollider2D", "size": [1, 1],
                                              "isTrigger": True}] + look("Cube", "Stone"),
                    tag="stone", layer="obstacle", scale=[stone_size[0], stone_size[1], 1])
            self.pieces.append(o)
        return self

    # Output.
    def scene(self):
        balls_children = [group("MyBall", self.start[0], self.start[1], self.start_balls,
                                self.start_cols, self.colour, prefix="s")]
        for (name, x, y, n, cols, extra) in self.groups:
            # Crowds wait hidden until play starts, so their balls count into the goal when they
            # appear; a crowd holding a bag stays active, so the bag can hide it when it starts.
            holds_bag = any(e.get("name") == "Bag" for e in extra)
            balls_children.append(group(name, x, y, n, cols, self.colour, extra,
                                        active=None if holds_bag else False))
        cam_top = self.top + 8
        cam_bottom = -14
        size = max((cam_top - cam_bottom) / 2, (4 * self.rows + 8) / 2 / (1080 / 1920))
        cam_y = (cam_top + cam_bottom) / 2
        # A perspective camera far enough back that the soil plane shows `size` above and below
        # its centre: the tunnel walls show their depth, and the frame is the same at z = 0.
        distance = size / math.tan(math.radians(CAMERA_FOV / 2))
        boxes = [obj(f"Clearing{k + 1}", (x, y)) for k, (x, y, w, h, a) in enumerate(self.clearings)]
        truck = obj("TRUCK", (self.truck_x, -9), [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "TRUCk"},
        ], layer="truck", children=[
            obj("CatchArea", (0, 2), [{"type": "BoxCollider2D", "size": [10.0, 4.0],
                                                  "isTrigger": True}], layer="truck"),
            obj("Bed", (0, -0.5), [{"type": "BoxCollider2D", "size": [1, 1]}, *look("Cube", "TruckBed")],
                layer="truck", scale=[11, 1, 1]),
            obj("SideL", (-5.5, 3.5), [{"type": "BoxCollider2D", "size": [1, 1]}, *look("Cube", "Truck")],
                layer="truck", scale=[1, 8, 1]),
            obj("SideR", (5.5, 3.5), [{"type": "BoxCollider2D", "size": [1, 1]}, *look("Cube", "Truck")],
                layer="truck", scale=[1, 8, 1]),
            obj("Cab", (7.5, 1.0), look("Cube", "Truck"), layer="truck", scale=[3, 4, 2]),
        ])
        gm = {
            "type": "GameManager",
            "Rowno": self.rows,
            "Colno": self.cols,
            "MYBALL": "GameLevel/Balls/MyBall",
            "GROUPBALLS": [f"GameLevel/Balls/{g[0]}" for g in self.groups],
            "boxes": [f"Clearings/Clearing{k + 1}" for k in range(len(self.clearings))],
            "width": [c[2] for c in self.clearings],
            "height": [c[3] for c in self.clearings],
            "boxesangle": [float(c[4]) for c in self.clearings],
            "testBallItem": [{}],
        }
        return {
            "format": "kavro-scene",
            "version": 1,
            "note": f"Level {self.number}: {self.idea}",
            "objects": [
                obj("Main Camera", None, [
                    {"type": "Camera", "fieldOfView": CAMERA_FOV},
                    {"type": "MYCAMFOLLOW", "enabled": False},
                ], tag="MainCamera", children=[{"name": "Backdrop", "template": "Backdrop"}])
                | {"position": [24, round(cam_y, 2), -round(distance, 2)]},
                obj("UIManager", None, [{"type": "UIManager"}]),
                obj("GameLevel", None, children=[
                    obj("Soil"), obj("Obstacles", children=self.pieces or None),
                    obj("Balls", children=balls_children)]),
                obj("Clearings", None, children=boxes or None),
                truck,
                obj("GameManager", None, [gm]),
            ],
        }

    def solution(self):
        sections = []
        for wait, points in self.strokes:
            sections.append({
                "playbackFrames": [{"pList": []} for _ in range(wait)],
                "dragList": [{"x": int(x * 100), "y": int(y * 100)} for x, y in points],
            })
        return {"sectionList": sections}


def levels():
    L = []
    top = 44  # soil top of the 10 x 10 grid

    # First levels: one idea each.
    L.append(Level(1, "dig a straight tunnel").dig((24, 45), (24, 0)))
    L.append(Level(2, "dig at a slant", start=(14, None), truck_x=32).dig((14, 45), (32, 0)))
    L.append(Level(3, "join a crowd", start_balls=8, start_cols=4)
             .crowd(24, 24, n=16)
             .dig((24, 45), (24, 27)).dig((24, 27), (24, 0), wait=60))
    L.append(Level(4, "avoid an obstacle")
             .obstacle(24, 24, 8, 2)
             .dig((24, 45), (24, 36), (14, 30), (14, 19), (24, 14), (24, 0)))
    L.append(Level(5, "a bomb clears the wood")
             .clearing(24, 24, 12, 6).bomb(24, 24.5, woods=[(24, 22, 11, 1)], bbs=[(16, 26, 2, 1)])
             .dig((24, 45), (24, 28)).dig((24, 20), (24, 0)))
    L.append(Level(6, "a gate opens for sand")
             .clearing(24, 24, 12, 6).gate(24, 22, width=10)
             .dig((24, 45), (24, 27)).dig((24, 20), (24, 0)))
    L.append(Level(7, "a portal moves the sand", start=(12, None), truck_x=36)
             .clearing(12, 24, 8, 8).clearing(36, 24, 8, 8).portal(12, 22, 36, 24)
             .dig((12, 45), (12, 26)).dig((36, 22), (36, 0)))
    L.append(Level(8, "a bag of balls", start_balls=8, start_cols=4)
             .bag(24, 30, n=16, stone=(24, 12))
             .dig((24, 45), (24, 0)))

    # Later levels: two stages down one column, each stage one idea.
    plans = [
        (9, "two crowds on the way", ["crowd", "crowd"]),
        (10, "a crowd, then around an obstacle", ["crowd", "obstacle"]),
        (11, "around an obstacle into a crowd", ["obstacle", "crowd"]),
        (12, "a crowd lights the bomb", ["crowd", "bomb"]),
        (13, "a crowd opens the gate", ["crowd", "gate"]),
        (14, "through a portal into a crowd", ["portal", "crowd"]),
        (15, "around an obstacle to the bag", ["obstacle", "bag"]),
        (16, "around an obstacle to a gate", ["obstacle", "gate"]),
        (17, "a bomb, then a crowd", ["bomb", "crowd"]),
        (18, "a gate, then an obstacle", ["gate", "obstacle"]),
        (19, "a portal, then a gate", ["portal", "gate"]),
        (20, "a crowd and a bag", ["crowd", "bag"]),
        (21, "a bomb and a gate", ["bomb", "gate"]),
        (22, "a portal, then a bomb", ["portal", "bomb"]),
        (23, "two crowds and an obstacle", ["crowd", "obstacle", "crowd"]),
        (24, "a gate and a bag", ["gate", "bag"]),
        (25, "a portal to the bag", ["portal", "bag"]),
        (26, "a bomb, an obstacle, a crowd", ["bomb", "obstacle", "crowd"]),
        (27, "a portal, a gate, a crowd", ["portal", "gate", "crowd"]),
        (28, "two bombs", ["bomb", "bomb"]),
        (29, "a bomb, then the bag", ["bomb", "bag"]),
        (30, "the whole run: crowd, obstacle, gate, bomb", ["crowd", "obstacle", "gate", "bomb"]),
    ]
    for number, idea, stages in plans:
        L.append(staged(number, idea, stages))
    return L


def staged(number, idea, stages):
    """A level of stages one below the other; a portal moves the column to the other side."""
    cols = 10 if len(stages) <= 2 else (14 if len(stages) == 3 else 18)
    top = 4 * cols + 4
    band = (top - 8) / len(stages)
    x = 12 if "portal" in stages else 24
    crowd_share = sum(1 for st in stages if st == "crowd")
    start_balls = 10 if crowd_share else 20
    lv = Level(number, idea, cols=cols, start=(x, None), start_balls=start_balls,
               start_cols=5, truck_x=36 if "portal" in stages else 24)
    pen = [(x, top + 1)]  # the stroke being drawn
    wait = 0

    def finish(next_start=None, next_wait=0):
        nonlocal pen, wait
        if len(pen) > 1:
            lv.dig(*pen, wait=wait)
        pen = [next_start] if next_start else []
        wait = next_wait

    for k, st in enumerate(stages):
        y = top - band * (k + 0.5)
        if st == "crowd":
            lv.crowd(x, y - 2, n=12)
            # Blockers above hold the sand balls back for a while; the crowd waits for them.
            held = sum(1 for before in stages[:k] if before in ("bomb", "gate", "obstacle"))
            pen.append((x, y + 1.5))
            finish((x, y + 1.5), 60 + 150 * held)
        elif st == "obstacle":
            lv.obstacle(x, y, 8, 2)
            side = -9 if x >= 24 else 9
            pen += [(x, y + 10), (x + side, y + 3), (x + side, y - 3), (x, y - 10)]
        elif st == "bomb":
            lv.clearing(x, y, 12, 6).bomb(x, y + 0.5, woods=[(x, y - 2, 11, 1)],
                                          bbs=[(x - 4.5, y + 2, 2, 1)])
            pen.append((x, y + 4))
            finish((x, y - 4))
        elif st == "gate":
            lv.clearing(x, y, 12, 6).gate(x, y - 2, width=10)
            pen.append((x, y + 3))
            finish((x, y - 4))
        elif st == "portal":
            out = 36
            lv.clearing(x, y, 8, 8).clearing(out, y, 8, 8).portal(x, y - 2, out, y)
            pen.append((x, y + 2))
            x = out
            finish((x, y - 2))
        elif st == "bag":
            lv.bag(x, y, n=16, stone=(x, 9))
            pen.append((x, y + 3))
            finish((x, y + 3))
    pen.append((x, 0))
    finish()
    return lv


def load_recorded(path):
    """A recorded solution as the game writes it; exits naming the file and field when damaged."""
    try:
        data = json.load(open(path))
    except (OSError, ValueError) as e:
        sys.exit(f"{path}: not a readable solution: {e}")
    sections = data.get("sectionList") if isinstance(data, dict) else None
    if not isinstance(sections, list) or not sections:
        sys.exit(f"{path}: sectionList: expected a list of sections")
    for k, sec in enumerate(sections):
        for key, fields in (("dragList", ("x", "y")), ("playbackFrames", ("pList",))):
            items = sec.get(key, [])
            if not isinstance(items, list):
                sys.exit(f"{path}: sectionList[{k}].{key}: expected a list")
            for n, item in enumerate(items):
                for f in fields:
                    v = item.get(f) if isinstance(item, dict) else None
                    if f == "pList" and not isinstance(v, list):
                        sys.exit(f"{path}: sectionList[{k}].{key}[{n}].{f}: expected a list")
                    if f != "pList" and (not isinstance(v, int) or isinstance(v, bool)):
                        sys.exit(f"{path}: sectionList[{k}].{key}[{n}].{f}: expected an integer")
    return data


def dump(data, compact=False):
    if compact:
        return json.dumps(data, separators=(",", ":")) + "\n"
    return json.dumps(data, indent=1) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--recorded", metavar="DIR",
                    help="folder of recorded solutions (LevelNN.json) that replace reference digs")
    args = ap.parse_args()
    files = {}
    names = []
    for lv in levels():
        name = f"Level{lv.number:02d}"
        names.append(name)
        files[os.path.join(ASSETS, "scenes", name + ".json")] = dump(lv.scene())
        recorded = os.path.join(args.recorded, name + ".json") if args.recorded else None
        if recorded and os.path.exists(recorded):
            solution = load_recorded(recorded)
        else:
            solution = lv.solution()
        files[os.path.join(ASSETS, "solutions", name + ".json")] = dump(solution, compact=True)
    project_path = os.path.join(ASSETS, "project.json")
    project = json.load(open(project_path))
    project["scenes"] = ["Demo"] + names
    files[project_path] = json.dumps(project, indent=2) + "\n"
    stale = []
    for path, text in files.items():
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(path)
        if not args.check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            open(path, "w").write(text)
    if args.check and stale:
        print("out of date:", *stale, sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
