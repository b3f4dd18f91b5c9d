"""Connect refuses two settings files it cannot edit as they are, and says truly why: one that is
a symbolic link to itself stays that link (it is not replaced by a file of ours), and one that
holds a bare JSON value is called what it is, not "invalid JSON"."""
import os

from journey_onboarding_refused_settings import connect_to_error_screen, tree


def connect_fails(desktop, label):
    desktop.start_app()
    connect_to_error_screen(desktop, label)
    output = desktop.app_output()
    desktop.stop_app()
    return output


def run(desktop):
    claude = os.path.join(desktop.home, ".claude")
    settings = os.path.join(claude, "settings.json")

    os.makedirs(claude)
    os.symlink("settings.json", settings)
    output = connect_fails(desktop, "link-to-itself")
    desktop.check("leads back to itself" in output, "the failure does not name the link: %r" % output)
    desktop.check(os.path.islink(settings) and os.readlink(settings) == "settings.json",
                  "the link was replaced: %r" % tree(claude))

    desktop.reset_home()
    os.makedirs(claude)
    with open(settings, "wb") as out:
        out.write(b"42\n")
    output = connect_fails(desktop, "bare-value")
    desktop.check("the top level is a number, not an object" in output, "the failure does not say why: %r" % output)
    desktop.check("invalid JSON" not in output and "not valid JSON" not in output,
                  "valid JSON was called invalid: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == b"42\n", "the settings file was changed")
