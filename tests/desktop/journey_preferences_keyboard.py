"""The preferences work without a mouse: Tab reaches the tab bar, which shows a focus ring on the
selected tab; the arrow keys and Ctrl+Tab switch tabs, the ring following; Esc closes the window."""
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
