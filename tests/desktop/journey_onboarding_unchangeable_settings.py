"""A new user whose Claude Code settings file cannot be changed presses Connect: the setup window
ends on its error screen, and the failure names the file and the command that makes it
changeable, instead of "An unexpected error occurred". The file stays as it was.

File modes do not bind the superuser, so as root the file is marked immutable instead of read-only."""
import contextlib
import os
import subprocess

from journey_onboarding_refused_settings import button_rows

SETTINGS = b'{\n  "model": "opus"\n}\n'


@contextlib.contextmanager
def unchangeable(path):
    if os.geteuid() != 0:
        os.chmod(path, 0o444)
        yield "is read-only. Make it writable (chmod u+rw ~/.claude/settings.json)"
        return
    subprocess.run(["chattr", "+i", path], check=True)
    try:
        yield "is marked immutable, so Purrview cannot change it. Remove the mark (sudo chattr -i ~/.claude/settings.json)"
    finally:
        subprocess.run(["chattr", "-i", path], check=True)


def run(desktop):
    settings = os.path.join(desktop.home, ".claude", "settings.json")
    os.makedirs(os.path.dirname(settings))
    with open(settings, "wb") as out:
        out.write(SETTINGS)
    with unchangeable(settings) as advice:
        desktop.start_app()
        setup = desktop.wait_for_window("^Purrview Setup$")
        top, bottom = desktop.wait_until(lambda: button_rows(desktop, setup), 20, "the setup window shows its button")
        desktop.click(setup.x + setup.width // 2, setup.y + (top + bottom) // 2)
        # The error screen's "Try Again" sits higher than the welcome and success screens' buttons.
        desktop.wait_until(lambda: (button_rows(desktop, setup) or (top, bottom))[0] <= top - 20, 20,
                           "the setup window shows its error screen")
        desktop.save("error", setup)
        desktop.stop_app()

    output = desktop.app_output()
    desktop.check("~/.claude/settings.json " + advice in output, "the failure does not say what to change: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == SETTINGS, "the settings file was changed")
