# Shared helpers of the scripts that run the built game (the tests' lib.sh,
# the benchmarks, the measurements): a working folder removed at exit with
# everything started from it, game folders that link the built data, and a
# private X server with a window manager.  Safe under set -eu.
# Usage: . tools/run-kit.sh NAME BIN_DIR [DATA_DIR]
#   NAME names the folder ($TMPDIR/vantorel-NAME.XXXXXX) and the messages;
#   DATA_DIR defaults to BIN_DIR/data.  VANTOREL_KEEP (set) keeps the folder
#   and names it; a script may give KeepWork its own setting instead.

KitName=$1
BIN_DIR=$2
DATA_DIR=${3:-$BIN_DIR/data}
GAME=$BIN_DIR/vantorel
SIM=$BIN_DIR/vantorel-sim
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vantorel-$KitName.XXXXXX")
KeepWork=${VANTOREL_KEEP:-}
# The game keeps its replays in the player's folder: the run's own.
export XDG_DATA_HOME="$WORK/home"
STARTED_PIDS=""
# The X server every real-window run starts (its options and why: there).
PRIVATE_XVFB=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/private-xvfb.sh

# A script may define its own, after this file.
fail() {
    echo "vantorel: $KitName: $*" >&2
    exit 1
}

# The limit of a wait for something to start (an X server, a window, its
# first picture), in seconds: generous, for a loaded two-core machine.  A
# wait ends as soon as its condition holds, so a quiet machine does not pay
# for it.
StartLimit=60

# Runs the command after COMPLAINT every tenth of a second until it
# succeeds; fails with COMPLAINT after LIMIT seconds.
poll_until() {  # LIMIT COMPLAINT COMMAND...
    local limit=$1 complaint=$2 deadline
    shift 2
    deadline=$((SECONDS + limit))
    until "$@"; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$complaint (waited $limit s)"
        sleep 0.1
    done
}

cleanup() {
    for pid in $STARTED_PIDS; do kill "$pid" 2>/dev/null || true; done
    for pid in $STARTED_PIDS; do wait "$pid" 2>/dev/null || true; done
    if [ -n "$KeepWork" ]; then echo "vantorel: $KitName: kept $WORK" >&2; else rm -rf "$WORK"; fi
}
trap cleanup EXIT

# Marks PID as started here: ended at exit, the newest first in STARTED_PIDS.
started() { STARTED_PIDS="$1 $STARTED_PIDS"; }

# Checks that each FILE was built.
need_built() {  # FILE...
    local f
    for f in "$@"; do [ -e "$f" ] || fail "$f is missing; build first"; done
}

# A directory holding links to the built data, as a player's game folder;
# prints its path.  With "nomusic" the tune is left out, with "noeffects"
# the effects' files.
make_game_dir() {  # NAME [nomusic|noeffects]
    local dir=$WORK/$1 leave=${2:-}
    mkdir -p "$dir"
    ln -s "$DATA_DIR/cg.qda" "$dir/cg.qda"
    [ "$leave" = noeffects ] || ln -s "$DATA_DIR/wave" "$dir/wave"
    [ "$leave" = nomusic ] || ln -s "$DATA_DIR/music.mid" "$dir/music.mid"
    echo "$dir"
}

# Starts a private Xvfb (it picks a free display itself, so scripts may run
# side by side) and waits until it answers; sets XVFB_PID and XVFB_NUMBER,
# its messages in LOG.  Each server writes its number to a file of its own:
# the background job empties the file only once it runs, so a file kept
# from an earlier server could still hold that server's number, which
# answers, and two games would share one server.
open_x() {  # [WIDTHxHEIGHT [LOG]]
    local size=${1:-1024x768} log=${2:-$WORK/xvfb.log} n="" file deadline=$((SECONDS + StartLimit))
    file=$(mktemp "$WORK/display.XXXXXX")
    "$PRIVATE_XVFB" 3 "$size" 3>"$file" >"$log" 2>&1 &
    XVFB_PID=$!
    started $XVFB_PID
    while [ "$SECONDS" -lt "$deadline" ]; do
        n=$(cat "$file" 2>/dev/null)
        [ -n "$n" ] && DISPLAY=":$n" xdpyinfo >/dev/null 2>&1 && break
        n=""
        sleep 0.1
    done
    [ -n "$n" ] || { cat "$log" >&2; fail "no X server could be started in $StartLimit s"; }
    XVFB_NUMBER=$n
}

# A private Xvfb as above (messages in $WORK/xvfb.log), the display of all
# that is started after it: exports DISPLAY.
start_x() {  # [WIDTHxHEIGHT]
    open_x "${1:-1024x768}"
    export DISPLAY=":$XVFB_NUMBER"
}

# The game's picture in a private X server where Xvfb is installed, else on
# SDL's dummy video driver (no window): sets VIDEO_DRIVER to x11 or dummy.
start_x_if_installed() {
    if command -v Xvfb >/dev/null; then
        start_x
        VIDEO_DRIVER=x11
    else
        VIDEO_DRIVER=dummy
    fi
}

# Full screen needs a window manager under Xvfb: started, and waited for
# until it has taken the screen (it names itself on the root window).
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }
start_wm() {
    openbox >"$WORK/openbox.log" 2>&1 &
    started $!
    poll_until "$StartLimit" "the window manager did not start" wm_running
}
