#!/usr/bin/env python3
"""Runs a command with its standard streams set non-blocking, each at its worst.

Usage: nonblocking.py INPUT COMMAND...

- Standard input is an empty pipe; the bytes of the file INPUT are written to
  it (then it is closed) only once the command has gone quiet, waiting for them.
- Standard output is a pipe of one page, read only when it is full, when the
  command has gone quiet, or at its end.
- Standard error is a pipe filled to the brim before the command starts and
  emptied once the command has gone quiet with nothing else left to give it.

So every read and write of the command first meets "try again" (EAGAIN). What
the command wrote to standard output and standard error is passed on to this
script's own, and its exit status becomes this script's. "Quiet" means 0.3 s
without a change: a command that treats EAGAIN as final has ended by then,
one that waits for its stream goes on at once when the stream is ready.
"""
import array
import fcntl
import os
import subprocess
import sys
import termios
import time

QUIET = 0.3
PAGE = 4096


def pending(fd):
    count = array.array("i", [0])
    fcntl.ioctl(fd, termios.FIONREAD, count)
    return count[0]


def nonblocking(fd):
    fcntl.fcntl(fd, fcntl.F_SETFL, fcntl.fcntl(fd, fcntl.F_GETFL) | os.O_NONBLOCK)


def drain(fd):
    data = b""
    while pending(fd) > 0:
        data += os.read(fd, 1 << 16)
    return data


def main():
    with open(sys.argv[1], "rb") as f:
        given = f.read()
    in_r, in_w = os.pipe()
    out_r, out_w = os.pipe()
    err_r, err_w = os.pipe()
    fcntl.fcntl(out_w, fcntl.F_SETPIPE_SZ, PAGE)
    for fd in (in_r, out_w, err_w):
        nonblocking(fd)
    prefill = 0
    try:
        while True:
            prefill += os.write(err_w, b"x" * PAGE)
    except BlockingIOError:
        pass
    child = subprocess.Popen(sys.argv[2:], stdin=in_r, stdout=out_w, stderr=err_w)
    for fd in (in_r, out_w, err_w):
        os.close(fd)

    out = b""
    seen, since = -1, time.monotonic()
    while child.poll() is None:
        time.sleep(0.005)
        now, level = time.monotonic(), pending(out_r)
        if level >= PAGE:
            out += drain(out_r)
        elif level != seen:
            seen, since = level, now
        elif now - since >= QUIET:
            out += drain(out_r)
            if in_w is not None:
                os.write(in_w, given)
                os.close(in_w)
                in_w = None
            elif prefill > 0:
                prefill -= len(os.read(err_r, prefill))
            since = now
    if in_w is not None:
        os.close(in_w)
    out += drain(out_r)
    err = drain(err_r)[prefill:]
    sys.stdout.buffer.write(out)
    sys.stderr.buffer.write(err)
    sys.exit(child.returncode if child.returncode >= 0 else 128 - child.returncode)


main()
