#!/usr/bin/env bash
# Writes the screenshots of the README and docs/: each screen at 9:16 (540 x 960) and at 3:4
# (720 x 960), played headless on the software renderer from the input scripts in this folder,
# and the hint picture (docs/hint.png) of level 5 while its hint is being traced.
# Usage: tools/screenshots/make_screenshots.sh [build dir, default build/release]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
game="$root/${1:-build/release}/app/kavro"
here="$root/tools/screenshots"
out="$root/docs/screens"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A player's progress for the level grid: levels 1 to 3 won (each run lets the win panel store
# it), so the game resumes at level 4.
progress="$work/progress"
for level in 1 2 3; do
  "$game" --headless --level "$level" --autoplay --script "$here/play.json" \
    --userdir "$progress" >/dev/null 2>&1 || true
done
# A player's rewards: days 1 to 3 of the calendar claimed on three days running, and the timed
# gift claimed on the fourth day at 10:00; the shots then play on that day.
rewards="$work/rewards"
for day in 04 05 06; do
  "$game" --headless --level 3 --frames 30 --clock "2027-01-${day}T09:00" \
    --script "$here/daily_claim.json" --userdir "$rewards" >/dev/null 2>&1 || true
done
"$game" --headless --level 3 --frames 30 --clock 2027-01-07T10:00 \
  --script "$here/timed_claim.json" --userdir "$rewards" >/dev/null 2>&1 || true
shoot() {  # file level (or "saved": resume from the progress above; "none": no level) size frames [options...]
  local file="$1" level="$2" size="$3" frames="$4"
  shift 4
  rm -rf "$work/user"
  local start=(--level "$level")
  if [[ "$level" == saved ]]; then
    cp -r "$progress" "$work/user"
    start=()
  elif [[ "$level" == none ]]; then
    start=()
  elif [[ "$level" == rewards ]]; then
    cp -r "$rewards" "$work/user"
    start=(--level 3)
  fi
  "$game" --headless "${start[@]}" --size "$size" --frames "$frames" --userdir "$work/user" \
    --screenshot "$file" "$@" >/dev/null 2>&1 || true
  echo "$file"
}
shot() {  # name level size frames [extra options...]
  local name="$1" size="$3"
  shift
  shoot "$out/${name}_${size}.png" "$@"
}
for size in 540x960 720x960; do
  shot first 3 "$size" 20
  shot play 3 "$size" 200 --autoplay --script "$here/rolling.json"
  shot win 3 "$size" 800 --autoplay --script "$here/win.json"
  shot lose 3 "$size" 1020 --script "$here/lose.json"
  shot pause 3 "$size" 120 --script "$here/pause.json"
  shot settings 3 "$size" 60 --script "$here/settings.json"
  shot shop 3 "$size" 60 --script "$here/shop.json"
  shot levels saved "$size" 60 --script "$here/levels.json"
  shot daily rewards "$size" 30 --clock 2027-01-07T11:30 --script "$here/daily.json"
  shot timed rewards "$size" 30 --clock 2027-01-07T11:30 --script "$here/timed.json"
  shot wheel rewards "$size" 520 --clock 2027-01-07T11:30 --seed 5 --script "$here/wheel.json"
  shot home none "$size" 30 --home
  shot stages none "$size" 60 --home --script "$here/stages.json"
  shot puzzle 3 "$size" 75 --puzzle 1 --script "$here/puzzle_dig.json"
  shot puzzle_win 3 "$size" 700 --puzzle 1 --script "$here/puzzle_win.json"
done
shoot "$root/docs/hint.png" 5 540x960 30 --hint
