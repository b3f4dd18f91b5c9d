"""Switching the session layout between the list and the bar through the toolbar, with the list in
the middle of the screen (the window grows to the right) and against the screen's right edge (it
grows to the left): every frame on screen shows either the whole list or the whole bar, never the
bar inside the list's window, a bar with a cat not yet drawn, nor the list out of its place, with
a compositor or without one."""
import threading
import time
import uuid

from desktop import SCREEN_WIDTH, near
from journey_layout_switch import grab_rapidly
from journey_sessions import EVENTS

# Three sessions at size 200: the list is 250 x 154, the bar 640 x 256.
LIST, BAR = (250, 154), (640, 256)
# Where the pointer shows each layout's toolbar (over a row, over a cat), a pixel of the selected
# layout button (white once the toolbar shows) and the other layout's button, in the window.
TOOLBARS = {
    LIST: {"hover": (125, 20), "selected": (124, 131), "other": (94, 131)},
    BAR: {"hover": (320, 120), "selected": (257, 233), "other": (287, 233)},
}
# The list's top-left: in the middle, and 20 from the right edge, where the bar must grow leftwards.
PLACES = [(300, 200), (SCREEN_WIDTH - LIST[0] - 20, 200)]


def unexplained(frame, layout, background, composited):
    """The share of a frame that is not `layout` faded in over what lies behind it (the desktop,
    or where nothing composites, the window's black), at the one opacity that fits the frame best.
    The layouts fade as they change: a fading layout is whole, while a layout half made, or cut by
    a window of the other's size, shows parts at full strength and parts not at all. The cats move,
    so a little is never explained."""
    def behind(drawn):
        return background if composited or near(drawn, background, 8) else (0, 0, 0)

    points = [(x, y) for y in range(0, frame.height, 4) for x in range(0, frame.width, 4)]
    pairs = [([a - b for a, b in zip(frame.pixel(x, y), behind(layout.pixel(x, y)))],
              [a - b for a, b in zip(layout.pixel(x, y), behind(layout.pixel(x, y)))]) for x, y in points]
    strength = sum(f * r for shown, drawn in pairs for f, r in zip(shown, drawn))
    weight = sum(r * r for _, drawn in pairs for r in drawn)
    alpha = min(1.0, max(0.0, strength / weight)) if weight else 0.0
    off = sum(1 for shown, drawn in pairs if sum(abs(f - alpha * r) for f, r in zip(shown, drawn)) > 60)
    return off / len(pairs)


def start_list(desktop, place):
    desktop.write_settings(multiInstanceEnabled=True, layoutMode="list", windowSize=200, windowPositionX=place[0],
                           windowPositionY=place[1])
    desktop.start_app()
    return desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                            if (w.x, w.y, w.width, w.height) == place + LIST), None), 20,
                              "the list shows at %r" % (place,))


def switch(desktop, panel, size, area):
    """Presses the other layout's button of `panel` while grabbing `area` as fast as the X server
    allows, until a second after the window took `size`; checks every frame against the layout
    before and after. Returns the window."""
    toolbar = TOOLBARS[(panel.width, panel.height)]
    desktop.move(panel.x + toolbar["hover"][0], panel.y + toolbar["hover"][1])
    desktop.wait_until(lambda: sum(desktop.grab(panel).pixel(*toolbar["selected"])) > 600, 10, "the toolbar shows")
    button = (panel.x + toolbar["other"][0], panel.y + toolbar["other"][1])
    desktop.move(*button)
    before = desktop.grab(area)
    stop, frames = threading.Event(), []
    grabber = threading.Thread(target=lambda: frames.extend(grab_rapidly(desktop, area, stop)))
    grabber.start()
    try:
        time.sleep(0.05)
        desktop.click(*button)
        switched = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                                    if (w.width, w.height) == size), None), 10,
                                      "the window takes the size %r" % (size,))
        # The new layout fades in after the switch: the frames of that second belong to it.
        time.sleep(1)
    finally:
        stop.set()
        grabber.join()
    after = desktop.grab(area)
    label = "%dx%d-at-%d" % (size + (panel.x,))
    desktop.save(label, area)
    # A frame the X server gave twice is judged once.
    shown = [picture for index, picture in enumerate(frames) if index == 0 or picture.rgb != frames[index - 1].rgb]
    wrong = [picture for picture in shown
             if unexplained(picture, before, desktop.background, desktop.composited) > 0.2
             and unexplained(picture, after, desktop.background, desktop.composited) > 0.2]
    if wrong:
        wrong[0].save_png("%s/%s-%s-half-made.png" % (desktop.artefacts, desktop.name, label))
    desktop.check(not wrong, "switching to %r at x=%d: %d of %d frames show a half-made layout"
                  % (size, panel.x, len(wrong), len(shown)))
    return switched


def run(desktop):
    desktop.install_hooks()
    for index in range(3):
        desktop.send_hook_event(EVENTS[index], session=str(uuid.uuid4()), cwd="/home/user/project%d" % index)
    for place in PLACES:
        if desktop.app_alive():
            desktop.stop_app()
        listed = start_list(desktop, place)
        left = min(place[0], SCREEN_WIDTH - BAR[0])
        area = (left, place[1], max(place[0] + LIST[0], left + BAR[0]) - left, BAR[1])
        barred = switch(desktop, listed, BAR, area)
        desktop.check((barred.x, barred.y) == (left, place[1]), "the bar stands at %r" % ((barred.x, barred.y),))
        switch(desktop, barred, LIST, area)
