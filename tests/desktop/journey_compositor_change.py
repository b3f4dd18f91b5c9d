"""A compositor that stops or starts while Purrview runs: the cat window and the setup window keep
their rounded corners over the desktop, the cat window never turns into a black box, the cat stays
where it was and goes on moving, and with a compositor the window is see-through again around the
cat."""
from desktop import near

from journey_onboarding import corners_show_desktop


def black_share(desktop, window):
    picture = desktop.grab(window)
    return picture.count(lambda rgb: sum(rgb) < 40) / max(1, picture.width * picture.height)


def looks_right(desktop, setup, composited, place):
    """Waits until both windows show their corners as the desktop, the cat window is no black box
    and shows its cat moving at `place`; with a compositor, the strip of the hidden toolbar under
    the cat shows the desktop too."""
    panel = desktop.panel()
    cat = (panel.x + 20, panel.y + 20, 160, 160)

    def shown():
        if (panel.x, panel.y) != place or desktop.drawn_share(cat) < 0.9:
            return False
        if black_share(desktop, panel) > 0.25:
            return False
        for window in (panel, setup):
            picture = desktop.grab(window)
            if not near(picture.pixel(1, 1), desktop.background, 30):
                return False
        if composited:
            strip = desktop.grab((panel.x + 30, panel.y + panel.height - 30, panel.width - 60, 20))
            return strip.count(lambda rgb: near(rgb, desktop.background, 30)) > 0.9 * strip.width * strip.height
        return True

    state = "with" if composited else "without"
    desktop.wait_until(shown, 15, "the windows look right %s a compositor" % state)
    desktop.check(desktop.is_moving(cat), "the cat moves %s a compositor" % state)
    corners_show_desktop(desktop, setup)
    desktop.save("%s-compositor" % state, panel)


def run(desktop):
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    panel = desktop.panel()
    # Away from both windows: the cat's toolbar stays hidden.
    desktop.move(5, 895)
    desktop.wait_until(lambda: desktop.drawn_share(setup) > 0.9, 10, "the setup window is drawn")
    composited = desktop.composited
    place = (panel.x, panel.y)
    looks_right(desktop, setup, composited, place)
    for _ in range(2):
        if composited:
            desktop.stop_compositor()
        else:
            desktop.start_compositor()
        composited = not composited
        looks_right(desktop, setup, composited, place)
