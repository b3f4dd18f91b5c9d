"""The compact pill: 180 x 56 with rounded corners that show the desktop behind, light or dark,
with and without a compositor; its white label reads on its status colour on either desktop."""

from desktop import near
from journey_session_names import contrast


def label_contrast(picture):
    """The label's white against the pill's colour beside it, with Needs Input's yellow."""
    paper = picture.pixel(100, 10)
    label = max((picture.pixel(x, y) for x in range(58, 140) for y in range(20, 36)), key=sum)
    return contrast(label, paper) if paper[0] > paper[2] + 40 else None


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
        desktop.send_hook_event("PermissionRequest")
        ratio = desktop.wait_until(lambda: label_contrast(desktop.grab(pill)), 10, "the pill needs input")
        desktop.save("pill-needs-input-%d" % background[0], pill)
        desktop.check(ratio >= 4.5, "on the desktop of %s the pill's label stands out only %.1f:1" % (background, ratio))
        desktop.stop_app()
