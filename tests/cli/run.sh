#!/usr/bin/env bash
# Whole-process checks that the golden cases cannot express: command-line
# failures, the program name in fatal reports, standard output that cannot be
# written, standard streams that are non-blocking, inputs too big to commit
# (generated here), deep nesting (also on the main thread's stack) and
# running out of memory. Every case compares exact standard output, standard
# error and exit status, except where it says otherwise.
#
# Usage: run.sh QUILO
#   QUILO_TEST_BIG=0      skip the cases with inputs of many megabytes or
#                         millions of steps (nesting 10,000 deep always runs)
#   QUILO_TEST_TIMEOUT=S  stop a hanging case after S seconds (default 900);
#                         this only guards against hangs, it asserts no speed
# Prints one line per failing case and exits 1 when any case fails. Cases
# that print their running time do so for information only.
set -u
[ $# -ge 1 ] || { echo "usage: $0 QUILO" >&2; exit 2; }
case $1 in /*) quilo=$1 ;; *) quilo=$PWD/$1 ;; esac
here=$(cd "$(dirname "$0")" && pwd)
big=${QUILO_TEST_BIG:-1}
limit=${QUILO_TEST_TIMEOUT:-900}
sanitized=0
case $quilo in *asan*) sanitized=1 ;; esac

tmp=$(mktemp -d)
trap 'chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
w=$tmp/w # working directory of every run
mkdir "$w"
chmod 755 "$tmp" "$w"
exec </dev/null

failed=0 passed=0 skipped=0

# ---------------------------------------------------------------- helpers

authors='Autori: dezvoltatorii proiectului quilo'

opening() {
  printf '%s\n' "$authors" \
    '21/aug/2009  -       Quilo        - Codename:MoonlitHarbor42' \
    'Noutate:Operatorii logici SI &&, SAU || sunt implementati.' \
    ' Limitare: nu scrieti serii lungi de SAU si nici de SI cum ' \
    'scrieti la adunare serii lungi de plus: 1+1+1+1+1 ori 1+2+7.'
}

# want_frame SHOWN FILE OUTPUT ENDING: the standard output of a run whose
# first command-line word is SHOWN and whose program file is FILE; OUTPUT is a
# file with the program's own lines (- for none). ENDING is "end" (normal end
# without result line), "fatal" (a fatal error after the output) or the
# result line itself.
want_frame() {
  opening
  printf 'Programul:%s\n' "$1"
  cat "$2"
  printf '\n'
  [ "$3" = - ] || cat "$3"
  case $4 in
    fatal) return ;;
    end) printf '\n' ;;
    *) printf '%s\n' "$4" ;;
  esac
  printf '\n'
  printf '%s\n' 'Programul a rulat ! ' "$authors" \
    'Pagina proiectului: vezi README.md din sursele quilo' \
    '21/aug/2009  -             - Codename:MoonlitHarbor42'
}

# rep TEXT N: TEXT repeated N times.
rep() { yes -- "$1" | head -n "$2" | tr -d '\n'; }

# excerpt FILE: its first bytes on one line, control characters made visible.
excerpt() { head -c 160 "$1" | cat -v | sed -z 's/\n/\\n/g'; }

skip() {
  skipped=$((skipped + 1))
  echo "skip $1: $2"
}

# unsanitize FILE: removes from FILE, in sanitizer builds, the warnings that
# AddressSanitizer gives about the interpreter's stacks: about the very large
# one when an exception unwinds it, and about the switch to a stack of its
# own when no thread can start. They are not the interpreter's output.
unsanitize() {
  [ "$sanitized" = 1 ] || return 0
  sed -i -e '/^==[0-9]*==WARNING: ASan is ignoring requested __asan_handle_no_return/,/^For details see .*issues\/189$/d' \
    -e '/^==[0-9]*==WARNING: ASan doesn.t fully support makecontext\/swapcontext functions/d' "$1"
}

# check NAME STATUS WANT_ERR COMMAND...: runs COMMAND in $w with the caller's
# standard input. Standard output is captured and compared with
# $tmp/want.out, unless the variable `to` names a file to write it to
# instead, or is "closed". WANT_ERR is a file holding the exact expected
# standard error, or ~ERE for a pattern that standard error must match.
# Set `timed` to print the running time.
check() {
  local name=$1 want_status=$2 want_err=$3 status t0 t1 what=()
  shift 3
  t0=${EPOCHREALTIME/./}
  case ${to:-} in
    '') (cd "$w" && exec timeout -k 10 "$limit" "$@") >"$tmp/got.out" 2>"$tmp/got.err" ;;
    closed) (cd "$w" && exec timeout -k 10 "$limit" "$@") >&- 2>"$tmp/got.err" ;;
    *) (cd "$w" && exec timeout -k 10 "$limit" "$@") >"$to" 2>"$tmp/got.err" ;;
  esac
  status=$?
  t1=${EPOCHREALTIME/./}
  unsanitize "$tmp/got.err"
  [ -n "${timed:-}" ] && printf 'time %s: %d.%02d s\n' "$name" $(((t1 - t0) / 1000000)) $(((t1 - t0) % 1000000 / 10000))

  if [ "$status" != "$want_status" ]; then
    if [ "$status" = 124 ]; then
      what+=("timed out after $limit s (want status $want_status)")
    elif [ "$status" -gt 128 ]; then
      what+=("killed by signal $((status - 128)) (want status $want_status)")
    else
      what+=("status $status (want $want_status)")
    fi
  fi
  if [ -z "${to:-}" ] && ! cmp -s "$tmp/want.out" "$tmp/got.out"; then
    local at line
    at=$(cmp "$tmp/want.out" "$tmp/got.out" 2>&1 | sed "s|$tmp/||g; s/^cmp: //")
    line=$(cmp "$tmp/want.out" "$tmp/got.out" 2>/dev/null | sed -n 's/.*line \([0-9]*\).*/\1/p')
    if [ -n "$line" ]; then
      sed -n "${line}p" "$tmp/want.out" >"$tmp/want.line"
      sed -n "${line}p" "$tmp/got.out" >"$tmp/got.line"
      what+=("stdout $at: want \"$(excerpt "$tmp/want.line")\" got \"$(excerpt "$tmp/got.line")\"")
    else
      what+=("stdout: $at")
    fi
  fi
  case $want_err in
    ~*)
      if ! grep -Eq -- "${want_err#\~}" "$tmp/got.err"; then
        what+=("stderr \"$(excerpt "$tmp/got.err")\" does not match /${want_err#\~}/")
      fi ;;
    *)
      if ! cmp -s "$want_err" "$tmp/got.err"; then
        what+=("stderr \"$(excerpt "$tmp/got.err")\" (want \"$(excerpt "$want_err")\")")
      fi ;;
  esac

  if [ ${#what[@]} = 0 ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s: %s' "$name" "${what[0]}"
    [ ${#what[@]} = 1 ] || printf '; %s' "${what[@]:1}"
    printf '\n'
  fi
}

# run_files NAME STATUS MESSAGE: runs `quilo program` on $w/program with
# standard input $w/stdin, under the command in the array `runner` if set.
# Status 0: a normal end whose own output is $tmp/output; status 1: a fatal
# error after that output, reported with MESSAGE.
runner=()
run_files() {
  local ending=end
  [ "$2" = 0 ] || ending=fatal
  want_frame program "$w/program" "$tmp/output" "$ending" >"$tmp/want.out"
  if [ -n "$3" ]; then printf 'quilo: %s\n' "$3" >"$tmp/want.err"; else : >"$tmp/want.err"; fi
  check "$1" "$2" "$tmp/want.err" "${runner[@]}" "$quilo" program <"$w/stdin"
}

# prog_case NAME PROGRAM INPUT STATUS OUTPUT MESSAGE: run_files with the
# program, standard input (- for none), output and message given as printf
# formats.
prog_case() {
  local message
  printf -- "$2" >"$w/program"
  if [ "$3" = - ]; then : >"$w/stdin"; else printf -- "$3" >"$w/stdin"; fi
  printf -- "$5" >"$tmp/output"
  printf -v message -- "$6"
  run_files "$1" "$4" "$message"
}

# ladder NAME FROM SETTINGS...: runs quilo on $w/program, whose own output
# when it runs is $tmp/output, once for each of SETTINGS in ascending order,
# as `"${limiter[@]}" SETTING "${runner[@]}" "$ladder_quilo" program`. Each
# run must end normally or with the report that memory or nesting ran out
# (after part of the frame, up to the echo of the program), never otherwise;
# once a run has ended normally, every later one must, as
# must every run from the setting FROM up (- for none). Names the first run
# that does not.
ladder_quilo=$quilo
ladder() {
  local name=$1 from=$2 setting status ran=0 must=0 problem=
  shift 2
  want_frame program "$w/program" "$tmp/output" end >"$tmp/want.ran"
  want_frame program "$w/program" - fatal >"$tmp/want.stopped"
  for setting in "$@"; do
    [ "$setting" = "$from" ] && must=1
    (cd "$w" && exec timeout -k 10 "$limit" "${limiter[@]}" "$setting" "${runner[@]}" "$ladder_quilo" program) \
      </dev/null >"$tmp/got.out" 2>"$tmp/got.err"
    status=$?
    unsanitize "$tmp/got.err"
    if [ "$status" = 0 ] && [ ! -s "$tmp/got.err" ] && cmp -s "$tmp/want.ran" "$tmp/got.out"; then
      ran=1
    elif [ "$status" = 1 ] && [ "$(wc -c <"$tmp/got.out")" -le "$(wc -c <"$tmp/want.stopped")" ] &&
      cmp -s -n "$(wc -c <"$tmp/got.out")" "$tmp/want.stopped" "$tmp/got.out" &&
      grep -Exq 'quilo: (out of memory|the program is nested too deeply)' "$tmp/got.err"; then
      if [ "$must" = 1 ]; then
        problem="stops with \"$(excerpt "$tmp/got.err")\""
      elif [ "$ran" = 1 ]; then
        problem="stops with \"$(excerpt "$tmp/got.err")\" after a smaller setting ran"
      fi
    else
      problem="status $status, stderr \"$(excerpt "$tmp/got.err")\""
    fi
    [ -z "$problem" ] || break
  done
  if [ -z "$problem" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s at %s: %s\n' "$name" "$setting" "$problem"
  fi
}

# ------------------------------------------- main program: its fatal paths

# A program file under several names; its run writes 1 and has the result
# line below when asked for it.
program='{scrie 1; fie x = 5}'
result='((Right 5,[" x=5"]),fromList [("x",5)])'
mkdir "$w/sub"
printf '%s' "$program" >"$w/prog"
printf '%s' "$program" >"$w/my prog"
printf '%s' "$program" >"$w/sub/prog"
printf '1\n' >"$tmp/prog.output"

# runs NAME ENDING ARGS...: a successful run; ENDING as for want_frame.
runs() {
  local name=$1 ending=$2
  shift 2
  want_frame "$1" "$w/$1" "$tmp/prog.output" "$ending" >"$tmp/want.out"
  : >"$tmp/want.err"
  check "$name" 0 "$tmp/want.err" "$quilo" "$@"
}

# open_fails NAME MESSAGE ARGS...: only the opening lines, then the report.
open_fails() {
  local name=$1
  opening >"$tmp/want.out"
  printf 'quilo: %s\n' "$2" >"$tmp/want.err"
  shift 2
  check "$name" 1 "$tmp/want.err" "${as_user[@]}" "$quilo" "$@"
}

as_user=()
open_fails no-argument 'missing program file: the command line has no first word (index 1 is past its end)'
open_fails missing-file 'nosuch: openFile: does not exist (No such file or directory)' nosuch
open_fails missing-file-blank-path 'no such/file: openFile: does not exist (No such file or directory)' 'no such/file' r
open_fails directory 'sub: openFile: inappropriate type (is a directory)' sub
open_fails directory-slash 'sub/: openFile: inappropriate type (is a directory)' sub/

# Cases that need an ordinary user run, as root, as user nobody: `as_nobody`
# is the command prefix for that, empty when there is none. The checkout may
# lie where nobody cannot reach it (under a directory of mode 700), so such
# runs use a copy of the interpreter in the working directory.
as_nobody=()
nobody_quilo=$quilo
if [ "$(id -u)" != 0 ]; then
  as_nobody=(env)
elif command -v setpriv >/dev/null; then
  drop=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  if ! "${drop[@]}" test -x "$quilo" 2>/dev/null; then
    nobody_quilo=$tmp/quilo
    cp "$quilo" "$nobody_quilo" && chmod 755 "$nobody_quilo"
  fi
  if "${drop[@]}" test -x "$nobody_quilo" 2>/dev/null; then as_nobody=("${drop[@]}"); fi
fi

# A file that may not be read: as root, the run drops to user nobody.
printf '%s' "$program" >"$w/locked"
chmod 000 "$w/locked"
if [ ${#as_nobody[@]} = 0 ]; then
  skip unreadable-file 'running as root and cannot drop to user nobody'
else
  as_user=("${as_nobody[@]}")
  quilo=$nobody_quilo open_fails unreadable-file 'locked: openFile: permission denied (Permission denied)' locked
  as_user=()
fi

#    name                ending     arguments
runs one-word            end        prog
runs blank-in-path       end        'my prog'
runs double-slash-path   end        sub//prog
runs empty-second-word   "$result"  prog ''
runs three-words         "$result"  prog x y

# ------------------------------------ program name of the fatal report

mkdir "$w/bin"
ln -s "$quilo" "$w/bin/my-interp"

# named NAME REPORT_NAME COMMAND...: COMMAND runs quilo on a missing file.
named() {
  local name=$1
  opening >"$tmp/want.out"
  printf '%s: nosuch: openFile: does not exist (No such file or directory)\n' "$2" >"$tmp/want.err"
  shift 2
  check "$name" 1 "$tmp/want.err" "$@"
}

#     name              report name  command
named symlink-path      my-interp    ./bin/my-interp nosuch
named symlink-by-path   my-interp    env PATH="$w/bin:$PATH" my-interp nosuch
named deep-argv0        other-name   bash -c 'exec -a /x/y/z/other-name "$0" nosuch' "$quilo"

# ------------------------------ standard output or input that fails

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

# Standard output on a terminal shows each line as it ends: the opening
# lines and the program's first line before its endless loop, as a user
# watching it would see them before stopping it (tests/cli/terminal.py).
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

# ------------------------------------------------------ robustness inputs

text_items='letter or digit, "(", ")", "-", "+", "[", "]", "_", "|", "\\n", ":", "=", " ", "%%", ",", "!", "?", "$", ".", "@", ";", "/", "*", "<", ">", "`" or "\\""'

#         name                program                       input          status output        message
prog_case nul-in-text         'text "a\000b"'               -              1      ''            "(line 1, column 8):\nunexpected \"\\\\NUL\"\nexpecting $text_items"
prog_case nul-after-separator '{scrie 1;\000}'              -              1      ''            '(line 1, column 10):\nunexpected "\\NUL"\nexpecting space or Comanda corecta.'
prog_case byte-128-in-text    'text "\200"'                 -              1      ''            "(line 1, column 7):\nunexpected \"\\\\128\"\nexpecting $text_items"
prog_case latin1-text         'text "\3517\351x"'           -              0      '"\\233\\&7\\233x"\n' ''
prog_case latin1-name         '{fie \351 = 5; scrie \351}'  -              0      '5\n'         ''
prog_case no-break-space      'scrie\2401\240'              -              0      '1\n'         ''
prog_case crlf-program        '{scrie 1;\r\nscrie 2}\r\n'   -              0      '1\n2\n'      ''
prog_case crlf-input          '{citeste x; scrie x}'        '5\r\n'        0      '5\n'         ''
prog_case nbsp-input          '{citeste x; scrie x}'        '\2405\240\n'  0      '5\n'         ''
prog_case nul-in-input        '{citeste x; citeste y; scrie x; scrie y}' '7\n1\0002\n' 1 '7\n' 'standard input line 2 is not an integer: "1\\NUL2"'
prog_case latin1-input        '{citeste x; scrie x}'        '\3517\n'      1      ''            'standard input line 1 is not an integer: "\\233\\&7"'
prog_case huge-exponent       '{citeste x; scrie x}'        '1e99999999999\n' 1   ''            'standard input line 1 is too large a number: "1e99999999999"'
prog_case huge-exponent-unused '{citeste x; scrie 1}'       '1e99999999999\n' 0   '1\n'         ''
prog_case empty-input         'citeste x'                   -              1      ''            'standard input: end of file while reading a line'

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

# ------------------------------------------------------------ deep nesting

# nested NAME OUTPUT PROGRAM-PIECES...: run_files with the status and
# message in the variables of these names; the program is the concatenation
# of the pieces, each written TEXT or TEXT*N (TEXT repeated N times).
nested() {
  local name=$1 piece
  printf -- "$2" >"$tmp/output"
  shift 2
  for piece in "$@"; do
    case $piece in
      *\*[0-9]*) rep "${piece%\**}" "${piece##*\*}" ;;
      *) printf '%s' "$piece" ;;
    esac
  done >"$w/program"
  : >"$w/stdin"
  run_files "$name" "$status" "$message"
}

timed=1
status=0 message=
#      name            output  program pieces
nested deep-blocks      '1\n'  '{*10000' 'scrie 1' '}*10000'
nested deep-parens      '1\n'  'scrie ' '(*10000' 1 ')*10000'
nested deep-not-even    '1\n'  'scrie ' '!(*10000' 1 ')*10000'
nested deep-not-odd     '0\n'  'scrie ' '!(*9999' 1 ')*9999'
nested deep-indices     '0\n'  '{fie a[0] = 1; fie a[1] = 0; scrie ' 'a[*10000' 0 ']*10000' '}'
nested deep-then        '7\n'  'daca (1) atunci *10000' 'scrie 7'
nested deep-else        '7\n'  'daca (0) atunci scrie 0 altfel *10000' 'scrie 7'
nested deep-while       '1\n'  '{fie n = 1; ' 'cat timp (n) *10000' '{scrie 1; fie n = 0}}'
nested deep-for         '1\n'  'pentru (fie i = 0; i < 1; fie i = i + 1) *10000' 'scrie 1'
nested deep-executa     '1\n'  '{fie n = 1; ' 'executa *10000' '{scrie 1; fie n = 0}' ' atat cat (n)*10000' '}'
nested deep-repeta      '1\n'  '{fie n = 0; ' 'repeta *10000' '{scrie 1; fie n = 1}' ' pina cand (n)*10000' '}'

if [ "$big" = 0 ]; then
  skip 'too-deep-*' 'QUILO_TEST_BIG=0'
else
  status=1 message='the program is nested too deeply'
  nested too-deep-parens  ''  'scrie ' '(*10000000' 1 ')*10000000'
  nested too-deep-blocks  ''  '{*10000000' 'scrie 1' '}*10000000'
  nested too-deep-not     ''  'scrie ' '!(*10000000' 1 ')*10000000'
  nested too-deep-indices ''  '{fie a[0] = 0; scrie ' 'a[*10000000' 0 ']*10000000' '}'
fi
status=0 message=
timed=

# ------------------------------------ deep nesting without a stack thread

# With a limit of one process for its user, the interpreter cannot start the
# thread that gives it a big stack and runs on a stack whose size the stack
# limit sets (at least 1 MB). Whatever that size, deep nesting must end with
# the report, not a crash. The address-space limit keeps a crash from taking
# the machine's memory first; sanitizer builds reserve too much address space
# for it, and their leak check needs a thread.
one_process=("${as_nobody[@]}") # runs its command as a user with no other process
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
    runner=(bash -c 'ulimit -s "$0" && ulimit -v "$1" && ulimit -u 1 && shift && exec "$@"'
      "$2" "$space" "${one_process[@]}")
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
  limiter=(bash -c 'ulimit -v "$1" && ulimit -u 1 && ulimit -s "$0" && shift && exec "$@"')
  runner=("$space" "${one_process[@]}")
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

# ------------------------------------------- under an address-space limit

# The reservations made up front (the big stack, the heap's padding) follow
# the limit: small programs run under every limit from 48 MB up, and what
# runs under a limit runs under every larger one. The limits sampled lie
# about the sizes of fixed reservations, where runs used to fail. The lowest
# lie just above the least limit the process starts under at all (found in
# 16 KB steps: below it the dynamic loader fails with status 127).
if [ "$sanitized" = 1 ]; then
  skip 'address-space-*' 'sanitizer builds cannot run under an address-space limit'
else
  limiter=(bash -c 'ulimit -v "$0" && exec "$@"')
  printf '{scrie 1}' >"$w/program"
  least=4096
  while [ "$least" -lt 8192 ]; do
    (cd "$w" && exec "${limiter[@]}" "$least" "$quilo" program) </dev/null >/dev/null 2>&1
    [ $? = 127 ] || break
    least=$((least + 16))
  done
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
  limiter=()
fi

# ------------------------------------- under a data limit, with no thread

# With one process allowed, no thread can start and the run switches to a
# stack of its own: the one mapped for the thread, not a second one, which
# would take an eighth more of the room from the heap (every stack counts
# against a data limit). What runs under a data limit runs under every larger
# one, 1000! from 1 MB up and a table of 10^5 elements from 10 MB up; no run
# ends with a signal.
if [ "$sanitized" = 1 ]; then
  skip 'data-limit-*' 'sanitizer builds cannot run under a data limit'
elif [ ${#as_nobody[@]} = 0 ]; then
  skip 'data-limit-*' 'running as root and cannot drop to user nobody'
else
  limiter=(bash -c 'ulimit -d "$0" && ulimit -u 1 && exec "$@"')
  runner=("${as_nobody[@]}")
  ladder_quilo=$nobody_quilo
  datas=(704 736 768 784 800 816 832 848 896 960 1024 1536 2048 3072 4096 6144 8192 9216 10240 11264 12288 16384)
  while IFS='|' read -r name from output program; do
    printf '%s' "$program" >"$w/program"
    printf '%s\n' "$output" >"$tmp/output"
    ladder "data-limit-$name" "$from" "${datas[@]}"
  done <<'END'
factorial|1024|641419708|{fie f = 1; pentru (fie i = 1; i <= 1000; fie i = i + 1) fie f = f * i; scrie f % 1000000007}
table|10240|99999|{pentru (fie i = 0; i < 100000; fie i = i + 1) fie t[i] = i; scrie t[99999]}
END
  limiter=() runner=() ladder_quilo=$quilo
fi

# ------------------------------------------------- running out of memory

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

# --------------------------------------------------------- a long chain

if [ "$big" = 0 ]; then
  skip 'long-chain-*' 'QUILO_TEST_BIG=0'
else
  timed=1
  chain='{citeste x; fie s = 0; pentru (fie i = 0; i < 10000000; fie i = i + 1) fie s = s + x; scrie s}'
  prog_case long-chain-bad  "$chain" 'abc\n' 1 ''            'standard input line 1 is not an integer: "abc"'
  prog_case long-chain-good "$chain" '2\n'   0 '20000000\n' ''
  timed=
fi

echo "cli: $passed passed, $failed failed, $skipped skipped"
[ "$failed" = 0 ]
