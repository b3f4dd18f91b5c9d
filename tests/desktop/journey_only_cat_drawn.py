"""What the floating window shows is the cat and, while the pointer is over it, its controls:
nothing else covers the desktop, light or dark, with a compositor or without one (where the window
cannot be translucent). Under the single cat the hidden control bar leaves the desktop showing, and
the list's margins and the gaps between its rows show the desktop too."""
from desktop import near
from journey_sessions import start_with_sessions


def drawn(desktop, rgb):
    return not near(rgb, desktop.background, 10)


def desktop_shows(desktop, picture, points):
    return [(x, y, picture.pixel(x, y)) for x, y in points if not near(picture.pixel(x, y), desktop.background, 8)]


def single_cat(desktop):
    desktop.move(5, 895)
    desktop.install_hooks()
    desktop.write_settings(windowSize=200)
    desktop.start_app()
    panel = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                             if (w.width, w.height) == (200, 240)), None), 20, "the single cat shows")
    desktop.wait_until(lambda: len(desktop.grab((panel.x + 50, panel.y + 50, 100, 100)).colours()) > 50, 10,
                       "the cat is drawn")
    # The hidden bar's strip, its middle and its ends, and the corners of the cat's square.
    strip = [(x, y) for x in (4, 60, 100, 140, 196) for y in (204, 217, 236)] + [(1, 1), (198, 1), (1, 198)]
    wrong = desktop_shows(desktop, desktop.grab(panel), strip)
    desktop.save("single-%d" % desktop.background[0], panel)
    desktop.check(not wrong, "under the single cat the window covers the desktop: %s" % wrong[:4])

    desktop.move(panel.x + 100, panel.y + 100)
    desktop.wait_until(lambda: drawn(desktop, desktop.grab(panel).pixel(100, 217)), 10, "the control bar shows")
    wrong = desktop_shows(desktop, desktop.grab(panel), [(4, 217), (196, 217), (100, 236)])
    desktop.save("single-hovered-%d" % desktop.background[0], panel)
    desktop.check(not wrong, "beside the control bar the window covers the desktop: %s" % wrong)


def list_rows(desktop):
    desktop.move(5, 895)
    panel = start_with_sessions(desktop, 3, 250, layout="list")
    desktop.wait_until(lambda: drawn(desktop, desktop.grab(panel).pixel(20, 22)), 10, "the list's rows show")
    picture = desktop.grab(panel)
    rows = [y for y in range(0, 114) if drawn(desktop, picture.pixel(20, y))]
    gaps = [y for y in range(rows[0], rows[-1]) if y not in rows]
    desktop.check(gaps, "the list's rows run into each other: %s" % rows)
    wrong = desktop_shows(desktop, picture, [(3, 3), (246, 3), (125, 3), (3, 60), (125, 151)]
                          + [(20, y) for y in gaps])
    desktop.save("list-%d" % desktop.background[0], panel)
    desktop.check(not wrong, "around the list's rows the window covers the desktop: %s" % wrong[:4])


def run(desktop):
    for background in ((40, 42, 48), (236, 236, 230)):
        desktop.set_background(background)
        for view in (single_cat, list_rows):
            view(desktop)
            desktop.reset_home()
