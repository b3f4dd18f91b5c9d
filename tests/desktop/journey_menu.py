"""Every item of the right-click menu (there is no tray under Xvfb) does what it says; the windows
it opens show above the application's always-on-top windows and close again."""


def close_with(desktop, window, keys):
    # A user clicks into a window before typing to it.
    desktop.click(window.x + window.width // 2, window.y + 8)
    desktop.key(keys)
    desktop.wait_window_gone("^%s$" % window.name)


def opens_on_top(desktop, item, title):
    desktop.choose(item)
    window = desktop.wait_for_window(title)
    desktop.wait_until(lambda: desktop.top_window_at(*window.centre) == window, 10,
                       "%r shows above the other windows of the application" % title)
    return window


def first_start(desktop):
    """Before the user connects, the setup window floats on top: the dialogs must still show, and
    must not block that window or the menu."""
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    for item, title, keys in [("About Purrview", "^About Purrview$", "Escape"),
                              ("Check for Updates...", "^Check for Updates$", "Escape"),
                              ("About Purrview", "^About Purrview$", "Return"),
                              ("Check for Updates...", "^Check for Updates$", "alt+F4")]:
        dialog = opens_on_top(desktop, item, title)
        desktop.open_menu()
        desktop.key("Escape")
        desktop.wait_until(lambda: not desktop.windows(kind="POPUP"), 10, "the menu closes")
        close_with(desktop, dialog, keys)
    desktop.check(desktop.windows("^Purrview Setup$") == [setup], "the setup window went away")


def connected(desktop):
    desktop.install_hooks()
    desktop.start_app()
    for item, title in [("About Purrview", "^About Purrview$"), ("Preferences...", "^Purrview Preferences$"),
                        ("Setup Assistant...", "^Purrview Setup$"), ("Check for Updates...", "^Check for Updates$"),
                        ("Give Feedback...", "^Feedback$")]:
        close_with(desktop, opens_on_top(desktop, item, title), "alt+F4")

    desktop.choose("Recenter Window")
    desktop.wait_until(lambda: abs(desktop.panel().centre[0] - 720) <= 2, 10, "the cat window is in the middle")

    desktop.choose("Quit Purrview")
    desktop.wait_until(lambda: not desktop.app_alive(), 10, "the application quits")
    desktop.check(desktop.app.returncode == 0, "the application quit with %d" % desktop.app.returncode)


def run(desktop):
    first_start(desktop)
    desktop.stop_app()
    connected(desktop)
