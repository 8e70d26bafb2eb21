#!/usr/bin/env python3
"""Plays every puzzle level of the packaged level database headless and checks it:
  hint     --puzzle N --hint wins (the solution through the hint path)
  late     the solution's digs played by a finger 3 s late win
  jitter   the digs shifted by a third of a unit, both ways, win
  idle     no input never wins

    python3 tools/puzzle/check_puzzles.py --kavro build/release/app/kavro [--levels 1,2] [--known 12]

Prints one line per level and ends with "all N puzzle levels ok" or the failures; a level named
by --known is reported but does not fail the check.
"""
import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DB = os.path.join(HERE, "..", "..", "assets", "LocalDB006.db")
STEPS_TO_FRAMES = 60 / 50  # physics steps of 0.02 s to frames of 1/60 s


def run(kavro, level, extra, seconds=40):
    with tempfile.TemporaryDirectory() as home:
        out = subprocess.run([kavro, "--headless", "--puzzle", str(level), "--seconds", str(seconds),
                              "--userdir", home] + extra, capture_output=True, text=True, timeout=300)
    lines = [l for l in out.stdout.splitlines() if l.startswith("{")]
    return json.loads(lines[-1]) if lines else {"result": "error"}


def script_for(solution, delay_frames, shift):
    events = [{"frame": 1, "do": "play"}]
    frame = 30 + delay_frames
    for section in solution["sectionList"]:
        frame += int(len(section["playbackFrames"]) * STEPS_TO_FRAMES)
        pts = [[p["x"] / 100 + shift, p["y"] / 100 - shift] for p in section["dragList"]]
        if not pts:
            continue
        events.append({"frame": frame, "do": "drag", "finger": 0, "every": 1, "path": pts})
        frame += len(pts) + 2
    return {"format": "kavro-input-script", "version": 1, "space": "world", "events": events}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--kavro", required=True)
    ap.add_argument("--levels", default="")
    ap.add_argument("--known", default="")
    a = ap.parse_args()
    db = sqlite3.connect(DB)
    rows = db.execute("SELECT l.id, s.solution FROM levels l JOIN stages st ON st.id = l.stage_id "
                      "LEFT JOIN solutions s ON s.level_id = l.id ORDER BY st.id, l.sort_order").fetchall()
    wanted = {int(x) for x in a.levels.split(",") if x}
    known = {int(x) for x in a.known.split(",") if x}
    failed, checked = [], 0
    for lid, text in rows:
        if wanted and lid not in wanted:
            continue
        checked += 1
        problems = []
        if not text:
            problems.append("no solution")
        else:
            sol = json.loads(text)
            if run(a.kavro, lid, ["--hint"]).get("result") != "won":
                problems.append("hint does not win")
            for name, delay, shift in (("late", 180, 0.0), ("jitter+", 0, 0.33), ("jitter-", 0, -0.33)):
                with tempfile.NamedTemporaryFile("w", suffix=".json", delete=False) as f:
                    json.dump(script_for(sol, delay, shift), f)
                try:
                    if run(a.kavro, lid, ["--script", f.name]).get("result") != "won":
                        problems.append(name + " does not win")
                finally:
                    os.unlink(f.name)
        if run(a.kavro, lid, [], seconds=20).get("result") == "won":
            problems.append("won without input")
        tag = "ok" if not problems else ("known: " if lid in known else "FAILED: ") + ", ".join(problems)
        print("level %d: %s" % (lid, tag))
        if problems and lid not in known:
            failed.append(lid)
    if failed:
        print("%d of %d puzzle levels failed: %s" % (len(failed), checked, failed))
        return 1
    print("all %d puzzle levels ok" % checked)
    return 0


if __name__ == "__main__":
    sys.exit(main())
