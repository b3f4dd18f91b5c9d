"""The feedback window closes on Esc, as its close button closes it, and comes again from the menu."""


def open_form(desktop):
    desktop.choose("Give Feedback...")
    form = desktop.wait_for_window("^Feedback$")
    desktop.wait_until(lambda: desktop.drawn_share(form) > 0.9, 10, "the feedback form is drawn")
    return form


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    for _ in range(2):
        open_form(desktop)
        desktop.key("Escape")
        desktop.wait_window_gone("^Feedback$")
