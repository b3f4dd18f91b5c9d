"""The dev-container mounts that the Installation tab copies work with the hooks that Connect
installed: pasted into devcontainer.json, they mount ~/.claude also at the path that the hook
commands name, so Claude Code inside the container finds the script; no folder is mounted twice."""
import json
import os


def mounts_box(picture):
    """(top, bottom, right) of the lowest filled box of the tab that reaches its left margin: the
    mounts snippet's box, below the troubleshooting box."""
    def fill(y):
        colour = picture.pixel(18, y)
        return colour if colour == picture.pixel(21, y) and colour != picture.pixel(5, y) else None

    runs, start = [], None
    for y in range(picture.height + 1):
        filled = y < picture.height and fill(y) is not None
        if filled and start is None:
            start = y
        elif not filled and start is not None:
            runs.append((start, y - 1))
            start = None
    boxes = [run for run in runs if run[1] - run[0] >= 60]
    if not boxes:
        return None
    top, bottom = boxes[-1]
    colour = fill(top + 10)
    right = next(x for x in range(picture.width - 1, 0, -1) if picture.pixel(x, top + 10) == colour)
    return top, bottom, right


def script_path(desktop):
    with open(os.path.join(desktop.home, ".claude", "settings.json"), encoding="utf-8") as settings:
        command = json.load(settings)["hooks"]["Stop"][0]["hooks"][0]["command"]
    return command.split(" ")[1]


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences window is drawn")
    # The Installation tab, scrolled to its end: the dev-container help.
    desktop.wheel(window.x + window.width // 2, window.y + window.height // 2, 5, times=40)
    # Measured once the tab has stopped scrolling, where the click will land.
    top, bottom, right = desktop.wait_until(lambda: mounts_box(desktop.wait_still(window)), 10, "the mounts box shows")
    desktop.save("mounts", window)

    # Its copy button sits 8 in from the box's top and right edges.
    desktop.click(window.x + right - 30, window.y + top + 17)
    copied = desktop.wait_until(lambda: desktop.clipboard_text(2), 10, "the mounts are on the clipboard")
    mounts = json.loads(copied)["mounts"]
    home = desktop.home
    resolved = [dict(field.split("=", 1) for field in mount.replace("${localEnv:HOME}", home).split(","))
                for mount in mounts]
    targets = [mount["target"] for mount in resolved]
    desktop.check(len(set(targets)) == len(targets), "a folder is mounted twice: %r" % mounts)
    script = script_path(desktop)
    claude = os.path.join(home, ".claude")
    desktop.check(any(mount["source"] == claude and script.startswith(mount["target"] + "/") for mount in resolved),
                  "inside the container no mount provides %s: %r" % (script, mounts))
