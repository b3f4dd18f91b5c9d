"""A tray that comes up after launch (a desktop panel started late) takes the menu over from the
cat window's right-click, and the right-click offers it again when the tray goes."""
import time


def menu_on_right_click(desktop):
    panel = desktop.panel()
    desktop.right_click(panel.x + panel.width // 2, panel.y + panel.height // 3)
    deadline = time.monotonic() + 2
    while time.monotonic() < deadline:
        if desktop.windows("^Purrview$", "POPUP"):
            desktop.key("Escape")
            desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 5, "the menu closes")
            return True
        time.sleep(0.1)
    return False


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    desktop.check(menu_on_right_click(desktop), "without a tray the cat window offers no menu")
    desktop.set_tray(True)
    desktop.wait_until(lambda: not menu_on_right_click(desktop), 15, "the tray takes the menu over")
    desktop.set_tray(False)
    desktop.wait_until(lambda: menu_on_right_click(desktop), 15, "the cat window offers the menu again")
    desktop.check(desktop.app_alive(), "the application ended")
