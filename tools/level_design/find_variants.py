#!/usr/bin/env python3
"""Looks for a layout variant of each given level that passes tools/level_check (and whose
reference dig wins within the replay tests' time), and records the first one that does in
variants.json (make_levels.py lays the levels out with it).

The table fixes each level's idea and route; a variant only moves its columns and chambers a
little (see level_table.compose). Each level is tried in a copy of the asset folder of its own,
several levels at once.

    python3 tools/level_design/find_variants.py 11 16 20 --tries 6
    python3 tools/level_design/find_variants.py 21 --planned   # held to the cheap-dig families
"""
import argparse
import concurrent.futures
import json
import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import level_table  # noqa: E402
from make_levels import ASSETS, ROOT, dump  # noqa: E402

CHECK = os.path.join(ROOT, "build", "release", "tools", "level_check")
GAME = os.path.join(ROOT, "build", "release", "app", "kavro")
# The replay tests want the reference dig to win within this many game seconds.
REPLAY_LIMIT = 30.0
VARIANTS = os.path.join(HERE, "variants.json")


def try_level(number, start, tries, jobs, scratch, planned=False):
    assets = os.path.join(scratch, f"assets-{number}")
    shutil.copytree(ASSETS, assets, dirs_exist_ok=True)
    name = f"Level{number:02d}"
    last = ""
    for variant in range(start, start + tries):
        lv = [x for x in level_table.levels({number: variant}) if x.number == number][0]
        open(os.path.join(assets, "scenes", name + ".json"), "w").write(dump(lv.scene()))
        open(os.path.join(assets, "solutions", name + ".json"), "w").write(
            dump(lv.solution(), compact=True))
        run = subprocess.run([CHECK, "--assets", assets, "--level", str(number), "--jobs",
                              str(jobs), "--userdir", os.path.join(scratch, f"user-{number}")]
                             + (["--planned-all"] if planned else []),
                             capture_output=True, text=True)
        if run.returncode != 0:
            last = "\n".join(l for l in run.stdout.splitlines() if l.startswith("level "))[:600]
            continue
        play = subprocess.run([GAME, "--headless", "--level", str(number), "--autoplay",
                               "--assets", assets, "--userdir",
                               os.path.join(scratch, f"game-{number}-{variant}")],
                              capture_output=True, text=True)
        lines = play.stdout.strip().splitlines()
        summary = json.loads(lines[-1]) if lines else {}
        if summary.get("result") == "won" and summary.get("game_seconds", 99) < REPLAY_LIMIT:
            return number, variant, ""
        last = f"autoplay: {summary}"
    return number, None, last


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("levels", type=int, nargs="+")
    ap.add_argument("--tries", type=int, default=6)
    ap.add_argument("--start", type=int, default=0)
    ap.add_argument("--parallel", type=int, default=4)
    ap.add_argument("--jobs", type=int, default=6, help="trials at once per level")
    ap.add_argument("--planned", action="store_true",
                    help="hold the levels to the cheap-dig families and avoidance too")
    args = ap.parse_args()
    variants = json.load(open(VARIANTS)) if os.path.exists(VARIANTS) else {}
    scratch = tempfile.mkdtemp(prefix="kavro-variants-", dir="/dev/shm" if os.path.isdir("/dev/shm") else None)
    failed = []
    with concurrent.futures.ThreadPoolExecutor(args.parallel) as pool:
        futures = [pool.submit(try_level, n, args.start, args.tries, args.jobs, scratch,
                               args.planned)
                   for n in args.levels]
        for f in concurrent.futures.as_completed(futures):
            number, variant, why = f.result()
            if variant is None:
                failed.append(number)
                print(f"level {number}: no variant passed\n{why}", flush=True)
            else:
                variants[str(number)] = variant
                print(f"level {number}: variant {variant}", flush=True)
    shutil.rmtree(scratch, ignore_errors=True)
    json.dump(dict(sorted(variants.items(), key=lambda kv: int(kv[0]))), open(VARIANTS, "w"),
              indent=1)
    open(VARIANTS, "a").write("\n")
    print("still failing:", *failed)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
