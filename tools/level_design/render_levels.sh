#!/usr/bin/env bash
# Redraws the overview picture of every level into docs/levels/ (LevelNN.png, 360 x 640), from
# the release build's level_render.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
render="$root/build/release/tools/level_render/level_render"
out="$root/docs/levels"
count=$(python3 -c "import json,re,sys; print(sum(1 for s in json.load(open(sys.argv[1]))['scenes'] if re.fullmatch(r'Level\d+', s)))" \
  "$root/assets/project.json")
mkdir -p "$out"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
for n in $(seq 1 "$count"); do
  name=$(printf "Level%02d" "$n")
  "$render" --level "$n" --out "$out/$name.png" --width 360 --height 640 \
    --userdir "$scratch/user-$n" >/dev/null
done
echo "$count overview pictures in $out"
