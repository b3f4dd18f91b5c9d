"""Switching the session layout through the toolbar: a window that shrinks for the new layout never
shows the old layout cropped to the new size, not even for one frame."""
import threading
import time

from desktop import _Xlib, near
from journey_sessions import start_with_sessions

# Three sessions at size 200: the bar is 640 x 256, the list 250 x 154.
LIST = (250, 154)


def grab_rapidly(desktop, area, stop):
    """Screen grabs of `area` as fast as the X server gives them, on a connection of their own,
    until `stop` is set."""
    x = _Xlib(desktop.env["DISPLAY"])
    frames = []
    try:
        while not stop.is_set():
            frames.append(x.grab(*area))
    finally:
        x.close()
    return frames


def shows_old_layout_cropped(desktop, picture, before):
    """True for a grab where the window already has the list's size but still shows the bar."""
    width, height = LIST
    shrunk = all(near(picture.pixel(x, y), desktop.background, 30)
                 for x, y in ((width + 20, 40), (width + 200, height - 20), (40, height + 20)))
    return shrunk and picture.crop(8, 8, width - 16, height - 16).difference(
        before.crop(8, 8, width - 16, height - 16)) < 0.2


def run(desktop):
    bar = start_with_sessions(desktop, 3, 640)
    area = (bar.x, bar.y, bar.width, bar.height)
    # The toolbar shows while the pointer is over a cat (where nothing composites, the hidden
    # toolbar's place is not the window's); its list button is left of its centre, right of the
    # selected bar button, white.
    desktop.move(bar.x + 320, bar.y + 120)
    desktop.wait_until(lambda: sum(desktop.grab(bar).pixel(257, 233)) > 600, 10, "the toolbar shows")
    desktop.move(bar.x + 287, bar.y + 233)
    # The bar as it looks with its cats: a grab from before their first frames shows the desktop
    # where the list will be, as an undrawn list does too.
    desktop.wait_until(lambda: desktop.drawn_share((bar.x + 8, bar.y + 8, LIST[0] - 16, LIST[1] - 16)) > 0.9, 20,
                       "the bar's first cats are drawn")
    before = desktop.grab(bar)
    stop, frames = threading.Event(), []
    grabber = threading.Thread(target=lambda: frames.extend(grab_rapidly(desktop, area, stop)))
    grabber.start()
    try:
        time.sleep(0.05)
        desktop.click(bar.x + 287, bar.y + 233)
        desktop.wait_until(lambda: (desktop.panel().width, desktop.panel().height) == LIST, 10,
                           "the window takes the list's size")
        time.sleep(0.3)
    finally:
        stop.set()
        grabber.join()
    cropped = [index for index, picture in enumerate(frames) if shows_old_layout_cropped(desktop, picture, before)]
    if cropped:
        frames[cropped[0]].save_png("%s/%s-cropped.png" % (desktop.artefacts, desktop.name))
    desktop.check(not cropped, "%d of %d grabs show the bar cropped to the list's size" % (len(cropped), len(frames)))
    desktop.save("list", desktop.panel())
