"""The single cat's skin popover works as a desktop menu does from the keyboard: the first Down
highlights the chosen skin's row, the next one the row below, and Return chooses it: the popover
closes, the choice is saved and the cat shows the new skin. Up past the top stays on the first row,
and Escape still closes the popover."""
import configparser

from journey_popover import open_popover

MIDNIGHT = "00000000-0000-0000-0000-000000000002"


def highlighted_row(desktop, popover):
    """The middle of the band of rows that the faint dark highlight covers, or None: the popover's
    background there turns a little darker left of the text, clear of the rounded corners."""
    picture = desktop.grab(popover)
    background = picture.pixel(7, picture.height // 2)
    darker = [sum(background) - sum(picture.pixel(7, y)) >= 24 for y in range(picture.height)]
    # A band as tall as a row: the dividers are lines of one pixel.
    start = None
    for y in range(10, picture.height - 9):
        if darker[y] and start is None:
            start = y
        elif not darker[y] and start is not None:
            if y - start >= 12:
                return (start + y) // 2
            start = None
    return None


def saved_skin(desktop):
    settings = configparser.ConfigParser()
    settings.read(desktop.settings_path())
    return settings.get("General", "selectedSkinID", fallback="")


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings()
    desktop.start_app()
    panel = desktop.panel()
    popover = open_popover(desktop)
    desktop.check(highlighted_row(desktop, popover) is None, "a row is highlighted before any key")
    desktop.save("opened", popover)
    desktop.key("Down")
    first = desktop.wait_until(lambda: highlighted_row(desktop, popover), 10, "Down highlights the chosen skin")
    desktop.key("Up")
    desktop.check(desktop.wait_until(lambda: highlighted_row(desktop, popover), 10, "a row stays highlighted")
                  == first, "Up above the first row moved the highlight")
    desktop.key("Down")
    second = desktop.wait_until(lambda: (lambda row: row if row and row > first + 10 else None)(
        highlighted_row(desktop, popover)), 10, "Down moves the highlight to the next row")
    desktop.save("second-row", popover)
    before = desktop.grab(panel)
    desktop.key("Return")
    desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 10, "Return closes the popover")
    desktop.wait_until(lambda: saved_skin(desktop) == MIDNIGHT, 10, "the second skin, Midnight, is chosen")
    # Midnight is a black cat where the default one is orange.
    dark = lambda picture: picture.count(lambda rgb: max(rgb) < 60)
    desktop.wait_until(lambda: dark(desktop.grab(panel)) > dark(before) + 2000, 10, "the cat turns black")
    desktop.save("midnight", panel)
    desktop.check(second > first, "the rows are not in order")

    popover = open_popover(desktop)
    desktop.key("Down", "Escape")
    desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 10, "Escape closes the popover")
