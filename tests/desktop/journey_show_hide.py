"""Without a tray, Show/Hide hides the cat window; starting Purrview again brings it back. A lock
file left from elsewhere does not keep the application from starting."""
import os


def run(desktop):
    desktop.install_hooks()
    # What an older version, a crash or another machine sharing the home may leave behind.
    with open(os.path.join(desktop.env["XDG_RUNTIME_DIR"], "purrview.lock"), "w", encoding="utf-8") as lock:
        lock.write("4242\npurrview\nanother-machine\n")
    desktop.start_app()
    panel = desktop.panel()

    desktop.choose("Show/Hide Window")
    desktop.wait_window_gone("^Purrview$")

    code, output = desktop.run_second_copy()
    desktop.check(code == 0 and "Purrview is already running." in output, "second start said: %r" % output)
    shown = desktop.panel()
    desktop.check((shown.x, shown.y) == (panel.x, panel.y), "the window came back elsewhere: %r" % shown)
    desktop.check(desktop.app_alive(), "the running copy ended")

    desktop.choose("Show/Hide Window")
    desktop.wait_window_gone("^Purrview$")
    desktop.run_second_copy()
    desktop.panel()
