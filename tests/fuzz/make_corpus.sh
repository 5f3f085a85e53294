#!/usr/bin/env bash
# Writes a seed corpus for the fuzz target from the golden cases and examples.
# Usage: tests/fuzz/make_corpus.sh OUTPUT_DIR
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out=$1
mkdir -p "$out"
n=0
add() {  # program file, stdin file or empty, flag byte
  local program=$1 input=$2 flag=$3 len
  len=$(stat -c %s "$program")
  len=$((len % 65536))
  n=$((n + 1))
  {
    printf "\\x$(printf %02x "$flag")\\x$(printf %02x $((len & 255)))\\x$(printf %02x $((len >> 8)))"
    head -c "$len" "$program"
    if [ -n "$input" ]; then cat "$input"; fi
  } >"$out/seed-$n"
}
for dir in "$root"/tests/golden/*/*/; do
  input=""
  [ -f "$dir/stdin" ] && input="$dir/stdin"
  flag=0
  [ -f "$dir/result" ] && flag=1
  add "$dir/program" "$input" "$flag"
done
for program in "$root"/examples/*.q; do
  add "$program" "" 1
done
echo "$n seeds in $out"
