#!/usr/bin/env bash
# The benchmark in one command: builds the programs and the benchmark into build/ (or $BUILD),
# as `make build` does, then runs it and prints the two tables.
#   bench/run.sh            full size, 7 pairs (takes a while)
#   bench/run.sh --quick    small books, one pair, no goals judged: the smoke run of CI
# Further arguments go to korvat-bench (--pairs N, --keep, --work DIR, --benchmark_filter=...).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD:-build}
JOBS=${JOBS:-$(nproc 2>/dev/null || echo 2)}

mkdir -p "$BUILD"
log="$BUILD/bench-build.log"
if ! { cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKORVAT_BENCH=ON &&
       cmake --build "$BUILD" -j "$JOBS" --target korvat-bench; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "bench/run.sh: the build failed (log: $log)" >&2
  exit 1
fi
exec "$BUILD/bench/korvat-bench" --bin "$BUILD" "$@"
