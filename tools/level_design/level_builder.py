"""The level builder: scene objects, pieces, clearings and the reference dig of one sand-ball
level, from a few calls per chamber of its route. level_table.py describes the levels with it;
make_levels.py writes them out.

Geometry: soil cell (px, py) covers x 4px..4px+4 and y 4py..4py+4, so a grid of R x C cells spans
x 4..4R+4 and y 4..4C+4. The truck stands at y -9 (it moves there when it starts). A finger cuts
a round tunnel of radius 3; the reference dig feeds one drag point per frame.
"""
import math


BALL_R = 0.45
BALL_GAP = 0.95
STEP = 0.8  # world units between reference dig points (one per frame)
CAMERA_FOV = 60.0  # vertical field of view of the level camera, degrees
HUD_SHARE = 0.19  # the share of a 9:16 frame's height that the HUD's top rows cover
SOIL_TOP_GAP = 1.0  # world units of sky between the soil's top edge and the HUD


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
        self.goal_share = None  # the truck's goal share; None keeps the game's default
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

    def wall(self, x0, x1, y, h=1.0):
        """An undiggable wooden plank from x0 to x1 at height y: static, and out of every bomb's
        reach, so it stays where it is all level."""
        n = sum(1 for p in self.pieces if p["name"].startswith("Wall")) + 1
        return self.piece(static_box(f"Wall{n}", (x0 + x1) / 2, y, x1 - x0, h, "WOOD", "Wood",
                                     body="Static"))

    def floor(self, y, gap_x, gap_half):
        """Planks across the whole soil at height y but for a gap round gap_x: everything above
        must pass through the gap (a gate's leaves or a bomb's wood fill it)."""
        if gap_x - gap_half > 4.5:
            self.wall(3.0, gap_x - gap_half, y)
        if gap_x + gap_half < 4 * self.rows + 3.5:
            self.wall(gap_x + gap_half, 4 * self.rows + 5.0, y)
        return self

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
        # The sack's picture is drawn at unit scale, so the balls inside keep their size.
        bag_obj = obj("Bag", (0, 0), [
            {"type": "Rigidbody2D", "bodyType": "Static"},
            {"type": "CircleCollider2D", "radius": 2.0},
            {"type": "SpriteRenderer", "sprite": "world/bag"},
            {"type": "largeball"},
        ], tag="LARGEBALL", layer="ball", children=kids)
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

    # Routes: the reference dig as a walk from chamber to chamber. The pen is the stroke being
    # drawn; lift() ends it, and the next stroke starts where the balls will collect.
    def begin(self, x, y):
        self.pen = [(x, y)]
        self.pen_wait = 0
        self.flow_run = 0.0  # length of tunnel the sand has run since it was last held
        return self

    def go(self, *points):
        self.pen.extend(points)
        return self

    def lift(self, next_start=None, wait=0):
        self.flow_run += sum(math.dist(a, b) for a, b in zip(self.pen, self.pen[1:]))
        if len(self.pen) > 1:
            self.dig(*self.pen, wait=self.pen_wait)
        self.pen = [next_start] if next_start else []
        self.pen_wait = wait
        return self

    def pocket(self, x, y, n=20, cols=5):
        """The sand balls' starting pocket: a closed clearing whose floor is 1 below y."""
        self.start = (x, y)
        self.start_balls, self.start_cols = n, cols
        rows = math.ceil(n / cols)
        self.clearings.append((x, y + (rows * BALL_GAP + 2.5) / 2 - 1.0,
                               int(math.ceil(cols * BALL_GAP + 2)),
                               int(math.ceil(rows * BALL_GAP + 2.5)), 0))
        return self.begin(x, y)

    def to_crowd(self, x, y, n=12, cols=4, wait=None):
        """Digs into a crowd's pocket; the next stroke leaves from its floor once the sand is in.

        The wait is what the player sees: the sand balls rolling down to the crowd and mixing in.
        """
        self.crowd(x, y, n=n, cols=cols)
        self.go((x, y + 1.5))
        if wait is None:
            run = sum(math.dist(a, b) for a, b in zip(self.pen, self.pen[1:]))
            wait = int(50 * (1.5 + (self.flow_run + run) / 9.0))
        self.lift((x, y), wait)
        self.flow_run = 0.0
        return self

    def to_bomb(self, x, y, floor=False):
        """A bomb on wood in a chamber: dig onto it from above and on from below the wood. With
        `floor`, planks across the soil meet the wood's ends, so the blast is the only way down."""
        wood = 13 if floor else 11
        self.clearing(x, y, 12, 6).bomb(x, y + 0.5, woods=[(x, y - 2, wood, 1)],
                                        bbs=[(x - 4.5, y + 2, 2, 1)])
        if floor:
            self.floor(y - 2, x, wood / 2)
        self.go((x, y + 4))
        # The blast cuts a bowl of radius 8 round the bomb; the way on starts below its bottom.
        self.lift((x, y - 7))
        # The blast and the falling wood hold the sand about two seconds longer.
        self.flow_run += 18.0
        return self

    def to_gate(self, x, y, floor=False):
        """A gate across the floor of a chamber: dig into the chamber and on from below the gate.
        With `floor`, planks across the soil meet the gate's leaves, so the gate is the only way
        down."""
        # Over a floor the leaves reach the chamber's walls, so no ball waits on a plank's end.
        self.clearing(x, y, 12, 6).gate(x, y - 2, width=12 if floor else 10)
        if floor:
            self.floor(y - 2, x, 6.0)
        self.go((x, y + 3))
        # The way on sweeps the chamber's floor into a V, so no ball stays on a ledge beside it.
        self.lift((x - 4.5, y - 3.6))
        self.go((x, y - 5.5), (x + 4.5, y - 3.6), (x, y - 5.5))
        return self

    def to_portal(self, x, y, ox, oy):
        """A portal chamber and its exit chamber; the next stroke leaves from the exit's floor."""
        self.clearing(x, y, 8, 8).clearing(ox, oy, 8, 8).portal(x, y - 2, ox, oy)
        self.go((x, y + 2))
        return self.lift((ox, oy - 2))

    def to_slide(self, x0, y0, x1, y1):
        """A sloping cave from (x0, y0) down to (x1, y1): dig into its top, on from its foot."""
        length = math.dist((x0, y0), (x1, y1)) + 1
        angle = math.degrees(math.atan2(y1 - y0, x1 - x0))
        if angle > 90:
            angle -= 180
        if angle < -90:
            angle += 180
        self.clearing((x0 + x1) / 2, (y0 + y1) / 2, round(length), 4, round(angle, 1))
        self.go((x0, y0 + 1))
        # The way on starts a little past the foot, so the cave has no dead end to hold balls.
        side = 1 if x1 > x0 else -1
        return self.lift((x1 + side * 1.0, y1 - 1.0))

    def to_bag(self, x, y, stone, n=16):
        """A ball bag in a chamber; a sand ball sets it rolling down the tunnel to its stone."""
        self.bag(x, y, n=n, stone=stone)
        self.go((x, y + 2))
        return self.lift((x, y - 2))

    def into_truck(self, from_y=8):
        """Ends the route straight down into the truck."""
        self.go((self.truck_x, from_y), (self.truck_x, 0))
        return self.lift()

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
        # The HUD's two rows of buttons cover the top of the frame: the soil's top edge stays
        # below them, and the truck stays in the frame's bottom.
        below_hud = 1 - 2 * HUD_SHARE
        size = max(size, (self.top + SOIL_TOP_GAP - cam_bottom) / (1 + below_hud))
        lowest = self.top + SOIL_TOP_GAP - size * below_hud
        cam_y = min(max((cam_top + cam_bottom) / 2, lowest), cam_bottom + size)
        # A perspective camera far enough back that the soil plane shows `size` above and below
        # its centre: the tunnel walls show their depth, and the frame is the same at z = 0.
        distance = size / math.tan(math.radians(CAMERA_FOV / 2))
        boxes = [obj(f"Clearing{k + 1}", (x, y)) for k, (x, y, w, h, a) in enumerate(self.clearings)]
        truck = obj("TRUCK", (self.truck_x, -9), [
            {"type": "Rigidbody2D", "bodyType": "Kinematic"},
            {"type": "TRUCk"} | ({"difficult_degree": self.goal_share} if self.goal_share else {}),
            {"type": "SandBallRules"},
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
                | {"position": [2 * self.rows + 4, round(cam_y, 2), -round(distance, 2)]},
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
