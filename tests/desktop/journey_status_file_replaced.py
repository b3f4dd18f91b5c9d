"""A tool that replaces the status file by a rename (as editors do) is followed: the compact pill
shows each later status, also those the hook writes afterwards."""
import json
import os


def tint(picture):
    """The status colour that the pill is filled with, from the mean of its right half (past the cat)."""
    part = picture.crop(picture.width // 2, 4, picture.width // 2 - 8, picture.height - 8)
    size = part.width * part.height
    red, green, blue = (sum(part.rgb[channel::3]) / size for channel in range(3))
    if blue > red + 30 and blue > green:
        return "blue"
    if red > blue + 60 and green > blue + 60:
        return "yellow"
    if green > red + 20 and green > blue + 20:
        return "green"
    return "other"


def start_ready_pill(desktop):
    """Starts the program connected and in compact mode, waits for its pill to show Ready, and
    returns the test of the pill's colour."""
    desktop.install_hooks()
    desktop.write_settings(isCompactMode=True)
    desktop.start_app()
    pill = desktop.panel()

    def shows(colour):
        return tint(desktop.grab(pill)) == colour

    desktop.wait_until(lambda: shows("green"), 20, "the pill shows Ready")
    return shows


def run(desktop):
    shows = start_ready_pill(desktop)
    status = os.path.join(desktop.home, ".purrview", "status.json")
    with open(status + ".new", "w", encoding="utf-8") as replacement:
        json.dump({"status": "needs_input", "timestamp": "2026-01-01T10:00:00Z"}, replacement)
    os.replace(status + ".new", status)
    desktop.wait_until(lambda: shows("yellow"), 20, "the pill shows the status of the new file")

    desktop.send_hook_event("PreToolUse")
    desktop.wait_until(lambda: shows("blue"), 20, "the pill shows the status the hook wrote afterwards")
    desktop.save("pill", desktop.panel())
