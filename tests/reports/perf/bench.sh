#!/usr/bin/env bash
# The speed goal of korvat2, measured: the whole real program driven through a pseudo-terminal
# (every report, closing, the next period's file, 66 lines) on two generated books -- 2,000
# accounts and 32,766 accounts, each with a full journal -- by turns with OLD (another korvat2,
# optional) and with the floor (floor.cpp: reads the two .DAT files, writes the same bytes).
# Medians of paired runs, and the peak resident memory from /usr/bin/time -v.
#
#   tests/reports/perf/bench.sh [RUNS] [OLD]
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
runs=${1:-15}
old=${2:-}
work=${BENCH_DIR:-/tmp/korvat2-bench}
korvat2=$root/build/reports/korvat2
genbook=$root/build/tools/korvat-genbook

mkdir -p "$work"
g++ -O2 -o "$work/floor" "$here/floor.cpp"
for book in "2000" "32766"; do
  dir=$work/book-$book
  if [[ ! -f $dir/JOURNAL.DAT ]]; then
    mkdir -p "$dir"
    "$genbook" --accounts "$book" --entries 100000 --seed 1 "$dir" >/dev/null 2>&1 || true
  fi
  rm -rf "$dir-ref"
  python3 "$here/drive_korvat2.py" --keep "$dir-ref" "$dir" "$korvat2"
  echo "== $book accounts, $(($(stat -c %s "$dir/JOURNAL.DAT") / 18)) journal records"
  python3 "$here/drive_korvat2.py" --runs "$runs" --floor "$work/floor" "$dir-ref" "$dir" \
    "$korvat2" ${old:+"$old"}
  # Peak memory of the program itself, not of the Python that starts it.
  printf '#!/bin/sh\nexec /usr/bin/time -v -o %s/time.txt %s "$@"\n' "$work" "$korvat2" \
    >"$work/timed.sh"
  chmod +x "$work/timed.sh"
  python3 "$here/drive_korvat2.py" --runs 1 "$dir" "$work/timed.sh" >/dev/null
  echo "peak memory: $(awk -F': ' '/Maximum resident/ {printf "%.1f MiB", $2 / 1024}' \
    "$work/time.txt")"
done
