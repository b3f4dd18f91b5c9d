"""The preferences work without a mouse: Tab reaches the tab bar, which shows a focus ring on the
selected tab; the arrow keys and Ctrl+Tab switch tabs, the ring following; Esc closes the window.
Opened again, Tab reaches the blue Connect button, whose ring shows beside its blue; Return presses
it and Space answers the alert; the disclosure opens by Space; Shift+Tab to the tab's last control
scrolls it into sight."""
from desktop import near

BLUE = (0x00, 0x7A, 0xFF)
BAR_HEIGHT = 70


def ring_centre(desktop, window):
    """The x centre of the focus ring in the tab bar: the longest straight blue line there (labels
    and symbols make no line that long), or None."""
    picture = desktop.grab((window.x, window.y, window.width, BAR_HEIGHT))
    longest, centre = 0, None
    for y in range(picture.height):
        run = 0
        for x in range(picture.width + 1):
            if x < picture.width and near(picture.pixel(x, y), BLUE, 60):
                run += 1
                continue
            if run > longest:
                longest, centre = run, x - run // 2
            run = 0
    return centre if longest >= 50 else None


def press_and_find_ring(desktop, window, keys, what, moved):
    """Presses `keys` and waits until the ring stands where `moved(centre)` accepts it."""
    desktop.key(*keys)
    return desktop.wait_until(lambda: (lambda c: c if c is not None and moved(c) else None)(
        ring_centre(desktop, window)), 10, what)


def thin_blue_lines(picture, top=0):
    """The rows (from `top` down) holding a straight blue line at least 50 long that is thin: the
    rows 3 above and below its middle are not blue there, as they are in a blue button."""
    rows = []
    for y in range(max(top, 3), picture.height - 3):
        run = 0
        for x in range(picture.width + 1):
            if x < picture.width and near(picture.pixel(x, y), BLUE, 60):
                run += 1
                continue
            middle = x - run // 2
            if run >= 50 and not near(picture.pixel(middle, y - 3), BLUE, 60) \
                    and not near(picture.pixel(middle, y + 3), BLUE, 60):
                rows.append(y)
                break
            run = 0
    return rows


def dimmed(desktop, window):
    """True while an alert dims the window: its white background at the lower left turns grey."""
    colour = desktop.grab((window.x + 4, window.y + window.height - 6, 1, 1)).pixel(0, 0)
    return max(colour) < 200


def content_ring(desktop, window):
    """The rows of a focus ring below the tab bar, or an empty list."""
    return thin_blue_lines(desktop.grab(window), BAR_HEIGHT)


def keyboard_in_the_installation_tab(desktop):
    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences are drawn again")
    # "Preferences..." shows the Installation tab; Tab reaches the tab bar, then Connect.
    desktop.key("Tab", "Tab")
    rows = desktop.wait_until(lambda: content_ring(desktop, window), 10, "Connect shows its focus ring")
    desktop.save("connect-focused", window)

    desktop.key("Return")
    desktop.wait_until(lambda: dimmed(desktop, window), 10, "Return on Connect opens the alert")
    desktop.key("space")
    desktop.wait_until(lambda: not dimmed(desktop, window), 10, "Space answers the alert")

    # Disconnect, Refresh, then the disclosure; Space opens it, and the steps show below.
    desktop.key("Tab", "Tab", "Tab")
    ring = desktop.wait_until(lambda: [row for row in content_ring(desktop, window) if row > rows[0] + 30], 10,
                              "the disclosure shows its focus ring")
    below = (window.x, window.y + ring[-1] + 4, window.width, 60)
    closed = desktop.grab(below)
    desktop.key("space")
    desktop.wait_until(lambda: desktop.grab(below).difference(closed) > 0.02, 10, "the manual setup opens")
    desktop.save("manual-setup-open", window)

    # Opened afresh nothing is focused; the tab's last control sits far below the fold, and reached
    # backwards, it comes into sight.
    desktop.key("Escape")
    desktop.wait_window_gone("^Purrview Preferences$")
    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences are drawn again")
    top = desktop.grab((window.x, window.y + BAR_HEIGHT, window.width, 60))
    desktop.key("shift+Tab")
    desktop.wait_until(lambda: desktop.grab((window.x, window.y + BAR_HEIGHT, window.width, 60)).difference(top)
                       > 0.05, 10, "the tab scrolls")
    desktop.wait_until(lambda: content_ring(desktop, window), 10, "the focused control is in sight")
    desktop.save("last-control-in-sight", window)
    desktop.key("Escape")
    desktop.wait_window_gone("^Purrview Preferences$")


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences are drawn")
    desktop.check(ring_centre(desktop, window) is None, "a focus ring shows before any key")

    installation = press_and_find_ring(desktop, window, ["Tab"], "Tab shows the ring on the tab bar",
                                       lambda centre: True)
    desktop.save("tab-bar-focused", window)
    history = press_and_find_ring(desktop, window, ["Right"], "Right selects the next tab",
                                  lambda centre: centre > installation + 40)
    about = press_and_find_ring(desktop, window, ["ctrl+Tab"], "Ctrl+Tab selects the next tab",
                                lambda centre: centre > history + 40)
    press_and_find_ring(desktop, window, ["ctrl+shift+Tab"], "Ctrl+Shift+Tab selects the tab before",
                        lambda centre: abs(centre - history) < 10)
    press_and_find_ring(desktop, window, ["Left", "Left"], "Left twice reaches the first tab",
                        lambda centre: centre < installation - 40)
    desktop.check(about > installation, "the tabs are not in order")

    desktop.key("Escape")
    desktop.wait_window_gone("^Purrview Preferences$")

    keyboard_in_the_installation_tab(desktop)
