#!/usr/bin/env python3
"""Checks that every C++ file of src/ compiles with clang too: each one's compile command from a
configured and built build folder (its compile_commands.json, so that the include paths, the
defines and the generated moc and QML headers are those of the real build), run through clang++
with -fsyntax-only, several at a time. Prints what clang says about each failing file.

    .ci/clang_syntax.py <build folder>
"""

import concurrent.futures
import json
import os
import shlex
import subprocess
import sys

TOP = os.path.realpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(TOP, "src") + os.sep


def clang_command(entry):
    """The entry's compile command with clang++ as the compiler, checking syntax only."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    command = ["clang++", "-fsyntax-only"]
    rest = iter(words[1:])
    for word in rest:
        if word == "-o":
            next(rest)
        elif word != "-c":
            command.append(word)
    return command


def check(entry):
    done = subprocess.run(clang_command(entry), cwd=entry["directory"], capture_output=True, text=True)
    return entry["file"], done.returncode, done.stderr


def main():
    build = sys.argv[1]
    with open(os.path.join(build, "compile_commands.json"), encoding="utf-8") as commands:
        entries = [entry for entry in json.load(commands) if os.path.realpath(entry["file"]).startswith(SRC)]
    if not entries:
        print("no file of src/ in %s/compile_commands.json" % build)
        return 1
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count()) as pool:
        for path, code, said in pool.map(check, entries):
            if code != 0:
                failed += 1
                print("%s:\n%s" % (os.path.relpath(path, TOP), said))
    print("%d files of src/ checked with clang, %d failed" % (len(entries), failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
