#!/usr/bin/env bash
# Whole-process headless autoplay of every level, one process per level, one after another, each
# with a fresh preference folder: game seconds played per wall second and per CPU second, each
# level's line and then the medians over all levels.
# Usage: bench/autoplay_speed.sh [kavro binary, default build/release/app/kavro] [first] [last]
set -euo pipefail
kavro="${1:-build/release/app/kavro}"
first="${2:-1}"
last="${3:-100}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

ratios=()
cpu_ratios=()
printf '%-6s %8s %8s %8s %9s %9s\n' level game_s wall_s cpu_s game/wall game/cpu
for ((level = first; level <= last; ++level)); do
  dir="$work/user-$level"
  # GNU time's CPU (user + system) seconds go to their own file; wall time from the clock.
  start="$(date +%s%N)"
  /usr/bin/time -f '%U %S' -o "$work/time" \
    "$kavro" --headless --level "$level" --autoplay --userdir "$dir" >"$work/out" 2>/dev/null ||
    true
  end="$(date +%s%N)"
  wall="$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.3f", (b - a) / 1e9 }')"
  game="$(jq -r '.game_seconds // 0' <"$work/out")"
  read -r user sys <"$work/time"
  line="$(awk -v g="$game" -v w="$wall" -v u="$user" -v s="$sys" 'BEGIN {
    c = u + s; if (w <= 0) w = 0.005; if (c <= 0) c = 0.005;
    printf "%8.2f %8.2f %8.2f %9.1f %9.1f", g, w, c, g / w, g / c }')"
  printf '%-6s %s\n' "$level" "$line"
  read -r _ _ _ per_wall per_cpu <<<"$line"
  ratios+=("$per_wall")
  cpu_ratios+=("$per_cpu")
  rm -rf "$dir"
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "median game seconds per wall second: $(median "${ratios[@]}")"
echo "median game seconds per CPU second: $(median "${cpu_ratios[@]}")"
