"""A tray that comes up after launch (a desktop panel started late) takes the menu over from the
cat window's right-click, and the right-click offers it again when the tray goes."""
import time

# What the application says each time it finds no tray.
NO_TRAY = "No system tray on this desktop"


def right_click_cat(desktop):
    panel = desktop.panel()
    desktop.right_click(panel.x + panel.width // 2, panel.y + panel.height // 3)


def menu_on_right_click(desktop):
    right_click_cat(desktop)
    desktop.wait_until(lambda: desktop.windows("^Purrview$", "POPUP"), 20, "the cat window's menu opens")
    desktop.key("Escape")
    desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 10, "the menu closes")


def no_menu_on_right_click(desktop):
    right_click_cat(desktop)
    # Nothing can show that a menu will not come: give it the time a menu takes to open.
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        desktop.check(not desktop.windows("^Purrview$", "POPUP"), "with a tray the cat window still offers the menu")
        time.sleep(0.1)


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    menu_on_right_click(desktop)
    desktop.set_tray(True)
    desktop.wait_until(lambda: desktop.tray_icons(), 20, "the application's icon asks the tray to dock it")
    no_menu_on_right_click(desktop)
    desktop.set_tray(False)
    desktop.wait_until(lambda: desktop.app_output().count(NO_TRAY) == 2, 20, "the application sees the tray go")
    menu_on_right_click(desktop)
    desktop.check(desktop.app_alive(), "the application ended")
