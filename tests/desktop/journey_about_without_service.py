"""In a build without a usage-data service (the default), the About tab offers no "Send anonymous
usage data" switch, ticked or not: its privacy section only says that nothing is sent."""

ABOUT_TAB = 360  # the tab's centre from the window's left edge, of 500
SWITCH_COLUMN = 22  # the left edge of every switch's box


def dividers(picture):
    """The rows of the dividers between the tab's sections: thin lines across its width."""
    def line(y):
        colour = picture.pixel(100, y)
        return (colour != picture.pixel(5, y) and colour == picture.pixel(250, y) == picture.pixel(400, y)
                and picture.pixel(100, y - 1) == picture.pixel(5, y - 1))
    return [y for y in range(70, picture.height - 1) if line(y)]


def switches(picture):
    """The top rows of the switches' boxes: runs of drawn pixels down the switches' left edge."""
    tops, start = [], None
    for y in range(70, picture.height + 1):
        drawn = y < picture.height and picture.pixel(SWITCH_COLUMN, y) != picture.pixel(5, y)
        if drawn and start is None:
            start = y
        elif not drawn and start is not None:
            if y - start >= 20:  # a box, not a line of text
                tops.append(start)
            start = None
    return tops


def run(desktop):
    desktop.write_settings(analyticsEnabled=True)
    desktop.install_hooks()
    desktop.start_app()
    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences window is drawn")
    desktop.click(window.x + ABOUT_TAB * window.width // 500, window.y + 28)
    def sections():
        found = dividers(desktop.grab(window))
        return found if len(found) >= 2 else None

    # The dividers above and below the privacy section.
    lines = desktop.wait_until(sections, 10, "the About tab shows its sections")
    picture = desktop.grab(window)
    desktop.save("about", window)
    privacy = [top for top in switches(picture) if lines[0] < top < lines[1]]
    desktop.check(not privacy, "the privacy section offers a switch at rows %r (dividers %r)" % (privacy, lines))
    desktop.check(any(top > lines[1] for top in switches(picture)), "no switch below the privacy section: %r"
                  % switches(picture))
