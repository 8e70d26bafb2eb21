"""The pieces a puzzle level is written with: soil maps, balls, obstacles and digs, and the level
entry of a stage file (with its solution in the recorded-solution format, positions in
hundredths of a world unit).

World: the soil spans x 4..44 and y 4..68 (the top two rows of the soil map are air, y 68..84);
balls start in the air and drop onto the soil. A basket stands in a pit cut around its position;
a ball rests in it 0.67 above that position. The finger's cutter is 3 in radius.
"""
import math

GREEN, YELLOW, BLUE = 0, 1, 2
T = {n: i for i, n in enumerate(["Wall", "Box", "IronBall", "Board", "Trapdoor", "Peg", "CutHole", "Bomb",
                                  "Star", "HeavyButton", "Logo_kav", "Logo_ro", "SeeSaw", "Turbine",
                                  "Bumper", "Cross", "StoneBox", "ArcWall"])}


def soil(air_rows=2, holes=()):
    """The soil map: every square soil but the top `air_rows` rows and the (row, column) holes."""
    return [r < 10 - air_rows and (r, c) not in holes for r in range(10) for c in range(5)]


def ball(colour, start, basket):
    return {"ballColor": colour, "startPos": list(start), "basketPos": list(basket)}


def ob(kind, pos, length=6.0, rotation=0.0, **extra):
    o = {"type": T[kind], "pos": list(pos), "length": length, "rotation": rotation}
    o.update(extra)
    return o


def dig_points(pts, step=0.8):
    out = []
    for a, b in zip(pts, pts[1:]):
        n = max(1, int(math.dist(a, b) / step))
        for k in range(n):
            t = k / n
            out.append({"x": int(round((a[0] + (b[0] - a[0]) * t) * 100)),
                        "y": int(round((a[1] + (b[1] - a[1]) * t) * 100))})
    out.append({"x": int(round(pts[-1][0] * 100)), "y": int(round(pts[-1][1] * 100))})
    return out


def solution(*digs):
    """Digs in order; a number before a dig waits that many physics steps (0.02 s) first."""
    sections, wait = [], 0
    for d in digs:
        if isinstance(d, (int, float)):
            wait += int(d)
            continue
        sections.append({"playbackFrames": [{"pList": []} for _ in range(wait)], "dragList": dig_points(d)})
        wait = 0
    return {"sectionList": sections}


def level(lid, name, difficulty, balls, obstacles, digs, soil_map=None, note=""):
    return {"id": lid, "name": name, "difficulty": difficulty, "note": note,
            "level": {"ballItems": balls, "obstacles": obstacles, "soilItems": soil_map or soil()},
            "solution": solution(*digs)}




def wall(x0, x1, y, h=1.2):
    """A stone wall lying from x0 to x1 at height y."""
    return ob("Wall", ((x0 + x1) / 2, y), x1 - x0, _height=h)


def post(x, y0, y1, w=1.2):
    """A stone wall standing at x from y0 up to y1."""
    return ob("Wall", (x, (y0 + y1) / 2), w, _height=y1 - y0)


def cave(x, y, r):
    """A hollow in the soil, for a piece that has to move."""
    return ob("CutHole", (x, y), radius=r)
