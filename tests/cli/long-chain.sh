#!/usr/bin/env bash
# A chain of ten million additions to a value read, bad or good.
. "$(dirname "$0")/lib.sh"

if [ "$big" = 0 ]; then
  skip 'long-chain-*' 'QUILO_TEST_BIG=0'
else
  timed=1
  chain='{citeste x; fie s = 0; pentru (fie i = 0; i < 10000000; fie i = i + 1) fie s = s + x; scrie s}'
  prog_case long-chain-bad  "$chain" 'abc\n' 1 ''            'standard input line 1 is not an integer: "abc"'
  prog_case long-chain-good "$chain" '2\n'   0 '20000000\n' ''
  timed=
fi

finish
