#!/usr/bin/python3
"""Times whole headless runs of an empty script (the start, the first frame,
the end) over a store of the program's key alone and over one that also
holds 50,000 other programs' keys (10 MB), as tools/desktop-timing.py makes
them: the start without an X server, which a window's creation would hide.

    tools/headless-start.py [PROGRAM...] [--rounds=N]

PROGRAM defaults to build/bench/mindmirror; several programs (an older
build beside a newer one, say) are run in turn in each round. Prints
medians, minimums and maximums; asserts nothing.
"""

import os
import runpy
import shutil
import subprocess
import sys
import tempfile
import time
import types

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def desktop_timing():
    # The store builders of the desktop timing script, run as a library.
    return types.SimpleNamespace(**runpy.run_path(os.path.join(ROOT, "tools", "desktop-timing.py")))


def main():
    programs = [os.path.abspath(a) for a in sys.argv[1:] if not a.startswith("--")]
    programs = programs or [os.path.join(ROOT, "build/bench/mindmirror")]
    options = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
    rounds = int(options.get("rounds", 15))
    timing = desktop_timing()
    work = tempfile.mkdtemp(prefix="mindmirror-start-")
    try:
        script = os.path.join(work, "empty.script")
        open(script, "w").close()
        stores = {"the program's key only": timing.big_store(programs[0], work, keys=0)[0],
                  "50,000 other keys": timing.big_store(programs[0], work)[0]}
        times = {}
        for _ in range(rounds):
            for program in programs:
                for name, config in stores.items():
                    runtime = tempfile.mkdtemp(prefix="runtime-", dir=work)
                    env = dict(os.environ, XDG_CONFIG_HOME=config, XDG_RUNTIME_DIR=runtime)
                    start = time.perf_counter()
                    subprocess.run([program, "--headless", "--screen", "240x320", "--script", script], check=True,
                                   env=env)
                    times.setdefault((program, name), []).append((time.perf_counter() - start) * 1000)
        for (program, name), values in times.items():
            print(f"{os.path.relpath(program, ROOT)}, store of {name}: whole headless run {timing.summary(values)}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
