#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks that the five programs and their manual
# pages are in place and answer --version.
set -euo pipefail
build="$1"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for prog in korvat1 korvat2 korvat-check korvat-export korvat-import; do
  test -x "$prefix/bin/$prog" || { echo "missing program $prog"; exit 1; }
  test -f "$prefix/share/man/man1/$prog.1" || { echo "missing manual page $prog.1"; exit 1; }
  out=$("$prefix/bin/$prog" --version)
  [ "$out" = "$prog 1.20" ] || { echo "$prog --version printed: $out"; exit 1; }
  # Every program's help has one shape: the usage, what it does, a blank line, the options
  # (--help and --version among them), and the exit statuses last.
  help=$("$prefix/bin/$prog" --help)
  [[ "$help" == "Usage: $prog"* ]] || { echo "$prog --help does not begin with its usage"; exit 1; }
  grep -q '^$' <<<"$help" || { echo "$prog --help has no blank line before its options"; exit 1; }
  grep -q '^  --help ' <<<"$help" && grep -q '^  --version ' <<<"$help" ||
    { echo "$prog --help does not list --help and --version"; exit 1; }
  sed -n '/^Exit status:/,$p' <<<"$help" | grep -q -- '^  --' &&
    { echo "$prog --help lists options after its exit statuses"; exit 1; }
  grep -q '^Exit status:' <<<"$help" || { echo "$prog --help gives no exit statuses"; exit 1; }
  if man -l "$prefix/share/man/man1/$prog.1" >/dev/null 2>&1 || ! command -v man >/dev/null; then :; else
    echo "manual page $prog.1 does not format"; exit 1
  fi
done
test ! -e "$prefix/bin/korvat-genbook" || { echo "korvat-genbook must not be installed"; exit 1; }
echo "install: 5 programs and 5 manual pages in place"
