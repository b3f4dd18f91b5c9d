"""The list row's close button, shown while the pointer is over the row, is a disc with a cross
that can be seen: several pixels across and dark on the light disc. Pressing it removes the session."""
import os

from journey_session_names import contrast, luminance
from journey_sessions import start_with_sessions


def disc_and_cross(picture):
    """The disc's bounds and its cross's pixels (darker than the disc inside its bounds), or None."""
    disc = [(x, y) for y in range(picture.height) for x in range(picture.width) if min(picture.pixel(x, y)) > 110]
    if len(disc) < 20:
        return None
    left, right = min(x for x, _ in disc), max(x for x, _ in disc)
    top, bottom = min(y for _, y in disc), max(y for _, y in disc)
    cross = [(x, y) for y in range(top + 2, bottom - 1) for x in range(left + 2, right - 1)
             if max(picture.pixel(x, y)) < 110]
    return (left, top, right, bottom), cross


def shown_button(desktop, area):
    """A picture of `area` once it shows the close button faded in fully (half faded, its cross is
    fainter than it is), or None."""
    picture = desktop.wait_still(area)
    return picture if disc_and_cross(picture) else None


def run(desktop):
    panel = start_with_sessions(desktop, 3, 250, layout="list")
    # The first row, 8 from the top; its close button at its right end, 18 in from the window's edge.
    desktop.move(panel.x + 100, panel.y + 20)
    area = (panel.x + panel.width - 40, panel.y + 8, 32, 30)
    picture = desktop.wait_until(lambda: shown_button(desktop, area), 10, "the close button shows")
    found = disc_and_cross(picture)
    desktop.save("close-button", area)
    (left, top, right, bottom), cross = found
    desktop.check(right - left >= 12, "the close button's disc is %d pixels across" % (right - left + 1))
    desktop.check(cross and max(x for x, _ in cross) - min(x for x, _ in cross) >= 5,
                  "the close button's cross is %d pixels across" % (len({x for x, _ in cross})))
    darkest = min((picture.pixel(x, y) for x, y in cross), key=luminance)
    desktop.check(contrast(darkest, picture.pixel(left + 2, (top + bottom) // 2)) >= 3,
                  "the close button's cross is faint on its disc")
    desktop.click(area[0] + (left + right) // 2, area[1] + (top + bottom) // 2)
    sessions = os.path.join(desktop.home, ".purrview", "sessions")
    desktop.wait_until(lambda: len(os.listdir(sessions)) == 2, 10, "the session is removed")
