#!/usr/bin/env bash
# scripts/quilo, the launcher that builds the interpreter and runs it, on a
# stand-in project whose "interpreter" echoes its arguments: standard output
# is the program's alone; standard error says once that a build is under way,
# and only when there is one to make. When nothing changed since the last
# build, the launcher runs the interpreter at once: it neither checks the
# packages nor calls cmake.
#
# Usage: launcher.sh SCRIPTS_DIR
set -u
[ $# -ge 1 ] || { echo "usage: $0 SCRIPTS_DIR" >&2; exit 2; }
scripts=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# A pattern character in the checkout's path must not change what the
# launcher looks at.
root=$tmp/ro[o]t
mkdir -p "$root/scripts"
cp "$scripts/quilo" "$root/scripts/quilo"
# The package check and every cmake call are logged in $tmp/calls.
printf '#!/bin/sh\necho install-deps >>"%s"\n' "$tmp/calls" >"$root/scripts/install-deps"
chmod +x "$root/scripts/install-deps"
mkdir "$tmp/bin"
printf '#!/bin/sh\necho cmake >>"%s"\nexec "%s" "$@"\n' "$tmp/calls" "$(command -v cmake)" >"$tmp/bin/cmake"
chmod +x "$tmp/bin/cmake"
cat >"$root/CMakeLists.txt" <<'END'
cmake_minimum_required(VERSION 3.16)
project(standin CXX)
add_executable(quilo main.cpp)
END
printf '#include <cstdio>\nint main(int argc, char** argv) { for (int i = 1; i < argc; ++i) std::puts(argv[i]); }\n' \
  >"$root/main.cpp"
failed=0

# launch NAME BUILDS: a run of the launcher; BUILDS 1 when it must build and
# say so once, 0 when it must run the interpreter without building.
launch() {
  local name=$1 builds=$2 problem=
  : >"$tmp/calls"
  PATH="$tmp/bin:$PATH" "$root/scripts/quilo" prog 'two words' >"$tmp/out" 2>"$tmp/err" </dev/null
  local status=$?
  printf 'prog\ntwo words\n' >"$tmp/want"
  [ "$status" = 0 ] || problem="status $status"
  cmp -s "$tmp/want" "$tmp/out" || problem="$problem; stdout \"$(head -c 200 "$tmp/out")\""
  if [ "$builds" = 1 ]; then
    [ "$(wc -l <"$tmp/err")" = 1 ] && grep -q 'building' "$tmp/err" ||
      problem="$problem; stderr \"$(head -c 200 "$tmp/err")\" (want one line saying it builds)"
    grep -qx 'cmake' "$tmp/calls" || problem="$problem; cmake was not called"
  else
    [ -s "$tmp/err" ] && problem="$problem; stderr \"$(head -c 200 "$tmp/err")\" (want none)"
    [ -s "$tmp/calls" ] && problem="$problem; called $(sort -u "$tmp/calls" | tr '\n' ' ')(want nothing: no build)"
  fi
  if [ -n "$problem" ]; then
    failed=1
    echo "FAIL $name: ${problem#; }"
  fi
}

# changed FILE: FILE changes; two seconds pass, so that what the next build
# makes is newer than it even where times are kept to the second.
changed() {
  touch -d '+2 seconds' "$1"
  sleep 2
}

launch first-run 1
launch built 0
# What the build writes in its own directory is not a source.
changed "$root/build/release/CMakeFiles/written.cmake"
launch build-directory-written 0
changed "$root/main.cpp"
launch source-changed 1
launch rebuilt 0
changed "$root/CMakeLists.txt"
launch build-file-changed 1
launch reconfigured 0
# A header the interpreter does not include: one build, with nothing to do,
# and none after it.
changed "$root/unused.hpp"
launch other-source-changed 1
launch after-other-source 0
# The build's settings changed by hand: one build.
changed "$root/build/release/CMakeCache.txt"
launch settings-changed 1
launch after-settings 0
[ "$failed" = 0 ] && echo "launcher: passed"
[ "$failed" = 0 ]
