"""A custom skin whose name holds markup (`<b>x</b>`): hovering its cell in the skins tab shows a tool
tip with the name's own characters, tags included, not a bold "x" (rich text would also fetch the
images that a name's `<img>` names)."""

import json
import os

from desktop import near
from journey_creator import open_skins_tab

SKIN_ID = "5B0E2C8D-1F4A-4C3B-9E7D-6A2F8C1B3D4E"
NAME = "<b>x</b>"
# No picture: the cell shows its grey placeholder, easy to find on the screen.
PLACEHOLDER = (232, 232, 233)
ANIMATION = {"v": "5.7.4", "fr": 30, "ip": 0, "op": 30, "w": 200, "h": 200, "layers": []}


def write_skin(desktop):
    folder = os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins", SKIN_ID)
    os.makedirs(folder)
    for state in ("idle", "working", "needs_input", "completed"):
        with open(os.path.join(folder, state + ".json"), "w", encoding="utf-8") as out:
            json.dump(ANIMATION, out)
    metadata = {"animationFormat": "lottie", "completedVideoPath": "completed.json",
                "createdDate": "2026-12-14T00:00:00Z", "idleVideoPath": "idle.json", "isPurchased": False,
                "name": NAME, "needsInputVideoPath": "needs_input.json", "type": "custom",
                "workingVideoPath": "working.json"}
    with open(os.path.join(folder, "metadata.json"), "w", encoding="utf-8") as out:
        json.dump(metadata, out)


def thumbnail_box(desktop, window):
    """The custom skin's placeholder in the lower half of `window` (the selected tab above is grey
    too), once the tab has stopped scrolling: (left, top, right, bottom) on the screen, or None."""
    half = window.height // 2
    picture = desktop.wait_still((window.x, window.y + half, window.width, window.height - half))
    found = [(x, y) for y in range(0, picture.height, 2) for x in range(0, picture.width, 2)
             if near(picture.pixel(x, y), PLACEHOLDER, 2)]
    if len(found) < 500:
        return None
    xs, ys = [p[0] for p in found], [p[1] for p in found]
    return window.x + min(xs), window.y + half + min(ys), window.x + max(xs), window.y + half + max(ys)


def changed_columns(before, after):
    columns = set()
    for y in range(before.height):
        for x in range(before.width):
            a, b = before.pixel(x, y), after.pixel(x, y)
            if sum(abs(a[i] - b[i]) for i in range(3)) > 60:
                columns.add(x)
    return columns


def span(columns):
    return max(columns) - min(columns) + 1 if columns else 0


def run(desktop):
    write_skin(desktop)
    desktop.install_hooks()
    desktop.start_app()
    preferences = open_skins_tab(desktop)
    # The custom skins come last: scroll to the end.
    desktop.wheel(preferences.x + preferences.width // 2, preferences.y + preferences.height // 2, 5, 15)
    box = desktop.wait_until(lambda: thumbnail_box(desktop, preferences), 15, "the custom skin's cell shows")
    # What is above the cell, where its tool tip shows, before and while hovering it.
    above = (preferences.x, preferences.y + 40, preferences.width, box[1] - preferences.y - 44)
    desktop.move(preferences.x + 5, box[1] - 10)
    before = desktop.grab(above)
    desktop.move((box[0] + box[2]) // 2, (box[1] + box[3]) // 2)
    # "<b>x</b>" in the tool tip's font is over 40 pixels wide; a bold "x" with its padding about 20.
    desktop.wait_until(lambda: span(changed_columns(before, desktop.grab(above))) > 40, 10,
                       "the tool tip shows the name's tags as text")
    desktop.save("tool-tip", preferences)
