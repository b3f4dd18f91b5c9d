"""A connected user starts the application: the cat window appears on screen and the cat moves."""


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    panel = desktop.panel()
    desktop.check(panel.width >= 100 and panel.height >= 100, "the cat window is too small: %r" % panel)
    desktop.check(0 <= panel.x and panel.x + panel.width <= 1440 and 0 <= panel.y and panel.y + panel.height <= 900,
                  "the cat window is off screen: %r" % panel)
    desktop.wait_until(lambda: desktop.drawn_share(panel) > 0.8, 20, "the cat window is drawn")
    desktop.check(desktop.is_moving(panel), "the cat does not move")
    desktop.save("panel", panel)
