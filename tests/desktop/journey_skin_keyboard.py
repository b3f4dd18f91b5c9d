"""A custom skin made and deleted by keyboard alone: the preferences from the menu, the Skins tab
through the tab bar, the creator from its button, a name typed, the GIF format chosen, each tile's
file dialog opened with Return and its file typed in as a path, Create; then the new skin's cell
reached with Tab, Delete (Escape answers the alert as Cancel), Shift+F10 and the menu's Delete, the
alert's Delete button and Return. The skins folder of the test home and the screen show each step."""
import json
import os
import struct

from journey_preferences_keyboard import thin_blue_lines

NAME = "Keyboard Cat"


def write_gif(path, index):
    """A small animated GIF: two 8x8 frames of two colours, looping."""
    side = 8
    out = bytearray(b"GIF89a" + struct.pack("<HHBBB", side, side, 0x80, 0, 0) + bytes((255, 128, index * 60, 0, 90, 200)))
    out += b"\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00"
    for colour in range(2):
        out += b"\x21\xf9\x04\x00" + struct.pack("<H", 10) + b"\x00\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, side, side, 0)
        out += b"\x02" + sub_blocks(lzw([colour] * side * side))
    out += b"\x3b"
    with open(path, "wb") as stream:
        stream.write(out)


def lzw(pixels):
    """Codes of three bits: a clear code before every two pixels keeps the code table small."""
    codes = []
    for start in range(0, len(pixels), 2):
        codes += [4] + pixels[start:start + 2]
    codes.append(5)
    value, bits, data = 0, 0, bytearray()
    for code in codes:
        value |= code << bits
        bits += 3
        while bits >= 8:
            data.append(value & 0xFF)
            value >>= 8
            bits -= 8
    if bits:
        data.append(value & 0xFF)
    return bytes(data)


def sub_blocks(data):
    out = bytearray()
    for start in range(0, len(data), 255):
        chunk = data[start:start + 255]
        out += bytes([len(chunk)]) + chunk
    return bytes(out) + b"\x00"


def skins_folder(desktop):
    return os.path.join(desktop.env["XDG_DATA_HOME"], "Purrview", "Skins")


def custom_skins(desktop):
    """The names in the metadata of the skin folders under the test home."""
    folder = skins_folder(desktop)
    names = []
    for entry in sorted(os.listdir(folder)) if os.path.isdir(folder) else []:
        with open(os.path.join(folder, entry, "metadata.json"), encoding="utf-8") as metadata:
            names.append(json.load(metadata)["name"])
    return names


def ring_rows(desktop, window):
    """Rows holding a focus ring's edge in the window."""
    return thin_blue_lines(desktop.grab(window))


def dialog_open(desktop, creator):
    """The file dialog's wide white file list covers much of the creator."""
    return desktop.grab(creator).count(lambda rgb: rgb == (255, 255, 255)) > 80000


def dimmed(desktop, window):
    """An alert dims the window: its light background at the lower left turns grey."""
    return max(desktop.grab((window.x + 4, window.y + window.height - 6, 1, 1)).pixel(0, 0)) < 200


def wait_active(desktop, window, what):
    """Keys go to the active window: wait until the window manager has made `window` active."""
    active = lambda: desktop.run(["xdotool", "getactivewindow"]).strip()
    desktop.wait_until(lambda: active() == str(window.id), 10, what + " is the active window")


def type_text(desktop, text):
    desktop.run(["xdotool", "type", "--delay", "30", text], check=True)


def open_creator(desktop):
    desktop.choose("Preferences...")
    preferences = desktop.wait_for_window("^Purrview Preferences$")
    desktop.wait_until(lambda: desktop.drawn_share(preferences) > 0.9, 10, "the preferences are drawn")
    wait_active(desktop, preferences, "the preferences")
    # They open on the Installation tab: Tab reaches the tab bar, Left the Skins tab, Tab its button.
    desktop.key("Tab", "Left", "Tab")
    desktop.wait_until(lambda: ring_rows(desktop, preferences), 10, "Create Custom Skin shows its focus ring")
    desktop.save("create-button-focused", preferences)
    desktop.key("Return")
    creator = desktop.wait_for_window("^Create Custom Skin$")
    desktop.wait_until(lambda: desktop.drawn_share(creator) > 0.9, 10, "the creator is drawn")
    wait_active(desktop, creator, "the creator")
    return preferences, creator


def choose_file(desktop, creator, path, what):
    """Return on the focused tile opens its dialog; Ctrl+L opens the dialog's path field."""
    desktop.key("Return")
    desktop.wait_until(lambda: dialog_open(desktop, creator), 10, "the %s tile's file dialog opens" % what)
    desktop.key("ctrl+l")
    type_text(desktop, path)
    desktop.key("Return")
    desktop.wait_until(lambda: not dialog_open(desktop, creator), 10, "the %s tile's file dialog closes" % what)


def create(desktop, creator, files):
    type_text(desktop, NAME)
    # The format buttons: Video, Lottie, GIF; Space picks GIF.
    desktop.key("Tab", "Tab", "Tab", "space")
    for index, path in enumerate(files):
        # From the name's GIF button, or from the last tile's remove button, to the next tile.
        desktop.key("Tab")
        choose_file(desktop, creator, path, index)
    desktop.save("files-chosen", creator)
    desktop.key("Tab")
    desktop.wait_until(lambda: ring_rows(desktop, creator), 10, "Create shows its focus ring")
    desktop.key("Return")
    desktop.wait_window_gone("^Create Custom Skin$", timeout=60)
    desktop.check(custom_skins(desktop) == [NAME], "the skins folder holds %r" % custom_skins(desktop))


def delete(desktop, preferences):
    # Back in the preferences, the focus is on Create Custom Skin: Tab to the default skins, Tab
    # to the custom skins, where the new (current) skin's cell is the stop.
    wait_active(desktop, preferences, "the preferences, once the creator has closed,")
    before = desktop.grab(preferences)
    desktop.key("Tab", "Tab")
    desktop.wait_until(lambda: desktop.grab(preferences).difference(before) > 0.05, 10,
                       "the pane scrolls down to the custom skin")
    desktop.wait_until(lambda: ring_rows(desktop, preferences), 10, "the custom skin's cell shows its ring")
    desktop.save("custom-cell-focused", preferences)
    desktop.key("Delete")
    desktop.wait_until(lambda: dimmed(desktop, preferences), 10, "Delete asks in an alert")
    desktop.save("delete-alert", preferences)
    # Escape answers the alert alone, as Cancel: the preferences stay open, the skin stays.
    desktop.key("Escape")
    desktop.wait_until(lambda: not dimmed(desktop, preferences), 10, "Escape closes the alert")
    desktop.check(desktop.windows("^Purrview Preferences$") == [preferences], "Escape closed the preferences")
    desktop.check(custom_skins(desktop) == [NAME], "the skin went before the alert was answered")
    # The context menu from the keyboard leads to the same alert.
    before = desktop.grab(preferences)
    desktop.key("shift+F10")
    desktop.wait_until(lambda: desktop.grab(preferences).difference(before) > 0.005, 10, "Shift+F10 opens the menu")
    desktop.save("context-menu", preferences)
    desktop.key("Return")
    desktop.wait_until(lambda: dimmed(desktop, preferences), 10, "the menu's Delete asks in the alert")
    # Cancel has the focus; Tab reaches the alert's Delete, which Return presses.
    desktop.key("Tab", "Return")
    desktop.wait_until(lambda: not dimmed(desktop, preferences), 10, "the alert closes")
    desktop.wait_until(lambda: custom_skins(desktop) == [], 10, "the skin's folder is gone")
    # The keyboard stays in the pane: a cell of the default skins shows the ring.
    desktop.wait_until(lambda: ring_rows(desktop, preferences), 10, "a default skin's cell takes the focus")
    desktop.save("deleted", preferences)


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    files = []
    for index, state in enumerate(("idle", "working", "needs-input", "completed")):
        path = os.path.join(desktop.home, "%s.gif" % state)
        write_gif(path, index)
        files.append(path)
    preferences, creator = open_creator(desktop)
    create(desktop, creator, files)
    delete(desktop, preferences)
