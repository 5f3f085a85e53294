#!/usr/bin/env bash
# Runs one whole-program case and compares every byte the interpreter writes.
#
# A case is a directory holding:
#   program   the program file, passed as the first argument (required)
#   stdin     standard input (optional; empty when absent)
#   result    when present, a second argument is passed and this is the expected
#             result line with its line feed (empty when producing it fails)
#   output    what the program itself writes between the echo and the result line
#   stderr    expected standard error (optional; empty when absent)
#   status    expected exit status (optional; 0 when absent)
#
# The fixed frame around the program's own output (opening lines, echo, closing
# lines) comes from tests/frame.sh. A case that exits with status 1 stops after
# its output: no empty lines and no closing lines follow.
set -u
. "$(dirname "$0")/../frame.sh"
quilo=$1
case_dir=$2
name=${3:-$case_dir}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

status=0
[ -f "$case_dir/status" ] && status=$(tr -d ' \n' <"$case_dir/status")

output= result=
[ -f "$case_dir/output" ] && output=$case_dir/output
[ -f "$case_dir/result" ] && result=$case_dir/result
frame_run "$case_dir/program" "$output" "$result" "$status" >"$tmp/want.out"

if [ -f "$case_dir/stderr" ]; then cp "$case_dir/stderr" "$tmp/want.err"; else : >"$tmp/want.err"; fi

args=(program)
[ -f "$case_dir/result" ] && args+=(r)
stdin_file=/dev/null
[ -f "$case_dir/stdin" ] && stdin_file="$case_dir/stdin"

(cd "$case_dir" && exec "$quilo" "${args[@]}") <"$stdin_file" >"$tmp/got.out" 2>"$tmp/got.err"
got_status=$?

ok=1
if ! cmp -s "$tmp/want.out" "$tmp/got.out"; then
  ok=0
  echo "$name: standard output differs (- expected, + actual):"
  diff -u --label expected --label actual "$tmp/want.out" "$tmp/got.out" | head -n 40 | cat -A | cut -c1-300
fi
if ! cmp -s "$tmp/want.err" "$tmp/got.err"; then
  ok=0
  echo "$name: standard error differs (- expected, + actual):"
  diff -u --label expected --label actual "$tmp/want.err" "$tmp/got.err" | head -n 40 | cat -A | cut -c1-300
fi
if [ "$got_status" != "$status" ]; then
  ok=0
  echo "$name: exit status $got_status, expected $status"
fi
[ "$ok" = 1 ] || exit 1
