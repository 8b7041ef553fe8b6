#!/usr/bin/env python3
"""SIGKILL while ranking.txt is written.

The game plays one short game that enters the ranking, which it saves at
once, and saves again at exit.  A preloaded shim stops it at each step of
the save and the test kills it there; then the same with another session's
tables written into the file just before the save, so that the save is a
merge; then runs are killed after random delays while every step of the
save is slowed down.  After every kill ranking.txt must hold the tables
from before the save or those after it, whole, and the next start must
read exactly that.

    faults_kill.py BIN_DIR DATA_DIR SHIM
"""
import os
import random
import signal
import subprocess
import sys
import time

import glob

import faultlib
from faultlib import check, read, seeded_table, write

# The ship flies left into the enemies and is lost at frame 2436 with score
# 0; the seeded tables hold only negative scores, so the game enters place 1.
GAME = faultlib.INTO_PLAY + "2600 Left\n"
FRAMES = 2600

# Before "renamed" the old file must still be there; from it on, the new.
STEPS = ["created", "half-written", "written", "synced", "closed", "renamed"]


class KillRuns:
    def __init__(self, context, shim):
        self.context = context
        self.shim = shim
        self.old = faultlib.ranking_bytes(seeded_table())
        self.count = 0

    def folder(self, tag):
        self.count += 1
        path = self.context.game_dir("%s-%d" % (tag, self.count))
        write(os.path.join(path, "ranking.txt"), self.old)
        return path

    def start(self, folder, **shim_env):
        env = faultlib.sim_env(LD_PRELOAD=self.shim, **shim_env)
        # A sanitizer runtime insists on being loaded first; the shim has none.
        env["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        return subprocess.Popen(self.context.sim_command(folder, FRAMES, GAME),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=env)

    def reference(self):
        """The tables a finished run leaves: the "new" ones."""
        folder = self.folder("reference")
        status, errors = self.context.run_sim(folder, FRAMES, GAME)
        check(status == 0 and not errors, "the reference run failed: %d %s" % (status, errors))
        self.new = read(os.path.join(folder, "ranking.txt"))
        check(faultlib.valid_ranking(self.new), "the reference run wrote a damaged ranking.txt")
        check(self.new != self.old, "the reference game did not enter the ranking")

    def merge_reference(self):
        """The tables a finished run leaves when another session saved
        "theirs" between its start and its rank-in: "merged"."""
        folder = self.folder("merge-reference")
        process = self.start(folder, VANTOREL_STOP_AT="locking")
        wait_until_stopped(process, "locking")
        write(os.path.join(folder, "ranking.txt"), self.theirs)
        process.send_signal(signal.SIGCONT)
        check(process.wait() == 0, "the merging reference run failed")
        self.merged = read(os.path.join(folder, "ranking.txt"))
        check(faultlib.valid_ranking(self.merged), "the merging run wrote a damaged ranking.txt")
        check(self.merged not in (self.theirs, self.new), "the merging run did not merge")

    def judge(self, folder, what, before=None, after=None):
        """ranking.txt after a kill: the tables from before the save or
        after it, whole; the next start reads it as it is and its own exit
        leaves no temporary file.  Returns "old" or "new"."""
        before = before or self.old
        after = after or self.new
        path = os.path.join(folder, "ranking.txt")
        check(os.path.exists(path), "%s: ranking.txt is missing" % what)
        data = read(path)
        check(data in (before, after),
              "%s: ranking.txt is neither the tables before nor after the save:\n%r" % (what, data))
        trace = os.path.join(folder, "next.jsonl")
        status, errors = self.context.run_sim(folder, 1, "1 -\n", trace)
        check(status == 0 and not errors, "%s: the next start failed: %d %s" % (what, status, errors))
        read_back = faultlib.first_trace_line(trace)["ranking"]
        check(faultlib.ranking_bytes(read_back) == data,
              "%s: the next start read other tables than the file holds" % what)
        check(not temporaries(folder), "%s: the next run left %s" % (what, temporaries(folder)))
        return "old" if data == before else "new"


def temporaries(folder):
    return [os.path.basename(p) for p in glob.glob(os.path.join(folder, "ranking.txt.tmp-*"))]


def wait_until_stopped(process, step):
    for _ in range(2000):
        with open("/proc/%d/stat" % process.pid) as f:
            state = f.read().rsplit(")", 1)[1].split()[0]
        if state == "T":
            return
        if process.poll() is not None:
            raise faultlib.Failure("%s: the run ended (status %d) without reaching that step"
                                   % (step, process.returncode))
        time.sleep(0.01)
    raise faultlib.Failure("%s: the run did not stop there within 20 s" % step)


def kill_at_each_step(runs, merging):
    """Kills at each step of the first save (the rank-in's).  When
    `merging`, another session's tables are written into the file while
    the run waits to take the lock."""
    started = []
    for step in STEPS:
        folder = runs.folder(("merge-" if merging else "step-") + step)
        stops = "locking," + step if merging else step
        started.append((step, folder, runs.start(folder, VANTOREL_STOP_AT=stops)))
    for step, folder, process in started:
        if merging:
            wait_until_stopped(process, "locking")
            write(os.path.join(folder, "ranking.txt"), runs.theirs)
            process.send_signal(signal.SIGCONT)
        wait_until_stopped(process, step)
        process.send_signal(signal.SIGKILL)
        process.wait()
        left = temporaries(folder)
        what = "killed at %s%s" % (step, " of a merging save" if merging else "")
        if merging:
            outcome = runs.judge(folder, what, runs.theirs, runs.merged)
        else:
            outcome = runs.judge(folder, what)
        expected = "new" if step == "renamed" else "old"
        check(outcome == expected, "%s: the %s tables, not the %s" % (what, outcome, expected))
        print("  %-40s %s tables%s" % (what, "merged" if merging and outcome == "new" else
                                       "theirs" if merging else outcome,
                                       ", a temporary file left" if left else ""))


def kill_at_random(runs, count=24, lanes=8):
    """Kills after random delays around the end of a run whose save steps
    each take SLOW ms, so that many kills land inside the save."""
    slow = 40
    begun = time.monotonic()
    process = runs.start(runs.folder("timing"), VANTOREL_SLOW_SAVE=str(slow))
    process.wait()
    whole = time.monotonic() - begun
    save = 2 * 7 * slow / 1000  # two saves (the rank-in and the exit), seven steps each
    seed = int(os.environ.get("VANTOREL_KILL_SEED", time.time_ns() % 1000000))
    rng = random.Random(seed)
    print("  random kills: seed %d, a run takes %.2f s, its save the last %.2f s" % (seed, whole, save))
    outcomes = {"old": 0, "new": 0, "mid-save": 0}
    for first in range(0, count, lanes):
        batch = []
        for _ in range(min(lanes, count - first)):
            folder = runs.folder("random")
            delay = rng.uniform(whole - save - 0.1, whole + 0.1)
            batch.append((folder, delay, time.monotonic(), runs.start(folder, VANTOREL_SLOW_SAVE=str(slow))))
        for folder, delay, at, process in sorted(batch, key=lambda b: b[2] + b[1]):
            time.sleep(max(0.0, at + delay - time.monotonic()))
            process.send_signal(signal.SIGKILL)
            process.wait()
            if temporaries(folder):
                outcomes["mid-save"] += 1
            outcomes[runs.judge(folder, "killed after %.3f s" % delay)] += 1
    print("  random kills: %d left the old tables (%d of them inside the save), %d the new"
          % (outcomes["old"], outcomes["mid-save"], outcomes["new"]))


def body(context):
    runs = KillRuns(context, os.path.abspath(SHIM))
    runs.reference()
    # Another session's game: its tables are the old ones with a stage-2
    # entry that ours (a stage-1 entry) must not erase.
    theirs = seeded_table()
    theirs[30:40] = [777] + theirs[30:39]
    runs.theirs = faultlib.ranking_bytes(theirs)
    runs.merge_reference()
    kill_at_each_step(runs, merging=False)
    kill_at_each_step(runs, merging=True)
    kill_at_random(runs)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: faults_kill.py BIN_DIR DATA_DIR SHIM")
    SHIM = sys.argv.pop()
    faultlib.main(body)
