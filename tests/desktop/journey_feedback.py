"""In a build without a feedback service (the default), the feedback form never comes unasked: not
after a new user leaves the setup window, not at launch when the prompt is due. Asked for with
"Give Feedback...", it comes."""
import time


def stays_away(desktop, name, seconds):
    """Watches for `seconds`, longer than the prompt's delay, that no window named `name` shows."""
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        desktop.check(not desktop.windows(name), "a window named %r came unasked" % name)
        time.sleep(0.2)


def run(desktop):
    # Usage data on and the prompt due: only the missing service holds the form back.
    desktop.write_settings(analyticsEnabled=True, feedbackDontAskAgain=False)
    desktop.start_app()
    setup = desktop.wait_for_window("^Purrview Setup$")
    # Its own close button, at its top-left corner.
    desktop.click(setup.x + 26, setup.y + 26)
    desktop.wait_window_gone("^Purrview Setup$")
    stays_away(desktop, "^Feedback$", 3)

    desktop.stop_app()
    desktop.install_hooks()
    desktop.start_app()
    stays_away(desktop, "^Feedback$", 3.5)

    desktop.choose("Give Feedback...")
    form = desktop.wait_for_window("^Feedback$")
    desktop.wait_until(lambda: desktop.drawn_share(form) > 0.9, 10, "the feedback form is drawn")
    desktop.save("form-without-service", form)
