"""The skin popover of the single cat opens from its skin button and closes again as desktop menus
do: on a click anywhere outside it and on Escape. Its rounded corners show the desktop behind,
whether or not a compositor runs."""

from desktop import near


def open_popover(desktop):
    panel = desktop.panel()
    # The skin button shows while the pointer is over the cat.
    desktop.move(panel.x + panel.width // 2, panel.y + panel.height // 2)
    desktop.wait_until(lambda: desktop.grab((panel.x + 12, panel.y + 12, 60, 20)).count(
        lambda rgb: max(rgb) < 90) > 100, 10, "the skin button shows")
    desktop.click(panel.x + 40, panel.y + 22)
    popover = desktop.wait_for_window("", kind="POPUP")
    desktop.wait_until(lambda: desktop.drawn_share(popover) > 0.9, 10, "the popover is drawn")
    return popover


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    for close in ("click on the desktop", "Escape", "click on the cat"):
        popover = open_popover(desktop)
        desktop.save("popover", popover)
        # The top-left corner lies over the desktop, left of the cat window.
        corner = desktop.grab(popover).pixel(1, 1)
        desktop.check(near(corner, desktop.background, 30), "the popover's corner shows %s" % (corner,))
        if close == "Escape":
            desktop.key("Escape")
        elif close == "click on the desktop":
            desktop.click(300, 700)
        else:
            panel = desktop.panel()
            desktop.click(panel.x + panel.width // 2, panel.y + panel.height // 2)
        desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 10, "the popover closes on a " + close)
    desktop.check(desktop.app_alive(), "the application ended")
