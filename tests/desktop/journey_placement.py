"""The cat window stays where the user put it while sessions come and go: a bar that grows past the
screen's edge moves in only as far as it must and goes back when it shrinks, a window snapped to
the right edge grows away from it and shrinks back to it, and only the user's own placement is
saved for the next start."""
import configparser

SIZE = 200
TOP_RIGHT = (1440 - SIZE - 20, 20)


def bar_width(sessions):
    return (SIZE + 8) * sessions + 16


def saved_position(desktop):
    settings = configparser.ConfigParser()
    settings.read(desktop.settings_path())
    general = settings["General"] if settings.has_section("General") else {}
    if "windowPositionX" not in general:
        return None
    return round(float(general["windowPositionX"])), round(float(general["windowPositionY"]))


def wait_frame(desktop, check, what):
    return desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY") if check(w)), None),
                              20, what)


def sessions_come_and_go(desktop, frame_for):
    """Sessions arrive one by one, then end one by one; after each the window takes `frame_for(n)`,
    a (x, y, width, height) with None for what does not matter."""
    def at(expected):
        return lambda w: all(e is None or e == v for e, v in zip(expected, (w.x, w.y, w.width, w.height)))

    counts = [1, 2, 3, 2, 1]
    for step, count in enumerate(counts):
        if step < 3 and count > 1:
            desktop.send_hook_event("PreToolUse", session="journey-%d" % count, cwd="/home/user/p%d" % count)
        elif step >= 3:
            desktop.send_hook_event("SessionEnd", session="journey-%d" % (count + 1), cwd="/home/user/p%d" % count)
        wait_frame(desktop, at(frame_for(count)), "with %d sessions the window is at %r" % (count, frame_for(count)))


def run(desktop):
    desktop.write_settings(multiInstanceEnabled=True, layoutMode="horizontalBar", windowSize=SIZE)
    desktop.install_hooks()
    desktop.send_hook_event("PreToolUse", session="journey-1", cwd="/home/user/p1")
    desktop.start_app()
    desktop.move(5, 895)

    # First start at the top-right: the bar moves left only as far as it must, and goes back.
    def top_right(count):
        width = SIZE if count == 1 else bar_width(count)
        return (min(TOP_RIGHT[0], 1440 - width), TOP_RIGHT[1], width, None)

    sessions_come_and_go(desktop, top_right)
    desktop.check(saved_position(desktop) is None, "a move to fit was saved: %r" % (saved_position(desktop),))

    # Dragged against the right edge: it snaps there and holds to it.
    panel = desktop.panel()
    desktop.drag((panel.x + 100, panel.y + 100), (panel.x + 100 + 15, panel.y + 100 + 300))
    placed = wait_frame(desktop, lambda w: w.x + w.width == 1440 and w.y > 250, "the window snaps to the right edge")
    desktop.wait_until(lambda: saved_position(desktop) == (placed.x, placed.y), 10, "the snapped place is saved")

    # Snapped to a side, the sessions stack: downwards, moved up only while the stack needs it.
    def right_edge(count):
        if count == 1:
            return (1440 - SIZE, placed.y, SIZE, SIZE + 40)
        height = count * (SIZE + 4) + 12 + 40
        return (1440 - SIZE - 16, min(placed.y, 900 - height), SIZE + 16, height)

    sessions_come_and_go(desktop, right_edge)
    desktop.check(saved_position(desktop) == (placed.x, placed.y),
                  "a move to fit was saved: %r" % (saved_position(desktop),))

    desktop.stop_app()
    desktop.start_app()
    wait_frame(desktop, lambda w: (w.x + w.width, w.y) == (1440, placed.y),
               "the next start opens against the right edge")
