#!/usr/bin/env bash
# Runs the benchmarks; the output ends with one "ratio <name> <ours/reference>" line per
# comparison, then the medians they come from.
# Usage: bench/ratios.sh <build>/bench [benchmark options, e.g. --benchmark_filter=Frame]
set -euo pipefail
dir="$1"
shift
exec "$dir/benchmarks" "$@"
