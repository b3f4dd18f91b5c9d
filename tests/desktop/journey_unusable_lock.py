"""A folder stands where the one-copy lock file belongs: the program still starts and says which
file it could not use; a second start then finds the running copy and shows its window."""
import os


def run(desktop):
    lock = os.path.join(desktop.env["XDG_RUNTIME_DIR"], "purrview.lock")
    os.makedirs(lock)
    desktop.install_hooks()
    desktop.start_app()
    panel = desktop.panel()
    desktop.wait_until(lambda: desktop.drawn_share(panel) > 0.8, 20, "the cat window is drawn")
    output = desktop.app_output()
    desktop.check("already running" not in output, "the first start claims another copy: %r" % output)
    desktop.check(lock in output, "the first start does not name the lock file: %r" % output)

    code, second = desktop.run_second_copy()
    desktop.check(code == 0 and "Purrview is already running." in second and "Its window is shown." in second,
                  "the second start said: %d %r" % (code, second))
    desktop.check(desktop.app_alive(), "the first copy ended")
