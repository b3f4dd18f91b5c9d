"""The desktop suite's shared helper: the real application on a real X server, driven as a user drives it.

Each journey runs the optimised `purrview` binary in a fresh home, XDG and runtime folder, on an Xvfb
of its own (1440x900x24) with the openbox window manager, once with the xcompmgr compositor and once
without. It acts only through the X server (XTest, with xdotool) and checks only what the X server
shows: pixels of a screen grab, the geometry, mapping and stacking of windows.

Adding a journey:
  1. Write `journey_<name>.py` in this folder with a function `run(desktop)`; `desktop` is a started
     `Desktop`. Start the application with `desktop.start_app()` (seed settings or hooks first with
     `desktop.write_settings()` / `desktop.install_hooks()`), then act with `desktop.click()`,
     `desktop.key()`, ... and wait for what a user would see with `desktop.wait_until()` (never a fixed
     sleep). Raise `AssertionError` (or use `desktop.check()`) for a failure.
  2. Add the name to the journey list in CMakeLists.txt beside this file. CTest runs it twice,
     `desktop_<name>_composited` and `desktop_<name>_plain`.
On a failure the screen is saved as `<test>-failure.png` (and the application's output as
`<test>-app.log`) in the artefact folder: `tests/desktop/artefacts/` in the build folder.
"""

import contextlib
import ctypes
import ctypes.util
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import zlib

SCREEN_WIDTH, SCREEN_HEIGHT = 1440, 900


# ----------------------------------------------------------------------------------------------
# Pictures


class Picture:
    """An RGB picture of part of the screen; (x, y) are relative to its own top-left."""

    def __init__(self, left, top, width, height, rgb):
        self.left, self.top, self.width, self.height = left, top, width, height
        self.rgb = rgb

    def pixel(self, x, y):
        offset = (y * self.width + x) * 3
        return tuple(self.rgb[offset:offset + 3])

    def crop(self, x, y, width, height):
        rows = [self.rgb[((y + row) * self.width + x) * 3:((y + row) * self.width + x + width) * 3]
                for row in range(height)]
        return Picture(self.left + x, self.top + y, width, height, b"".join(rows))

    def count(self, predicate):
        """How many pixels satisfy `predicate((r, g, b))`."""
        data = self.rgb
        return sum(1 for i in range(0, len(data), 3) if predicate((data[i], data[i + 1], data[i + 2])))

    def colours(self):
        data = self.rgb
        return {(data[i], data[i + 1], data[i + 2]) for i in range(0, len(data), 3)}

    def difference(self, other):
        """The share of pixels that differ by more than a little from `other` (same size)."""
        if (self.width, self.height) != (other.width, other.height):
            return 1.0
        a, b = self.rgb, other.rgb
        changed = sum(1 for i in range(0, len(a), 3)
                      if abs(a[i] - b[i]) + abs(a[i + 1] - b[i + 1]) + abs(a[i + 2] - b[i + 2]) > 24)
        return changed / max(1, self.width * self.height)

    def save_png(self, path):
        rows = b"".join(b"\x00" + self.rgb[y * self.width * 3:(y + 1) * self.width * 3] for y in range(self.height))

        def chunk(kind, body):
            return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        with open(path, "wb") as out:
            out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 6))
                      + chunk(b"IEND", b""))


def near(colour, target, tolerance=40):
    return all(abs(a - b) <= tolerance for a, b in zip(colour, target))


class _XImage(ctypes.Structure):
    _fields_ = [("width", ctypes.c_int), ("height", ctypes.c_int), ("xoffset", ctypes.c_int),
                ("format", ctypes.c_int), ("data", ctypes.POINTER(ctypes.c_ubyte)), ("byte_order", ctypes.c_int),
                ("bitmap_unit", ctypes.c_int), ("bitmap_bit_order", ctypes.c_int), ("bitmap_pad", ctypes.c_int),
                ("depth", ctypes.c_int), ("bytes_per_line", ctypes.c_int), ("bits_per_pixel", ctypes.c_int),
                ("red_mask", ctypes.c_ulong), ("green_mask", ctypes.c_ulong), ("blue_mask", ctypes.c_ulong),
                ("obdata", ctypes.c_void_p), ("create_image", ctypes.c_void_p),
                ("destroy_image", ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p))]


class _Xlib:
    """Just enough of Xlib to grab the screen (what a user sees, composited or not) and paint the root."""

    # Each function used: (result type, argument types).
    PROTOTYPES = {
        "XOpenDisplay": (ctypes.c_void_p, [ctypes.c_char_p]),
        "XDefaultRootWindow": (ctypes.c_ulong, [ctypes.c_void_p]),
        "XGetImage": (ctypes.POINTER(_XImage), [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                                ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]),
        "XSetWindowBackground": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong]),
        "XClearWindow": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
        "XSync": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_int]),
        "XCloseDisplay": (ctypes.c_int, [ctypes.c_void_p]),
        "XCreatePixmap": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_uint, ctypes.c_uint,
                                           ctypes.c_uint]),
        "XCreateGC": (ctypes.c_void_p, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_void_p]),
        "XSetForeground": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_void_p, ctypes.c_ulong]),
        "XFillRectangle": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_void_p, ctypes.c_int, ctypes.c_int,
                                          ctypes.c_uint, ctypes.c_uint]),
        "XFreeGC": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_void_p]),
        "XInternAtom": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]),
        "XChangeProperty": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong,
                                           ctypes.c_int, ctypes.c_int, ctypes.c_void_p, ctypes.c_int]),
        "XCreateSimpleWindow": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_int] * 2
                                + [ctypes.c_uint] * 3 + [ctypes.c_ulong] * 2),
        "XSetSelectionOwner": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_ulong]),
        "XGetSelectionOwner": (ctypes.c_ulong, [ctypes.c_void_p, ctypes.c_ulong]),
        "XDestroyWindow": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
        "XConvertSelection": (ctypes.c_int, [ctypes.c_void_p] + [ctypes.c_ulong] * 5),
        "XFlush": (ctypes.c_int, [ctypes.c_void_p]),
        "XCheckTypedWindowEvent": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_void_p]),
        "XMapWindow": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong]),
        "XStoreName": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_char_p]),
        "XPending": (ctypes.c_int, [ctypes.c_void_p]),
        "XNextEvent": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_void_p]),
        "XGetWindowProperty": (ctypes.c_int, [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_ulong, ctypes.c_long,
                                              ctypes.c_long, ctypes.c_int, ctypes.c_ulong,
                                              ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_int),
                                              ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.c_ulong),
                                              ctypes.POINTER(ctypes.c_void_p)]),
        "XFree": (ctypes.c_int, [ctypes.c_void_p]),
    }

    def __init__(self, display):
        self.lib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        for name, (result, arguments) in self.PROTOTYPES.items():
            function = getattr(self.lib, name)
            function.restype, function.argtypes = result, arguments
        self.display = self.lib.XOpenDisplay(display.encode())
        if not self.display:
            raise RuntimeError("cannot open display " + display)
        self.root = self.lib.XDefaultRootWindow(self.display)

    def grab(self, left, top, width, height):
        image = self.lib.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            pixels = image.contents
            if pixels.bits_per_pixel != 32:
                raise RuntimeError("unexpected %d bits per pixel" % pixels.bits_per_pixel)
            stride = pixels.bytes_per_line
            raw = ctypes.string_at(pixels.data, stride * height)
        finally:
            image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))
        rgb = bytearray(width * height * 3)
        for y in range(height):
            row = raw[y * stride:y * stride + width * 4]
            out = y * width * 3
            rgb[out:out + width * 3:3] = row[2::4]
            rgb[out + 1:out + width * 3:3] = row[1::4]
            rgb[out + 2:out + width * 3:3] = row[0::4]
        return Picture(left, top, width, height, bytes(rgb))

    def grab_raw(self, left, top, width, height):
        """The screen's bytes in `area` as the server holds them: cheap enough to take many a second."""
        image = self.lib.XGetImage(self.display, self.root, left, top, width, height, 0xFFFFFFFF, 2)
        if not image:
            raise RuntimeError("XGetImage failed")
        try:
            return ctypes.string_at(image.contents.data, image.contents.bytes_per_line * height)
        finally:
            image.contents.destroy_image(ctypes.cast(image, ctypes.c_void_p))

    def paint_root(self, rgb):
        """The desktop's colour, for the X server and for a compositor (which draws the root pixmap
        that desktop setters publish)."""
        lib, display, root = self.lib, self.display, self.root
        pixel = (rgb[0] << 16) | (rgb[1] << 8) | rgb[2]
        lib.XSetWindowBackground(display, root, pixel)
        lib.XClearWindow(display, root)
        pixmap = lib.XCreatePixmap(display, root, 1, 1, 24)
        gc = lib.XCreateGC(display, pixmap, 0, None)
        lib.XSetForeground(display, gc, pixel)
        lib.XFillRectangle(display, pixmap, gc, 0, 0, 1, 1)
        lib.XFreeGC(display, gc)
        value = ctypes.c_ulong(pixmap)
        lib.XChangeProperty(display, root, lib.XInternAtom(display, b"_XROOTPMAP_ID", 0),
                            lib.XInternAtom(display, b"PIXMAP", 0), 32, 0, ctypes.byref(value), 1)
        lib.XSync(display, 0)

    def clipboard_text(self, timeout):
        """The text on the clipboard as its owner hands it over (UTF-8), or None when nobody does."""
        lib, display = self.lib, self.display
        window = lib.XCreateSimpleWindow(display, self.root, 0, 0, 1, 1, 0, 0, 0)
        target = lib.XInternAtom(display, b"PURRVIEW_DESKTOP_CLIPBOARD", 0)
        lib.XConvertSelection(display, lib.XInternAtom(display, b"CLIPBOARD", 0),
                              lib.XInternAtom(display, b"UTF8_STRING", 0), target, window, 0)
        lib.XFlush(display)
        try:
            return self._selection_answer(window, timeout)
        finally:
            lib.XDestroyWindow(display, window)
            lib.XSync(display, 0)

    def _selection_answer(self, window, timeout):
        selection_notify = 31
        event = ctypes.create_string_buffer(192)  # sizeof(XEvent)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            # Only this answer is taken from the queue: other events stay for their readers.
            if not self.lib.XCheckTypedWindowEvent(self.display, window, selection_notify, event):
                time.sleep(0.05)
                continue
            prop, = struct.unpack_from("L", event.raw, 56)  # XSelectionEvent.property
            if not prop:
                return None
            kind, format_, count, after = ctypes.c_ulong(), ctypes.c_int(), ctypes.c_ulong(), ctypes.c_ulong()
            data = ctypes.c_void_p()
            self.lib.XGetWindowProperty(self.display, window, prop, 0, 1 << 20, 1, 0, ctypes.byref(kind),
                                        ctypes.byref(format_), ctypes.byref(count), ctypes.byref(after),
                                        ctypes.byref(data))
            if not data:
                return None
            text = ctypes.string_at(data, count.value).decode("utf-8")
            self.lib.XFree(data)
            return text
        return None

    def close(self):
        self.lib.XCloseDisplay(self.display)


# ----------------------------------------------------------------------------------------------
# Windows as the X server knows them


class Window:
    def __init__(self, wid, name, x, y, width, height, viewable, kind=""):
        self.id, self.name, self.kind = wid, name, kind
        self.x, self.y, self.width, self.height = x, y, width, height
        self.viewable = viewable

    def __eq__(self, other):
        return isinstance(other, Window) and other.id == self.id

    def __hash__(self):
        return self.id

    @property
    def centre(self):
        return self.x + self.width // 2, self.y + self.height // 2

    def __repr__(self):
        return "<window 0x%x %r %s %dx%d+%d+%d%s>" % (self.id, self.name, self.kind, self.width, self.height, self.x,
                                                      self.y, "" if self.viewable else " unmapped")


# ----------------------------------------------------------------------------------------------
# The desktop


class Desktop:
    """An Xvfb with openbox (and xcompmgr when `composited`), a fresh home and the application in it."""

    def __init__(self, name, binary, artefacts, composited, background=(58, 110, 165)):
        self.name, self.binary, self.artefacts, self.composited = name, binary, artefacts, composited
        self.background = background
        self.processes = []
        self.app = None
        self.folder = tempfile.mkdtemp(prefix="purrview-desktop-")
        self.home = os.path.join(self.folder, "home")
        self.env = dict(os.environ)
        for key in ("WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND",
                    "SESSION_MANAGER", "XAUTHORITY"):
            self.env.pop(key, None)
        folders = {"HOME": self.home, "XDG_CONFIG_HOME": "config", "XDG_DATA_HOME": "data",
                   "XDG_CACHE_HOME": "cache", "XDG_RUNTIME_DIR": "runtime", "TMPDIR": "tmp"}
        for key, folder in folders.items():
            path = os.path.join(self.folder, folder)
            os.makedirs(path, exist_ok=True)
            self.env[key] = path
        os.chmod(self.env["XDG_RUNTIME_DIR"], 0o700)
        self.env["QT_QPA_PLATFORM"] = "xcb"
        self.app_log_path = os.path.join(self.folder, "app.log")

    # -- lifetime --------------------------------------------------------------------------------

    def __enter__(self):
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0",
                                 "%dx%dx24" % (SCREEN_WIDTH, SCREEN_HEIGHT), "-nolisten", "tcp", "-noreset",
                                 "+extension", "XTEST", "+extension", "Composite"],
                                pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(xvfb)
        os.close(write)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n") and time.monotonic() < deadline:
            part = os.read(read, 16)
            if not part:
                break
            number += part
        os.close(read)
        if not number.strip():
            raise RuntimeError("Xvfb did not start")
        self.env["DISPLAY"] = ":" + number.decode().strip()
        self.x = _Xlib(self.env["DISPLAY"])
        self.x.paint_root(self.background)
        self._spawn(["openbox"])
        self.wait_until(lambda: self._window_manager_ready(), 20, "openbox manages the screen")
        if self.composited:
            self.start_compositor()
        return self

    def __exit__(self, kind, value, trace):
        if kind is not None:
            self.keep_artefacts()
        self.stop_app()
        # Before the X server goes: Xlib ends the process when its server vanishes.
        self.x.close()
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)
        return False

    def _spawn(self, command, **options):
        process = subprocess.Popen(command, env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                   **options)
        self.processes.append(process)
        return process

    def _window_manager_ready(self):
        return "_NET_SUPPORTING_WM_CHECK(WINDOW)" in self.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"])

    def start_compositor(self):
        self.compositor = self._spawn(["xcompmgr"])
        self.wait_until(lambda: self._compositor_ready(), 20, "xcompmgr composites the screen")

    def stop_compositor(self):
        """Ends the compositor, as a user quitting it (or its crash) does."""
        self.compositor.terminate()
        self.compositor.wait(10)
        self.processes.remove(self.compositor)
        self.wait_until(lambda: not self._selection_owned("_NET_WM_CM_S0"), 20, "no compositor owns the screen")

    def _compositor_ready(self):
        return "_NET_WM_CM_S0" in self.run(["xprop", "-root"]) or self._selection_owned("_NET_WM_CM_S0")

    def set_tray(self, present):
        """Brings up (or takes down) a system tray as far as applications can tell: the owner of
        the tray selection. It docks nothing, so icons stay unmapped."""
        lib, display = self.x.lib, self.x.display
        if present:
            self.tray_window = lib.XCreateSimpleWindow(display, self.x.root, 0, 0, 1, 1, 0, 0, 0)
            self.docked = set()
            lib.XSetSelectionOwner(display, lib.XInternAtom(display, b"_NET_SYSTEM_TRAY_S0", 0), self.tray_window, 0)
        else:
            # A tray that goes away takes its window (and with it the selection) along.
            lib.XDestroyWindow(display, self.tray_window)
        lib.XSync(display, 0)

    def tray_icons(self):
        """The windows that have asked the tray of `set_tray` to dock them, as a tray icon does when
        its application takes the tray."""
        lib, display = self.x.lib, self.x.display
        opcode = lib.XInternAtom(display, b"_NET_SYSTEM_TRAY_OPCODE", 0)
        # An XEvent is 24 longs; of a ClientMessage (type 33): the message type at 5, data.l at 7.
        event = (ctypes.c_long * 24)()
        while lib.XPending(display):
            lib.XNextEvent(display, event)
            request_dock = 0
            if event[0] & 0xFFFFFFFF == 33 and event[5] == opcode and event[8] == request_dock:
                self.docked.add(event[9])
        return self.docked

    def open_other_window(self, title, area=(100, 100, 400, 300)):
        """Maps an ordinary window of another program (as a terminal would be); returns its id."""
        lib, display = self.x.lib, self.x.display
        window = lib.XCreateSimpleWindow(display, self.x.root, *area, 0, 0, 0xFFFFFF)
        lib.XStoreName(display, window, title.encode())
        lib.XMapWindow(display, window)
        lib.XSync(display, 0)
        return window

    def _selection_owned(self, selection):
        lib = self.x.lib
        return lib.XGetSelectionOwner(self.x.display, lib.XInternAtom(self.x.display, selection.encode(), 0)) != 0

    # -- the application ---------------------------------------------------------------------------

    def reset_home(self):
        """A new user's home, XDG and runtime folders for the next start of the application."""
        self.stop_app()
        for key in ("HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"):
            shutil.rmtree(self.env[key], ignore_errors=True)
            os.makedirs(self.env[key])
        os.chmod(self.env["XDG_RUNTIME_DIR"], 0o700)

    def settings_path(self):
        return os.path.join(self.env["XDG_CONFIG_HOME"], "Purrview", "Purrview.ini")

    def write_settings(self, **values):
        """Seeds the application's settings (INI [General] keys) before it starts. Unless asked for,
        nothing is reported and the feedback prompt stays away."""
        os.makedirs(os.path.dirname(self.settings_path()), exist_ok=True)
        values.setdefault("analyticsEnabled", False)
        values.setdefault("feedbackDontAskAgain", True)
        with open(self.settings_path(), "w", encoding="utf-8") as out:
            out.write("[General]\n")
            for key, value in values.items():
                if isinstance(value, bool):
                    value = "true" if value else "false"
                out.write("%s=%s\n" % (key, value))

    def install_hooks(self):
        """Connects the home folder to Claude Code, as the onboarding's Connect does."""
        tool = os.environ["PURRVIEW_INSTALL_HOOKS"]
        subprocess.run([tool], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def hook_script(self):
        return os.path.join(self.home, ".claude", "hooks", "status_writer.py")

    def send_hook_event(self, event, session=None, cwd=None, **fields):
        """Runs the installed hook script for `event` with its recorded Claude Code payload, with
        `fields` put into it."""
        with open(os.environ["PURRVIEW_HOOK_PAYLOADS"], encoding="utf-8") as lines:
            for line in lines:
                entry = json.loads(line)
                if entry["argv_event"] == event:
                    payload = dict(entry["stdin"])
                    break
            else:
                raise KeyError(event)
        if session:
            payload["session_id"] = session
        if cwd:
            payload["cwd"] = cwd
        payload.update(fields)
        subprocess.run([sys.executable, self.hook_script(), event], input=json.dumps(payload).encode(),
                       env=self.env, check=True, timeout=20)

    def start_app(self, *arguments, wait=True):
        """Starts the application; with `wait`, returns once a window of it is on screen."""
        if not os.path.exists(self.settings_path()):
            self.write_settings()
        log = open(self.app_log_path, "ab")
        self.app = subprocess.Popen([self.binary, *arguments], env=self.env, stdout=log, stderr=subprocess.STDOUT)
        log.close()
        if wait:
            self.wait_started()
        return self.app

    def wait_started(self):
        """Returns once a window of the started application is on screen."""
        self.wait_until(lambda: self.windows(), 30, "a window of the application is on screen")

    def run_second_copy(self, timeout=20):
        """Starts another copy and waits for it to end; returns (exit code, output)."""
        done = subprocess.run([self.binary], env=self.env, capture_output=True, timeout=timeout)
        return done.returncode, (done.stdout + done.stderr).decode(errors="replace")

    def stop_app(self):
        if self.app and self.app.poll() is None:
            self.app.send_signal(signal.SIGTERM)
            try:
                self.app.wait(10)
            except subprocess.TimeoutExpired:
                self.app.kill()
                self.app.wait()

    def app_output(self):
        with open(self.app_log_path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def app_alive(self):
        return self.app is not None and self.app.poll() is None

    # -- windows ---------------------------------------------------------------------------------

    def run(self, command, check=False):
        done = subprocess.run(command, env=self.env, capture_output=True, timeout=20)
        if check and done.returncode != 0:
            raise RuntimeError("%s failed: %s" % (command[0], done.stderr.decode(errors="replace")))
        return done.stdout.decode(errors="replace")

    def windows(self, name=None, kind=None):
        """The application's windows on screen, bottom to top of the stacking order.

        The window manager puts each managed window into a frame of its own, a child of the root;
        menus and popups sit on the root directly. The root's children are in stacking order.
        """
        if self.app is None:
            return []
        tree = self.run(["xwininfo", "-root", "-tree"])
        tops, top = [], None
        for line in tree.splitlines():
            match = re.match(r'(\s+)(0x[0-9a-f]+) (?:"(.*)"|\(has no name\)): \((.*?)\)', line)
            if not match:
                continue
            if len(match.group(1)) <= 5:
                top = None
            if top is None and match.group(4).startswith('"purrview"'):
                top = int(match.group(2), 16)
                tops.append(top)
        found = []
        for wid in tops:
            window = self.window(wid)
            if (window and window.viewable and (name is None or re.search(name, window.name))
                    and kind in (None, window.kind)):
                found.append(window)
        # xwininfo lists children top to bottom.
        return list(reversed(found))

    def window(self, wid):
        info = self.run(["xwininfo", "-id", hex(wid)])
        if "Absolute upper-left X" not in info:
            return None

        def field(label):
            return int(re.search(label + r":\s+(-?\d+)", info).group(1))

        title = re.search(r'xwininfo: Window id: 0x[0-9a-f]+ (?:"(.*)")?', info)
        # Menus and popups bypass the window manager; the others by their first type.
        if "Override Redirect State: yes" in info:
            kind = "POPUP"
        else:
            kind = re.search(r"= _NET_WM_WINDOW_TYPE_(\w+)", self.run(["xprop", "-id", hex(wid), "_NET_WM_WINDOW_TYPE"]))
            kind = kind.group(1) if kind else ""
        return Window(wid, (title.group(1) if title else None) or "", field("Absolute upper-left X"),
                      field("Absolute upper-left Y"), field("Width"), field("Height"), "IsViewable" in info, kind)

    def wait_for_window(self, name, timeout=20, kind=None):
        """The topmost window whose title matches `name` (and of `kind`: "POPUP" for menus and popups,
        else the window type, e.g. "UTILITY", "NORMAL", "DIALOG")."""
        def found():
            return next(iter(reversed(self.windows(name, kind))), None)

        return self.wait_until(found, timeout, "a window named %r is on screen" % name)

    def wait_window_gone(self, name, timeout=20):
        self.wait_until(lambda: not self.windows(name), timeout, "no window named %r is on screen" % name)

    def panel(self):
        """The floating cat window."""
        return self.wait_for_window("^Purrview$", kind="UTILITY")

    # The right-click menu's items, by group between separators.
    MENU = [["About Purrview"], ["Preferences...", "Setup Assistant..."], ["Check for Updates...", "Give Feedback..."],
            ["Show/Hide Window", "Recenter Window"], ["Quit Purrview"]]

    def open_menu(self):
        """Right-clicks the cat window and returns the menu that opens."""
        panel = self.panel()
        self.right_click(panel.x + panel.width // 2, panel.y + panel.height // 3)
        return self.wait_for_window("^Purrview$", kind="POPUP")

    def choose(self, item):
        """Opens the right-click menu and clicks `item` (its text)."""
        menu = self.open_menu()
        self.wait_until(lambda: self.drawn_share(menu) > 0.9, 10, "the menu is drawn")
        self.click(*self.menu_item_centre(menu, item))

    def menu_item_centre(self, menu, item):
        """Where `item` is, found from the separators drawn between the groups of items."""
        picture = self.grab(menu)
        paper = picture.pixel(picture.width // 2, 3)
        separators = []
        for y in range(3, picture.height - 3):
            # Away from the edges, where the separators' margins grow with the scale.
            row = {picture.pixel(x, y) for x in range(picture.width // 8, picture.width * 7 // 8, 4)}
            if len(row) == 1 and not near(row.pop(), paper, 8) and (not separators or separators[-1] < y - 2):
                separators.append(y)
        if len(separators) != len(self.MENU) - 1:
            raise AssertionError("the menu shows %d separators, not %d" % (len(separators), len(self.MENU) - 1))
        edges = [0] + separators + [picture.height]
        for group, items in enumerate(self.MENU):
            if item in items:
                top, bottom = edges[group], edges[group + 1]
                step = (bottom - top) / len(items)
                return menu.x + menu.width // 3, menu.y + int(top + step * (items.index(item) + 0.5))
        raise KeyError(item)

    def top_window_at(self, x, y):
        """The application's window that a click at (x, y) reaches, or None."""
        for window in reversed(self.windows()):
            if window.x <= x < window.x + window.width and window.y <= y < window.y + window.height:
                return window
        return None

    # -- input (XTest) ---------------------------------------------------------------------------

    def pointer(self):
        where = dict(part.split(":") for part in self.run(["xdotool", "getmouselocation"]).split()[:2])
        return int(where["x"]), int(where["y"])

    def move(self, x, y):
        # Not xdotool's --sync: it waits forever when the pointer is there already.
        self.run(["xdotool", "mousemove", str(x), str(y)], check=True)
        self.wait_until(lambda: self.pointer() == (x, y), 5, "the pointer is at %d,%d" % (x, y))

    def click(self, x, y, button=1):
        self.move(x, y)
        self.run(["xdotool", "click", str(button)], check=True)

    def right_click(self, x, y):
        self.click(x, y, 3)

    def wheel(self, x, y, button, times=1):
        """Wheel notches at (x, y): button 4 up, 5 down, 6 left, 7 right."""
        self.move(x, y)
        self.run(["xdotool", "click", "--repeat", str(times), "--delay", "30", str(button)], check=True)

    def drag(self, start, end, steps=10):
        self.move(*start)
        self.run(["xdotool", "mousedown", "1"], check=True)
        for step in range(1, steps + 1):
            self.move(start[0] + (end[0] - start[0]) * step // steps, start[1] + (end[1] - start[1]) * step // steps)
        self.run(["xdotool", "mouseup", "1"], check=True)

    def clipboard_text(self, timeout=10):
        """What a paste would give: the clipboard's text, or None."""
        return self.x.clipboard_text(timeout)

    def key(self, *keys):
        """Key presses as xdotool names them ("Escape", "Return", "alt+F4"), to the focused window."""
        self.run(["xdotool", "key", "--delay", "40", *keys], check=True)

    # -- the screen ------------------------------------------------------------------------------

    @staticmethod
    def on_screen(area=None):
        """`area` (a Window or (x, y, width, height); None for the whole screen) clipped to the screen."""
        if area is None:
            left, top, width, height = 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT
        elif isinstance(area, Window):
            left, top, width, height = area.x, area.y, area.width, area.height
        else:
            left, top, width, height = area
        right, bottom = min(SCREEN_WIDTH, left + width), min(SCREEN_HEIGHT, top + height)
        left, top = max(0, left), max(0, top)
        return left, top, max(1, right - left), max(1, bottom - top)

    def grab(self, area=None):
        """A picture of the screen, or of `area` (a Window or (x, y, width, height)) clipped to it."""
        return self.x.grab(*self.on_screen(area))

    def drawn_share(self, area):
        """The share of `area` that shows something other than the desktop's background."""
        picture = self.grab(area)
        drawn = picture.count(lambda rgb: not near(rgb, self.background, 30))
        return drawn / max(1, picture.width * picture.height)

    def set_background(self, rgb):
        self.background = rgb
        self.x.paint_root(rgb)

    def is_moving(self, area, timeout=5):
        """True when the picture of `area` changes within `timeout` seconds."""
        first = self.grab(area)
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.1)
            if self.grab(area).difference(first) > 0.002:
                return True
        return False

    def count_pictures(self, window, enough, timeout):
        """How many different pictures `window` shows, grabbing it as fast as possible until `enough`
        were seen or `timeout` seconds passed. A looping animation shows each of its frames again at
        every round, so a busy machine that misses some sees them at a later round."""
        seen = set()
        deadline = time.monotonic() + timeout
        while len(seen) < enough and time.monotonic() < deadline:
            seen.add(hash(self.x.grab_raw(window.x, window.y, window.width, window.height)))
        return len(seen)

    def save(self, label, area=None):
        """Keeps a picture in the artefact folder (for a look, or a failure); returns its path."""
        os.makedirs(self.artefacts, exist_ok=True)
        path = os.path.join(self.artefacts, "%s-%s.png" % (self.name, label))
        self.grab(area).save_png(path)
        return path

    def keep_artefacts(self):
        try:
            print("screen kept in", self.save("failure"))
        except Exception as error:  # The failure matters more than its picture.
            print("no screen grab:", error)
        with contextlib.suppress(OSError):
            shutil.copy(self.app_log_path, os.path.join(self.artefacts, "%s-app.log" % self.name))
            print("---- application output ----\n" + self.app_output())

    # -- waiting ---------------------------------------------------------------------------------

    def wait_until(self, condition, timeout, what):
        """Polls `condition` until it returns something true; fails after `timeout` seconds."""
        deadline = time.monotonic() + timeout
        while True:
            result = condition()
            if result:
                return result
            if time.monotonic() > deadline:
                raise AssertionError("timed out after %gs waiting until %s" % (timeout, what))
            time.sleep(0.1)

    def wait_still(self, area, timeout=10, still=0.5):
        """Waits until the picture of `area` has stayed the same for `still` seconds, as it does once
        a scroll, a window's growth or a fade has ended, and returns that picture. Measure places on
        the screen only then: a place measured in motion is gone by the time the pointer gets there.
        `area` must hold nothing that moves by itself (a cat, a spinner, a blinking text cursor)."""
        left, top, width, height = self.on_screen(area)
        deadline = time.monotonic() + timeout
        last, since = None, time.monotonic()
        while True:
            now = time.monotonic()
            raw = self.x.grab_raw(left, top, width, height)
            if raw != last:
                last, since = raw, now
            elif now - since >= still:
                return self.x.grab(left, top, width, height)
            if now > deadline:
                raise AssertionError("timed out after %gs waiting until %r stays still" % (timeout, area))
            time.sleep(0.05)

    def check(self, condition, message):
        if not condition:
            raise AssertionError(message)


def main():
    """`desktop.py <binary> <artefact folder> <composited|plain> <journey>`: runs one journey."""
    binary, artefacts, mode, journey = sys.argv[1:5]
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    module = __import__("journey_" + journey)
    name = "%s_%s" % (journey, mode)
    with Desktop(name, os.path.abspath(binary), artefacts, mode == "composited") as desktop:
        module.run(desktop)
    print("journey %s passed" % name)


if __name__ == "__main__":
    main()
