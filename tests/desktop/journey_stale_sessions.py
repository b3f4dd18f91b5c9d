"""A session whose Claude Code ended without saying so (idle, no update for longer than the stale
timeout) is gone from the bar, its file too; sessions working or waiting stay however old."""
import json
import os
import time

SIZE = 200


def age(path, seconds):
    with open(path, encoding="utf-8") as file:
        record = json.load(file)
    then = time.time() - seconds
    record["timestamp"] = time.strftime("%Y-%m-%dT%H:%M:%S.000Z", time.gmtime(then))
    with open(path, "w", encoding="utf-8") as file:
        json.dump(record, file)
    os.utime(path, (then, then))


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings(windowSize=SIZE, multiInstanceEnabled=True, staleSessionTimeout=300)
    sessions = os.path.join(desktop.home, ".purrview", "sessions")
    for event, session in [("SessionStart", "journey-ended"), ("PreToolUse", "journey-working"),
                           ("PermissionRequest", "journey-waiting")]:
        desktop.send_hook_event(event, session=session, cwd="/home/user/" + session)
        age(os.path.join(sessions, session + ".json"), 3600)
    desktop.start_app()

    desktop.wait_until(lambda: not os.path.exists(os.path.join(sessions, "journey-ended.json")), 30,
                       "the ended session's file is removed")
    desktop.wait_until(lambda: desktop.panel().width == (SIZE + 8) * 2 + 16, 20, "the bar shows two sessions")
    desktop.check(sorted(os.listdir(sessions)) == ["journey-waiting.json", "journey-working.json"],
                  "sessions left: %r" % os.listdir(sessions))
    desktop.save("bar", desktop.panel())
