#!/bin/bash
# The paused game sleeps: the dimmed picture is drawn once and the program
# then waits for events, using next to no processor time (the main
# thread's share is measured over a few seconds); the picture still comes
# back after the window was hidden and shown again, and is drawn anew at
# the size the window is given while paused.
# Usage: window_paused.sh BIN_DIR DATA_DIR
. "$(dirname "$0")/lib.sh" "$@"

# Far above the paused game's share (about 0.2 % of a core) and well below
# what a game that keeps drawing the paused picture costs.
MAX_PAUSED_PERCENT=3
MEASURED_SECONDS=4

# Clock ticks a process has run, all its threads (utime + stime).
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

start_x 1024x768
XVFB_PID=${STARTED_PIDS%% *}
start_wm
game=$(make_game_dir game)
start_game "$game" SDL_AUDIODRIVER=dummy
wait_window
sleep 1
key p
sleep 1
shot "$WORK/paused.png"
# The game's threads (Mesa's rasterisers draw for it) and the X server
# that shows what it draws.
c0=$(ticks "$GAME_PID")
x0=$(ticks "$XVFB_PID")
t0=$(date +%s%N)
sleep $MEASURED_SECONDS
c1=$(ticks "$GAME_PID")
x1=$(ticks "$XVFB_PID")
t1=$(date +%s%N)
hz=$(getconf CLK_TCK)
percent=$(echo "scale=2; ($c1 - $c0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)
xpercent=$(echo "scale=2; ($x1 - $x0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)
echo "  paused: the game ran $percent % of a core over $MEASURED_SECONDS s, the X server $xpercent %"
[ "$(echo "$percent < $MAX_PAUSED_PERCENT" | bc)" = 1 ] || fail "the paused game does not sleep ($percent % of a core)"

# Hidden and shown again: the window's contents are gone and the paused
# picture must be drawn again.
xdotool windowunmap --sync "$WID"
sleep 0.3
xdotool windowmap --sync "$WID"
sleep 0.5
shot "$WORK/shown-again.png"
n=$(pixels_apart "$WORK/paused.png" "$WORK/shown-again.png")
[ "$n" -eq 0 ] || fail "the paused picture came back with $n pixels changed"
region_black "$WORK/shown-again.png" 640x480+0+0 && fail "the paused picture came back black"

# Resized while paused: the paused picture fills the new size.
xdotool windowsize "$WID" 960 720
wait_size 960x720
sleep 0.5
shot "$WORK/resized.png"
convert "$WORK/paused.png" -sample '960x720!' "$WORK/paused-960.png"
n=$(compare -metric AE -fuzz 25% "$WORK/paused-960.png" "$WORK/resized.png" null: 2>&1 | awk '{printf "%d\n", $1}')
[ "$n" -le $((960 * 720 / 20)) ] || fail "resized while paused, the window does not show the paused picture ($n pixels differ)"
echo "  the paused picture comes back after hiding and fills a window resized while paused"
key p
key Escape
wait_exit 10
echo "window_paused: ok"
