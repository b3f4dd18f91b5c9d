"""A user whose selected Lottie skin holds a small idle file that asks for endless work or cannot be
played (placed in the skin folder by hand, so it never went through the import) starts the
application: it comes up, answers, says once what is wrong with the file, shows the default cat idle
and moving in its place, shows the skin's other states moving, and quits at once."""

import json
import os
import signal
import time

from journey_sessions_end_at_once import cat_state

SKIN_ID = "2C7E4B1A-9D3F-4E60-8A5B-7F1C2D3E4A5B"
TRANSFORM = {"o": {"a": 0, "k": 100}, "r": {"a": 0, "k": 0}, "p": {"a": 0, "k": [0, 0, 0]},
             "a": {"a": 0, "k": [0, 0, 0]}, "s": {"a": 0, "k": [100, 100, 100]}}


def animation(shapes, width=200, height=200, frames=30):
    layer = {"ty": 4, "ind": 1, "ip": 0, "op": frames, "st": 0, "ks": TRANSFORM, "shapes": shapes}
    return {"v": "5.7.4", "fr": 30, "ip": 0, "op": frames, "w": width, "h": height, "layers": [layer]}


def square(position):
    return {"ty": "rc", "d": 1, "s": {"a": 0, "k": [120, 120]}, "p": position, "r": {"a": 0, "k": 0}}


BLUE = {"ty": "fl", "c": {"a": 0, "k": [0, 0, 1, 1]}, "o": {"a": 0, "k": 100}, "r": 1}
# A blue square sliding across the canvas: the working cat.
MOVING = animation([square({"a": 1, "k": [{"t": 0, "s": [60, 100], "e": [140, 100], "i": {"x": 1, "y": 1},
                                            "o": {"x": 0, "y": 0}, "ti": [0, 0], "to": [0, 0]}, {"t": 29}]}),
                    BLUE])
REPEATER = {"ty": "rp", "c": {"a": 0, "k": 100000}, "o": {"a": 0, "k": 0}, "m": 1,
            "tr": {"ty": "tr", "p": {"a": 0, "k": [0.01, 0.01]}, "a": {"a": 0, "k": [0, 0]},
                   "s": {"a": 0, "k": [100, 100]}, "r": {"a": 0, "k": 0}, "so": {"a": 0, "k": 100},
                   "eo": {"a": 0, "k": 100}}}
HOSTILE = {
    "billion frames of 1 x 1": (animation([square({"a": 0, "k": [0, 0]}), BLUE], 1, 1, 1800000000),
                                "The animation has more than 36000 frames"),
    "400 million frames of 2 x 2": (animation([square({"a": 0, "k": [1, 1]}), BLUE], 2, 2, 400000000),
                                    "The animation has more than 36000 frames"),
    "repeater of 100000": (animation([square({"a": 0, "k": [100, 100]}), BLUE, REPEATER]),
                           "The animation draws more than 10000 shapes in one frame"),
    "no frame rate": (dict(MOVING, fr=0), "The animation has no frame rate"),
}


def write_skin(desktop, hostile):
    folder = os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins", SKIN_ID)
    os.makedirs(folder)
    for state, content in (("idle", hostile), ("working", MOVING), ("needs_input", hostile),
                           ("completed", hostile)):
        with open(os.path.join(folder, state + ".json"), "w", encoding="utf-8") as out:
            json.dump(content, out)
    metadata = {"animationFormat": "lottie", "completedVideoPath": "completed.json",
                "createdDate": "2026-12-14T00:00:00Z", "idleVideoPath": "idle.json", "isPurchased": False,
                "name": "Hostile Cat", "needsInputVideoPath": "needs_input.json", "type": "custom",
                "workingVideoPath": "working.json"}
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(metadata, out)


def blue_share(desktop, panel):
    picture = desktop.grab(panel)
    return picture.count(lambda rgb: rgb[2] > 200 and rgb[0] < 60 and rgb[1] < 60) / (panel.width * panel.height)


def run(desktop):
    for name, (hostile, reason) in HOSTILE.items():
        desktop.reset_home()
        write_skin(desktop, hostile)
        desktop.install_hooks()
        desktop.write_settings(selectedSkinID=SKIN_ID, windowPositionX=200, windowPositionY=200)
        # Each start's output follows the earlier ones in the same log.
        earlier = len(desktop.app_output()) if os.path.exists(desktop.app_log_path) else 0
        desktop.start_app()
        desktop.move(10, 890)  # away from the window: no hover controls over the cat
        panel = desktop.panel()
        line = '⚠️ Cannot play Lottie animation idle.json of skin "Hostile Cat": %s; showing "Default Cat"' % reason
        desktop.wait_until(lambda: line in desktop.app_output()[earlier:], 20, "the idle file's refusal is printed (%s)" % name)
        try:
            desktop.wait_until(lambda: cat_state(desktop) == "idle", 20, "the default cat shows idle (%s)" % name)
        finally:
            desktop.save(name.replace(" ", "-") + "-idle", panel)
        desktop.check(desktop.is_moving(panel), "the idle cat does not move (%s)" % name)
        code, output = desktop.run_second_copy()
        desktop.check(code == 0 and "Its window is shown." in output,
                      "the running copy does not answer (%s): %r" % (name, output))
        desktop.check(desktop.app_alive(), "the application ended (%s)" % name)
        with open(os.path.join(desktop.home, ".purrview", "status.json"), "w", encoding="utf-8") as status:
            status.write('{"status":"working","timestamp":"%s"}' % time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()))
        desktop.wait_until(lambda: blue_share(desktop, panel) > 0.1, 20, "the working cat is drawn (%s)" % name)
        desktop.check(desktop.is_moving(panel), "the working cat does not move (%s)" % name)
        desktop.save(name.replace(" ", "-"), panel)
        output = desktop.app_output()[earlier:]
        desktop.check(output.count("Cannot play Lottie animation") == 1,
                      "the refusal is not printed exactly once (%s):\n%s" % (name, output))
        started = time.monotonic()
        desktop.app.send_signal(signal.SIGTERM)
        desktop.wait_until(lambda: not desktop.app_alive(), 5, "the application quits on SIGTERM (%s)" % name)
        desktop.check(desktop.app.returncode == 0, "SIGTERM did not end the application cleanly (%s): %s"
                      % (name, desktop.app.returncode))
        print("%s: quit %.2f s after SIGTERM" % (name, time.monotonic() - started))
