"""The first two stages of the puzzle: first digs, then the moving parts (trapdoors, seesaws, stars
and crosses, one new piece every two levels, then together)."""
from puzzle_kit import GREEN, YELLOW, BLUE, ball, ob, level, soil, wall, post, cave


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
                   [[(34, 69), (26, 42)], 40, [(18, 36), (10, 28), (12, 20)]],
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
                   [[(14, 69), (14, 50), (28, 40), (36, 24), (34, 14)]], note="a loose plank to slide along"))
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




def stage2():
    L = []
    L.append(level(13, "Trapdoor", 1, [ball(GREEN, (24, 74), (36, 8))],
                   [cave(24, 40, 4.5), wall(4, 21, 44), wall(27, 44, 44), wall(30, 44, 24),
                    ob("Trapdoor", (24, 44), 6, offset=0, _height=0.5)],
                   [[(25, 69), (27, 44), (26, 30), (36, 16), (36, 12)]],
                   note="a door over a hollow opens under the ball's weight"))
    L.append(level(14, "Two Doors", 1, [ball(GREEN, (12, 74), (34, 8))],
                   [wall(4, 9, 50), wall(15, 44, 50), ob("Trapdoor", (12, 50), 6, offset=0, _height=0.5),
                    wall(4, 31, 30), wall(37, 44, 30), ob("Trapdoor", (34, 30), 6, offset=0, _height=0.5)],
                   [[(13, 69), (15, 44), (33, 34), (33, 20), (36, 12)]], note="down, across and down again"))
    L.append(level(15, "Seesaw", 2, [ball(GREEN, (20, 74), (10, 8))],
                   [cave(24, 40, 7), ob("SeeSaw", (24, 38), 10, offset=0.5, _height=0.5), wall(4, 20, 24)],
                   [[(18, 35), (26, 25), (10, 18), (10, 12)], 20, [(20, 69), (23, 43)]],
                   note="the seesaw tips the way the ball lands: dig the way out on that side"))
    L.append(level(16, "Tip the Balance", 2, [ball(GREEN, (30, 74), (40, 8))],
                   [cave(24, 42, 7.5), ob("SeeSaw", (24, 40), 12, offset=0.5, _height=0.5),
                    post(34, 28, 60), wall(30, 44, 24)],
                   [[(30, 36), (27, 26), (38, 20), (40, 10)], 20, [(30, 69), (29, 45)]],
                   note="the basket is behind a post: through the seesaw's cave and under"))
    L.append(level(17, "Stars", 2, [ball(GREEN, (10, 74), (38, 8))],
                   [wall(26, 44, 24), ob("Star", (10, 50)), ob("Star", (20, 30))],
                   [[(10, 69), (8, 38), (20, 32), (20, 27), (36, 16), (40, 10)]],
                   note="stars on the way are a bonus"))
    L.append(level(18, "Star Trail", 2, [ball(GREEN, (34, 74), (12, 8))],
                   [post(24, 30, 56), wall(4, 22, 24), ob("Star", (34, 50)), ob("Star", (28, 32)),
                    ob("Star", (18, 22))],
                   [[(34, 69), (32, 38), (30, 31), (26, 25), (10, 18), (14, 12)]], note="round the post for the stars"))
    L.append(level(19, "Cross", 2, [ball(GREEN, (26, 74), (38, 8))],
                   [cave(24, 40, 6), ob("Cross", (24, 40), 8), wall(30, 44, 24)],
                   [[(28, 35), (27, 28), (38, 16), (38, 12)], 20, [(26, 69), (24, 47)]],
                   note="a cross turns under the ball's weight and lets it off on that side"))
    L.append(level(20, "Turnstile", 3, [ball(GREEN, (22, 74), (10, 8))],
                   [cave(24, 40, 6), ob("Cross", (24, 40), 8), wall(4, 20, 24), post(30, 26, 58)],
                   [[(20, 35), (23, 26), (12, 16), (12, 12)], 20, [(22, 69), (22, 43)]],
                   note="through the turnstile to the left"))
    L.append(level(21, "Roofs and Stars", 2, [ball(GREEN, (12, 74), (12, 8)), ball(YELLOW, (36, 74), (36, 8))],
                   [post(24, 4, 60), wall(4, 17, 24), wall(31, 44, 24), wall(4, 9, 44), wall(15, 23, 44),
                    ob("Star", (36, 44)), ob("Star", (12, 36))],
                   [[(13, 69), (13, 36), (20, 31), (20, 27), (12, 18), (12, 12)], 10,
                    [(36, 69), (36, 36), (28, 31), (28, 27), (36, 18), (36, 12)]],
                   note="two balls, each through its slot and under its own roof"))
    L.append(level(22, "Seesaw and Cross", 3, [ball(GREEN, (16, 74), (38, 8))],
                   [cave(14, 50, 6), ob("SeeSaw", (14, 48), 10, offset=0.5, _height=0.5),
                    cave(30, 34, 6), ob("Cross", (30, 34), 8), wall(4, 24, 40), wall(30, 44, 22)],
                   [[(19, 45), (26, 40), (28, 38)], [(33, 30), (28, 24), (28, 20), (38, 15), (38, 12)], 20,
                    [(16, 69), (16, 55)]],
                   note="the seesaw hands the ball to the cross"))
    L.append(level(23, "Plank Bridge", 3, [ball(GREEN, (10, 74), (38, 8))],
                   [ob("Board", (20, 46), 14, rotation=-12), wall(4, 16, 40), post(30, 41, 62),
                    ob("Trapdoor", (36, 30), 6, offset=0, _height=0.5), wall(24, 33, 30), wall(39, 44, 30)],
                   [[(10, 69), (9, 49), (26, 41), (37, 36), (38, 17), (39, 12)]],
                   note="over the plank, under the post's foot and through the door"))
    L.append(level(24, "Moving Parts", 3, [ball(GREEN, (10, 74), (36, 8)), ball(YELLOW, (38, 74), (12, 8))],
                   [post(24, 36, 64), cave(12, 50, 6), cave(8, 45, 3.5), ob("SeeSaw", (12, 48), 8, offset=0.5, _height=0.5),
                    cave(36, 50, 6), ob("Cross", (36, 50), 8), wall(18, 30, 30), ob("Star", (24, 24))],
                   [[(8, 45), (9, 38), (14, 32), (36, 20), (36, 12)], 30, [(10, 69), (10, 55)], 200,
                    [(40, 44), (38, 32), (12, 20), (12, 12)], 30, [(38, 69), (38, 56)]],
                   note="one ball after the other, their roads cross"))
    return {"id": 2, "title": "Moving Parts", "theme_index": 1, "required_score_to_unlock": 9, "levels": L}
