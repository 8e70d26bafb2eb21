#!/usr/bin/env bash
# A headless run's start-up: the whole process of `kavro --headless --level N --frames 1` (start,
# the level's load, its first frame, exit), each run with a fresh preference folder as a first
# launch has. Prints the medians of CPU (task clock) and wall time over the runs, the shared
# libraries the process maps, its disk syncs, and (with valgrind) the instructions it executes.
# With --screenshot the run also draws its frame on the software renderer, as a window does.
# Usage: bench/startup.sh [kavro binary, default build/release/app/kavro] [level, default 30]
#        [runs, default 15] [--screenshot]
set -euo pipefail
kavro="${1:-build/release/app/kavro}"
level="${2:-30}"
runs="${3:-15}"
extra=()
[[ "${4:-}" == "--screenshot" ]] && extra=(--screenshot)
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

run_args() {
  local dir="$1"
  local args=(--headless --level "$level" --frames 1 --userdir "$dir")
  [[ ${#extra[@]} -gt 0 ]] && args+=(--screenshot "$dir/shot.png")
  printf '%s\n' "${args[@]}"
}

cpu=()
wall=()
for ((i = 0; i < runs; ++i)); do
  dir="$work/user-$i"
  mapfile -t args < <(run_args "$dir")
  perf stat -x, -e task-clock -o "$work/stat" "$kavro" "${args[@]}" >/dev/null 2>&1
  start="$(date +%s%N)"
  mapfile -t args < <(run_args "$dir-wall")
  "$kavro" "${args[@]}" >/dev/null 2>&1
  end="$(date +%s%N)"
  cpu+=("$(awk -F, '/task-clock/ { print $1 }' "$work/stat")")
  wall+=("$(awk -v a="$start" -v b="$end" 'BEGIN { printf "%.2f", (b - a) / 1e6 }')")
done

median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END {
  if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "start-up cpu ms (median of $runs): $(median "${cpu[@]}")"
echo "start-up wall ms (median of $runs): $(median "${wall[@]}")"

echo "shared libraries linked: $(ldd "$kavro" | wc -l)"
if command -v strace >/dev/null; then
  mapfile -t args < <(run_args "$work/user-strace")
  strace -f -c -e trace=fsync,fdatasync,openat -o "$work/strace" "$kavro" "${args[@]}" >/dev/null 2>&1 || true
  echo "disk syncs: $(awk '$NF == "fsync" || $NF == "fdatasync" { n += $4 } END { print n + 0 }' "$work/strace")"
  mapfile -t args < <(run_args "$work/user-libs")
  strace -f -e trace=openat -o "$work/opens" "$kavro" "${args[@]}" >/dev/null 2>&1 || true
  echo "shared libraries opened: $(grep -c '\.so[.0-9]*", O_RDONLY|O_CLOEXEC) = [0-9]' "$work/opens")"
fi
if command -v valgrind >/dev/null; then
  mapfile -t args < <(run_args "$work/user-callgrind")
  valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" "$kavro" "${args[@]}" \
    >/dev/null 2>"$work/cg.err" || true
  echo "instructions: $(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/cg.err")"
fi
