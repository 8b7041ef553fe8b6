#!/usr/bin/env python3
"""Two real games on one game folder and one player folder, as two windows
of one player: started together, one on stage 1 and one on stage 3, each
flown into the enemies until it is lost and enters the ranking (about 50 s, the two side by side, each on its
own X server), then both closed at the same moment (SIGTERM, as closing
the window).  They start early in one second, so that both most likely
take the same start time and so the same first choice of replay name.

Afterwards ranking.txt must hold both entries (the two rank-in saves come
within moments of each other, and so do the two saves at exit), the
player's replays/ two whole replays that vantorel-sim verifies, one per
game, and nothing else; neither game may say anything.

    faults_two_games.py BIN_DIR DATA_DIR
"""
import glob
import os
import subprocess
import time

import faultlib
from faultlib import check, parse_ranking, read, seeded_table

PLAY_SECONDS = 180   # a game flown into the enemies is lost after about 50 s
# The first game plays stage 1 and flies left, the second stage 3 and
# flies up: each is lost in about 50 s.
STAGES = [0, 2]
COURSES = ["Left", "Up"]


def entered(table, stage):
    """Whether place 1 of the stage's table holds a score made here (the
    seeded ones are all negative) with the seeded first place below it."""
    base = 30 * stage
    return table[base] >= 0 and table[base + 1] == seeded_table()[base]


def entries(table):
    return sum(1 for stage in STAGES if entered(table, stage))


def press(display, key, hold=0.2):
    """A key held long enough to be seen by a game whose frames a busy
    machine has slowed (the game looks at the keys once a frame), and not
    much longer: fire held on from the title into play makes a game that
    lives twice as long."""
    faultlib.xdotool(display, "keydown", key)
    time.sleep(hold)
    faultlib.xdotool(display, "keyup", key)
    time.sleep(0.6)


def fly_into_enemies(display, stage, course):
    """The stage chosen on the title, GAMESTART, the first weapon, then on
    `course` with nothing fired."""
    for _ in range(stage):
        press(display, "Right")
    press(display, "z")
    press(display, "z")
    faultlib.xdotool(display, "keydown", course)


def body(context):
    folder = context.game_dir("shared")
    ranking = os.path.join(folder, "ranking.txt")
    faultlib.write(ranking, faultlib.ranking_bytes(seeded_table()))
    home = os.path.join(context.work, "home")
    os.mkdir(home)
    env = {"HOME": home, "XDG_DATA_HOME": os.path.join(home, ".local", "share"),
           "XDG_CONFIG_HOME": os.path.join(home, ".config")}
    servers, games, errs = [], [], []
    try:
        for n in range(2):
            servers.append(faultlib.start_x((800, 600)))
        for n, (_, display) in enumerate(servers):
            errs.append(open(os.path.join(context.work, "game-%d.err" % n), "w"))
        # Started early in one second, so that both sessions most likely
        # take the same start time, and so the same replay name first.
        while time.time() % 1 > 0.05:
            time.sleep(0.01)
        for n, (_, display) in enumerate(servers):
            games.append(faultlib.start_game(context, folder, display, errs[n], **env))
        # Keys pressed before the title is drawn could be lost on a busy
        # machine, and a game left on its title would never rank in.
        for n, (game, (_, display)) in enumerate(zip(games, servers)):
            window = faultlib.await_window(game, display)
            check(window, "game %d's window did not open" % (n + 1))
            shot = os.path.join(context.work, "title-%d.png" % n)
            deadline = time.monotonic() + 30
            while not faultlib.title_lit(window, display, shot):
                check(time.monotonic() < deadline, "game %d drew no title" % (n + 1))
                time.sleep(0.2)
        time.sleep(0.5)
        for (_, display), stage, course in zip(servers, STAGES, COURSES):
            fly_into_enemies(display, stage, course)
        began = time.monotonic()
        table = seeded_table()
        while entries(table) < 2 and time.monotonic() - began < PLAY_SECONDS:
            check(all(g.poll() is None for g in games), "a game ended during play")
            time.sleep(0.2)
            data = read(ranking)
            check(faultlib.valid_ranking(data), "ranking.txt was seen broken:\n%r" % data)
            seen = parse_ranking(data)
            for n, stage in enumerate(STAGES):
                check(entered(seen, stage) or not entered(table, stage),
                      "game %d's entry left ranking.txt:\n%s" % (n + 1, seen))
            table = seen
        missing = [n + 1 for n, stage in enumerate(STAGES) if not entered(table, stage)]
        check(not missing, "after %d s of play ranking.txt lacks the entry of game %s (still "
              "running: %s):\n%s" % (PLAY_SECONDS, missing, [g.poll() is None for g in games],
                                       table))
        print("  both rank-ins in ranking.txt %.0f s into play" % (time.monotonic() - began))
        for game in games:
            game.terminate()
        for game in games:
            check(game.wait(timeout=20) == 0, "a game closed at the same moment as the other "
                  "ended with status %d" % game.returncode)
    finally:
        for game in games:
            if game.poll() is None:
                game.kill()
                game.wait()
        for server, _ in servers:
            server.terminate()
            server.wait()
        for err in errs:
            err.close()

    for n in range(2):
        with open(os.path.join(context.work, "game-%d.err" % n)) as f:
            lines = faultlib.own_lines(f.read())
        check(not lines, "game %d said %r" % (n + 1, lines))
    final = parse_ranking(read(ranking))
    check(entries(final) == 2,
          "after both exits ranking.txt holds %d of the two entries:\n%s" % (entries(final), final))
    expected = seeded_table()
    for stage in STAGES:
        expected = faultlib.insert(expected, stage, final[30 * stage:30 * stage + 21:10])
    check(final == expected, "after both exits ranking.txt holds more than the two entries:\n%s"
          % final)
    print("  both closed at once: exit 0, no message, both entries kept")

    left = sorted(set(os.listdir(folder)) - {"cg.qda", "wave", "music.mid", "ranking.txt",
                                             "ranking.txt.lock"})
    check(not left, "left %s in the game folder" % left)
    replays_folder = os.path.join(home, ".local", "share", "vantorel", "replays")
    names = sorted(os.listdir(replays_folder))
    replays = sorted(glob.glob(os.path.join(replays_folder, "*.replay")))
    marks = [r + ".verified" for r in replays]
    check(len(replays) == 2 and sorted(names) == sorted(os.path.basename(p) for p in replays + marks),
          "replays/ holds %s, not two replays with their marks" % names)
    for replay in replays:
        done = subprocess.run([context.sim, "--verify", replay], stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, env=faultlib.sim_env(**env),
                              timeout=120)
        said = done.stdout.decode(errors="replace").strip()
        check(done.returncode == 0 and "verified" in said and "1 game" in said,
              "%s: --verify said (status %d): %s" % (os.path.basename(replay), done.returncode,
                                                     said))
        print("  %s" % said.replace(replays_folder + "/", ""))
    stems = sorted(os.path.basename(r)[:-len(".replay")] for r in replays)
    if stems[1] == stems[0] + "-2":
        print("  both started in the same second: the second replay took the next free name")


if __name__ == "__main__":
    faultlib.main(body)
