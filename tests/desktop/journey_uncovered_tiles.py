"""The tiles of a bar of sessions put their frames on the screen themselves while nothing covers
them, their names laid in: every cat moves with its name over it, hovering a tile still shows its
skin button over its playing cat, and leaving takes the button away again, twice over."""
import uuid

from journey_session_names import EVENTS, PITCH, SIZE

# Inside a tile's skin button, at (4, 4) of the tile: black behind its name.
BUTTON = (8, 8, 30, 8)


def tile(bar, index):
    return bar.x + 8 + index * PITCH, bar.y + 8, SIZE, SIZE


def dark_share(desktop, bar, index):
    left, top, _, _ = tile(bar, index)
    picture = desktop.grab((left + BUTTON[0], top + BUTTON[1], BUTTON[2], BUTTON[3]))
    return picture.count(lambda rgb: sum(rgb) < 200) / (picture.width * picture.height)


def names_show(desktop, bar):
    """Whether every tile shows its name's halo, black at 0.85 over the cat's bottom edge: a row
    through the halo's middle is mostly near black (the letters and their edges aside)."""
    picture = desktop.grab(bar)
    for index in range(len(EVENTS)):
        centre = 8 + index * PITCH + SIZE // 2
        row = [picture.pixel(x, 8 + SIZE - 12) for x in range(centre - 30, centre + 30)]
        if sum(1 for rgb in row if sum(rgb) < 120) < 0.5 * len(row):
            return False
    return True


def all_move(desktop, bar, when):
    for index in range(len(EVENTS)):
        desktop.check(desktop.is_moving(tile(bar, index)), "tile %d stands still %s" % (index, when))


def run(desktop):
    desktop.write_settings(multiInstanceEnabled=True, layoutMode="horizontalBar", windowSize=SIZE)
    desktop.install_hooks()
    for index, event in enumerate(EVENTS):
        desktop.send_hook_event(event, session=str(uuid.uuid4()), cwd="/home/user/project%d" % index)
    desktop.start_app()
    bar = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                           if w.width == 16 + PITCH * len(EVENTS)), None), 20, "the bar shows")
    away = (bar.x + 100, bar.y + 500)
    desktop.move(*away)
    desktop.wait_until(lambda: names_show(desktop, bar), 15, "every cat shows its name")
    all_move(desktop, bar, "with the pointer away")
    before = dark_share(desktop, bar, 1)
    left, top, _, _ = tile(bar, 1)
    for turn in ("first", "second"):
        desktop.move(left + 150, top + 120)
        desktop.wait_until(lambda: dark_share(desktop, bar, 1) > before + 0.4, 5,
                           "the skin button shows over the hovered tile the %s time" % turn)
        all_move(desktop, bar, "while the second tile is hovered")
        desktop.move(*away)
        desktop.wait_until(lambda: dark_share(desktop, bar, 1) < before + 0.1, 5,
                           "the skin button leaves the tile the %s time" % turn)
        all_move(desktop, bar, "once the pointer left")
    desktop.check(names_show(desktop, bar), "a name is gone after the hovers")
    desktop.save("bar", bar)
