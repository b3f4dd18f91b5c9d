"""On a short screen (scale 2 on 1440x900: 720x450 points) the creator fits the screen: the whole
window is on it, the Create button is in view, and the tiles scroll to the last one; a file refused
by the last tile brings the line that says why into view."""
import os

from desktop import SCREEN_HEIGHT, SCREEN_WIDTH, near
from journey_creator import CREATE_BUTTON, SKINS_TAB, drag_onto, drag_source

SCALE = 2
GREY = (0x8E, 0x8E, 0x93)
PURPLE = (0xAF, 0x52, 0xDE)
RED = (0xFF, 0x3B, 0x30)


def at(window, point):
    return window.x + point[0] * SCALE, window.y + point[1] * SCALE


def open_creator(desktop):
    desktop.choose("Preferences...")
    preferences = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(preferences) > 0.9, 10, "the preferences are drawn")
    desktop.click(*at(preferences, SKINS_TAB))
    button = at(preferences, CREATE_BUTTON)
    desktop.wait_until(lambda: desktop.grab((button[0] - 80, button[1] - 10, 160, 20))
                       .count(lambda rgb: rgb[2] > 200 and rgb[0] < 60) > 400, 10,
                       "the skins tab shows its Create Custom Skin button")
    desktop.click(*button)
    creator = desktop.wait_for_window("^Create Custom Skin$")
    desktop.wait_until(lambda: desktop.drawn_share(creator) > 0.9, 10, "the creator is drawn")
    return creator


def count(desktop, area, colour, tolerance=20):
    return desktop.grab(area).count(lambda rgb: near(rgb, colour, tolerance))


def last_tile_top(desktop, tiles):
    """The top of the last tile's purple heading on the screen."""
    picture = desktop.grab(tiles)
    rows = [y for y in range(picture.height) if any(near(picture.pixel(x, y), PURPLE, 20)
                                                    for x in range(0, picture.width, 2))]
    return tiles[1] + rows[0]


def refused_drop_on_last_tile(desktop, creator, tiles):
    top = last_tile_top(desktop, tiles)
    # The drop zone lies under the heading and its line of description.
    target = (creator.x + creator.width // 2, top + 85 * SCALE)
    # The zone's top edge: its dashes turn the tile's full colour while a drag is over it (the fill's
    # tint alone is too faint to tell from the window's grey).
    edge = (creator.x, top + 35 * SCALE, creator.width, 15 * SCALE)
    wrong = os.path.join(desktop.home, "cat.json")
    with open(wrong, "w", encoding="utf-8") as out:
        out.write("{}")
    with drag_source(desktop, wrong):
        drag_onto(desktop, target, lambda: count(desktop, edge, PURPLE) > 1000)
        desktop.wait_until(lambda: count(desktop, tiles, RED, 60) > 100, 10,
                           "the red line saying why the file was refused is in view")
        desktop.save("refused-last-tile", creator)


def run(desktop):
    desktop.env["QT_SCALE_FACTOR"] = str(SCALE)
    desktop.install_hooks()
    desktop.start_app()
    creator = open_creator(desktop)
    desktop.save("creator", creator)
    desktop.check(creator.x >= 0 and creator.y >= 0 and creator.x + creator.width <= SCREEN_WIDTH
                  and creator.y + creator.height <= SCREEN_HEIGHT,
                  "the creator %r does not fit the %dx%d screen" % (creator, SCREEN_WIDTH, SCREEN_HEIGHT))
    # The Create button, grey while nothing is chosen, along the bottom of the window.
    bottom = (creator.x, creator.y + creator.height - 80 * SCALE, creator.width, 80 * SCALE)
    desktop.check(count(desktop, bottom, GREY) > 20000, "the Create button is not in view")
    # The last tile (its purple icon) is below the fold until the tiles are scrolled.
    tiles = (creator.x, creator.y, creator.width, creator.height - 80 * SCALE)
    desktop.check(count(desktop, tiles, PURPLE) < 50, "the creator shows every tile without scrolling")
    desktop.wheel(creator.x + creator.width // 2, creator.y + creator.height // 2, 5, 20)
    desktop.wait_until(lambda: count(desktop, tiles, PURPLE) > 200, 10, "the last tile scrolls into view")
    # The wheel's notches may still be scrolling the tiles: the drop target is measured at rest.
    desktop.wait_still(tiles)
    desktop.save("creator-scrolled", creator)
    desktop.check(count(desktop, bottom, GREY) > 20000, "the Create button went out of view")
    refused_drop_on_last_tile(desktop, creator, tiles)
