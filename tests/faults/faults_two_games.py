#!/usr/bin/env python3
"""Two real games on one game folder and one player folder, as two windows
of one player: started together, each flown into the enemies until it is
lost and enters the ranking (about 50 s, the two side by side, each on its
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

PLAY_SECONDS = 120   # a game flown into the enemies is lost after about 50 s


def entries(table):
    """How many places of stage 1's table hold a score this session made
    (the seeded ones are all negative)."""
    return sum(1 for score in table[:10] if score >= 0)


def fly_into_enemies(display):
    """GAMESTART, the first weapon, then left with nothing fired."""
    faultlib.xdotool(display, "key", "--delay", "100", "z")
    time.sleep(0.5)
    faultlib.xdotool(display, "key", "--delay", "100", "z")
    time.sleep(0.3)
    faultlib.xdotool(display, "keydown", "Left")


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
        for game, (_, display) in zip(games, servers):
            check(faultlib.await_window(game, display), "a game's window did not open")
        time.sleep(0.5)
        for _, display in servers:
            fly_into_enemies(display)
        began = time.monotonic()
        table = seeded_table()
        while entries(table) < 2 and time.monotonic() - began < PLAY_SECONDS:
            check(all(g.poll() is None for g in games), "a game ended during play")
            time.sleep(0.2)
            data = read(ranking)
            check(faultlib.valid_ranking(data), "ranking.txt was seen broken:\n%r" % data)
            seen = parse_ranking(data)
            check(entries(seen) >= entries(table), "an entry left ranking.txt:\n%s" % seen)
            table = seen
        check(entries(table) == 2, "after %d s of play ranking.txt holds %d of the two entries"
              % (PLAY_SECONDS, entries(table)))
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
    check(entries(final) == 2 and final[2] == seeded_table()[0],
          "after both exits ranking.txt holds %d of the two entries:\n%s" % (entries(final), final))
    print("  both closed at once: exit 0, no message, both entries kept")

    left = sorted(set(os.listdir(folder)) - {"cg.qda", "wave", "music.mid", "ranking.txt",
                                             "ranking.txt.lock"})
    check(not left, "left %s in the game folder" % left)
    replays_folder = os.path.join(home, ".local", "share", "vantorel", "replays")
    names = sorted(os.listdir(replays_folder))
    replays = sorted(glob.glob(os.path.join(replays_folder, "*.replay")))
    check(len(replays) == 2 and len(names) == 2,
          "replays/ holds %s, not two replays" % names)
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
