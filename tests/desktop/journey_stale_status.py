"""A first start (no hooks) after a session left "working" in the status file: the history lists
only the reset "Ready", never the stale status."""
import os

BLUE = (0, 122, 255)
GREEN = (52, 199, 89)


def run(desktop):
    from desktop import near

    data = os.path.join(desktop.home, ".purrview")
    os.makedirs(data)
    with open(os.path.join(data, "status.json"), "w", encoding="utf-8") as status:
        status.write('{"status":"working","timestamp":"2026-01-01T10:00:00Z","tool":"Bash"}')
    desktop.write_settings(isCompactMode=True)
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    desktop.wait_until(lambda: desktop.drawn_share(setup) > 0.9, 10, "the setup window is drawn")
    desktop.click(setup.x + 26, setup.y + 25)  # its close button, top left
    desktop.wait_window_gone("^Purrview Setup$")

    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences window is drawn")
    # Four tab buttons of 72 points with 2 between, centred at the top: History is the third.
    desktop.click(window.x + window.width // 2 + 37, window.y + 30)
    listing = (window.x, window.y + 80, window.width, window.height - 80)

    def dots(colour):
        return desktop.grab(listing).count(lambda rgb: near(rgb, colour, 30))

    desktop.wait_until(lambda: dots(GREEN) >= 20, 10, "the history lists the reset status")
    desktop.save("history", window)
    desktop.check(dots(BLUE) == 0, "the history lists the stale working status")
