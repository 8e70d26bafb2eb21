#!/usr/bin/env python3
"""Writes the sand-ball level scenes and their reference digs from the level table.

Each level of level_table.py is a small description built with level_builder.py: the soil grid,
the pocket the sand balls start in, the crowds, chambers and pieces along the route, and the
reference dig as the finger strokes of that route. This script expands every level into
assets/scenes/LevelNN.json and assets/solutions/LevelNN.json, lists the levels in
assets/project.json after "Demo" and their ideas in docs/levels/README.md.

    python3 tools/level_design/make_levels.py            # writes every level
    python3 tools/level_design/make_levels.py --check    # fails if a written file is out of date
"""
import argparse
import json
import os
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import level_table  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
RULES = os.path.join(ROOT, "tools", "level_check", "level_rules.json")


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


def idea_list(levels):
    """The review list of docs/levels/: each level's idea beside its overview picture."""
    out = ["# The levels and their ideas", "",
           "Written by tools/level_design/make_levels.py from level_table.py; the pictures are",
           "drawn by render_levels.sh, the chart by difficulty_chart.py from the CSV that",
           "`level_check --all-trials --polyline-from 1 --chart docs/levels/difficulty.csv` writes.",
           "", "## Difficulty", "",
           "![Share of random polylines that win, per level](difficulty.svg)", "",
           "The level check holds the levels marked *held* to the cheap-dig families (no",
           "straight stroke from the pocket wins past level 10, no two-stroke turn past 20, at most",
           "1 in 20 random polylines past 30, no sweep of the whole soil) and lose when their",
           "reference dig keeps out of a piece's chamber; tools/level_check/level_rules.json lists",
           "them. Most of them are laid out with planks of undiggable wood across the whole soil:",
           "at a gate, a bomb or a portal the piece is the only way through its floor, under a turn",
           "or a cave the floor is open only there, and a plank under the pocket turns the way",
           "down sideways where a piece lies straight below it. The truck waits under the left,",
           "the middle or the right of the soil, the pocket over any column, the truck's own too,",
           "and a straight shaft over the truck keeps balls from flying past its sides. The goal",
           "share of each such level needs every crowd and bag and leaves its reference dig a",
           "margin of at least 4 balls. Levels 1-10 teach the ideas and are held to the straight",
           "vertical digs only.", ""]
    held = set(json.load(open(RULES)).get("planned", []))
    unheld = [str(lv.number) for lv in levels if lv.number > 10 and lv.number not in held]
    if unheld:
        out += [f"Not held yet past level 10: {', '.join(unheld)}; the check's test run plays on",
                "them only the families every level is held to (`--held-only`).", ""]
    out += ["| Level | Idea | Held | Overview |", "|---:|---|---|---|"]
    for lv in levels:
        name = f"Level{lv.number:02d}"
        planned = "yes" if lv.number in held else ""
        out.append(f"| {lv.number} | {lv.idea} | {planned} | [{name}.png]({name}.png) |")
    return "\n".join(out) + "\n"


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--recorded", metavar="DIR",
                    help="folder of recorded solutions (LevelNN.json) that replace reference digs")
    args = ap.parse_args()
    files = {}
    names = []
    variants_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "variants.json")
    variants = {}
    if os.path.exists(variants_path):
        variants = {int(k): v for k, v in json.load(open(variants_path)).items()}
    levels = level_table.levels(variants)
    for lv in levels:
        name = f"Level{lv.number:02d}"
        names.append(name)
        files[os.path.join(ASSETS, "scenes", name + ".json")] = dump(lv.scene())
        recorded = os.path.join(args.recorded, name + ".json") if args.recorded else None
        if recorded and os.path.exists(recorded):
            solution = load_recorded(recorded)
        else:
            solution = lv.solution()
        files[os.path.join(ASSETS, "solutions", name + ".json")] = dump(solution, compact=True)
    files[os.path.join(ROOT, "docs", "levels", "README.md")] = idea_list(levels)
    project_path = os.path.join(ASSETS, "project.json")
    project = json.load(open(project_path))
    # Scenes of other modes (the puzzle's) keep their places after the levels.
    others = [s for s in project["scenes"][1:] if not re.fullmatch(r"Level\d+", s)]
    project["scenes"] = ["Demo"] + names + others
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
