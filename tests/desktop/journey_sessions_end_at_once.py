"""Two hundred sessions end at once: once no session is left, the single cat shows the last status
written (idle), never the "working" of a session that ended after the program already showed one cat.

Each hook writes the status file first and removes its session's file second; the last hook to
finish is held between its two steps while the program sees the other 199 go and falls back to
one cat, the order in which the cat used to keep the ended session's "working"."""
import json
import os
import subprocess
import sys

SIZE = 200
COUNT = 200
# The bundled cat's backdrop: green while idle, blue while working.
IDLE = (191, 232, 200)
WORKING = (188, 215, 247)


def payload(event):
    with open(os.environ["PURRVIEW_HOOK_PAYLOADS"], encoding="utf-8") as lines:
        for line in lines:
            entry = json.loads(line)
            if entry["argv_event"] == event:
                return dict(entry["stdin"])
    raise KeyError(event)


def run_hooks(desktop, event, sessions, at_once=50):
    """Runs the installed hook script for `event` once per session, `at_once` of them at a time; a
    session of None has no id in its payload, so the script writes the status file only."""
    for start in range(0, len(sessions), at_once):
        run_together(desktop, payload(event), event, sessions[start:start + at_once])


def run_together(desktop, base, event, sessions):
    processes = []
    for session in sessions:
        data = dict(base, cwd="/home/user/project")
        if session is None:
            data.pop("session_id", None)
        else:
            data["session_id"] = session
        process = subprocess.Popen([sys.executable, desktop.hook_script(), event], stdin=subprocess.PIPE,
                                   env=desktop.env)
        process.stdin.write(json.dumps(data).encode())
        process.stdin.close()
        processes.append(process)
    for process in processes:
        desktop.check(process.wait(30) == 0, "the hook script failed")


def cat_state(desktop):
    """The state the single cat shows, from its backdrop's colour inside the rounded top-left corner."""
    panel = desktop.panel()
    patch = desktop.grab((panel.x + 24, panel.y + 24, 16, 16))
    size = patch.width * patch.height
    mean = tuple(sum(patch.rgb[channel::3]) / size for channel in range(3))
    distance = {state: sum((a - b) ** 2 for a, b in zip(mean, colour))
                for state, colour in (("idle", IDLE), ("working", WORKING))}
    return min(distance, key=distance.get) if min(distance.values()) < 30 ** 2 else "other %r" % (mean,)


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings(windowSize=SIZE, multiInstanceEnabled=True, windowPositionX=600, windowPositionY=300)
    sessions = ["journey-%03d" % index for index in range(COUNT)]
    run_hooks(desktop, "PreToolUse", sessions)
    desktop.start_app()
    desktop.move(10, 890)  # away from the window: no hover controls over the cat
    desktop.wait_until(lambda: desktop.panel().width > SIZE, 30, "the bar shows the sessions")

    held = sessions[-1]
    run_hooks(desktop, "SessionEnd", [None] + sessions[:-1])
    desktop.wait_until(lambda: desktop.panel().width == SIZE, 30, "the window shows one cat")
    os.remove(os.path.join(desktop.home, ".purrview", "sessions", held + ".json"))

    with open(os.path.join(desktop.home, ".purrview", "status.json"), encoding="utf-8") as status:
        desktop.check(json.load(status)["status"] == "idle", "the status file does not say idle")
    desktop.check(os.listdir(os.path.join(desktop.home, ".purrview", "sessions")) == [], "a session file is left")
    try:
        desktop.wait_until(lambda: cat_state(desktop) == "idle", 15, "the single cat shows idle")
    finally:
        print("the single cat shows", cat_state(desktop))
    desktop.save("idle", desktop.panel())
