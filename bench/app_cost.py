"""What the running application costs, against gst-launch-1.0 playing the same clip, under Xvfb.

Usage: python3 bench/app_cost.py PURRVIEW HARNESS [--floor REPLAY_FLOOR] [--seconds 20] [--rounds 1]
                                 [--case cat|idle|hidden|startup|sessions|soak|all] [--soak-minutes 15]
                                 [--soak-sessions 3]
  PURRVIEW: the built program; HARNESS: bench_app_harness (the same application, able to hide it);
  REPLAY_FLOOR: bench_replay_floor (by default beside the harness).

Every subject runs alone on one fresh Xvfb (1280x1024x24, black root, no window manager) in a fresh
HOME with the hooks installed and the feedback prompt answered (so no other window opens), the idle
status and the bundled Default Cat:
- cat: one idle cat of each bundled skin against the replay floor (bench_replay_floor: the idle
  clip's 90 frames decoded beforehand to 200x200, one XShmPutImage each at 30 frames/s), on Xvfb
  with openbox, without and with xcompmgr; the subjects take turns within each round. CPU-s/s of
  the process and the X server, and context switches per second of the process (all its threads),
  from 6 s after the start on (the first loops of a clip, in which a Lottie cat draws its frames,
  are a start-up cost).
  Goals: at most 2.0x the floor's CPU, context switches within 3x the floor's.
- idle: the application showing the idle cat in its 200x200 cat area (the window is 200x240 with
  its toolbar) for --seconds, against two floors playing the same clip, looped, in a 200x200
  window: playbin into `videoscale ! ximagesink` (no OpenGL) and into `glimagesink` (OpenGL).
  CPU-s/s counts the process and the X server (Xvfb's /proc/<pid>/stat); RSS is the process's at
  the end. Goals: at most 1.0x the ximagesink floor's CPU and 1.5x its RSS.
- hidden: the application after the menu's Show/Hide hid its window; goal at most 0.001 CPU-s/s.
- startup: from the process's start to the first frame of the cat itself on screen (its orange
  read from the X server every few milliseconds; the window's first paint does not count), for
  the application and for gst-launch into ximagesink: the first start in a home folder nothing
  has run in yet (cold caches), and the next start in it (warm, as users start it every day).
  Goals: at most 1.5x gst-launch warm, 3x cold.
- sessions: the real program with 1, 4 and 10 session files (multi-cat mode, horizontal bar at
  window size 200, each session with the skin the program gives it), the cases taking turns for
  --rounds rounds, measured as the cat case is (from 6 s after the start on). Goal: four sessions at
  most 2.5x one.
- soak: --soak-sessions sessions changing state every 2 s for --soak-minutes; every 30 s the resident
  memory, threads and open files, and whether the cat window still changes (no freeze). Goals:
  memory flat after the first ten minutes (within 5 MB), threads and open files constant, and
  SIGTERM ends the program.
Needs Xvfb, ffmpeg (to loop the clip without re-encoding) and the GStreamer plugin packages
gstreamer1.0-x, gstreamer1.0-gl, gstreamer1.0-libav, and for the cat case openbox and xcompmgr. Run it when the machine is quiet: note
`uptime` before and after.
"""

import argparse
import ctypes
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
SKINS_FOLDER = os.path.join(HERE, "..", "resources", "Skins")
CLIP = os.path.join(SKINS_FOLDER, "00000000-0000-0000-0000-000000000001", "idle.mp4")
BUNDLED_SKINS = ["00000000-0000-0000-0000-00000000000%d" % number for number in range(1, 5)]
FLOOR_SIZE, FLOOR_FPS = 200, 30
TICKS = os.sysconf("SC_CLK_TCK")
SETTLE_SECONDS = 2.0
IDLE_SETTLE_SECONDS = 6.0
FLOORS = {
    "ximagesink": "videoscale ! video/x-raw,width=200,height=200 ! ximagesink",
    "glimagesink": "glupload ! glcolorconvert ! glcolorscale ! video/x-raw(memory:GLMemory),width=200,height=200 ! glimagesink",
}
# Where each subject's cat shows, in screen coordinates: the application's window is placed at
# (40, 40) by its settings, its cat area at the top of it; gst's windows open at (0, 0).
APP_CAT_AREA = (40, 40, 200, 200)
GST_CAT_AREA = (0, 0, 200, 200)


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid, encoding="ascii") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICKS


def context_switches(pid):
    """Voluntary and involuntary context switches of every thread of the process so far."""
    total = 0
    for task in os.listdir("/proc/%d/task" % pid):
        try:
            with open("/proc/%d/task/%s/status" % (pid, task), encoding="ascii") as status:
                total += sum(int(line.split()[1]) for line in status if "ctxt_switches:" in line)
        except FileNotFoundError:
            pass
    return total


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
        self.xlib.XInternAtom.restype = ctypes.c_ulong
        self.xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
        self.xlib.XGetSelectionOwner.restype = ctypes.c_ulong
        self.xlib.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
        self.display = self.xlib.XOpenDisplay(display.encode())
        if not self.display:
            raise SystemExit("cannot open display %s" % display)
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def pixels(self, area, grid=8):
        """The colours of a grid of points in `area`."""
        x, y, width, height = area
        image = self.xlib.XGetImage(self.display, self.root, x, y, width, height, 0xFFFFFFFF, 2)
        if not image:
            return []
        points = [(width * (i + 1) // (grid + 1), height * (j + 1) // (grid + 1))
                  for i in range(grid) for j in range(grid)]
        colours = []
        for px, py in points:
            pixel = self.xlib.XGetPixel(image, px, py)
            colours.append(((pixel >> 16) & 255, (pixel >> 8) & 255, pixel & 255))
        self.xlib.XDestroyImage(image)
        return colours

    def shows_cat(self, area):
        """Whether the cat itself is in `area`: several points of its orange fur. Neither the black
        screen nor the window's first (white) paint has any."""
        orange = sum(1 for red, green, blue in self.pixels(area) if red > 200 and 90 < green < 200 and blue < 120)
        return orange >= 4

    def selection_owned(self, name):
        return self.xlib.XGetSelectionOwner(self.display, self.xlib.XInternAtom(self.display, name.encode(), 0)) != 0

    def close(self):
        self.xlib.XCloseDisplay(self.display)


class Xvfb:
    """An X server; with `desktop`, openbox ("plain") or openbox and xcompmgr ("composited") on it."""

    def __init__(self, desktop=None):
        read, write = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-br", "-nolisten", "tcp",
             "+extension", "Composite"],
            pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as number:
            self.display = ":" + number.readline().strip()
        self.screen = Screen(self.display)
        self.helpers = []
        if desktop:
            self.start_helper(["openbox"], "WM_S0")
        if desktop == "composited":
            self.start_helper(["xcompmgr"], "_NET_WM_CM_S0")

    def start_helper(self, command, selection):
        """Starts `command` and waits until it owns `selection` (what a window manager or a
        compositing manager takes on screen 0)."""
        self.helpers.append(subprocess.Popen(command, env=dict(os.environ, DISPLAY=self.display),
                                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        deadline = time.monotonic() + 20
        while not self.screen.selection_owned(selection):
            if time.monotonic() > deadline:
                raise SystemExit("%s did not start" % command[0])
            time.sleep(0.05)

    def close(self):
        self.screen.close()
        for helper in reversed(self.helpers):
            helper.terminate()
            helper.wait()
        self.process.terminate()
        self.process.wait()


def make_home(root, harness, sessions=False, skin=BUNDLED_SKINS[0]):
    """A fresh home folder with the hooks installed and `skin` chosen; with `sessions`, in multi-cat mode."""
    home = tempfile.mkdtemp(dir=root)
    env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=home + "/.config", XDG_DATA_HOME=home + "/.local/share",
               XDG_CACHE_HOME=home + "/.cache", XDG_RUNTIME_DIR=home + "/run", QT_QPA_PLATFORM="xcb")
    os.makedirs(home + "/.config/Purrview")
    os.makedirs(home + "/.purrview/sessions")
    os.makedirs(home + "/run", mode=0o700)
    with open(home + "/.config/Purrview/Purrview.ini", "w", encoding="utf-8") as settings:
        settings.write("[General]\nwindowPositionX=40\nwindowPositionY=40\nwindowSize=200\n"
                       "isCompactMode=false\nmultiInstanceEnabled=%s\nanalyticsEnabled=false\n"
                       "layoutMode=horizontalBar\n"
                       # A user who answered the feedback prompt: no feedback window opens at launch.
                       "feedbackDontAskAgain=true\n"
                       "selectedSkinID=%s\n" % ("true" if sessions else "false", skin))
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


def measure(xvfb, process, seconds, settle=SETTLE_SECONDS):
    """CPU-s/s of the process and of the X server over `seconds`, the process's context switches per
    second, and its RSS after."""
    time.sleep(settle)
    own, server, switches = cpu_seconds(process.pid), cpu_seconds(xvfb.process.pid), context_switches(process.pid)
    start = time.monotonic()
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    own = (cpu_seconds(process.pid) - own) / elapsed
    server = (cpu_seconds(xvfb.process.pid) - server) / elapsed
    switches = (context_switches(process.pid) - switches) / elapsed
    return {"process": own, "server": server, "sum": own + server, "switches": switches, "rss": rss_mb(process.pid)}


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
    print("idle app against the ximagesink floor: CPU %.2fx (goal <= 1.0), RSS %.2fx (goal <= 1.5)"
          % (results["app"]["sum"] / floors["ximagesink"]["sum"],
             results["app"]["rss"] / floors["ximagesink"]["rss"]), flush=True)


def decode_floor_frames(root):
    """The idle clip's frames at the floor's size, as the X server takes them (32-bit BGRx)."""
    path = os.path.join(root, "idle-frames.raw")
    subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", CLIP, "-vf", "scale=%d:%d" % (FLOOR_SIZE, FLOOR_SIZE),
                    "-pix_fmt", "bgra", "-f", "rawvideo", path], check=True)
    return path


def measure_alone(command, env, desktop, seconds):
    xvfb = Xvfb(desktop)
    process = subprocess.Popen(command, env=dict(env, DISPLAY=xvfb.display), stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    # An idle cat as it runs for hours: its clip's first loops, in which a Lottie cat draws each
    # frame once, are behind it.
    figures = measure(xvfb, process, seconds, settle=IDLE_SETTLE_SECONDS)
    if process.poll() is not None:
        raise SystemExit("%s ended early with %d" % (command[0], process.returncode))
    stop(process)
    xvfb.close()
    return figures


def cat_rounds(args, root):
    """The replay floor and one idle cat of each bundled skin, taking turns, on both desktops."""
    frames = decode_floor_frames(root)
    floor = [args.floor, frames, str(FLOOR_SIZE), str(FLOOR_SIZE), str(FLOOR_FPS)]
    homes = {skin: make_home(root, args.harness, skin=skin) for skin in BUNDLED_SKINS}
    subjects = [("floor", floor, homes[BUNDLED_SKINS[0]])] + [
        ("skin " + skin[-1], [args.purrview], homes[skin]) for skin in BUNDLED_SKINS]
    results = {}
    for number in range(max(1, args.rounds)):
        for desktop in ("plain", "composited"):
            for name, command, env in subjects:
                figures = measure_alone(command, env, desktop, args.seconds)
                results.setdefault((desktop, name), []).append(figures)
                print("round %d %-10s %-7s process %.4f  X %.4f  sum %.4f CPU-s/s  %6.0f switches/s  RSS %5.1f MB"
                      % (number + 1, desktop, name, figures["process"], figures["server"], figures["sum"],
                         figures["switches"], figures["rss"]), flush=True)
    for desktop in ("plain", "composited"):
        mean = {name: {key: sum(f[key] for f in results[(desktop, name)]) / len(results[(desktop, name)])
                       for key in ("sum", "switches", "rss")} for name, _, _ in subjects}
        for name, _, _ in subjects:
            print("%-10s %-7s mean sum %.4f CPU-s/s (%.2fx the floor, goal <= 2.0)  %6.0f switches/s "
                  "(%.2fx, goal <= 3.0)  RSS %5.1f MB"
                  % (desktop, name, mean[name]["sum"], mean[name]["sum"] / mean["floor"]["sum"], mean[name]["switches"],
                     mean[name]["switches"] / max(1.0, mean["floor"]["switches"]), mean[name]["rss"]), flush=True)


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
    print("hidden       process %.4f  X %.4f  sum %.4f CPU-s/s (goal <= 0.001)  RSS %5.1f MB"
          % (figures["process"], figures["server"], figures["sum"], figures["rss"]), flush=True)


def startup_round(args, root, loop, ratios):
    # The first start in a home folder nothing has run in yet also fills Mesa's and Qt's caches;
    # every later start, the one users make each day, finds them filled. Each subject gets a home
    # of its own for its cold start (gst-launch's plugin registry is made beforehand all the same).
    homes = {"gst-launch": make_home(root, args.harness), "app": make_home(root, args.harness)}
    for start, goal in (("cold", 3.0), ("warm", 1.5)):
        figures = {}
        for name, command, area in [("gst-launch", floor_command(loop, "ximagesink"), GST_CAT_AREA),
                                    ("app", [args.purrview], APP_CAT_AREA)]:
            xvfb, process, startup = run(command, homes[name], area)
            stop(process)
            xvfb.close()
            figures[name] = startup
        if None in figures.values():
            print("startup %s: a cat never showed: %s" % (start, figures), flush=True)
            return
        ratios.setdefault(start, []).append(figures["app"] / figures["gst-launch"])
        print("startup %s app %.3f s  gst-launch %.3f s  ratio %.2fx (goal <= %.1fx)"
              % (start, figures["app"], figures["gst-launch"], figures["app"] / figures["gst-launch"], goal),
              flush=True)


STATES = ["idle", "working", "needs_input", "completed"]


def write_session(env, index, state):
    """A session file as the hook writes it, replaced in one step."""
    folder = os.path.join(env["HOME"], ".purrview", "sessions")
    path = os.path.join(folder, "session-%d.json" % index)
    with open(path + ".tmp", "w", encoding="utf-8") as out:
        out.write('{"session_id":"session-%d","status":"%s","cwd":"/home/me/project-%d","timestamp":"%s"}'
                  % (index, state, index, time.strftime("%Y-%m-%dT%H:%M:%SZ", time.gmtime())))
    os.replace(path + ".tmp", path)


def sessions_round(args, root, counts=(1, 4, 10)):
    results = {count: [] for count in counts}
    for _ in range(max(1, args.rounds)):
        for count in counts:
            env = make_home(root, args.harness, sessions=True)
            for index in range(count):
                write_session(env, index, STATES[index % 2])
            xvfb = Xvfb()
            process = subprocess.Popen([args.purrview], env=dict(env, DISPLAY=xvfb.display),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            figures = measure(xvfb, process, args.seconds, settle=IDLE_SETTLE_SECONDS)
            stop(process)
            xvfb.close()
            results[count].append(figures)
            print("sessions %2d  sum %.4f CPU-s/s  RSS %5.1f MB" % (count, figures["sum"], figures["rss"]), flush=True)
    means = {count: {key: sum(f[key] for f in results[count]) / len(results[count]) for key in ("sum", "rss")}
             for count in counts}
    for count in counts:
        print("sessions %2d mean  sum %.4f CPU-s/s  RSS %5.1f MB" % (count, means[count]["sum"], means[count]["rss"]))
    print("four sessions against one: CPU %.2fx (goal <= 2.5), RSS %.2fx" % (
        means[4]["sum"] / means[1]["sum"], means[4]["rss"] / means[1]["rss"]), flush=True)


def threads_and_files(pid):
    with open("/proc/%d/status" % pid, encoding="ascii") as status:
        threads = next(int(line.split()[1]) for line in status if line.startswith("Threads:"))
    return threads, len(os.listdir("/proc/%d/fd" % pid))


def soak_round(args, root):
    """--soak-sessions sessions changing state every 2 s for --soak-minutes."""
    count = args.soak_sessions
    env = make_home(root, args.harness, sessions=True)
    for index in range(count):
        write_session(env, index, STATES[index % len(STATES)])
    xvfb = Xvfb()
    process = subprocess.Popen([args.purrview], env=dict(env, DISPLAY=xvfb.display),
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    started = time.monotonic()
    step = 0
    samples = []
    next_sample = started + 30
    # The bar of tiles at window size 200, placed at (40, 40); a long bar scrolls inside the screen.
    bar = (40, 40, min(count * 208 + 8, 1280 - 40), 200)
    frozen = 0
    last = None
    while time.monotonic() - started < args.soak_minutes * 60:
        if process.poll() is not None:
            print("soak: the program ended after %.0f s with %d" % (time.monotonic() - started, process.returncode))
            xvfb.close()
            return
        step += 1
        for index in range(count):
            write_session(env, index, STATES[(index + step) % len(STATES)])
        time.sleep(2)
        if time.monotonic() >= next_sample:
            next_sample += 30
            picture = xvfb.screen.pixels(bar, 16)
            frozen = frozen + 1 if picture == last else 0
            last = picture
            threads, files = threads_and_files(process.pid)
            sample = (time.monotonic() - started, rss_mb(process.pid), threads, files, cpu_seconds(process.pid))
            samples.append(sample)
            print("soak %6.0f s  RSS %6.1f MB  threads %3d  files %3d  CPU %7.1f s%s"
                  % (sample + (" FROZEN" if frozen >= 2 else "",)), flush=True)
    ended = time.monotonic()
    process.send_signal(signal.SIGTERM)
    try:
        process.wait(10)
        quit_line = "SIGTERM ended it in %.2f s with %d" % (time.monotonic() - ended, process.returncode)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
        quit_line = "SIGTERM did not end it within 10 s"
    xvfb.close()
    after_ten = [sample for sample in samples if sample[0] >= 600] or samples[len(samples) // 2:]
    print("soak of %d sessions over %.0f min: RSS %.1f MB at 1 min, %.1f at the end; after %s: %.1f..%.1f MB (goal: within 5); "
          "threads %d..%d, files %d..%d; %s"
          % (count, args.soak_minutes, samples[1][1] if len(samples) > 1 else samples[0][1], samples[-1][1],
             "10 min" if after_ten[0][0] >= 600 else "half time", min(s[1] for s in after_ten),
             max(s[1] for s in after_ten), min(s[2] for s in samples), max(s[2] for s in samples),
             min(s[3] for s in samples), max(s[3] for s in samples), quit_line), flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("purrview")
    parser.add_argument("harness")
    parser.add_argument("--floor", help="bench_replay_floor (default: beside the harness)")
    parser.add_argument("--seconds", type=float, default=20)
    parser.add_argument("--rounds", type=int, default=1)
    parser.add_argument("--case", choices=["cat", "idle", "hidden", "startup", "sessions", "soak", "all"],
                        default="all")
    parser.add_argument("--soak-minutes", type=float, default=15)
    parser.add_argument("--soak-sessions", type=int, default=3)
    args = parser.parse_args()
    args.floor = args.floor or os.path.join(os.path.dirname(os.path.abspath(args.harness)), "bench_replay_floor")
    with tempfile.TemporaryDirectory() as root:
        loop = os.path.join(root, "idle-loop.mp4")
        # The same stream repeated, long enough for the whole measurement: gst-launch cannot loop.
        repeats = int((args.seconds + 3 * SETTLE_SECONDS) / 3) + 2
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-stream_loop", str(repeats), "-i", CLIP, "-c", "copy", loop],
                       check=True)
        print("load before: %s" % open("/proc/loadavg", encoding="ascii").read().strip(), flush=True)
        if args.case in ("cat", "all"):
            cat_rounds(args, root)
        startup_ratios = {}
        for _ in range(args.rounds):
            env = make_home(root, args.harness)
            if args.case in ("idle", "all"):
                idle_round(args, env, loop, args.seconds)
            if args.case in ("hidden", "all"):
                hidden_round(args, env, args.seconds)
            if args.case in ("startup", "all"):
                startup_round(args, root, loop, startup_ratios)
        # One start is one sample of a busy machine's moment: the median of the rounds tells.
        for start, ratios in startup_ratios.items():
            print("startup %s median ratio over %d rounds: %.2fx" % (start, len(ratios), statistics.median(ratios)),
                  flush=True)
        if args.case in ("sessions", "all"):
            sessions_round(args, root)
        if args.case == "soak":
            soak_round(args, root)
        print("load after: %s" % open("/proc/loadavg", encoding="ascii").read().strip(), flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
