"""What the running application costs, against gst-launch-1.0 playing the same clip, under Xvfb.

Usage: python3 bench/app_cost.py PURRVIEW HARNESS [--seconds 20] [--rounds 1] [--case idle|hidden|startup|all]
  PURRVIEW: the built program; HARNESS: bench_app_harness (the same application, able to hide it).

Every subject runs alone on one fresh Xvfb (1280x1024x24, black root, no window manager) in a fresh
HOME with the hooks installed and the feedback prompt answered (so no other window opens), the idle
status and the bundled Default Cat:
- idle: the application showing the idle cat in its 200x200 cat area (the window is 200x240 with
  its toolbar) for --seconds, against two floors playing the same clip, looped, in a 200x200
  window: playbin into `videoscale ! ximagesink` (no OpenGL) and into `glimagesink` (OpenGL, as
  Qt Quick draws). CPU-s/s counts the process and the X server (Xvfb's /proc/<pid>/stat); RSS is
  the process's at the end.
- hidden: the application after the menu's Show/Hide hid its window; goal at most 0.005 CPU-s/s.
- startup: from the process's start to the first cat frame on screen (read from the X server every
  few milliseconds), for the application and for gst-launch into ximagesink: the first start in
  the fresh home (cold shader caches) and the next one (warm, as users start it every day).
Needs Xvfb, ffmpeg (to loop the clip without re-encoding) and the GStreamer plugin packages
gstreamer1.0-x, gstreamer1.0-gl, gstreamer1.0-libav. Run it when the machine is quiet: note
`uptime` before and after.
"""

import argparse
import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
CLIP = os.path.join(HERE, "..", "resources", "Skins", "00000000-0000-0000-0000-000000000001", "idle.mp4")
TICKS = os.sysconf("SC_CLK_TCK")
SETTLE_SECONDS = 2.0
FLOORS = {
    "ximagesink": "videoscale ! video/x-raw,width=200,height=200 ! ximagesink",
    "glimagesink": "glupload ! glcolorconvert ! glcolorscale ! video/x-raw(memory:GLMemory),width=200,height=200 ! glimagesink",
}
# Where each subject's cat shows, in screen coordinates: the application's window is placed at
# (40, 40) by its settings, its cat area below the 40-point toolbar; gst's windows open at (0, 0).
APP_CAT_AREA = (40, 80, 200, 200)
GST_CAT_AREA = (0, 0, 200, 200)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid, encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def rss_mb(pid):
    with open("/proc/%d/status" % pid, encoding="ascii") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Screen:
    """Reads pixels of the X server's screen through Xlib, cheaply enough to poll."""

    def __init__(self, display):
        self.xlib = ctypes.CDLL("libX11.so.6")
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XGetImage.restype = ctypes.c_void_p
        self.xlib.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                        ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        self.xlib.XGetPixel.restype = ctypes.c_ulong
        self.xlib.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
        self.xlib.XDestroyImage.argtypes = [ctypes.c_void_p]
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit("cannot open display %s" % display)
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def shows_cat(self, area):
        """Whether most of a grid of points in `area` shows the clip's light green or orange, where
        the screen is black before anything draws."""
        x, y, width, height = area
        image = self.xlib.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            return False
        bright = 0
        points = [(width * (i + 1) // 9, height * (j + 1) // 9) for i in range(8) for j in range(8)]
        for px, py in points:
            pixel = self.xlib.XGetPixel(image, px, py)
            red, green, blue = (pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255
            bright += red + green + blue > 400
        self.xlib.XDestroyImage(image)
        return bright > len(points) // 2

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class Xvfb:
    def __init__(self):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.display = ":" + number.readline().strip()
        self.screen = Screen(self.display)

    def close(self):
        self.screen.close()
        self.process.terminate()
        self.process.wait()


def make_home(root, harness):
    home = tempfile.mkdtemp(dir=root)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=home + "/run", QT_QPA_PLATFORM="xcb")
    os.makedirs(home + "/.config/Purrview")
    os.makedirs(home + "/.purrview/sessions")
    os.makedirs(home + "/run", mode=0o700)
    with open(home + "/.config/Purrview/Purrview.ini", "w", encoding="utf-8") as settings:
        settings.write("[General]\nwindowPositionX=40\nwindowPositionY=40\nwindowSize=200\n"
                       "isCompactMode=false\nmultiInstanceEnabled=false\nanalyticsEnabled=false\n"
                       # A user who answered the feedback prompt: no feedback window opens at launch.
                       "feedbackDontAskAgain=true\n"
                       "selectedSkinID=00000000-0000-0000-0000-000000000001\n")
    with open(home + "/.purrview/status.json", "w", encoding="utf-8") as status:
        status.write('{"status":"idle","timestamp":"%s"}' % time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime()))
    subprocess.run([harness, "--install-hooks"], env=dict(env, QT_QPA_PLATFORM="offscreen"), check=True,
                   stdout=subprocess.DEVNULL)
    # gst-launch's plugin registry, made once here rather than in the first measured start.
    subprocess.run(["gst-inspect-1.0", "playbin"], env=env, check=True, stdout=subprocess.DEVNULL)
    return env


def wait_for_cat(xvfb, process, area, started, limit=15.0):
    """Seconds from `started` to the first poll that sees the cat; None if it never showed."""
    while time.monotonic() - started < limit:
        if process.poll() is not None:
            raise SystemExit("%s ended early with %d" % (process.args[0], process.returncode))
        if xvfb.screen.shows_cat(area):
            return time.monotonic() - started
        time.sleep(0.003)
    return None


def measure(xvfb, process, seconds):
    """CPU-s/s of the process and of the X server over `seconds`, and the process's RSS after."""
    time.sleep(SETTLE_SECONDS)
    own, server, start = cpu_seconds(process.pid), cpu_seconds(xvfb.process.pid), time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    own = (cpu_seconds(process.pid) - own) / elapsed
    server = (cpu_seconds(xvfb.process.pid) - server) / elapsed
    return {"process": own, "server": server, "sum": own + server, "rss": rss_mb(process.pid)}


def stop(process):
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def run(command, env, area):
    """Starts `command` on its own Xvfb; returns the Xvfb, the process and its start-up seconds."""
    xvfb = Xvfb()
    env = dict(env, DISPLAY=xvfb.display)
    started = time.monotonic()
    process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    startup = wait_for_cat(xvfb, process, area, started)
    return xvfb, process, startup


def floor_command(loop, sink):
    return ["gst-launch-1.0", "-q", "playbin", "uri=file://" + loop, "video-sink=" + FLOORS[sink]]


def print_row(name, figures, floors):
    ratios = "  ".join("%.2fx %s" % (figures["sum"] / floors[sink]["sum"], sink) for sink in floors)
    print("%-12s process %.4f  X %.4f  sum %.4f CPU-s/s  RSS %5.1f MB  %s"
          % (name, figures["process"], figures["server"], figures["sum"], figures["rss"], ratios), flush=True)


def idle_round(args, env, loop, seconds):
    results = {}
    for sink in FLOORS:
        xvfb, process, startup = run(floor_command(loop, sink), env, GST_CAT_AREA)
        results[sink] = measure(xvfb, process, seconds)
        results[sink]["startup"] = startup
        stop(process)
        xvfb.close()
    xvfb, process, startup = run([args.purrview], env, APP_CAT_AREA)
    results["app"] = measure(xvfb, process, seconds)
    results["app"]["startup"] = startup
    stop(process)
    xvfb.close()
    floors = {sink: results[sink] for sink in FLOORS}
    for name in list(FLOORS) + ["app"]:
        print_row(name, results[name], floors)
    print("idle app against the OpenGL floor: CPU %.2fx (goal <= 1.0), RSS %.2fx (goal <= 1.0)"
          % (results["app"]["sum"] / floors["glimagesink"]["sum"],
             results["app"]["rss"] / floors["glimagesink"]["rss"]), flush=True)


def hidden_round(args, env, seconds):
    xvfb = Xvfb()
    process = subprocess.Popen([args.harness, "--hide-after", "3000"], env=dict(env, DISPLAY=xvfb.display),
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    # The application prints its own notices first.
    if "hidden" not in (line.strip() for line in process.stdout):
        raise SystemExit("the harness did not hide its window")
    figures = measure(xvfb, process, seconds)
    stop(process)
    xvfb.close()
    print("hidden       process %.4f  X %.4f  sum %.4f CPU-s/s (goal <= 0.005)  RSS %5.1f MB"
          % (figures["process"], figures["server"], figures["sum"], figures["rss"]), flush=True)


def startup_round(args, env, loop):
    # The first start in a fresh home folder also fills Mesa's and Qt's shader caches; every later
    # start, the one users make each day, finds them filled. Both are reported.
    for start in ("cold", "warm"):
        figures = {}
        for name, command, area in [("gst-launch", floor_command(loop, "ximagesink"), GST_CAT_AREA),
                                    ("app", [args.purrview], APP_CAT_AREA)]:
            xvfb, process, startup = run(command, env, area)
            stop(process)
            xvfb.close()
            figures[name] = startup
        if None in figures.values():
            print("startup %s: a cat never showed: %s" % (start, figures), flush=True)
            return
        print("startup %s app %.3f s  gst-launch %.3f s  ratio %.2fx (goal < 1 s)"
              % (start, figures["app"], figures["gst-launch"], figures["app"] / figures["gst-launch"]), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("purrview")
    parser.add_argument("harness")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--case", choices=["idle", "hidden", "startup", "all"], default="all")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as root:
        loop = os.path.join(root, "idle-loop.mp4")
        # The same stream repeated, long enough for the whole measurement: gst-launch cannot loop.
        repeats = int((args.seconds + 3 * SETTLE_SECONDS) / 3) + 2
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-stream_loop", str(repeats), "-i", CLIP, "-c", "copy", loop],
                       check=True)
        print("load before: %s" % open("/proc/loadavg", encoding="ascii").read().strip(), flush=True)
        for _ in range(args.rounds):
            env = make_home(root, args.harness)
            if args.case in ("idle", "all"):
                idle_round(args, env, loop, args.seconds)
            if args.case in ("hidden", "all"):
                hidden_round(args, env, args.seconds)
            if args.case in ("startup", "all"):
                startup_round(args, env, loop)
        print("load after: %s" % open("/proc/loadavg", encoding="ascii").read().strip(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
