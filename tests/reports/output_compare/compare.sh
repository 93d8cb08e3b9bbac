#!/usr/bin/env bash
# Runs KORVAT2 of an earlier commit and of the working tree over the same generated books and
# key scripts, and compares everything the runs leave behind byte for byte: the four report
# files, the next period's starting-values files, the working files kept by the keep-files keys,
# and every screen the program waited on (SCREENS.TXT, written by run_korvat2.cpp).
#
#   tests/reports/output_compare/compare.sh BASE_REV [WORK_DIR]
#
# Every combination of report selection (each of the fifteen sets picked letter by letter, and
# "A"), closing, next period's file and keep-files keys (none, an extended key, "0" then ".")
# runs on four books: first the period 01/01/80-06/30/80 with all accounts at zero, then
# 07/01/80-12/31/80 in the same directory, which starts from the first run's file when there is
# one (and then prints a second income statement when the first run did not close). A set of
# parameter-screen scripts (wrong dates, back moves, Esc, Ctrl-C in production) runs as well.
# Exit status 0 when both trees left the same bytes everywhere (the report files of a break in
# production excepted: the working tree takes them back).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(git -C "$here" rev-parse --show-toplevel)
base_rev=${1:?usage: compare.sh BASE_REV [WORK_DIR]}
work=${2:-/tmp/korvat2-compare}
jobs=$(nproc 2>/dev/null || echo 2)

rm -rf "$work"
mkdir -p "$work/base-src" "$work/keys" "$work/books"
git -C "$root" archive "$base_rev" | tar -x -C "$work/base-src"

# The KORVAT2 library of a source tree, and the runner linked against it.
build() {
  local src=$1 out=$2
  cmake -S "$src" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$out" -j "$jobs" --target korvat2_lib korvat-genbook >/dev/null
  g++ -std=c++20 -O1 -Wall -Wextra -Wpedantic -I"$src" "$here/run_korvat2.cpp" \
    "$out/reports/libkorvat2_lib.a" "$out/shared/libkorvat_shared.a" \
    "$out/console/libkorvat_console.a" -o "$out/run_korvat2"
}
build "$work/base-src" "$work/base-build"
build "$root" "$work/current-build"

# Books: seed, accounts, entries, and the page length typed for them ("" keeps 66).
books=("5 60 400 50" "3 120 300 " "17 120 300 120" "2024 30 600 999")
for book in "${books[@]}"; do
  read -r seed accounts entries _ <<<"$book"
  mkdir -p "$work/books/$seed"
  "$work/base-build/tools/korvat-genbook" --accounts "$accounts" --entries "$entries" \
    --seed "$seed" "$work/books/$seed" >/dev/null
done

# The cases, one line each: name, book seed, production keys, then one key file per run.
cases="$work/cases.txt"
: >"$cases"
add_case() {  # name seed productionKeys keys...
  local name=$1 seed=$2 production=$3 run=0
  shift 3
  local files=""
  for keys in "$@"; do
    run=$((run + 1))
    printf '%s' "$keys" >"$work/keys/$name.$run"
    files+=" $work/keys/$name.$run"
  done
  echo "$name $seed $production$files" >>"$cases"
}

selections=("A"$'\r')
letters=JBIL
for mask in $(seq 1 15); do
  picked=""
  for bit in 0 1 2 3; do
    if ((mask >> bit & 1)); then picked+="${letters:bit:1}"$'\r'; fi
  done
  # Picking all four one by one starts at once; fewer wait for Enter alone.
  ((mask == 15)) || picked+=$'\r'
  selections+=("$picked")
done

for book in "${books[@]}"; do
  read -r seed _ _ lines <<<"$book"
  for s in "${!selections[@]}"; do
    for close in N Y; do
      for start in N Y; do
        for keep in none ext seq; do
          case $keep in
            none) production="" count=0 ;;
            ext) production="{80}" count=1 ;;
            seq) production="0." count=2 ;;
          esac
          dialog=" ${selections[$s]}BOOKS $seed"$'\r'
          first="${dialog}01/01/80"$'\rZ\r'"06/30/80"$'\r'"$lines"$'\r'"$close"$'\r'"$start"$'\r'
          # The second period starts from the first one's file when it was written.
          if [[ $start == Y ]]; then begin="07/01/80"$'\r'; else begin="07/01/80"$'\rZ\r'; fi
          second="${dialog}$begin""12/31/80"$'\r'"$lines"$'\r'"$close"$'\r'"$start"$'\r'
          add_case "b$seed-s$s-c$close-n$start-k$keep" "$seed" "$count" \
            "$first$production" "$second$production"
        done
      done
    done
  done
done

# The parameter screen and the ways out, on the first book.
esc=$'\x1b' brk=$'\x03' cr=$'\r'
add_case "dialog-bad-dates" 5 0 \
  " J${cr}${cr}T${cr}13/45/80${cr}12/01/85${cr}01/01/80${cr}Z${cr}13/01/80${cr}01/01/80${cr}12/31/79${cr}06/30/80${cr}49${cr}0${cr}999${cr}n${cr}n${cr}"
add_case "dialog-back-moves" 5 0 \
  " j${cr}b${cr}i${cr}l${cr}T${cr}01/01/80${cr}Z${cr}{72}01/02/80${cr}Z${cr}{15}{15}TITLE 2${cr}${cr}Z${cr}06/30/80${cr}100${cr}{72}{72}${cr}66${cr}y${cr}{72}${cr}{15}${cr}n${cr}"
add_case "dialog-change-date" 5 0 \
  " I${cr}${cr}T${cr}02/29/80${cr}C${cr}02/28/80${cr}z${cr}05/31/80${cr}${cr}${cr}${cr}"
add_case "dialog-esc-each-question" 5 0 \
  " A${cr}T${esc}B${cr}${cr}T${cr}01/01/80${esc}L${cr}${cr}T${cr}01/01/80${cr}${esc}J${cr}${cr}T${cr}01/01/80${cr}Z${cr}06/30/80${cr}${esc}I${cr}${cr}T${cr}01/01/80${cr}Z${cr}06/30/80${cr}${cr}${esc}${esc}"
add_case "dialog-break-in-field" 5 0 " A${cr}T${cr}01/01/80${brk}"
add_case "production-break" 5 1 " A${cr}T${cr}01/01/80${cr}Z${cr}06/30/80${cr}${cr}Y${cr}Y${cr}${brk}"
add_case "production-keep-then-break" 5 2 " A${cr}T${cr}01/01/80${cr}Z${cr}06/30/80${cr}${cr}Y${cr}Y${cr}{80}${brk}"
add_case "production-first-key-only" 5 1 " A${cr}T${cr}01/01/80${cr}Z${cr}06/30/80${cr}${cr}Y${cr}Y${cr}0"
add_case "script-runs-out" 5 0 " A${cr}T${cr}01/01/80${cr}"

# Starting values too wide for the number formats ("%" in front), on two books: every report,
# with and without closing. The file dates from 07/01/79, so a second income statement follows.
for seed in 5 3; do
  for close in N Y; do
    add_case "wide-b$seed-c$close" "$seed" 0 \
      " A${cr}WIDE${cr}01/01/80${cr}06/30/80${cr}50${cr}$close${cr}Y${cr}"
  done
done

# One case in one side's tree: a fresh copy of the book, then its runs one after the other.
run_case() {
  local side=$1 name=$2 seed=$3 production=$4
  shift 4
  local dir="$work/out-$side/$name" run=0 wide=()
  mkdir -p "$dir"
  cp "$work/books/$seed/ACCOUNTS.DAT" "$work/books/$seed/JOURNAL.DAT" "$dir/"
  [[ $name == wide-* ]] && wide=(BG010180.DAT)
  for keys in "$@"; do
    run=$((run + 1))
    (cd "$dir" && "$work/$side-build/run_korvat2" "$keys" "$production" "${wide[@]}")
    mv "$dir/SCREENS.TXT" "$dir/SCREENS-$run.TXT"
  done
}
export -f run_case
export work

for side in base current; do
  # shellcheck disable=SC2016
  xargs -P "$jobs" -L 1 bash -c 'run_case "$0" "$@"' "$side" <"$cases"
done

# A break during production takes back what the run printed: there the report files of the
# working tree must be as before the run (none, on fresh books), whatever the earlier tree
# left; everything else must still be the same.
for name in production-break production-keep-then-break; do
  if compgen -G "$work/out-current/$name/*.PRT" >/dev/null; then
    echo "DIFFERENT: $name left report files after a break in production"
    exit 1
  fi
  rm -f "$work/out-base/$name"/*.PRT
done

count=$(wc -l <"$cases")
files=$(find "$work/out-base" -type f | wc -l)
if diff -r "$work/out-base" "$work/out-current" >"$work/diff.txt"; then
  echo "same bytes: $count cases, $files files"
else
  echo "DIFFERENT: see $work/diff.txt"
  head -40 "$work/diff.txt"
  exit 1
fi
