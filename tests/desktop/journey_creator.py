"""The skin creator, opened from the preferences: its file dialog opens (a QML module that only the
dialog loads was once missing, and the click crashed the application), and while the creator is
open the cat window's menu still works: the creator blocks only the preferences window."""

# Places in the creator (600 x 700) and the preferences window (500 x 400), in window coordinates.
SKINS_TAB = (139, 28)
CREATE_BUTTON = (250, 158)
IDLE_ZONE = (16, 411, 568, 80)


def open_creator(desktop):
    desktop.choose("Preferences...")
    preferences = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(preferences) > 0.9, 10, "the preferences are drawn")
    desktop.click(preferences.x + SKINS_TAB[0], preferences.y + SKINS_TAB[1])
    button = (preferences.x + CREATE_BUTTON[0] - 40, preferences.y + CREATE_BUTTON[1] - 5, 80, 10)
    desktop.wait_until(lambda: desktop.grab(button).count(lambda rgb: rgb[2] > 200 and rgb[0] < 60) > 100, 10,
                       "the skins tab shows its Create Custom Skin button")
    desktop.click(preferences.x + CREATE_BUTTON[0], preferences.y + CREATE_BUTTON[1])
    creator = desktop.wait_for_window("^Create Custom Skin$")
    desktop.wait_until(lambda: desktop.drawn_share(creator) > 0.9, 10, "the creator is drawn")
    return creator


def file_dialog_opens(desktop, creator):
    zone = (creator.x + IDLE_ZONE[0], creator.y + IDLE_ZONE[1], IDLE_ZONE[2], IDLE_ZONE[3])
    # Away from the zone first, so that its picture is the one without hover.
    desktop.move(creator.x + 300, creator.y + 30)
    empty = desktop.grab(zone)
    desktop.click(zone[0] + zone[2] // 2, zone[1] + zone[3] // 2)
    # The dialog is drawn inside the creator, over the tile.
    desktop.wait_until(lambda: not desktop.app_alive() or desktop.grab(zone).difference(empty) > 0.2, 10,
                       "the file dialog shows over the tile")
    desktop.check(desktop.app_alive(), "the application ended when the file dialog opened")
    desktop.save("file-dialog", creator)
    desktop.key("Escape")
    desktop.move(creator.x + 300, creator.y + 30)
    desktop.wait_until(lambda: desktop.grab(zone).difference(empty) < 0.02, 10, "the file dialog closes")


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
    file_dialog_opens(desktop, creator)
    cat_menu_stays_usable(desktop, creator)
