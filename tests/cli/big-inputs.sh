#!/usr/bin/env bash
# Inputs too big to commit, generated here: a literal of a million digits,
# input lines of ten million.
. "$(dirname "$0")/lib.sh"

if [ "$big" = 0 ]; then
  skip million-digit-literal 'QUILO_TEST_BIG=0'
  skip long-input-line 'QUILO_TEST_BIG=0'
  skip long-bad-input-line 'QUILO_TEST_BIG=0'
else
  timed=1
  { printf 'scrie 1'; rep 0 999999; } >"$w/program"
  : >"$w/stdin"
  { printf '1'; rep 0 999999; printf '\n'; } >"$tmp/output"
  run_files million-digit-literal 0 ''

  printf '{citeste x; scrie x}' >"$w/program"
  { rep 9 10000000; printf '\n'; } >"$w/stdin"
  cp "$w/stdin" "$tmp/output"
  run_files long-input-line 0 ''

  { rep 1 9999999; printf 'x\n'; } >"$w/stdin"
  : >"$tmp/output"
  run_files long-bad-input-line 1 "standard input line 1 is not an integer: \"$(rep 1 80)\"..."
  timed=
fi

finish
