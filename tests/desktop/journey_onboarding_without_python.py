"""Claude Code runs the hook with python3. On a desktop where the PATH has none, the hooks that are
in place are not called connected: the setup window opens, and Connect ends on its error screen,
which says what is missing and how to get it, instead of "Connected!"."""
import os

from journey_onboarding_refused_settings import button_rows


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
    setup = desktop.wait_for_window("^Purrview Setup$")
    top, bottom = desktop.wait_until(lambda: button_rows(desktop, setup), 20, "the setup window shows its button")
    desktop.save("welcome", setup)

    desktop.click(setup.x + setup.width // 2, setup.y + (top + bottom) // 2)
    # The error screen's "Try Again" sits higher than the welcome and success screens' buttons.
    desktop.wait_until(lambda: (button_rows(desktop, setup) or (top, bottom))[0] <= top - 20, 20,
                       "the setup window shows its error screen")
    desktop.save("error", setup)

    output = desktop.app_output()
    desktop.check("python3 was not found on your PATH" in output and "sudo apt install python3" in output,
                  "the failure does not say what is missing and how to get it: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == before, "the settings file was changed")
