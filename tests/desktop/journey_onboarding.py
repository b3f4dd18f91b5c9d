"""A new user starts Purrview: the setup window floats in front with its rounded corners showing the
desktop; the orange Connect button lightens evenly under the pointer; Connect installs the hook
into Claude Code, and the hook's first event reaches the cat."""
import json
import os

from desktop import near


def corners_show_desktop(desktop, window):
    picture = desktop.grab(window)
    for x, y in ((1, 1), (window.width - 2, 1), (1, window.height - 2), (window.width - 2, window.height - 2)):
        colour = picture.pixel(x, y)
        desktop.check(near(colour, desktop.background, 30), "the setup window's corner %d,%d shows %s" % (x, y, colour))


HOVERED = (0xF2, 0x8B, 0x4E)


def check_hovered_button(desktop, setup):
    """The button, 356 x 48 at the bottom of the window, is one even orange towards its rounded ends."""
    desktop.move(setup.x + setup.width // 2, setup.y + setup.height - 55)
    # Lighter, and grown past its place at rest (x 32) on the left.
    desktop.wait_until(lambda: all(near(desktop.grab(setup).pixel(x, 324), HOVERED, 6) for x in (30, 60)), 10,
                       "the button lightens and grows")
    picture = desktop.grab(setup)
    desktop.save("connect-hovered", setup)
    ends = [(x, y) for y in range(303, 346, 3) for x in list(range(36, 64)) + list(range(356, 384))]
    wrong = [(x, y, picture.pixel(x, y)) for x, y in ends if not near(picture.pixel(x, y), HOVERED, 12)]
    desktop.check(not wrong, "the hovered button is not even near its ends: %s" % wrong[:4])


def run(desktop):
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    desktop.check(desktop.top_window_at(*setup.centre) == setup, "the setup window is not in front")
    desktop.wait_until(lambda: desktop.drawn_share(setup) > 0.9, 10, "the setup window is drawn")
    corners_show_desktop(desktop, setup)
    desktop.save("setup", setup)
    check_hovered_button(desktop, setup)

    # The orange "Connect to Claude Code" button, near the bottom of the window.
    desktop.click(setup.x + setup.width // 2, setup.y + setup.height - 55)
    settings = os.path.join(desktop.home, ".claude", "settings.json")
    desktop.wait_until(lambda: os.path.exists(desktop.hook_script()) and os.path.exists(settings), 10,
                       "Connect installs the hook")
    with open(settings, encoding="utf-8") as file:
        hooks = json.load(file)["hooks"]
    desktop.check("PreToolUse" in hooks and "status_writer.py" in json.dumps(hooks), "no hook in %s" % hooks)

    panel = desktop.panel()
    idle = desktop.grab(panel)
    desktop.send_hook_event("PreToolUse")
    desktop.wait_until(lambda: desktop.grab(panel).difference(idle) > 0.2, 10, "the cat starts working")
    desktop.check(desktop.app_alive(), "the application ended")
