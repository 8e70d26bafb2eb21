#!/usr/bin/env python3
"""The puzzle's stages and levels, as a designer lays them out, written as the stage files the
level database is built from (assets/localdb/puzzle/stage_N.json; then run
assets/localdb/build_local_db.sh). Each level comes with its solution: the digs that win it, in
the recorded-solution format (positions in hundredths of a world unit).

World: the soil spans x 4..44 and y 4..68 (8 x 8 squares of the soil map, the top two rows of
the map are air, y 68..84); balls start in the air and drop onto the soil. A basket stands in a
pit cut around its position; a ball rests in it 0.67 above that position.

    python3 tools/puzzle/make_puzzle_levels.py
"""
import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "localdb", "puzzle")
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


def stage1():
    L = []
    L.append(level(1, "Straight Down", 1, [ball(GREEN, (24, 74), (24, 20))], [],
                   [[(24, 69), (24, 24)]], note="one dig straight down to the basket"))
    L.append(level(2, "A Slant", 1, [ball(GREEN, (14, 74), (32, 24))], [],
                   [[(14, 69), (32, 36), (32, 28)]], note="the basket is off to the side: dig a slope"))
    L.append(level(3, "Round the Corner", 1, [ball(GREEN, (12, 74), (36, 14))], [],
                   [[(12, 69), (12, 30), (36, 26), (36, 18)]], note="down first, then across"))
    L.append(level(4, "Wall in the Way", 1, [ball(GREEN, (24, 74), (24, 14))],
                   [ob("Wall", (24, 40), 22, _height=1.2)],
                   [[(24, 69), (24, 50), (40, 46), (40, 30), (24, 24), (24, 18)]],
                   note="a stone wall crosses the soil: dig round its end"))
    L.append(level(5, "Pegs", 2, [ball(GREEN, (10, 74), (38, 14))],
                   [ob("Peg", (20, 50)), ob("Peg", (28, 40)), ob("Peg", (34, 30))],
                   [[(10, 69), (10, 56), (38, 32), (38, 18)]], note="pegs turn a rolling ball aside"))
    L.append(level(6, "Old Cave", 2, [ball(GREEN, (34, 74), (12, 14))],
                   [ob("CutHole", (22, 38), radius=6), ob("Wall", (22, 31), 10, _height=1)],
                   [[(34, 69), (28, 44)], 40, [(18, 36), (12, 26), (12, 18)]],
                   note="a cave waits in the soil; the ball must leave it by the far side"))
    L.append(level(7, "Loose Box", 2, [ball(GREEN, (24, 74), (24, 12))],
                   [ob("Box", (24, 40), 3.5)],
                   [[(24, 69), (24, 50), (12, 44), (12, 30), (24, 24), (24, 16)]],
                   note="a wooden box sits in the soil: keep it there and dig round it"))
    L.append(level(8, "Two Colours", 2, [ball(GREEN, (12, 74), (12, 16)), ball(YELLOW, (36, 74), (36, 16))],
                   [ob("Wall", (24, 40), 2, _height=40)],
                   [[(12, 69), (12, 20)], [(36, 69), (36, 20)]], note="each ball to the basket of its colour"))
    L.append(level(9, "Plank", 2, [ball(GREEN, (14, 74), (34, 12))],
                   [ob("Board", (24, 44), 12, rotation=-10)],
                   [[(14, 69), (14, 50), (30, 42), (34, 26), (34, 16)]], note="a loose plank to slide along"))
    L.append(level(10, "Stone Block", 3, [ball(GREEN, (24, 74), (36, 12))],
                   [ob("StoneBox", (24, 46), 5), ob("Wall", (30, 30), 10, rotation=90, _height=1.2)],
                   [[(24, 69), (24, 56), (12, 50), (12, 30), (24, 24), (36, 26), (36, 16)]],
                   note="a heavy stone block and a wall: the long way round"))
    L.append(level(11, "Iron Ball", 3, [ball(GREEN, (12, 74), (36, 12))],
                   [ob("IronBall", (20, 50)), ob("Wall", (28, 36), 16, _height=1.2)],
                   [[(12, 69), (12, 46), (20, 44)], 50, [(20, 42), (40, 40), (36, 24), (36, 16)]],
                   note="an iron ball waits in the soil; send it off first"))
    L.append(level(12, "All Together", 3, [ball(GREEN, (10, 74), (16, 14)), ball(YELLOW, (38, 74), (32, 14))],
                   [ob("Wall", (24, 40), 2, _height=50), ob("Wall", (10, 44), 8, _height=1.2),
                    ob("Wall", (38, 44), 8, _height=1.2)],
                   [[(10, 70), (10, 52), (18, 44), (18, 38), (16, 32), (16, 18)], 20,
                    [(38, 70), (38, 52), (30, 44), (30, 38), (32, 32), (32, 18)]],
                   note="two balls, each round its own wall"))
    return {"id": 1, "title": "First Digs", "theme_index": 0, "required_score_to_unlock": 0, "levels": L}


def main():
    os.makedirs(OUT, exist_ok=True)
    for stage in [stage1()]:
        with open(os.path.join(OUT, "stage_%d.json" % stage["id"]), "w") as f:
            json.dump(stage, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
