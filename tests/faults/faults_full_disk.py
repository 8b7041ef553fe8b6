#!/usr/bin/env python3
"""A full disk when the game saves at exit.

The game folder is a tiny tmpfs with the seeded ranking.txt; while a game
that enters the ranking is being played, the disk is filled up (its blocks
or its inodes).  The exit save must fail with one line on standard error,
the run must end normally, the old ranking.txt must be byte-identical and
no temporary file may be left behind.

    faults_full_disk.py BIN_DIR DATA_DIR
"""
import os
import subprocess

import faultlib
from faultlib import check, read, write
from faultlib import seeded_table
from faults_kill import FRAMES, GAME


def fill_blocks(folder):
    subprocess.run(["dd", "if=/dev/zero", "of=" + os.path.join(folder, "filler"), "bs=4096"],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def fill_inodes(folder):
    n = 0
    while True:
        try:
            open(os.path.join(folder, "f%d" % n), "x").close()
        except OSError:
            return
        n += 1


# name, mount options, how the disk is filled, what the save reports
CASES = [
    ("blocks", "size=64k", fill_blocks,
     "cannot write a temporary file in {folder} (No space left on device)"),
    ("inodes", "size=64k,nr_inodes=16", fill_inodes,
     "cannot create a temporary file in {folder} (No space left on device)"),
]


def run_case(context, name, options, fill, reason):
    folder = os.path.join(context.work, name)
    os.makedirs(folder)
    context.mount("-t", "tmpfs", "-o", options, "tmpfs", folder)
    for part in ("cg.qda", "wave", "music.mid"):
        os.symlink(os.path.join(context.data_dir, part), os.path.join(folder, part))
    old = faultlib.ranking_bytes(seeded_table())
    write(os.path.join(folder, "ranking.txt"), old)

    trace = os.path.join(context.work, name + ".jsonl")
    game = subprocess.Popen(context.sim_command(folder, FRAMES, GAME, trace),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=faultlib.sim_env())
    fill(folder)
    filled_in_time = game.poll() is None
    errors = game.communicate(timeout=faultlib.END_SECONDS)[1].decode(errors="replace").splitlines()
    check(filled_in_time, "%s: the game ended before the disk was full" % name)
    check(game.returncode == 0, "%s: exit status %d" % (name, game.returncode))
    expected = "vantorel: %s/ranking.txt: ranking not saved, %s; the old file is kept" % (
        folder, reason.format(folder=folder))
    check(errors == [expected], "%s: standard error is %s, not [%r]" % (name, errors, expected))
    check(read(os.path.join(folder, "ranking.txt")) == old, "%s: ranking.txt changed" % name)
    left = [n for n in os.listdir(folder) if n.startswith("ranking.txt.tmp")]
    check(not left, "%s: %s left behind" % (name, left))
    ranked = [line for line in faultlib.trace_lines(trace) if "ranking" in line]
    check(len(ranked) > 1, "%s: the game never entered the ranking, so nothing was at stake" % name)
    print("  %s full: exit 0, \"%s\", old file kept" % (name, errors[0]))
    context.unmount_all()


def body(context):
    for case in CASES:
        run_case(context, *case)


if __name__ == "__main__":
    faultlib.main(body)
