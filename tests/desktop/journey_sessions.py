"""Sessions known at start show side by side: the bar opens inside the screen with every cat
reachable, and a bar wider than the screen scrolls under an ordinary (vertical) wheel, also far
beyond the cats shown at start (which are the only ones made then)."""
import uuid

EVENTS = ["PreToolUse", "PermissionRequest", "SessionStart", "Stop"]


def start_with_sessions(desktop, count, width, layout="horizontalBar"):
    desktop.write_settings(multiInstanceEnabled=True, layoutMode=layout, windowSize=200)
    desktop.install_hooks()
    for index in range(count):
        desktop.send_hook_event(EVENTS[index % len(EVENTS)], session=str(uuid.uuid4()),
                                cwd="/home/user/project%d" % index)
    desktop.start_app()
    return desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                            if w.width == width), None), 20, "a bar %d wide shows" % width)


def offset(desktop, panel):
    """Where the tiles stand, as the left end of most gaps between them modulo the tile pitch (208):
    it changes when the bar scrolls, whatever the cats do (a cat's bubble may cover a gap)."""
    ends = [x % 208 for x in gaps(desktop, panel)]
    return max(set(ends), key=ends.count) if len(ends) >= 4 else None


def gaps(desktop, panel):
    """The columns of the bar where the panel's own background shows between tiles, top to bottom
    of the tiles."""
    whole = desktop.grab(panel)
    # Below the tiles, beside the toolbar: the panel's background, wherever the bar has scrolled.
    paper = whole.pixel(20, 214)
    picture = whole.crop(0, 20, panel.width, 160)
    columns = [x for x in range(8, picture.width)
               if all(abs(sum(picture.pixel(x, y)) - sum(paper)) <= 6 for y in range(0, picture.height, 8))]
    return [x for x in columns if x - 1 not in columns]


def run(desktop):
    bar = start_with_sessions(desktop, 3, 640)
    desktop.check(bar.height == 256, "the bar of three is %r" % bar)
    desktop.check(bar.x >= 0 and bar.x + bar.width <= 1440 and bar.y >= 0 and bar.y + bar.height <= 900,
                  "the bar of three reaches off the screen: %r" % bar)
    desktop.save("three", bar)
    desktop.stop_app()

    desktop.reset_home()
    bar = start_with_sessions(desktop, 8, 1440)
    # Over a cat, wherever the bar scrolls here: where nothing composites, the gaps between the
    # cats are not the window's, and the wheel there reaches the desktop.
    desktop.check(bar.x == 0, "a bar of eight fills the screen's width: %r" % bar)
    # Once the tiles have come in, the bar shows its start: gaps at multiples of the tile pitch.
    desktop.move(bar.x + 400, bar.y + 100)
    desktop.wait_until(lambda: offset(desktop, bar) == 0, 15, "the tiles are drawn at the bar's start")
    desktop.wheel(bar.x + 400, bar.y + 100, 5, times=6)
    desktop.wait_until(lambda: offset(desktop, bar) not in (None, 0), 15, "the bar scrolls under the wheel")
    desktop.wheel(bar.x + 400, bar.y + 100, 4, times=12)
    desktop.wait_until(lambda: offset(desktop, bar) == 0, 15, "the bar scrolls back under the wheel")

    desktop.reset_home()
    bar = start_with_sessions(desktop, 40, 1440)
    desktop.move(bar.x + 400, bar.y + 100)
    desktop.wait_until(lambda: offset(desktop, bar) == 0, 15, "the tiles of forty are drawn at the bar's start")
    # Thousands of points along: the tiles there are made as they come into view, and drawn.
    desktop.wheel(bar.x + 400, bar.y + 100, 5, times=60)
    desktop.wait_until(lambda: offset(desktop, bar) not in (None, 0), 15, "the tiles far along the bar are drawn")
    desktop.save("forty-scrolled", bar)
