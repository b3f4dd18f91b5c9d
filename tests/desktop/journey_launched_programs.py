"""On a Wayland desktop with XWayland the program runs on X11, and draws its text antialiased in
grey; the programs it starts (here the document viewer behind "View Full Instructions" of the
preferences) get neither choice, only the user's environment."""
import os
import stat

from desktop import near

BLUE = (0, 122, 255)
# What the program chooses for itself alone.
OWN_CHOICES = ("QT_QPA_PLATFORM", "QSG_DISTANCEFIELD_ANTIALIASING")


def fake_opener(desktop):
    """An xdg-open first on the PATH that writes what it was given and its environment."""
    folder = os.path.join(desktop.folder, "bin")
    os.makedirs(folder)
    opener = os.path.join(folder, "xdg-open")
    record = os.path.join(desktop.folder, "opened")
    with open(opener, "w", encoding="utf-8") as script:
        script.write('#!/bin/sh\n{ echo "$1"; env; } > "%s.part" && mv "%s.part" "%s"\n' % (record, record, record))
    os.chmod(opener, os.stat(opener).st_mode | stat.S_IXUSR)
    desktop.env["PATH"] = folder + os.pathsep + desktop.env["PATH"]
    return record


def lowest_link(window, picture):
    """The centre of the lowest line of link-blue text in `picture` of the window."""
    for y in range(picture.height - 1, -1, -1):
        xs = [x for x in range(picture.width) if near(picture.pixel(x, y), BLUE, 30)]
        if len(xs) >= 3:
            return window.x + (min(xs) + max(xs)) // 2, window.y + y - 3
    return None


def run(desktop):
    record = fake_opener(desktop)
    # A Wayland session beside X: the program picks XWayland for itself.
    desktop.env.pop("QT_QPA_PLATFORM")
    desktop.env["WAYLAND_DISPLAY"] = "wayland-purrview-test"
    desktop.install_hooks()
    desktop.start_app()

    desktop.choose("Preferences...")
    window = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(window) > 0.9, 10, "the preferences window is drawn")
    # The Installation tab; the dev-container help with its link is last.
    desktop.wheel(*window.centre, 5, times=40)
    # Measured once the tab has stopped scrolling, where the click will land.
    link = desktop.wait_until(lambda: lowest_link(window, desktop.wait_still(window)), 10,
                              "the instructions link is shown")
    desktop.click(*link)
    desktop.wait_until(lambda: os.path.exists(record), 20, "the instructions are opened")

    with open(record, encoding="utf-8") as opened:
        target, *environment = opened.read().splitlines()
    desktop.check(target.endswith("DEV_CONTAINERS.md"), "opened %r, not the instructions" % target)
    inherited = [line for line in environment if line.split("=", 1)[0] in OWN_CHOICES]
    desktop.check(not inherited, "the started program inherited %s" % ", ".join(inherited))
