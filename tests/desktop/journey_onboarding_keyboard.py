"""The setup window works without a pointer: Tab reaches Connect, whose focus ring shows on the dark
card; Return connects, and a refused settings file leads to the error screen, where Tab reaches
the manual-setup link and Return opens the sheet; Esc closes the sheet; once the file is fixed,
Space on "Try Again" connects and Return on "Got it" closes the window."""
import os

from desktop import near
from journey_onboarding_refused_settings import button_rows

BLUE = (0x00, 0x7A, 0xFF)
GREEN = (0x34, 0xC7, 0x59)


def ring_above(desktop, window, top):
    """True when a straight blue line at least 100 long runs in the ten rows above row `top`."""
    picture = desktop.grab((window.x, window.y + top - 10, window.width, 10))
    for y in range(picture.height):
        run = longest = 0
        for x in range(picture.width):
            run = run + 1 if near(picture.pixel(x, y), BLUE, 60) else 0
            longest = max(longest, run)
        if longest >= 100:
            return True
    return False


def shows_green(desktop, window):
    return desktop.grab(window).count(lambda rgb: near(rgb, GREEN, 30)) > 300


def run(desktop):
    claude = os.path.join(desktop.home, ".claude")
    os.makedirs(claude)
    settings = os.path.join(claude, "settings.json")
    with open(settings, "w", encoding="utf-8") as out:
        out.write('{"hooks": ')
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    top, bottom = desktop.wait_until(lambda: button_rows(desktop, setup), 20, "the setup window shows Connect")
    desktop.check(not ring_above(desktop, setup, top), "a focus ring shows before any key")

    desktop.key("Tab")
    desktop.wait_until(lambda: ring_above(desktop, setup, top), 10, "Connect shows its focus ring")
    desktop.save("connect-focused", setup)
    desktop.key("Return")
    desktop.wait_until(lambda: (button_rows(desktop, setup) or (top, bottom))[0] <= top - 20, 20,
                       "the setup window shows its error screen")

    desktop.key("Tab", "Tab")  # "Try Again", then the manual-setup link
    desktop.key("Return")
    desktop.wait_for_window("^Manual Setup$")
    desktop.key("Escape")
    desktop.wait_window_gone("^Manual Setup$")

    os.remove(settings)
    desktop.key("shift+Tab")  # back from the link to "Try Again"
    desktop.key("space")
    desktop.wait_until(lambda: shows_green(desktop, setup), 20, "the setup window says it is connected")
    desktop.key("Tab")
    desktop.key("Return")
    desktop.wait_window_gone("^Purrview Setup$")
    with open(settings, encoding="utf-8") as connected:
        desktop.check("status_writer" in connected.read(), "Claude Code's settings name no hook")
