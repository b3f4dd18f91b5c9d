"""Windows opened from the menu while the always-on-top setup window is open come up in front of it,
where they can be seen and used: the preferences (with their tab bar) and the feedback window."""
def in_front_of(desktop, window, setup):
    """Waits until `window` is above the setup window in the stacking order and is what shows
    where the two overlap."""
    def shown():
        stack = desktop.windows()
        if window not in stack or setup not in stack or stack.index(window) < stack.index(setup):
            return False
        left, top = max(window.x, setup.x), max(window.y, setup.y)
        right = min(window.x + window.width, setup.x + setup.width)
        bottom = min(window.y + window.height, setup.y + setup.height)
        shared = desktop.grab((left, top, right - left, bottom - top))
        # The setup window is dark all over; the preferences and feedback windows are light.
        return shared.count(lambda rgb: sum(rgb) > 480) > 0.5 * shared.width * shared.height

    desktop.wait_until(shown, 15, "%r shows in front of the setup window" % window)


def run(desktop):
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    desktop.wait_until(lambda: desktop.drawn_share(setup) > 0.9, 10, "the setup window is drawn")

    desktop.choose("Preferences...")
    preferences = desktop.wait_for_window("^Purrview Preferences$")
    in_front_of(desktop, preferences, setup)
    desktop.save("preferences", preferences)

    desktop.choose("Give Feedback...")
    feedback = desktop.wait_for_window("^Feedback$")
    in_front_of(desktop, feedback, setup)
    desktop.save("feedback", feedback)
