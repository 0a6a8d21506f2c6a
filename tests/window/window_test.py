#!/usr/bin/python3
"""The desktop program in a real X server (Xvfb), driven from outside by
xdotool's synthetic input: many starts in a row, each showing the home
screen, a click on a home-screen row, typing on the
physical keyboard, the keys that work without a pen (Tab, Shift+Tab,
Enter, Space, Escape), the arrow keys scrolling Help on each of SDL's
renderers, Ctrl+R, closing through the window manager's message, no
wake-ups while nothing happens, termination signals, a display smaller
than the window, and starting with no display.

    tests/window/window_test.py PROGRAM
    tests/window/window_test.py --starts=N [--renderer=NAME] [--wait=SECONDS] PROGRAM

What the window shows is compared, pixel for pixel, with what the same
program draws headless for the same input. Prints one line per check and
exits 1 when any fails. Each run of the program has its own
XDG_CONFIG_HOME and XDG_RUNTIME_DIR in a temporary folder, with its
standard error beside them; the folder is kept when a check fails.

With --starts, it only starts the program N times in a row under one X
server, each time waiting up to --wait seconds (default 5) for the home
screen and then killing it; a start that shows none has the stacks of
every thread of every process it left (by gdb) and their kernel waits
written to stacks.txt in its folder, and fails the run. It prints the
count and the times to the first home screen.
"""

import argparse
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

from Xlib import X, Xatom, display as xdisplay, protocol
from Xlib.error import XError

# Long enough for the sanitizer build on a busy machine; only a program that
# hangs or ignores the input ever reaches it.
TIMEOUT = 20
SIZE = (240, 320)
# Device pixels of 240 x 320 (the window's own at scale 1).
PROFILES_ROW = (60, 170)
GAMES_ROW = (60, 212)
PROFILE_ROW = {2: (60, 190), 3: (60, 225)}
EDIT_ROW_2 = (180, 180)
NAME_FIELD = (150, 57)
ENTRY_FIELD = (100, 135)  # the keyboard's entry field: selects its text
SETUP_CLOSE = (227, 10)
BACK = (20, 300)
HELP_ROW = (80, 278)
# SDL's renderers that Xvfb can run; SDL_RENDER_DRIVER picks one. The
# OpenGL ones move a scroll's pixels within the texture, the software one
# takes them from the screen.
RENDERERS = ("software", "opengl", "opengles2")
HOME_CLOSE_BOX = (222, 0)
# How long the program is watched doing nothing.
IDLE_SECONDS = 2
# The starts in a row of the check that none hangs; a start shows its home
# screen in well under a second, even in the sanitizer build.
STARTS = 90
START_WAIT = 5


class Failure(Exception):
    pass


def wait_for(what, probe, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"no {what} after {timeout} s")
        time.sleep(0.05)


def enlarge(channel, width, scale):
    """One colour channel of an image, each pixel made scale x scale."""
    rows = (channel[y:y + width] for y in range(0, len(channel), width))
    return b"".join(bytes(v for v in row for _ in range(scale)) * scale for row in rows)


def tap_lines(*points):
    return "".join(f"tap {x} {y}\n" for x, y in points)


class Session:
    """The X server, the program under test and the folders of its runs."""

    def __init__(self, program, work):
        self.program = os.path.abspath(program)
        self.work = work
        self.runs = 0
        self.frames = {}
        self.xvfb, self.display_name = self.start_xvfb()
        try:
            self.x = xdisplay.Display(self.display_name)
        except BaseException:
            self.xvfb.terminate()
            raise
        # The window's pixels are read as 32-bit BGRX.
        if self.x.display.info.image_byte_order != X.LSBFirst or self.x.screen().root_depth != 24:
            self.close()
            raise Failure("Xvfb's screen is not 24-bit little-endian")

    def start_xvfb(self, screen="1280x1024", log_name="xvfb.log"):
        log = open(os.path.join(self.work, log_name), "wb")
        ready, ready_write = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(ready_write), "-screen", "0", f"{screen}x24", "-nolisten", "tcp"],
            pass_fds=(ready_write,), stdout=log, stderr=log)
        os.close(ready_write)
        with os.fdopen(ready, "rb") as pipe:
            number = pipe.readline().strip()  # empty when Xvfb exits first
        if not number:
            xvfb.wait()
            raise Failure("Xvfb did not start: see " + log.name)
        return xvfb, ":" + number.decode()

    def close(self):
        self.x.close()
        self.xvfb.terminate()
        self.xvfb.wait()

    def new_home(self, name):
        """A fresh config and runtime folder for one run."""
        self.runs += 1
        home = os.path.join(self.work, f"{self.runs:02d}-{name}")
        os.makedirs(os.path.join(home, "config"))
        os.makedirs(os.path.join(home, "runtime"), mode=0o700)
        return home

    def environment(self, home, display_name):
        env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER")}
        env.update(XDG_CONFIG_HOME=os.path.join(home, "config"), XDG_RUNTIME_DIR=os.path.join(home, "runtime"))
        if display_name:
            env["DISPLAY"] = display_name
        return env

    def desktop_command(self, scale=1):
        return [self.program, "--screen", f"{SIZE[0]}x{SIZE[1]}", "--scale", str(scale)]

    def desktop_environment(self, home, display_name, renderer=None):
        env = self.environment(home, display_name)
        env.pop("SDL_RENDER_DRIVER", None)
        if renderer:
            env["SDL_RENDER_DRIVER"] = renderer
        # The D-Bus and Mesa libraries that SDL loads keep a few blocks to the
        # end, and Mesa's driver is unloaded before the leak check, so they
        # cannot be suppressed by name. The headless runs of the test suite
        # check the program's own code for leaks; every other check stays on.
        env["ASAN_OPTIONS"] = ":".join(filter(None, [env.get("ASAN_OPTIONS"), "detect_leaks=0"]))
        return env

    def headless_frame(self, script, size=SIZE, scale=1):
        """The screen the headless program shows after the script, enlarged by
        the scale: its pixels as (width, height, red bytes, green bytes, blue bytes)."""
        key = (script, size, scale)
        if scale > 1:
            if key not in self.frames:
                width, height, *channels = self.headless_frame(script, size)
                self.frames[key] = (width * scale, height * scale, *[enlarge(c, width, scale) for c in channels])
            return self.frames[key]
        if key not in self.frames:
            width, height = size
            home = self.new_home("headless")
            queries = "".join(f"pixel {x} {y}\n" for y in range(height) for x in range(width))
            run = subprocess.run(
                [self.program, "--headless", "--screen", f"{SIZE[0]}x{SIZE[1]}", "--script", "-"],
                input=script + queries, capture_output=True, text=True, env=self.environment(home, None),
                timeout=TIMEOUT * 3)
            colours = re.findall(r'"rgb":"#([0-9A-F]{6})"', run.stdout)
            if run.returncode != 0 or len(colours) != width * height:
                raise Failure(f"headless run failed ({run.returncode}): {run.stderr.strip()}")
            rgb = bytes.fromhex("".join(colours))
            self.frames[key] = (width, height, rgb[0::3], rgb[1::3], rgb[2::3])
        return self.frames[key]

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], check=True, timeout=TIMEOUT,
                       env={**os.environ, "DISPLAY": self.display_name})


class Desktop:
    """One run of the desktop program on the session's X server; ended, if
    still running, when its check is done. A sanitizer report on its standard
    error fails the check."""

    def __init__(self, session, name, scale=1, renderer=None):
        self.session = session
        self.scale = scale
        # The screen to wait for, drawn before the launch: the wait is the program's alone.
        self.home_screen = session.headless_frame("", scale=scale)
        self.home = session.new_home(name)
        self.errors = open(os.path.join(self.home, "stderr.txt"), "wb")
        self.process = subprocess.Popen(
            session.desktop_command(scale),
            env=session.desktop_environment(self.home, session.display_name, renderer),
            stdout=subprocess.DEVNULL, stderr=self.errors)
        try:
            self.window = None
            wait_for("home screen in a window of the program", self.shows_home_screen)
            # A window manager gives a new window the focus; there is none here.
            session.xdotool("windowfocus", "--sync", str(self.window.id))
        except BaseException:
            self.__exit__(True)
            raise

    def shows_home_screen(self):
        # SDL may replace its first window when the renderer starts.
        try:
            self.window = self.find_window()
            return self.window is not None and self.frame() == self.home_screen
        except XError:
            return False

    def find_window(self):
        if self.process.poll() is not None:
            raise Failure(f"the program ended ({self.process.returncode}) before showing a window: "
                          + self.stderr())
        return shown_window(self.session.x, self.process)

    def stderr(self):
        if not self.errors.closed:
            self.errors.flush()
        with open(self.errors.name, encoding="utf-8", errors="replace") as f:
            return f.read().strip()

    @property
    def store(self):
        return os.path.join(self.home, "config", "mindmirror", "registry.reg")

    def size(self):
        geometry = self.window.get_geometry()
        return geometry.width, geometry.height

    def frame(self):
        return self.frame_of(self.window)

    @staticmethod
    def frame_of(window):
        geometry = window.get_geometry()
        data = window.get_image(0, 0, geometry.width, geometry.height, X.ZPixmap, 0xFFFFFFFF).data
        return geometry.width, geometry.height, data[2::4], data[1::4], data[0::4]  # BGRX

    def expect_frame(self, script, size=SIZE, what="screen"):
        """Waits until the window shows, pixel for pixel, what the headless
        program shows after the same script."""
        expected = self.session.headless_frame(script, size, self.scale)
        try:
            wait_for(what, lambda: self.frame() == expected)
        except Failure:
            shown = self.frame()
            if shown[:2] != expected[:2]:
                raise Failure(f"the window is {shown[0]}x{shown[1]}, not {expected[0]}x{expected[1]}, "
                              f"waiting for the {what}")
            wrong = sum(a != b for c in range(2, 5) for a, b in zip(shown[c], expected[c]))
            raise Failure(f"{wrong} colour values differ from the {what} after {TIMEOUT} s")

    def click(self, point):
        """A click on the device pixel, wherever the scale puts it."""
        x, y = (v * self.scale + self.scale // 2 for v in point)
        self.session.xdotool("mousemove", "--window", str(self.window.id), str(x), str(y), "click", "1")

    def send_delete_window(self):
        """What a window manager sends when the user closes the window."""
        x = self.session.x
        protocols = x.intern_atom("WM_PROTOCOLS")
        delete = x.intern_atom("WM_DELETE_WINDOW")
        if delete not in (self.window.get_wm_protocols() or []):
            raise Failure("the window does not take WM_DELETE_WINDOW: a window manager would kill it")
        message = protocol.event.ClientMessage(window=self.window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        self.window.send_event(message, event_mask=0)
        x.sync()

    def wait_exit(self, how):
        try:
            return self.process.wait(TIMEOUT)
        except subprocess.TimeoutExpired:
            raise Failure(f"still running {TIMEOUT} s after {how}")

    def __enter__(self):
        return self

    def __exit__(self, failure, *_):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        self.errors.close()
        report = re.search(r".*(Sanitizer|runtime error).*", self.stderr())
        if report and not failure:
            raise Failure(f"{report[0]} (see {self.errors.name})")


def stored_values(path):
    """The binary values of the registry text file (UTF-16 after its
    byte-order mark, as the registry editor writes it), by name."""
    with open(path, encoding="utf-16") as f:
        text = re.sub(r",\\\r?\n\s*", ",", f.read())
    return {m[1]: bytes.fromhex(m[2].replace(",", "")) for m in re.finditer(r'^"(\w+)"=hex:([0-9a-f,]*)$', text, re.M)}


def stored_profiles(path):
    """(the saved profile names, the saved current profile). Prefs: two
    bytes, then three 80-byte profiles, each starting with its 11-unit
    UTF-16LE name; GameStatus: the current profile in bytes 16-19."""
    values = stored_values(path)
    prefs, status = values.get("Prefs", b""), values.get("GameStatus", b"")
    if len(prefs) != 242 or len(status) != 416:
        raise Failure(f"{path} does not hold both records")
    names = [prefs[2 + 80 * i:2 + 80 * i + 22].decode("utf-16-le").split("\0")[0] for i in range(3)]
    return names, int.from_bytes(status[16:20], "little")


def current_profile(path):
    return stored_profiles(path)[1] if os.path.exists(path) else None


def first_home_screen(program):
    """The first home screen's paint saved the defaults."""
    wait_for("saved state", lambda: os.path.exists(program.store))
    names, current = stored_profiles(program.store)
    if names[0] != "Nobody" or current != 1:
        raise Failure(f"the first start saved {names} with profile {current} current")


def check_click_opens_row(session, row, point, screen, scale):
    with Desktop(session, "click", scale) as program:
        if session.headless_frame("") == session.headless_frame(tap_lines(point)):
            raise Failure(f"the {screen} looks like the home screen")
        program.click(point)
        program.expect_frame(tap_lines(point), what=screen)
    return f"at scale {scale}, a click on the {row} row shows the {screen}"


def check_typing_reaches_name(session):
    name = "Mo Ray"
    with Desktop(session, "typing") as program:
        first_home_screen(program)
        taps = [PROFILES_ROW, EDIT_ROW_2, NAME_FIELD, NAME_FIELD, ENTRY_FIELD]
        for point in taps:
            program.click(point)
        program.expect_frame(tap_lines(*taps), what="keyboard with its text selected")
        session.xdotool("type", "--delay", "30", name + "x")
        session.xdotool("key", "--delay", "30", "BackSpace", "Return")
        program.expect_frame(tap_lines(*taps) + f"type {name}x\nkey backspace\nkey return\n",
                             what="Profile Setup with the typed name")
        program.click(SETUP_CLOSE)
        program.click(BACK)
        wait_for(f"saved name '{name}'", lambda: stored_profiles(program.store)[0][0] == name)
        program.click(HOME_CLOSE_BOX)
        status = program.wait_exit("a click on the close box")
        if status != 0:
            raise Failure(f"the close box ended the program with status {status}")
    return f"typed '{name}x', Backspace, Return: the name field saved '{name}' (was 'Nobody')"


def check_keys_without_pen(session):
    with Desktop(session, "keys") as program:
        first_home_screen(program)
        session.xdotool("key", "--delay", "30", "Tab", "Tab", "shift+Tab", "Tab", "Return", "space")
        program.expect_frame("key tab\nkey tab\nkey backtab\nkey tab\nkey return\nkey space\n",
                             what="the first test's question, its YES ringed")
        session.xdotool("key", "--delay", "30", "Escape")
        program.expect_frame("key tab\nkey tab\nkey backtab\nkey tab\nkey return\nkey space\nkey escape\n",
                             what="the abandon question")
    return "Tab, Shift+Tab, Tab, Enter, Space, Escape: the chooser, the first test, the abandon question"


def check_arrows_scroll_help(session, renderer):
    """A scroll is shown by moving the pixels the window already shows: a
    renderer that moved them wrongly, or not at all, shows other lines."""
    help_page = tap_lines(HELP_ROW)
    with Desktop(session, f"scroll-{renderer}", renderer=renderer) as program:
        program.click(HELP_ROW)
        program.expect_frame(help_page, what="Help")
        script = help_page
        for keys in [["Down"], ["Down", "Down", "Up"]]:
            before = script
            for key in keys:
                session.xdotool("key", key)
                script += f"key {key.lower()}\n"
                program.expect_frame(script, what=f"Help after {script.count('key')} arrow keys")
            if session.headless_frame(script) == session.headless_frame(before):
                raise Failure(f"{', '.join(keys)} did not scroll Help")
    return f"with SDL_RENDER_DRIVER={renderer}, Down, then Down, Down, Up scrolled Help as headless"


def check_ctrl_r_rotates(session):
    scale = 2
    with Desktop(session, "rotate", scale) as program:
        width, height = SIZE
        script = ""
        for size in [(height, width), (width, height)]:
            session.xdotool("key", "ctrl+r")
            window = (size[0] * scale, size[1] * scale)
            wait_for(f"{window[0]}x{window[1]} window", lambda: program.size() == window)
            script += f"screen {size[0]}x{size[1]}\n"
            program.expect_frame(script, size, what=f"{size[0]}x{size[1]} home screen")
    return "at scale 2, Ctrl+R turned the 480x640 window to 640x480 and back, laid out anew each time"


def check_wm_close_saves(session):
    with Desktop(session, "close") as program:
        first_home_screen(program)
        program.click(PROFILES_ROW)
        program.click(PROFILE_ROW[2])
        program.expect_frame(tap_lines(PROFILES_ROW, PROFILE_ROW[2]), what="marker on profile 2")
        if current_profile(program.store) != 1:
            raise Failure("the choice was saved before the close")
        program.send_delete_window()
        status = program.wait_exit("WM_DELETE_WINDOW")
        if status != 0:
            raise Failure(f"exit status {status} after WM_DELETE_WINDOW")
        if current_profile(program.store) != 2:
            raise Failure(f"closing saved profile {current_profile(program.store)} as current, not 2")
    return "WM_DELETE_WINDOW on the Profiles screen saved profile 2 as current and ended with status 0"


def check_signal_saves(session, number):
    name = signal.Signals(number).name
    with Desktop(session, name) as program:
        first_home_screen(program)
        program.click(PROFILES_ROW)
        program.click(PROFILE_ROW[3])
        program.expect_frame(tap_lines(PROFILES_ROW, PROFILE_ROW[3]), what="marker on profile 3")
        if current_profile(program.store) != 1:
            raise Failure("the choice was saved before the signal")
        program.process.send_signal(number)
        status = program.wait_exit(name)
        # 128 + the signal, by exit() or by dying of it once saved: a shell shows both alike.
        ended = f"status {status}" if status >= 0 else f"death by {signal.Signals(-status).name}"
        if status not in (128 + number, -number):
            raise Failure(f"{ended} after {name}, not {128 + number}")
        if current_profile(program.store) != 3:
            raise Failure(f"{name} saved profile {current_profile(program.store)} as current, not 3")
    return f"{name} on the Profiles screen saved profile 3 as current and ended with {ended}"


def check_small_display(session):
    """On an 800 x 600 display: a screen too large even at scale 1 is said so,
    with its window's top on the display; a scale that does not fit is
    lowered to one that does, and only that is said."""
    xvfb, name = session.start_xvfb("800x600", "xvfb-small.log")
    x = xdisplay.Display(name)
    try:
        seen = []
        for args, note, whole in [
                (["--screen", "480x640"], "the window does not fit the display: ", False),
                (["--screen", "480x640", "--scale", "2"], "--scale 2 does not fit the display, nor does scale 1: ",
                 False),
                (["--screen", "240x320", "--scale", "2"], "--scale 2 does not fit the display; using scale 1", True)]:
            home = session.new_home("small-display")
            env = session.desktop_environment(home, name)
            with open(os.path.join(home, "stderr.txt"), "wb") as errors:
                process = subprocess.Popen([session.program, *args], env=env, stdout=subprocess.DEVNULL,
                                           stderr=errors)
            try:
                top, bottom = wait_for("window on the small display", lambda: window_rows(x, process))
            finally:
                process.terminate()
                process.wait(timeout=TIMEOUT)
            with open(os.path.join(home, "stderr.txt"), encoding="utf-8", errors="replace") as f:
                lines = [line for line in f.read().splitlines() if line.startswith("mindmirror: ")]
            if len(lines) != 1 or not lines[0].startswith("mindmirror: " + note):
                raise Failure(f"{' '.join(args)}: standard error {lines!r}")
            if top < 0 or top >= 600 or (bottom <= 600) != whole:
                raise Failure(f"{' '.join(args)}: the window spans rows {top} to {bottom} of 600")
            seen.append(f"{' '.join(args)}: rows {top} to {bottom}")
        return "; ".join(seen)
    finally:
        x.close()
        xvfb.terminate()
        xvfb.wait()


def window_rows(x, process):
    """The top and bottom rows of the process's shown window on display x, or
    None while it has none: SDL may replace the window it first made (for
    the renderer it then chooses), so one found can be gone when it is read."""
    window = running_window(x, process)
    if not window:
        return None
    try:
        geometry = window.get_geometry()
        at = window.translate_coords(x.screen().root, 0, 0)
    except XError:
        return None
    return -at.y, -at.y + geometry.height


def shown_window(x, process):
    """The viewable top-level window of the process on display x, or None."""
    pid_atom = x.intern_atom("_NET_WM_PID")
    for window in x.screen().root.query_tree().children:
        try:
            pid = window.get_full_property(pid_atom, Xatom.CARDINAL)
            if pid and pid.value[0] == process.pid and window.get_attributes().map_state == X.IsViewable:
                return window
        except XError:  # a window of an earlier run, gone since the listing
            pass
    return None


def running_window(x, process):
    """shown_window, failing when the process has ended."""
    if process.poll() is not None:
        raise Failure(f"the program ended ({process.returncode}) before showing a window")
    return shown_window(x, process)
def voluntary_switches(pid):
    """How often the process's threads have waited so far: each wait ended is a wake-up."""
    total = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        with open(f"/proc/{pid}/task/{task}/status") as f:
            total += sum(int(line.split()[1]) for line in f if line.startswith("voluntary_ctxt_switches:"))
    return total


def check_idle_sleeps(session):
    with Desktop(session, "idle") as program:
        first_home_screen(program)
        time.sleep(0.5)
        before = voluntary_switches(program.process.pid)
        time.sleep(IDLE_SECONDS)
        woke = voluntary_switches(program.process.pid) - before
        if woke:
            raise Failure(f"{woke} wake-ups in {IDLE_SECONDS} s on the home screen with nothing happening")
        # What it waits for still wakes it: a later launch, and the pen.
        second = subprocess.run(session.desktop_command(), env=session.desktop_environment(program.home,
                                session.display_name), capture_output=True, text=True, timeout=TIMEOUT)
        if second.returncode != 0 or "already running" not in second.stderr:
            raise Failure(f"a second launch: exit status {second.returncode}, {second.stderr.strip()!r}")
        if voluntary_switches(program.process.pid) == before:
            raise Failure("the second launch did not wake the program")
        program.click(PROFILES_ROW)
        program.expect_frame(tap_lines(PROFILES_ROW), what="Profiles screen")
    return (f"no wake-up in {IDLE_SECONDS} s on the home screen; a second launch was answered and a "
            "click shows the Profiles screen")


def group_members(group):
    """The processes of the process group, by /proc."""
    members = []
    for entry in os.listdir("/proc"):
        try:
            with open(f"/proc/{entry}/stat") as f:
                if entry.isdigit() and int(f.read().rsplit(")", 1)[1].split()[2]) == group:
                    members.append(int(entry))
        except (OSError, IndexError, ValueError):
            pass
    return sorted(members)


def task_waits(pid):
    """Each thread of the process: its name, scheduler state and kernel wait."""
    lines = []
    for task in sorted(os.listdir(f"/proc/{pid}/task"), key=int):
        try:
            with open(f"/proc/{pid}/task/{task}/stat") as f:
                name, rest = f.read().rsplit(")", 1)
            with open(f"/proc/{pid}/task/{task}/wchan") as f:
                wait = f.read() or "-"
            lines.append(f"  thread {task} ({name.split('(', 1)[1]}): state {rest.split()[0]}, waits in {wait}")
        except OSError:
            pass
    return lines


def write_stacks(path, group):
    """The stacks of every process of the group (the program and what it
    forked), as gdb shows them, and their threads' kernel waits."""
    with open(path, "w") as out:
        for pid in group_members(group):
            out.write(f"=== process {pid}, {'the program' if pid == group else 'forked by it'}\n")
            out.write("\n".join(task_waits(pid)) + "\n")
            try:
                stacks = subprocess.run(["gdb", "-p", str(pid), "-batch", "-ex", "thread apply all bt"],
                                        capture_output=True, text=True, timeout=120).stdout
            except (OSError, subprocess.TimeoutExpired) as error:
                stacks = f"(no stacks: {error})\n"
            out.write(stacks + "\n")


def start_once(session, wait, renderer=None):
    """Starts the program and waits for its home screen: the seconds it took,
    or None (with the stacks written beside its standard error); the
    program and all it forked are killed then."""
    expected = session.headless_frame("")
    home = session.new_home("start")
    with open(os.path.join(home, "stderr.txt"), "wb") as errors:
        started = time.monotonic()
        process = subprocess.Popen(session.desktop_command(), env=session.desktop_environment(
            home, session.display_name, renderer), stdout=subprocess.DEVNULL, stderr=errors, start_new_session=True)
    shown = None
    try:
        while shown is None and time.monotonic() - started < wait:
            window = running_window(session.x, process)
            try:
                if window is not None and Desktop.frame_of(window) == expected:
                    shown = time.monotonic() - started
            except XError:  # replaced by SDL as the renderer starts
                pass
            time.sleep(0.01)
        if shown is None:
            write_stacks(os.path.join(home, "stacks.txt"), process.pid)
    finally:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
    return shown, home


def start_times(times):
    if not times:
        return ""
    return f", the home screen {statistics.median(times):.3f} s after the launch (median), {max(times):.3f} s at most"


def repeated_starts(session, count, wait, renderer=None, report=lambda line: None):
    """(the seconds to each home screen, the folders of the starts that hung)."""
    times, hung = [], []
    for number in range(1, count + 1):
        seconds, home = start_once(session, wait, renderer)
        if seconds is None:
            hung.append(home)
            report(f"start {number}: no home screen within {wait:g} s; stacks in {home}/stacks.txt")
        else:
            times.append(seconds)
        if number % 25 == 0:
            report(f"{number} starts, {len(hung)} without a home screen{start_times(times)}")
    return times, hung


def check_starts(session):
    times, hung = repeated_starts(session, STARTS, START_WAIT)
    if hung:
        raise Failure(f"{len(hung)} of {STARTS} starts showed no home screen within {START_WAIT} s; "
                      f"stacks in {os.path.join(hung[0], 'stacks.txt')}")
    return f"{STARTS} starts in a row, each showed the home screen{start_times(times)}"


def free_display_number():
    """A display number no X server listens on."""
    for number in range(90, 1000):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and not os.path.exists(f"/tmp/.X{number}-lock"):
            return number
    raise Failure("no free display number")


def check_no_display(session, display_name, runtime=True):
    """Without a display the program says so in one line of its own, also
    where there is no XDG_RUNTIME_DIR for the libraries to complain about."""
    home = session.new_home("no-display")
    env = session.desktop_environment(home, display_name)
    if not runtime:
        del env["XDG_RUNTIME_DIR"]
    try:
        run = subprocess.run(session.desktop_command(), env=env, capture_output=True, text=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        raise Failure(f"still running {TIMEOUT} s later, without a window")
    lines = run.stderr.strip().splitlines()
    if run.returncode != 1 or len(lines) != 1 or not lines[0].startswith("mindmirror: ") or "--headless" not in lines[0]:
        raise Failure(f"exit status {run.returncode}, standard error: {run.stderr.strip()!r}")
    left = [os.path.relpath(os.path.join(folder, f), home) for folder, _, files in os.walk(home) for f in files]
    if left:
        raise Failure(f"left behind: {', '.join(left)}")
    return f"exit 1, nothing written: {run.stderr.strip().splitlines()[0]}"


def run_starts(session, options):
    try:
        times, hung = repeated_starts(session, options.starts, options.wait, options.renderer,
                                      lambda line: print(line, flush=True))
    except Failure as failure:
        print(f"window test: {failure}; the runs' folders are in {session.work}")
        return 1
    finally:
        session.close()
    renderer = f" with SDL_RENDER_DRIVER={options.renderer}" if options.renderer else ""
    print(f"window test: {options.starts} starts{renderer}, {len(hung)} without a home screen within "
          f"{options.wait:g} s{start_times(times)}; the runs' folders are in {session.work}")
    return 1 if hung else 0


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("program")
    parser.add_argument("--starts", type=int, metavar="N", help="only start the program N times in a row")
    parser.add_argument("--renderer", metavar="NAME", help="with --starts: SDL_RENDER_DRIVER for the starts")
    parser.add_argument("--wait", type=float, default=START_WAIT, metavar="SECONDS",
                        help=f"with --starts: how long a start may take (default {START_WAIT})")
    options = parser.parse_args()
    if options.starts is not None and options.starts < 1:
        parser.error("--starts takes a count of at least 1")
    if options.starts is None and (options.renderer or options.wait != START_WAIT):
        parser.error("--renderer and --wait go with --starts")
    return options


def main():
    options = parse_arguments()
    work = tempfile.mkdtemp(prefix="mindmirror-window-test-")
    try:
        session = Session(options.program, work)
    except Failure as failure:
        print(f"window test: {failure}", file=sys.stderr)
        return 1
    if options.starts:
        return run_starts(session, options)
    checks = [
        ("starts in a row", check_starts),
        *[("click on a home-screen row", lambda s, c=c: check_click_opens_row(s, *c))
          for c in [("PROFILE", PROFILES_ROW, "Profiles screen", 1), ("FUN - GAMES", GAMES_ROW, "games menu", 2)]],
        ("physical typing into a name field", check_typing_reaches_name),
        ("the keys without a pen", check_keys_without_pen),
        *[(f"the arrows scroll Help ({r})", lambda s, r=r: check_arrows_scroll_help(s, r)) for r in RENDERERS],
        ("Ctrl+R rotates", check_ctrl_r_rotates),
        ("closing through the window manager saves", check_wm_close_saves),
        ("an idle program sleeps", check_idle_sleeps),
        *[(f"{signal.Signals(n).name} saves and exits", lambda s, n=n: check_signal_saves(s, n))
          for n in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP)],
        ("a display smaller than the window", check_small_display),
        ("no display: DISPLAY unset", lambda s: check_no_display(s, None)),
        ("no display: DISPLAY without a server", lambda s: check_no_display(s, f":{free_display_number()}")),
        ("no display and no XDG_RUNTIME_DIR", lambda s: check_no_display(s, None, runtime=False)),
        ("no server and no XDG_RUNTIME_DIR",
         lambda s: check_no_display(s, f":{free_display_number()}", runtime=False)),
    ]
    failed = 0
    try:
        for title, check in checks:
            try:
                print(f"ok    {title}: {check(session)}", flush=True)
            except Exception as failure:  # an Xlib or xdotool error fails the check, not the run
                failed += 1
                print(f"FAIL  {title}: {failure}", flush=True)
    finally:
        session.close()
    if failed:
        print(f"window test: failed; the runs' folders are kept in {work}")
    else:
        shutil.rmtree(work)
        print("window test: passed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
