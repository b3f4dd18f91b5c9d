"""A user picks each bundled skin: in every state the cat window shows a cat of many colours that moves."""

import os
import shutil

SKINS = (
    ("Default Cat", "00000000-0000-0000-0000-000000000001"),
    ("Midnight", "00000000-0000-0000-0000-000000000002"),
    ("Snowball", "00000000-0000-0000-0000-000000000003"),
    ("Pebble", "00000000-0000-0000-0000-000000000004"),
)
# The hook event that puts the session in each state.
STATES = (("idle", "SessionStart"), ("working", "PreToolUse"), ("needs_input", "PermissionRequest"),
          ("completed", "Stop"))
# Shading, outlines and smoothed edges: a drawn cat has far more colours than an empty window.
MIN_COLOURS = 64


def run(desktop):
    sessions = os.path.join(desktop.home, ".purrview", "sessions")
    desktop.install_hooks()
    for name, skin in SKINS:
        # One session at a time, so that the one cat shown is the chosen skin's.
        shutil.rmtree(sessions, ignore_errors=True)
        desktop.write_settings(selectedSkinID=skin)
        desktop.start_app()
        panel = desktop.panel()
        for state, event in STATES:
            desktop.send_hook_event(event, session="journey-" + skin[-1])
            label = "%s %s" % (name, state)
            desktop.wait_until(lambda: len(desktop.grab(panel).colours()) >= MIN_COLOURS
                               and desktop.drawn_share(panel) > 0.8, 20, label + " is drawn")
            desktop.check(desktop.is_moving(panel), label + " does not move")
            desktop.save("%s-%s" % (name.replace(" ", "-"), state), panel)
        desktop.stop_app()
