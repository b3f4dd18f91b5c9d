"""Wall time of one run of the hook script against `python3 -c pass`, interleaved in the same run.

Usage: python3 bench/hook_cost.py [runs]   (the interpreter that runs this is the one measured)
"""

import json
import os
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "..", "resources", "hooks", "status_writer.py")
FIXTURES = os.path.join(HERE, "..", "tests", "status", "fixtures", "hook-payloads.jsonl")


def payload(event):
    with open(FIXTURES, encoding="utf-8") as lines:
        for line in lines:
            entry = json.loads(line)
            if entry["argv_event"] == event:
                return json.dumps(entry["stdin"]).encode()
    raise SystemExit("no %s payload in %s" % (event, FIXTURES))


def timed(command, stdin, env):
    start = time.perf_counter()
    subprocess.run(command, input=stdin, env=env, stdout=subprocess.DEVNULL, check=True)
    return (time.perf_counter() - start) * 1000


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 200
    events = ["PreToolUse", "PostToolUse"]
    stdin = {event: payload(event) for event in events}
    with tempfile.TemporaryDirectory() as home:
        env = dict(os.environ, HOME=home)
        floor, hook = [], []
        for i in range(runs):
            event = events[i % 2]
            floor.append(timed([sys.executable, "-c", "pass"], stdin[event], env))
            hook.append(timed([sys.executable, SCRIPT, event], stdin[event], env))
    floor_median, hook_median = statistics.median(floor), statistics.median(hook)
    print("%s, %d runs each: python3 -c pass median %.2f ms; status_writer.py median %.2f ms; ratio %.2f (goal <= 1.5)"
          % (sys.executable, runs, floor_median, hook_median, hook_median / floor_median))


if __name__ == "__main__":
    main()
