#!/usr/bin/env python3
"""The puzzle's stages and levels, as a designer lays them out, written as the stage files the
level database is built from (assets/localdb/puzzle/stage_N.json; then run
assets/localdb/build_local_db.sh). Each level comes with its solution: the digs that win it.
The stages themselves are in stages_early.py and stages_late.py, written with puzzle_kit.py.

    python3 tools/puzzle/make_puzzle_levels.py
"""
import json
import os

import stages_early
import stages_late

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "localdb", "puzzle")


def main():
    os.makedirs(OUT, exist_ok=True)
    for stage in [stages_early.stage1(), stages_early.stage2(), stages_late.stage3(), stages_late.stage4()]:
        with open(os.path.join(OUT, "stage_%d.json" % stage["id"]), "w") as f:
            json.dump(stage, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
