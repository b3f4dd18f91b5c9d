"""Claude Code runs the hook with python3. On a desktop where the PATH has none, the hooks that are
in place are not called connected: the setup window opens, and Connect ends on its error screen,
which says what is missing and how to get it, instead of "Connected!"."""
import os

from journey_onboarding_refused_settings import connect_to_error_screen


def run(desktop):
    desktop.install_hooks()
    settings = os.path.join(desktop.home, ".claude", "settings.json")
    with open(settings, "rb") as installed:
        before = installed.read()
    # Only the application's PATH lacks it: the suite's own tools still need theirs.
    path = desktop.env["PATH"]
    desktop.env["PATH"] = os.path.join(desktop.folder, "bin-without-python")
    os.makedirs(desktop.env["PATH"])
    desktop.start_app(wait=False)
    desktop.env["PATH"] = path
    # As long as any start may take on a busy machine, before the setup window's own wait.
    desktop.wait_started()
    connect_to_error_screen(desktop)

    output = desktop.app_output()
    desktop.check("python3 was not found on your PATH" in output and "sudo apt install python3" in output,
                  "the failure does not say what is missing and how to get it: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == before, "the settings file was changed")
