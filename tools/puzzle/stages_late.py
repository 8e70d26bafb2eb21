"""Stages three and four of the puzzle: things that go off (bombs, bumpers, turbines, arc walls),
then heavy things (heavy buttons, the logo halves) and everything together. A new piece every two
levels, each first met where the way round it is plain, then mixed with the earlier ones."""
from puzzle_kit import GREEN, YELLOW, BLUE, ball, ob, level, wall, post, cave


def arc(x, y, radius, length, rotation=0.0):
    """A curved stone wall: an arc of `radius` about (x, y), its middle towards `rotation`."""
    return ob("ArcWall", (x, y), length, rotation=rotation, radius=radius)


def bomb(x, y):
    """A bomb in a pocket just its size: it rests there until something knocks it."""
    return [cave(x, y, 2.7), ob("Bomb", (x, y))]


def bumper(x, y, rotation=0.0):
    """A spring plate standing in its own hollow, so only a ball sets it off."""
    return [cave(x, y + 3, 4.5), ob("Bumper", (x, y), rotation=rotation)]


def turbine(x, y, size=8):
    return [cave(x, y, size / 2 + 1.5), ob("Turbine", (x, y), size)]


def stage3():
    L = []
    L.append(level(25, "Bomb", 1, [ball(GREEN, (24, 74), (36, 10))],
                   [*bomb(24, 50), wall(4, 32, 28), post(30, 37, 46)],
                   [[(24, 69), (24, 60), (14, 54), (14, 42), (36, 32), (36, 14)]],
                   note="a bomb goes off when it is knocked about: dig past it, not under it"))
    L.append(level(26, "Minefield", 2, [ball(GREEN, (12, 74), (30, 10))],
                   [*bomb(14, 44), *bomb(30, 30), post(24, 4, 32), wall(26, 32, 22)],
                   [[(12, 69), (12, 54), (24, 50), (24, 38), (36, 32), (36, 22), (30, 16), (30, 14)]],
                   note="two bombs on the way down: keep clear of both"))
    L.append(level(27, "Bumper", 1, [ball(GREEN, (12, 74), (34, 10))],
                   bumper(12, 22) + [post(24, 14, 46)],
                   [[(12, 69), (12, 56), (28, 50), (34, 34), (34, 14)]],
                   note="a spring plate throws back what lands on it: go over the post instead"))
    L.append(level(28, "Spring Trap", 2, [ball(GREEN, (36, 74), (12, 10))],
                   bumper(24, 30, rotation=20) + [wall(16, 30, 22), post(30, 4, 40)],
                   [[(36, 69), (36, 48), (14, 42), (10, 32), (10, 22), (12, 14)]],
                   note="the bumper waits at the bottom of the straight road"))
    L.append(level(29, "Turbine", 2, [ball(GREEN, (24, 74), (12, 10))],
                   turbine(24, 40) + [wall(4, 18, 26)],
                   [[(24, 69), (24, 56), (34, 50), (36, 34), (26, 26), (14, 20), (12, 14)]],
                   note="a turbine spins for ever and flings what touches it: round it on the far side"))
    L.append(level(30, "Twin Fans", 2, [ball(GREEN, (12, 74), (36, 10))],
                   turbine(14, 36) + turbine(34, 48) + [wall(4, 32, 26)],
                   [[(12, 69), (12, 56), (24, 50), (24, 38), (36, 30), (38, 20), (36, 14)]],
                   note="between two turbines"))
    L.append(level(31, "Umbrella", 2, [ball(GREEN, (24, 74), (24, 10))],
                   [arc(24, 30, 8, 20), wall(4, 18, 40)],
                   [[(24, 69), (25.5, 50), (35.5, 45.5), (37.5, 30), (31.5, 19.5), (22.5, 14)]],
                   note="a curved stone roof over the basket: come in from the side"))
    L.append(level(32, "Half Pipe", 3, [ball(GREEN, (12, 74), (36, 10))],
                   [arc(24, 40, 8, 22, rotation=180), wall(28, 44, 24)],
                   [[(12, 69), (12, 44), (14, 34), (22, 26), (24, 22), (36, 18), (36, 14)]],
                   note="a stone bowl catches a ball for good: pass under it"))
    L.append(level(33, "Doors and a Bomb", 2, [ball(GREEN, (12, 74), (34, 8))],
                   [*bomb(30, 60), wall(4, 9, 50), wall(15, 44, 50), ob("Trapdoor", (12, 50), 6, offset=0, _height=0.5),
                    wall(4, 31, 30), wall(37, 44, 30), ob("Trapdoor", (34, 30), 6, offset=0, _height=0.5)],
                   [[(13, 69), (15, 44), (33, 34), (33, 20), (36, 12)]],
                   note="down through two doors; the bomb above stays where it is"))
    L.append(level(34, "Bounce and Spin", 3, [ball(GREEN, (36, 74), (12, 10))],
                   bumper(36, 30) + turbine(22, 44) + [wall(15, 24, 22)],
                   [[(36, 69), (34.5, 57.5), (24.5, 54), (10.5, 50), (10, 36), (13.5, 14)]],
                   note="past the turbine, short of the bumper"))
    L.append(level(35, "Arc and Stars", 3, [ball(GREEN, (12, 74), (12, 10)), ball(YELLOW, (36, 74), (36, 10))],
                   [post(24, 4, 60), arc(12, 26, 6, 12), arc(36, 26, 6, 12), ob("Star", (20, 40)),
                    ob("Star", (28, 40))],
                   [[(12, 69), (12, 44), (20, 38), (20, 28), (12, 21), (12, 14)], 10,
                    [(36, 69), (36, 44), (28, 38), (28, 28), (36, 21), (36, 14)]],
                   note="two balls under two curved roofs"))
    L.append(level(36, "Fireworks", 3, [ball(GREEN, (12, 74), (12, 10)), ball(YELLOW, (36, 74), (36, 10))],
                   [*bomb(24, 58), post(24, 4, 40)] + bumper(24, 44) + [wall(4, 18, 30), wall(30, 44, 30)],
                   [[(12, 69), (12, 38), (20, 33), (20, 27), (12, 18), (12, 14)], 10,
                    [(36, 69), (36, 38), (28, 33), (28, 27), (36, 18), (36, 14)]],
                   note="two balls round their roofs; the bomb and the bumper between them stay quiet"))
    return {"id": 3, "title": "Blast and Bounce", "theme_index": 2, "required_score_to_unlock": 18, "levels": L}


def stage4():
    L = []
    L.append(level(37, "Heavy Button", 1, [ball(GREEN, (24, 74), (12, 10))],
                   [ob("HeavyButton", (24, 46), 5, _height=3), wall(4, 30, 32)],
                   [[(24, 69), (24, 58), (36, 52), (36, 36), (34, 28), (20, 22), (12, 16), (12, 14)]],
                   note="a heavy block sits on the straight road: round it"))
    L.append(level(38, "Under the Weight", 2, [ball(GREEN, (12, 74), (38, 10))],
                   [ob("HeavyButton", (24, 50), 5, _height=3), wall(4, 34, 24), post(30, 34, 60)],
                   [[(12, 69), (12, 40), (36, 32), (39, 22), (38, 14)]],
                   note="under the heavy block's shelf"))
    L.append(level(39, "Title Blocks", 1, [ball(GREEN, (24, 74), (36, 10))],
                   [ob("Logo_kav", (20, 40), 6, _height=3), ob("Logo_ro", (28, 40), 6, _height=3),
                    wall(4, 35, 26), post(32, 28, 40)],
                   [[(24, 69), (24, 53.5), (34.5, 47.5), (37.5, 34), (37.5, 22.5), (35.5, 15.5)]],
                   note="the two halves of the name lie in the soil: leave them be"))
    L.append(level(40, "Name Plate", 2, [ball(GREEN, (36, 74), (12, 10))],
                   [ob("Logo_kav", (14, 48), 6, _height=3), ob("Logo_ro", (34, 30), 6, _height=3),
                    wall(18, 44, 22), wall(6, 16, 22)],
                   [[(36, 69), (36, 51.5), (24, 43.5), (18.5, 30), (18.5, 23.5), (12, 15), (13.5, 12.5)]],
                   note="between the halves"))
    L.append(level(41, "Boxes and Pegs", 2, [ball(GREEN, (36, 74), (36, 10))],
                   [ob("Box", (36, 42), 3.5), wall(32, 40, 36), ob("Peg", (20, 40)), ob("Peg", (14, 30)),
                    wall(4, 22, 20)],
                   [[(36, 69), (36, 54), (26, 48), (26, 34), (36, 26), (36, 14)]],
                   note="a box over the basket and pegs beside the road: round the box"))
    L.append(level(42, "Iron and Stone", 3, [ball(GREEN, (36, 74), (12, 10))],
                   [cave(36, 46, 2.3), ob("IronBall", (36, 46)), ob("StoneBox", (20, 34), 5), wall(22, 44, 24)],
                   [[(36, 69), (36, 56), (26, 52), (10, 44), (8, 30), (12, 14)]],
                   note="an iron ball and a stone block: both stay put"))
    L.append(level(43, "Heavy Door", 3, [ball(GREEN, (10, 74), (38, 8))],
                   [ob("HeavyButton", (16, 26), 5, _height=3), ob("Board", (20, 46), 14, rotation=-12),
                    wall(4, 16, 40), post(30, 41, 62), ob("Trapdoor", (36, 30), 6, offset=0, _height=0.5),
                    wall(24, 33, 30), wall(39, 44, 30)],
                   [[(10, 69), (9, 49), (26, 41), (37, 36), (38, 17), (39, 12)]],
                   note="over the plank and through the door; the weight below stays put"))
    L.append(level(44, "Seesaw and Bomb", 3, [ball(GREEN, (20, 74), (10, 10))],
                   [cave(24, 40, 7), ob("SeeSaw", (24, 38), 10, offset=0.5, _height=0.5), wall(4, 20, 24),
                    *bomb(38, 20)],
                   [[(18, 35), (26, 25), (10, 18), (10, 14)], 20, [(20, 69), (23, 43)]],
                   note="tip the seesaw the safe way"))
    L.append(level(45, "Spinning Cross", 3, [ball(GREEN, (26, 74), (38, 8))],
                   [cave(24, 40, 6), ob("Cross", (24, 40), 8), wall(30, 44, 24)] + turbine(12, 24),
                   [[(28, 35), (27, 28), (38, 16), (38, 12)], 20, [(26, 69), (24, 47)]],
                   note="the cross, not the turbine"))
    L.append(level(46, "Plank over Pit", 3, [ball(GREEN, (10, 74), (36, 10))],
                   [ob("Board", (20, 46), 14, rotation=-12), wall(4, 16, 40), arc(24, 18, 6, 14, rotation=180),
                    post(30, 41, 62), wall(27, 34, 22)],
                   [[(10, 69), (9, 49), (26, 41), (37, 36), (38, 20), (36, 14)]],
                   note="over the plank and clear of the bowl"))
    L.append(level(47, "Two Weights", 3, [ball(GREEN, (12, 74), (12, 10)), ball(YELLOW, (36, 74), (36, 10))],
                   [post(24, 4, 60), ob("HeavyButton", (12, 40), 5, _height=3), ob("StoneBox", (36, 40), 5),
                    wall(4, 15, 24), wall(33, 44, 24)],
                   [[(12, 69), (12, 52), (20, 46), (20, 27), (12, 20), (12, 14)], 10,
                    [(36, 69), (36, 52), (28, 46), (28, 27), (36, 20), (36, 14)]],
                   note="two balls, two heavy things"))
    L.append(level(48, "Everything", 3, [ball(GREEN, (12, 74), (12, 10)), ball(YELLOW, (36, 74), (36, 10))],
                   [post(24, 30, 64), *bomb(24, 16), ob("Logo_kav", (10, 50), 5, _height=2.5),
                    ob("Logo_ro", (38, 50), 5, _height=2.5), wall(18, 30, 24), ob("Star", (19, 46)),
                    ob("Star", (29, 46))],
                   [[(12, 69), (12, 58), (19, 53), (18, 40), (8, 32), (10, 20), (12, 14)], 20,
                    [(36, 69), (36, 58), (29, 53), (30, 40), (40, 32), (38, 20), (36, 14)]],
                   note="two balls past the halves of the name to the stars, and the bomb between the baskets left alone"))
    return {"id": 4, "title": "Heavy Things", "theme_index": 3, "required_score_to_unlock": 27, "levels": L}
