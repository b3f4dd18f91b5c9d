"""What many Claude Code sessions cost the running application, under Xvfb.

Usage: python3 bench/many_sessions.py PURRVIEW HARNESS [--counts 3,500,2000] [--seconds 10]
  PURRVIEW: the built program; HARNESS: bench_app_harness (installs the hooks into the test home).

For each count, the application starts in a fresh HOME (hooks installed, several cats, the
horizontal bar) whose sessions folder already holds that many session files as the hook writes
them. It reports:
- settled: seconds from the process's start to the end of its last 250 ms in which it used 25% of
  one core or more, before 2 s below that (goal: under 1 s for 2000 files);
- CPU-s/s of the process over --seconds after it settled, and its RSS then (goal: as with 3
  sessions, the floor, since the same few cats are in view).
Run it when the machine is quiet; see bench/CMakeLists.txt for the build.
"""

import argparse
import json
import os
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_cost import Xvfb, cpu_seconds, make_home, rss_mb, stop  # noqa: E402

import subprocess  # noqa: E402

WINDOW_SECONDS = 0.25
BUSY_SHARE = 0.25
QUIET_SECONDS = 2.0
LIMIT_SECONDS = 120


def write_sessions(home, count):
    folder = os.path.join(home, ".purrview", "sessions")
    now = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime())
    for number in range(count):
        session_id = "1bbbe99c-57ac-4038-9f13-%012d" % number
        record = {"session_id": session_id, "status": ("working", "idle", "needs_input")[number % 3],
                  "cwd": "/home/user/src/project-%d" % (number % 7),
                  "transcript_path": "/home/user/.claude/projects/-home-user-src/%s.jsonl" % session_id,
                  "timestamp": now}
        with open(os.path.join(folder, session_id + ".json"), "w", encoding="utf-8") as file:
            json.dump(record, file, separators=(",", ":"))


def settle_seconds(process, started):
    """Seconds from `started` to the end of the last busy window before QUIET_SECONDS of quiet
    ones, or None when the process never quietened within LIMIT_SECONDS."""
    last_cpu, last_time = cpu_seconds(process.pid), time.monotonic()
    last_busy = last_time
    while last_time - started < LIMIT_SECONDS:
        time.sleep(WINDOW_SECONDS)
        if process.poll() is not None:
            raise SystemExit("the application ended early with %d" % process.returncode)
        cpu, now = cpu_seconds(process.pid), time.monotonic()
        if (cpu - last_cpu) / (now - last_time) >= BUSY_SHARE:
            last_busy = now
        elif now - last_busy >= QUIET_SECONDS:
            return last_busy - started
        last_cpu, last_time = cpu, now
    return None


def one_count(args, root, count):
    env = make_home(root, args.harness)
    home = env["HOME"]
    settings = os.path.join(home, ".config", "Purrview", "Purrview.ini")
    with open(settings, encoding="utf-8") as file:
        text = file.read().replace("multiInstanceEnabled=false",
                                           "multiInstanceEnabled=%s" % ("false" if args.single else "true"))
    with open(settings, "w", encoding="utf-8") as file:
        file.write(text)
    write_sessions(home, count)

    xvfb = Xvfb()
    started = time.monotonic()
    process = subprocess.Popen([args.purrview], env=dict(env, DISPLAY=xvfb.display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        settled = settle_seconds(process, started)
        own, start = cpu_seconds(process.pid), time.monotonic()
        time.sleep(args.seconds)
        load = (cpu_seconds(process.pid) - own) / (time.monotonic() - start)
        rss = rss_mb(process.pid)
    finally:
        stop(process)
        xvfb.close()
    settled_text = "never" if settled is None else "%.2f s" % settled
    print("%5d sessions: settled after %s, then %.4f CPU-s/s, RSS %.1f MB" % (count, settled_text, load, rss),
          flush=True)
    return load, rss


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("purrview")
    parser.add_argument("harness")
    parser.add_argument("--counts", default="3,500,2000")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--single", action="store_true", help="one cat (multi-instance mode off)")
    args = parser.parse_args()
    counts = [int(count) for count in args.counts.split(",")]
    with tempfile.TemporaryDirectory() as root:
        results = {count: one_count(args, root, count) for count in counts}
    floor = results[counts[0]]
    for count in counts[1:]:
        load, rss = results[count]
        print("%5d sessions against %d: CPU %.2fx, RSS %.2fx (goal about 1)"
              % (count, counts[0], load / max(floor[0], 1e-6), rss / floor[1]), flush=True)


if __name__ == "__main__":
    main()
