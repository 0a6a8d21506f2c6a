#!/usr/bin/python3
"""Times the desktop program in a virtual X server (Xvfb), beside a bare
SDL2 window built from a few lines of SDL (create, clear, present):

- start: from the launch to the first frame on the screen, the bare window
  and the program in turn, ROUNDS times each, in one run;
- idle: the voluntary context switches of all the program's threads over
  IDLE seconds on the home screen (each is a wake-up);
- a store of 50,000 other programs' keys (10 MB): the first frame after
  the launch (beside a launch over a store of the program's key alone), and a return to the home screen from Profiles (the home
  screen's entry saves) with nothing changed and with another profile
  chosen: the time from the pen's release to the frame on the screen, and
  whether the store's file was written.

    tools/desktop-timing.py [PROGRAM] [--rounds=N] [--idle=SECONDS]

PROGRAM defaults to build/bench/mindmirror (an optimised build). A frame is
on the screen when SDL_RenderPresent returns: a library preloaded into
both programs notes the time of its first call and of the first call after
each pen event, from the launch (taken just before it). Prints medians,
minimums and maximums; asserts nothing. Needs Xvfb, xdotool, a C compiler
and SDL2's development files.
"""

import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

SHIM = r"""
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long Now(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec * 1000000000LL + t.tv_nsec;
}
static void* Real(const char* name) {
  static void* sdl;
  if (!sdl) sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW);
  return dlsym(sdl, name);
}
static long long inputAt = -1;
static int presents;
static void Note(const char* what, long long since) {
  const char* file = getenv("TIMING_FILE");
  FILE* out = file ? fopen(file, "a") : NULL;
  if (!out) return;
  fprintf(out, "%s %.3f\n", what, (Now() - since) / 1e6);
  fclose(out);
}
static void NoteInput(const SDL_Event* e) {
  if (e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_MOUSEBUTTONUP) inputAt = Now();
}
void SDL_RenderPresent(SDL_Renderer* r) {
  ((void (*)(SDL_Renderer*))Real("SDL_RenderPresent"))(r);
  if (presents++ == 0 && getenv("TIMING_START")) Note("first", atoll(getenv("TIMING_START")));
  if (inputAt >= 0) Note("frame", inputAt);
  inputAt = -1;
}
int SDL_WaitEvent(SDL_Event* e) {
  const int got = ((int (*)(SDL_Event*))Real("SDL_WaitEvent"))(e);
  if (got) NoteInput(e);
  return got;
}
int SDL_WaitEventTimeout(SDL_Event* e, int timeout) {
  const int got = ((int (*)(SDL_Event*, int))Real("SDL_WaitEventTimeout"))(e, timeout);
  if (got) NoteInput(e);
  return got;
}
"""

BARE = r"""
#include <SDL.h>
int main(void) {
  SDL_Init(SDL_INIT_VIDEO);
  SDL_Window* w = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 480, 640,
                                   SDL_WINDOW_SHOWN);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, 0);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  SDL_Quit();
  return 0;
}
"""

KEY = "HKEY_CURRENT_USER\\Software\\Brightvale\\Quillmoor\\Mindmirror"
# Device pixels at 240 x 320, scale 1.
PROFILES_ROW = (60, 170)
PROFILE_ROW = {1: (60, 155), 2: (60, 190)}
BACK = (20, 300)


def build(work):
    flags = subprocess.run(["sdl2-config", "--cflags", "--libs"], check=True, capture_output=True,
                           text=True).stdout.split()
    with open(os.path.join(work, "shim.c"), "w") as f:
        f.write(SHIM)
    with open(os.path.join(work, "bare.c"), "w") as f:
        f.write(BARE)
    subprocess.run(["cc", "-O2", "-shared", "-fPIC", os.path.join(work, "shim.c"), "-o",
                    os.path.join(work, "shim.so"), "-ldl"] + flags, check=True)
    subprocess.run(["cc", "-O2", os.path.join(work, "bare.c"), "-o", os.path.join(work, "bare")] + flags,
                   check=True)


class Xvfb:
    def __init__(self):
        for n in range(70, 100):
            if not os.path.exists(f"/tmp/.X11-unix/X{n}") and not os.path.exists(f"/tmp/.X{n}-lock"):
                self.display = f":{n}"
                break
        self.process = subprocess.Popen(["Xvfb", self.display, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 10
        while not os.path.exists(f"/tmp/.X11-unix/X{self.display[1:]}"):
            if time.monotonic() > deadline:
                raise SystemExit("Xvfb did not start")
            time.sleep(0.05)

    def stop(self):
        self.process.terminate()
        self.process.wait()


class Run:
    """One launch with its own folders and timing file."""

    def __init__(self, work, xvfb, command, name, config=None):
        self.folder = tempfile.mkdtemp(prefix=name + "-", dir=work)
        self.config = config or self.folder
        self.timing = os.path.join(self.folder, "timing")
        env = dict(os.environ, DISPLAY=xvfb.display, XDG_CONFIG_HOME=self.config, XDG_RUNTIME_DIR=self.folder,
                   LD_PRELOAD=os.path.join(work, "shim.so"), TIMING_FILE=self.timing,
                   ASAN_OPTIONS="detect_leaks=0")
        env.pop("WAYLAND_DISPLAY", None)
        env["TIMING_START"] = str(time.clock_gettime_ns(time.CLOCK_MONOTONIC))
        self.process = subprocess.Popen(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.display = xvfb.display

    def notes(self, what):
        try:
            with open(self.timing) as f:
                return [float(line.split()[1]) for line in f if line.split()[0] == what]
        except FileNotFoundError:
            return []

    def wait_for(self, what, count=1, timeout=20):
        deadline = time.monotonic() + timeout
        while len(self.notes(what)) < count:
            if time.monotonic() > deadline or self.process.poll() is not None and len(self.notes(what)) < count:
                raise SystemExit(f"no '{what}' from {self.process.args[0]}")
            time.sleep(0.01)
        return self.notes(what)[count - 1]

    def click(self, point, notes_before):
        window = subprocess.run(["xdotool", "search", "--sync", "--name", "Mindmirror Pro"], check=True,
                                capture_output=True, text=True, env=dict(os.environ, DISPLAY=self.display)
                                ).stdout.split()[0]
        subprocess.run(["xdotool", "mousemove", "--window", window, str(point[0]), str(point[1]), "click", "1"],
                       check=True, env=dict(os.environ, DISPLAY=self.display))
        # A click is a press and a release: each brings a frame or none; wait for the release's.
        time.sleep(0.3)
        return self.notes("frame")[notes_before:]

    def voluntary_switches(self):
        total = 0
        for task in os.listdir(f"/proc/{self.process.pid}/task"):
            with open(f"/proc/{self.process.pid}/task/{task}/status") as f:
                for line in f:
                    if line.startswith("voluntary_ctxt_switches:"):
                        total += int(line.split()[1])
        return total

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
        self.process.wait()


def summary(values):
    return f"median {statistics.median(values):.1f} ms (min {min(values):.1f}, max {max(values):.1f}, n {len(values)})"


def program_store(program, work):
    """The program's own section, as a first start writes it."""
    folder = tempfile.mkdtemp(prefix="own-", dir=work)
    script = os.path.join(folder, "empty.script")  # a device is no script
    open(script, "w").close()
    subprocess.run([program, "--headless", "--screen", "240x320", "--script", script], check=True,
                   env=dict(os.environ, XDG_CONFIG_HOME=folder, XDG_RUNTIME_DIR=folder, ASAN_OPTIONS="detect_leaks=0"))
    with open(os.path.join(folder, "mindmirror", "registry.reg"), "rb") as f:
        text = f.read().decode("utf-16")
    return text[text.index("[" + KEY + "]"):]


def big_store(program, work, keys=50000):
    lines = ["Windows Registry Editor Version 5.00", ""]
    for n in range(keys):
        lines += [f"[HKEY_CURRENT_USER\\Software\\Vendor{n // 100}\\Application{n}]", '"Installed"=dword:00000001',
                  '"Path"="C:\\\\App"', ""]
    text = "\r\n".join(lines) + "\r\n" + program_store(program, work)
    folder = tempfile.mkdtemp(prefix="big-", dir=work)
    os.makedirs(os.path.join(folder, "mindmirror"))
    store = os.path.join(folder, "mindmirror", "registry.reg")
    with open(store, "wb") as f:
        f.write(b"\xff\xfe" + text.encode("utf-16-le"))
    return folder, store


def mark(path):
    info = os.stat(path)
    return (info.st_ino, info.st_mtime_ns)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    program = os.path.abspath(args[0] if args else os.path.join(ROOT, "build/bench/mindmirror"))
    rounds = int(options.get("rounds", 10))
    idle = float(options.get("idle", 5))
    for tool in ("Xvfb", "xdotool", "cc", "sdl2-config"):
        if not shutil.which(tool):
            raise SystemExit(f"desktop-timing: {tool} is needed")
    work = tempfile.mkdtemp(prefix="mindmirror-timing-")
    xvfb = Xvfb()
    try:
        build(work)
        bare, ours = [], []
        for _ in range(rounds):
            run = Run(work, xvfb, [os.path.join(work, "bare")], "bare")
            bare.append(run.wait_for("first"))
            run.end()
            run = Run(work, xvfb, [program, "--screen", "480x640", "--scale", "1"], "program")
            ours.append(run.wait_for("first"))
            run.end()
        print(f"start to first frame, bare SDL2 window: {summary(bare)}")
        print(f"start to first frame, the program at 480x640: {summary(ours)}")
        print(f"difference of the medians: {statistics.median(ours) - statistics.median(bare):.1f} ms")

        run = Run(work, xvfb, [program, "--screen", "240x320", "--scale", "1"], "idle")
        run.wait_for("first")
        time.sleep(1)
        before = run.voluntary_switches()
        time.sleep(idle)
        woke = run.voluntary_switches() - before
        run.end()
        print(f"idle on the home screen: {woke} voluntary context switches in {idle:g} s "
              f"({woke / idle:.1f} a second, all threads)")

        config, store = big_store(program, work)
        print(f"store of 50,000 other keys: {os.path.getsize(store) / 1e6:.1f} MB")
        own, _ = big_store(program, work, keys=0)
        firsts, owns, kept, changed = [], [], [], []
        for n in range(max(3, rounds // 2)):
            run = Run(work, xvfb, [program, "--screen", "240x320", "--scale", "1"], "own", own)
            owns.append(run.wait_for("first"))
            run.end()
            run = Run(work, xvfb, [program, "--screen", "240x320", "--scale", "1"], "big", config)
            firsts.append(run.wait_for("first"))
            time.sleep(0.5)
            for profile in (None, 2 if n % 2 == 0 else 1):
                run.click(PROFILES_ROW, len(run.notes("frame")))
                if profile:
                    run.click(PROFILE_ROW[profile], len(run.notes("frame")))
                before = mark(store)
                frames = run.click(BACK, len(run.notes("frame")))
                time.sleep(0.5)  # a save after the frame, if any
                wrote = mark(store) != before
                (changed if profile else kept).append((frames[-1] if frames else float("nan"), wrote))
            run.end()
        print(f"store of the program's key only, start to first frame: {summary(owns)}")
        print(f"big store, start to first frame: {summary(firsts)}")
        for name, results in (("nothing changed", kept), ("another profile chosen", changed)):
            times = [t for t, _ in results]
            writes = sum(1 for _, w in results if w)
            print(f"big store, home entry from Profiles, {name}: release to frame {summary(times)}; "
                  f"store written {writes} of {len(results)} times")
    finally:
        xvfb.stop()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
