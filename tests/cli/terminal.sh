#!/usr/bin/env bash
# Standard output on a terminal shows each line as it ends: the opening
# lines and the program's first line before its endless loop, as a user
# watching it would see them before stopping it (tests/cli/terminal.py).
. "$(dirname "$0")/lib.sh"

if ! command -v python3 >/dev/null; then
  skip 'terminal-*' 'no python3'
else
  # terminal NAME PROGRAM OUTPUT ENDING ARGS...: the terminal must show the
  # frame of quilo ARGS... run on PROGRAM, as want_frame writes it ("fatal"
  # for a run stopped after OUTPUT).
  terminal() {
    printf -- "$2" >"$w/program"
    printf -- "$3" >"$tmp/output"
    want_frame program "$w/program" "$tmp/output" "$4" >"$tmp/want.shown"
    cp "$tmp/want.shown" "$tmp/want.out"
    : >"$tmp/want.err"
    local name=$1
    shift 4
    check "$name" 0 "$tmp/want.err" python3 "$here/terminal.py" "$tmp/want.shown" "$quilo" "$@"
  }
  #        name                program                                                 output  ending                       args
  terminal terminal-endless    '{scrie 41; fie i = 0; cat timp (i >= 0) fie i = i + 1}' '41\n' fatal                        program
  terminal terminal-result     '{scrie 1; fie x = 5}'                                  '1\n'   "$result"                    program x
fi

finish
