"""A user's skins change under the program. At start, what an import killed midway left (a skin
folder without metadata and its temporary compressed video) is swept. Then the folder of the Lottie
skin shown is removed while the program runs: at the next status the window shows the default
cat instead of an empty card, and says so once."""
import json
import os
import shutil

from journey_sessions_end_at_once import cat_state

HERE = os.path.dirname(os.path.abspath(__file__))
PEBBLE = os.path.join(HERE, "..", "..", "resources", "Skins", "00000000-0000-0000-0000-000000000004")
SKIN_ID = "7C2E9F60-4D2A-4C5B-8B75-1D2E3F4A5B6C"
INTERRUPTED = "8D3FA071-5E3B-4D6C-9C86-2E3F4A5B6C7D"


def skins_folder(desktop):
    return os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins")


def write_lottie_skin(desktop):
    folder = os.path.join(skins_folder(desktop), SKIN_ID)
    shutil.copytree(PEBBLE, folder)
    with open(os.path.join(folder, "metadata.json"), encoding="utf-8") as source:
        metadata = json.load(source)
    metadata.update(name="My Pebble", type="custom")
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(metadata, out)
    return folder


def run(desktop):
    folder = write_lottie_skin(desktop)
    interrupted = os.path.join(skins_folder(desktop), INTERRUPTED)
    os.makedirs(interrupted)
    shutil.copy(os.path.join(PEBBLE, "idle.json"), interrupted)
    compressed = os.path.join(desktop.env["TMPDIR"], "compressed-%s.mp4" % INTERRUPTED)
    with open(compressed, "wb") as out:
        out.write(b"\0" * 1024)
    desktop.install_hooks()
    desktop.write_settings(selectedSkinID=SKIN_ID, windowSize=200, windowPositionX=600, windowPositionY=300)
    desktop.start_app()
    desktop.move(10, 890)  # away from the window: no hover controls over the cat
    desktop.wait_until(lambda: cat_state(desktop) == "idle", 20, "the Lottie cat shows idle")
    desktop.check(not os.path.exists(interrupted) and not os.path.exists(compressed),
                  "what the interrupted import left is still there")
    desktop.check("metadata.json not found" not in desktop.app_output(), "the start warns about the left folder")

    shutil.rmtree(folder)
    desktop.send_hook_event("PreToolUse")
    try:
        desktop.wait_until(lambda: cat_state(desktop) == "working", 20, "the default cat shows working")
    finally:
        desktop.save("working", desktop.panel())
    desktop.check(desktop.is_moving(desktop.panel()), "the default cat does not move")
    desktop.send_hook_event("Stop")
    desktop.wait_until(lambda: cat_state(desktop) != "working", 20, "the default cat shows completed")
    desktop.check(desktop.app_output().count("cannot be read") == 1,
                  "the fallback is said %d times" % desktop.app_output().count("cannot be read"))
