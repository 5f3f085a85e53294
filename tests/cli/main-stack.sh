#!/usr/bin/env bash
# Deep nesting without a stack thread: with a limit of one process for its
# user, the interpreter cannot start the thread that gives it a big stack and
# runs on a stack whose size the stack limit sets (at least 1 MB). Whatever
# that size, deep nesting must end with the report, not a crash.
. "$(dirname "$0")/lib.sh"

# The address-space limit keeps a crash from taking the machine's memory
# first; sanitizer builds reserve too much address space for it, and their
# leak check needs a thread.
find_nobody
one_process=("${as_nobody[@]}") # an ordinary user; the command it runs allows one process
space=2000000
if [ "$sanitized" = 1 ] && [ ${#one_process[@]} != 0 ]; then
  space=unlimited
  one_process=(env "ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "${one_process[@]}")
fi
if [ ${#one_process[@]} = 0 ]; then
  skip 'main-stack-*' 'running as root and cannot drop to user nobody'
else
  # main_stack NAME STACK OUTPUT PIECES...: `nested` on a main stack of
  # STACK KB ("unlimited" for no limit).
  main_stack() {
    local name=$1 quilo=$nobody_quilo
    runner=("${one_process[@]}" bash -c 'ulimit -s "$0" && ulimit -v "$1" && ulimit -u 1 && shift && exec "$@"'
      "$2" "$space")
    shift 2
    nested "$name" "$@"
    runner=()
  }
  timed=1
  status=1 message='the program is nested too deeply'
  #          name                     stack      output  program pieces
  main_stack main-stack-256k-parens   256        ''      'scrie ' '(*700' 1 ')*700'
  main_stack main-stack-1m-parens     1024       ''      'scrie ' '(*700' 1 ')*700'
  main_stack main-stack-8m-blocks     8192       ''      '{*10000' 'scrie 1' '}*10000'
  if [ "$big" = 0 ] || [ "$sanitized" = 1 ]; then
    skip main-stack-unlimited-too-deep 'QUILO_TEST_BIG=0 or a sanitizer build'
  else
    main_stack main-stack-unlimited-too-deep unlimited '' 'scrie ' '(*3000000' 1 ')*3000000'
  fi
  status=0 message=
  main_stack main-stack-8m-parens         8192       '1\n'   'scrie ' '(*700' 1 ')*700'
  main_stack main-stack-unlimited-parens  unlimited  '1\n'   'scrie ' '(*10000' 1 ')*10000'
  timed=

  # Stack limits as small as ordinary programs run under: no crash whatever
  # the limit, a one-line program from 64 KB, and what runs keeps running
  # under a larger limit. Large integers need room on the stack too.
  stacks=(24 28 32 48 64 96 120 124 128 192 256 512 1024 2048 4096)
  limiter=("${one_process[@]}" bash -c 'ulimit -v "$1" && ulimit -u 1 && ulimit -s "$0" && shift && exec "$@"')
  runner=("$space")
  ladder_quilo=$nobody_quilo
  printf '{scrie 1}' >"$w/program"
  printf '1\n' >"$tmp/output"
  ladder main-stack-ladder-one-line 64 "${stacks[@]}"
  printf '{fie f = 1; pentru (fie i = 1; i <= 1000; fie i = i + 1) fie f = f * i; scrie f %% 1000000007}' >"$w/program"
  printf '641419708\n' >"$tmp/output"
  ladder main-stack-ladder-factorial - "${stacks[@]}"
  # 7 to the power 2^22: products of millions of digits.
  printf '{fie x = 7; pentru (fie i = 0; i < 22; fie i = i + 1) fie x = x * x; scrie x %% 1000}' >"$w/program"
  printf '401\n' >"$tmp/output"
  ladder main-stack-ladder-large-integer 64 "${stacks[@]}"
  for depth in 10 50 100 200 400; do
    { printf 'scrie '; rep '(' $depth; printf 1; rep ')' $depth; } >"$w/program"
    printf '1\n' >"$tmp/output"
    ladder "main-stack-ladder-parens-$depth" - "${stacks[@]}"
  done
  limiter=() runner=() ladder_quilo=$quilo
fi

finish
