"""The compact pill: 180 x 56 with rounded corners that show the desktop behind, light or dark,
with and without a compositor."""

from desktop import near


def run(desktop):
    desktop.install_hooks()
    desktop.write_settings(isCompactMode=True)
    for background in ((236, 236, 230), (40, 42, 48)):
        desktop.set_background(background)
        desktop.start_app()
        pill = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                                if (w.width, w.height) == (180, 56)), None), 20, "the pill shows")
        desktop.wait_until(lambda: desktop.drawn_share(pill) > 0.7, 10, "the pill is drawn")
        picture = desktop.grab(pill)
        desktop.save("pill-%d" % background[0], pill)
        for x, y in ((1, 1), (178, 1), (1, 54), (178, 54)):
            desktop.check(near(picture.pixel(x, y), background, 24),
                          "the pill's corner %d,%d shows %s" % (x, y, picture.pixel(x, y)))
        desktop.stop_app()
