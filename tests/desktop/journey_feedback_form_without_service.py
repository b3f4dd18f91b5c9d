"""In a build without a feedback service (the default), the feedback form promises nothing that
cannot happen: below the question stands only the note that feedback cannot be sent; no subtitle
asking for feedback, no stars, no submit button and no "Ask Me Later" for a prompt that never comes."""
from desktop import near


def drawn_runs(picture):
    """The runs of rows that show anything but the form's background, as (first, last) rows."""
    background = picture.pixel(2, picture.height - 2)
    runs, start = [], None
    for y in range(picture.height + 1):
        drawn = y < picture.height and any(not near(picture.pixel(x, y), background, 12)
                                           for x in range(4, picture.width - 4))
        if drawn and start is None:
            start = y
        elif not drawn and start is not None:
            runs.append((start, y - 1))
            start = None
    return runs


def run(desktop):
    desktop.install_hooks()
    desktop.start_app()
    desktop.choose("Give Feedback...")
    form = desktop.wait_for_window("^Feedback$")
    desktop.wait_until(lambda: desktop.drawn_share(form) > 0.9, 10, "the feedback form is drawn")
    picture = desktop.grab(form)
    desktop.save("form", form)

    runs = drawn_runs(picture)
    desktop.check(len(runs) >= 2, "the form shows too little: rows %r" % runs)
    (title_top, title_bottom), (note_top, note_bottom) = runs[-2], runs[-1]
    # The note box is 108 high; the question above it is one line.
    desktop.check(100 <= note_bottom - note_top <= 116,
                  "something other than the note is the lowest thing on the form: rows %r" % runs)
    desktop.check(title_bottom - title_top < 40, "something stands between the question and the note: rows %r" % runs)
