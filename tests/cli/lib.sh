# Helpers of the whole-process checks that the golden cases cannot express,
# sourced by each group (tests/cli/GROUP.sh). Every case compares exact
# standard output, standard error and exit status, except where it says
# otherwise.
#
# Usage: GROUP.sh QUILO
#   QUILO_TEST_BIG=0      skip the cases with inputs of many megabytes or
#                         millions of steps, and the page-step ladders of
#                         memory limits (nesting 10,000 deep always runs)
#   QUILO_TEST_TIMEOUT=S  stop a hanging case after S seconds (default 900);
#                         this only guards against hangs, it asserts no speed
# A group prints one line per failing case and its counts, and exits 1 when
# any case fails, 77 when it skipped every case. Cases that print their
# running time do so for information only.
set -u
[ $# -ge 1 ] || { echo "usage: $0 QUILO" >&2; exit 2; }
case $1 in /*) quilo=$1 ;; *) quilo=$PWD/$1 ;; esac
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
group=$(basename "$0" .sh)
big=${QUILO_TEST_BIG:-1}
limit=${QUILO_TEST_TIMEOUT:-900}
sanitized=0
case $quilo in *asan*) sanitized=1 ;; esac

# Each group has a directory of its own, so that groups run side by side.
tmp=$(mktemp -d)
trap 'chmod -R u+rwX "$tmp" 2>/dev/null; rm -rf "$tmp"' EXIT
w=$tmp/w # working directory of every run
mkdir "$w"
chmod 755 "$tmp" "$w"
exec </dev/null

failed=0 passed=0 skipped=0

# finish: the group's counts and exit status.
finish() {
  echo "cli/$group: $passed passed, $failed failed, $skipped skipped"
  [ "$failed" = 0 ] || exit 1
  [ "$passed" != 0 ] || [ "$skipped" = 0 ] || exit 77
  exit 0
}

. "$here/../frame.sh"

# want_frame SHOWN FILE OUTPUT ENDING: the standard output of a run whose
# first command-line word is SHOWN and whose program file is FILE; OUTPUT is a
# file with the program's own lines (- for none). ENDING is "end" (normal end
# without result line), "fatal" (a fatal error after the output) or the
# result line itself.
want_frame() {
  frame_head "$2" "$1"
  [ "$3" = - ] || cat "$3"
  case $4 in
    fatal) return ;;
    end) printf '\n' ;;
    *) printf '%s\n' "$4" ;;
  esac
  frame_tail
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

# ladder NAME FROM SETTINGS...: runs quilo on $w/program, whose own output
# when it runs is $tmp/output, once for each of SETTINGS in ascending order,
# as `"${limiter[@]}" SETTING "${runner[@]}" "$ladder_quilo" program`. Each
# run must end normally or with the report that memory or nesting ran out
# (after part of the frame, up to the echo of the program), never otherwise;
# once a run has ended normally, every later one must, as must every run from
# the setting FROM up (- for none; settings and FROM are then numbers). Names
# the first run that does not. A setting already run by ladder_runs for this
# program is not run again.
limiter=()
ladder_quilo=$quilo
ladder_run() {
  (cd "$w" && exec timeout -k 10 "$limit" "${limiter[@]}" "$1" "${runner[@]}" "$ladder_quilo" program) \
    </dev/null >"$tmp/ladder/$1.out" 2>"$tmp/ladder/$1.err"
  echo $? >"$tmp/ladder/$1.status"
}
# ladder_runs SETTINGS...: the runs of the next ladder for those of SETTINGS
# (each one once) not yet run, up to `ladder_jobs` side by side (default: one
# for each processor); returns when all have ended. Each leaves
# $tmp/ladder/SETTING.{out,err,status} until that ladder has judged it.
ladder_jobs=$(nproc)
ladder_runs() {
  local setting running=0
  mkdir -p "$tmp/ladder"
  for setting in "$@"; do
    [ -e "$tmp/ladder/$setting.status" ] && continue
    : >"$tmp/ladder/$setting.status" # started: a second mention is not run again
    if [ "$running" -ge "$ladder_jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
    ladder_run "$setting" &
    running=$((running + 1))
  done
  wait
}
# slurp VAR FILE: FILE's whole content into VAR, with no process started (a
# ladder reads thousands of small files).
slurp() { IFS= read -r -d '' "$1" <"$2" || :; }
ladder() {
  local name=$1 from=$2 setting status ran=0 must=0 problem= got out err want_ran want_stopped
  shift 2
  want_frame program "$w/program" "$tmp/output" end >"$tmp/want.ran"
  want_frame program "$w/program" - fatal >"$tmp/want.stopped"
  slurp want_ran "$tmp/want.ran"
  slurp want_stopped "$tmp/want.stopped"
  ladder_runs "$@"
  for setting in "$@"; do
    [ "$from" != - ] && [ "$setting" -ge "$from" ] && must=1
    got=$tmp/ladder/$setting
    unsanitize "$got.err"
    slurp status "$got.status"
    slurp out "$got.out"
    slurp err "$got.err"
    status=${status%$'\n'}
    if [ "$status" = 0 ] && [ -z "$err" ] && [ "$out" = "$want_ran" ]; then
      ran=1
    elif [ "$status" = 1 ] && [[ $want_stopped == "$out"* ]] &&
      [[ $err =~ ^quilo:\ (out of memory|the program is nested too deeply)$'\n'$ ]]; then
      if [ "$must" = 1 ]; then
        problem="stops with \"$(excerpt "$got.err")\""
      elif [ "$ran" = 1 ]; then
        problem="stops with \"$(excerpt "$got.err")\" after a smaller setting ran"
      fi
    else
      problem="status $status, stderr \"$(excerpt "$got.err")\""
    fi
    [ -z "$problem" ] || break
  done
  rm -rf "$tmp/ladder"
  if [ -z "$problem" ]; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    printf 'FAIL %s at %s: %s\n' "$name" "$setting" "$problem"
  fi
}

# page_ladders NAME LOW HIGH LEAST: ladders of the smallest programs, a
# one-line program and 1000!, as NAME-one-line and NAME-factorial, over the
# settings from LOW to HIGH (in KB); they must run from LEAST + 512 and
# LEAST + 1024 up. Each program is first run in 64 KB steps from LOW to HIGH;
# from one step below the first of them where it runs to 128 KB above that
# one, the ladder goes a page at a time. A run that fails where a smaller
# setting ran comes from the reservations sized as shares of the room, which
# grow by a quarter of what the limit grows: it lies within about 86 KB above
# the point where the program starts to run, which is at most one step below
# the first 64 KB step where it runs. Left out with QUILO_TEST_BIG=0.
page_ladders() {
  local name=$1 low=$2 high=$3 least=$4 kind from output program start status setting coarse settings
  if [ "$big" = 0 ]; then
    skip "$name-*" 'QUILO_TEST_BIG=0'
    return
  fi
  while IFS='|' read -r kind from output program; do
    printf '%s' "$program" >"$w/program"
    printf '%s\n' "$output" >"$tmp/output"
    coarse=()
    for ((setting = low; setting <= high; setting += 64)); do coarse+=("$setting"); done
    ladder_runs "${coarse[@]}"
    start=
    for setting in "${coarse[@]}"; do
      slurp status "$tmp/ladder/$setting.status"
      if [ "$status" = $'0\n' ]; then
        start=$setting
        break
      fi
    done
    settings=()
    for ((setting = low; setting <= high; )); do
      settings+=("$setting")
      if [ -n "$start" ] && [ "$setting" -ge $((start - 64)) ] && [ "$setting" -lt $((start + 128)) ]; then
        setting=$((setting + 4))
      else
        setting=$((setting + 64))
      fi
    done
    ladder "$name-$kind" $((least + from)) "${settings[@]}"
  done <<'END'
one-line|512|1|{scrie 1}
factorial|1024|641419708|{fie f = 1; pentru (fie i = 1; i <= 1000; fie i = i + 1) fie f = f * i; scrie f % 1000000007}
END
}

# A program file under several names; its run writes 1 and has the result
# line below when asked for it.
program='{scrie 1; fie x = 5}'
result='((Right 5,[" x=5"]),fromList [("x",5)])'
program_files() {
  mkdir "$w/sub"
  printf '%s' "$program" >"$w/prog"
  printf '%s' "$program" >"$w/my prog"
  printf '%s' "$program" >"$w/sub/prog"
  printf '1\n' >"$tmp/prog.output"
}

# find_nobody: for the cases that need an ordinary user, sets `as_nobody` to
# the command prefix that runs a command as one (as root, user nobody; empty
# when there is none). The checkout may lie where nobody cannot reach it
# (under a directory of mode 700), so such runs use a copy of the interpreter
# in the working directory, `nobody_quilo`. A limit of one process for the
# user is set by the command it runs, after the change of user: changing to a
# user who already has more processes than the limit marks the process, and
# its next execve fails.
as_nobody=()
nobody_quilo=$quilo
find_nobody() {
  local drop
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
}
