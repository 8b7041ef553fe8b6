#!/usr/bin/env python3
"""A game folder that is read-only (a read-only bind mount, so that root is
refused too), with and without a ranking.txt, and with a broken one.

The game must run (a game that enters the ranking, exit 0), say on standard
error that it cannot save, and leave the folder exactly as it was.

    faults_read_only.py BIN_DIR DATA_DIR
"""
import os
import re

import faultlib
from faultlib import check, read, write
from faultlib import seeded_table
from faults_kill import FRAMES, GAME

SEEDED = faultlib.ranking_bytes(seeded_table())
BROKEN = b"12\r\nnot a number\r\n"

# name, ranking.txt before (None: none), tables the game starts with, what
# standard error must also say (None: nothing but the one notice that the
# ranking is not saved)
CASES = [
    ("with ranking.txt", SEEDED, seeded_table(), None),
    ("without ranking.txt", None, faultlib.DEFAULT_TABLE, None),
    # The broken file is left in place, the start-up says the ranking will
    # not be saved, and the exit reminds of it.
    ("with a broken ranking.txt", BROKEN, faultlib.DEFAULT_TABLE, "line 2 is not an integer"),
]


def check_messages(name, errors, also):
    """Every line is about ranking.txt and gives the folder as the reason
    the ranking is not saved; without a broken file to report that is said
    once, however often the game tries to save."""
    check(errors and all(re.match(r"vantorel: /.*/ranking\.txt: ", line) for line in errors),
          "%s: standard error is not about ranking.txt: %s" % (name, errors))
    notices = [line for line in errors if re.search(r"not (be )?saved", line)]
    check(notices and "Read-only file system" in notices[0],
          "%s: no notice that the folder refuses the save:\n  %s" % (name, "\n  ".join(errors)))
    if also:
        check(any(also in line for line in errors), "%s: standard error does not say %r" % (name, also))
    else:
        check(len(errors) == 1, "%s: told %d times that the ranking is not saved:\n  %s"
              % (name, len(errors), "\n  ".join(errors)))


def read_only(context, folder):
    context.mount("--bind", folder, folder)
    context.mount("-o", "remount,ro,bind", folder, new=False)
    try:
        open(os.path.join(folder, "probe"), "w").close()
    except OSError:
        return
    raise faultlib.Skip("the read-only bind mount still lets root write")


def folder_listing(folder):
    return sorted(os.listdir(folder))


def body(context):
    failures = []
    for number, (name, before, tables, also) in enumerate(CASES):
        folder = context.game_dir("ro-%d" % number)
        if before is not None:
            write(os.path.join(folder, "ranking.txt"), before)
        listing = folder_listing(folder)
        read_only(context, folder)
        trace = os.path.join(context.work, "ro-%d.jsonl" % number)
        status, errors = context.run_sim(folder, FRAMES, GAME, trace)
        context.unmount_all()
        try:
            check(status == 0, "%s: exit status %d" % (name, status))
            check(faultlib.first_trace_line(trace)["ranking"] == tables,
                  "%s: the game did not start with the expected tables" % name)
            check(folder_listing(folder) == listing, "%s: the folder changed: %s" % (name, folder_listing(folder)))
            if before is not None:
                check(read(os.path.join(folder, "ranking.txt")) == before, "%s: ranking.txt changed" % name)
            check_messages(name, errors, also)
            print("  %s: exit 0, folder unchanged, %d line(s) on standard error" % (name, len(errors)))
        except faultlib.Failure as e:
            failures.append(str(e))
    check(not failures, "\n".join(failures))


if __name__ == "__main__":
    faultlib.main(body)
