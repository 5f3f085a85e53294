#!/usr/bin/env bash
# Blocks and element indices nested ten million deep, too deep for any stack:
# the run must end with the report, not a crash.
. "$(dirname "$0")/lib.sh"

if [ "$big" = 0 ]; then
  skip 'too-deep-blocks, too-deep-indices' 'QUILO_TEST_BIG=0'
else
  timed=1
  status=1 message='the program is nested too deeply'
  nested too-deep-blocks  ''  '{*10000000' 'scrie 1' '}*10000000'
  nested too-deep-indices ''  '{fie a[0] = 0; scrie ' 'a[*10000000' 0 ']*10000000' '}'
fi

finish
