#!/usr/bin/env bash
# Runs every example of the given markdown files and compares the run with the blocks after it.
# Usage: check_examples.sh QUILO FILE...
#
# An example is a ```quilo block (the program text) followed, before the next one, by any of the
# blocks ```input (standard input), ```output (what the program writes after the echo), ```result
# (the run result line; asks for it with a second argument) and ```stderr (standard error; means
# exit status 1), at least one of output, result and stderr. Each example runs as "quilo program"
# in a temporary directory, and the whole standard output is checked, frame included. The first
# difference ends the check with a report on standard error naming the example as FILE:LINE.
set -u
export LC_ALL=C
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/../frame.sh"

if [ $# -lt 2 ]; then
  echo "usage: $0 QUILO FILE..." >&2
  exit 2
fi
quilo=$1
shift
# Examples run from a temporary directory, so a relative path to the interpreter is made absolute.
case $quilo in
  /*) ;;
  */*) quilo=$PWD/$quilo ;;
esac

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/run"

size() { local n; n=$(wc -c <"$1"); echo $((n)); }

# differs AT WHAT WANT GOT: reports the first line where the two files differ, both shown as cat -A
# shows them, so that a trailing blank, a tab, a Latin-1 byte or a missing last line feed is seen.
differs() {
  cat -A "$3" >"$tmp/want.shown"
  cat -A "$4" >"$tmp/got.shown"
  awk -v at="$1" -v what="$2" -v want="$tmp/want.shown" -v got="$tmp/got.shown" 'BEGIN {
    for (line = 1; ; line++) {
      has_want = (getline w < want) > 0
      has_got = (getline g < got) > 0
      if (!has_want && !has_got) {
        printf "%s: %s differs only where cat -A shows no difference\n", at, what
        exit
      }
      if (!has_want || !has_got || w != g) break
    }
    printf "%s: %s differs at its line %d (a line feed shows as $):\n", at, what, line
    printf "  expected: %s\n", has_want ? w : "(no line)"
    printf "  actual:   %s\n", has_got ? g : "(no line)"
  }'
}

# same AT WHAT WANT GOT: whether the two files are equal, reporting the difference when not.
same() {
  cmp -s "$3" "$4" && return 0
  differs "$@"
  return 1
}

# run_example MARKDOWN N: runs the N-th example extracted into $tmp/ex in $tmp/run, and checks the run.
run_example() {
  local ex=$tmp/ex/$2 line
  read -r line <"$ex.line"
  local at=$1:$line
  cp "$ex.program" "$tmp/run/program"

  local args=(program) stdin=/dev/null want_status=0
  [ -f "$ex.result" ] && args+=(r)
  [ -f "$ex.input" ] && stdin=$ex.input
  [ -f "$ex.stderr" ] && want_status=1
  (cd "$tmp/run" && exec "$quilo" "${args[@]}") <"$stdin" >"$tmp/got.out" 2>"$tmp/got.err"
  local status=$?

  local want_err=/dev/null
  [ -f "$ex.stderr" ] && want_err=$ex.stderr

  # Most examples pass: with an output block the whole run is known, and compared at once.
  if [ -f "$ex.output" ] && [ "$status" = "$want_status" ]; then
    local result=
    [ -f "$ex.result" ] && result=$ex.result
    frame_run "$ex.program" "$ex.output" "$result" "$status" >"$tmp/want.out"
    cmp -s "$tmp/want.out" "$tmp/got.out" && cmp -s "$want_err" "$tmp/got.err" && return 0
  fi

  if [ "$status" != "$want_status" ]; then
    echo "$at: exit status differs: expected $want_status, actual $status"
    if [ -s "$tmp/got.err" ]; then
      echo "  its standard error (cat -A):"
      head -n 10 "$tmp/got.err" | cat -A | sed 's/^/    /'
    fi
    return 1
  fi

  # Standard output is cut, from both ends, into the frame's parts, the program's output and the
  # line in the result's place, so that a difference is reported in the part it is in.
  frame_head "$ex.program" >"$tmp/want.head"
  local head_size
  head_size=$(size "$tmp/want.head")
  head -c "$head_size" "$tmp/got.out" >"$tmp/got.head"
  same "$at" "frame (opening lines and echo)" "$tmp/want.head" "$tmp/got.head" || return 1
  tail -c +"$((head_size + 1))" "$tmp/got.out" >"$tmp/got.body"

  # The lines of the result's place: after a fatal error, the result block's (none when empty).
  local result_lines=1
  if [ "$status" != 0 ]; then
    result_lines=0
    [ -f "$ex.result" ] && result_lines=$(($(wc -l <"$ex.result")))
    : >"$tmp/want.tail"
  else
    frame_tail >"$tmp/want.tail"
  fi
  local tail_size body_size
  tail_size=$(size "$tmp/want.tail")
  body_size=$(size "$tmp/got.body")
  if [ "$tail_size" -gt 0 ]; then
    tail -c "$tail_size" "$tmp/got.body" >"$tmp/got.tail"
    same "$at" "frame (closing lines)" "$tmp/want.tail" "$tmp/got.tail" || return 1
    head -c "$((body_size - tail_size))" "$tmp/got.body" >"$tmp/got.rest"
    mv "$tmp/got.rest" "$tmp/got.body"
  fi
  tail -n "$result_lines" "$tmp/got.body" >"$tmp/got.result"
  head -n "-$result_lines" "$tmp/got.body" >"$tmp/got.output"

  if [ -f "$ex.output" ]; then
    same "$at" output "$ex.output" "$tmp/got.output" || return 1
  fi
  if [ -f "$ex.result" ]; then
    same "$at" result "$ex.result" "$tmp/got.result" || return 1
  elif [ "$status" = 0 ]; then
    printf '\n' >"$tmp/want.result"
    same "$at" "frame (the empty line in the result's place)" "$tmp/want.result" "$tmp/got.result" || return 1
  fi
  same "$at" stderr "$want_err" "$tmp/got.err" || return 1
}

for markdown in "$@"; do
  if [ ! -f "$markdown" ] || [ ! -r "$markdown" ]; then
    echo "$markdown: cannot be read" >&2
    exit 1
  fi
  rm -rf "$tmp/ex"
  mkdir "$tmp/ex"
  awk -v file="$markdown" -v out="$tmp/ex" -f "$here/extract_examples.awk" "$markdown" || exit 1
  n=1
  while [ -f "$tmp/ex/$n.program" ]; do
    run_example "$markdown" "$n" >&2 || exit 1
    n=$((n + 1))
  done
  count=$((n - 1))
  if [ "$count" = 1 ]; then echo "$markdown: 1 example"; else echo "$markdown: $count examples"; fi
done
