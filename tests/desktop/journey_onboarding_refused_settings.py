"""A new user whose Claude Code settings name a hook event twice presses Connect in the setup
window: the window moves to its error screen, which says what is wrong and where instead of
calling the file invalid JSON, and Claude Code's folder stays exactly as it was."""
import os

from desktop import near

# As a user has it after merging two snippets by hand: "Stop" appears twice in "hooks".
SETTINGS = b"""{
  "model": "claude-sonnet-4-5",
  "permissions": {"allow": ["Bash(git diff:*)"]},
  "hooks": {
    "Stop": [{"hooks": [{"type": "command", "command": "~/.claude/first.sh"}]}],
    "Stop": [{"hooks": [{"type": "command", "command": "~/.claude/second.sh"}]}]
  }
}
"""
ORANGE = (0xE8, 0x74, 0x3B)


def tree(folder):
    return sorted(os.path.relpath(os.path.join(root, name), folder)
                  for root, folders, files in os.walk(folder) for name in folders + files)


def button_rows(desktop, window):
    """The first and last row of the primary button: a tall run of orange rows in a column left of
    its label (the button spans the window's width but for a margin of 32)."""
    column = desktop.grab((window.x + 60, window.y, 1, window.height))
    runs, start = [], None
    for y in range(column.height + 1):
        orange = y < column.height and near(column.pixel(0, y), ORANGE)
        if orange and start is None:
            start = y
        elif not orange and start is not None:
            runs.append((start, y - 1))
            start = None
    tall = [run for run in runs if run[1] - run[0] >= 40]
    return tall[-1] if tall else None


def connect_to_error_screen(desktop, label="error"):
    """Presses Connect in the setup window and waits for its error screen, whose "Try Again" sits
    higher than the welcome screen's button, above the manual-setup link."""
    setup = desktop.wait_for_window("^Purrview Setup$")
    top, bottom = desktop.wait_until(lambda: button_rows(desktop, setup), 20, "the setup window shows its Connect button")
    desktop.save("welcome", setup)
    desktop.click(setup.x + setup.width // 2, setup.y + (top + bottom) // 2)
    desktop.wait_until(lambda: (button_rows(desktop, setup) or (top, bottom))[0] <= top - 20, 20,
                       "the setup window shows its error screen (%s)" % label)
    desktop.save(label, setup)

def run(desktop):
    claude = os.path.join(desktop.home, ".claude")
    os.makedirs(claude)
    settings = os.path.join(claude, "settings.json")
    with open(settings, "wb") as out:
        out.write(SETTINGS)
    before = tree(claude)

    desktop.start_app()
    connect_to_error_screen(desktop)

    output = desktop.app_output()
    desktop.check('names a key twice ("Stop" in .hooks, again at line 6' in output,
                  "the failure does not name the repeated key: %r" % output)
    desktop.check("invalid JSON" not in output, "a valid file was called invalid JSON: %r" % output)
    with open(settings, "rb") as kept:
        desktop.check(kept.read() == SETTINGS, "the settings file was changed")
    desktop.check(tree(claude) == before, "the refused install left files behind: %r" % tree(claude))
