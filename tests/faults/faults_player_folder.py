#!/usr/bin/env python3
"""The installed game when the player's own folder cannot be used: the
folder ~/.local/share/vantorel is a file, XDG_DATA_HOME is a file, or
~/.local is a file.

The build is installed into a scratch prefix; per case the installed game
is started from an empty folder of its own, with a home folder of its own,
on one private X server with a dummy sound device.  Each must draw the
title (the installed data played from directly: the picture lit, no sound
refused), say exactly one line naming the folder that could not be used
and why, end normally on SIGTERM, and write nothing: the folder it was
started in stays empty, the home folder and the installed data as they
were.

    faults_player_folder.py BIN_DIR DATA_DIR
"""
import os
import shutil
import subprocess
import time

import faultlib
from faultlib import check

WINDOW_SECONDS = faultlib.START_SECONDS


def tree(path):
    """Every name under `path` with its kind and size: what a write would change."""
    found = []
    for folder, folders, files in os.walk(path):
        for name in sorted(folders + files):
            full = os.path.join(folder, name)
            st = os.lstat(full)
            found.append((os.path.relpath(full, path), st.st_mode, st.st_size, st.st_mtime_ns))
    return sorted(found)


def file_at(path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    faultlib.write(path, b"not a folder\n")


# (label, how the home folder is arranged, environment beyond HOME, what
#  could not be done, as the line says it)
CASES = [
    ("~/.local/share/vantorel is a file",
     lambda home: file_at(os.path.join(home, ".local", "share", "vantorel")), {},
     lambda home: "cannot use %s/.local/share/vantorel (Not a directory)" % home),
    ("XDG_DATA_HOME is a file",
     lambda home: file_at(os.path.join(home, "data-home")),
     {"XDG_DATA_HOME": "data-home"},
     lambda home: "cannot create %s/data-home/vantorel (Not a directory)" % home),
    ("~/.local is a file",
     lambda home: file_at(os.path.join(home, ".local")), {},
     lambda home: "cannot create %s/.local/share (Not a directory)" % home),
]


def install(context):
    prefix = os.path.join(context.work, "prefix")
    done = subprocess.run(["cmake", "--install", context.bin_dir, "--prefix", prefix],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    check(done.returncode == 0, "cmake --install failed:\n%s" % done.stdout.decode())
    return prefix


def body(context):
    prefix = install(context)
    game = os.path.join(prefix, "bin", "vantorel")
    data = os.path.realpath(os.path.join(prefix, "share", "vantorel"))
    data_before = tree(data)
    server, display = faultlib.start_x((len(CASES) * 640, 600))
    runs = []
    try:
        for n, (label, arrange, extra, problem) in enumerate(CASES):
            home = os.path.join(context.work, "home-%d" % n)
            os.mkdir(home)
            arrange(home)
            env = dict(extra)
            if "XDG_DATA_HOME" in env:
                env["XDG_DATA_HOME"] = os.path.join(home, env["XDG_DATA_HOME"])
            started_in = os.path.join(context.work, "started-in-%d" % n)
            os.mkdir(started_in)
            expected = ["vantorel: scores cannot be kept: %s; playing from %s with the scores "
                        "in memory only" % (problem(home), data)]
            err_path = os.path.join(context.work, "game-%d.err" % n)
            err = open(err_path, "w")
            environment = faultlib.sim_env(DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home,
                                           **env)
            for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME"):
                if name not in env:
                    environment.pop(name, None)
            process = subprocess.Popen([game] + faultlib.SIDE_BY_SIDE, cwd=started_in,
                                       env=environment, stdout=subprocess.DEVNULL, stderr=err)
            runs.append(dict(label=label, home=home, home_before=tree(home), started_in=started_in,
                             expected=expected, err=err, err_path=err_path, process=process,
                             shot=os.path.join(context.work, "title-%d.png" % n), lit=None,
                             window=None, began=time.monotonic()))
        deadline = time.monotonic() + WINDOW_SECONDS
        while time.monotonic() < deadline and any(r["lit"] is None for r in runs):
            for n, r in enumerate(runs):
                if r["lit"] is not None or r["process"].poll() is not None:
                    continue
                window = faultlib.current_window(r["window"], r["process"].pid, display)
                if window != r["window"]:
                    r["window"] = window
                elif (window and faultlib.placed(window, display, n, len(CASES)) and
                      faultlib.title_lit(window, display, r["shot"])):
                    r["lit"] = time.monotonic() - r["began"]
            time.sleep(0.1)
        for r in runs:
            r["process"].terminate()
        for r in runs:
            r["status"] = r["process"].wait(timeout=faultlib.END_SECONDS)
            r["err"].close()
    finally:
        for r in runs:
            if r["process"].poll() is None:
                r["process"].kill()
                r["process"].wait()
        server.terminate()
        server.wait()

    failures = []
    for r in runs:
        with open(r["err_path"]) as f:
            lines = faultlib.own_lines(f.read())
        problems = []
        if r["lit"] is None:
            problems.append("no title drawn within %d s" % WINDOW_SECONDS)
        if r["status"] != 0:
            problems.append("exit status %d" % r["status"])
        if lines != r["expected"]:
            problems.append("standard error is\n    %s\n  not\n    %s"
                            % ("\n    ".join(lines), "\n    ".join(r["expected"])))
        if os.listdir(r["started_in"]):
            problems.append("wrote %s into the folder it was started in"
                            % sorted(os.listdir(r["started_in"])))
        if tree(r["home"]) != r["home_before"]:
            problems.append("changed the home folder")
        if problems:
            failures.append("%s: %s" % (r["label"], "; ".join(problems)))
        else:
            print("  %s: title drawn after %.2f s, exit 0, nothing written; %s"
                  % (r["label"], r["lit"], lines[0].replace(r["home"], "HOME")
                     .replace(data, "DATA")))
    keep = os.environ.get("VANTOREL_FAULT_SHOTS")
    if keep:
        for n, r in enumerate(runs):
            if os.path.exists(r["shot"]):
                shutil.copy(r["shot"], os.path.join(keep, "player-folder-%d.png" % n))
    check(not failures, "\n".join(failures))
    changed = sorted(set(tree(data)) ^ set(data_before))
    check(not changed, "the installed data changed: %s" % changed)


if __name__ == "__main__":
    faultlib.main(body)
