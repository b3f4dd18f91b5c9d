"""A user whose cat clips are odd starts the application: a FIFO in place of the idle clip (left by a
broken copy or a prank) neither hangs the start nor the quit, and the other states still play."""

import json
import os
import shutil
import time

HERE = os.path.dirname(os.path.abspath(__file__))
BUNDLED = os.path.join(HERE, "..", "..", "resources", "Skins", "00000000-0000-0000-0000-000000000001")
SKIN_ID = "6B1D8E58-3C1F-4B4E-9A64-0C1D2E3F4A5B"


def write_skin(desktop):
    folder = os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins", SKIN_ID)
    os.makedirs(folder)
    for state in ("working", "needs_input", "completed"):
        shutil.copy(os.path.join(BUNDLED, state + ".mp4"), folder)
    os.mkfifo(os.path.join(folder, "idle.mp4"))
    shutil.copy(os.path.join(BUNDLED, "thumbnail.png"), folder)
    metadata = {"accentColorHex": "F29A3A", "animationFormat": "mp4", "author": "Me",
                "completedVideoPath": "completed.mp4", "createdDate": "2026-12-14T00:00:00Z",
                "idleVideoPath": "idle.mp4", "isPurchased": False, "name": "Piped Cat",
                "needsInputVideoPath": "needs_input.mp4", "thumbnailPath": "thumbnail.png", "type": "custom",
                "workingVideoPath": "working.mp4"}
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(metadata, out)


def run(desktop):
    write_skin(desktop)
    desktop.install_hooks()
    desktop.write_settings(selectedSkinID=SKIN_ID, windowPositionX=200, windowPositionY=200)
    desktop.start_app()
    panel = desktop.panel()
    desktop.check(desktop.app_alive(), "the application ended at start")
    # Idle cannot play; working can, in the same window.
    with open(os.path.join(desktop.home, ".purrview", "status.json"), "w", encoding="utf-8") as status:
        status.write('{"status":"working","timestamp":"%s"}' % time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()))
    # The idle state shows the player's white; the working cat covers it.
    desktop.wait_until(lambda: desktop.grab(panel).count(lambda rgb: min(rgb) > 240) < 2000, 20,
                       "the working cat is drawn")
    desktop.check(desktop.is_moving(panel), "the working cat does not move")
    desktop.save("working", panel)
    desktop.check("Video load failed" in desktop.app_output(), "the idle clip's failure is not reported")
    desktop.stop_app()
    desktop.check(desktop.app.returncode == 0, "SIGTERM did not end the application cleanly: %s"
                  % desktop.app.returncode)
