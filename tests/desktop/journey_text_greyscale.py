"""Text over the translucent session rows is antialiased in grey: white names show no orange or blue
fringes, also where the scene graph draws with OpenGL (which would tint glyph edges per sub-pixel)."""

from journey_sessions import start_with_sessions


def coloured(rgb):
    return max(rgb) - min(rgb) > 40


def run(desktop):
    desktop.env["QSG_RHI_BACKEND"] = "opengl"
    # A neutral desktop, so that any colour in the names comes from the glyphs.
    desktop.set_background((128, 128, 128))
    rows = start_with_sessions(desktop, 3, 250, "list")
    # The three rows' names (white), right of their status dots.
    names = (rows.x + 30, rows.y + 10, 60, 80)
    desktop.wait_until(lambda: desktop.grab(names).count(lambda rgb: max(rgb) > 200) > 100, 10,
                       "the names are drawn")
    fringes = desktop.grab(names).count(coloured)
    desktop.save("names", names)
    desktop.check(fringes == 0, "%d pixels of the white names are coloured" % fringes)
