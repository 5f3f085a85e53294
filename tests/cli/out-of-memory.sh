#!/usr/bin/env bash
# Running out of memory under an address-space limit ends with the report.
. "$(dirname "$0")/lib.sh"

if [ "$sanitized" = 1 ]; then
  skip 'out-of-memory-*' 'sanitizer builds reserve huge address space'
elif [ "$big" = 0 ]; then
  skip 'out-of-memory-*' 'QUILO_TEST_BIG=0'
else
  # oom NAME PROGRAM: PROGRAM must end with the out-of-memory report.
  oom() {
    printf '%s' "$2" >"$w/program"
    : >"$tmp/output"
    want_frame program "$w/program" - fatal >"$tmp/want.out"
    printf 'quilo: out of memory\n' >"$tmp/want.err"
    timed=1 check "$1" 1 "$tmp/want.err" bash -c 'ulimit -v 2000000; ulimit -c 0; exec "$0" program' "$quilo"
  }
  # The first squares lazily, piling up pending products and log entries;
  # the second needs every square, so the integers themselves grow.
  oom out-of-memory-pending '{fie x = 3; cat timp (1) fie x = x * x}'
  oom out-of-memory-squares '{fie x = 3; cat timp (x) fie x = x * x}'
fi

finish
