"""A user whose Lottie skin is costly to draw, though well within what the player accepts, starts a
build that keeps the processors busy for a while: the cat moves slowly meanwhile, but it is not
taken for a file too costly to draw, and it moves on once the build is done."""
import copy
import json
import os
import signal
import time

from journey_hostile_lottie import MOVING, REPEATER, SKIN_ID, write_skin
from journey_lottie_switch import write_status

BUSY_SECONDS = 8
# A moving square drawn 4000 times over, turning a little with each copy: some tens of milliseconds
# of drawing a frame.
COSTLY = copy.deepcopy(MOVING)
COSTLY["layers"][0]["shapes"][1] = dict(COSTLY["layers"][0]["shapes"][1], c={"a": 0, "k": [1, 0, 0, 1]})
COSTLY["layers"][0]["shapes"].append(dict(REPEATER, c={"a": 0, "k": 4000},
                                          tr=dict(REPEATER["tr"], r={"a": 0, "k": 0.09})))


def busy_spell(pid, seconds):
    """The processor taken from the program most of the time, in turns, as a busy machine does."""
    until = time.monotonic() + seconds
    while time.monotonic() < until:
        os.kill(pid, signal.SIGSTOP)
        time.sleep(0.6)
        os.kill(pid, signal.SIGCONT)
        time.sleep(0.005)


def run(desktop):
    desktop.install_hooks()
    write_skin(desktop, MOVING)
    with open(os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins", SKIN_ID, "working.json"), "w",
              encoding="utf-8") as out:
        json.dump(COSTLY, out)
    desktop.write_settings(selectedSkinID=SKIN_ID)
    desktop.start_app()
    panel = desktop.panel()
    desktop.check(desktop.is_moving(panel, 10), "the cat does not move at start")
    write_status(desktop, "working")
    try:
        busy_spell(desktop.app.pid, BUSY_SECONDS)
    finally:
        os.kill(desktop.app.pid, signal.SIGCONT)
    desktop.save("after", panel)
    desktop.check("takes too long to draw" not in desktop.app_output(),
                  "the cat was held as too costly to draw:\n" + desktop.app_output())
    desktop.check(desktop.is_moving(panel, 10), "the cat no longer moves after the machine was busy")
