#!/usr/bin/env python3
"""Two sessions on one folder, both entering the ranking.

Two runs of vantorel-sim share one game folder and both play a game that
enters the ranking; they start together and end in either order or at the
same moment, with every step of their saves slowed down so that the saves
overlap.  Afterwards ranking.txt must hold both entries, in the places the
insertion rule gives, and neither run may say anything.  Then a session
whose lock another holds all the time saves without it and says so.

    faults_two_sessions.py BIN_DIR DATA_DIR SHIM
"""
import fcntl
import os
import subprocess
import sys
import time

import faultlib
from faultlib import check, insert, read, seeded_table, write
from faultlib import parse_ranking as parse

# Each game is lost with score 0; the seeded tables hold only negative
# scores, so each enters place 1 of its stage's table.
STAGE1_CURVE = "1 -\n1 Z\n1 -\n1 Right\n1 -\n1 Z\n1 -\n3000 Left\n"      # lost at frame 2389
STAGE1_ROTATE = faultlib.INTO_PLAY + "3000 Left\n"                       # lost at frame 2387
STAGE3_ROTATE = "1 -\n1 Right\n1 -\n1 Right\n1 -\n" + faultlib.INTO_PLAY[4:] + "3000 Up\n"  # 2626

# Both rank-ins happen before frame 2700; a game's frame limit sets when it ends.
EARLY, LATE = 2750, 2950
SLOW_MS = 30


class Sessions:
    def __init__(self, context, shim):
        self.context = context
        self.shim = shim
        self.count = 0

    def folder(self, tag):
        self.count += 1
        path = self.context.game_dir("%s-%d" % (tag, self.count))
        write(os.path.join(path, "ranking.txt"), faultlib.ranking_bytes(seeded_table()))
        return path

    def start(self, folder, script, frames, **env):
        extra = dict(env)
        if self.shim:
            extra.update(LD_PRELOAD=self.shim, VANTOREL_SLOW_SAVE=str(SLOW_MS))
        environment = faultlib.sim_env(**extra)
        environment["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
        return subprocess.Popen(self.context.sim_command(folder, frames, script),
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=environment)

    def entry_of(self, script, stage):
        """(score, weapon, rank) a game enters when it plays alone."""
        folder = self.folder("alone")
        process = self.start(folder, script, EARLY)
        _, errors = process.communicate(timeout=faultlib.END_SECONDS)
        check(process.returncode == 0 and not errors, "a lone run failed: %r" % errors)
        table = parse(read(os.path.join(folder, "ranking.txt")))
        base = 30 * stage
        entry = (table[base], table[base + 10], table[base + 20])
        check(insert(seeded_table(), stage, entry) == table, "a lone run changed more than its entry")
        return entry


def together(sessions, first, second, frames, expected, what):
    folder = sessions.folder("together")
    runs = [sessions.start(folder, first, frames[0]), sessions.start(folder, second, frames[1])]
    for run in runs:
        _, errors = run.communicate(timeout=faultlib.END_SECONDS)
        check(run.returncode == 0, "%s: a run ended with status %d" % (what, run.returncode))
        check(not errors, "%s: a run said %r" % (what, errors.decode(errors="replace")))
    table = parse(read(os.path.join(folder, "ranking.txt")))
    check(table in expected, "%s: ranking.txt lost an entry:\n%s" % (what, table))
    left = sorted(set(os.listdir(folder)) - {"cg.qda", "wave", "music.mid", "ranking.txt",
                                             "ranking.txt.lock"})
    check(not left, "%s: left %s in the folder" % (what, left))


def both_entries_kept(sessions):
    a = sessions.entry_of(STAGE1_CURVE, 0)
    b = sessions.entry_of(STAGE3_ROTATE, 2)
    c = sessions.entry_of(STAGE1_ROTATE, 0)
    check(a != c, "the two stage-1 games enter the same values; the test could not tell them apart")
    seed = seeded_table()
    other_stages = [insert(insert(seed, 0, a), 2, b)]
    same_stage = [insert(insert(seed, 0, a), 0, c), insert(insert(seed, 0, c), 0, a)]
    orders = [("the first ends first", (EARLY, LATE)), ("the second ends first", (LATE, EARLY)),
              ("both end at once", (EARLY, EARLY))]
    rounds = 3
    for name, frames in orders:
        for r in range(rounds):
            together(sessions, STAGE1_CURVE, STAGE3_ROTATE, frames, other_stages,
                     "stages 1 and 3, %s, round %d" % (name, r + 1))
            together(sessions, STAGE1_CURVE, STAGE1_ROTATE, frames, same_stage,
                     "both on stage 1, %s, round %d" % (name, r + 1))
        print("  %-22s both entries kept, %d rounds each for two pairs of games" % (name, rounds))


def lock_held_too_long(sessions):
    """Another holder keeps the lock all through a run: each save gives up
    waiting, saves without it and says so (once), and the entry is in the
    file."""
    folder = sessions.folder("lock-held")
    lock = os.path.join(folder, "ranking.txt.lock")
    # Held by this script itself: flock locks belong to the open file, so
    # the game's own open of the lock file must wait for it.
    holder = open(lock, "w")
    try:
        fcntl.flock(holder, fcntl.LOCK_EX)
        begun = time.monotonic()
        run = sessions.start(folder, STAGE1_CURVE, EARLY)
        _, errors = run.communicate(timeout=faultlib.END_SECONDS)
        took = time.monotonic() - begun
    finally:
        holder.close()
    lines = errors.decode(errors="replace").splitlines()
    expected_first = sessions.entry_of(STAGE1_CURVE, 0)[0]
    check(run.returncode == 0, "lock held: the run ended with status %d" % run.returncode)
    line = "vantorel: %s/ranking.txt: another session held the lock %s for over 3000 ms; " \
        "saving without it" % (folder, lock)
    check(lines == [line], "lock held: the run said %r, not [%r]" % (lines, line))
    table = parse(read(os.path.join(folder, "ranking.txt")))
    check(table[0] == expected_first and table[1] == seeded_table()[0],
          "lock held: the entry is not in ranking.txt")
    print("  lock held all through the run by another: both saves made without it (%.1f s), "
          "one line: %s" % (took, line.replace(folder, "FOLDER")))


def body(context):
    if not os.path.exists(SHIM):
        raise faultlib.Failure("no shim at %s" % SHIM)
    sessions = Sessions(context, os.path.abspath(SHIM))
    both_entries_kept(sessions)
    sessions.shim = None  # at full speed from here on
    lock_held_too_long(sessions)


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: faults_two_sessions.py BIN_DIR DATA_DIR SHIM")
    SHIM = sys.argv.pop()
    faultlib.main(body)
