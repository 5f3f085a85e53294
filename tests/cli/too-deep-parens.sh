#!/usr/bin/env bash
# Parentheses nested ten million deep, too deep for any stack, alone and
# after "!": the run must end with the report, not a crash.
. "$(dirname "$0")/lib.sh"

if [ "$big" = 0 ]; then
  skip 'too-deep-parens, too-deep-not' 'QUILO_TEST_BIG=0'
else
  timed=1
  status=1 message='the program is nested too deeply'
  nested too-deep-parens  ''  'scrie ' '(*10000000' 1 ')*10000000'
  nested too-deep-not     ''  'scrie ' '!(*10000000' 1 ')*10000000'
fi

finish
