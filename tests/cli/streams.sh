#!/usr/bin/env bash
# Standard output or input that fails, and standard streams handed over
# non-blocking.
. "$(dirname "$0")/lib.sh"
program_files

printf '{scrie 1}' >"$w/program"
printf 'cat timp (1) scrie 1' >"$w/endless"
: >"$w/stdin"
to=/dev/full check stdout-full 1 '~^quilo: .*standard output' "$quilo" program
to=closed check stdout-closed 1 '~^quilo: .*standard output' "$quilo" program
to=/dev/full check stdout-full-endless 1 '~^quilo: .*standard output' "$quilo" endless
to=closed check stdout-closed-endless 1 '~^quilo: .*standard output' "$quilo" endless

# Standard input that cannot be read at a read statement.
printf 'citeste x' >"$w/program"
want_frame program "$w/program" - fatal >"$tmp/want.out"
check stdin-closed 1 '~^quilo: .*standard input' "$quilo" program <&-
check stdin-directory 1 '~^quilo: .*standard input' "$quilo" program <"$w/sub"

# Standard streams handed over non-blocking: every read and write first
# meets "try again", which must be waited out (tests/cli/nonblocking.py).
if ! command -v python3 >/dev/null; then
  skip 'nonblocking-*' 'no python3'
else
  # nonblocking NAME PROGRAM INPUT STATUS OUTPUT MESSAGE: as prog_case.
  nonblocking() {
    runner=(python3 "$here/nonblocking.py" "$w/stdin")
    prog_case "$@"
    runner=()
  }
  count='pentru (fie i = 0; i < %s; fie i = i + 1) scrie i'
  #           name                 program                              input     status output                       message
  nonblocking nonblocking-output   "$(printf "$count" 20000)"           -         0      "$(seq 0 19999)\n"           ''
  nonblocking nonblocking-input    '{citeste x; citeste y; scrie x+y}'  '2\n3\n'  0      '5\n'                        ''
  nonblocking nonblocking-report   "{$(printf "$count" 2000); scrie 1/0}" -       1      "$(seq 0 1999)\n"            'divide by zero'
fi

finish
