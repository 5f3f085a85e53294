#!/usr/bin/env bash
# scripts/quilo, the launcher that builds the interpreter and runs it, on a
# stand-in project whose "interpreter" echoes its arguments: standard output
# is the program's alone; standard error says once that a build is under way,
# and only when there is one to make.
#
# Usage: launcher.sh SCRIPTS_DIR
set -u
[ $# -ge 1 ] || { echo "usage: $0 SCRIPTS_DIR" >&2; exit 2; }
scripts=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
mkdir -p "$root/scripts"
cp "$scripts/quilo" "$root/scripts/quilo"
printf '#!/bin/sh\nexit 0\n' >"$root/scripts/install-deps"
chmod +x "$root/scripts/install-deps"
cat >"$root/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.16)
project(standin CXX)
add_executable(quilo main.cpp)
END
printf '#include <cstdio>\nint main(int argc, char** argv) { for (int i = 1; i < argc; ++i) std::puts(argv[i]); }\n' \
  >"$root/main.cpp"
failed=0

# launch NAME BUILDS: a run of the launcher; BUILDS 1 when it must say that
# it builds.
launch() {
  local name=$1 builds=$2 problem=
  "$root/scripts/quilo" prog 'two words' >"$tmp/out" 2>"$tmp/err" </dev/null
  local status=$?
  printf 'prog\ntwo words\n' >"$tmp/want"
  [ "$status" = 0 ] || problem="status $status"
  cmp -s "$tmp/want" "$tmp/out" || problem="$problem; stdout \"$(head -c 200 "$tmp/out")\""
  if [ "$builds" = 1 ]; then
    [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'building' "$tmp/err" ||
      problem="$problem; stderr \"$(head -c 200 "$tmp/err")\" (want one line saying it builds)"
  else
    [ -s "$tmp/err" ] && problem="$problem; stderr \"$(head -c 200 "$tmp/err")\" (want none)"
  fi
  if [ -n "$problem" ]; then
    failed=1
    echo "FAIL $name: ${problem#; }"
  fi
}

launch first-run 1
launch built 0
touch -d '+2 seconds' "$root/main.cpp"
sleep 2
launch source-changed 1
launch rebuilt 0
[ "$failed" = 0 ] && echo "launcher: passed"
[ "$failed" = 0 ]
