"""Every bundled skin's cat is drawn and moves, with rounded corners, under both scene graphs:
Qt Quick's software one (which the program chooses where OpenGL is a software rasteriser, as on
Xvfb) and OpenGL (asked for through the environment, which always wins)."""

import subprocess

SKINS = [("Default Cat", "00000000-0000-0000-0000-000000000001"),
         ("Snowball", "00000000-0000-0000-0000-000000000003"),
         ("Pebble", "00000000-0000-0000-0000-000000000004")]
SCENE_GRAPHS = [("software", {}), ("opengl", {"QSG_RHI_BACKEND": "opengl"})]
SIZE = 300


def cat_area(panel):
    """The cat's square: the top of the window, above its control bar."""
    return (panel.x, panel.y, SIZE, SIZE)


def similar(a, b):
    return all(abs(x - y) <= 30 for x, y in zip(a, b))


def run(desktop):
    # Where a GPU device exists the program asks the driver, in a child process, what it is; on
    # Xvfb the answer is a software rasteriser.
    probe = subprocess.run([desktop.binary], env=dict(desktop.env, PURRVIEW_PROBE_OPENGL_RENDERER="1"),
                           capture_output=True, timeout=20)
    answer = probe.stdout.decode(errors="replace")
    desktop.check(probe.returncode == 0 and ("renderer: llvmpipe" in answer or "renderer: softpipe" in answer),
                  "the renderer probe said: %r" % answer)
    desktop.install_hooks()
    software_pictures = {}
    for scene_graph, environment in SCENE_GRAPHS:
        for name, skin in SKINS:
            desktop.env.pop("QSG_RHI_BACKEND", None)
            desktop.env.update(environment)
            desktop.write_settings(selectedSkinID=skin, windowSize=SIZE)
            desktop.start_app()
            panel = desktop.panel()
            area = cat_area(panel)
            label = "%s-%s" % (name.replace(" ", ""), scene_graph)
            desktop.wait_until(lambda: len(desktop.grab(area).colours()) > 50, 20,
                               "the %s cat is drawn with many colours (%s)" % (name, scene_graph))
            desktop.check(desktop.is_moving(area), "the %s cat does not move (%s)" % (name, scene_graph))
            x, y, width, height = area
            cat = desktop.grab((x - 1, y, width + 1, height))
            # The top corners are cut round: the desktop, as seen just left of the window, shows there.
            desktop_colour = cat.pixel(0, SIZE // 2)
            for corner in ((1, 0), (SIZE, 0)):
                desktop.check(similar(cat.pixel(*corner), desktop_colour),
                              "the %s cat's corner %r is not round (%s): %r, the desktop %r"
                              % (name, corner, scene_graph, cat.pixel(*corner), desktop_colour))
            # Each scene graph shows the same cat: a picture laid out wrong (its rows sheared, its
            # colours swapped) differs from the other far more than the cat's own movement does.
            shown = desktop.grab(area)
            if name in software_pictures:
                difference = shown.difference(software_pictures[name])
                print("%s: %.2f of the pixels differ from the software scene graph's" % (label, difference))
                desktop.check(difference < 0.3, "the %s cat under %s is not the cat the software scene graph "
                              "shows: %.2f of its pixels differ" % (name, scene_graph, difference))
            software_pictures.setdefault(name, shown)
            desktop.save(label, area)
            desktop.stop_app()
