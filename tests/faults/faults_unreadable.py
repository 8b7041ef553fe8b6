#!/usr/bin/env python3
"""A ranking.txt that cannot be read just now, and one that is a link.

Per case, vantorel-sim plays a game that enters the ranking in a folder
seeded with a whole ranking.txt.  A file that cannot be read (no file
descriptor left, another user's private file) must stay exactly as it was,
with no ".broken" copy: the game plays with the default tables and refuses
to save them over it.  An open cut short by a signal is tried again and
the file is read as usual.  A ranking.txt that links into another folder
gets the new entry in its target and stays a link.

    faults_unreadable.py BIN_DIR DATA_DIR SHIM
"""
import os
import subprocess
import sys

import faultlib
from faultlib import check, read, seeded_table, write

GAME = faultlib.INTO_PLAY + "2600 Left\n"  # lost with score 0 at frame 2387
FRAMES = 2600
NOBODY = 65534


OLD = faultlib.ranking_bytes(seeded_table())


def run(context, folder, prefix=(), env=None):
    trace = os.path.join(folder, "trace.jsonl")
    command = list(prefix) + context.sim_command(folder, FRAMES, GAME, trace)
    environment = faultlib.sim_env(**(env or {}))
    environment["ASAN_OPTIONS"] += ":verify_asan_link_order=0"
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                          env=environment, timeout=faultlib.END_SECONDS)
    return done.returncode, done.stderr.decode(errors="replace").splitlines(), trace


def broken_copies(folder):
    return [n for n in os.listdir(folder) if ".broken" in n]


def expect_left_alone(name, folder, status, lines, reason):
    path = os.path.join(folder, "ranking.txt")
    check(status == 0, "%s: exit status %d" % (name, status))
    check(os.path.exists(path), "%s: ranking.txt is gone; the folder holds %s"
          % (name, sorted(os.listdir(folder))))
    check(read(path) == OLD, "%s: ranking.txt changed" % name)
    check(not broken_copies(folder), "%s: %s made" % (name, broken_copies(folder)))
    ours = [line for line in lines if path in line]
    line = "vantorel: %s: cannot be read (%s); playing with the default tables, and the file " \
        "is left as it is and not replaced by them" % (path, reason)
    check(ours == [line], "%s: said %r, not the one line %r" % (name, ours, line))
    return ours[0]


def no_file_descriptor_left(context, folder):
    """Every descriptor is taken just as ranking.txt is opened and given
    back after, so that one open fails for want of a descriptor while the
    rest of the run, the sanitizer runtime's pipes included, has its own."""
    status, lines, trace = run(context, folder, ("prlimit", "--nofile=256"),
                               env={"LD_PRELOAD": SHIM, "VANTOREL_NO_FD_AT_OPEN": "1"})
    outcome = expect_left_alone("no descriptor left", folder, status, lines,
                                "cannot open: Too many open files")
    check(len(faultlib.trace_lines(trace)) == FRAMES + 1,
          "no descriptor left: the run did not play to its end")
    return outcome


def another_users_private_file(context, folder):
    path = os.path.join(folder, "ranking.txt")
    if os.geteuid() == 0:
        # Root's mode-600 file left by a "sudo" run; the player is another user.
        os.chmod(path, 0o600)
        os.chmod(folder, 0o777)
        os.chmod(context.work, 0o755)
        prefix = ("setpriv", "--reuid=%d" % NOBODY, "--regid=%d" % NOBODY, "--clear-groups")
    else:
        os.chmod(path, 0)
        prefix = ()
    status, lines, _ = run(context, folder, prefix)
    os.chmod(path, 0o644)
    return expect_left_alone("another user's mode-600 file", folder, status, lines,
                             "cannot open: Permission denied")


def open_interrupted(context, folder):
    status, lines, trace = run(context, folder, env={"LD_PRELOAD": SHIM,
                                                     "VANTOREL_INTERRUPT_OPEN": "1"})
    check(status == 0 and not lines, "interrupted open: status %d, said %r" % (status, lines))
    check(faultlib.first_trace_line(trace)["ranking"] == seeded_table(),
          "interrupted open: the game did not start with the file's tables")
    check(read(os.path.join(folder, "ranking.txt")) == NEW, "interrupted open: the entry is not saved")
    check(not broken_copies(folder), "interrupted open: %s made" % broken_copies(folder))
    return "read on the second try; the entry saved"


def linked_file(context, folder):
    synced = os.path.join(context.work, "synced")
    os.makedirs(synced)
    target = os.path.join(synced, "scores.txt")
    link = os.path.join(folder, "ranking.txt")
    os.replace(link, target)
    os.symlink("../synced/scores.txt", link)
    status, lines, _ = run(context, folder)
    check(status == 0 and not lines, "linked file: status %d, said %r" % (status, lines))
    check(os.path.islink(link) and os.readlink(link) == "../synced/scores.txt",
          "linked file: ranking.txt is no longer the same link")
    check(read(target) == NEW, "linked file: the target did not get the entry")
    check(sorted(os.listdir(synced)) == ["scores.txt", "scores.txt.lock"],
          "linked file: the target's folder holds %s" % os.listdir(synced))
    return "the target got the entry; still a link"


CASES = [
    ("no file descriptor left for its open", no_file_descriptor_left),
    ("another user's mode-600 ranking.txt", another_users_private_file),
    ("the open interrupted by a signal (EINTR)", open_interrupted),
    ("ranking.txt a link into another folder", linked_file),
]


def body(context):
    global NEW
    reference = context.game_dir("reference")
    write(os.path.join(reference, "ranking.txt"), OLD)
    status, lines, _ = run(context, reference)
    check(status == 0 and not lines, "the reference run failed: %d %r" % (status, lines))
    NEW = read(os.path.join(reference, "ranking.txt"))
    check(NEW != OLD, "the reference game did not enter the ranking")
    for i, (name, case) in enumerate(CASES):
        folder = context.game_dir("case-%d" % i)
        write(os.path.join(folder, "ranking.txt"), OLD)
        outcome = case(context, folder)
        print("  %-46s %s" % (name, outcome.replace(folder, "FOLDER")))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: faults_unreadable.py BIN_DIR DATA_DIR SHIM")
    SHIM = os.path.abspath(sys.argv.pop())
    faultlib.main(body)
