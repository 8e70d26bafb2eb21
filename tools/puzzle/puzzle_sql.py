#!/usr/bin/env python3
"""Turns the puzzle's stage files (assets/localdb/puzzle/stage_*.json) into the SQL rows of the
level database: stages, levels (the LevelData record as JSON text) and their solutions.

    python3 tools/puzzle/puzzle_sql.py assets/localdb/puzzle > rows.sql

A stage file: {"id", "title", "theme_index", "required_score_to_unlock", "levels": [{"id", "name",
"difficulty", "level": {LevelData fields}, "solution": {Solution}}]}. Level ids are unique across
the stages; a level's sort order is its place in its stage's list.
"""
import glob
import json
import os
import sys

STAMP = "2019-06-12 15:30:00"


def q(text):
    return "'" + text.replace("'", "''") + "'"


def main(folder):
    out = []
    seen = set()
    for path in sorted(glob.glob(os.path.join(folder, "stage_*.json"))):
        with open(path) as f:
            stage = json.load(f)
        out.append("INSERT INTO stages VALUES (%d, %s, %s, 0, %d, '', %d);" % (
            stage["id"], q(stage["title"]), q(STAMP), stage.get("theme_index", 0),
            stage.get("required_score_to_unlock", 0)))
        for order, level in enumerate(stage["levels"], start=1):
            if level["id"] in seen:
                sys.exit("%s: level %d is listed twice" % (path, level["id"]))
            seen.add(level["id"])
            record = dict(level["level"])
            record["difficulty"] = level.get("difficulty", 1)
            text = json.dumps(record, separators=(",", ":"))
            out.append("INSERT INTO levels (id, stage_id, sort_order, creator, last_change, state, "
                       "leveldata, uploaded, name) VALUES (%d, %d, %d.0, 0, %s, 1, %s, 0, %s);" % (
                           level["id"], stage["id"], order, q(STAMP), q(text), q(level.get("name", ""))))
            if "solution" in level:
                sol = json.dumps(level["solution"], separators=(",", ":"))
                out.append("INSERT INTO solutions VALUES (%d, %s, %s, 0);" % (level["id"], q(sol), q(STAMP)))
    print("\n".join(out))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "assets/localdb/puzzle")
