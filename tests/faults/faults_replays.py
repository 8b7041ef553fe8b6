#!/usr/bin/env python3
"""No replay is lost.  Each case runs the real game on a player folder
seeded with stored replays and checks what its exit left:

- ranking.txt that cannot be read (a folder of that name), and one that is
  broken (set aside as ranking.txt.broken): the replay whose game holds
  place 1 of the player's tables stays, although 50 newer replays without
  an entry are there (the tables in memory are only the default ones);
- a clock set back: 55 stored replays started after this session; its own
  replay stays all the same; a replay temporary a killed session left an
  hour ago is removed at start-up, one of a minute ago (another session's
  save, perhaps) is not;
- SIGKILL on the GAME OVER screen after a rank-in: the replay saved with the
  ranking holds the ranked game and verifies.

    faults_replays.py BIN_DIR DATA_DIR
"""
import glob
import os
import signal
import subprocess
import time

import faultlib
from faultlib import check, read, seeded_table, write

SEEDED = seeded_table()


def stored(started, score=None, weapon=0):
    """A stored replay's text: started at `started` (YYYY-MM-DD_HH-MM-SS),
    one finished game on stage 1 with `score`, or none."""
    day, clock = started.split("_")
    lines = ["# vantorel replay 1", "# game-version " + VERSION,
             "# started %s %s UTC" % (day, clock.replace("-", ":")), "# frames 2",
             "# ranking " + " ".join(str(v) for v in SEEDED)]
    if score is not None:
        lines.append("# game 1 first 1 last 2 stage 1 weapon %d score %d place 1 over 1"
                     % (weapon, score))
    lines += ["# final 2 0000000000000000", "2 -", ""]
    return "\n".join(lines).encode()


def player(context, name):
    """A game folder with the seeded tables, and its player's replays/."""
    folder = context.game_dir(name)
    write(os.path.join(folder, "ranking.txt"), faultlib.ranking_bytes(SEEDED))
    home = os.path.join(context.work, name + "-home")
    replays = os.path.join(home, "vantorel", "replays")
    os.makedirs(replays)
    return folder, {"XDG_DATA_HOME": home, "HOME": home}, replays


def session(context, folder, env, stop=signal.SIGTERM):
    """A session without a key pressed (no window needed), ended by `stop`
    once it runs."""
    environment = faultlib.sim_env(SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy", **env)
    game = subprocess.Popen([os.path.join(context.bin_dir, "vantorel")], cwd=folder,
                            env=environment, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    time.sleep(1.5)
    game.send_signal(stop)
    _, err = game.communicate(timeout=30)
    return game.returncode, err.decode(errors="replace")


def seed_top_ten_and_fifty(replays):
    holder = os.path.join(replays, "2026-01-01_00-00-00.replay")
    write(holder, stored("2026-01-01_00-00-00", SEEDED[0], SEEDED[10]))
    for n in range(50):
        name = "2026-02-01_00-00-%02d" % n
        write(os.path.join(replays, name + ".replay"), stored(name, 12345))
    return holder


def unknown_tables(context, name, make_ranking):
    folder, env, replays = player(context, name)
    holder = seed_top_ten_and_fifty(replays)
    make_ranking(os.path.join(folder, "ranking.txt"))
    status, err = session(context, folder, env)
    check(status == 0, "%s: exit status %d: %s" % (name, status, err))
    check(os.path.exists(holder), "%s: the top-ten replay was pruned" % name)
    left = glob.glob(os.path.join(replays, "*.replay"))
    check(len(left) == 52, "%s: %d replays left, not the 51 and the session's own" % (name, len(left)))
    return "the top-ten replay and all 50 others kept"


def unreadable(context):
    def make(path):
        os.remove(path)
        os.mkdir(path)
    return unknown_tables(context, "unreadable", make)


def broken(context):
    return unknown_tables(context, "broken", lambda path: write(path, b"not a ranking\n"))


def clock_set_back(context):
    folder, env, replays = player(context, "clock")
    for n in range(55):
        name = "2099-01-01_00-00-%02d" % n
        write(os.path.join(replays, name + ".replay"), stored(name, 12345))
    stale = os.path.join(replays, "2099-01-01_00-00-00.replay.tmp-AbC123")
    fresh = os.path.join(replays, "2099-01-01_00-00-01.replay.tmp-XyZ789")
    for path in (stale, fresh):
        write(path, b"# vantorel replay 1\n")
    an_hour_ago = time.time() - 3600
    os.utime(stale, (an_hour_ago, an_hour_ago))
    status, err = session(context, folder, env)
    check(status == 0, "clock set back: exit status %d: %s" % (status, err))
    check(not os.path.exists(stale), "the stale replay temporary was not removed")
    check(os.path.exists(fresh), "a replay temporary of a minute ago was removed")
    own = [p for p in glob.glob(os.path.join(replays, "*.replay")) if "2099-" not in p]
    check(len(own) == 1, "clock set back: the session's own replay is gone")
    left = len(glob.glob(os.path.join(replays, "*.replay")))
    check(left == 51, "clock set back: %d replays left, not 50 and its own" % left)
    return "its own replay kept, the 50 newest others; the stale temporary removed"


def killed_on_game_over(context):
    folder, env, replays = player(context, "killed")
    server, display = faultlib.start_x((800, 600))
    err = open(os.path.join(context.work, "killed.err"), "w")
    game = faultlib.start_game(context, folder, display, err, **env)
    try:
        window = faultlib.await_window(game, display)
        check(window, "the window did not open")
        shot = os.path.join(context.work, "title.png")
        deadline = time.monotonic() + 30
        while not faultlib.title_lit(window, display, shot):
            check(time.monotonic() < deadline, "no title drawn")
            time.sleep(0.2)
        time.sleep(0.5)
        for key in ("z", "z"):  # GAMESTART, the first weapon
            faultlib.xdotool(display, "keydown", key)
            time.sleep(0.2)
            faultlib.xdotool(display, "keyup", key)
            time.sleep(0.6)
        faultlib.xdotool(display, "keydown", "Left")  # into the enemies, nothing fired
        deadline = time.monotonic() + 180
        ranked = None
        while ranked is None:
            check(time.monotonic() < deadline, "no rank-in within 180 s")
            check(game.poll() is None, "the game ended during play")
            for path in glob.glob(os.path.join(replays, "*.replay")):
                if b" place 1 over 0\n" in read(path):
                    ranked = path
            time.sleep(0.2)
        game.kill()
        game.wait()
    finally:
        if game.poll() is None:
            game.kill()
            game.wait()
        server.terminate()
        server.wait()
        err.close()
    done = subprocess.run([context.sim, "--data", context.data_dir, "--verify", ranked],
                          stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                          env=faultlib.sim_env(**env), timeout=120)
    said = done.stdout.decode(errors="replace")
    check(done.returncode == 0 and "verified," in said and "1 game" in said and "place 1" in said,
          "killed on GAME OVER: --verify said (status %d): %s" % (done.returncode, said))
    return said.splitlines()[0].replace(replays + "/", "")


CASES = [
    ("ranking.txt cannot be read", unreadable),
    ("ranking.txt broken and set aside", broken),
    ("the clock set back", clock_set_back),
    ("SIGKILL on GAME OVER after a rank-in", killed_on_game_over),
]


def body(context):
    global VERSION
    VERSION = subprocess.run([os.path.join(context.bin_dir, "vantorel"), "--version"],
                             stdout=subprocess.PIPE, check=True).stdout.decode().split()[1]
    for name, case in CASES:
        print("  %s: %s" % (name, case(context)))


if __name__ == "__main__":
    faultlib.main(body)
