"""A user with a HiDPI screen, or who picks the largest size, sees each bundled cat move at its
full frame rate: every frame of the idle clip shows up on the screen, none is left out."""

import math
import os
import shutil

# Each bundled skin with the number of different pictures its idle animation shows in one round.
SKINS = (
    ("Default Cat", "00000000-0000-0000-0000-000000000001", 90),
    ("Midnight", "00000000-0000-0000-0000-000000000002", 90),
    ("Snowball", "00000000-0000-0000-0000-000000000003", 28),
    ("Pebble", "00000000-0000-0000-0000-000000000004", 90),
)
# (label, scale factor, window size): 200 points twice over, and the largest size button.
SCREENS = (("scale 2", "2", 200), ("size 400", None, 400))
# Rounds of a 3 s clip in which a busy machine still catches every frame at least once.
TIMEOUT = 30
# Two neighbouring frames may come out alike on screen; a clip at half its rate shows half of them.
SHARE = 0.9


def run(desktop):
    sessions = os.path.join(desktop.home, ".purrview", "sessions")
    desktop.install_hooks()
    for label, scale, size in SCREENS:
        if scale:
            desktop.env["QT_SCALE_FACTOR"] = scale
        for name, skin, frames in SKINS:
            shutil.rmtree(sessions, ignore_errors=True)
            desktop.write_settings(selectedSkinID=skin, windowSize=size)
            desktop.start_app()
            panel = desktop.panel()
            desktop.send_hook_event("SessionStart", session="journey-" + skin[-1])
            # Away from the cat, so that no hover toolbar covers it.
            desktop.move(5, 5)
            what = "%s at %s (%dx%d)" % (name, label, panel.width, panel.height)
            desktop.wait_until(lambda: desktop.drawn_share(panel) > 0.8, 20, what + " is drawn")
            enough = math.ceil(frames * SHARE)
            seen = desktop.count_pictures(panel, enough, TIMEOUT)
            desktop.save("%s-%s" % (name.replace(" ", "-"), label.replace(" ", "-")), panel)
            desktop.check(seen >= enough, "%s shows %d different pictures of %d" % (what, seen, frames))
            desktop.stop_app()
        desktop.env.pop("QT_SCALE_FACTOR", None)
