"""The sessions folder is unusable at start (a file stands in its place); once the user removes
that file, new sessions show without a restart."""
import os
import shutil

SIZE = 200


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings(windowSize=SIZE, multiInstanceEnabled=True)
    blocked = os.path.join(desktop.home, ".purrview", "sessions")
    shutil.rmtree(blocked, ignore_errors=True)
    with open(blocked, "w", encoding="utf-8") as file:
        file.write("not a folder")
    desktop.start_app()
    desktop.wait_until(lambda: "Failed to start directory monitor" in desktop.app_output(), 20,
                       "the application says the sessions folder is unusable")
    desktop.check(desktop.panel().width == SIZE, "one cat expected: %r" % desktop.panel())

    os.remove(blocked)
    desktop.send_hook_event("PreToolUse", session="journey-api", cwd="/home/user/api")
    desktop.send_hook_event("PreToolUse", session="journey-web", cwd="/home/user/web")
    # The bar of two cats: two tiles of the window size, 8 between and around them.
    desktop.wait_until(lambda: desktop.panel().width == (SIZE + 8) * 2 + 16, 20, "the bar shows both sessions")
    desktop.save("bar", desktop.panel())
