"""The cat window is on every workspace and out of the taskbar, the pager and the window switcher,
from the start and after every Show/Hide (window managers drop what a window asked for when it is
hidden); the program's other windows carry its icon, which taskbars and switchers show."""
import re

from journey_creator import open_creator

ALL_DESKTOPS = 0xFFFFFFFF


def panel_presence(desktop, panel, when):
    properties = desktop.run(["xprop", "-id", hex(panel.id), "_NET_WM_DESKTOP", "_NET_WM_STATE"])
    desktop.check("_NET_WM_DESKTOP(CARDINAL) = %d" % ALL_DESKTOPS in properties,
                  "%s, the cat window is not on every workspace: %s" % (when, properties))
    for state in ("_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER", "_NET_WM_STATE_ABOVE"):
        desktop.check(state in properties, "%s, the cat window lacks %s: %s" % (when, state, properties))
    # Window switchers (openbox's and fluxbox's Alt+Tab) list every window that can be focused
    # somehow: by taking keyboard input, or by being offered the focus.
    focus = desktop.run(["xprop", "-id", hex(panel.id), "WM_HINTS", "WM_PROTOCOLS"])
    desktop.check("accepts input or input focus: False" in focus and "WM_TAKE_FOCUS" not in focus,
                  "%s, the cat window can be chosen in a window switcher: %s" % (when, focus))


def switcher_height(desktop):
    """Holds Alt and presses Tab, as a user switching windows does, and returns the height of the
    list that openbox's window switcher shows meanwhile: one row per window it offers."""
    def shown():
        for line in desktop.run(["xwininfo", "-root", "-children"]).splitlines():
            match = re.match(r'\s+(0x[0-9a-f]+) .*"OPENBOX_FOCUS_CYCLE_POPUP"', line)
            if match:
                info = desktop.run(["xwininfo", "-id", match.group(1)])
                if "IsViewable" in info:
                    return int(re.search(r"Height:\s+(\d+)", info).group(1))
        return None

    # A busy window manager may let a press go by: as a user would, let go of Alt and press again.
    for attempt in range(3):
        desktop.run(["xdotool", "keydown", "alt", "key", "Tab"], check=True)
        try:
            return desktop.wait_until(shown, 5, "the window switcher shows")
        except AssertionError:
            if attempt == 2:
                raise
        finally:
            desktop.run(["xdotool", "keyup", "alt"], check=True)
            desktop.wait_until(lambda: not shown(), 5, "the window switcher is gone")


def icon(desktop, window):
    """The first picture of the window's icon: (width, height, ARGB values), or None."""
    text = desktop.run(["xprop", "-id", hex(window.id), "-f", "_NET_WM_ICON", "32c", "_NET_WM_ICON"])
    values = [int(value) for value in re.findall(r"\d+", text.partition("=")[2])]
    if len(values) < 2 or len(values) < 2 + values[0] * values[1]:
        return None
    width, height = values[0], values[1]
    return width, height, values[2:2 + width * height]


def carries_program_icon(desktop, window):
    found = icon(desktop, window)
    desktop.check(found is not None, "%r carries no icon" % window)
    width, height, pixels = found
    # The program's icon: a white cat on a near-black rounded square, a green dot at its corner.
    colours = {pixel & 0xFFFFFF for pixel in pixels if pixel >> 24 == 0xFF}
    dark = any(max((c >> 16) & 255, (c >> 8) & 255, c & 255) < 48 for c in colours)
    white = any(min((c >> 16) & 255, (c >> 8) & 255, c & 255) > 230 for c in colours)
    desktop.check(dark and white, "%r carries another icon (%dx%d)" % (window, width, height))


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    panel_presence(desktop, desktop.panel(), "at the start")
    # Beside a terminal, the switcher offers the terminal alone: one row, under 70 points high.
    terminal = desktop.open_other_window("Terminal")
    desktop.wait_until(lambda: "_NET_FRAME_EXTENTS" in desktop.run(["xprop", "-id", hex(terminal)]), 10,
                       "the window manager takes the terminal")
    # Once it has handed the terminal the focus, it has done with the new window.
    desktop.wait_until(lambda: desktop.run(["xprop", "-root", "_NET_ACTIVE_WINDOW"]).split()[-1:] == ["0x%x" % terminal],
                       10, "the window manager focuses the terminal")
    height = switcher_height(desktop)
    desktop.check(height < 70, "the window switcher offers the cat window too (%d high)" % height)
    for attempt in range(2):
        desktop.choose("Show/Hide Window")
        desktop.wait_window_gone("^Purrview$")
        desktop.run_second_copy()
        panel_presence(desktop, desktop.panel(), "after Show/Hide %d" % (attempt + 1))

    carries_program_icon(desktop, open_creator(desktop))
    carries_program_icon(desktop, desktop.wait_for_window("^Purrview Preferences$"))
    desktop.choose("Give Feedback...")
    carries_program_icon(desktop, desktop.wait_for_window("^Feedback$"))
    desktop.choose("Setup Assistant...")
    carries_program_icon(desktop, desktop.wait_for_window("^Purrview Setup$"))
