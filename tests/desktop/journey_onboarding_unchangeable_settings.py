"""A new user whose Claude Code settings file cannot be changed presses Connect: the setup window
ends on its error screen, and the failure names the file and the command that makes it
changeable, instead of "An unexpected error occurred". The file stays as it was.

File modes do not bind the superuser, so as root the file is marked immutable instead of read-only."""
import contextlib
import os
import subprocess

from journey_onboarding_refused_settings import connect_to_error_screen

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
        connect_to_error_screen(desktop)
        desktop.stop_app()

    output = desktop.app_output()
    desktop.check("~/.claude/settings.json " + advice in output, "the failure does not say what to change: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == SETTINGS, "the settings file was changed")
