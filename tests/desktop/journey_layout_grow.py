"""Switching the session layout from the list to the bar through the toolbar, with the window in
the middle of the screen: every frame on screen shows either the whole list or the whole bar, never
the bar inside the list's window nor a bar half drawn, with a compositor or without one."""
import threading
import time
import uuid

from desktop import near
from journey_layout_switch import grab_rapidly
from journey_sessions import EVENTS

# Three sessions at size 200: the list is 250 x 154, the bar 640 x 256.
LIST, BAR = (250, 154), (640, 256)
# The list's toolbar offers the bar first: its button left of the toolbar's middle.
BAR_BUTTON = (94, 131)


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


def start_list(desktop):
    desktop.write_settings(multiInstanceEnabled=True, layoutMode="list", windowSize=200, windowPositionX=300,
                           windowPositionY=200)
    desktop.install_hooks()
    for index in range(3):
        desktop.send_hook_event(EVENTS[index], session=str(uuid.uuid4()), cwd="/home/user/project%d" % index)
    desktop.start_app()
    return desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                            if (w.width, w.height) == LIST), None), 20, "the list shows")


def run(desktop):
    panel = start_list(desktop)
    area = (panel.x, panel.y) + BAR
    # Over a row, the toolbar shows: its selected list button white, right of the bar button.
    desktop.move(panel.x + 125, panel.y + 20)
    desktop.wait_until(lambda: sum(desktop.grab(panel).pixel(124, 131)) > 600, 10, "the toolbar shows")
    desktop.move(panel.x + BAR_BUTTON[0], panel.y + BAR_BUTTON[1])
    before = desktop.grab(area)
    stop, frames = threading.Event(), []
    grabber = threading.Thread(target=lambda: frames.extend(grab_rapidly(desktop, area, stop)))
    grabber.start()
    try:
        time.sleep(0.05)
        desktop.click(panel.x + BAR_BUTTON[0], panel.y + BAR_BUTTON[1])
        desktop.wait_until(lambda: (desktop.panel().width, desktop.panel().height) == BAR, 10,
                           "the window takes the bar's size")
        time.sleep(1)
    finally:
        stop.set()
        grabber.join()
    after = desktop.grab(area)
    desktop.save("bar", area)
    wrong = [index for index, picture in enumerate(frames)
             if min(unexplained(picture, before, desktop.background, desktop.composited),
                    unexplained(picture, after, desktop.background, desktop.composited)) > 0.2]
    if wrong:
        frames[wrong[0]].save_png("%s/%s-half-made.png" % (desktop.artefacts, desktop.name))
    desktop.check(not wrong, "%d of %d frames show a half-made layout" % (len(wrong), len(frames)))
