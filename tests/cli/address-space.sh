#!/usr/bin/env bash
# Runs under an address-space limit. The reservations made up front (the big
# stack, the heap's padding) follow the limit: small programs run under every
# limit from 48 MB up, and what runs under a limit runs under every larger
# one. The limits sampled lie about the sizes of fixed reservations, where
# runs used to fail. The lowest lie just above the least limit the process
# starts under at all (below it the dynamic loader fails with status 127).
# From there to 9 MB, the smallest programs are run with a thread and
# without, at every page-sized step where they start to run: the heap's
# padding grows with the limit and must never be why a run fails that a
# smaller limit let run.
. "$(dirname "$0")/lib.sh"

if [ "$sanitized" = 1 ]; then
  skip 'address-space-*' 'sanitizer builds cannot run under an address-space limit'
else
  limiter=(bash -c 'ulimit -v "$0" && exec "$@"')
  printf '{scrie 1}' >"$w/program"
  least=4096
  starts() {
    (cd "$w" && exec "${limiter[@]}" "$1" "$quilo" program) </dev/null >/dev/null 2>&1
    [ $? != 127 ]
  }
  # To a page, by halving the span from 4 MB to 8 MB.
  if ! starts "$least"; then
    low=$least high=8192
    while [ $((high - low)) -gt 4 ]; do
      mid=$(((low + high) / 8 * 4))
      if starts "$mid"; then high=$mid; else low=$mid; fi
    done
    least=$high
  fi
  # There the memory left gives the stack no room for even a one-line
  # program: the run ends because memory ran out, not the nesting.
  printf 'quilo: out of memory\n' >"$tmp/want.err"
  to=$tmp/got.out check address-space-least-one-line 1 "$tmp/want.err" "${limiter[@]}" "$least" "$quilo" program
  spaces=()
  for kb in 0 64 128 256; do
    [ $((least + kb)) -lt 8192 ] && spaces+=($((least + kb)))
  done
  for mb in 8 12 16 20 24 32 40 48 56 64 96 136 200 264 296 328 400 600 1032 1064 1100 2048 4104 4140 4176 8704; do
    spaces+=($((mb * 1024)))
  done
  while IFS='|' read -r name output program; do
    printf '%s' "$program" >"$w/program"
    printf '%s\n' "$output" >"$tmp/output"
    ladder "address-space-$name" $((48 * 1024)) "${spaces[@]}"
  done <<'END'
factorial|641419708|{fie f = 1; pentru (fie i = 1; i <= 1000; fie i = i + 1) fie f = f * i; scrie f % 1000000007}
table|99999|{pentru (fie i = 0; i < 100000; fie i = i + 1) fie t[i] = i; scrie t[99999]}
sum|4999950000|{fie s = 0; pentru (fie i = 0; i < 100000; fie i = i + 1) fie s = s + i; scrie s}
END
  printf '1\n' >"$tmp/output"
  for depth in 700 10000; do
    { printf 'scrie '; rep '(' $depth; printf 1; rep ')' $depth; } >"$w/program"
    ladder "address-space-parens-$depth" - "${spaces[@]}"
    { rep '{' $depth; printf 'scrie 1'; rep '}' $depth; } >"$w/program"
    ladder "address-space-blocks-$depth" - "${spaces[@]}"
  done

  page_ladders address-space-pages-thread "$least" 9216 "$least"
  find_nobody
  if [ ${#as_nobody[@]} = 0 ]; then
    skip 'address-space-pages-no-thread-*' 'running as root and cannot drop to user nobody'
  else
    # With one process allowed, no thread can start.
    limiter=("${as_nobody[@]}" bash -c 'ulimit -v "$0" && ulimit -u 1 && exec "$@"') ladder_quilo=$nobody_quilo
    page_ladders address-space-pages-no-thread "$least" 9216 "$least"
    ladder_quilo=$quilo
  fi

  # Memory freed at the heap's top must not be held back from a block mapped
  # outside the heap after an earlier allocation has failed: 3,140,000
  # elements beyond the tables' reach fill the index by text to just below
  # its doubling; 48 integers of a megabyte each grow the heap until a growth
  # with its padding fails (the first failure: the padding is given up), and
  # are dropped; 10,000 more elements double the index into a block of 66 MB
  # of its own. A heap that never pads runs this from 349212 KB; one that
  # kept the 48 MB at its top ran only from 361412 KB.
  if [ "$big" = 0 ]; then
    skip address-space-freed-then-mapped 'QUILO_TEST_BIG=0'
  else
    limiter=(bash -c 'ulimit -v "$0" && exec "$@"')
    cat >"$w/program" <<'END'
{
  pentru (fie j = 1099511627776; j < 1099514767776; fie j = j + 1) fie b[j] = 0;
  fie x = 2;
  pentru (fie k = 0; k < 23; fie k = k + 1) fie x = x * x;
  pentru (fie i = 0; i < 48; fie i = i + 1) fie a[i] = x + i;
  pentru (fie i = 0; i < 48; fie i = i + 1) daca (a[i] % 2 == 3) atunci scrie 0;
  pentru (fie i = 0; i < 48; fie i = i + 1) fie a[i] = 0;
  fie x = 0;
  pentru (fie j = j; j < 1099514777776; fie j = j + 1) fie b[j] = 0;
  scrie j
}
END
    printf '1099514777776\n' >"$tmp/output"
    ladder address-space-freed-then-mapped $((346 * 1024)) $((336 * 1024)) $((340 * 1024)) $((344 * 1024)) \
      $((346 * 1024)) $((350 * 1024)) $((356 * 1024)) $((364 * 1024))
  fi
  limiter=()
fi

finish
