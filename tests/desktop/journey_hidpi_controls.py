"""At scale factors 1.5 and 2, where the software scene graph draws (as on this X server), the hover
controls and the list are drawn where they belong: the single cat's -/+/Minimize bar and the
multi-cat toolbar whole and centred in their strip, and the list's rows with their names."""
from journey_sessions import start_with_sessions


def dark(rgb):
    """The controls and the rows are black at 0.6 and more, on whatever lies behind them."""
    return sum(rgb) < 300


def dark_rows(picture, left, right, top, bottom):
    """The rows of the picture between `top` and `bottom` of which most of [left, right) is dark."""
    columns = range(left, right, 2)
    return [y for y in range(top, bottom) if sum(1 for x in columns if dark(picture.pixel(x, y))) > 0.9 * len(columns)]


def strip_fault(desktop, window, scale, strip_top, what):
    """What is wrong with the bar of a hover strip 34 high at `strip_top` (points), which is to be 30
    high and centred in the strip; None when it is right."""
    picture = desktop.grab(window)
    centre = window.width // 2
    rows = dark_rows(picture, centre - int(20 * scale), centre + int(20 * scale),
                     int((strip_top - 10) * scale), min(window.height, int((strip_top + 44) * scale)))
    if not rows:
        return "at scale %g the %s is not drawn" % (scale, what)
    height, middle = (rows[-1] - rows[0] + 1) / scale, (rows[0] + rows[-1]) / 2 / scale
    if height < 27 or height > 32 or abs(middle - (strip_top + 17)) > 2:
        return ("at scale %g the %s is drawn %.1f high around %.1f, not 30 high around %d"
                % (scale, what, height, middle, strip_top + 17))
    return None


def check_strip(desktop, window, scale, strip_top, what):
    # It fades in: wait for it to be whole, then say what is wrong with it.
    try:
        desktop.wait_until(lambda: not strip_fault(desktop, window, scale, strip_top, what), 10,
                           "the %s is drawn" % what)
    except AssertionError:
        desktop.check(False, strip_fault(desktop, window, scale, strip_top, what))


def hover(desktop, window, scale):
    desktop.move(window.x + window.width // 2, window.y + int(60 * scale))


def single_cat(desktop, scale):
    desktop.install_hooks()
    desktop.write_settings(windowSize=200)
    desktop.start_app()
    panel = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                             if w.height == int(240 * scale)), None), 20, "the single cat shows")
    hover(desktop, panel, scale)
    check_strip(desktop, panel, scale, 200, "control bar")
    desktop.save("single-%g" % scale, panel)


def toolbar(desktop, scale):
    bar = start_with_sessions(desktop, 3, int(640 * scale))
    hover(desktop, bar, scale)
    check_strip(desktop, bar, scale, 216, "toolbar")
    desktop.save("toolbar-%g" % scale, bar)


def list_rows(desktop, scale):
    """Three rows, each a dark card, down a column inside their left edge."""
    panel = start_with_sessions(desktop, 3, int(250 * scale), layout="list")

    def runs():
        picture = desktop.grab(panel)
        column = [dark(picture.pixel(int(14 * scale), y)) for y in range(int(114 * scale))]
        starts = [y for y, shown in enumerate(column) if shown and (y == 0 or not column[y - 1])]
        return [start for start in starts if all(column[start:start + int(20 * scale)])]

    desktop.wait_until(lambda: len(runs()) == 3, 15, "the list shows three rows at scale %g" % scale)
    picture = desktop.grab(panel)
    desktop.save("list-%g" % scale, panel)
    for top in runs():
        row = picture.crop(int(30 * scale), top, int(100 * scale), int(20 * scale))
        desktop.check(row.count(lambda rgb: min(rgb) > 200) > 10 * scale * scale,
                      "at scale %g the row at %d shows no name" % (scale, top))


def run(desktop):
    for view, scale in ((single_cat, 1.5), (single_cat, 2), (toolbar, 1.5), (toolbar, 2), (list_rows, 2)):
        desktop.env["QT_SCALE_FACTOR"] = "%g" % scale
        view(desktop, scale)
        desktop.reset_home()
