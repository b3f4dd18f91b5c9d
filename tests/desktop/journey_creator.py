"""The skin creator, opened from the preferences: its file dialog opens (a QML module that only the
dialog loads was once missing, and the click crashed the application); a file of the wrong kind
dragged from another program is refused with a line saying why and leaves no hover colour
behind, one of the right kind is taken; and while the creator is open the cat window's menu still
works: the creator blocks only the preferences window."""
import contextlib
import itertools
import os
import subprocess

# Places in the creator (600 x 700) and the preferences window (500 x 400), in window coordinates.
SKINS_TAB = (139, 28)
CREATE_BUTTON = (250, 158)
IDLE_ZONE = (16, 411, 568, 80)


def open_skins_tab(desktop):
    """Opens the preferences from the menu on their Skins tab; returns the window once the tab's
    Create Custom Skin button shows."""
    desktop.choose("Preferences...")
    preferences = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(preferences) > 0.9, 10, "the preferences are drawn")
    desktop.click(preferences.x + SKINS_TAB[0], preferences.y + SKINS_TAB[1])
    button = (preferences.x + CREATE_BUTTON[0] - 40, preferences.y + CREATE_BUTTON[1] - 5, 80, 10)
    desktop.wait_until(lambda: desktop.grab(button).count(lambda rgb: rgb[2] > 200 and rgb[0] < 60) > 100, 10,
                       "the skins tab shows its Create Custom Skin button")
    return preferences


def open_creator(desktop):
    preferences = open_skins_tab(desktop)
    desktop.click(preferences.x + CREATE_BUTTON[0], preferences.y + CREATE_BUTTON[1])
    creator = desktop.wait_for_window("^Create Custom Skin$")
    desktop.wait_until(lambda: desktop.drawn_share(creator) > 0.9, 10, "the creator is drawn")
    return creator


def idle_zone(creator):
    return (creator.x + IDLE_ZONE[0], creator.y + IDLE_ZONE[1], IDLE_ZONE[2], IDLE_ZONE[3])


def empty_zone(desktop, creator):
    """The idle tile's zone without a file and without hover (once a hover's colour has faded)."""
    desktop.move(creator.x + 300, creator.y + 30)
    return desktop.wait_still(idle_zone(creator))


def file_dialog_opens(desktop, creator, empty):
    zone = idle_zone(creator)
    desktop.click(zone[0] + zone[2] // 2, zone[1] + zone[3] // 2)
    # The dialog is drawn inside the creator, over the tile.
    desktop.wait_until(lambda: not desktop.app_alive() or desktop.grab(zone).difference(empty) > 0.2, 10,
                       "the file dialog shows over the tile")
    desktop.check(desktop.app_alive(), "the application ended when the file dialog opened")
    desktop.save("file-dialog", creator)
    desktop.key("Escape")
    desktop.move(creator.x + 300, creator.y + 30)
    desktop.wait_until(lambda: desktop.grab(zone).difference(empty) < 0.01, 10, "the file dialog closes")


def drag_onto(desktop, target, over):
    """Drags from the drag source to `target` and lets go there, once the source's drag has begun
    and `over` says the target shows the drag over it (a drop let go before the target has answered
    the drag is no drop at all)."""
    desktop.move(100, 100)
    desktop.run(["xdotool", "mousedown", "1"], check=True)
    desktop.wait_until(lambda: desktop.grab((100, 100, 1, 1)).pixel(0, 0) == (255, 255, 0), 10,
                       "the drag begins")
    for step in range(1, 21):
        desktop.move(100 + (target[0] - 100) * step // 20, 100 + (target[1] - 100) * step // 20)
    # The source tells the target of a move only once the target has answered the one before: on a
    # busy machine the last moves of a quick drag go untold, and the target still places the drag
    # short of where the pointer rests. A hand never holds quite still: the pointer wavers by a
    # point until the target shows the drag.
    wavers = itertools.cycle((target, (target[0] + 1, target[1])))

    def shown():
        if over():
            return True
        desktop.move(*next(wavers))
        return False

    desktop.wait_until(shown, 10, "the target shows the drag over it")
    desktop.run(["xdotool", "mouseup", "1"], check=True)


@contextlib.contextmanager
def drag_source(desktop, path):
    """Another program that drags `path`, open for as long as the block runs, as a file manager
    stays open after a drop."""
    source = subprocess.Popen([os.environ["PURRVIEW_DRAG_SOURCE"], path], env=desktop.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        desktop.wait_until(lambda: desktop.grab((100, 100, 1, 1)).pixel(0, 0) == (255, 0, 255), 10,
                           "the drag source shows")
        yield
    finally:
        source.terminate()
        source.wait()
        desktop.wait_until(lambda: desktop.grab((100, 100, 1, 1)).pixel(0, 0) != (255, 0, 255), 10,
                           "the drag source is gone")


def drops(desktop, creator, empty):
    zone = idle_zone(creator)
    centre = (zone[0] + zone[2] // 2, zone[1] + zone[3] // 2)
    refusal = (zone[0], zone[1] + zone[3] + 4, zone[2], 18)
    wrong = os.path.join(desktop.home, "cat.json")
    with open(wrong, "w", encoding="utf-8") as out:
        out.write("{}")
    hovered = lambda: desktop.grab(zone).difference(empty) > 0.05
    with drag_source(desktop, wrong):
        drag_onto(desktop, centre, hovered)
        desktop.wait_until(lambda: desktop.grab(refusal).count(lambda rgb: rgb[0] > 180 and rgb[1] < 90) > 20, 10,
                           "a red line under the tile says why the file was refused")
        desktop.save("refused-drop", creator)
        # One quick move off the tile: the drag held the pointer, so the zone was never told it left.
        desktop.move(creator.x + 300, creator.y + 30)
        desktop.wait_until(lambda: desktop.grab(zone).difference(empty) < 0.01, 10,
                           "the refused tile shows no hover colour once the pointer has left")

    fitting = os.path.join(desktop.home, "cat.mp4")
    with open(fitting, "wb") as out:
        out.write(b"\0" * 64)
    with drag_source(desktop, fitting):
        drag_onto(desktop, centre, hovered)
        # The chosen file's row: a green check mark where the empty zone shows its invitation.
        desktop.wait_until(lambda: desktop.grab(zone).count(lambda rgb: rgb[1] > 150 and rgb[0] < 100
                                                            and rgb[2] < 120) > 50,
                           10, "the tile takes the fitting file")
        desktop.save("taken-drop", creator)


def cat_menu_stays_usable(desktop, creator):
    dialog_title = "^About Purrview$"
    desktop.choose("About Purrview")
    about = desktop.wait_for_window(dialog_title)
    desktop.click(about.x + about.width // 2, about.y + 8)
    desktop.key("Escape")
    desktop.wait_window_gone(dialog_title)
    desktop.check(desktop.windows("^Create Custom Skin$") == [creator], "the creator went away")


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    creator = open_creator(desktop)
    empty = empty_zone(desktop, creator)
    file_dialog_opens(desktop, creator, empty)
    drops(desktop, creator, empty)
    cat_menu_stays_usable(desktop, creator)
