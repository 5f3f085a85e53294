#!/usr/bin/env bash
# Runs under a data limit, with no thread. With one process allowed, no thread
# can start and the run switches to a stack of its own: the one mapped for the
# thread, not a second one, which would take an eighth more of the room from
# the heap (every stack counts against a data limit). What runs under a data
# limit runs under every larger one, 1000! from 1 MB up and a table of 10^5
# elements from 10 MB up; no run ends with a signal. The same holds at every
# page-sized step where the smallest programs start to run, with a thread and
# without: the heap's padding grows with the limit and must never be why a
# run fails that a smaller limit let run.
. "$(dirname "$0")/lib.sh"

if [ "$sanitized" = 1 ]; then
  skip 'data-limit-*' 'sanitizer builds cannot run under a data limit'
else
  # Every page-sized step where the smallest programs start to run.
  limiter=(bash -c 'ulimit -d "$0" && exec "$@"')
  page_ladders data-limit-pages-thread 256 1024 0
  find_nobody
  if [ ${#as_nobody[@]} = 0 ]; then
    skip 'data-limit-{factorial,table,pages-no-thread-*}' 'running as root and cannot drop to user nobody'
  else
    limiter=("${as_nobody[@]}" bash -c 'ulimit -d "$0" && ulimit -u 1 && exec "$@"')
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
    page_ladders data-limit-pages-no-thread 256 1024 0
    ladder_quilo=$quilo
  fi
  limiter=()
fi

finish
