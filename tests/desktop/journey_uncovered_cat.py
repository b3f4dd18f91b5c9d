"""The single cat puts its frames on the screen itself while nothing covers it. Hovering it still
shows the skin button over the playing cat, leaving it takes the button away again, and the cat
moves throughout, twice over, for a video, a GIF and a Lottie skin; a right-click on the cat still
reaches the window. A cat of a see-through window, which the scene draws, shows the desktop through
it where a compositor runs."""

SKINS = {
    "video": "00000000-0000-0000-0000-000000000001",
    "GIF": "00000000-0000-0000-0000-000000000003",
    "Lottie": "00000000-0000-0000-0000-000000000004",
}
# Inside the skin button at (8, 8) of the window: black at 0.75 behind its name.
BUTTON = (12, 12, 40, 10)


def area_of(panel, area):
    left, top, width, height = area
    return panel.x + left, panel.y + top, width, height


def dark_share(desktop, panel):
    picture = desktop.grab(area_of(panel, BUTTON))
    return picture.count(lambda rgb: sum(rgb) < 200) / (picture.width * picture.height)


def hover_twice(desktop, panel, name):
    cat = (panel.x, panel.y, 200, 200)
    away = (panel.x + 100, panel.y + 500)
    desktop.move(*away)
    desktop.wait_until(lambda: desktop.is_moving(cat, 1), 20, "the %s cat moves" % name)
    before = dark_share(desktop, panel)
    for turn in ("first", "second"):
        desktop.move(panel.x + 150, panel.y + 150)
        desktop.wait_until(lambda: dark_share(desktop, panel) > before + 0.4, 5,
                           "the skin button shows over the %s cat the %s time" % (name, turn))
        desktop.check(desktop.is_moving(cat), "the %s cat stops under the pointer" % name)
        desktop.move(*away)
        desktop.wait_until(lambda: dark_share(desktop, panel) < before + 0.1, 5,
                           "the skin button leaves the %s cat the %s time" % (name, turn))
        desktop.check(desktop.is_moving(cat), "the %s cat stops once the pointer left" % name)


def see_through(desktop):
    """The light top edge of the Default Cat's picture, at full opacity and at half."""
    edge = {}
    for opacity in (1.0, 0.5):
        desktop.write_settings(windowSize=200, selectedSkinID=SKINS["video"], windowOpacity=opacity)
        desktop.start_app()
        panel = desktop.panel()
        # Away from the cat, which the hovered view covers with its controls.
        desktop.move(panel.x + 100, panel.y + 500)
        desktop.wait_until(lambda: desktop.is_moving((panel.x, panel.y, 200, 200), 1), 20, "the cat moves")
        edge[opacity] = desktop.grab((panel.x + 100, panel.y + 10, 1, 1)).pixel(0, 0)
        desktop.stop_app()
    print("the cat's edge at full opacity %s, at half %s" % (edge[1.0], edge[0.5]))
    desktop.check(sum(abs(a - b) for a, b in zip(edge[1.0], edge[0.5])) > 60,
                  "the cat of a half see-through window shows %s, as opaque %s" % (edge[0.5], edge[1.0]))


def run(desktop):
    desktop.install_hooks()
    for name, skin in SKINS.items():
        desktop.write_settings(windowSize=200, selectedSkinID=skin)
        desktop.start_app()
        panel = desktop.panel()
        hover_twice(desktop, panel, name)
        desktop.save(name, panel)
        desktop.open_menu()
        desktop.key("Escape")
        desktop.stop_app()
    if desktop.composited:
        see_through(desktop)
