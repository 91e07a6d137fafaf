"""The real quillmoor program as a person meets it, on a desktop of the test's own.

tests/support/isolated gives each test a private home, a display (Xvfb with openbox, or a
headless sway) and a session bus. This module adds what a person has around the program:
a video server on loopback, a screen reader's view of the window (AT-SPI, through Debian's
pyatspi), a notification daemon (dunst), the keyboard and the pointer (xdotool on X11, wtype
on sway), the window's title as the desktop shows it (xprop, swaymsg), the media controls
(playerctl) and pictures of the screen. Every wait is on a condition, with a bound.
"""

import contextlib
import http.server
import json
import os
import re
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.parse

PROGRAM = os.environ.get("QUILLMOOR_PROGRAM", "quillmoor")
FIXTURES = os.environ.get("QUILLMOOR_FIXTURES", os.path.join(os.path.dirname(__file__), "..", "fixtures"))
SCREENSHOTS = os.environ.get("QUILLMOOR_SCREENSHOTS", "")
ROOT = os.environ.get("QUILLMOOR_TEST_ROOT") or tempfile.mkdtemp(prefix="quillmoor-desktop.")
WAYLAND = bool(os.environ.get("WAYLAND_DISPLAY"))
APP_ID = "app.quillmoor.Quillmoor"


def wait_until(condition, timeout=20.0, what="the condition"):
    """Polls `condition` until it gives something true, and returns that; fails after `timeout` s."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"not within {timeout:g} s: {what}")
        time.sleep(0.05)


def run(*command, check=True, timeout=30, **kwargs):
    """A command's standard output, stripped; its failure fails the test when `check`."""
    done = subprocess.run(command, capture_output=True, text=True, timeout=timeout, **kwargs)
    if check and done.returncode != 0:
        raise AssertionError(f"{' '.join(command)} failed ({done.returncode}): {done.stderr.strip()}")
    return done.stdout.strip()


# --- a video server -----------------------------------------------------------------------------

class MediaServer:
    """The fixture files over HTTP on 127.0.0.1, at /media/<name>, as video hosts serve them:
    in parts (Range requests) and with the CORS header that lets the player page's hls.js
    fetch them. A test can turn either off, or answer a name with a status of its choice."""

    def __init__(self, ranges=True, cors=True):
        self.ranges = ranges
        self.cors = cors
        self.statuses = {}   # name -> HTTP status answered instead of the file
        self.requests = []   # (method, path, Range header) of every request, in order
        server = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"

            def log_message(self, *args):
                pass

            def do_HEAD(self):
                self.answer(body=False)

            def do_GET(self):
                self.answer(body=True)

            def answer(self, body):
                server.requests.append((self.command, self.path, self.headers.get("Range")))
                name = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path.removeprefix("/media/"))
                path = os.path.join(FIXTURES, os.path.basename(name))
                status = server.statuses.get(name)
                if status is None and not os.path.isfile(path):
                    status = 404
                if status is not None:
                    self.send_response(status)
                    self.send_header("Content-Length", "0")
                    self.cors()
                    self.end_headers()
                    return
                with open(path, "rb") as file:
                    data = file.read()
                first, last, status = 0, len(data) - 1, 200
                asked = re.fullmatch(r"bytes=(\d+)-(\d*)", self.headers.get("Range") or "")
                if server.ranges and asked and int(asked[1]) < len(data):
                    first = int(asked[1])
                    last = min(int(asked[2]), last) if asked[2] else last
                    status = 206
                self.send_response(status)
                self.send_header("Content-Type", content_type(name))
                self.send_header("Content-Length", str(last - first + 1))
                if server.ranges:
                    self.send_header("Accept-Ranges", "bytes")
                if status == 206:
                    self.send_header("Content-Range", f"bytes {first}-{last}/{len(data)}")
                self.cors()
                self.end_headers()
                if body:
                    try:
                        self.wfile.write(data[first:last + 1])
                    except (BrokenPipeError, ConnectionResetError):
                        pass

            def cors(self):
                if server.cors:
                    self.send_header("Access-Control-Allow-Origin", "*")

        self.http = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.http.daemon_threads = True
        threading.Thread(target=self.http.serve_forever, daemon=True).start()

    def url(self, name):
        return f"http://127.0.0.1:{self.http.server_address[1]}/media/{name}"

    def asked_for(self, name):
        return any(urllib.parse.urlsplit(path).path == f"/media/{name}" for _, path, _ in self.requests)

    def close(self):
        self.http.shutdown()
        self.http.server_close()


def content_type(name):
    return {".webm": "video/webm", ".mp4": "video/mp4", ".m3u8": "application/vnd.apple.mpegurl",
            ".m4s": "video/iso.segment"}.get(os.path.splitext(name)[1], "application/octet-stream")


# --- the desktop around the program ------------------------------------------------------------

class Desktop:
    """What runs beside the program for the whole test: a screen reader's bus (AT-SPI) and a
    notification daemon, both on the test's own session bus."""

    def __init__(self, notifications=True):
        self.processes = []
        self.folder = tempfile.mkdtemp(prefix="desktop.", dir=ROOT)
        self.start_accessibility()
        if notifications:
            self.start_dunst()
        if WAYLAND:
            # A headless seat has a keyboard only while a virtual one exists: this one stays, so
            # that the window has a keyboard before any key is typed.
            self.processes.append(subprocess.Popen(["wtype", "-s", "3600000"]))

    def start_accessibility(self):
        # Its settings in memory: the test's bus has no settings service (dconf).
        self.processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            env=dict(os.environ, GSETTINGS_BACKEND="memory"),
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: bus_has("org.a11y.Bus"), what="the accessibility bus")
        # As a screen reader does when it starts: applications then publish their tree.
        run("dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
            "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status",
            "string:ScreenReaderEnabled", "variant:boolean:true")

    def start_dunst(self):
        config = os.path.join(self.folder, "dunstrc")
        with open(config, "w") as file:
            # Every notification shown at once and kept until closed; no default icon (the
            # machine may have no icon theme).
            file.write("[global]\n    notification_limit = 0\n"
                       "[urgency_normal]\n    timeout = 0\n    default_icon = \"\"\n")
        self.processes.append(subprocess.Popen(["dunst", "-config", config],
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_until(lambda: bus_has("org.freedesktop.Notifications"), what="dunst on the bus")

    def notifications(self):
        """Every notification dunst was given so far, oldest first: [(summary, body)] of those
        closed, then ("(shown)", "") for each still on screen. It only ever grows."""
        history = json.loads(run("dunstctl", "history") or "{}").get("data", [[]])
        closed = [(n["summary"]["data"], n["body"]["data"]) for n in reversed(history[0])] if history else []
        return closed + [("(shown)", "")] * int(run("dunstctl", "count", "displayed") or 0)

    def close(self):
        for process in reversed(self.processes):
            process.terminate()
        for process in self.processes:
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
        shutil.rmtree(self.folder, ignore_errors=True)


def bus_has(name):
    return name in run("dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
                       "/org/freedesktop/DBus", "org.freedesktop.DBus.ListNames", check=False)


def players():
    """The MPRIS players on the session bus, as playerctl lists them."""
    return run("playerctl", "-l", check=False).split()


def playerctl(*arguments):
    return run("playerctl", "--player=quillmoor", *arguments, check=False)


# --- the profile --------------------------------------------------------------------------------

def preferences_path():
    """The program's preference file in the test's own config folder."""
    return os.path.join(os.environ["XDG_CONFIG_HOME"], "quillmoor", "preferences.json")


def write_preferences(values):
    """A profile as a past run left it: `values` (key -> value) is the whole preference file."""
    os.makedirs(os.path.dirname(preferences_path()), exist_ok=True)
    with open(preferences_path(), "w") as file:
        json.dump(values, file)


def read_preferences():
    """What the program stored so far ({} before its first write)."""
    try:
        with open(preferences_path()) as file:
            return json.load(file)
    except FileNotFoundError:
        return {}


# --- the program --------------------------------------------------------------------------------

class App:
    """One run of the real quillmoor program."""

    def __init__(self, *arguments, env=None, wrapper=()):
        self.log = os.path.join(ROOT, f"quillmoor-{time.monotonic_ns()}.log")
        environment = dict(os.environ)
        environment.update(env or {})
        self.environment = environment
        with open(self.log, "wb") as log:
            self.process = subprocess.Popen([*wrapper, PROGRAM, *arguments], env=environment,
                                            stdout=log, stderr=subprocess.STDOUT)
        self._accessible = None

    def later_start(self, *arguments, env=None):
        """A second start of the program while this one runs: what it printed and its status."""
        environment = dict(self.environment)
        environment.update(env or {})
        done = subprocess.run([PROGRAM, *arguments], env=environment, capture_output=True,
                              text=True, timeout=30)
        return done.returncode, done.stdout + done.stderr

    def output(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def running(self):
        return self.process.poll() is None

    def stop(self, sig=signal.SIGTERM, timeout=20):
        """Sends `sig` and waits for the program to end; its exit status."""
        if self.running():
            self.process.send_signal(sig)
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise AssertionError(f"quillmoor did not end within {timeout} s of signal {sig}")

    def wait_for_exit(self, timeout=20):
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise AssertionError(f"quillmoor still runs after {timeout} s")

    # The window, as the desktop sees it.

    def window(self):
        """X11: the id of the program's main window, once mapped. Wayland: its sway node."""
        if WAYLAND:
            return sway_window(lambda node: node.get("pid") == self.process.pid)
        ids = run("xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                  check=False).split()
        return ids[0] if ids else None

    def title(self):
        """The window's title as a task switcher shows it."""
        if WAYLAND:
            node = self.window()
            return node.get("name") if node else None
        window = self.window()
        if not window:
            return None
        value = run("xprop", "-id", window, "_NET_WM_NAME", check=False)
        match = re.search(r'= "(.*)"$', value)
        return re.sub(r"\\(.)", r"\1", match[1]) if match else None

    def focus(self):
        """Gives the window the keyboard, as a click on it would."""
        if WAYLAND:
            run("swaymsg", f"[pid={self.process.pid}] focus")
        else:
            window = wait_until(self.window, what="the window")
            run("xdotool", "windowactivate", "--sync", window, check=False)
            wait_until(lambda: run("xdotool", "getactivewindow", check=False) == window,
                       what="the window to have the focus")

    def minimise(self):
        if WAYLAND:
            run("swaymsg", f"[pid={self.process.pid}] move scratchpad")
        else:
            run("xdotool", "windowminimize", "--sync", self.window())

    def resize(self, width, height):
        """The window at that size, as a person drags its edge (on sway: floating, then sized)."""
        if WAYLAND:
            run("swaymsg", f"[pid={self.process.pid}] floating enable, resize set {width} {height}")
        else:
            run("xdotool", "windowsize", "--sync", self.window(), str(width), str(height))

    def hide(self):
        """Out of sight: minimised on X11; on Wayland, moved to a workspace that is not shown
        (a compositor may bring a window back from there, never from sway's scratchpad)."""
        if WAYLAND:
            run("swaymsg", f"[pid={self.process.pid}] move container to workspace hidden")
        else:
            self.minimise()

    def shown(self):
        """Whether the desktop shows the window."""
        if WAYLAND:
            node = self.window()
            return bool(node and node.get("visible"))
        return self.window() is not None and "_NET_WM_STATE_HIDDEN" not in run(
            "xprop", "-id", self.window(), "_NET_WM_STATE", check=False)

    def restore(self):
        if WAYLAND:
            run("swaymsg", f"[pid={self.process.pid}] scratchpad show")
            run("swaymsg", f"[pid={self.process.pid}] floating disable")
        else:
            window = run("xdotool", "search", "--pid", str(self.process.pid)).split()[0]
            run("xdotool", "windowmap", "--sync", window)
            run("xdotool", "windowactivate", "--sync", window, check=False)

    # The window, as a screen reader sees it.

    def accessible(self):
        """The program's node in the accessibility tree."""
        import pyatspi
        if self._accessible is None:
            def find():
                desktop = pyatspi.Registry.getDesktop(0)
                for index in range(desktop.childCount):
                    application = desktop.getChildAtIndex(index)
                    try:
                        if application and application.get_process_id() == self.process.pid:
                            return application
                    except Exception:
                        continue
                return None
            self._accessible = wait_until(find, 30, "the program in the accessibility tree")
        return self._accessible

    def nodes(self, role=None, name=None, showing=True):
        """Every node of the window's tree with that role name ("push button", "label", ...)
        and name (a text, or a compiled pattern), shown on screen unless `showing` is False."""
        return [node for node in walk(self.accessible())
                if (role is None or role_of(node) == role)
                and (name is None or matches(name, node_name(node)))
                and (not showing or is_showing(node))]

    def node(self, role=None, name=None, timeout=20.0):
        """The one node shown with that role and name, once there is exactly one."""
        found = wait_until(lambda: (lambda n: n if len(n) == 1 else None)(self.nodes(role, name)),
                           timeout, f"one {role or 'node'} named {name!r} on screen")
        return found[0]


def walk(node):
    """The node and everything under it, depth first, in the order of the tree."""
    stack = [node]
    while stack:
        current = stack.pop()
        yield current
        try:
            children = [current.getChildAtIndex(i) for i in range(current.childCount)]
        except Exception:
            children = []
        stack.extend(child for child in reversed(children) if child is not None)


def role_of(node):
    try:
        return node.getRoleName()
    except Exception:
        return None


def node_name(node):
    try:
        return node.name
    except Exception:
        return None


def matches(wanted, value):
    if value is None:
        return False
    return wanted.search(value) is not None if hasattr(wanted, "search") else value == wanted


def states(node):
    import pyatspi
    try:
        return {pyatspi.stateToString(state) for state in node.getState().getStates()}
    except Exception:
        return set()


def is_showing(node):
    return "showing" in states(node)


def extents(node):
    """(x, y, width, height) of a node on the screen (X11), in the window on Wayland; None for a
    node that has no place of its own."""
    import pyatspi
    try:
        component = node.queryComponent()
    except NotImplementedError:
        return None
    box = component.getExtents(pyatspi.DESKTOP_COORDS if not WAYLAND else pyatspi.WINDOW_COORDS)
    return box.x, box.y, box.width, box.height


def centre(node):
    x, y, width, height = extents(node)
    return x + width // 2, y + height // 2


def press(node, action=None):
    """Does a node's action, as a screen reader's user does: its first, or the one named."""
    actions = node.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    index = names.index(action) if action else 0
    actions.doAction(index)


# --- the keyboard and the pointer ---------------------------------------------------------------

def keys(*sequence):
    """Types keys as a person does (xdotool's names: "Return", "alt+Left", "ctrl+q")."""
    for key in sequence:
        if WAYLAND:
            run("wtype", *wtype_arguments(key))
        else:
            run("xdotool", "key", "--clearmodifiers", key)


def wtype_arguments(key):
    *modifiers, name = key.split("+")
    names = {"ctrl": "ctrl", "alt": "alt", "shift": "shift", "super": "logo"}
    arguments = []
    for modifier in modifiers:
        arguments += ["-M", names[modifier.lower()]]
    arguments += ["-k", name]
    for modifier in reversed(modifiers):
        arguments += ["-m", names[modifier.lower()]]
    return arguments


def type_text(text):
    if WAYLAND:
        run("wtype", text)
    else:
        run("xdotool", "type", "--delay", "20", text)


def click(x, y):
    run("xdotool", "mousemove", "--sync", str(x), str(y), "click", "1")


def drag(start, end, steps=20):
    """Presses the first button at `start`, moves to `end` in steps as a hand does, releases."""
    (x0, y0), (x1, y1) = start, end
    run("xdotool", "mousemove", "--sync", str(x0), str(y0), "mousedown", "1")
    for step in range(1, steps + 1):
        x = x0 + (x1 - x0) * step // steps
        y = y0 + (y1 - y0) * step // steps
        run("xdotool", "mousemove", "--sync", str(x), str(y))
        time.sleep(0.02)  # the pace of a hand: each move is its own pointer event
    run("xdotool", "mouseup", "1")


# --- what the screen shows ----------------------------------------------------------------------

def screenshot(name=None, window=None):
    """A picture of the screen (a PIL image) in the coordinates `extents` gives: the whole
    screen on X11; on Wayland, the sway window `window` (App.window()) when given. Kept under the
    screenshots folder as `name`."""
    from PIL import Image, ImageGrab
    if WAYLAND:
        path = os.path.join(ROOT, "grim.png")
        box = window and window["rect"]
        run("grim", *(["-g", f"{box['x']},{box['y']} {box['width']}x{box['height']}"] if box else []), path)
        image = Image.open(path).convert("RGB")
    else:
        image = ImageGrab.grab(xdisplay=os.environ["DISPLAY"]).convert("RGB")
    if name and SCREENSHOTS:
        os.makedirs(SCREENSHOTS, exist_ok=True)
        image.save(os.path.join(SCREENSHOTS, name))
    return image


def close_to(colour, wanted, tolerance=16):
    return all(abs(a - b) < tolerance for a, b in zip(colour, wanted))


def sway_window(predicate=lambda node: node.get("app_id") == APP_ID):
    """The first window of sway's tree (the scratchpad included) that `predicate` accepts."""
    tree = json.loads(run("swaymsg", "-r", "-t", "get_tree"))
    nodes = [tree]
    while nodes:
        node = nodes.pop(0)
        if node.get("type") in ("con", "floating_con") and node.get("pid") and predicate(node):
            return node
        nodes += node.get("nodes", []) + node.get("floating_nodes", [])
    return None


class DesktopTest(unittest.TestCase):
    """A test case with the desktop around it, and the programs it started stopped after it."""

    notifications = True

    @classmethod
    def setUpClass(cls):
        cls.desktop = Desktop(notifications=cls.notifications)
        cls.media = MediaServer()

    @classmethod
    def tearDownClass(cls):
        cls.media.close()
        cls.desktop.close()

    def start(self, *arguments, **kwargs):
        app = App(*arguments, **kwargs)
        self.addCleanup(self.end, app)
        return app

    def end(self, app):
        if app.running():
            app.process.kill()
            app.process.wait()


@contextlib.contextmanager
def busy_machine():
    """A machine busy with other work: two processes spinning on the one processor the program
    is then started on (the wrapper this gives), at a lower priority than theirs."""
    cpu = min(os.sched_getaffinity(0))
    spinners = [subprocess.Popen(["taskset", "-c", str(cpu), "sh", "-c", "while :; do :; done"])
                for _ in range(2)]
    try:
        yield ["taskset", "-c", str(cpu), "nice", "-n", "8"]
    finally:
        for spinner in spinners:
            spinner.kill()
            spinner.wait()
