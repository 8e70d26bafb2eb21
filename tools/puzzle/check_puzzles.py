#!/usr/bin/env python3
"""Plays every puzzle level of the packaged level database headless and checks it:
  hint     --puzzle N --hint wins (the solution through the hint path)
  late     the solution's digs played by a finger 3 s late win
  jitter   the digs shifted by a third of a unit, both ways, win
  idle     no input never wins
  strokes  past the first stage, no single straight stroke wins: from each ball's drop point at
           every 10 degrees, aimed at each basket, and straight down the soil at even steps

    python3 tools/puzzle/check_puzzles.py --kavro build/release/app/kavro [--levels 1,2] [--known 12]
                                          [--jobs 3]

Prints one line per level and ends with "all N puzzle levels ok" or the failures; a level named
by --known is reported but does not fail the check.
"""
import argparse
import concurrent.futures
import json
import math
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DB = os.path.join(HERE, "..", "..", "assets", "LocalDB006.db")
STEPS_TO_FRAMES = 60 / 50  # physics steps of 0.02 s to frames of 1/60 s


SOIL = (4.0, 44.0, 4.0, 68.0)  # x and y span of the puzzle's soil, world units
FIRST_STAGE = 1


def run(kavro, level, extra, seconds=40):
    with tempfile.TemporaryDirectory() as home:
        out = subprocess.run([kavro, "--headless", "--puzzle", str(level), "--seconds", str(seconds),
                              "--userdir", home] + extra, capture_output=True, text=True, timeout=300)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[-1]) if lines else {"result": "error"}


def drag_script(drags, delay_frames=0):
    """A script of finger drags (lists of world points), each after the frames it waits."""
    events = [{"frame": 1, "do": "play"}]
    frame = 30 + delay_frames
    for wait, pts in drags:
        frame += wait
        if not pts:
            continue
        events.append({"frame": frame, "do": "drag", "finger": 0, "every": 1, "path": pts})
        frame += len(pts) + 2
    return {"format": "kavro-input-script", "version": 1, "space": "world", "events": events}


def script_for(solution, delay_frames, shift):
    drags = []
    for section in solution["sectionList"]:
        wait = int(len(section["playbackFrames"]) * STEPS_TO_FRAMES)
        drags.append((wait, [[p["x"] / 100 + shift, p["y"] / 100 - shift] for p in section["dragList"]]))
    return drag_script(drags, delay_frames)


def line(a, b, step=0.8):
    n = max(1, int(math.dist(a, b) / step))
    return [[a[0] + (b[0] - a[0]) * k / n, a[1] + (b[1] - a[1]) * k / n] for k in range(n + 1)]


def leave_soil(a, direction):
    """Where a ray from `a` along `direction` leaves the soil."""
    x0, x1, y0, y1 = SOIL
    t = 1000.0
    dx, dy = direction
    if dx > 1e-9:
        t = min(t, (x1 - a[0]) / dx)
    if dx < -1e-9:
        t = min(t, (x0 - a[0]) / dx)
    if dy < -1e-9:
        t = min(t, (y0 - a[1]) / dy)
    return (a[0] + dx * t, a[1] + dy * t)


def straight_strokes(record):
    """Single straight strokes a player might try: from each ball's drop point at every 10
    degrees either side of straight down, aimed at each basket (and a little past either side),
    and top-to-bottom strokes across the whole soil."""
    out = []
    top = SOIL[3] - 0.5
    for b in record["ballItems"]:
        start = (b["startPos"][0], top)
        for deg in range(-80, 81, 10):
            r = math.radians(deg)
            out.append(("stroke %+d deg from ball at x %.0f" % (deg, start[0]),
                        line(start, leave_soil(start, (math.sin(r), -math.cos(r))))))
        for target in record["ballItems"]:
            bx, by = target["basketPos"]
            for dx in (-2.0, 0.0, 2.0):
                out.append(("stroke aimed at basket (%.0f, %.0f) %+.0f" % (bx, by, dx),
                            line(start, (bx + dx, by + 1.0))))
    for x in range(6, 43, 6):
        out.append(("stroke down at x %d" % x, line((x, top), (x, SOIL[2] + 0.5))))
    return out


def check_level(kavro, lid, stage, record, text):
    problems = []
    if not text:
        problems.append("no solution")
    else:
        sol = json.loads(text)
        if run(kavro, lid, ["--hint"]).get("result") != "won":
            problems.append("hint does not win")
        for name, delay, shift in (("late", 180, 0.0), ("jitter+", 0, 0.33), ("jitter-", 0, -0.33)):
            if run_script(kavro, lid, script_for(sol, delay, shift)) != "won":
                problems.append(name + " does not win")
    if run(kavro, lid, [], seconds=20).get("result") == "won":
        problems.append("won without input")
    if stage > FIRST_STAGE and record is not None:
        won = [name for name, pts in straight_strokes(record)
               if run_script(kavro, lid, drag_script([(0, pts)]), seconds=25) == "won"]
        if won:
            problems.append("won by a single %s" % won[0] + (" (and %d more)" % (len(won) - 1) if len(won) > 1 else ""))
    return problems


def run_script(kavro, lid, script, seconds=40):
    with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
        json.dump(script, f)
    try:
        return run(kavro, lid, ["--script", f.name], seconds).get("result")
    finally:
        os.unlink(f.name)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kavro", required=True)
    ap.add_argument("--levels", default="")
    ap.add_argument("--known", default="")
    ap.add_argument("--jobs", type=int, default=3)
    a = ap.parse_args()
    db = sqlite3.connect(DB)
    rows = db.execute("SELECT l.id, l.stage_id, l.leveldata, s.solution FROM levels l "
                      "JOIN stages st ON st.id = l.stage_id LEFT JOIN solutions s ON s.level_id = l.id "
                      "ORDER BY st.id, l.sort_order").fetchall()
    wanted = {int(x) for x in a.levels.split(",") if x}
    known = {int(x) for x in a.known.split(",") if x}
    rows = [r for r in rows if not wanted or r[0] in wanted]

    def one(row):
        lid, stage, data, text = row
        try:
            record = json.loads(data)
        except (TypeError, ValueError):
            record = None
        return lid, check_level(a.kavro, lid, stage, record, text)

    failed, reports = [], []
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, a.jobs)) as pool:
        for lid, problems in pool.map(one, rows):
            reports.append((lid, problems))
            tag = "ok" if not problems else ("known: " if lid in known else "FAILED: ") + ", ".join(problems)
            print("level %d: %s" % (lid, tag), flush=True)
            if problems and lid not in known:
                failed.append(lid)
    if failed:
        print("%d of %d puzzle levels failed: %s" % (len(failed), len(rows), failed))
        return 1
    if not rows:
        print("no puzzle level matched")
        return 1
    lost = sorted(lid for lid, problems in reports if problems)
    print("all %d puzzle levels ok" % len(rows) + (" but the known %s" % lost if lost else ""))
    return 0


if __name__ == "__main__":
    sys.exit(main())
