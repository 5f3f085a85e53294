#!/usr/bin/env bash
# The command line and the program file: a missing, unreachable or unreadable
# file, paths of every shape, the words after it; and the program name that
# fatal reports begin with.
. "$(dirname "$0")/lib.sh"
program_files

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
  frame_opening >"$tmp/want.out"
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

# A file that may not be read: as root, the run drops to user nobody.
find_nobody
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
  frame_opening >"$tmp/want.out"
  printf '%s: nosuch: openFile: does not exist (No such file or directory)\n' "$2" >"$tmp/want.err"
  shift 2
  check "$name" 1 "$tmp/want.err" "$@"
}

#     name              report name  command
named symlink-path      my-interp    ./bin/my-interp nosuch
named symlink-by-path   my-interp    env PATH="$w/bin:$PATH" my-interp nosuch
named deep-argv0        other-name   bash -c 'exec -a /x/y/z/other-name "$0" nosuch' "$quilo"

finish
