#!/usr/bin/env python3
"""Something other than a readable file under the name of each file the
game reads: a named pipe with no writer, a folder, a link to /dev/zero, a
loop of links, and a sparse file of 300 MB.

The kinds: the graphics archive, all twelve sound effects at once, the
tune, ranking.txt, the settings file, the pad mappings and a stored replay
(the last three in the player's own folders, a home folder per case).
For every kind and every fault, in a folder of its own:
  - vantorel-sim runs 60 frames of the title: it must reach its frames,
    exit 0 within a few seconds, and say on standard error exactly one line
    per read of the file (the archive is read six times), with the full
    path and the reason.  The sim reads no settings and no pad mappings;
    a replay it reads only when told to play one, and one that cannot be
    read is refused at once (exit 2) with one such line;
  - the real game, ten cases at a time side by side on one private X
    server with a dummy sound device (so the sounds and the tune are read):
    its window must open and its start-up finish (the title drawn, where
    the archive is intact), it must say the same lines, and it must end
    normally when told to (SIGTERM, which the game takes as closing the
    window), which saves the ranking and the session's replay and reads
    the stored replays to prune them.
Nothing may hang, and nothing may replace what stands under the name; the
measured times are printed.

    faults_special_files.py BIN_DIR DATA_DIR
"""
import os
import subprocess
import time

import faultlib
from faultlib import check

HUGE = 300 * 1024 * 1024
WAVES = ["click05", "click06", "guard01", "metal04", "slash01", "piko1", "hit01", "metal01",
         "laser03", "bom03", "bom04", "bse15"]
PICTURES = ["cg1.bmp", "cg2.bmp", "cg3.bmp", "cg4.bmp", "cg5.bmp", "cg1.bmp"]
SIM_SECONDS = 30     # far beyond a normal run (well under a second); a hang never ends
WINDOW_SECONDS = faultlib.START_SECONDS  # the window and the title, with a batch starting at once
                     # (about 1 s; several on a machine busy with other work)
END_SECONDS = faultlib.END_SECONDS  # the batch's ends after SIGTERM, each with its saves
# Games started at once, in one row on the screen so that none hides
# another's picture.
BATCH = 10
SCREEN = (BATCH * 640, 900)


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


def wave_lines(paths, why):
    return ["vantorel: cannot load sound %s: %s; that sound stays silent" % (p, why) for p in paths]


def ranking_lines(paths, why):
    # One line for the session: the saves refused for the same reason add none.
    return ["vantorel: %s: cannot be read (%s); playing with the default tables, and the file is "
            "left as it is and not replaced by them" % (paths[0], why)]


class Kind:
    """A kind of file: where it lies (in the game folder, the settings
    folder or the replays folder), its names there, the reader's bound and
    name for it, and the lines a fault gives in the sim and in the game
    (None: the sim does not read it)."""

    def __init__(self, label, where, names, bound, kind_name, game, sim="same"):
        self.label, self.where, self.names = label, where, names
        self.bound, self.kind_name = bound, kind_name
        self.game = game
        self.sim = game if sim == "same" else sim


KINDS = [
    Kind("cg.qda", "game", ["cg.qda"], 64 << 20, "the graphics archive",
         lambda paths, why: ["vantorel: %s: %s: %s" % (paths[0], p, why) for p in PICTURES]),
    Kind("every sound", "game", ["wave/%s.wav" % w for w in WAVES], 16 << 20, "a sound effect",
         wave_lines),
    Kind("music.mid", "game", ["music.mid"], 4 << 20, "the tune",
         lambda paths, why: ["vantorel: %s: %s; no music" % (paths[0], why)]),
    Kind("ranking.txt", "game", ["ranking.txt"], 64 << 10, "the ranking", ranking_lines),
    Kind("vantorel.ini", "settings", ["vantorel.ini"], 1 << 20, "a settings file",
         lambda paths, why: ["vantorel: cannot read the settings %s: %s; using the defaults"
                             % (paths[0], why)], sim=None),
    Kind("gamecontrollerdb.txt", "settings", ["gamecontrollerdb.txt"], 4 << 20,
         "a controller mapping file",
         lambda paths, why: ["vantorel: cannot read pad mappings %s: %s; using SDL's own"
                             % (paths[0], why)], sim=None),
    # The game reads the stored replays only to prune them at exit, and
    # passes over one that cannot be read; the sim is given it to play.
    Kind("a stored replay", "replays", ["2000-01-01_00-00-00.replay"], 64 << 20, "a replay",
         lambda paths, why: [],
         sim=lambda paths, why: ["vantorel-sim: %s: %s" % (paths[0], why)]),
]
FAULTS = ["pipe", "folder", "/dev/zero", "link loop", "huge"]


def game_folder(context, name):
    """A game folder linking the built data, each sound on its own, and a
    home folder of its own with the settings and replays folders."""
    folder = context.game_dir(name, ("cg.qda", "music.mid"))
    os.mkdir(os.path.join(folder, "wave"))
    for w in WAVES:
        os.symlink(os.path.join(context.data_dir, "wave", w + ".wav"),
                   os.path.join(folder, "wave", w + ".wav"))
    home = folder + ".home"
    places = {"game": os.path.realpath(folder),
              "settings": os.path.join(home, ".config", "vantorel"),
              "replays": os.path.join(home, ".local", "share", "vantorel", "replays")}
    for place in places.values():
        os.makedirs(place, exist_ok=True)
    return folder, home, places


class Case:
    def __init__(self, context, number, kind, fault):
        self.label = "%s as %s" % (kind.label, fault)
        self.kind = kind
        self.folder, self.home, places = game_folder(context, "case-%d" % number)
        self.targets = [os.path.join(places[kind.where], n) for n in kind.names]
        for target in self.targets:
            if os.path.lexists(target):
                os.remove(target)
            make_fault(target, fault)
        self.before = [standing(t) for t in self.targets]
        why = reason(fault, kind.bound, kind.kind_name)
        self.game_lines = kind.game(self.targets, why)
        self.sim_lines = kind.sim(self.targets, why) if kind.sim else None

    def replaced(self):
        return [standing(t) for t in self.targets] != self.before

    def env(self, **extra):
        env = faultlib.sim_env(HOME=self.home, **extra)
        for name in ("XDG_DATA_HOME", "XDG_CONFIG_HOME"):
            env.pop(name, None)
        return env


class Cases:
    def __init__(self, context):
        self.context = context
        self.cases = [Case(context, n, kind, fault) for n, (kind, fault)
                      in enumerate((k, f) for k in KINDS for f in FAULTS)]


def standing(path):
    """What stands under a name: its kind, size and link target."""
    st = os.lstat(path)
    return st.st_mode >> 12, st.st_size, os.readlink(path) if os.path.islink(path) else None


def run_sims(cases, failures):
    context = cases.context
    for case in cases.cases:
        if case.sim_lines is None:
            continue
        trace = case.folder + ".jsonl"
        script = os.path.join(context.work, "title.txt")
        faultlib.write(script, b"60 -\n")
        if case.kind.where == "replays":
            command = [context.sim, "--replay", case.targets[0], "--trace", trace]
            expected_status, expected_frame = 2, None
        else:
            command = [context.sim, "--data", case.folder, "--input", script, "--frames", "60",
                       "--trace", trace]
            expected_status, expected_frame = 0, 60
        start = time.monotonic()
        try:
            done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                  timeout=SIM_SECONDS, env=case.env())
        except subprocess.TimeoutExpired:
            failures.append("sim, %s: still running after %d s" % (case.label, SIM_SECONDS))
            continue
        took = time.monotonic() - start
        errors = done.stderr.decode(errors="replace").splitlines()
        problems = []
        if done.returncode != expected_status:
            problems.append("exit status %d, not %d" % (done.returncode, expected_status))
        if errors != case.sim_lines:
            problems.append("standard error is\n    %s\n  not\n    %s"
                            % ("\n    ".join(errors), "\n    ".join(case.sim_lines)))
        if expected_frame is not None:
            lines = faultlib.trace_lines(trace) if os.path.exists(trace) else []
            if not lines or lines[-1]["frame"] != expected_frame:
                problems.append("the run did not reach frame %d" % expected_frame)
        if case.replaced():
            problems.append("the file was replaced")
        if problems:
            failures.append("sim, %s: %s" % (case.label, "; ".join(problems)))
        else:
            print("  sim, %s: %s, exit %d, %.2f s, %d line(s): %s"
                  % (case.label, "60 frames" if expected_frame else "refused at once",
                     done.returncode, took, len(errors), errors[0].split(": ", 1)[1]))


class Game:
    """One case's real game, from its start to its end."""

    def __init__(self, context, case, display):
        self.case = case
        self.err = open(case.folder + ".err", "w")
        command = [os.path.join(context.bin_dir, "vantorel")] + faultlib.SIDE_BY_SIDE
        self.process = subprocess.Popen(command, cwd=case.folder,
                                        env=case.env(DISPLAY=display, SDL_AUDIODRIVER="dummy"),
                                        stdout=subprocess.DEVNULL, stderr=self.err)
        self.started = time.monotonic()
        self.took = None
        self.window = None


def await_titles(games, display):
    """Waits until every game's window is open and its title drawn (for a
    broken archive, the window alone: a sheet that cannot be read leaves
    the title black)."""
    deadline = time.monotonic() + WINDOW_SECONDS
    waiting = list(games)
    while waiting and time.monotonic() < deadline:
        for g in list(waiting):
            if g.process.poll() is not None:
                waiting.remove(g)
                continue
            window = faultlib.current_window(g.window, g.process.pid, display)
            if window != g.window:
                g.window = window
                continue
            if not g.window or not faultlib.placed(g.window, display, games.index(g), BATCH):
                continue
            intact_art = g.case.kind.label != "cg.qda"
            shot = g.case.folder + ".png"
            if not intact_art or faultlib.title_lit(g.window, display, shot):
                g.took = time.monotonic() - g.started
                waiting.remove(g)
        time.sleep(0.1)


def end_games(games, failures):
    for g in games:
        if g.took is None:
            failures.append("game, %s: %s" % (g.case.label, "ended early" if g.process.poll()
                                              is not None else "no title after %d s"
                                              % WINDOW_SECONDS))
        g.process.terminate()
    deadline = time.monotonic() + END_SECONDS
    for g in games:
        label = g.case.label
        try:
            status = g.process.wait(timeout=max(0.1, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            g.process.kill()
            g.process.wait()
            failures.append("game, %s: did not end within %d s of SIGTERM" % (label, END_SECONDS))
            continue
        g.err.close()
        with open(g.case.folder + ".err") as f:
            lines = faultlib.own_lines(f.read())
        problems = []
        if status != 0:
            problems.append("exit status %d" % status)
        if lines != g.case.game_lines:
            problems.append("standard error is\n    %s\n  not\n    %s"
                            % ("\n    ".join(lines), "\n    ".join(g.case.game_lines)))
        if g.case.replaced():
            problems.append("the file was replaced")
        if problems:
            failures.append("game, %s: %s" % (label, "; ".join(problems)))
        elif g.took is not None:
            print("  game, %s: %s after %.2f s, exit 0, %d line(s)"
                  % (label, "window" if g.case.kind.label == "cg.qda" else "title drawn",
                     g.took, len(lines)))


def run_games(cases, failures):
    server, display = faultlib.start_x(SCREEN)
    games = []
    try:
        for first in range(0, len(cases.cases), BATCH):
            games = [Game(cases.context, c, display) for c in cases.cases[first:first + BATCH]]
            await_titles(games, display)
            end_games(games, failures)
    finally:
        for g in games:
            if g.process.poll() is None:
                g.process.kill()
                g.process.wait()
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
