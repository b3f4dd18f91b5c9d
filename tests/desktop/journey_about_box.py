"""Before the user connects to Claude Code, the About box shows the program's icon and no green
"connected" dot: it claims nothing of the connection."""
from desktop import near

GREEN = (0x34, 0xC7, 0x59)


def run(desktop):
    desktop.start_app()
    desktop.wait_for_window("^Purrview Setup$")
    desktop.choose("About Purrview")
    about = desktop.wait_for_window("^About Purrview$")
    desktop.wait_until(lambda: desktop.drawn_share(about) > 0.9, 10, "the About box is drawn")
    picture = desktop.grab(about)
    desktop.save("about", about)
    desktop.check(picture.count(lambda rgb: near(rgb, GREEN, 40)) == 0, "the About box shows a green dot")
    desktop.check(picture.count(lambda rgb: near(rgb, (0xE8, 0x74, 0x3B), 30)) > 100, "the About box shows no icon")
