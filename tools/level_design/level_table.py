"""The sand-ball levels, in the order the player meets them: one new idea every few levels, first
alone, then with the ideas before it. Each row names the idea and the chambers of its route from
the starting pocket to the truck; compose() lays the route out on the soil.

Layout rules that keep every level a puzzle (tools/level_check checks the result): the soil has
three columns, the truck stands under one of them, and every chamber sits in the other two,
changing column at each step; the pocket sits over one of those two, or on a planned level over
the truck itself, where the planks below or a goal that needs every crowd and bag make the
straight way down lose. A straight dig down any column therefore
carries the balls past the truck; only a dig that crosses from column to column gets them there. A split
level (split()) puts its pocket over the truck instead: the pocket alone is far short of the goal,
which needs the crowds on both sides, and no straight dig reaches them both.

Options of a row: "height" and "width" of the soil in cells, "far" (the route starts in the column
farthest from the truck), "bottom" (the height the last chamber keeps above), "drop" (the height
where the route turns into a straight shaft down to the truck), "overhang" (the soil's foot is
cut away round the truck), "island" (the pocket hangs on an island over a cavern).
"""
import random

from level_builder import Level

# Kinds of chamber (see compose): "bend" (a turn of the tunnel), "crowd" (plain balls to colour),
# "obstacle" (a bar that destroys balls, under the chamber before it), "slide" (a sloping cave
# to the next column), "bomb", "gate", "portal", "bag"; "shaft" and "notch" shape the soil.
TABLE = [
    # number, idea, route, options
    (1, "dig a straight tunnel down to the truck", [], {"straight": True, "width": 10, "height": 10}),
    (2, "dig at a slant to reach the truck", [], {"width": 10, "height": 10}),
    (3, "turn the tunnel once on the way", ["bend"], {"height": 11}),
    (4, "the truck waits on the far side", ["bend"], {"height": 12, "far": True}),
    (5, "zigzag down in two turns", ["bend", "bend"], {"height": 13, "drop": 18}),
    (6, "the soil's top steps down over the truck", ["bend", "notch"], {"height": 12}),
    (7, "join a crowd: sand colours the plain balls", ["crowd"], {"height": 12}),
    (8, "dig to the crowd first, then on to the truck under the overhang", ["crowd"],
     {"height": 13, "far": True, "drop": 22, "overhang": True}),
    (9, "a crowd deep down", ["bend", "crowd"], {"height": 14}),
    (10, "two crowds, one after the other", ["crowd", "crowd"], {"height": 15}),
    (11, "an obstacle destroys the balls that touch it", ["obstacle", "bend"], {"height": 12, "drop": 16}),
    (12, "go round the obstacle", ["obstacle", "bend", "bend"], {"height": 14}),
    (13, "an obstacle under the crowd", ["crowd", "obstacle", "bend"], {"height": 14}),
    (14, "obstacles twice", ["obstacle", "bend", "obstacle", "bend"], {"height": 15}),
    (15, "a narrow shaft leads to the truck", ["bend", "shaft"], {"height": 12}),
    (16, "a sloping cave carries the balls across", ["slide"],
     {"height": 14, "bottom": 22, "drop": 22, "overhang": True}),
    (17, "dig into the top of the cave, out at its foot", ["slide", "bend"], {"height": 13, "drop": 16}),
    (18, "a cave and a crowd", ["slide", "crowd"], {"height": 14}),
    (19, "a cave past an obstacle", ["obstacle", "slide"], {"height": 14}),
    (20, "two caves", ["slide", "slide"], {"height": 15}),
    (21, "a bomb: sand sets it off and the wood below falls", ["bomb"], {"height": 12, "drop": 16}),
    (22, "dig on under the wood before the blast; the pocket hangs on an island", ["bend", "bomb"],
     {"height": 16, "bottom": 30, "drop": 16, "island": True}),
    (23, "a bomb after a crowd", ["crowd", "bomb"], {"height": 15}),
    (24, "a bomb beside an obstacle", ["obstacle", "bomb"], {"height": 14}),
    (25, "a bomb at the foot of a cave", ["slide", "bomb"], {"height": 15, "drop": 16}),
    (26, "two bombs", ["bomb", "bend", "bomb"], {"height": 16}),
    (27, "a gate opens only for sand balls", ["gate"], {"height": 12}),
    (28, "a gate under a crowd: colour it first", ["crowd", "gate"], {"height": 15}),
    (29, "a gate past an obstacle", ["obstacle", "gate"], {"height": 14}),
    (30, "a gate at the foot of a cave", ["slide", "gate"], {"height": 15}),
    (31, "a gate, then a bomb", ["gate", "bomb"], {"height": 15, "drop": 16}),
    (32, "two gates", ["gate", "gate"], {"height": 15}),
    (33, "a portal moves sand balls to its exit", ["portal"], {"height": 12}),
    (34, "from the portal's exit, dig on", ["portal", "bend"], {"height": 13}),
    (35, "a portal into a crowd", ["portal", "crowd"], {"height": 15}),
    (36, "a portal past an obstacle", ["obstacle", "portal"], {"height": 14}),
    (37, "a portal to a gate", ["portal", "gate"], {"height": 15}),
    (38, "a portal to a bomb", ["portal", "bend", "bomb"], {"height": 16}),
    (39, "a cave to a portal", ["slide", "portal"], {"height": 15, "drop": 16}),
    (40, "two portals", ["portal", "portal"], {"height": 15}),
    (41, "a ball bag bursts on its stone", ["bag"], {"height": 12}),
    (42, "lead the bag down to the stone", ["bend", "bag"], {"height": 13}),
    (43, "a bag after a crowd", ["crowd", "bag"], {"height": 15}),
    (44, "a bag past an obstacle", ["obstacle", "bag"], {"height": 14}),
    (45, "a bag behind a gate", ["gate", "bag"], {"height": 15}),
    (46, "a portal to the bag", ["portal", "bag"], {"height": 15}),
    (47, "a bomb, then the bag", ["bomb", "bag"], {"height": 15}),
    (48, "a cave to the bag", ["slide", "bag"], {"height": 15}),
]

# From here on every row combines ideas met before; the later ones are longer routes where the
# order of the digs matters (crowds before gates, the bomb's wood before its blast).
LATER = [
    "crowd obstacle gate", "slide crowd bomb", "portal crowd gate", "obstacle crowd bag",
    "crowd crowd gate", "bomb obstacle crowd", "slide obstacle portal", "gate crowd bomb",
    "crowd portal bag", "obstacle slide gate", "bomb crowd portal", "slide crowd gate",
    "portal obstacle bomb", "crowd slide bag", "gate portal crowd", "obstacle bomb slide",
    "crowd gate portal", "bag crowd gate", "slide portal bomb", "crowd obstacle crowd",
    "bomb gate crowd", "portal slide crowd", "obstacle crowd portal", "gate bomb bag",
    "gate bag crowd", "bag crowd portal bend", "portal crowd bomb", "obstacle gate crowd",
    "crowd bend slide gate", "portal crowd obstacle gate", "bomb crowd slide portal",
    "crowd gate crowd bag", "obstacle portal crowd bomb", "slide bomb crowd gate",
    "crowd portal gate bag", "gate crowd obstacle portal", "bomb slide crowd gate",
    "portal bomb crowd obstacle", "crowd crowd portal gate", "bomb bend crowd",
    "obstacle crowd bomb portal", "crowd bag portal gate", "gate slide crowd bomb",
    "portal crowd crowd gate", "bomb portal crowd slide", "crowd obstacle gate portal",
    "slide crowd bag gate", "crowd gate portal bomb", "portal obstacle crowd bomb",
    "bomb crowd gate portal", "crowd slide portal gate", "gate crowd portal bomb",
]

# Layout options of single later levels (as in TABLE's last column).
LATER_OPTIONS = {
    55: {"drop": 22, "bottom": 22, "overhang": True},
    94: {"drop": 22, "bottom": 22, "overhang": True},
    98: {"drop": 16},
}

# Levels laid out so that a plan is needed ("floor": planks across the soil at every gate, bomb
# and portal, each piece the only way through its floor). tools/level_check/level_rules.json holds
# them to the cheap-dig families. Options of a planned level: "truck" and "pocket" (the columns,
# 0 to 2 from the left, of the truck and the starting pocket; the truck stands in the middle and
# the pocket over one of the route's columns unless they say otherwise, and the pocket may stand
# over the truck), "rows" added to the soil's height (a taller soil gives the route steeper tunnels
# between the floors, where balls on a gentle slope would come to rest), "share" (the truck's goal
# as a share of the balls in play, which sets the reference dig's margin), "shelf" (a plank that
# many units under the pocket, so the way down starts sideways, not straight onto a piece below),
# "drop" (as in TABLE: a straight shaft over the truck from that height, so no ball flies past the
# truck's sides), "gaps" (planks under each turn and cave too, open only there), "bag_balls" (how
# many balls each bag holds), "overhang" (as in TABLE) and "idea" (the level's idea as the planks
# change it).
PLANNED = {
    15: {"pocket": 0, "truck": 1, "gaps": True, "rows": 4, "drop": 16,
         "idea": "a narrow shaft leads to the truck; planks under the turn leave one way down"},
    16: {"pocket": 2, "truck": 1, "gaps": True,
         "idea": "a sloping cave carries the balls across to the one gap in the planks"},
    17: {"pocket": 1, "truck": 0, "gaps": True, "rows": 4, "drop": 16,
         "idea": "dig into the top of the cave, out at its foot: planks under the cave and the "
                 "turn are open only there"},
    19: {"pocket": 2, "truck": 2, "gaps": True, "rows": 4, "drop": 16,
         "idea": "a cave past an obstacle, to the one gap in the planks"},
    20: {"pocket": 0, "truck": 1, "gaps": True, "rows": 4, "drop": 16,
         "idea": "two caves, each over a floor of planks open only at its foot"},
    21: {"pocket": 1, "truck": 2,
         "idea": "a bomb: sand sets it off and the wood below falls; planks across the soil "
                 "leave its wood the only way down"},
    22: {"pocket": 2, "truck": 0, "share": 0.5, "shelf": 14, "rows": 2,
         "idea": "the pocket hangs on an island over a plank; the blast opens the only way "
                 "through the planks below"},
    23: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    24: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    25: {"pocket": 0, "truck": 2, "share": 0.5, "shelf": 10,
         "idea": "a plank under the pocket: the cave leads round it to the bomb, whose blast "
                 "opens the planks"},
    26: {"share": 0.55, "rows": 8, "drop": 16},
    27: {"pocket": 1, "truck": 0, "share": 0.5, "drop": 16,
         "idea": "a gate opens only for sand balls; planks across the soil leave it the only way"},
    28: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    29: {"pocket": 0, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    30: {"share": 0.55, "rows": 8, "drop": 16, "shelf": 10,
         "idea": "a gate at the foot of a cave; a plank under the pocket turns the way down "
                 "into the cave"},
    31: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "a gate, then a bomb: each the only way through a floor of planks"},
    32: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "two gates, each the only way through a floor of planks"},
    33: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "a portal moves sand balls to its exit, under planks that span the soil"},
    34: {"pocket": 0, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    35: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    36: {"pocket": 1, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    37: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    38: {"pocket": 0, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    39: {"pocket": 1, "truck": 2, "share": 0.45, "rows": 8, "drop": 16},
    40: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    41: {"pocket": 0, "truck": 0, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16,
         "idea": "a ball bag bursts on its stone; the goal needs its balls"},
    42: {"pocket": 2, "truck": 2, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16,
         "idea": "lead the bag down to the stone; the goal needs the bag's balls"},
    43: {"pocket": 0, "truck": 2, "share": 1.0, "bag_balls": 10, "rows": 8, "drop": 16,
         "idea": "a bag after a crowd; the goal needs the crowd and some of the bag"},
    44: {"pocket": 2, "truck": 1, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16,
         "idea": "a bag past an obstacle; the goal needs the bag"},
    45: {"pocket": 1, "truck": 0, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16},
    46: {"pocket": 2, "truck": 2, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16},
    47: {"pocket": 0, "truck": 1, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16},
    48: {"pocket": 1, "truck": 2, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16,
         "idea": "a cave to the bag; the goal needs the bag's balls"},
    49: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "plan the order: a crowd, an obstacle, a gate; the gate is the only way through "
                 "the planks"},
    50: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    51: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    52: {"pocket": 0, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: an obstacle, a crowd, a bag; the goal needs the crowd and the "
                 "bag"},
    54: {"pocket": 2, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    55: {"pocket": 1, "truck": 0, "share": 0.45, "rows": 8, "drop": 16, "overhang": False,
         "idea": "plan the order: a cave, an obstacle, a portal; the portal is the only way "
                 "through the planks"},
    56: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    57: {"pocket": 0, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, a portal, a bag; the portal is the only way through the "
                 "planks, and the goal needs the crowd and the bag"},
    58: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    59: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a bomb, a crowd, a portal; the blast and the portal are the "
                 "only ways through two floors of planks"},
    60: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    61: {"pocket": 1, "truck": 1, "share": 0.45, "rows": 8, "drop": 16},
    62: {"pocket": 0, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, a cave, a bag; the goal needs the crowd and the bag"},
    63: {"pocket": 2, "truck": 1, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "plan the order: a gate, a portal, a crowd; the gate and the portal are the only "
                 "ways through two floors of planks"},
    64: {"pocket": 1, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    65: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    67: {"pocket": 1, "truck": 2, "share": 0.5, "rows": 4, "drop": 16,
         "idea": "plan the order: a cave, a portal, a bomb; the portal and the blast are the only "
                 "ways through two floors of planks"},
    68: {"pocket": 2, "truck": 0, "share": 0.7, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, an obstacle, a crowd; the goal needs both crowds"},
    69: {"pocket": 1, "truck": 0, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a bomb, a gate, a crowd; the blast and the gate are the only "
                 "ways through two floors of planks"},
    70: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a portal, a cave, a crowd; the portal is the only way through "
                 "the planks"},
    71: {"pocket": 0, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    72: {"pocket": 1, "truck": 2, "share": 1.0, "bag_balls": 24, "rows": 8, "drop": 16,
         "idea": "plan the order: a gate, a bomb, a bag; the gate and the blast are the only ways "
                 "through two floors of planks, and the goal needs the bag"},
    74: {"pocket": 2, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a bag, a crowd, a portal, a turn; the portal is the only way "
                 "through the planks, and the goal needs the bag and the crowd"},
    75: {"pocket": 0, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    76: {"share": 0.55, "rows": 8, "drop": 16},
    78: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    79: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a bomb, a crowd, a cave, a portal; the blast and the portal are "
                 "the only ways through two floors of planks"},
    80: {"truck": 0, "share": 1.0, "bag_balls": 10, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, a gate, a crowd, a bag; the goal needs both crowds and "
                 "the bag"},
    81: {"pocket": 0, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    82: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    83: {"pocket": 2, "truck": 0, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, a portal, a gate, a bag; the portal and the gate are "
                 "the only ways through two floors of planks, and the goal needs the crowd and "
                 "the bag"},
    84: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "plan the order: a gate, a crowd, an obstacle, a portal; the gate and the portal "
                 "are the only ways through two floors of planks"},
    85: {"share": 0.55, "rows": 8, "drop": 16},
    86: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a portal, a bomb, a crowd, an obstacle; the portal and the blast "
                 "are the only ways through two floors of planks"},
    87: {"pocket": 2, "truck": 0, "share": 0.7, "rows": 8, "drop": 16},
    88: {"share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a bomb, a turn, a crowd; the blast is the only way through the "
                 "planks"},
    89: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 8, "drop": 16},
    90: {"pocket": 0, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a crowd, a bag, a portal, a gate; the portal and the gate are "
                 "the only ways through two floors of planks, and the goal needs the crowd and "
                 "the bag"},
    91: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    92: {"pocket": 1, "truck": 0, "share": 0.7, "rows": 8, "drop": 16},
    93: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16,
         "idea": "plan the order: a bomb, a portal, a crowd, a cave; the blast and the portal are "
                 "the only ways through two floors of planks"},
    94: {"pocket": 1, "truck": 1, "share": 0.55, "rows": 8, "drop": 16, "overhang": False,
         "idea": "plan the order: a crowd, an obstacle, a gate, a portal; the gate and the "
                 "portal are the only ways through two floors of planks"},
    95: {"pocket": 1, "truck": 2, "share": 1.0, "bag_balls": 12, "rows": 8, "drop": 16,
         "idea": "plan the order: a cave, a crowd, a bag, a gate; the gate is the only way through "
                 "the planks, and the goal needs the crowd and the bag"},
    96: {"pocket": 2, "truck": 0, "share": 0.55, "rows": 8, "drop": 16},
    97: {"pocket": 0, "truck": 0, "share": 0.55, "rows": 4, "drop": 16,
         "idea": "plan the order: a portal, an obstacle, a crowd, a bomb; the portal and the blast "
                 "are the only ways through two floors of planks"},
    98: {"pocket": 2, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    99: {"pocket": 0, "truck": 2, "share": 0.55, "rows": 8, "drop": 16},
    100: {"pocket": 1, "truck": 2, "share": 0.55, "rows": 4, "drop": 16,
          "idea": "plan the order: a gate, a crowd, a portal, a bomb; three floors of planks, each "
                  "passed by one piece"},
}


def describe(route):
    names = {"crowd": "a crowd", "obstacle": "an obstacle", "slide": "a cave", "bomb": "a bomb",
             "gate": "a gate", "portal": "a portal", "bag": "a bag", "bend": "a turn"}
    return "plan the order: " + ", ".join(names[k] for k in route)


def compose(number, idea, route, options):
    rng = random.Random(number * 7717 + options.get("variant", 0) * 131)
    straight = options.get("straight", False)
    width = options.get("width", 12 if len(route) < 3 else 13)
    height = options.get("height", 12 + 2 * len(route))
    # A portal over a floor sends the balls 12 units lower than a plain one: 3 more rows each.
    portal_floors = route.count("portal") if options.get("floor") else 0
    height += 3 * portal_floors
    lo, hi = 12, 4 * width + 4 - 12
    columns = [lo, (lo + hi) / 2, hi]
    # The truck's column, and the two the route switches between.
    truck_col = rng.choice([0, 2]) if not straight else 1
    if options.get("far"):
        truck_col = 2 if rng.random() < 0.5 else 0
    if options.get("floor"):
        # The truck in the middle and the floor's gap over an outer column: no straight line
        # from the pocket to the truck passes the gap. A level may stand its truck under an
        # outer column instead, where its route keeps the gaps off that line.
        truck_col = options.get("truck", 1)
    others = [c for c in range(3) if c != truck_col]
    if options.get("floor") and rng.random() < 0.5:
        others.reverse()
    if options.get("far"):
        others = [2 - truck_col, 1]
    wobble = lambda: rng.uniform(-1.0, 1.0)  # noqa: E731
    # A straight level digs down the middle of the soil.
    truck_x = 2 * width + 4 if straight else round(columns[truck_col] + wobble(), 1)
    lv = Level(number, idea, rows=width, cols=height, truck_x=truck_x)
    top = 4 * height + 4
    crowds = route.count("crowd")
    start_n = 16 if crowds else 20
    col = others[0]
    # A level may name its pocket's column: one of the route's two, or the truck's own, where
    # the planks under the pocket turn the way down sideways and the route comes back later.
    pocket_col = options.get("pocket")
    if pocket_col is not None and pocket_col != truck_col and pocket_col != col:
        others.reverse()
        col = others[0]
    x = round(columns[col] + wobble(), 1) if not straight else truck_x
    if pocket_col == truck_col:
        x = round(columns[truck_col] + (x - columns[col]), 1)
        col = others[1]
    y = top - 6
    lv.pocket(x, y, n=start_n, cols=5)
    if options.get("island"):
        island(lv, x, y)
    if straight:
        return lv.into_truck(from_y=y - 4)
    stages = [k for k in route if k not in ("shaft", "notch")]
    # The route's last chamber sits above this; the tunnel then turns to the truck.
    bottom = options.get("bottom", 16)
    band = (y - bottom - 12 * portal_floors) / (len(stages) + 1)
    sink = 0.0  # how far the floors' portals have moved the rest of the route down
    cur = (x, y)
    if options.get("shelf"):
        # A plank under the pocket, reaching a little way towards the first chamber: a dig
        # straight down from the pocket meets it.
        side = 1 if columns[others[(others.index(col) + 1) % 2]] > x else -1
        lo_x, hi_x = (x - 9, x + 6) if side > 0 else (x - 6, x + 9)
        lv.wall(lo_x, hi_x, y - options["shelf"])
    lv.goal_share = options.get("share")
    # A planned level lays a floor of planks across the soil at each gate, bomb and portal: the
    # piece is then the only way from the soil above it to the soil below.
    floors = {k for k, kind in enumerate(stages) if kind in ("gate", "bomb", "portal")}
    if not options.get("floor"):
        floors = set()
    # With "gaps", planks also cross the soil under each turn and cave, open only there.
    gaps = {k for k, kind in enumerate(stages) if kind in ("bend", "slide")}
    if not options.get("gaps"):
        gaps = set()
    for k, kind in enumerate(stages):
        col = others[(others.index(col) + 1) % 2]
        nx = round(columns[col] + wobble(), 1)
        ny = round(y - band * (k + 1) - sink, 1)
        if kind == "bend":
            lv.go((nx, ny))
            if k in gaps:
                # Planks across the soil just under the turn, open round it: a tunnel that does
                # not turn there meets wood.
                lv.floor(ny - 3, nx, 5.0)
        elif kind == "crowd":
            lv.to_crowd(nx, ny - 1)
            ny -= 1
        elif kind == "obstacle":
            # A bar right under the balls; the tunnel leaves sideways before it turns down.
            side = 1 if nx > cur[0] else -1
            lv.obstacle(cur[0], cur[1] - 9, 6, 1.2)
            lv.go((cur[0] + side * 9, cur[1] - 4), (nx, ny))
        elif kind == "slide":
            side = 1 if nx > cur[0] else -1
            lv.go((cur[0] + side * 2, cur[1] - 3))
            lv.to_slide(cur[0] + side * 2, cur[1] - 5, nx, ny)
            if k in gaps:
                # Planks under the cave's foot, open below it: the cave is the way across.
                lv.floor(ny - 4, nx + side * 1.0, 5.0)
        elif kind == "bomb":
            lv.go((nx, ny + 6))
            lv.to_bomb(nx, ny, floor=k in floors)
            ny -= 7
        elif kind == "gate":
            lv.go((nx, ny + 5))
            lv.to_gate(nx, ny, floor=k in floors)
            ny -= 5.5
        elif kind == "portal" and k in floors:
            # Over a floor the exit waits below planks that span the whole soil: the portal is
            # the only way from the pocket's half of the soil to the truck's.
            lv.go((cur[0], cur[1] - 2))
            lv.to_portal(cur[0], ny + 2, nx, ny - 10)
            lv.wall(3.0, 4 * lv.rows + 5.0, ny - 4)
            ny -= 12
            sink += 12
        elif kind == "portal":
            # The exit is in the other column at the same height; the route goes on from there.
            lv.go((cur[0], cur[1] - 2))
            lv.to_portal(cur[0], ny + 2, nx, ny)
            ny -= 2
        elif kind == "bag":
            lv.go((nx, ny + 4))
            stone = (round((nx + columns[others[(others.index(col) + 1) % 2]]) / 2, 1), ny - band * 0.6)
            lv.to_bag(nx, ny, stone=stone, n=options.get("bag_balls") or 16)
            lv.go(stone)
            ny = stone[1]
            nx = stone[0]
        cur = (nx, ny)
    if "shaft" in route:
        lv.clearing(truck_x, 8, 3, 8)
    if "notch" in route:
        nxc = columns[truck_col]
        lv.clearing(nxc, top, 12, 6)
    if options.get("overhang"):
        # The soil's foot is cut away on the truck's side: the truck stands under an overhang,
        # and the last shaft opens in its ceiling.
        edge = 4 if truck_x < 2 * width + 4 else 4 * width + 4
        inner = truck_x + (8 if edge == 4 else -8)
        lv.clearing((edge + inner) / 2, 7, round(abs(inner - edge)) + 4, 10)
    if "drop" in options:
        # A long straight shaft over the truck: the balls lose their sideways run on its walls
        # before they leave the soil, so none flies past the truck's sides.
        lv.go((truck_x, options["drop"])).into_truck(from_y=options["drop"] - 2)
    else:
        lv.go((truck_x, min(cur[1] - 4, 12))).into_truck(from_y=min(cur[1] - 6, 10))
    if options.get("island"):
        lv.dig(*lv.release)
    return lv


def island(lv, x, y):
    """Hangs the starting pocket on an island: soil is cut away round its cup, and under it a
    cavern whose floor slopes in from both sides to the way on below the cup."""
    lv.clearing(x - 8.5, y - 1, 5, 14).clearing(x + 8.5, y - 1, 5, 14)
    lv.clearing(x - 5.5, y - 7, 12, 4, -20).clearing(x + 5.5, y - 7, 12, 4, 20)
    # The route starts on the cavern floor before the cup's floor is opened (the last stroke).
    lv.pen = [(x, y - 8)]
    lv.release = [(x, y), (x, y - 6)]


def split(number, idea, variant=0):
    """The sand from the pocket must be split between two crowds, one on each side of the
    truck's column: the goal needs both. The player digs both branches from a fork under the
    pocket before opening it, so the falling stream parts on the soil between them."""
    rng = random.Random(number * 7717 + variant * 131)
    width, height = 13, 16
    mid = 2 * width + 4
    top = 4 * height + 4
    lv = Level(number, idea, rows=width, cols=height, truck_x=mid)
    y = top - 6
    lv.pocket(mid, y, n=12, cols=4)
    fork = (mid, y - 10)
    crowd_y = round(y - 24 + rng.uniform(-1, 1), 1)
    left, right = mid - 16, mid + 16
    lv.crowd(left, crowd_y, n=16, cols=4).crowd(right, crowd_y, n=16, cols=4)
    lv.begin(*fork)
    lv.go((left, crowd_y + 1.5)).lift(fork)
    lv.go((right, crowd_y + 1.5)).lift((mid, y))
    lv.go(fork).lift((left, crowd_y), wait=int(50 * 3.5))
    lv.go((mid, 20), (mid, 0)).lift((right, crowd_y), wait=int(50 * 0.5))
    lv.go((mid, 22)).lift()
    return lv


# Later levels laid out by a builder of their own rather than by compose.
SPECIAL = {
    53: ("split the stream: each crowd needs part of the sand", split),
}


def levels(variants=None):
    """Every level; `variants` maps a level number to the layout variant the designers kept."""
    variants = variants or {}
    rows = list(TABLE)
    for k, text in enumerate(LATER):
        route = text.split()
        number = len(TABLE) + 1 + k
        options = LATER_OPTIONS.get(number, {})
        idea = describe(route) + ("; the truck stands under an overhang"
                                  if options.get("overhang") else "")
        rows.append((number, idea, route, options))
    out = []
    for number, idea, route, options in rows:
        if number in PLANNED:
            plan = PLANNED[number]
            idea = plan.get("idea", idea + "; planks across the soil leave each piece the only "
                            "way through its floor")
            options = dict(options, floor=True, share=plan.get("share"), shelf=plan.get("shelf"),
                           gaps=plan.get("gaps"), bag_balls=plan.get("bag_balls"))
            for key in ("drop", "overhang", "truck", "pocket"):
                if key in plan:
                    options[key] = plan[key]
            if plan.get("rows"):
                options["height"] = options.get("height", 12 + 2 * len(route)) + plan["rows"]
        if number in SPECIAL:
            idea, build = SPECIAL[number]
            out.append(build(number, idea, variants.get(number, 0)))
            continue
        options = dict(options, variant=variants.get(number, 0))
        out.append(compose(number, idea, route, options))
    return out
