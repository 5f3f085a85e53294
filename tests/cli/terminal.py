#!/usr/bin/env python3
"""Runs a command with its standard output on a terminal, as a user watching it.

Usage: terminal.py SHOWN COMMAND...

Standard output is a pseudo-terminal in raw mode (bytes pass unchanged);
standard input and standard error are this script's. The script reads the
terminal until it has shown as many bytes as the file SHOWN holds, or the
command has ended, or 60 s have passed (a guard against waiting forever, not a
measure of speed); then it stops a command still running as Ctrl-C would, and
writes what the terminal showed to standard output. Exit status 0 when the
terminal showed that many bytes, 1 when it did not.
"""
import os
import pty
import select
import signal
import subprocess
import sys
import time
import tty

DEADLINE = 60


def main():
    want = os.path.getsize(sys.argv[1])
    master, slave = pty.openpty()
    tty.setraw(slave)
    child = subprocess.Popen(sys.argv[2:], stdout=slave)
    os.close(slave)
    shown = b""
    end = time.monotonic() + DEADLINE
    while len(shown) < want and time.monotonic() < end:
        if not select.select([master], [], [], 0.05)[0]:
            if child.poll() is not None and not select.select([master], [], [], 0)[0]:
                break
            continue
        try:
            chunk = os.read(master, want - len(shown))
        except OSError:  # EIO: the command has closed the terminal
            break
        if not chunk:
            break
        shown += chunk
    if child.poll() is None:
        child.send_signal(signal.SIGINT)
    child.wait()
    os.close(master)
    sys.stdout.buffer.write(shown)
    sys.exit(0 if len(shown) >= want else 1)


main()
