"""Session names can be read: in a bar of sessions in every state, over the bundled cats, each name
over its tile's bottom edge stands out from what lies right around its letters, on a dark and on
a light desktop."""
import uuid

# The bundled skins' accent colours, in which the names are written.
ACCENTS = [(0xF2, 0x9A, 0x3A), (0xA2, 0x9B, 0xFE), (0x5D, 0xAD, 0xE2), (0x8E, 0x9A, 0xAF)]
# One session in each state: working, needs input, idle, completed.
EVENTS = ["PreToolUse", "PermissionRequest", "SessionStart", "Stop"]
SIZE, PITCH = 200, 208


def luminance(rgb):
    def linear(channel):
        channel /= 255
        return channel / 12.92 if channel <= 0.04045 else ((channel + 0.055) / 1.055) ** 2.4
    red, green, blue = (linear(channel) for channel in rgb)
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue


def contrast(one, other):
    light, dark = sorted((luminance(one), luminance(other)), reverse=True)
    return (light + 0.05) / (dark + 0.05)


def lettering(rgb):
    return any(all(abs(a - b) <= 40 for a, b in zip(rgb, accent)) for accent in ACCENTS)


def name_contrast(picture, index):
    """The contrast between the letters in the middle of a tile's name and what lies around them
    there, or None when no letters show."""
    centre = 8 + index * PITCH + SIZE // 2
    area = picture.crop(centre - 15, 8 + SIZE - 16, 30, 10)
    pixels = [area.pixel(x, y) for y in range(area.height) for x in range(area.width)]
    letters = sorted((rgb for rgb in pixels if lettering(rgb)), key=luminance)
    around = sorted((rgb for rgb in pixels if not lettering(rgb)), key=luminance)
    if len(letters) < 10 or len(around) < 10:
        return None
    return contrast(letters[len(letters) // 2], around[len(around) // 2])


def cat_and_name_drawn(picture, index):
    cat = picture.crop(8 + index * PITCH + SIZE // 2 - 20, 8 + SIZE // 2 - 20, 40, 40)
    return len(cat.colours()) > 20 and name_contrast(picture, index)


def run(desktop):
    for background, shift in (((40, 42, 48), 0), ((236, 236, 230), 1)):
        desktop.set_background(background)
        desktop.write_settings(multiInstanceEnabled=True, layoutMode="horizontalBar", windowSize=SIZE)
        desktop.install_hooks()
        for index in range(len(EVENTS)):
            desktop.send_hook_event(EVENTS[(index + shift) % len(EVENTS)], session=str(uuid.uuid4()),
                                    cwd="/home/user/project%d" % index)
        desktop.start_app()
        bar = desktop.wait_until(lambda: next((w for w in desktop.windows("^Purrview$", "UTILITY")
                                               if w.width == 16 + PITCH * len(EVENTS)), None), 20, "the bar shows")
        desktop.wait_until(lambda: all(cat_and_name_drawn(desktop.grab(bar), index) for index in range(len(EVENTS))),
                           15, "every cat and its name show")
        picture = desktop.grab(bar)
        desktop.save("names-%d" % background[0], bar)
        ratios = [name_contrast(picture, index) for index in range(len(EVENTS))]
        desktop.check(min(ratios) >= 3, "on the desktop of %s the names stand out from the cats only %s:1"
                      % (background, ", ".join("%.1f" % ratio for ratio in ratios)))
        desktop.reset_home()
