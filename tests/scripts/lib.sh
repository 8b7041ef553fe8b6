# Shared helpers of the window and audio scripts: the game started in a
# working folder that links the built data, under a private X server, and
# what they look at and listen to; everything started is ended at exit.
# Usage: . lib.sh BIN_DIR DATA_DIR [TOOLS_DIR]

# The working folder, game folders, the X server and the window manager
# come from the kit every script that runs the game shares.
. "$(dirname "${BASH_SOURCE[0]}")/../../tools/run-kit.sh" test "$1" "$2"
KeepWork=${VANTOREL_TEST_KEEP:-}
TOOLS_DIR=${3:-$BIN_DIR/tests/scripts}
PCM_STATS=$TOOLS_DIR/vantorel-pcm-stats
AUDIO_PROBE=$TOOLS_DIR/vantorel-audio-probe
# The game's settings: the test's own, where Esc leaves a game at once as
# it did before the game asked first (a test of the asking gives its own).
mkdir -p "$WORK/cfg/vantorel"
echo "confirm-leaving = no" >"$WORK/cfg/vantorel/vantorel.ini"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The limit of a wait for a program to end by itself, in seconds (the
# kit's StartLimit is that of a wait for something to start).
ExitLimit=60

# Starts the game in directory $1 with the environment given after it and
# the words of GAME_ARGS as its command line; sets GAME_PID.
start_game() {
    local dir=$1
    shift
    # shellcheck disable=SC2086
    (cd "$dir" && exec env ASAN_OPTIONS=detect_leaks=0 XDG_CONFIG_HOME="$WORK/cfg" "$@" "$GAME" ${GAME_ARGS:-}) >"$WORK/game.out" 2>"$WORK/game.err" &
    GAME_PID=$!
    started $GAME_PID
}

# A picture of window WID into FILE (png:- for standard output).  import
# given a window that is gone waits for a click to choose another: SDL may
# replace the first window it opens, so the window is looked at first and
# import is given a limit all the same.
grab() {  # FILE
    xwininfo -id "$WID" >/dev/null 2>&1 && timeout 10 import -window "$WID" "$1"
}

# Whether the game's window WID shows a picture (anything but black): the
# game has drawn its first frame, and so reads its keys.
window_drawn() {
    local lit
    lit=$(grab png:- 2>/dev/null |
        convert png:- -format '%[fx:maxima.r+maxima.g+maxima.b]' info: 2>/dev/null)
    [ -n "$lit" ] && [ "$lit" != 0 ]
}

# Waits for the game's window and its first picture; sets WID.
wait_window() {
    local deadline=$((SECONDS + StartLimit))
    WID=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        WID=$(xdotool search --name '^Vantorel$' 2>/dev/null | head -n 1)
        [ -n "$WID" ] && window_drawn && return 0
        kill -0 "$GAME_PID" 2>/dev/null || break
        sleep 0.1
    done
    cat "$WORK/game.err" >&2
    [ -n "$WID" ] && fail "the game's window stayed black for $StartLimit s"
    fail "the game's window did not appear"
}

# Waits up to TENTHS tenths of a second for PID to end, failing with
# COMPLAINT when it does not; leaves its exit status in EXIT_STATUS.
await_exit() {  # PID TENTHS COMPLAINT
    local deadline=$((SECONDS + ($2 + 9) / 10))
    while [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$1" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$1" 2>/dev/null && fail "$3"
    wait "$1"
    EXIT_STATUS=$?
    STARTED_PIDS=$(echo "$STARTED_PIDS" | sed "s/\b$1\b//")
}

# Waits up to $1 seconds (at least ExitLimit) for the game to end by
# itself; checks status 0.
wait_exit() {
    local limit=${1:-$ExitLimit}
    [ "$limit" -ge "$ExitLimit" ] || limit=$ExitLimit
    await_exit "$GAME_PID" $((limit * 10)) "the game did not end by itself in $limit s"
    [ "$EXIT_STATUS" -eq 0 ] || { cat "$WORK/game.err" >&2; fail "the game ended with status $EXIT_STATUS"; }
}

key() { xdotool key --delay 60 "$@"; sleep 0.3; }

# WIDTHxHEIGHT of the game's window (the client area).
client_size() {
    xdotool getwindowgeometry "$WID" | awk '/Geometry:/ {print $2}'
}

# Waits until the client area is $1 (WIDTHxHEIGHT).
wait_size() {
    local deadline=$((SECONDS + StartLimit))
    while [ "$SECONDS" -lt "$deadline" ]; do
        [ "$(client_size)" = "$1" ] && return 0
        sleep 0.1
    done
    fail "the window is $(client_size), not $1, after $StartLimit s"
}

shot() { grab "$1" || fail "no screenshot"; }

# Takes shots of the game's window into SHOT until COMMAND (given SHOT as
# its last word) holds: the picture the test waits for, however long a
# busy machine takes to draw it.  Returns 1 after StartLimit seconds; the
# caller's own check then says what the last shot shows.
wait_shot() {  # SHOT COMMAND...
    local file=$1 deadline=$((SECONDS + StartLimit))
    shift
    until grab "$file" 2>/dev/null && "$@" "$file"; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.2
    done
}

# Takes shots into SHOT until two in a row are alike: the picture has
# settled (a still screen is up).
wait_still() {  # SHOT
    local deadline=$((SECONDS + StartLimit)) next=${1%.png}-next.png
    shot "$1"
    while :; do
        sleep 0.2
        shot "$next"
        [ "$(pixels_apart "$1" "$next")" = 0 ] && return 0
        mv "$next" "$1"
        [ "$SECONDS" -lt "$deadline" ] || fail "the picture did not settle in $StartLimit s"
    done
}

# Whether two pictures are alike, pixel for pixel: same_as REF SHOT.
same_as() { [ "$(pixels_apart "$1" "$2")" = 0 ]; }

# Whether region GEOMETRY of SHOT differs from the reference REF in at
# most MAX pixels (see differing_pixels).
looks_like() {  # REF GEOMETRY MAX SHOT
    [ "$(differing_pixels "$1" "$4" "$2")" -le "$3" ]
}

# Number of pixels of a region that differ between a 640 x 480 reference
# and a shot of the game's picture, the shot first sampled back (nearest
# neighbour) from the size it was shown at:
#   differing_pixels REF.png SHOT.png GEOMETRY [SHOWN_GEOMETRY]
# SHOWN_GEOMETRY is where the picture lies in the shot (default: all of it).
differing_pixels() {
    local ref=$1 shot=$2 g=$3 shown=$4
    convert "$ref" -crop "$g" +repage "$WORK/region-ref.png"
    if [ -n "$shown" ]; then
        convert "$shot" -crop "$shown" +repage -sample '640x480!' -crop "$g" +repage "$WORK/region-shot.png"
    else
        convert "$shot" -sample '640x480!' -crop "$g" +repage "$WORK/region-shot.png"
    fi
    compare -metric AE -fuzz 3% "$WORK/region-ref.png" "$WORK/region-shot.png" null: 2>&1 |
        awk '{ printf "%d\n", $1 }'
}

# Number of differing pixels of two pictures of the same size.
pixels_apart() { compare -metric AE "$1" "$2" null: 2>&1 | awk '{ printf "%d\n", $1 }'; }

# Whether a region of a picture is all black: region_black PIC GEOMETRY
region_black() {
    [ "$(convert "$1" -crop "$2" +repage -format '%[fx:maxima.r+maxima.g+maxima.b]' info:)" = 0 ]
}

# Seconds of sound a capture of the disk driver holds so far: its own
# count of samples, which falls behind the clock on a busy machine.
captured() {  # FILE
    awk -v n="$(stat -c %s "$1" 2>/dev/null || echo 0)" 'BEGIN { printf "%.3f\n", n / 176400 }'
}

# Waits until capture FILE holds SECONDS of sound, for as long as the
# game PID (GAME_PID) runs; the limit allows a driver at a quarter of its
# speed.
wait_captured() {  # FILE SECONDS [PID]
    local deadline pid=${3:-$GAME_PID}
    deadline=$((SECONDS + ${2%.*} * 4 + StartLimit))
    while awk -v have="$(captured "$1")" -v want="$2" 'BEGIN { exit !(have < want) }'; do
        [ "$SECONDS" -lt "$deadline" ] || fail "$(basename "$1") holds $(captured "$1") s of sound, not $2"
        kill -0 "$pid" 2>/dev/null || fail "the game ended before $(basename "$1") held $2 s of sound"
        sleep 0.05
    done
}

# Loudness of a capture between two times: pcm FILE FROM TO sets seconds,
# rms, peak, clipped, loud and windows.
pcm() {
    local line
    line=$("$PCM_STATS" "$@") || fail "cannot measure $1"
    echo "  $(basename "$1") $2..${3:-end} s: $line"
    eval "$line"
}
