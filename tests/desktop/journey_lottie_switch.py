"""A user of the bundled Lottie skin sees the cat change state again and again: the old picture stays
until the new state's first frame is drawn, so the card never flashes empty between two cats."""

import os
import time

PEBBLE = "00000000-0000-0000-0000-000000000004"
SIZE = 300
STATES = ["working", "needs_input", "idle"]
SWITCHES = 16


def write_status(desktop, status):
    with open(os.path.join(desktop.home, ".purrview", "status.json"), "w", encoding="utf-8") as out:
        out.write('{"status":"%s","timestamp":"%s"}' % (status, time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())))


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings(selectedSkinID=PEBBLE, windowSize=SIZE, windowPositionX=200, windowPositionY=200)
    desktop.start_app()
    panel = desktop.panel()
    area = (panel.x, panel.y, SIZE, SIZE)
    # The cat is drawn in many colours; the empty card in a few.
    desktop.wait_until(lambda: len(desktop.grab(area).colours()) > 50, 20, "the cat is drawn")
    for switch in range(SWITCHES):
        write_status(desktop, STATES[switch % len(STATES)])
        watched_until = time.monotonic() + 0.6
        while time.monotonic() < watched_until:
            picture = desktop.grab(area)
            if len(picture.colours()) <= 50:
                desktop.save("empty-after-switch-%d" % switch, area)
                desktop.check(False, "the card was empty after switch %d (to %s)"
                              % (switch, STATES[switch % len(STATES)]))
    desktop.check(desktop.is_moving(area), "the cat does not move after the switches")
    desktop.save("after-switches", area)
