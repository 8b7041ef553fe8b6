"""Shared pieces of the fault scripts: game folders linking the built data,
runs of vantorel-sim, ranking files, mounts that are always undone, the
real game's windows on a private X server, and the exit codes ctest reads
(0 pass, 1 fail, 77 skipped)."""
import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIPPED = 77

# Limits of the waits for a condition (a window, its title, a program's
# end), in seconds: generous, for a loaded two-core machine with a batch
# of games starting at once.  Every wait polls, so it ends as soon as its
# condition holds and a quiet machine does not pay for the limit.
START_SECONDS = 120
END_SECONDS = 90

# Title, GAMESTART, weapon select, the first weapon: play.  Then the ship
# flies left with the fire button held.
INTO_PLAY = "1 -\n1 Z\n1 -\n1 Z\n1 -\n"

DEFAULT_TABLE = []
for _ in range(3):
    DEFAULT_TABLE += [10000 - 1000 * p for p in range(10)]
    DEFAULT_TABLE += [p % 3 for p in range(10)]
    DEFAULT_TABLE += [10 - p for p in range(10)]


class Failure(Exception):
    pass


class Skip(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def seeded_table():
    """Tables of negative scores only, each value its own: any game enters
    place 1 of its stage's table, and every value shows where it went."""
    values = []
    for t in range(3):
        values += [-(1000 * t + 10 * p + 1) for p in range(10)]
        values += [(p + t) % 3 for p in range(10)]
        values += [100 + 10 * t + p for p in range(10)]
    return values


def insert(table, stage, entry):
    """The game's insertion rule for (score, weapon, rank) on stage 0..2:
    below equal scores; place 10 drops off."""
    score, weapon, rank = entry
    t = table[:]
    base = 30 * stage
    at = next((p for p in range(10) if t[base + p] < score), None)
    if at is None:
        return t
    for column in (0, 10, 20):
        col = t[base + column:base + column + 10]
        col.insert(at, (score, weapon, rank)[column // 10])
        t[base + column:base + column + 10] = col[:10]
    return t


def parse_ranking(data):
    return [int(x) for x in data.decode().split("\r\n")[:90]]


def ranking_bytes(values):
    """The file as the game writes it: one decimal per line, CR LF."""
    return "".join("%d\r\n" % v for v in values).encode()


def valid_ranking(data):
    """Whether `data` is 90 whole lines as the game writes them."""
    lines = data.split(b"\r\n")
    if len(lines) != 91 or lines[90] != b"":
        return False
    try:
        return ranking_bytes(int(x) for x in lines[:90]) == data
    except ValueError:
        return False


class Context:
    """The build's programs and data, and a scratch folder of our own."""

    def __init__(self, bin_dir, data_dir):
        self.bin_dir = os.path.abspath(bin_dir)
        self.data_dir = os.path.abspath(data_dir)
        self.sim = os.path.join(self.bin_dir, "vantorel-sim")
        self.work = tempfile.mkdtemp(prefix="vantorel-faults.")
        self.mounts = []

    def game_dir(self, name, parts=("cg.qda", "wave", "music.mid")):
        """A folder with links to the built data, as a player's game folder."""
        path = os.path.join(self.work, name)
        os.makedirs(path, exist_ok=True)
        for part in parts:
            os.symlink(os.path.join(self.data_dir, part), os.path.join(path, part))
        return path

    def sim_command(self, folder, frames, script, trace=None):
        script_file = os.path.join(self.work, "script-%d.txt" % abs(hash(script)))
        with open(script_file, "w") as f:
            f.write(script)
        command = [self.sim, "--data", folder, "--input", script_file, "--frames", str(frames)]
        if trace:
            command += ["--trace", trace]
        return command

    def run_sim(self, folder, frames, script, trace=None, timeout=END_SECONDS):
        """Runs the sim to its end; returns (exit status, stderr lines)."""
        done = subprocess.run(self.sim_command(folder, frames, script, trace),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                              timeout=timeout, env=sim_env())
        return done.returncode, done.stderr.decode(errors="replace").splitlines()

    def mount(self, *args, new=True):
        """Runs mount with `args`; the last one is the mount point, undone
        when the script ends (a remount, new=False, adds nothing to undo).
        A refused mount skips the test."""
        done = subprocess.run(["mount", *args], stderr=subprocess.PIPE)
        if done.returncode != 0:
            raise Skip("mount %s refused (%s); needs root in a system that allows mounting"
                       % (" ".join(args), done.stderr.decode().strip()))
        if new:
            self.mounts.append(args[-1])

    def unmount_all(self):
        while self.mounts:
            point = self.mounts.pop()
            if subprocess.run(["umount", point]).returncode != 0:
                subprocess.run(["umount", "-l", point])

    def cleanup(self):
        self.unmount_all()
        if os.environ.get("VANTOREL_TEST_KEEP"):
            print("kept %s" % self.work, file=sys.stderr)
        else:
            shutil.rmtree(self.work, ignore_errors=True)


def sim_env(**extra):
    env = dict(os.environ)
    env["ASAN_OPTIONS"] = env.get("ASAN_OPTIONS", "detect_leaks=0")
    env.update(extra)
    return env


def read(path):
    with open(path, "rb") as f:
        return f.read()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def trace_lines(path):
    with open(path) as f:
        return [json.loads(line) for line in f]


def first_trace_line(path):
    with open(path) as f:
        return json.loads(f.readline())


# ---- the real game under a private X server ----

# For games side by side on one screen: each at its plain size, and none
# pausing when another takes the focus.
SIDE_BY_SIDE = ["--scale", "1", "--pause-on-focus-loss", "no"]

# The tests' X server, one that never resets (why: in the script).
PRIVATE_XVFB = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools",
                            "private-xvfb.sh")

def start_x(screen=(1024, 768)):
    """A private Xvfb of `screen` (width, height); returns (process, display)."""
    read_end, write_end = os.pipe()
    server = subprocess.Popen([PRIVATE_XVFB, str(write_end), "%dx%d" % screen],
                              pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
    os.close(write_end)
    with os.fdopen(read_end) as f:
        number = f.readline().strip()
    check(number, "no X server could be started")
    return server, ":" + number


# No X tool may hold a script up for good: a call that has not answered
# in this time counts as failed (on a very busy machine it may answer on a
# later try).
X_TOOL_SECONDS = 10


def x_tool(command, display=None, **kwargs):
    """Runs an X tool (or convert); None when it did not end in time."""
    env = dict(os.environ, DISPLAY=display) if display else None
    try:
        return subprocess.run(command, env=env, stderr=subprocess.DEVNULL,
                              timeout=X_TOOL_SECONDS, **kwargs)
    except subprocess.TimeoutExpired:
        return None


def window_of(pid, display):
    done = x_tool(["xdotool", "search", "--all", "--pid", str(pid), "--name", "^Vantorel$"],
                  display, stdout=subprocess.PIPE)
    ids = done.stdout.split() if done else []
    return ids[0].decode() if ids else None


def placed(window, display, number, columns):
    """Whether window `number` stands at its own place in a grid of
    `columns`; when it does not it is moved there, and the next look tells.
    A window is looked at again until its picture is taken: while the game
    starts it may move its window once more (SDL puts a window back where
    it was made when its smallest size is set), and a window left where it
    was made lies under another game's, whose picture a look at it shows."""
    x, y = number % columns * 640, number // columns * 480
    done = x_tool(["xdotool", "getwindowgeometry", "--shell", window], display,
                  stdout=subprocess.PIPE)
    where = dict(line.split("=", 1) for line in done.stdout.decode().split() if "=" in line) if done else {}
    if where.get("X") == str(x) and where.get("Y") == str(y):
        return True
    x_tool(["xdotool", "windowmove", window, str(x), str(y)], display)
    return False


def window_exists(window, display):
    done = x_tool(["xwininfo", "-id", window], display, stdout=subprocess.DEVNULL)
    return bool(done) and done.returncode == 0


def current_window(window, pid, display):
    """`window` while it exists, else the game's window now (None while it
    has none): SDL may replace the first window it opens."""
    if window and window_exists(window, display):
        return window
    return window_of(pid, display)


def title_lit(window, display, shot):
    """Whether the title picture's region of the window is drawn.  The
    window is looked at first: import given a window that is gone waits
    for a click to choose another (SDL may replace the first window it
    opens)."""
    if not window or not window_exists(window, display):
        return False
    done = x_tool(["import", "-window", window, shot], display)
    if not done or done.returncode != 0:
        return False
    done = x_tool(["convert", shot, "-sample", "640x480!", "-crop", "256x96+192+78", "+repage",
                   "-format", "%[fx:maxima.r+maxima.g+maxima.b]", "info:"],
                  stdout=subprocess.PIPE)
    if not done:
        return False
    try:
        return float(done.stdout or 0) > 0
    except ValueError:
        return False


def xdotool(display, *args):
    """xdotool on `display`: keys go to the window that has the focus."""
    x_tool(["xdotool", *args], display)


def start_game(context, folder, display, err, *options, **env):
    """The real game in `folder` on `display` with a dummy sound device,
    its standard error into the open file `err`."""
    environment = sim_env(DISPLAY=display, SDL_AUDIODRIVER="dummy", **env)
    return subprocess.Popen([os.path.join(context.bin_dir, "vantorel"), *options], cwd=folder,
                            env=environment, stdout=subprocess.DEVNULL, stderr=err)


def await_window(game, display, seconds=START_SECONDS):
    """The game's window id once it is open; None when it did not open."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline and game.poll() is None:
        window = window_of(game.pid, display)
        if window:
            return window
        time.sleep(0.1)
    return None


def own_lines(text):
    """The game's own lines of standard error (SDL's and the X libraries'
    notes about their drivers left out)."""
    return [l for l in text.splitlines() if l.startswith("vantorel: ")]


def _stop(signum, frame):
    raise SystemExit("stopped by signal %d" % signum)


def main(body):
    """Runs body(context) with the mounts undone on every way out."""
    if len(sys.argv) != 3:
        sys.exit("usage: %s BIN_DIR DATA_DIR" % sys.argv[0])
    for s in (signal.SIGTERM, signal.SIGINT, signal.SIGHUP):
        signal.signal(s, _stop)
    context = Context(sys.argv[1], sys.argv[2])
    try:
        body(context)
    except Skip as e:
        print("SKIP: %s" % e)
        sys.exit(SKIPPED)
    except Failure as e:
        print("FAIL: %s" % e, file=sys.stderr)
        sys.exit(1)
    finally:
        context.cleanup()
    print("%s: ok" % os.path.basename(sys.argv[0]))
