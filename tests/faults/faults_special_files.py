#!/usr/bin/env python3
"""Something other than a readable file under the name of each data file:
a named pipe with no writer, a folder, a link to /dev/zero, a loop of
links, and a sparse file of 300 MB.

For every kind of file and every fault, in a folder of its own:
  - vantorel-sim runs 60 frames of the title: it must reach its frames,
    exit 0 within a few seconds, and say on standard error exactly one line
    per read of the file (the archive is read six times), with the full
    path and the reason;
  - the real game, all cases side by side on one private X server with a
    dummy sound device (so the sounds and the tune are read): its window
    must open and its start-up finish (the title drawn, where the archive
    is intact), it must say the same lines, and it must end normally when
    told to (SIGTERM, which the game takes as closing the window).
Nothing may hang; the measured times are printed.

    faults_special_files.py BIN_DIR DATA_DIR
"""
import os
import subprocess
import tempfile
import time

import faultlib
from faultlib import check

HUGE = 300 * 1024 * 1024
WAVES = ["click05", "click06", "guard01", "metal04", "slash01", "piko1", "hit01", "metal01",
         "laser03", "bom03", "bom04", "bse15"]
PICTURES = ["cg1.bmp", "cg2.bmp", "cg3.bmp", "cg4.bmp", "cg5.bmp", "cg1.bmp"]
SIM_SECONDS = 5      # far beyond a normal run (well under a second); a hang never ends
WINDOW_SECONDS = 15  # the window and the title, with all cases starting at once
# Room for every window side by side in one row, so that none hides
# another's picture; too low a screen for the game to pick a window scale
# above 1.
COLUMNS = 16
SCREEN = (COLUMNS * 640, 900)


def make_fault(path, fault):
    """Puts `fault` under the name `path`."""
    if fault == "pipe":
        os.mkfifo(path)
    elif fault == "folder":
        os.mkdir(path)
    elif fault == "/dev/zero":
        os.symlink("/dev/zero", path)
    elif fault == "link loop":
        os.symlink(path + ".other", path)
        os.symlink(path, path + ".other")
    elif fault == "huge":
        with open(path, "wb") as f:
            f.truncate(HUGE)


REASONS = {
    "pipe": "not a regular file (a named pipe)",
    "folder": "not a regular file (a folder)",
    "/dev/zero": "not a regular file (a character device)",
    "link loop": "a loop of symbolic links",
}


def reason(fault, bound, kind_name):
    if fault == "huge":
        return "too large (%d bytes; at most %d for %s)" % (HUGE, bound, kind_name)
    return REASONS[fault]


class Mentions:
    """Standard error for a file whose messages belong to another part of
    the game: some line names the full path with the reason."""

    def __init__(self, path, why):
        self.path, self.why = path, why

    def __eq__(self, lines):
        return any(self.path in l and self.why in l for l in lines)

    def __iter__(self):
        return iter(["a line naming %s and \"%s\"" % (self.path, self.why)])


# Each kind: the file's name in the game folder, and the lines a fault
# there gives, from its full path and the reason.
KINDS = [
    ("cg.qda", lambda path, why: ["vantorel: %s: %s: %s" % (path, p, why) for p in PICTURES],
     64 << 20, "the graphics archive"),
    ("wave/click05.wav",
     lambda path, why: ["vantorel: cannot load sound %s: %s; that sound stays silent" % (path, why)],
     16 << 20, "a sound effect"),
    ("music.mid", lambda path, why: ["vantorel: %s: %s; no music" % (path, why)],
     4 << 20, "the tune"),
]
FAULTS = ["pipe", "folder", "/dev/zero", "link loop", "huge"]


def game_folder(context, name, broken):
    """A game folder linking the built data, with `broken` replaced."""
    folder = context.game_dir(name, ("cg.qda", "music.mid"))
    os.mkdir(os.path.join(folder, "wave"))
    for w in WAVES:
        os.symlink(os.path.join(context.data_dir, "wave", w + ".wav"),
                   os.path.join(folder, "wave", w + ".wav"))
    target = os.path.join(folder, broken)
    if os.path.lexists(target):
        os.remove(target)
    return folder, target


class Cases:
    def __init__(self, context):
        self.context = context
        self.cases = []   # (label, folder, expected lines, what stands under the name)
        for kind, lines, bound, kind_name in KINDS:
            for fault in FAULTS:
                label = "%s as %s" % (kind, fault)
                folder, target = game_folder(context, "case-%d" % len(self.cases), kind)
                make_fault(target, fault)
                full = os.path.join(os.path.realpath(folder), kind)
                self.cases.append((label, folder, lines(full, reason(fault, bound, kind_name)),
                                   (target, standing(target))))


def standing(path):
    """What stands under a name: its kind, size and link target."""
    st = os.lstat(path)
    return st.st_mode >> 12, st.st_size, os.readlink(path) if os.path.islink(path) else None


def replaced(case):
    target, before = case[3]
    return standing(target) != before


def run_sims(cases, failures):
    for case in cases.cases:
        label, folder, expected = case[:3]
        trace = folder + ".jsonl"
        start = time.monotonic()
        try:
            status, errors = cases.context.run_sim(folder, 60, "60 -\n", trace,
                                                   timeout=SIM_SECONDS)
        except subprocess.TimeoutExpired:
            failures.append("sim, %s: still running after %d s" % (label, SIM_SECONDS))
            continue
        took = time.monotonic() - start
        problems = []
        if status != 0:
            problems.append("exit status %d" % status)
        if errors != expected:
            problems.append("standard error is\n    %s\n  not\n    %s"
                            % ("\n    ".join(errors), "\n    ".join(expected)))
        lines = faultlib.trace_lines(trace) if os.path.exists(trace) else []
        if not lines or lines[-1]["frame"] != 60:
            problems.append("the run did not reach frame 60")
        if replaced(case):
            problems.append("the file was replaced")
        if problems:
            failures.append("sim, %s: %s" % (label, "; ".join(problems)))
        else:
            print("  sim, %s: 60 frames, exit 0, %.2f s, %d line(s): %s"
                  % (label, took, len(errors), errors[0].split(": ", 1)[1]))


def run_games(cases, failures):
    context = cases.context
    server, display = faultlib.start_x(SCREEN)
    home = tempfile.mkdtemp(prefix="home.", dir=context.work)
    games = []
    try:
        for case in cases.cases:
            label, folder, expected = case[:3]
            env = faultlib.sim_env(DISPLAY=display, SDL_AUDIODRIVER="dummy", HOME=home)
            env.pop("XDG_DATA_HOME", None)
            err = open(folder + ".err", "w")
            command = [os.path.join(context.bin_dir, "vantorel")] + faultlib.SIDE_BY_SIDE
            game = subprocess.Popen(command, cwd=folder,
                                    env=env, stdout=subprocess.DEVNULL, stderr=err)
            games.append([label, folder, expected, game, time.monotonic(), None, err, None, case])
        deadline = time.monotonic() + WINDOW_SECONDS
        waiting = list(games)
        while waiting and time.monotonic() < deadline:
            for g in list(waiting):
                if g[3].poll() is not None:
                    waiting.remove(g)
                    continue
                if g[7] is None:
                    g[7] = faultlib.window_of(g[3].pid, display)
                    if g[7]:
                        faultlib.place(g[7], display, games.index(g), COLUMNS)
                        continue
                window = g[7]
                # The title is drawn once start-up is through; a sheet
                # that could not be read leaves it black, so for a broken
                # archive the window alone has to do.
                intact_art = not g[0].startswith("cg.qda")
                shot = g[1] + ".png"
                if window and (not intact_art or faultlib.title_lit(window, display, shot)):
                    g[5] = time.monotonic() - g[4]
                    waiting.remove(g)
            time.sleep(0.1)
        for label, folder, expected, game, started, took, err, _, case in games:
            if took is None:
                failures.append("game, %s: %s" % (label, "ended early" if game.poll() is not None
                                                  else "no title after %d s" % WINDOW_SECONDS))
            game.terminate()
        for label, folder, expected, game, started, took, err, _, case in games:
            try:
                status = game.wait(timeout=10)
            except subprocess.TimeoutExpired:
                game.kill()
                game.wait()
                failures.append("game, %s: did not end on SIGTERM" % label)
                continue
            err.close()
            with open(folder + ".err") as f:
                lines = faultlib.own_lines(f.read())
            problems = []
            if status != 0:
                problems.append("exit status %d" % status)
            if lines != expected:
                problems.append("standard error is\n    %s\n  not\n    %s"
                                % ("\n    ".join(lines), "\n    ".join(expected)))
            if replaced(case):
                problems.append("the file was replaced")
            if problems:
                failures.append("game, %s: %s" % (label, "; ".join(problems)))
            elif took is not None:
                print("  game, %s: %s after %.2f s, exit 0, %d line(s)"
                      % (label, "window" if label.startswith("cg.qda") else "title drawn",
                         took, len(lines)))
    finally:
        for g in games:
            if g[3].poll() is None:
                g[3].kill()
                g[3].wait()
        server.terminate()
        server.wait()


def body(context):
    cases = Cases(context)
    failures = []
    run_sims(cases, failures)
    run_games(cases, failures)
    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    faultlib.main(body)
