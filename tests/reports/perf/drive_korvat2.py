#!/usr/bin/env python3
"""Times whole runs of korvat2 in a pseudo-terminal of 80 x 25, the dialog typed as a user
would: the notice's key once the notice is shown, then every answer at once.

  drive_korvat2.py [--runs N] [--keys KEYS] [--floor FLOOR REF_DIR] BOOK_DIR PROGRAM...

Each run starts in a fresh copy of BOOK_DIR (ACCOUNTS.DAT and JOURNAL.DAT only). With several
programs the runs take turns (A B A B ...), so that a slower or busier moment of the machine
falls on all of them alike. Prints per program the median and the spread of the wall time from
start to exit. (Peak memory: bench.sh runs the program under /usr/bin/time -v; the ru_maxrss
of a child forked from Python counts Python's own pages before the exec.)

--floor takes its turn too: FLOOR (floor.cpp beside this script) run in the fresh copy with
REF_DIR, a directory holding the files of a complete run, reads the two .DAT files and writes
the same bytes as the run, without a terminal: what the run cannot do faster than."""
import argparse
import fcntl
import os
import pty
import shutil
import statistics
import struct
import tempfile
import termios
import time

# All four reports, the whole of the generated journal, all accounts from zero, 66 lines,
# closing, the next period's file.
DEFAULT_KEYS = "A\rBENCH\r01/01/80\rZ\r12/31/95\r\rY\rY\r"


def run_once(program, book, keys, keep=None):
    work = tempfile.mkdtemp(prefix="korvat2-drive-")
    try:
        for name in ("ACCOUNTS.DAT", "JOURNAL.DAT"):
            shutil.copy(os.path.join(book, name), work)
        start = time.perf_counter()
        pid, fd = pty.fork()
        if pid == 0:
            os.chdir(work)
            os.environ["TERM"] = "xterm"
            os.execv(program, [program])
        fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        seen = b""
        sent = False
        while True:
            try:
                chunk = os.read(fd, 65536)
            except OSError:
                break
            if not chunk:
                break
            if not sent:
                seen += chunk
                if b"Press any key" in seen:
                    os.write(fd, b" " + keys.encode())
                    sent = True
        _, status, usage = os.wait4(pid, 0)
        elapsed = time.perf_counter() - start
        os.close(fd)
        files = sorted(os.listdir(work))
        if keep:
            shutil.copytree(work, keep, dirs_exist_ok=True)
        return elapsed, usage.ru_maxrss, status, files
    finally:
        shutil.rmtree(work)


def floor_once(floor, ref, book):
    work = tempfile.mkdtemp(prefix="korvat2-floor-")
    try:
        for name in ("ACCOUNTS.DAT", "JOURNAL.DAT"):
            shutil.copy(os.path.join(book, name), work)
        start = time.perf_counter()
        pid = os.fork()
        if pid == 0:
            os.chdir(work)
            os.execv(floor, [floor, ref])
        _, status, usage = os.wait4(pid, 0)
        return time.perf_counter() - start, usage.ru_maxrss, status, sorted(os.listdir(work))
    finally:
        shutil.rmtree(work)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=11)
    parser.add_argument("--keys", default=DEFAULT_KEYS)
    parser.add_argument("--floor", nargs=2, metavar=("FLOOR", "REF_DIR"))
    parser.add_argument("--keep", metavar="DIR",
                        help="copy the files the first run leaves into DIR, and run once")
    parser.add_argument("book")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    if args.keep:
        run_once(args.programs[0], args.book, args.keys, args.keep)
        return
    programs = list(args.programs) + (["floor"] if args.floor else [])
    times = {p: [] for p in programs}
    for _ in range(args.runs):
        for program in programs:
            if program == "floor":
                elapsed, peak, status, files = floor_once(args.floor[0], args.floor[1], args.book)
            else:
                elapsed, peak, status, files = run_once(program, args.book, args.keys)
            if status != 0:
                raise SystemExit(f"{program}: exit status {status}, files {files}")
            times[program].append(elapsed)
    for program in programs:
        t = sorted(times[program])
        print(f"{program}: median {statistics.median(t):.4f} s "
              f"(min {t[0]:.4f}, max {t[-1]:.4f}, {len(t)} runs)")


if __name__ == "__main__":
    main()
