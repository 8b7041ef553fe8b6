#!/bin/bash
# What the game costs while the player is not playing: the whole program's
# CPU time (all its threads, Mesa's rasterisers and the mixer included) and
# the X server's, over SECONDS (default 10), in a real window under a
# private Xvfb with a window manager: on the running title, on the ranking
# screen (a still picture, the game's frames still run) and paused on the
# title.  The goal for the paused game is 1 % of a core at most.  Prints a
# Markdown table.
# Usage: bench/idle_cpu.sh BUILD_DIR [SECONDS]
set -eu
BUILD=$(cd "${1:?usage: idle_cpu.sh BUILD_DIR [SECONDS]}" && pwd)
SECONDS_MEASURED=${2:-10}
. "$(dirname "$0")/../tools/run-kit.sh" idle "$BUILD"
GAME_DIR=$(make_game_dir game)
start_x
start_wm

ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

# Percent of a core two processes ran over the measured seconds: "GAME X".
measure() {  # PID
    local c0 c1 x0 x1 t0 t1 hz
    hz=$(getconf CLK_TCK)
    c0=$(ticks "$1"); x0=$(ticks "$XVFB_PID"); t0=$(date +%s%N)
    sleep "$SECONDS_MEASURED"
    c1=$(ticks "$1"); x1=$(ticks "$XVFB_PID"); t1=$(date +%s%N)
    echo "$(echo "scale=1; ($c1 - $c0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)" \
         "$(echo "scale=1; ($x1 - $x0) * 100 * 1000000000 / $hz / ($t1 - $t0)" | bc)"
}

(cd "$GAME_DIR" && exec env SDL_AUDIODRIVER=dummy "$GAME" --pause-on-focus-loss no) \
    >/dev/null 2>"$WORK/game.err" &
GAME_PID=$!
started $GAME_PID
timeout 30 xdotool search --sync --name '^Vantorel$' >/dev/null
sleep 3
echo "| screen | game (% of a core) | X server (% of a core) |"
echo "|---|---|---|"
read -r game x < <(measure "$GAME_PID")
echo "| title, running | $game | $x |"
xdotool key p
sleep 1
read -r game x < <(measure "$GAME_PID")
echo "| title, paused (goal: 1 at most) | $game | $x |"
xdotool key p
sleep 0.5
xdotool key --delay 100 Down
sleep 0.3
xdotool keydown z; sleep 0.1; xdotool keyup z
sleep 2
read -r game x < <(measure "$GAME_PID")
echo "| ranking screen (still) | $game | $x |"
kill -TERM "$GAME_PID"
wait "$GAME_PID" || true
